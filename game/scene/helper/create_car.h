// Car assembly: one stored design becomes the drivable physics car, at a quarter of the
// designer's scale: the painted body, a hidden ballast floor welded under it, two sprung wheels
// and the stickers, each with a shape traced from its own picture.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/display/display_object.h"  // Required for: eng::Group
#include "engine/physics/physics.h"         // Required for: eng::JointPtr

// The one car of a run. Creating a car replaces the previous one's state.
class CreateCar {
 public:
  static constexpr double sc = 0.25;         // car scale
  static constexpr double floorScale = 0.8;  // floor width / body width
  static constexpr double floorHeight = 15;  // units
  static constexpr double wheelOffset = 1;   // taken off the wheel radius
  static constexpr int headFilter = -1;      // collision group of every car part
  static constexpr double defaultOffsetX = -24;

  // Builds the car of record `msg` (from the saved car list) and shape data `shape` (its shape
  // file) into a new group, its bodies in the group's coordinates: the body `offsetx` right of the
  // content centre and placed with `offsety` + 8. A record that is not an object gives an empty
  // group. A shape file that is missing or damaged gives a body of one box the size of the body
  // picture; a missing body picture shows the template picture. Each prints one line.
  eng::GroupPtr create(const nlohmann::json& msg, nlohmann::json shape, double offsetx,
                       double offsety);
  // Removes every joint of the car; objects and bodies go with the caller's display group.
  void destroyTrain();

  eng::GroupPtr group;
  nlohmann::json msg;               // the record the car was built from
  nlohmann::json shapeMsg;          // the shape data, body shapes rewritten in car units
  std::vector<eng::JointPtr> tMsg;  // sticker welds in sticker order, body weld, wheel 1, wheel 2
  double offsetx = defaultOffsetX, offsety = 0;
  // Body cells become fewer fixtures, as bodyFixtureCells joins them (benchmarks compare with the
  // cells as stored).
  bool joinBodyCells = true;

  // The parts the driving scene uses.
  eng::ObjectPtr head;                     // body picture, dynamic body
  eng::ObjectPtr headFloor;                // invisible ballast floor, dynamic sensor body
  eng::ObjectPtr headWheel1, headWheel2;   // left and right wheels
  std::vector<eng::ObjectPtr> pasterList;  // stickers in stored order
  eng::JointPtr weld1, motor1, motor2;     // body weld and the two wheel joints

  // Body fixtures made from the stored cells (joined by bodyFixtureCells).
  size_t bodyFixtureCount() const { return bodyFixtures_; }

 private:
  void clear();
  size_t bodyFixtures_ = 0;
};

// The stored body cells of `params` (a list of fixture records with flat `shape` lists, designer
// units) in car units relative to the body centre, rewriting each `shape` in place; records that
// are not usable are left out and counted in `skipped`.
struct BodyCell {
  std::vector<double> shape;  // x1, y1, x2, y2, ... car units
  double bounce = 0;
  bool isSensor = false;
  eng::Filter filter;
};
std::vector<BodyCell> readBodyCells(nlohmann::json& params, double offsetX, double offsetY,
                                    int* skipped);
// The cells a paint grid of `canvas` (designer units, 10-unit cells) can hold, in stored order:
// each lies within the canvas area (`area`, car units, as readBodyCells places it), a shape
// repeated is kept once, and no more are kept than the grid has cells. The rest are counted in
// `dropped`. Linear in the cells but for sorting them.
std::vector<BodyCell> cellsOnPaintGrid(std::vector<BodyCell> cells, const eng::Box& area,
                                       size_t gridCells, int* dropped);
// Joins axis-aligned cells that touch along a row into one box, then boxes of equal span in
// touching rows: the same area, so the same collisions and mass, with far fewer fixtures.
std::vector<BodyCell> joinCells(std::vector<BodyCell> cells);
// Boxes in a slanted stroke (each row, or column, shifted by the same step) become one
// parallelogram of the same area and centre of mass, its sides within half a step of the boxes'
// stairs. It changes how a body rolls over an edge, so only scribbles get it.
std::vector<BodyCell> joinSlantedStrokes(std::vector<BodyCell> boxes);
// Body fixtures a car keeps exactly as painted. The physics world's cost grows faster than a
// body's fixtures; a car with this many and 15 stickers still steps a frame within 1 ms on one
// core. A painted body, windows and all, joins to a few dozen boxes and the whole canvas to one:
// only a scribble of thin lines gets past it.
constexpr size_t kBodyFixtureBudget = 200;
// The body's fixtures: joinCells, then joinSlantedStrokes when more than kBodyFixtureBudget boxes
// are left.
std::vector<BodyCell> bodyFixtureCells(std::vector<BodyCell> cells);
