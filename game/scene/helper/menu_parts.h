// Pieces the menu screens share: pictures by key, the swaying pumpkin, the page dots.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/runtime/subscription.h"

// A catalogue picture inserted into `into`; a small plain rectangle named after the key when the
// catalogue has none, so a screen is never short of a part.
eng::ObjectPtr menuPicture(const std::string& key, eng::Group& into);
double shownWidth(const eng::DisplayObject& o);
double shownHeight(const eng::DisplayObject& o);

// The menus' moon over their ground, the same scale on both axes at any screen shape, its halo
// inside the screen.
eng::ObjectPtr addMoon(eng::Group& into);
// The full-screen frame picture, centred.
eng::ObjectPtr addFrame(eng::Group& into);
// The pumpkin hanging at the right edge; `lift` raises it by 4 units (small displays).
eng::ObjectPtr addPumpkin(eng::Group& into, bool lift);
// Moves the pumpkin under `cells` (a child of the same group) in drawing order: its swing crosses
// the last column, and it must pass behind a cell, never hide one.
void hangPumpkinBehind(eng::DisplayObject& pumpkin, const eng::DisplayObject& cells);
// True when the display is exactly 640 or 320 pixels wide.
bool displayIs640Or320Wide();

// Swings the pumpkin around its top anchor once every 180 frames.
struct PumpkinSway {
  eng::ObjectPtr pumpkin;
  int counter = 0;
  eng::Subscription ticker;  // the frame listener that calls step
  void step();
};

// One white dot per page and a marker on the current one.
struct PageDots {
  eng::GroupPtr row;
  std::vector<eng::ObjectPtr> frame;  // the white dots
  eng::ObjectPtr dot;                 // the marker
  void mark(int page);
};
PageDots addPageDots(eng::Group& into, int pages, double y);

// Moves an audio channel's volume to `volume` in even steps over `ms`; the fade outlives the
// screen that started it.
void fadeChannelTo(int channel, double volume, double ms);

// A stored number as a whole number within lo..hi; `fallback` for anything that is not a number.
int storedWhole(const nlohmann::json& v, int fallback, int lo, int hi);
