// Touch dispatch: hit testing front to back, propagation to ancestors, focus and taps.
#include "engine/input/touch.h"

#include <unordered_set>

#include "engine/display/mask.h"
#include "engine/runtime/internal.h"

namespace eng {

// A finger that moves further than this (content units) between down and up is a drag, not a tap.
static constexpr double kTapSlop = 10;

void setFocus(DisplayObject* obj, int touchId) {
  Runtime& r = rt();
  ObjectPtr previous;
  if (auto it = r.focus.find(touchId); it != r.focus.end()) previous = it->second.lock();
  r.focus.erase(touchId);
  if (!obj) return;
  if (previous && previous.get() != obj && !previous->removed()) {
    // Whoever held the touch will never see its end: it hears a cancel, so a pressed control
    // lets go of its pressed look.
    const TouchState& t = r.touches[touchId];
    previous->dispatchTouch(
        {touchId, Phase::Cancelled, t.x, t.y, t.xStart, t.yStart, r.now, nullptr});
  }
  r.focus[touchId] = obj->weak_from_this();
}

DisplayObject* focusOf(int touchId) {
  auto it = rt().focus.find(touchId);
  if (it == rt().focus.end()) return nullptr;
  auto o = it->second.lock();
  return o && !o->removed() ? o.get() : nullptr;
}

static bool passes(const DisplayObject& o) {
  return (o.isVisible && o.alpha > 0) || o.isHitTestable;
}

static void collect(DisplayObject& o, const Affine& t, Point p, bool masked,
                    std::vector<DisplayObject*>& leaves) {
  if (o.removed() || !passes(o)) return;
  if (o.kind == Kind::Group || o.kind == Kind::Container) {
    auto& g = static_cast<Group&>(o);
    if (g.kind == Kind::Container) {
      if (!t.invertible()) return;
      if (!static_cast<Container&>(g).clipBox().contains(t.inverse().apply(p))) return;
    }
    masked = masked || (g.mask && g.maskHitTest);
    const auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;) {
      collect(*kids[i], t * kids[i]->localTransform(), p, masked, leaves);
    }
    return;
  }
  if (!t.invertible() || !o.hitLocal(t.inverse().apply(p))) return;
  if (masked && !maskAllowsHit(o, p)) return;
  leaves.push_back(&o);
}

std::vector<DisplayObject*> hitTest(Group& root, Point p) {
  std::vector<DisplayObject*> leaves, out;
  if (!touchable(root)) return out;
  bool masked = false;
  for (const Group* g = root.parent(); g; g = g->parent())
    masked = masked || (g->mask && g->maskHitTest);
  collect(root, root.contentTransform(), p, masked, leaves);
  std::unordered_set<const DisplayObject*> seen;
  for (DisplayObject* leaf : leaves) {
    out.push_back(leaf);
    for (Group* g = leaf->parent(); g; g = g->parent()) {
      if (!seen.insert(g).second) break;  // the rest of the chain is already in
      out.push_back(g);
      if (g == &root) break;
    }
  }
  return out;
}

static std::vector<ObjectPtr> hitsHeld(Point p) {
  std::vector<ObjectPtr> held;
  for (DisplayObject* o : hitTest(stage(), p)) {
    if (auto s = o->weak_from_this().lock()) held.push_back(std::move(s));
  }
  return held;
}

void injectTouch(Phase phase, int id, double x, double y) {
  Runtime& r = rt();
  bool ends = phase == Phase::Ended || phase == Phase::Cancelled;
  auto forget = [&] {
    r.focus.erase(id);
    r.touches.erase(id);
  };
  ObjectPtr focused;
  if (auto it = r.focus.find(id); it != r.focus.end()) {
    focused = it->second.lock();
    if (!focused || focused->removed()) {
      r.focus.erase(id);
      focused.reset();
    }
  }
  if (sceneTransitionActive()) {
    // Nothing new is hit while screens change, but a touch an object holds still reaches it, so
    // a pressed control always hears its release.
    if (focused && phase != Phase::Began) {
      const TouchState& held = r.touches[id];
      focused->dispatchTouch({id, phase, x, y, held.xStart, held.yStart, r.now, nullptr});
    }
    if (ends) forget();
    return;
  }
  if (phase == Phase::Began) r.touches[id] = TouchState{x, y, x, y, {}};
  TouchState& ts = r.touches[id];
  ts.x = x;
  ts.y = y;
  TouchEvent e{id, phase, x, y, ts.xStart, ts.yStart, r.now, nullptr};

  std::vector<ObjectPtr> hits;
  bool needHits = phase == Phase::Began || phase == Phase::Ended;
  if (needHits) hits = hitsHeld({x, y});
  if (phase == Phase::Began) {
    for (auto& h : hits) {
      if (h->hasTapListeners()) ts.tapCandidates.push_back(h);
    }
  }

  if (focused) {
    focused->dispatchTouch(e);
  } else {
    if (!needHits) hits = hitsHeld({x, y});
    bool stopped = false;
    for (auto& h : hits) {
      if (h->removed() || !h->hasTouchListeners()) continue;
      if (h->dispatchTouch(e)) {
        stopped = true;
        break;
      }
    }
    if (!stopped) r.globalTouch.call(e);
  }

  auto again = r.touches.find(id);  // listeners may have touched the table meanwhile
  if (phase == Phase::Ended && again != r.touches.end()) {
    double dx = x - e.xStart, dy = y - e.yStart;
    if (dx * dx + dy * dy <= kTapSlop * kTapSlop) {
      auto candidates = std::move(again->second.tapCandidates);
      for (auto& h : hits) {
        if (h->removed() || !h->hasTapListeners()) continue;
        bool began = false;
        for (auto& c : candidates) began = began || c.lock() == h;
        if (began && h->dispatchTap(e)) break;
      }
    }
  }
  if (ends) forget();
}

}  // namespace eng
