// The page counts from the strip's own position, so a drag that ends part-way settles on the
// page it mostly shows unless it went far enough to turn.
#include "game/scene/helper/page_swipe.h"

#include <algorithm>
#include <cmath>

#include "engine/input/touch.h"
#include "game/globals.h"

namespace {

// Turns touch phases into sideways paging. A touch records where the finger and strip started,
// moves shift the strip once past takeOver, and any other phase picks a page, slides there and
// reports it through onSettle.
void begin(PageSwipe& s, eng::DisplayObject& strip, const eng::TouchEvent& e) {
  s.offset = e.x - strip.x;
  s.startX = strip.x;
  s.hasStart = true;
  s.isFocus = true;
}

}  // namespace

bool PageSwipe::handle(const eng::TouchEvent& e) {
  std::shared_ptr<eng::DisplayObject> st = strip.lock();
  if (!st || st->removed()) return false;
  auto stopSlide = [&] {
    if (slide) eng::transition::cancel(slide);
    slide = nullptr;
  };
  if (e.phase == eng::Phase::Began) {
    stopSlide();
    begin(*this, *st, e);
    dragging = false;
    return false;
  }
  if (e.phase == eng::Phase::Moved) {
    stopSlide();
    // A move can arrive without a Began here, so the drag starts from this point.
    if (!isFocus) begin(*this, *st, e);
    double x = e.x - offset;
    if (!dragging && std::abs(x - startX) <= takeOver) return false;
    if (!dragging) {
      dragging = true;
      if (auto h = holder.lock()) eng::setFocus(h.get(), e.id);
      if (resetPressed) resetPressed();
    }
    if (limit >= 0) x = std::clamp(x, startX - limit, startX + limit);
    st->x = x;
    return false;
  }
  if (!hasStart) startX = st->x;
  if (dragging) eng::setFocus(nullptr, e.id);
  const double delta = st->x - startX;
  isFocus = dragging = hasStart = false;
  offset = 0;
  if (resetPressed) resetPressed();
  // With realW 400 and page 2 at rest at -400, a left drag of 60 gives floor(-1.15) = -2, raised
  // to -1: page 2 again. A left drag of 120 exceeds the quarter page of 100 and stays at -2: page
  // 3.
  double q = std::floor(st->x / realW);
  if (std::abs(delta) > turnFraction * realW) {
    if (delta > 0) q += 1;
  } else if (delta < 0) {
    q += 1;
  }
  // Keeps a drag beyond the first or last page on that page.
  q = std::clamp(q, 1.0 - pages, 0.0);
  const int page = static_cast<int>(1 - q);
  eng::TweenParams to;
  to.time = slideMs;
  to.x = q * realW;
  slide = eng::transition::to(st, to);
  if (onSettle) onSettle(page);
  return false;
}

void PageSwipe::showPage(int page) {
  if (auto st = strip.lock()) st->x = -(page - 1) * realW;
}
