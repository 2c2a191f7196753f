// The interface pictures' own plumbing: one registration call, and one adder per screen family.
#pragma once

#include <string>

#include "art.h"
#include "style.h"

namespace art::ui {

// Picture folders, as the catalogue rows name them.
inline constexpr const char* kLoading = "assets/images/scene/loading/";
inline constexpr const char* kBrush = "assets/images/draw_images/";
inline constexpr const char* kDraw = "assets/images/scene/draw/";
inline constexpr const char* kPen = "assets/images/drawUI/pen/";
inline constexpr const char* kCommon = "assets/images/scene/common/";
inline constexpr const char* kHome = "assets/images/scene/home/";
inline constexpr const char* kPlayBkg = "assets/images/scene/playBkg/";
inline constexpr const char* kPlay = "assets/images/scene/play/";
inline constexpr const char* kStatus = "assets/images/scene/status/";
inline constexpr const char* kLevel = "assets/images/scene/level/";
inline constexpr const char* kGallery = "assets/images/scene/gallery/";
inline constexpr const char* kCourse = "assets/images/scene/course/";
inline constexpr const char* kParent = "assets/images/scene/parentUI/";
inline constexpr const char* kNumber = "assets/images/scene/parentUI/number/";
inline constexpr const char* kEffect = "assets/images/scene/effect/";

// Ground pictures shown at their own width from the screen's centre (the cover's hill and the
// first copies of the drive's strips) span the widest phone screens, 20:9 giving 711 units.
inline constexpr double kGroundW = 720;

// Registers the picture folder + key + ".png", w x h logical units, under its catalogue key.
void add(Registry& r, const std::string& folder, const std::string& key, double w, double h,
         DrawFn draw, bool multiply = false);

// `draw` squeezed into the picture less the given room on each side, so that nothing it draws
// touches an edge that should not be cut.
DrawFn inset(DrawFn draw, double left, double top, double right, double bottom);
inline DrawFn inset(DrawFn draw, double room = 1) {
  return inset(std::move(draw), room, room, room, room);
}

void addButtonArt(Registry& r);    // corner, control, overlay and menu buttons
void addBackdropArt(Registry& r);  // full-screen backgrounds, frames, hills, the moon
void addDesignerArt(Registry& r);  // brushes, pens, slider, props of the painting screen
void addMenuArt(Registry& r);      // title, ropes, house, tombstones, cells, dots, pumpkin
void addStatusArt(Registry& r);    // win, fail and pause panels, stars, loading, logo
void addGateArt(Registry& r);      // the parents' arithmetic panel, digits and keys
void addEffectArt(Registry& r);    // film grain, scratches, vignette, confetti

}  // namespace art::ui
