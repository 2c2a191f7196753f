// Confetti pieces drift sideways, fall and spin; a piece outside the keep box is removed.
#include "game/libs/floating.h"

#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/libs/helper.h"
#include "game/scene/helper/image.h"

// Runs confetti from a frame callback: start puts the group on the stage and subscribes step,
// which adds at most one piece a frame, moves the live ones and drops those that leave the keep
// box. The callback goes on after the last piece has gone, until clear or the destructor cancels
// it.
Floating::Floating(std::string k, int count)
    : group(eng::newGroup()), kind(std::move(k)), total(count) {
  group->name = "confetti";
}

Floating::~Floating() { clear(); }

void Floating::start() {
  if (!group || frame_) return;
  eng::stage().insert(group);
  frame_ = eng::addEnterFrame([this](double) { step(); });
}

void Floating::clear() {
  // Cancelled first, because the callback holds a bare this and step uses the pieces and the
  // group.
  frame_.cancel();
  pieces.clear();
  if (group) group->removeSelf();
  group = nullptr;
}

void Floating::step() {
  if (pause || !group) return;
  if (made < total) {
    // Counted even when no picture comes back, so a missing one is not retried.
    ++made;
    eng::ObjectPtr obj =
        Image ? Image->createImage(kind + std::to_string(eng::randomInt(1, 6))) : nullptr;
    if (obj) {
      group->insert(obj);
      obj->x = eng::randomInt(static_cast<int>(L) - 50, static_cast<int>(R) + 50);
      obj->y = Ceiling - 5;
      pieces.push_back({obj, double(eng::randomInt(-2, 2)), double(eng::randomInt(2, 5)),
                        eng::randomInt(-10, 10) * 0.2});
    }
  }
  counter = (counter + 1) % 50;
  if (counter == 0) {
    for (Piece& p : pieces) p.vx = eng::randomInt(-2, 2);
  }
  const GBox keep{L - 10, Ceiling - 50, R + 10, Bottom + 50};
  // Backwards, so erasing piece i leaves the indexes still to visit unchanged.
  for (size_t i = pieces.size(); i-- > 0;) {
    Piece& p = pieces[i];
    p.obj->x += p.vx * 0.2;
    p.obj->y += p.vy;
    p.obj->rotation += p.spin;
    if (!checkPointInBox({p.obj->x, p.obj->y}, keep)) {
      p.obj->removeSelf();
      pieces.erase(pieces.begin() + static_cast<long>(i));
    }
  }
}

std::unique_ptr<Floating> createFloating(const std::string& kind, int count) {
  return std::make_unique<Floating>(kind, count);
}
