// Masks: a grey picture whose light parts let a group show through and take touches.
#pragma once

#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

// A mask from a grey picture (resource-relative unless `folder` is an absolute folder), read from
// the device's variant; its logical size is the file's size divided by the variant's factor.
// A missing or unreadable file gives one console line and nullptr.
std::shared_ptr<Mask> loadMask(const std::string& path, const std::string& folder = "");
// A mask from pixels (their luminance), w x h logical units.
std::shared_ptr<Mask> maskFromPixels(const PixelImage& img, double w, double h);

// How much the group's mask shows at a point of the group's local coordinates (0..1; 1 without
// mask).
double maskCoverageLocal(const Group& g, Point local);
// Whether a content point passes every hit-tested mask of the object's ancestors (and the object's
// own, when it is a group). Touch dispatch asks this for every candidate.
bool maskAllowsHit(const DisplayObject& o, Point content);

}  // namespace eng
