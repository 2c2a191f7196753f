// Whether the resources folder is the game's: its pictures, sounds and fonts are all there.
#pragma once

#include <string>

// "" when the resources folder holds every picture file of the image catalogue, every sound of
// the sound catalogue and every font; otherwise what is missing, in a few words.
std::string missingResources();
