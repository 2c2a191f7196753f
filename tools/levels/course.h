// A course document as the level tool lays it out: the ground, its pieces, moving parts and
// their joints, from one compact description.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace levels {

struct Pt {
  double x = 0, y = 0;
};

// Collision categories: ground pieces are their own category so that a swinging obstacle can
// pass through the ground while it still meets the car.
constexpr int kGroundCategory = 4;

struct BodyDesc {
  int type = 3;  // 0 static, 1 kinematic, 2 dynamic, 3 none
  // Convex outlines of at most 8 points in the sprite's own unscaled units, y down.
  std::vector<std::vector<Pt>> polygons;
  double density = 1, friction = 0.8, bounce = 0;
  int category = 1, mask = 0xFFFF;
  bool sensor = false;
  double linearDamping = 0, angularDamping = 0;
};

struct Sprite {
  std::string name;
  std::string sheet, piece;
  double x = 0, y = 0;  // centre, document units (y down)
  double angle = 0;     // degrees, clockwise on screen
  double sx = 1, sy = 1;
  int tag = 0;  // 1 hazard, 2 in front of the car
  bool animated = false;
  BodyDesc body;
};

struct JointDesc {
  std::string name;
  int type = 1;  // 1 pivot, 0 distance
  std::string a, b;
  Pt anchorA, anchorB;  // offsets from the sprites' centres before their scale, y down
  // Pivots only: a motor turning sprite A against B at motorSpeed degrees a second, clockwise on
  // screen (so B against A anticlockwise), with at most maxTorque; limits on the turn of B against
  // A, in degrees.
  bool motor = false;
  double motorSpeed = 0, maxTorque = 0;
  bool limit = false;
  double lowerAngle = 0, upperAngle = 0;
};

struct Course {
  std::string document;
  int level = 0;  // 0 for the head and end documents
  double groundY = 0;
  std::vector<Sprite> sprites;  // in drawing order, back to front
  std::vector<JointDesc> joints;
  std::vector<Pt> profile;  // the ground's top, for pictures and checks
  double length = 0;        // last ground x
};

// Builds a course from its description; throws std::runtime_error with a readable reason when
// the description is wrong.
Course buildCourse(const nlohmann::json& description);

// Axis-aligned box of a sprite as shown (picture size, scale, rotation).
struct Box {
  double x0, y0, x1, y1;
};
Box spriteBox(const Sprite& s);
Box courseBounds(const Course& c);

}  // namespace levels
