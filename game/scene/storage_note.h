// The note that the device's storage did not keep what the child made (a browser that refuses
// or runs out of storage), shown over every screen for a few seconds each time it happens.
#pragma once

#include <functional>

// Watches, for the whole run, a count of saves the storage did not keep (eng::documentsNotKept
// in the game); each time it grows the note comes up again.
void watchStorage(std::function<unsigned()> notKept);
