// Sideways paging of a strip of cells: the strip follows the finger and settles on a page.
#pragma once

#include <functional>
#include <memory>

#include "engine/display/display_object.h"
#include "engine/runtime/transition.h"

struct PageSwipe {
  std::weak_ptr<eng::DisplayObject> strip;   // moved sideways; x = 0 shows page 1
  std::weak_ptr<eng::DisplayObject> holder;  // takes hold of a dragged touch
  int pages = 1;
  double turnFraction = 0.25;  // of realW: a longer drag turns the page
  double takeOver = 0;         // units the strip must move before the drag takes the touch
  double limit = -1;           // largest distance from the start while dragging; < 0: none
  double slideMs = 300;
  // Brings every pressed cell back to its resting look; called when a drag takes the touch and
  // when the touch ends, so no cell stays pressed after a touch it did not release.
  std::function<void()> resetPressed;
  std::function<void(int page)> onSettle;  // the page the strip slides to

  bool isFocus = false;
  bool dragging = false;
  bool hasStart = false;
  double offset = 0, startX = 0;
  eng::TweenPtr slide;

  // The page holder's touch handler; never stops the touch.
  bool handle(const eng::TouchEvent& e);
  // The page the strip shows at rest, 1 to pages.
  void showPage(int page);
};
