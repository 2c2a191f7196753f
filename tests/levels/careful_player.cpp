#include "careful_player.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/display/display_object.h"
#include "engine/input/touch.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"
#include "game/norvale/nodes/nv_sprite.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/drive_rules.h"

namespace {

constexpr double kM = eng::physics::kUnitsPerMetre;

void walk(eng::DisplayObject& o, const std::function<void(eng::DisplayObject&)>& visit) {
  visit(o);
  if (auto* g = dynamic_cast<eng::Group*>(&o))
    for (const eng::ObjectPtr& c : g->children()) walk(*c, visit);
}

eng::DisplayObject* findNamed(const std::string& name) {
  eng::DisplayObject* hit = nullptr;
  walk(eng::stage(), [&](eng::DisplayObject& o) {
    if (!hit && o.name == name) hit = &o;
  });
  return hit;
}

struct Span {
  double x0 = std::numeric_limits<double>::max(), x1 = std::numeric_limits<double>::lowest();
  double y0 = std::numeric_limits<double>::max(), y1 = std::numeric_limits<double>::lowest();
};

// The box round a body's fixtures where it is now, in course units.
void grow(Span& s, const b2Body* b) {
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, b->GetTransform(), c);
      s.x0 = std::min(s.x0, double(a.lowerBound.x) * kM);
      s.x1 = std::max(s.x1, double(a.upperBound.x) * kM);
      s.y0 = std::min(s.y0, double(a.lowerBound.y) * kM);
      s.y1 = std::max(s.y1, double(a.upperBound.y) * kM);
    }
  }
}

Span boxOf(const eng::DisplayObject& o) {
  Span s;
  if (const eng::BodyPtr b = eng::bodyOf(o)) grow(s, b->b2());
  return s;
}

std::string pieceOf(const eng::DisplayObject& o) {
  if (auto* s = dynamic_cast<const NVSprite*>(&o)) return s->pxSpriteName.value_or("");
  return "";
}

// The car's bodies: its group "car" holds body, floor, wheels and stickers.
std::vector<b2Body*> carBodies() {
  std::vector<b2Body*> out;
  if (auto* car = dynamic_cast<eng::Group*>(findNamed("car")))
    for (const eng::ObjectPtr& p : car->children())
      if (const eng::BodyPtr b = eng::bodyOf(*p)) out.push_back(b->b2());
  return out;
}

eng::DisplayObject* carBody() {
  eng::DisplayObject* hit = nullptr;
  walk(eng::stage(), [&](eng::DisplayObject& o) {
    if (!hit && o.fields.value("typeName", std::string()) == "car") hit = &o;
  });
  return hit;
}

bool won() { return findNamed("winOverlay") != nullptr; }
bool over() { return Game->stoped; }

// Where a moving hazard is and what the child does about it.
struct Watch {
  enum Kind { Ball, Deck } kind;
  eng::DisplayObject* sprite;
  double stopX;       // the sign the car's nose waits at
  double x0, x1;      // the stretch the hazard sweeps
  double pivotX = 0;  // balls
  double lastBallX = 0, lastAngle = 0;
  bool seenRaised = false;
  int readyAt = -1;  // the frame from which the child standing at the sign watches for the cue
  bool committed = false, done = false;
};

}  // namespace

std::string CarefulPlay::describe() const {
  std::ostringstream s;
  s << (won      ? "won"
        : failed ? "failed"
                 : "neither won nor failed")
    << " after " << seconds << " s, car at x " << carX << ", " << turnPresses << " turn presses ("
    << tips << " tips, at most " << mostPressesToRight << " to right one), " << backUps
    << " back-ups";
  const size_t from = log.size() > 12 ? log.size() - 12 : 0;
  for (size_t i = from; i < log.size(); ++i) s << "\n    " << log[i];
  return s.str();
}

CourseSights lookAtCourse() {
  CourseSights sights;
  std::vector<std::pair<double, double>> signs;  // where each stands and the road's top there
  std::vector<eng::DisplayObject*> swings, decks;
  walk(eng::stage(), [&](eng::DisplayObject& o) {
    const std::string piece = pieceOf(o);
    // The level tool sets a warning sign 8 and a stop line 9 units into the road.
    if (piece == "warning") signs.push_back({o.x, o.y + 24 - 8});
    if (piece == "stopline") signs.push_back({o.x, o.y + 35 - 9});
    if (piece == "swing" && eng::bodyOf(o)) swings.push_back(&o);
    if (piece == "deck" && eng::bodyOf(o)) decks.push_back(&o);
    if ((piece == "plank" || piece == "seesaw") && eng::bodyOf(o)) {
      const Span b = boxOf(o);
      sights.tippy.push_back({b.x0, b.x1});
    }
  });
  std::sort(signs.begin(), signs.end());
  auto signBefore = [&](double x) {
    std::pair<double, double> best{x - 400, 0};
    for (const auto& s : signs)
      if (s.first < x) best = s;
    return best;
  };
  for (eng::DisplayObject* s : swings) {
    const std::vector<eng::JointPtr> joints = eng::jointsOf(*s);
    if (joints.empty()) continue;
    const eng::Point pivot = joints.front()->anchorA();
    const Span b = boxOf(*s);
    const double bx = (b.x0 + b.x1) / 2, by = (b.y0 + b.y1) / 2;
    const double reach = std::hypot(bx - pivot.x, by - pivot.y) + (b.x1 - b.x0) / 2;
    const auto sign = signBefore(pivot.x - reach);
    sights.balls.push_back({s, pivot.x, pivot.y, reach, sign.first, sign.second});
  }
  for (eng::DisplayObject* d : decks) {
    const Span b = boxOf(*d);
    // The deck may be raised at the start: its length is its picture's, its hinge its left end.
    const double length = std::max(b.x1 - b.x0, std::hypot(b.x1 - b.x0, b.y1 - b.y0) * 0.9);
    sights.decks.push_back({d, b.x0, length, signBefore(b.x0).first});
  }
  // Joined planks and seesaws lie end to end: one stretch a bridge.
  std::sort(sights.tippy.begin(), sights.tippy.end(),
            [](const auto& a, const auto& b) { return a.x0 < b.x0; });
  std::vector<CourseSights::Span> merged;
  for (const auto& s : sights.tippy) {
    if (!merged.empty() && s.x0 <= merged.back().x1 + 5)
      merged.back().x1 = std::max(merged.back().x1, s.x1);
    else
      merged.push_back(s);
  }
  sights.tippy = merged;
  return sights;
}

CarefulPlay playCarefully(const CarefulOptions& options) {
  CarefulPlay play;
  const CourseSights sights = lookAtCourse();
  std::vector<Watch> watches;
  for (const auto& b : sights.balls) {
    Watch w{Watch::Ball, static_cast<eng::DisplayObject*>(const_cast<void*>(b.sprite)), b.stopX,
            b.pivotX - b.reach, b.pivotX + b.reach};
    w.pivotX = b.pivotX;
    w.lastBallX = (boxOf(*w.sprite).x0 + boxOf(*w.sprite).x1) / 2;
    watches.push_back(w);
  }
  for (const auto& d : sights.decks) {
    Watch w{Watch::Deck, static_cast<eng::DisplayObject*>(const_cast<void*>(d.sprite)), d.stopX,
            d.hingeX, d.hingeX + d.length};
    watches.push_back(w);
  }
  std::sort(watches.begin(), watches.end(),
            [](const Watch& a, const Watch& b) { return a.x0 < b.x0; });

  if (options.trace) {
    for (const auto& b : sights.balls)
      std::printf("  ball: hook at %.0f, reach %.0f, stop line at %.0f\n", b.pivotX, b.reach,
                  b.stopX);
    for (const auto& d : sights.decks)
      std::printf("  deck: hinge at %.0f, length %.0f, stop line at %.0f\n", d.hingeX, d.length,
                  d.stopX);
  }
  eng::DisplayObject* body = carBody();
  const std::vector<b2Body*> car = carBodies();
  eng::DisplayObject* turnButton = findNamed("turnButton");
  if (!body || car.empty() || !turnButton) {
    play.log.push_back("no car or no turn button on the screen");
    return play;
  }
  const eng::Box tb = turnButton->contentBounds();
  const eng::Point turnAt{(tb.xMin + tb.xMax) / 2, (tb.yMin + tb.yMax) / 2};

  int frame = 0, drive = 0;
  auto note = [&](const std::string& what) {
    char line[160];
    std::snprintf(line, sizeof line, "%6.2f s  x %6.0f  %s", frame / 60.0, body->x, what.c_str());
    play.log.push_back(line);
    if (options.trace) std::printf("  %s\n", line);
  };
  // One finger: on the right half forward, on the left half backward, or none.
  auto hold = [&](int direction) {
    if (direction == drive) return;
    if (drive != 0) eng::injectTouch(eng::Phase::Ended, 1, drive > 0 ? 380 : 100, 250);
    if (direction != 0) eng::injectTouch(eng::Phase::Began, 1, direction > 0 ? 380 : 100, 250);
    drive = direction;
  };
  auto step = [&](int n) {
    for (int i = 0; i < n && !over(); ++i, ++frame) eng::stepFrame();
  };

  step(options.startFrames);
  int stillOnBack = 0, lastPress = -1000, pressesThisTip = 0;
  bool onBack = false;
  int backUpUntil = -1;
  double progressX = body->x;
  int progressFrame = frame;

  while (!over() && frame < options.limitFrames) {
    Span c;
    for (const b2Body* b : car) grow(c, b);
    const eng::BodyPtr cb = eng::bodyOf(*body);
    const double vx = cb ? cb->linearVelocity().x : 0, vy = cb ? cb->linearVelocity().y : 0;
    const double spin = cb ? cb->angularVelocity() : 0;
    const double lean = leanOf(body->rotation);
    const double front = c.x1, rear = c.x0;

    // On its back: wait until it lies still, then press turn, and again a second later.
    const bool upsideDown = std::fabs(lean) > 110;
    if (upsideDown) {
      if (!onBack) {
        onBack = true;
        ++play.tips;
        pressesThisTip = 0;
        note("on its back");
      }
      hold(0);
      const bool still = std::hypot(vx, vy) < 40 && std::fabs(spin) < 40;
      stillOnBack = still ? stillOnBack + options.everyFrames : 0;
      if (stillOnBack >= 30 && frame - lastPress >= 70) {
        eng::injectTouch(eng::Phase::Began, 2, turnAt.x, turnAt.y);
        step(3);
        eng::injectTouch(eng::Phase::Ended, 2, turnAt.x, turnAt.y);
        ++play.turnPresses;
        ++pressesThisTip;
        play.mostPressesToRight = std::max(play.mostPressesToRight, pressesThisTip);
        lastPress = frame;
        note("turn");
      }
      step(options.everyFrames);
      progressX = body->x;
      progressFrame = frame;
      continue;
    }
    if (onBack && std::fabs(lean) < 60) {
      onBack = false;
      stillOnBack = 0;
      note("back on its wheels");
    }

    // Backing up because it was stuck.
    if (frame < backUpUntil) {
      hold(-1);
      step(options.everyFrames);
      continue;
    }

    int want = 1;
    std::string why;
    // The first moving hazard not yet behind the car.
    Watch* w = nullptr;
    for (Watch& cand : watches) {
      if (cand.done) continue;
      if (rear > cand.x1 + 20) {
        cand.done = true;
        if (cand.sprite == options.passedThis) {
          play.passed = true;
          hold(0);
          play.seconds = frame / 60.0;
          play.carX = body->x;
          return play;
        }
        continue;
      }
      w = &cand;
      break;
    }
    if (w && !w->committed && front > w->stopX - 3000) {
      bool cue = false;
      if (w->kind == Watch::Ball) {
        const Span b = boxOf(*w->sprite);
        const double bx = (b.x0 + b.x1) / 2, by = (b.y0 + b.y1) / 2;
        const eng::BodyPtr hb = eng::bodyOf(*w->sprite);
        const double pivotY = hb ? eng::jointsOf(*w->sprite).front()->anchorA().y : by - 1;
        // It passes the bottom going away from the car.
        cue = by > pivotY && w->lastBallX < w->pivotX && bx >= w->pivotX;
        w->lastBallX = bx;
      } else {
        const double angle = std::fabs(leanOf(w->sprite->rotation));
        if (angle > 15) w->seenRaised = true;
        // It comes down, seen from the sign.
        cue = w->seenRaised && angle < 3;
        w->lastAngle = angle;
      }
      // Standing at the sign, or as good as: a child goes from there, not on the way to it.
      const bool atSign = front > w->stopX - 160;
      const bool standing = atSign && front < w->stopX + 60 && std::fabs(vx) < 150;
      if (standing && w->readyAt < 0) w->readyAt = frame + options.readyAfterFrames;
      if (cue && standing && w->readyAt >= 0 && frame >= w->readyAt) {
        w->committed = true;
        note(w->kind == Watch::Ball ? "the ball passes the bottom: go" : "the deck is down: go");
      } else {
        // Drive up to the sign and stand there: the wanted speed falls to nought at the sign.
        // The speed from which the car still stops by the sign when the child backs up gently.
        const double gap = w->stopX - front;
        const double wanted =
            std::clamp(std::copysign(std::sqrt(2 * 150 * std::fabs(gap)), gap), -150.0, 700.0);
        want = vx < wanted - 40 ? 1 : vx > wanted + 40 ? -1 : 0;
        // Backing up against the car's run tips a tall car onto its nose: let go while it tips.
        if (want < 0 && vx > 0 && (lean > 25 || (lean > 8 && spin > 20))) want = 0;
        // The deck must be seen coming down from the sign, not somewhere on the way to it.
        if (w->kind == Watch::Deck && !atSign) w->seenRaised = false;
        why = "waiting";
      }
    }
    if (why.empty()) {
      // On a bridge or a seesaw: at a walk, and no power while the nose tips down.
      for (const auto& s : sights.tippy) {
        if (front > s.x0 - 60 && rear < s.x1) {
          want = vx < 250 && lean < 15 ? 1 : 0;
          why = want ? "walking over" : "tipping";
        } else if (front > s.x0 - 500 && front < s.x0 && vx > 450) {
          want = -1;
          why = "slowing for a bridge";
        }
      }
    }

    // Held forward and not getting on: back up for a run.
    if (want == 1 && (why.empty() || why == "walking over")) {
      if (body->x > progressX + 20) {
        progressX = body->x;
        progressFrame = frame;
      } else if (frame - progressFrame > 150) {
        ++play.backUps;
        note("stuck: back up");
        backUpUntil = frame + 50;
        progressX = body->x;
        progressFrame = frame + 50;
        hold(-1);
        step(options.everyFrames);
        continue;
      }
    } else {
      progressX = body->x;
      progressFrame = frame;
    }
    if (options.trace && (frame % 60 < options.everyFrames ||
                          (body->x > options.traceFrom && body->x < options.traceFrom + 1500))) {
      char line[160];
      std::snprintf(line, sizeof line, "y %5.0f vx %5.0f vy %5.0f lean %4.0f drive %2d %s", body->y,
                    vx, vy, lean, want, why.c_str());
      note(line);
      if (!options.shotDir.empty() && frame % 60 < options.everyFrames)
        eng::saveScreenshot(options.shotDir + "/careful_" + std::to_string(frame / 60) + ".png");
    }
    hold(want);
    step(options.everyFrames);
  }
  hold(0);
  play.won = won();
  play.failed = over() && !play.won;
  play.seconds = frame / 60.0;
  play.carX = body->x;
  if (play.failed) {
    // What the car was lost to: the hazard nearest it.
    double best = std::numeric_limits<double>::max();
    std::string what;
    walk(eng::stage(), [&](eng::DisplayObject& o) {
      if (o.fields.value("typeName", std::string()) != "danger") return;
      const double d = std::hypot(o.x - body->x, o.y - body->y);
      if (d < best) {
        best = d;
        what = pieceOf(o);
      }
    });
    play.lostTo = what;
    note("lost to the " + what);
  }
  return play;
}
