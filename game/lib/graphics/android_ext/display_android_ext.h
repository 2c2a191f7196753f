// Paintings on Android lose their texture while the app is away; this keeps track of them and of
// screen captures so a resume leaves a clean canvas instead of garbage.
#pragma once

#include <memory>
#include <string>

#include "engine/display/snapshot.h"

// Installs the layer for the platform ("Win" behaves like "Android"). Call once at start-up,
// before the game's own lifecycle handler, so paintings are cleared before screens hear of it.
void loadSnapshotPersistence(const std::string& platform);

// A painting snapshot; on Android it is pooled so a resume clears it.
std::shared_ptr<eng::Snapshot> newPooledSnapshot(double w, double h, eng::Group* parent);

// A capture of `obj` as a picture on the stage. On Android it is backed by a PNG in the temporary
// folder, so it survives the loss of textures.
std::shared_ptr<eng::Image> captureObject(eng::DisplayObject& obj);

// Clears every pooled snapshot still on the stage and drops the others (the resume handler).
void clearPooledSnapshots();
// Pooled snapshots still on the stage.
size_t pooledSnapshotCount();
