// Paintings on Android lose their texture while the app is away; this keeps track of them and of
// screen captures so a resume shows them again from what is kept in memory, never garbage.
#pragma once

#include <memory>
#include <string>

#include "engine/display/snapshot.h"

// Installs the layer for the platform ("Win" behaves like "Android"). Call once at start-up,
// before the game's own lifecycle handler, so paintings are cleared before screens hear of it.
void loadSnapshotPersistence(const std::string& platform);

// A painting snapshot; on Android it is pooled so a resume shows it again.
std::shared_ptr<eng::Snapshot> newPooledSnapshot(double w, double h, eng::Group* parent);

// A capture of `obj` as a picture on the stage. On Android it is backed by a PNG in the temporary
// folder, so it survives the loss of textures.
std::shared_ptr<eng::Image> captureObject(eng::DisplayObject& obj);

// Uploads every pooled snapshot still on the stage again from the painting kept in memory, and
// drops the others (the resume handler): the child's painting outlasts the textures.
void refreshPooledSnapshots();
// Pooled snapshots still on the stage.
size_t pooledSnapshotCount();
