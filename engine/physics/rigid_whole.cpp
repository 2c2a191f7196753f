/*
 * Measures a group of bodies as one whole and adds a common motion to all of them. Both functions
 * skip null and inert handles, and convert between Box2D's metres and world units. The spread
 * takes two passes, because the reach is measured from the mass centre that the first pass finds.
 * The motion is added to the velocities the bodies already have, so repeated calls add up.
 */
#include "engine/physics/rigid_whole.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr double kM = physics::kUnitsPerMetre;

Point units(const b2Vec2& v) { return {v.x * kM, v.y * kM}; }

}  // namespace

BodiesSpread spreadOf(const std::vector<BodyPtr>& bodies) {
  BodiesSpread s;
  double mass = 0;
  b2Vec2 centre(0, 0);
  for (const BodyPtr& b : bodies) {
    if (const b2Body* body = b ? b->b2() : nullptr) {
      mass += body->GetMass();
      centre += body->GetMass() * body->GetWorldCenter();
    }
  }
  // Static and kinematic bodies weigh 0 in Box2D, so a group of only those, like an empty one,
  // returns here before the division.
  if (mass <= 0) return s;
  centre *= static_cast<float>(1 / mass);
  s.centre = units(centre);
  auto take = [&](const b2Vec2& p, double radius) {
    const Point q = units(p);
    const double r = radius * kM;
    // With the centre at (0, 0), a 1 m circle at (3, 4) m gives q (90, 120), r 30 and a reach of
    // 150 + 30 = 180.
    s.reach = std::max(s.reach, std::hypot(q.x - s.centre.x, q.y - s.centre.y) + r);
    s.box.xMin = std::min(s.box.xMin, q.x - r);
    s.box.yMin = std::min(s.box.yMin, q.y - r);
    s.box.xMax = std::max(s.box.xMax, q.x + r);
    s.box.yMax = std::max(s.box.yMax, q.y + r);
  };
  for (const BodyPtr& b : bodies) {
    const b2Body* body = b ? b->b2() : nullptr;
    if (!body) continue;
    const b2Transform& xf = body->GetTransform();
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      // Sensors add nothing to the extent, though their body's whole mass counted towards the
      // centre.
      if (f->IsSensor()) continue;
      const b2Shape* shape = f->GetShape();
      if (shape->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < poly->m_count; ++i) take(b2Mul(xf, poly->m_vertices[i]), 0);
      } else if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        take(b2Mul(xf, circle->m_p), circle->m_radius);
      }
    }
  }
  return s;
}

void addRigidMotion(const std::vector<BodyPtr>& bodies, Point centre, double vx, double vy,
                    double spin) {
  // Checked before the loop, so a bad value leaves every body unchanged rather than some.
  if (!std::isfinite(vx) || !std::isfinite(vy) || !std::isfinite(spin)) return;
  const double w = spin * std::numbers::pi / 180;
  for (const BodyPtr& b : bodies) {
    b2Body* body = b ? b->b2() : nullptr;
    if (!body) continue;
    const Point c = units(body->GetWorldCenter());
    // Turning about `centre` carries each body's own centre round it as well as turning the body.
    const double ux = vx - w * (c.y - centre.y), uy = vy + w * (c.x - centre.x);
    // At 180 degrees/s, a body 30 units right of `centre` gains about 94 units/s in y.
    body->SetLinearVelocity(body->GetLinearVelocity() +
                            b2Vec2(static_cast<float>(ux / kM), static_cast<float>(uy / kM)));
    body->SetAngularVelocity(static_cast<float>(body->GetAngularVelocity() + w));
    body->SetAwake(true);
  }
}

}  // namespace eng
