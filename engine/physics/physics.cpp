// The physics world: Box2D bodies on display objects, shape checking, sync and collision events.
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

#include "engine/media/polygon.h"        // Required for: triangulateOutline, convexHull
#include "engine/runtime/assert.h"       // Required for: ENG_ASSERT
#include "engine/runtime/frame_hooks.h"  // Required for: setFrameHook
#include "engine/runtime/internal.h"     // Required for: subscribe, OwnerScope
#include "engine/runtime/runtime.h"      // Required for: print

namespace eng {

namespace {

// Display units per Box2D metre; lengths, positions and linear speeds are divided by it on the way
// in and multiplied on the way out.
constexpr double kScale = physics::kUnitsPerMetre;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;
// Box2D's own tolerance, in our units: points closer than this are one point to it.
constexpr double kSlop = b2_linearSlop * kScale;
// Edges need no tolerance of their own, only a direction.
constexpr double kShortestSegment = 0.01;

bool finite(double v) { return std::isfinite(v); }
double orZero(double v) { return finite(v) ? v : 0; }
// Shapes and places beyond these distances lose too much in Box2D's float arithmetic.
constexpr double kFarShape = 1e5, kFarPlace = 1e7;
bool shapeValue(double v) { return finite(v) && std::abs(v) <= kFarShape; }
bool placeValue(double v) { return finite(v) && std::abs(v) <= kFarPlace; }
// Forces and velocities beyond any game's need would overflow the solver's floats.
double tame(double v, double limit = 1e12) { return std::max(-limit, std::min(limit, v)); }
float toMetres(double units) { return static_cast<float>(units / kScale); }
b2Vec2 toB2(double x, double y) { return {toMetres(x), toMetres(y)}; }
// Box2D keeps angles in float radians, where a huge angle becomes infinite; many turns on, the
// angle within one turn looks the same.
float toRadians(double degrees) {
  // Up to a million degrees the angle is passed on unreduced, turns included. Beyond that fmod
  // keeps the remainder and its sign: 1000090 becomes 10, since 2778 * 360 = 1000080.
  if (std::abs(degrees) > 1e6) degrees = std::fmod(degrees, 360.0);
  return static_cast<float>(degrees / kDeg);
}
Point fromB2(const b2Vec2& v) { return {v.x * kScale, v.y * kScale}; }

double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A contact noted during the step and delivered after it. By then an object may be gone or may
// carry another body, which the weak pointers and the serials reveal.
struct QueuedContact {
  CollisionEvent::Phase phase;
  std::weak_ptr<DisplayObject> a, b;
  uint64_t serialA, serialB;
  int elemA, elemB;
  double x, y;
};

// Box2D calls this listener while it is working on its contacts and the world is locked, so it
// merely records; deliver() runs the game's listeners once the step is over.
class ContactQueue : public b2ContactListener {
 public:
  void BeginContact(b2Contact* c) override { push(c, CollisionEvent::Began); }
  void EndContact(b2Contact* c) override { push(c, CollisionEvent::Ended); }

 private:
  void push(b2Contact* c, CollisionEvent::Phase phase);
};

struct CollisionEntry {
  int id;
  CollisionListener fn;
  OwnerPtr owner;  // its calls run in its screen's scope
};

// The map that holds these sets is keyed by raw address, which a later object can reuse; obj tells
// whether the set still belongs to the object at that address.
struct ListenerSet {
  std::weak_ptr<DisplayObject> obj;
  std::vector<CollisionEntry> fns;
};

}  // namespace

// State shared by the functions below. It outlasts the b2World inside it, so stop() can drop the
// simulation while gravity, listeners and the serial counter stay.
struct PhysicsWorld {
  std::unique_ptr<b2World> world;
  bool running = false, paused = false;
  // Metres per second squared, kept here so that it can be set before a b2World exists; positive y
  // is down on the screen.
  b2Vec2 gravity{0.0f, 9.8f};
  // Plain pointers without ownership. A body's slot_ is its index here, and make() and destroy()
  // must keep the two in step.
  std::vector<Body*> bodies;
  // Owns the joints: one whose handle the game has dropped lives on until forgetJoint() or stop()
  // takes it out.
  std::unordered_map<Joint*, JointPtr> joints;
  std::vector<QueuedContact> queue;
  // Box2D objects given up while the world was locked; step() destroys them as soon as the solver
  // returns.
  std::vector<b2Joint*> doomedJoints;
  std::vector<b2Body*> doomedBodies;
  bool ignoreContacts = false;
  float stepsPerSecond = 60;  // of the last step, for the joints' reactions
  // Not reset by stop(), so a body of a later world does not get the serial of an earlier one.
  uint64_t nextSerial = 1;
  ContactQueue contacts;
  std::unordered_map<const DisplayObject*, ListenerSet> listeners;
  // Number of sets left after the last clean-up of dead objects; the next clean-up waits until the
  // map has grown past twice this.
  size_t listenersAtPurge = 16;
  std::vector<CollisionEntry> global;
  int nextListenerId = 1;
  bool shutdownHooked = false;
};

// PhysicsWorld is a complete type in this source alone, so the delete has to happen here for its
// destructor to run.
void destroyPhysicsWorld(PhysicsWorld* w) { delete w; }

namespace {

using World = PhysicsWorld;

// Kept by the run for the whole process, so bodies of objects that outlive a run still find it.
World& W() {
  Runtime& r = rt();
  // Makes the bookkeeping on first use, so callers get a valid reference; the b2World in it may
  // still be null and comes from ensureWorld().
  if (!r.physics) r.physics.reset(new World);
  return *r.physics;
}

void diagnostic(const std::string& line) { print("physics: " + line); }

// The frame loop forgets its hooks when a run ends, so they are given again whenever the world
// is made or started; the end of a run also ends the world.
void hookIntoFrames() {
  World& w = W();
  // Ignores the time the frame loop passes in and advances a fixed sixtieth of a second per frame,
  // which keeps the solver's step constant.
  setFrameHook(FrameHook::Physics, [](double) {
    if (physics::isRunning()) physics::step(1.0 / 60.0);
  });
  // This function runs on every start(), so the flag keeps the shutdown callback from being
  // registered twice in one run.
  if (!w.shutdownHooked) {
    w.shutdownHooked = true;
    onShutdown([] {
      // Cleared so that the next run registers its own callback. Gravity goes back to its default
      // because stop() leaves it alone.
      W().shutdownHooked = false;
      physics::stop();
      W().gravity.Set(0.0f, 9.8f);
    });
  }
}

// Adding a body is enough to create the world; it stands still until start() sets running.
void ensureWorld() {
  World& w = W();
  if (!w.world) {
    w.world = std::make_unique<b2World>(w.gravity);
    w.world->SetContactListener(&w.contacts);
    w.world->SetAllowSleeping(true);
    hookIntoFrames();
  }
}

}  // namespace

// The one place that touches the private parts of Body and Joint.
struct PhysicsAccess {
  // Null once destroy() has cleared the user data, so callers must check the result.
  static Body* bodyOfFixture(b2Fixture* f) {
    return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer);
  }
  static uint64_t serial(const Body& b) { return b.serial_; }
  static const std::weak_ptr<DisplayObject>& owner(const Body& b) { return b.owner_; }

  static BodyPtr make(DisplayObject& obj, b2Body* bb) {
    World& w = W();
    auto body = BodyPtr(new Body);
    body->b2_ = bb;
    body->owner_ = obj.weak_from_this();
    body->ownerRaw_ = &obj;
    body->serial_ = w.nextSerial++;
    // The object's present place is the baseline, so the first pull() sees no move.
    body->lastX_ = obj.x;
    body->lastY_ = obj.y;
    body->lastRot_ = obj.rotation;
    // Taken before the push_back, when the size equals the index the body is about to get.
    body->slot_ = w.bodies.size();
    w.bodies.push_back(body.get());
    // A bare back link for contacts and joints; it owns nothing and must be cleared before the
    // Body goes.
    bb->GetUserData().pointer = reinterpret_cast<uintptr_t>(body.get());
    return body;
  }

  // Object moved by the game since the last sync: the body follows.
  static void pull(Body& b) {
    // Checking the weak pointer first is what makes ownerRaw_ usable on the next line.
    if (!b.b2_ || b.owner_.expired()) return;
    DisplayObject& o = *b.ownerRaw_;
    // Exact comparison is right here: push() stores the same value in the object and in last*, so
    // a difference means the game wrote to the object.
    if (o.x == b.lastX_ && o.y == b.lastY_ && o.rotation == b.lastRot_) return;
    if (!placeValue(o.x) || !placeValue(o.y) || !finite(o.rotation)) {
      diagnostic("object '" + o.name + "' moved to a non-finite or far-off place; its body stays");
      // Puts the object back to its last synced place, so the bad value neither reaches Box2D nor
      // is reported again next step.
      o.x = b.lastX_;
      o.y = b.lastY_;
      o.rotation = b.lastRot_;
      return;
    }
    // Places the body directly and leaves its velocity as it was. Waking it lets a sleeping body
    // react to its new surroundings.
    b.b2_->SetTransform(toB2(o.x, o.y), toRadians(o.rotation));
    b.b2_->SetAwake(true);
    b.lastX_ = o.x;
    b.lastY_ = o.y;
    b.lastRot_ = o.rotation;
  }

  static void push(Body& b) {
    // The solver does not move static bodies, so the object's own values stand, free of float
    // rounding.
    if (!b.b2_ || b.b2_->GetType() == b2_staticBody || b.owner_.expired()) return;
    DisplayObject& o = *b.ownerRaw_;
    const b2Vec2& p = b.b2_->GetPosition();
    // Writes the object and the baseline together; otherwise the next pull() would take the
    // solver's movement for one made by the game.
    o.x = b.lastX_ = p.x * kScale;
    o.y = b.lastY_ = p.y * kScale;
    o.rotation = b.lastRot_ = b.b2_->GetAngle() * kDeg;
  }

  // While the world steps nothing may be destroyed: the Box2D part waits for the step's end.
  static void forgetJoint(b2Joint* j) {
    World& w = W();
    // The links are cut in both directions before the Box2D joint goes, so neither side can reach
    // the other afterwards.
    auto* joint = reinterpret_cast<Joint*>(j->GetUserData().pointer);
    j->GetUserData().pointer = 0;
    if (joint) joint->b2_ = nullptr;
    if (w.world->IsLocked())
      w.doomedJoints.push_back(j);
    else
      w.world->DestroyJoint(j);
    // Last, because the map may hold the final reference and free the Joint. Its b2_ is already
    // null, so its destructor leaves the Box2D joint alone.
    if (joint) w.joints.erase(joint);
  }

  static void destroy(Body& b) {
    if (!b.b2_) return;
    World& w = W();
    b2Body* bb = b.b2_;
    // Collected first, because forgetJoint() may destroy the joint whose edge the loop stands on.
    // The joints must go before the body: DestroyBody would delete them itself and leave Joint
    // handles with stale pointers.
    std::vector<b2Joint*> js;
    for (b2JointEdge* je = bb->GetJointList(); je; je = je->next) js.push_back(je->joint);
    for (b2Joint* j : js) forgetJoint(j);
    // Cleared before DestroyBody, which ends the body's contacts: ContactQueue::push then finds no
    // Body and queues nothing for it.
    bb->GetUserData().pointer = 0;
    if (w.world->IsLocked())
      w.doomedBodies.push_back(bb);
    else
      w.world->DestroyBody(bb);
    b.b2_ = nullptr;
    // Removes in constant time by moving the last body into the gap. With A, B, C and A removed,
    // the list becomes C, B and C's slot_ becomes 0. It also holds when b is itself the last.
    Body* last = w.bodies.back();
    w.bodies[b.slot_] = last;
    last->slot_ = b.slot_;
    w.bodies.pop_back();
  }

  // Just forgets the Box2D body; for stop(), where the whole world is freed in one go.
  static void kill(Body& b) { b.b2_ = nullptr; }

  static JointPtr makeJoint(JointKind kind, b2JointDef& def) {
    World& w = W();
    auto joint = JointPtr(new Joint(kind));
    // Must be set before CreateJoint, which copies it from the definition into the joint.
    def.userData.pointer = reinterpret_cast<uintptr_t>(joint.get());
    joint->b2_ = w.world->CreateJoint(&def);
    // From here the map keeps the joint alive, whether or not the caller keeps the returned
    // handle.
    w.joints[joint.get()] = joint;
    return joint;
  }
  static void killJoint(Joint& j) { j.b2_ = nullptr; }
  static void setSpringMemo(Joint& j, double f, double r) {
    j.frequency_ = f;
    j.dampingRatio_ = r;
  }
};

namespace {

// What the object holds: dropping it ends the body, while handles kept elsewhere stay valid.
struct BodySlot : Attachment {
  explicit BodySlot(BodyPtr b) : body(std::move(b)) {}
  ~BodySlot() override {
    // After stop() the body is no longer alive and there may be no world, so nothing is left to
    // destroy.
    if (body->alive() && W().world) PhysicsAccess::destroy(*body);
  }
  BodyPtr body;
};

// The object's attachment slot has a general type, hence the cast; a missing, foreign or ended
// body gives null.
Body* slotBody(const DisplayObject& o) {
  auto* s = dynamic_cast<BodySlot*>(o.body.get());
  return s && s->body->alive() ? s->body.get() : nullptr;
}

void ContactQueue::push(b2Contact* c, CollisionEvent::Phase phase) {
  World& w = W();
  if (w.ignoreContacts) return;
  Body* a = PhysicsAccess::bodyOfFixture(c->GetFixtureA());
  Body* b = PhysicsAccess::bodyOfFixture(c->GetFixtureB());
  if (!a || !b) return;
  QueuedContact q{phase,
                  PhysicsAccess::owner(*a),
                  PhysicsAccess::owner(*b),
                  PhysicsAccess::serial(*a),
                  PhysicsAccess::serial(*b),
                  static_cast<int>(c->GetFixtureA()->GetUserData().pointer),
                  static_cast<int>(c->GetFixtureB()->GetUserData().pointer),
                  0,
                  0};
  // The place is worked out for Began alone; an Ended event carries 0, 0.
  if (phase == CollisionEvent::Began) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    b2Vec2 p;
    // Sensor contacts have no contact points, so the midpoint between the centres of the two
    // fixtures' boxes stands in: centres at x 2 and 4 give 3.
    if (c->GetManifold()->pointCount > 0) {
      p = wm.points[0];
    } else {
      p = 0.5f *
          (c->GetFixtureA()->GetAABB(0).GetCenter() + c->GetFixtureB()->GetAABB(0).GetCenter());
    }
    q.x = p.x * kScale;
    q.y = p.y * kScale;
  }
  w.queue.push_back(std::move(q));
}

bool bodyMatches(const ObjectPtr& o, uint64_t serial) {
  if (o->removed()) return false;
  Body* b = slotBody(*o);
  // The serial tells a replaced body from the one that touched, though both belong to the same
  // object.
  return b && PhysicsAccess::serial(*b) == serial;
}

bool hasEntry(const std::vector<CollisionEntry>& fns, int id) {
  return std::any_of(fns.begin(), fns.end(), [id](const auto& c) { return c.id == id; });
}

// A listener cancelled by an earlier one of the same event is not called.
bool stillListening(const DisplayObject* o, int id) {
  auto it = W().listeners.find(o);
  return it != W().listeners.end() && hasEntry(it->second.fns, id);
}

void callListeners(const ObjectPtr& o, const CollisionEvent& e) {
  World& w = W();
  auto it = w.listeners.find(o.get());
  if (it == w.listeners.end()) return;
  // The set belongs to an earlier object at this address, or the object has been removed, so it is
  // discarded, not called.
  if (it->second.obj.lock() != o || o->removed()) {
    w.listeners.erase(it);
    return;
  }
  // Works on a copy because a listener may add or cancel listeners and so change the vector. One
  // added during the event first hears the next event.
  auto fns = it->second.fns;
  for (auto& entry : fns) {
    if (!stillListening(o.get(), entry.id)) continue;
    OwnerScope scope(entry.owner);
    entry.fn(e);
  }
}

void deliver(const QueuedContact& q) {
  // Holding both objects for the whole delivery keeps them in existence while listeners remove
  // them from the game.
  ObjectPtr a = q.a.lock(), b = q.b.lock();
  if (!a || !b) return;
  // Asked again between the rounds of listeners, since one round may have removed an object or
  // replaced a body, which ends the delivery.
  auto live = [&] { return bodyMatches(a, q.serialA) && bodyMatches(b, q.serialB); };
  // The same contact from either side: target, other and the element numbers swap, while phase and
  // place stay.
  auto seenFrom = [&](bool fromA) {
    CollisionEvent e;
    e.phase = q.phase;
    e.x = q.x;
    e.y = q.y;
    e.target = fromA ? a : b;
    e.other = fromA ? b : a;
    e.selfElement = fromA ? q.elemA : q.elemB;
    e.otherElement = fromA ? q.elemB : q.elemA;
    return e;
  };
  if (!live()) return;
  callListeners(a, seenFrom(true));
  if (!live()) return;
  callListeners(b, seenFrom(false));
  if (!live()) return;
  // Global listeners hear of a contact once, from the side of a, after both objects' own
  // listeners.
  CollisionEvent e = seenFrom(true);
  auto fns = W().global;
  for (auto& entry : fns) {
    if (!hasEntry(W().global, entry.id)) continue;
    OwnerScope scope(entry.owner);
    entry.fn(e);
  }
}

// ---- Shape checking -------------------------------------------------------------------------

// Distance of b from the line through a and c.
double offLine(Point a, Point b, Point c) {
  double len = dist(a, c);
  // Without a line to measure from, the plain distance is used, which also avoids dividing by
  // zero. Otherwise it is the parallelogram's area over its base: a (0,0), c (10,0), b (5,3) gives
  // 30 / 10 = 3.
  if (len == 0) return dist(a, b);
  return std::abs((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / len;
}

// A convex piece as Box2D will take it: hull, no two points closer than its tolerance, no point
// nearly on the line of its neighbours. Empty when nothing with area is left.
std::vector<Point> firmPiece(std::vector<Point> pts) {
  // Judge the points as Box2D will see them, in float metres.
  for (Point& p : pts) {
    // The round trip through float makes points that Box2D would see as equal equal here too.
    p.x = static_cast<double>(toMetres(p.x)) * kScale;
    p.y = static_cast<double>(toMetres(p.y)) * kScale;
  }
  std::vector<Point> h = convexHull(pts);
  bool changed = true;
  while (changed && h.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < h.size() && h.size() >= 3; ++i) {
      size_t n = h.size();
      Point a = h[(i + n - 1) % n], b = h[i], c = h[(i + 1) % n];
      // The thresholds are multiples of Box2D's tolerance. After a removal the scan starts over,
      // because the neighbours of the remaining points have changed.
      if (dist(a, b) < 1.5 * kSlop || offLine(a, b, c) < 0.25 * kSlop) {
        h.erase(h.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  // Box2D refuses areas below its float epsilon (in square metres); keep well clear of it.
  constexpr double kLeastArea = 100 * FLT_EPSILON * kScale * kScale;
  // An empty result tells checkPolygon to count the piece as a dropped sliver.
  if (h.size() < 3 || std::abs(signedArea(h)) < kLeastArea) return {};
  return h;
}

// Splits a convex outline of more than 8 points into fans of at most 8 sharing its first point.
void splitConvex(const std::vector<Point>& h, std::vector<std::vector<Point>>& out) {
  constexpr size_t kMax = b2_maxPolygonVertices;
  if (h.size() <= kMax) {
    out.push_back(h);
    return;
  }
  // Advances by 6 while a piece takes up to 7 points besides h[0], so neighbouring pieces share an
  // edge. Ten points give 0 with 1 to 7, then 0 with 7 to 9.
  for (size_t i = 1; i + 1 < h.size(); i += kMax - 2) {
    std::vector<Point> piece{h[0]};
    for (size_t j = i; j < std::min(h.size(), i + kMax - 1); ++j) piece.push_back(h[j]);
    if (piece.size() >= 3) out.push_back(piece);
  }
}

// Triangulates a simple concave outline and merges neighbouring triangles while the union stays
// convex with at most 8 points.
std::vector<std::vector<Point>> convexPieces(const std::vector<Point>& pts) {
  auto tris = triangulateOutline(pts);
  int s = signedArea(pts) >= 0 ? 1 : -1;
  std::vector<std::vector<int>> pieces;
  for (const auto& t : tris) pieces.push_back({t[0], t[1], t[2]});
  // Convex when no turn goes against the outline's winding; straight corners pass here and are
  // thinned out later by firmPiece().
  auto convex = [&](const std::vector<int>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
      Point a = pts[static_cast<size_t>(p[i])], b = pts[static_cast<size_t>(p[(i + 1) % n])],
            c = pts[static_cast<size_t>(p[(i + 2) % n])];
      if (s * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) < 0) return false;
    }
    return true;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const auto& P = pieces[i];
        const auto& Q = pieces[j];
        // The two ends of the shared edge appear in both pieces but once in the union: two
        // triangles make 3 + 3 - 2 = 4 points.
        if (P.size() + Q.size() - 2 > b2_maxPolygonVertices) continue;
        for (size_t e = 0; e < P.size() && !merged; ++e) {
          int a = P[e], b = P[(e + 1) % P.size()];
          auto qa = std::find(Q.begin(), Q.end(), a);
          if (qa == Q.end()) continue;
          size_t ia = static_cast<size_t>(qa - Q.begin());
          // Pieces of equal winding run along a shared edge in opposite directions, so b must come
          // directly before a in Q.
          if (Q[(ia + Q.size() - 1) % Q.size()] != b) continue;
          // P runs ... a b ..., Q runs ... b a ...: walk P from b round to a, then Q after a up
          // to before b.
          std::vector<int> u;
          // With P = 0 1 2 and Q = 0 2 3 the shared edge has a = 2 and b = 0: P gives 0 1 2, Q
          // adds 3, and the union is 0 1 2 3.
          for (size_t k = 0; k < P.size(); ++k) u.push_back(P[(e + 1 + k) % P.size()]);
          for (size_t k = 1; k + 1 < Q.size(); ++k) u.push_back(Q[(ia + k) % Q.size()]);
          if (!convex(u)) continue;
          pieces[i] = u;
          pieces.erase(pieces.begin() + static_cast<long>(j));
          // Ends all three inner loops: erasing has shifted the indices, so the search for another
          // pair begins afresh.
          merged = true;
        }
      }
    }
  }
  std::vector<std::vector<Point>> out;
  for (const auto& p : pieces) {
    std::vector<Point> q;
    for (int k : p) q.push_back(pts[static_cast<size_t>(k)]);
    out.push_back(q);
  }
  return out;
}

std::vector<Point> finitePoints(const std::vector<double>& xy, std::string& notes) {
  std::vector<Point> pts;
  size_t bad = 0;
  if (xy.size() % 2 != 0) notes += "odd number of coordinates, the last one ignored; ";
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    // A point goes as a pair; dropping one coordinate alone would shift the meaning of those after
    // it.
    if (shapeValue(xy[i]) && shapeValue(xy[i + 1]))
      pts.push_back({xy[i], xy[i + 1]});
    else
      ++bad;
  }
  if (bad) notes += std::to_string(bad) + " non-finite or far-off point(s) dropped; ";
  return pts;
}

void checkPolygon(std::vector<Point> pts, CheckedShape& out, std::string& notes) {
  size_t given = pts.size();
  // Welds at the distance firmPiece() uses, so that points Box2D could not tell apart do not shape
  // the split.
  pts = cleanOutline(std::move(pts), 1.5 * kSlop);
  if (pts.size() < 3) {
    out.diagnostic = notes + "polygon of " + std::to_string(given) +
                     " point(s) has fewer than 3 distinct points, left out";
    return;
  }
  if (pts.size() != given) notes += "repeated or collinear points dropped; ";
  std::vector<std::vector<Point>> raw;
  // Triangulation needs a simple outline, so a crossing one is settled first, at the price of
  // filling its notches.
  if (!isSimpleOutline(pts)) {
    notes += "crossing outline replaced by its hull; ";
    splitConvex(convexHull(pts), raw);
  } else {
    auto hull = convexHull(pts);
    // The hull keeps true corners only, so an equal number of points means none lies inside it and
    // the outline is convex.
    bool convex = hull.size() == pts.size();
    if (convex) {
      if (hull.size() > b2_maxPolygonVertices)
        notes += "polygon of " + std::to_string(hull.size()) + " points split; ";
      splitConvex(hull, raw);
    } else {
      notes += "concave polygon split; ";
      raw = convexPieces(pts);
    }
  }
  size_t dropped = 0;
  for (const auto& r : raw) {
    // Splitting can create slivers even from a good outline, so pieces are checked after it, one
    // by one.
    auto p = firmPiece(r);
    if (p.empty())
      ++dropped;
    else
      out.pieces.push_back(std::move(p));
  }
  if (out.pieces.empty()) {
    out.diagnostic = notes + "polygon too thin or too small for the physics world, left out";
    return;
  }
  if (dropped) notes += std::to_string(dropped) + " sliver piece(s) dropped; ";
  if (out.pieces.size() > 1)
    notes += "made of " + std::to_string(out.pieces.size()) + " convex pieces; ";
  // Each note ends in "; ", and the last two characters are cut off. A diagnostic can therefore
  // accompany a usable shape; it does not by itself mean refusal.
  if (!notes.empty()) out.diagnostic = notes.substr(0, notes.size() - 2);
}

void finishNotes(CheckedShape& out, const std::string& notes) {
  // Leaves an existing diagnostic alone, since that one already contains the notes.
  if (out.diagnostic.empty() && !notes.empty()) out.diagnostic = notes.substr(0, notes.size() - 2);
}

}  // namespace

// Turns a fixture definition into geometry Box2D can accept, still in display units. Each refusal
// returns early with a diagnostic and no geometry; Bounds, Box and Polygon share checkPolygon(),
// the other kinds are checked on the spot.
CheckedShape checkShape(const FixtureDef& def, const Box& bounds) {
  CheckedShape out;
  std::string notes;
  switch (def.shape) {
    case ShapeKind::Bounds: {
      if (bounds.empty() || !shapeValue(bounds.xMin) || !shapeValue(bounds.xMax) ||
          !shapeValue(bounds.yMin) || !shapeValue(bounds.yMax)) {
        out.diagnostic = "object without a size and no shape given, left out";
        return out;
      }
      checkPolygon({{bounds.xMin, bounds.yMin},
                    {bounds.xMax, bounds.yMin},
                    {bounds.xMax, bounds.yMax},
                    {bounds.xMin, bounds.yMax}},
                   out, notes);
      return out;
    }
    case ShapeKind::Box: {
      if (!shapeValue(def.width) || !shapeValue(def.height) || !shapeValue(def.x) ||
          !shapeValue(def.y) || !finite(def.angle)) {
        out.diagnostic = "box with non-finite or far-off values, left out";
        return out;
      }
      // Half sizes, with the sign of width and height ignored.
      double hw = std::abs(def.width) / 2, hh = std::abs(def.height) / 2;
      if (hw * 2 < 1.5 * kSlop || hh * 2 < 1.5 * kSlop) {
        out.diagnostic = "box of zero size, left out";
        return out;
      }
      double r = def.angle / kDeg, c = std::cos(r), s = std::sin(r);
      std::vector<Point> pts;
      // Turns each corner about the box's centre, then shifts it. For a 40 by 20 box at 90 degrees
      // the corner (-20, -10) lands at (10, -20) from the centre.
      for (auto [u, v] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}})
        pts.push_back({def.x + u * c - v * s, def.y + u * s + v * c});
      checkPolygon(std::move(pts), out, notes);
      return out;
    }
    case ShapeKind::Circle: {
      out.kind = ShapeKind::Circle;
      if (!shapeValue(def.radius) || !shapeValue(def.x) || !shapeValue(def.y)) {
        out.diagnostic = "circle with non-finite or far-off values, left out";
        return out;
      }
      double r = std::abs(def.radius);
      // A radius below Box2D's tolerance is treated as none.
      if (r < kSlop) {
        out.diagnostic = "circle of zero radius, left out";
        return out;
      }
      out.radius = r;
      out.centre = {def.x, def.y};
      return out;
    }
    case ShapeKind::Polygon:
      checkPolygon(finitePoints(def.points, notes), out, notes);
      return out;
    case ShapeKind::Segment: {
      out.kind = ShapeKind::Segment;
      auto pts = finitePoints(def.points, notes);
      if (pts.size() > 2) {
        notes += "segment of " + std::to_string(pts.size()) + " points, the first two used; ";
        pts.resize(2);
      }
      // Two-sided edges need just a direction, so this limit is far looser than the one for
      // polygon points.
      if (pts.size() < 2 || dist(pts[0], pts[1]) < kShortestSegment) {
        out.diagnostic = notes + "segment without length, left out";
        return out;
      }
      out.pieces.push_back(pts);
      finishNotes(out, notes);
      return out;
    }
    case ShapeKind::Chain: {
      out.kind = ShapeKind::Chain;
      out.loop = def.loop;
      auto pts = finitePoints(def.points, notes);
      std::vector<Point> kept;
      // Measured from the last point kept. Box2D asserts that neighbouring chain points are
      // further apart than its tolerance, and the factor 1.5 leaves room for float rounding.
      for (const Point& p : pts)
        if (kept.empty() || dist(kept.back(), p) >= 1.5 * kSlop) kept.push_back(p);
      // A loop closes itself, so a last point repeating the first would make an edge without
      // length.
      if (def.loop)
        while (kept.size() > 1 && dist(kept.back(), kept.front()) < 1.5 * kSlop) kept.pop_back();
      if (kept.size() != pts.size()) notes += "repeated chain points dropped; ";
      size_t need = def.loop ? 3 : 2;
      if (kept.size() < need) {
        out.diagnostic =
            notes + "chain of fewer than " + std::to_string(need) + " distinct points, left out";
        return out;
      }
      // A loop is solid on its outside.
      if (def.loop && signedArea(kept) < 0) std::reverse(kept.begin(), kept.end());
      out.pieces.push_back(std::move(kept));
      finishNotes(out, notes);
      return out;
    }
  }
  return out;
}

// Like the other builders below it just fills in the fields; values are judged by checkShape()
// when a body is made.
FixtureDef FixtureDef::box(double w, double h, double x, double y, double angle) {
  FixtureDef d;
  d.shape = ShapeKind::Box;
  d.width = w;
  d.height = h;
  d.x = x;
  d.y = y;
  d.angle = angle;
  return d;
}

FixtureDef FixtureDef::circle(double r, double x, double y) {
  FixtureDef d;
  d.shape = ShapeKind::Circle;
  d.radius = r;
  d.x = x;
  d.y = y;
  return d;
}

FixtureDef FixtureDef::polygon(std::vector<double> xy) {
  FixtureDef d;
  d.shape = ShapeKind::Polygon;
  d.points = std::move(xy);
  return d;
}

FixtureDef FixtureDef::segment(double x1, double y1, double x2, double y2) {
  FixtureDef d;
  d.shape = ShapeKind::Segment;
  d.points = {x1, y1, x2, y2};
  return d;
}

FixtureDef FixtureDef::chain(std::vector<double> xy, bool loop) {
  FixtureDef d;
  d.shape = ShapeKind::Chain;
  d.points = std::move(xy);
  d.loop = loop;
  return d;
}

// ---- World ----------------------------------------------------------------------------------

namespace physics {

void start() {
  ensureWorld();
  // Called even if the world exists already, because addBody() may have made it before the hooks
  // were last forgotten.
  hookIntoFrames();
  W().running = true;
  W().paused = false;
}

void pause() {
  if (W().world) W().paused = true;
}

// Ends the simulation but not the handles: bodies and joints the game still holds lose their Box2D
// pointer and then answer with defaults. Collision listeners stay registered.
void stop() {
  World& w = W();
  if (!w.world) {
    w.running = w.paused = false;
    return;
  }
  // Makes ContactQueue::push return at once while the world is taken down.
  w.ignoreContacts = true;
  // Handles must be cut before the containers and the world go, or their destructors would try to
  // destroy Box2D objects a second time.
  for (auto& [ptr, j] : w.joints) PhysicsAccess::killJoint(*j);
  w.joints.clear();
  for (Body* b : w.bodies) PhysicsAccess::kill(*b);
  w.bodies.clear();
  w.world.reset();
  // Also ends the delivery loop in step() when a listener called stop(), since the loop rereads
  // the queue's size.
  w.queue.clear();
  w.doomedJoints.clear();
  w.doomedBodies.clear();
  w.ignoreContacts = false;
  w.running = w.paused = false;
}

bool isRunning() { return W().world && W().running && !W().paused; }
bool exists() { return W().world != nullptr; }

void setGravity(double gx, double gy) {
  World& w = W();
  if (!finite(gx) || !finite(gy)) {
    diagnostic("non-finite gravity ignored");
    return;
  }
  // Gravity is given in metres per second squared and not scaled by kScale. It is remembered even
  // without a world, for ensureWorld() to use.
  w.gravity.Set(static_cast<float>(tame(gx, 1e4)), static_cast<float>(tame(gy, 1e4)));
  if (w.world) w.world->SetGravity(w.gravity);
}

Point gravity() { return {W().gravity.x, W().gravity.y}; }

void step(double seconds) {
  World& w = W();
  // Written as !(seconds > 0) so that NaN is refused along with zero and negative times.
  if (!w.world || !(seconds > 0) || !finite(seconds)) return;
  // Moves made by the game go in before the solver runs, otherwise push() would overwrite them.
  for (size_t i = 0; i < w.bodies.size(); ++i) PhysicsAccess::pull(*w.bodies[i]);
  w.stepsPerSecond = static_cast<float>(1 / seconds);
  // Eight velocity and three position iterations per step.
  w.world->Step(static_cast<float>(seconds), 8, 3);
  // Joints before bodies: DestroyBody frees the joints still attached, which would leave pointers
  // in doomedJoints dangling.
  for (b2Joint* j : w.doomedJoints) w.world->DestroyJoint(j);
  w.doomedJoints.clear();
  for (b2Body* b : w.doomedBodies) w.world->DestroyBody(b);
  w.doomedBodies.clear();
  // Comes before the delivery, so listeners see objects at their places after the step.
  for (size_t i = 0; i < w.bodies.size(); ++i) PhysicsAccess::push(*w.bodies[i]);
  // Listeners may remove bodies (whose ended contacts join the queue) or stop the world.
  for (size_t i = 0; i < w.queue.size(); ++i) {
    // A copy, and an index in place of an iterator, because a listener may grow or clear the queue
    // during delivery.
    QueuedContact q = w.queue[i];
    deliver(q);
  }
  w.queue.clear();
}

Counts counts() {
  const World& w = W();
  Counts c;
  if (w.world) {
    c.bodies = w.world->GetBodyCount();
    c.joints = w.world->GetJointCount();
  }
  c.listeners = static_cast<long>(w.global.size());
  for (const auto& [obj, set] : w.listeners) {
    // Sets of vanished objects stay in the map until a clean-up, so they are left out of the
    // count.
    if (!set.obj.expired()) c.listeners += static_cast<long>(set.fns.size());
  }
  return c;
}

}  // namespace physics

// ---- Bodies ---------------------------------------------------------------------------------

namespace {

// Whether Box2D can centre this body's inertia without its float arithmetic going to zero or
// below (it aborts then): a tiny shape far from the body's origin does that.
bool inertiaSafe(b2Body* bb) {
  double m = 0, cx = 0, cy = 0, inertia = 0;
  int n = 0;
  for (b2Fixture* f = bb->GetFixtureList(); f; f = f->GetNext()) {
    // Shapes without density add no mass, and Box2D skips them too.
    if (f->GetDensity() <= 0) continue;
    ++n;
    b2MassData md;
    f->GetMassData(&md);
    m += md.mass;
    cx += md.mass * md.center.x;
    cy += md.mass * md.center.y;
    inertia += md.I;
  }
  // Without mass or inertia Box2D does no centring, so there is nothing to go wrong.
  if (m <= 0 || inertia <= 0) return true;
  cx /= m;
  cy /= m;
  // Parallel axis theorem. A mass of 1 placed 10 m out with 0.001 of its own has 100.001 about the
  // origin; 0.001 remains, below the limit of about 0.01, so the body counts as unsafe. The shape
  // count starts to raise the limit above 104 shapes.
  double centred = inertia - m * (cx * cx + cy * cy);
  // Box2D sums in float: its error grows with the number of shapes.
  return centred > std::max(1e-4, 8.0 * n * FLT_EPSILON) * inertia;
}

b2BodyType toB2Type(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}

void makeDynamicSafely(b2Body* bb, const std::string& name) {
  // Rotation must be fixed before SetType, which recomputes the mass and would otherwise meet the
  // inertia just found unsafe.
  if (!bb->IsFixedRotation() && !inertiaSafe(bb)) {
    diagnostic("body of '" + name +
               "' cannot turn (its shapes are too small for their distance "
               "from its centre); it keeps a fixed rotation");
    bb->SetFixedRotation(true);
  }
  bb->SetType(b2_dynamicBody);
}

void addFixtures(b2Body* bb, const FixtureDef& def, int element, const Box& bounds,
                 const std::string& name) {
  // The diagnostic is printed even for a usable shape, since it may tell of points dropped or an
  // outline split.
  CheckedShape cs = checkShape(def, bounds);
  if (!cs.diagnostic.empty())
    diagnostic("shape " + std::to_string(element) + " of '" + name + "': " + cs.diagnostic);
  if (!cs.usable()) return;
  b2FixtureDef fd;
  // NaN, infinite, zero and negative values become 0; larger ones are cut to the limit.
  auto within = [](double v, double hi) {
    return finite(v) && v > 0 ? static_cast<float>(std::min(v, hi)) : 0.0f;
  };
  // Below this a body's mass leaves float range: its inertia fails Box2D's checks and the
  // smallest force sends it to infinity.
  constexpr double kLeastDensity = 1e-4;
  fd.density = within(def.density, 1e6);
  // A density of exactly 0 is kept, as it means a shape without mass; the floor is for tiny
  // positive ones.
  if (fd.density > 0) fd.density = std::max(fd.density, static_cast<float>(kLeastDensity));
  fd.friction = within(def.friction, 1e3);
  fd.restitution = within(def.bounce, 10);
  fd.isSensor = def.isSensor;
  fd.filter.categoryBits = def.filter.categoryBits;
  fd.filter.maskBits = def.filter.maskBits;
  fd.filter.groupIndex = def.filter.groupIndex;
  // Comes back as selfElement or otherElement in collision events. The pieces of one split polygon
  // share the number.
  fd.userData.pointer = static_cast<uintptr_t>(element);
  switch (cs.kind) {
    case ShapeKind::Circle: {
      b2CircleShape c;
      c.m_radius = toMetres(cs.radius);
      c.m_p = toB2(cs.centre.x, cs.centre.y);
      fd.shape = &c;
      // Box2D clones the shape, so a local one may go out of scope afterwards; the same holds for
      // the kinds below.
      bb->CreateFixture(&fd);
      break;
    }
    case ShapeKind::Segment: {
      b2EdgeShape e;
      e.SetTwoSided(toB2(cs.pieces[0][0].x, cs.pieces[0][0].y),
                    toB2(cs.pieces[0][1].x, cs.pieces[0][1].y));
      fd.shape = &e;
      bb->CreateFixture(&fd);
      break;
    }
    case ShapeKind::Chain: {
      std::vector<b2Vec2> v;
      for (const Point& p : cs.pieces[0]) v.push_back(toB2(p.x, p.y));
      b2ChainShape c;
      int n = static_cast<int>(v.size());
      if (cs.loop) {
        c.CreateLoop(v.data(), n);
      } else {
        // An open chain needs a neighbour beyond each end for smooth collisions there. Continuing
        // the end segments straight on does it: v0 (0,0) and v1 (1,0) give a previous point of
        // (-1,0).
        b2Vec2 prev = v[0] + (v[0] - v[1]);
        b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
        c.CreateChain(v.data(), n, prev, next);
      }
      fd.shape = &c;
      bb->CreateFixture(&fd);
      break;
    }
    default: {
      for (const auto& piece : cs.pieces) {
        // Large enough because splitConvex() and convexPieces() limit a piece to this many points
        // and firmPiece() only removes some.
        b2Vec2 v[b2_maxPolygonVertices];
        int n = 0;
        for (const Point& p : piece) v[n++] = toB2(p.x, p.y);
        b2PolygonShape ps;
        ps.Set(v, n);
        fd.shape = &ps;
        bb->CreateFixture(&fd);
      }
      break;
    }
  }
}

double nonNegative(double v, const char* what, const std::string& name) {
  // The upper limit keeps the later conversion to float finite.
  if (finite(v) && v >= 0) return std::min(v, 1e12);
  diagnostic(std::string(what) + " of '" + name + "' must be a non-negative number; 0 used");
  return 0;
}

}  // namespace

BodyPtr addBody(DisplayObject& obj, const BodyDef& def, const std::vector<FixtureDef>& fixtures) {
  if (obj.removed()) {
    diagnostic("no body for the removed object '" + obj.name + "'");
    return nullptr;
  }
  // Body keeps a weak pointer to its object, which needs an object held by a shared pointer.
  if (obj.weak_from_this().expired()) {
    diagnostic("no body for '" + obj.name + "': the object is not shared");
    return nullptr;
  }
  // The old body ends first, so an object has one body at most. It is gone even if a check below
  // refuses the new one.
  obj.body.reset();
  ensureWorld();
  World& w = W();
  ENG_ASSERT(!w.world->IsLocked(), "addBody while the world steps");
  if (w.world->IsLocked()) {
    diagnostic("no body for '" + obj.name + "' while the world steps");
    return nullptr;
  }
  if (!placeValue(obj.x) || !placeValue(obj.y) || !finite(obj.rotation)) {
    diagnostic("object '" + obj.name +
               "' is at a non-finite or far-off place; its body starts at 0, 0");
    // Corrects the object itself, so that object and body agree from the start.
    if (!placeValue(obj.x)) obj.x = 0;
    if (!placeValue(obj.y)) obj.y = 0;
    obj.rotation = orZero(obj.rotation);
  }
  b2BodyDef bd;
  bd.type = b2_staticBody;  // made dynamic once its shapes are known to be safe
  bd.position = toB2(obj.x, obj.y);
  bd.angle = toRadians(obj.rotation);
  bd.bullet = def.bullet;
  bd.fixedRotation = def.fixedRotation;
  bd.allowSleep = def.sleepingAllowed;
  bd.enabled = def.active;
  bd.gravityScale = static_cast<float>(tame(orZero(def.gravityScale), 1e4));
  bd.linearDamping = static_cast<float>(nonNegative(def.linearDamping, "linear damping", obj.name));
  bd.angularDamping =
      static_cast<float>(nonNegative(def.angularDamping, "angular damping", obj.name));
  b2Body* bb = w.world->CreateBody(&bd);
  auto body = PhysicsAccess::make(obj, bb);
  // Read once, when the body is made; an object that changes size later keeps its fixtures.
  Box bounds = obj.localBounds();
  // Without fixtures the body gets one from a default definition, numbered 1. Elements given by
  // the caller also count from 1.
  if (fixtures.empty()) {
    addFixtures(bb, FixtureDef{}, 1, bounds, obj.name);
  } else {
    for (size_t i = 0; i < fixtures.size(); ++i)
      addFixtures(bb, fixtures[i], static_cast<int>(i + 1), bounds, obj.name);
  }
  if (def.type == BodyType::Dynamic)
    makeDynamicSafely(bb, obj.name);
  else if (def.type == BodyType::Kinematic)
    bb->SetType(b2_kinematicBody);
  // Set after the type, because Box2D ignores velocities on a static body.
  bb->SetLinearVelocity(toB2(tame(orZero(def.vx), 1e9), tame(orZero(def.vy), 1e9)));
  bb->SetAngularVelocity(static_cast<float>(tame(orZero(def.angularVelocity), 1e9) / kDeg));
  // A body that may not sleep starts awake even if the definition says otherwise.
  bb->SetAwake(def.awake || !def.sleepingAllowed);
  // The object's slot owns the body's life in the world: dropping it runs ~BodySlot and ends the
  // body, even while the returned handle is still held.
  obj.body = std::make_shared<BodySlot>(body);
  return body;
}

BodyPtr addBody(DisplayObject& obj, BodyType type, const std::vector<FixtureDef>& fixtures) {
  BodyDef def;
  def.type = type;
  return addBody(obj, def, fixtures);
}

BodyPtr bodyOf(const DisplayObject& obj) {
  auto* s = dynamic_cast<BodySlot*>(obj.body.get());
  return s && s->body->alive() ? s->body : nullptr;
}

void removeBody(DisplayObject& obj) { obj.body.reset(); }

Body::~Body() {
  // For a body that is still linked when its last handle goes; after destroy() or stop() b2_ is
  // null and nothing happens.
  if (b2_ && W().world) PhysicsAccess::destroy(*this);
}

ObjectPtr Body::object() const { return b2_ ? owner_.lock() : nullptr; }

BodyType Body::type() const {
  if (!b2_) return BodyType::Static;
  switch (b2_->GetType()) {
    case b2_kinematicBody:
      return BodyType::Kinematic;
    case b2_dynamicBody:
      return BodyType::Dynamic;
    default:
      return BodyType::Static;
  }
}

void Body::setType(BodyType t) {
  if (!b2_ || b2_->GetType() == toB2Type(t)) return;
  if (t == BodyType::Dynamic) {
    // The name serves the diagnostic alone, so an object already gone is no obstacle.
    auto o = owner_.lock();
    makeDynamicSafely(b2_, o ? o->name : std::string());
  } else {
    b2_->SetType(toB2Type(t));
  }
}

// Counts Box2D fixtures, so a concave polygon given as one element counts once per convex piece.
int Body::fixtureCount() const {
  int n = 0;
  if (b2_)
    for (const b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

bool Body::isBullet() const { return b2_ && b2_->IsBullet(); }
void Body::setBullet(bool on) {
  if (b2_) b2_->SetBullet(on);
}
double Body::gravityScale() const { return b2_ ? b2_->GetGravityScale() : 0; }
void Body::setGravityScale(double s) {
  if (b2_ && finite(s)) b2_->SetGravityScale(static_cast<float>(tame(s, 1e4)));
}
double Body::linearDamping() const { return b2_ ? b2_->GetLinearDamping() : 0; }
void Body::setLinearDamping(double d) {
  // A bad damping becomes 0 with a diagnostic, whereas setGravityScale() ignores a bad value and
  // keeps the old one.
  if (b2_) b2_->SetLinearDamping(static_cast<float>(nonNegative(d, "linear damping", "")));
}
double Body::angularDamping() const { return b2_ ? b2_->GetAngularDamping() : 0; }
void Body::setAngularDamping(double d) {
  if (b2_) b2_->SetAngularDamping(static_cast<float>(nonNegative(d, "angular damping", "")));
}
bool Body::isFixedRotation() const { return b2_ && b2_->IsFixedRotation(); }
void Body::setFixedRotation(bool on) {
  if (!b2_ || b2_->IsFixedRotation() == on) return;
  // Allowing rotation makes Box2D centre the inertia, so the check from makeDynamicSafely() is
  // needed here as well.
  if (!on && b2_->GetType() == b2_dynamicBody && !inertiaSafe(b2_)) {
    diagnostic(
        "a body whose shapes are too small for their distance from its centre keeps a "
        "fixed rotation");
    return;
  }
  b2_->SetFixedRotation(on);
}
bool Body::isSleepingAllowed() const { return b2_ && b2_->IsSleepingAllowed(); }
void Body::setSleepingAllowed(bool on) {
  if (b2_) b2_->SetSleepingAllowed(on);
}
bool Body::isAwake() const { return b2_ && b2_->IsAwake(); }
void Body::setAwake(bool on) {
  if (b2_) b2_->SetAwake(on);
}
bool Body::isActive() const { return b2_ && b2_->IsEnabled(); }
void Body::setActive(bool on) {
  // Enabling or disabling changes contacts, which Box2D forbids during a step; a request made then
  // is ignored.
  if (b2_ && !b2_->GetWorld()->IsLocked()) b2_->SetEnabled(on);
}
void Body::setSensor(bool on) {
  if (b2_)
    for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
}

Point Body::linearVelocity() const { return b2_ ? fromB2(b2_->GetLinearVelocity()) : Point{}; }
void Body::setLinearVelocity(double vx, double vy) {
  // Given in display units per second; a non-finite component leaves the velocity unchanged.
  if (b2_ && finite(vx) && finite(vy)) b2_->SetLinearVelocity(toB2(tame(vx, 1e9), tame(vy, 1e9)));
}
double Body::angularVelocity() const { return b2_ ? b2_->GetAngularVelocity() * kDeg : 0; }
void Body::setAngularVelocity(double degPerSec) {
  if (b2_ && finite(degPerSec))
    b2_->SetAngularVelocity(static_cast<float>(tame(degPerSec, 1e9) / kDeg));
}
double Body::mass() const { return b2_ ? b2_->GetMass() : 0; }

// Works in two passes: the first finds the common centre of mass, the second sums the inertia
// about it, in kilogram square metres. Empty handles and ended bodies are skipped.
double rotationalInertia(const std::vector<BodyPtr>& bodies) {
  double mass = 0;
  b2Vec2 centre(0, 0);
  for (const BodyPtr& b : bodies) {
    if (const b2Body* body = b ? b->b2() : nullptr) {
      mass += body->GetMass();
      centre += body->GetMass() * body->GetWorldCenter();
    }
  }
  // No mass means no centre to divide for.
  if (mass <= 0) return 0;
  centre *= static_cast<float>(1 / mass);
  double inertia = 0;
  for (const BodyPtr& b : bodies) {
    const b2Body* body = b ? b->b2() : nullptr;
    if (!body) continue;
    // GetInertia is about the body's origin; move it to its own centre, then to the common one.
    const double own =
        body->GetInertia() - body->GetMass() * body->GetLocalCenter().LengthSquared();
    // Parallel axis theorem: a body of mass 2 whose centre is 3 m from the common one adds 2 * 9 =
    // 18 to its own inertia.
    inertia += own + body->GetMass() * (body->GetWorldCenter() - centre).LengthSquared();
  }
  return inertia;
}
Point Body::worldCenter() const { return b2_ ? fromB2(b2_->GetWorldCenter()) : Point{}; }

void Body::applyTorque(double t) {
  // Torques, forces and impulses go to Box2D in its own units, without kScale. The final true
  // wakes a sleeping body, which would otherwise ignore them.
  if (b2_ && finite(t)) b2_->ApplyTorque(static_cast<float>(tame(t)), true);
}
void Body::applyAngularImpulse(double i) {
  if (b2_ && finite(i)) b2_->ApplyAngularImpulse(static_cast<float>(tame(i)), true);
}
void Body::applyLinearImpulse(double ix, double iy, double px, double py) {
  // The point is a place in the world in display units, and it alone is converted to metres.
  if (b2_ && finite(ix) && finite(iy) && placeValue(px) && placeValue(py))
    b2_->ApplyLinearImpulse(b2Vec2(static_cast<float>(tame(ix)), static_cast<float>(tame(iy))),
                            toB2(px, py), true);
}
void Body::applyForce(double fx, double fy, double px, double py) {
  if (b2_ && finite(fx) && finite(fy) && placeValue(px) && placeValue(py))
    b2_->ApplyForce(b2Vec2(static_cast<float>(tame(fx)), static_cast<float>(tame(fy))),
                    toB2(px, py), true);
}

// ---- Collision listeners --------------------------------------------------------------------

Subscription addCollisionListener(DisplayObject& obj, CollisionListener fn) {
  World& w = W();
  if (obj.removed() || !fn) return {};
  auto weak = obj.weak_from_this();
  if (weak.expired()) return {};
  // Dead sets are cleared just when the map has more than doubled, which spreads the cost over
  // many calls. With the starting value of 16 the first clean-up comes at more than 32 sets.
  if (w.listeners.size() > 2 * w.listenersAtPurge) {
    for (auto it = w.listeners.begin(); it != w.listeners.end();) {
      auto o = it->second.obj.lock();
      it = (!o || o->removed()) ? w.listeners.erase(it) : std::next(it);
    }
    w.listenersAtPurge = std::max<size_t>(16, w.listeners.size());
  }
  ListenerSet& set = w.listeners[&obj];
  // True for a new, empty set and for one left by an earlier object at the same address; neither
  // may pass on old listeners.
  if (set.obj.lock().get() != &obj) {
    set.obj = weak;
    set.fns.clear();
  }
  int id = w.nextListenerId++;
  OwnerPtr owner = currentOwner();
  set.fns.push_back({id, std::move(fn), owner});
  // The cancel action captures the weak pointer and the id, not the set, since the map may have
  // erased it by then. Comparing the owner again avoids touching a new object at the same address.
  return subscribe(owner, [weak, id] {
    auto o = weak.lock();
    if (!o) return;
    auto it = W().listeners.find(o.get());
    if (it == W().listeners.end() || it->second.obj.lock() != o) return;
    std::erase_if(it->second.fns, [id](const CollisionEntry& c) { return c.id == id; });
  });
}

void removeCollisionListeners(DisplayObject& obj) { W().listeners.erase(&obj); }

Subscription addGlobalCollisionListener(CollisionListener fn) {
  if (!fn) return {};
  int id = W().nextListenerId++;
  OwnerPtr owner = currentOwner();
  W().global.push_back({id, std::move(fn), owner});
  return subscribe(owner, [id] {
    // Ids come from the counter that object listeners use as well, so an id stands for one
    // registration.
    std::erase_if(W().global, [id](const CollisionEntry& c) { return c.id == id; });
  });
}

// ---- Joints ---------------------------------------------------------------------------------

namespace {

b2Body* jointBody(DisplayObject& o, const char* kind) {
  Body* b = slotBody(o);
  if (!b) {
    diagnostic(std::string("no ") + kind + " joint: '" + o.name + "' has no body");
    return nullptr;
  }
  // Anchors are world places, so a move the game made since the last step must reach the body
  // before the joint is laid out.
  PhysicsAccess::pull(*b);
  return b->b2();
}

bool jointPair(DisplayObject& a, DisplayObject& b, const char* kind, b2Body*& ba, b2Body*& bb) {
  // Both ends are looked up before either is tested, so two missing bodies give two diagnostics.
  ba = jointBody(a, kind);
  bb = jointBody(b, kind);
  if (!ba || !bb) return false;
  if (ba == bb) {
    diagnostic(std::string("no ") + kind + " joint: both ends are the same body");
    return false;
  }
  // Box2D creates no joints while it steps.
  if (W().world->IsLocked()) return false;
  return true;
}

bool finitePoint(Point p) { return placeValue(p.x) && placeValue(p.y); }

bool anchorsOk(std::initializer_list<Point> pts, const char* kind) {
  for (const Point& p : pts)
    if (!finitePoint(p)) {
      diagnostic(std::string("no ") + kind + " joint: non-finite or far-off anchor");
      return false;
    }
  return true;
}

// Scales the direction to length 1, so the caller's length does not matter: (3, 4) becomes (0.6,
// 0.8).
b2Vec2 unitAxis(Point axis, const char* kind) {
  double len = std::hypot(axis.x, axis.y);
  if (!finite(len) || len < 1e-9) {
    diagnostic(std::string(kind) + " joint without an axis direction: straight down used");
    return {0.0f, 1.0f};
  }
  return {static_cast<float>(axis.x / len), static_cast<float>(axis.y / len)};
}

}  // namespace

JointPtr newDistanceJoint(DisplayObject& a, DisplayObject& b, Point anchorA, Point anchorB) {
  b2Body *ba, *bb;
  if (!jointPair(a, b, "distance", ba, bb) || !anchorsOk({anchorA, anchorB}, "distance"))
    return nullptr;
  b2DistanceJointDef d;
  // Initialize takes the joint's length from the present distance between the anchors.
  d.Initialize(ba, bb, toB2(anchorA.x, anchorA.y), toB2(anchorB.x, anchorB.y));
  return PhysicsAccess::makeJoint(JointKind::Distance, d);
}

JointPtr newPivotJoint(DisplayObject& a, DisplayObject& b, Point anchor) {
  b2Body *ba, *bb;
  if (!jointPair(a, b, "pivot", ba, bb) || !anchorsOk({anchor}, "pivot")) return nullptr;
  b2RevoluteJointDef d;
  d.Initialize(ba, bb, toB2(anchor.x, anchor.y));
  return PhysicsAccess::makeJoint(JointKind::Pivot, d);
}

JointPtr newPistonJoint(DisplayObject& a, DisplayObject& b, Point anchor, Point axis) {
  b2Body *ba, *bb;
  if (!jointPair(a, b, "piston", ba, bb) || !anchorsOk({anchor}, "piston")) return nullptr;
  b2PrismaticJointDef d;
  d.Initialize(ba, bb, toB2(anchor.x, anchor.y), unitAxis(axis, "piston"));
  return PhysicsAccess::makeJoint(JointKind::Piston, d);
}

JointPtr newPulleyJoint(DisplayObject& a, DisplayObject& b, Point groundA, Point groundB,
                        Point anchorA, Point anchorB, double ratio) {
  b2Body *ba, *bb;
  if (!jointPair(a, b, "pulley", ba, bb) ||
      !anchorsOk({groundA, groundB, anchorA, anchorB}, "pulley"))
    return nullptr;
  // A ratio too close to 0 is replaced and a negative one loses its sign below: 0.0005 becomes 1,
  // -2 becomes 2. Box2D asserts on a ratio near zero.
  if (!finite(ratio) || std::abs(ratio) <= 1e-3) {
    diagnostic("pulley joint ratio must be a number other than 0; 1 used");
    ratio = 1;
  }
  ratio = std::abs(ratio);
  b2PulleyJointDef d;
  d.Initialize(ba, bb, toB2(groundA.x, groundA.y), toB2(groundB.x, groundB.y),
               toB2(anchorA.x, anchorA.y), toB2(anchorB.x, anchorB.y), static_cast<float>(ratio));
  return PhysicsAccess::makeJoint(JointKind::Pulley, d);
}

JointPtr newWheelJoint(DisplayObject& a, DisplayObject& b, Point anchor, Point axis) {
  b2Body *ba, *bb;
  if (!jointPair(a, b, "wheel", ba, bb) || !anchorsOk({anchor}, "wheel")) return nullptr;
  b2WheelJointDef d;
  d.Initialize(ba, bb, toB2(anchor.x, anchor.y), unitAxis(axis, "wheel"));
  JointPtr j = PhysicsAccess::makeJoint(JointKind::Wheel, d);
  // A wheel without a spring would slide freely along its axis; start with a soft one.
  j->setSpring(2.0, 0.7);
  return j;
}

JointPtr newWeldJoint(DisplayObject& a, DisplayObject& b, Point anchor) {
  b2Body *ba, *bb;
  if (!jointPair(a, b, "weld", ba, bb) || !anchorsOk({anchor}, "weld")) return nullptr;
  b2WeldJointDef d;
  d.Initialize(ba, bb, toB2(anchor.x, anchor.y));
  return PhysicsAccess::makeJoint(JointKind::Weld, d);
}

JointPtr newFrictionJoint(DisplayObject& a, DisplayObject& b, Point anchor) {
  b2Body *ba, *bb;
  if (!jointPair(a, b, "friction", ba, bb) || !anchorsOk({anchor}, "friction")) return nullptr;
  b2FrictionJointDef d;
  d.Initialize(ba, bb, toB2(anchor.x, anchor.y));
  return PhysicsAccess::makeJoint(JointKind::Friction, d);
}

std::vector<JointPtr> jointsOf(const DisplayObject& obj) {
  std::vector<JointPtr> out;
  Body* b = slotBody(obj);
  if (!b) return out;
  // Walks Box2D's own list for the body and finds each handle through the joint's user data; a
  // joint no longer in the map is left out.
  for (b2JointEdge* je = b->b2()->GetJointList(); je; je = je->next) {
    auto it = W().joints.find(reinterpret_cast<Joint*>(je->joint->GetUserData().pointer));
    if (it != W().joints.end()) out.push_back(it->second);
  }
  return out;
}

Joint::~Joint() {
  // For a joint still linked when its last handle goes; forgetJoint() and stop() have otherwise
  // set b2_ to null already.
  if (b2_ && W().world && !W().world->IsLocked()) W().world->DestroyJoint(b2_);
}

void Joint::removeSelf() {
  if (!b2_ || !W().world) return;
  // The map may hold the last reference, and forgetJoint() erases it; this copy keeps the object
  // alive until the call returns.
  JointPtr keep;
  auto it = W().joints.find(this);
  if (it != W().joints.end()) keep = it->second;
  PhysicsAccess::forgetJoint(b2_);
}

namespace {
DisplayObject* ownerOf(b2Body* b) {
  auto* body = reinterpret_cast<Body*>(b->GetUserData().pointer);
  // The user data is cleared when a body ends, so a joint end can be without an owner.
  if (!body) return nullptr;
  auto o = PhysicsAccess::owner(*body).lock();
  return o.get();
}
float f(double v) { return static_cast<float>(v); }
}  // namespace

DisplayObject* Joint::objectA() const { return b2_ ? ownerOf(b2_->GetBodyA()) : nullptr; }
DisplayObject* Joint::objectB() const { return b2_ ? ownerOf(b2_->GetBodyB()) : nullptr; }
Point Joint::anchorA() const { return b2_ ? fromB2(b2_->GetAnchorA()) : Point{}; }
Point Joint::anchorB() const { return b2_ ? fromB2(b2_->GetAnchorB()) : Point{}; }
Point Joint::reactionForce() const {
  if (!b2_) return {};
  // Box2D stores the impulse of the last step and multiplies it by the steps per second to get a
  // force, so the value must match the step that produced it.
  b2Vec2 r = b2_->GetReactionForce(W().stepsPerSecond);
  return {r.x, r.y};
}
double Joint::reactionTorque() const {
  return b2_ ? b2_->GetReactionTorque(W().stepsPerSecond) : 0;
}

namespace {
// Ties a Box2D joint class to its type tag, which lets as() check before its static_cast. A class
// without an entry below falls back to unknown, so as() gives null for it.
template <class T>
constexpr b2JointType kTypeOf = e_unknownJoint;
template <>
constexpr b2JointType kTypeOf<b2RevoluteJoint> = e_revoluteJoint;
template <>
constexpr b2JointType kTypeOf<b2PrismaticJoint> = e_prismaticJoint;
template <>
constexpr b2JointType kTypeOf<b2WheelJoint> = e_wheelJoint;
template <>
constexpr b2JointType kTypeOf<b2DistanceJoint> = e_distanceJoint;
template <>
constexpr b2JointType kTypeOf<b2WeldJoint> = e_weldJoint;
template <>
constexpr b2JointType kTypeOf<b2FrictionJoint> = e_frictionJoint;
template <>
constexpr b2JointType kTypeOf<b2PulleyJoint> = e_pulleyJoint;
// The joint as its own kind, or nothing when it is of another kind (or removed).
template <class T>
T* as(b2Joint* j) {
  return j && j->GetType() == kTypeOf<T> ? static_cast<T*>(j) : nullptr;
}
// A setter of another kind of joint is our bug; on a removed joint it is allowed and does nothing.
void otherKind(const b2Joint* live, const char* setter) {
  if (kAssertionsOn && live)
    assertionFailed((std::string(setter) + " on another kind of joint").c_str(), __FILE__,
                    __LINE__);
}
}  // namespace

// Like the other getters below, asks for each kind that has the property; another kind or a
// removed joint gives the neutral value.
bool Joint::isMotorEnabled() const {
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->IsMotorEnabled();
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->IsMotorEnabled();
  if (auto* w = as<b2WheelJoint>(b2_)) return w->IsMotorEnabled();
  return false;
}
void Joint::setMotorEnabled(bool on) {
  if (auto* r = as<b2RevoluteJoint>(b2_))
    r->EnableMotor(on);
  else if (auto* p = as<b2PrismaticJoint>(b2_))
    p->EnableMotor(on);
  else if (auto* w = as<b2WheelJoint>(b2_))
    w->EnableMotor(on);
  else
    otherKind(b2_, "setMotorEnabled");
}
double Joint::motorSpeed() const {
  // Pivot and wheel motors turn, in degrees per second; a piston's motor slides, in display units
  // per second.
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->GetMotorSpeed() * kDeg;
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->GetMotorSpeed() * kScale;
  if (auto* w = as<b2WheelJoint>(b2_)) return w->GetMotorSpeed() * kDeg;
  return 0;
}
void Joint::setMotorSpeed(double s) {
  if (!finite(s)) return;
  s = tame(s, 1e9);
  if (auto* r = as<b2RevoluteJoint>(b2_))
    r->SetMotorSpeed(f(s / kDeg));
  else if (auto* p = as<b2PrismaticJoint>(b2_))
    p->SetMotorSpeed(toMetres(s));
  else if (auto* w = as<b2WheelJoint>(b2_))
    w->SetMotorSpeed(f(s / kDeg));
  else
    otherKind(b2_, "setMotorSpeed");
}
double Joint::maxMotorTorque() const {
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->GetMaxMotorTorque();
  if (auto* w = as<b2WheelJoint>(b2_)) return w->GetMaxMotorTorque();
  return 0;
}
void Joint::setMaxMotorTorque(double t) {
  if (!finite(t)) return;
  // A motor limit is a magnitude, so its sign is dropped; the direction comes from the motor
  // speed.
  t = tame(std::abs(t));
  if (auto* r = as<b2RevoluteJoint>(b2_))
    r->SetMaxMotorTorque(f(t));
  else if (auto* w = as<b2WheelJoint>(b2_))
    w->SetMaxMotorTorque(f(t));
  else
    otherKind(b2_, "setMaxMotorTorque");
}
double Joint::maxMotorForce() const {
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->GetMaxMotorForce();
  return 0;
}
void Joint::setMaxMotorForce(double force) {
  if (!finite(force)) return;
  if (auto* p = as<b2PrismaticJoint>(b2_))
    p->SetMaxMotorForce(f(tame(std::abs(force))));
  else
    otherKind(b2_, "setMaxMotorForce");
}

bool Joint::isLimitEnabled() const {
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->IsLimitEnabled();
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->IsLimitEnabled();
  if (auto* w = as<b2WheelJoint>(b2_)) return w->IsLimitEnabled();
  return false;
}
void Joint::setLimitEnabled(bool on) {
  if (auto* r = as<b2RevoluteJoint>(b2_))
    r->EnableLimit(on);
  else if (auto* p = as<b2PrismaticJoint>(b2_))
    p->EnableLimit(on);
  else if (auto* w = as<b2WheelJoint>(b2_))
    w->EnableLimit(on);
  else
    otherKind(b2_, "setLimitEnabled");
}
void Joint::setLimits(double lower, double upper) {
  if (!placeValue(lower) || !placeValue(upper)) {
    diagnostic("joint limits must be numbers; ignored");
    return;
  }
  // Box2D asserts that lower does not exceed upper, so a reversed pair is put in order.
  if (lower > upper) std::swap(lower, upper);
  if (auto* r = as<b2RevoluteJoint>(b2_))
    r->SetLimits(f(lower / kDeg), f(upper / kDeg));
  else if (auto* p = as<b2PrismaticJoint>(b2_))
    p->SetLimits(toMetres(lower), toMetres(upper));
  else if (auto* w = as<b2WheelJoint>(b2_))
    w->SetLimits(toMetres(lower), toMetres(upper));
  else
    otherKind(b2_, "setLimits");
}
double Joint::lowerLimit() const {
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->GetLowerLimit() * kDeg;
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->GetLowerLimit() * kScale;
  if (auto* w = as<b2WheelJoint>(b2_)) return w->GetLowerLimit() * kScale;
  return 0;
}
double Joint::upperLimit() const {
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->GetUpperLimit() * kDeg;
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->GetUpperLimit() * kScale;
  if (auto* w = as<b2WheelJoint>(b2_)) return w->GetUpperLimit() * kScale;
  return 0;
}

void Joint::setSpring(double frequency, double dampingRatio) {
  if (!b2_) return;
  if (!finite(frequency) || frequency < 0 || !finite(dampingRatio) || dampingRatio < 0) {
    diagnostic("joint spring needs a non-negative frequency and damping ratio; ignored");
    return;
  }
  frequency = std::min(frequency, 1e4);
  dampingRatio = std::min(dampingRatio, 1e4);
  float stiffness = 0, damping = 0;
  b2Body* a = b2_->GetBodyA();
  b2Body* b = b2_->GetBodyB();
  if (auto* w = as<b2WheelJoint>(b2_)) {
    // Box2D wants stiffness and damping, which depend on the two bodies' masses as they are now; a
    // later change of mass needs another call. At frequency 0 both stay 0 and the wheel has no
    // spring.
    if (frequency > 0) b2LinearStiffness(stiffness, damping, f(frequency), f(dampingRatio), a, b);
    w->SetStiffness(stiffness);
    w->SetDamping(damping);
  } else if (auto* d = as<b2DistanceJoint>(b2_)) {
    if (frequency > 0) {
      b2LinearStiffness(stiffness, damping, f(frequency), f(dampingRatio), a, b);
      // A range from 0 to the largest float lets the spring stretch and shrink; with minimum equal
      // to maximum the joint would stay rigid whatever its stiffness.
      d->SetMinLength(0.0f);
      d->SetMaxLength(b2_maxFloat);
    } else {
      // Frequency 0 turns the joint back into a rod of its set length.
      d->SetMinLength(d->GetLength());
      d->SetMaxLength(d->GetLength());
    }
    d->SetStiffness(stiffness);
    d->SetDamping(damping);
  } else if (auto* wd = as<b2WeldJoint>(b2_)) {
    // A weld yields in rotation alone, hence the angular version; with zero stiffness it holds the
    // angle rigidly.
    if (frequency > 0) b2AngularStiffness(stiffness, damping, f(frequency), f(dampingRatio), a, b);
    wd->SetStiffness(stiffness);
    wd->SetDamping(damping);
  } else {
    otherKind(b2_, "setSpring");
    return;
  }
  // Remembered separately because Box2D keeps stiffness and damping, from which the getters could
  // not simply return what was set. Refused values and other joint kinds do not get this far.
  PhysicsAccess::setSpringMemo(*this, frequency, dampingRatio);
}
double Joint::springFrequency() const { return b2_ ? frequency_ : 0; }
double Joint::springDampingRatio() const { return b2_ ? dampingRatio_ : 0; }

double Joint::length() const {
  if (auto* d = as<b2DistanceJoint>(b2_)) return d->GetLength() * kScale;
  return 0;
}
void Joint::setLength(double units) {
  if (!placeValue(units)) return;
  if (auto* d = as<b2DistanceJoint>(b2_)) {
    // Read before the change: SetLength leaves the minimum and maximum alone, so a rigid joint
    // must have them moved along, while a sprung one keeps its open range.
    bool rigid = d->GetMinLength() == d->GetMaxLength();
    d->SetLength(toMetres(std::abs(units)));
    if (rigid) {
      d->SetMinLength(d->GetLength());
      d->SetMaxLength(d->GetLength());
    }
  } else {
    otherKind(b2_, "setLength");
  }
}
double Joint::maxForce() const {
  if (auto* fr = as<b2FrictionJoint>(b2_)) return fr->GetMaxForce();
  return 0;
}
void Joint::setMaxForce(double force) {
  if (auto* fr = as<b2FrictionJoint>(b2_))
    fr->SetMaxForce(f(nonNegative(force, "friction force", "")));
  else
    otherKind(b2_, "setMaxForce");
}
double Joint::maxTorque() const {
  if (auto* fr = as<b2FrictionJoint>(b2_)) return fr->GetMaxTorque();
  return 0;
}
void Joint::setMaxTorque(double t) {
  if (auto* fr = as<b2FrictionJoint>(b2_))
    fr->SetMaxTorque(f(nonNegative(t, "friction torque", "")));
  else
    otherKind(b2_, "setMaxTorque");
}
double Joint::ratio() const {
  if (auto* p = as<b2PulleyJoint>(b2_)) return p->GetRatio();
  return 0;
}

double Joint::jointAngle() const {
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->GetJointAngle() * kDeg;
  if (auto* w = as<b2WheelJoint>(b2_)) return w->GetJointAngle() * kDeg;
  return 0;
}
double Joint::jointSpeed() const {
  if (auto* r = as<b2RevoluteJoint>(b2_)) return r->GetJointSpeed() * kDeg;
  // For a wheel this is the speed of turning, not of sliding along the axis; a piston reports its
  // sliding speed in display units per second.
  if (auto* w = as<b2WheelJoint>(b2_)) return w->GetJointAngularSpeed() * kDeg;
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->GetJointSpeed() * kScale;
  return 0;
}
double Joint::jointTranslation() const {
  // Distance moved along the axis, converted back to display units.
  if (auto* p = as<b2PrismaticJoint>(b2_)) return p->GetJointTranslation() * kScale;
  if (auto* w = as<b2WheelJoint>(b2_)) return w->GetJointTranslation() * kScale;
  return 0;
}

}  // namespace eng
