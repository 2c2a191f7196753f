// Rigid-body physics on display objects: one world, bodies, fixtures, joints, collision events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"  // Required for: DisplayObject, Attachment, Point
#include "engine/runtime/subscription.h"    // Required for: Subscription

class b2Body;
class b2Joint;

namespace eng {

// Units. World coordinates are a body object's parent coordinates (content units); the world
// runs at 30 of them a metre. Angles are degrees (clockwise on screen; an object turned more than
// a million degrees gives its body the angle within its turn), velocities units/s and degrees/s.
// Gravity is m/s^2; forces N, torques N*m, linear impulses N*s, angular impulses kg*m^2/s and
// masses kg, as the physics engine takes them.
namespace physics {

constexpr double kUnitsPerMetre = 30;

// start creates the world when there is none and runs it (also after pause); pause keeps every
// body but stops stepping; stop destroys the world with every body and joint left in it (their
// objects keep their last position; removed bodies and joints become inert). The end of a run
// (eng::shutdown) stops the world.
void start();
void pause();
void stop();
bool isRunning();  // started and not paused
bool exists();     // a world exists (bodies can be added even before start)

// m/s^2, (0, 9.8) until set; kept across stop and start, back to (0, 9.8) when a run ends.
void setGravity(double gx, double gy);
Point gravity();

// One step of `seconds`: objects moved by the game move their bodies, the world steps, every
// body's object gets the body's position and rotation, then the collision events of the step go
// to their listeners. The frame loop calls it with 1/60 s while the world runs; tests may call
// it directly (it steps even while paused).
void step(double seconds = 1.0 / 60.0);

// What the world holds now, for checks that nothing piles up: bodies and joints in the world
// (those waiting to go at the next step included) and the collision listeners of live objects.
struct Counts {
  long bodies = 0, joints = 0, listeners = 0;
};
Counts counts();

}  // namespace physics

enum class BodyType { Static, Kinematic, Dynamic };

struct Filter {
  uint16_t categoryBits = 0x0001;
  uint16_t maskBits = 0xFFFF;
  int16_t groupIndex = 0;  // equal negative groups never collide, equal positive always do
};

enum class ShapeKind {
  Bounds,   // a box over the object's local bounds
  Box,      // width x height centred on (x, y), turned by angle degrees
  Circle,   // radius around (x, y)
  Polygon,  // points; convex with at most 8 points, or split/hulled into such pieces
  Segment,  // points: exactly two
  Chain     // points: an open line, solid on the side left of its direction on screen (seen
            // from above when drawn left to right); or a closed loop when loop is set, solid
            // from outside whatever its winding
};

// One element of a body. Shapes are in the object's unscaled local units; a negative radius or
// size counts as its size (mirrored sprites give those).
struct FixtureDef {
  ShapeKind shape = ShapeKind::Bounds;
  std::vector<double> points;  // x1, y1, x2, y2, ...
  double width = 0, height = 0, x = 0, y = 0, angle = 0, radius = 0;
  bool loop = false;
  double density = 1, friction = 0.3, bounce = 0.2;  // kg/m^2: a positive density is at least 1e-4
  bool isSensor = false;
  Filter filter;

  static FixtureDef box(double w, double h, double x = 0, double y = 0, double angle = 0);
  static FixtureDef circle(double r, double x = 0, double y = 0);
  static FixtureDef polygon(std::vector<double> xy);
  static FixtureDef segment(double x1, double y1, double x2, double y2);
  static FixtureDef chain(std::vector<double> xy, bool loop = false);
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  bool bullet = false, fixedRotation = false, sleepingAllowed = true, awake = true, active = true;
  double gravityScale = 1, linearDamping = 0, angularDamping = 0;
  double vx = 0, vy = 0;       // units/s
  double angularVelocity = 0;  // degrees/s
};

// What a fixture's shape becomes after checking, in local units. Bad data is repaired where it
// can be (repeated, collinear and non-finite points dropped; concave or large polygons split into
// convex pieces of at most 8 points; crossing outlines hulled); `diagnostic` then says what was
// done, and says why when nothing usable is left.
struct CheckedShape {
  ShapeKind kind = ShapeKind::Polygon;     // Polygon (also for boxes), Circle, Segment or Chain
  std::vector<std::vector<Point>> pieces;  // Polygon: convex pieces; Segment, Chain: one line
  Point centre;                            // Circle
  double radius = 0;                       // Circle
  bool loop = false;                       // Chain
  std::string diagnostic;                  // empty when the data was used as given
  bool usable() const { return kind == ShapeKind::Circle ? radius > 0 : !pieces.empty(); }
};
// `bounds` is used for ShapeKind::Bounds.
CheckedShape checkShape(const FixtureDef& def, const Box& bounds = {});

struct CollisionEvent {
  enum Phase { Began, Ended } phase = Began;
  ObjectPtr target;      // the listening object (object1 for global listeners)
  ObjectPtr other;       // the object it touched (object2 for global listeners)
  int selfElement = 0;   // 1-based index of the FixtureDef of target's body
  int otherElement = 0;  // the same for other
  double x = 0, y = 0;   // world point of contact (began only)
};
using CollisionListener = std::function<void(const CollisionEvent&)>;

class Joint;

// The body of one display object, reached through a BodyPtr handle. The object's `body`
// attachment holds the body; dropping it (removeSelf of the object, removeBody, a new addBody,
// the world stopping) destroys the Box2D body and its joints, and every handle the game still
// keeps goes inert: each call then does nothing and getters give 0, false or the static type.
//   eng::BodyPtr wheel = eng::addBody(*obj, eng::BodyType::Dynamic, {eng::FixtureDef::circle(8)});
//   obj->removeSelf();
//   wheel->applyTorque(5);  // nothing happens; wheel->alive() is false
class Body {
 public:
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  bool alive() const { return b2_ != nullptr; }
  ObjectPtr object() const;  // the object it lives on; nothing once inert
  BodyType type() const;
  void setType(BodyType t);
  int fixtureCount() const;  // physics fixtures made (a split polygon makes several)

  bool isBullet() const;
  void setBullet(bool on);
  double gravityScale() const;
  void setGravityScale(double s);
  double linearDamping() const;
  void setLinearDamping(double d);
  double angularDamping() const;
  void setAngularDamping(double d);
  bool isFixedRotation() const;
  void setFixedRotation(bool on);
  bool isSleepingAllowed() const;
  void setSleepingAllowed(bool on);
  bool isAwake() const;
  void setAwake(bool on);
  bool isActive() const;
  void setActive(bool on);
  void setSensor(bool on);  // every fixture

  Point linearVelocity() const;  // units/s
  void setLinearVelocity(double vx, double vy);
  double angularVelocity() const;  // degrees/s
  void setAngularVelocity(double degPerSec);
  double mass() const;        // kg
  Point worldCenter() const;  // centre of mass, world units

  void applyTorque(double t);
  void applyAngularImpulse(double i);
  // Impulse / force in N*s / N at a world point.
  void applyLinearImpulse(double ix, double iy, double px, double py);
  void applyForce(double fx, double fy, double px, double py);

  b2Body* b2() const { return b2_; }

 private:
  friend struct PhysicsAccess;
  Body() = default;
  b2Body* b2_ = nullptr;
  std::weak_ptr<DisplayObject> owner_;
  DisplayObject* ownerRaw_ = nullptr;
  double lastX_ = 0, lastY_ = 0, lastRot_ = 0;  // what sync last wrote to the object
  uint64_t serial_ = 0;
  size_t slot_ = 0;  // place in the world's body list
};
using BodyPtr = std::shared_ptr<Body>;

// Creates a body on `obj` (replacing any it had) at the object's x, y and rotation with the
// fixtures in order; no fixtures gives a box over the object's bounds. Nothing when the object
// was removed or is not held by a shared_ptr.
BodyPtr addBody(DisplayObject& obj, const BodyDef& def, const std::vector<FixtureDef>& fixtures);
BodyPtr addBody(DisplayObject& obj, BodyType type, const std::vector<FixtureDef>& fixtures = {});
BodyPtr bodyOf(const DisplayObject& obj);  // nothing when the object has no live body
void removeBody(DisplayObject& obj);
// The bodies' rotational inertia as one rigid whole about their common centre of mass, kg m^2;
// inert handles count for nothing.
double rotationalInertia(const std::vector<BodyPtr>& bodies);

// Listeners of one object's collisions; they go with the object when it is removed, and, like
// every listener (engine/runtime/subscription.h), with the scene that added them. Events are
// handed out after the step, so listeners may remove objects, bodies and joints or stop the world;
// an event whose objects or bodies are gone by its turn is dropped.
Subscription addCollisionListener(DisplayObject& obj, CollisionListener fn);
void removeCollisionListeners(DisplayObject& obj);
// Every collision, after the objects' own listeners.
Subscription addGlobalCollisionListener(CollisionListener fn);

enum class JointKind { Distance, Pivot, Piston, Pulley, Wheel, Weld, Friction };

// A joint between two bodies. Kept by the world until removed or until either body goes; a
// removed joint is inert (every call does nothing, getters give 0). Setters that do not apply to
// the joint's kind do nothing.
class Joint {
 public:
  ~Joint();
  Joint(const Joint&) = delete;
  Joint& operator=(const Joint&) = delete;

  JointKind kind() const { return kind_; }
  bool alive() const { return b2_ != nullptr; }
  void removeSelf();
  DisplayObject* objectA() const;
  DisplayObject* objectB() const;
  Point anchorA() const;  // world units
  Point anchorB() const;
  Point reactionForce() const;  // N, over the last step
  double reactionTorque() const;

  // Motor: pivot and wheel (speed degrees/s, torque N*m), piston (speed units/s, force N).
  bool isMotorEnabled() const;
  void setMotorEnabled(bool on);
  double motorSpeed() const;
  void setMotorSpeed(double s);
  double maxMotorTorque() const;
  void setMaxMotorTorque(double t);
  double maxMotorForce() const;
  void setMaxMotorForce(double f);

  // Limits: pivot (degrees), piston and wheel (units along the axis). Swapped when given upside
  // down.
  bool isLimitEnabled() const;
  void setLimitEnabled(bool on);
  void setLimits(double lower, double upper);
  double lowerLimit() const;
  double upperLimit() const;

  // Springs: wheel (along its axis), distance (along its length), weld (angular); frequency in Hz,
  // damping ratio 0..1; frequency 0 makes the distance and weld rigid.
  void setSpring(double frequency, double dampingRatio);
  double springFrequency() const;
  double springDampingRatio() const;

  double length() const;  // distance joint, units
  void setLength(double units);
  double maxForce() const;  // friction joint, N
  void setMaxForce(double f);
  double maxTorque() const;  // friction joint, N*m
  void setMaxTorque(double t);
  double ratio() const;  // pulley

  double jointAngle() const;        // pivot, wheel: degrees
  double jointSpeed() const;        // pivot, wheel: degrees/s; piston: units/s
  double jointTranslation() const;  // piston, wheel: units

  b2Joint* b2() const { return b2_; }

 private:
  friend struct PhysicsAccess;
  explicit Joint(JointKind k) : kind_(k) {}
  JointKind kind_;
  b2Joint* b2_ = nullptr;
  double frequency_ = 0, dampingRatio_ = 0;
};
using JointPtr = std::shared_ptr<Joint>;

// Anchors and axes in world units. Nothing (and one console line) when either object has no live
// body or both are the same body.
JointPtr newDistanceJoint(DisplayObject& a, DisplayObject& b, Point anchorA, Point anchorB);
JointPtr newPivotJoint(DisplayObject& a, DisplayObject& b, Point anchor);
JointPtr newPistonJoint(DisplayObject& a, DisplayObject& b, Point anchor, Point axis);
JointPtr newPulleyJoint(DisplayObject& a, DisplayObject& b, Point groundA, Point groundB,
                        Point anchorA, Point anchorB, double ratio);
// A wheel joint starts with a soft spring (2 Hz, damping ratio 0.7) until setSpring.
JointPtr newWheelJoint(DisplayObject& a, DisplayObject& b, Point anchor, Point axis);
JointPtr newWeldJoint(DisplayObject& a, DisplayObject& b, Point anchor);
JointPtr newFrictionJoint(DisplayObject& a, DisplayObject& b, Point anchor);
// Every live joint of the object's body.
std::vector<JointPtr> jointsOf(const DisplayObject& obj);

}  // namespace eng
