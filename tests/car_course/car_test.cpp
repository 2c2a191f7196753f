// Car assembly: a known design gives the parts, places, bodies, joints and masses it should; odd
// and damaged designs still give a car that drives and never stop the physics world.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/display/sprite.h"
#include "engine/media/outline.h"
#include "engine/media/picture.h"
#include "engine/media/polygon.h"
#include "game/scene/helper/create_car.h"
#include "tests/car_course/car_course_fixture.h"

using nlohmann::json;

namespace {

// Builds cars from hand-made design documents and compares them with numbers worked out by hand.
// record names the parts, knownShape gives their geometry, and the fixture saves the body picture
// that the default record asks for. Four designer units make one car unit and thirty car units one
// Box2D metre, which explains many of the expected values. The tests start with the whole
// assembly, go on to its steps of reading, joining and thinning out cells, and feed in damaged
// designs, with drives showing that the world still steps.
constexpr double kPi = 3.14159265358979323846;
// kg of `area` square units at `density`.
double massOf(double area, double density) { return area / (30.0 * 30.0) * density; }

// The corners run lower left, upper left, upper right, lower right, with y growing downward. Cells
// and wheels share group index -1, and in Box2D fixtures of the same negative group never collide,
// so the car's parts do not push each other.
json cell(double x, double y) {  // a 10 x 10 designer cell with its top-left corner at (x, y)
  return {{"density", 10},
          {"isSensor", false},
          {"bounce", 0},
          {"friction", 0.1},
          {"filter", {{"groupIndex", -1}}},
          {"shape", {x, y + 10, x, y, x + 10, y, x + 10, y + 10}}};
}

// ratio is the wheel's distance from the body's centre as a part of the body's width.
json wheel(double width, double ratio) {
  return {{"width", width},
          {"height", width},
          {"offsetWheelRatio", ratio},
          {"physicsType", "dynamic"},
          {"params", {{"density", 10}, {"radius", width / 2}, {"filter", {{"groupIndex", -1}}}}}};
}

// saveName is the body picture's file name in the documents folder, without ".png". The fixture
// writes head_1.png, so another name stands for a lost picture.
json record(const std::string& saveName = "head_1") {
  return {{"train", {{"name", "train_1"}, {"GridShapesFile", "trainShape_1"}}},
          {"head",
           {{"name", "g1"},
            {"saveName", saveName},
            {"wheel1", {{"name", "wheel3"}}},
            {"wheel2", {{"name", "wheel1"}}}}}};
}

// A 40 x 20 block of eight cells and one cell standing apart; two stickers, one animated.
json knownShape() {
  json params = json::array();
  // x takes four values and y two, so the eight cells fill -20..20 by -10..10. The ninth cell
  // begins 20 units past the block's right edge and so cannot join it.
  for (int x = -20; x < 20; x += 10)
    for (int y = -10; y < 10; y += 10) params.push_back(cell(x, y));
  params.push_back(cell(40, -10));
  return {
      {"head",
       {{"shapeMsg", {{"offsetX", 0}, {"offsetY", 0}, {"params", params}}},
        {"wheel1", wheel(80, 0.32)},
        {"wheel2", wheel(60, 0.3)},
        {"paster",
         {{{"name", "paster1"}, {"pos", {{"x", 40}, {"y", -20}}}, {"scale", 2}, {"rotation", 30}},
          {{"name", "paster5"},
           {"animationName", "ani_paster5"},
           {"pos", {{"x", -40}, {"y", 20}}},
           {"scale", 1},
           {"rotation", 0}}}}}}};
}

class Car : public CarCourseTest {
 protected:
  void SetUp() override {
    // The base goes first: it makes the documents folder that the picture is saved in.
    CarCourseTest::SetUp();
    eng::PixelImage img;
    // The full canvas size, opaque all over. The car shows it at a quarter of that, 115 x 67.5.
    img.w = 460;
    img.h = 270;
    img.rgba.assign(size_t(img.w) * img.h, 0xff2050e0u);
    ASSERT_TRUE(eng::savePixelsPNG(img, (docs() / "head_1.png").string()));
  }
  // The object must have a physics body.
  static eng::Body& body(const eng::ObjectPtr& o) { return *eng::bodyOf(*o); }
  // Steps the world and says whether every part of the car is still somewhere finite.
  static bool drives(const CreateCar& car, int steps = 60) {
    // The fixture leaves physics paused, so it is started before the steps.
    eng::physics::start();
    for (int i = 0; i < steps; ++i) eng::physics::step();
    // A body that has gone wrong shows up as a NaN or infinite position, which isfinite refuses.
    for (const auto& o : car.group->children())
      if (!std::isfinite(o->x) || !std::isfinite(o->y)) return false;
    // The three main parts must also still have their bodies after the steps.
    return eng::bodyOf(*car.head) && eng::bodyOf(*car.headWheel1) && eng::bodyOf(*car.headWheel2);
  }
  CreateCar car;
};

TEST_F(Car, KnownDesignGivesItsPartsAtTheirPlaces) {
  car.create(record(), knownShape(), 0, -68);
  ASSERT_TRUE(car.group);
  const double bodyX = centerX, bodyY = screenH - 115.0 / 2 - 60;
  auto* head = dynamic_cast<eng::Image*>(car.head.get());
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->path, "head_1.png");
  EXPECT_EQ(head->width, 115);
  EXPECT_EQ(head->height, 67.5);
  EXPECT_EQ(head->x, bodyX);
  EXPECT_EQ(head->y, bodyY);

  auto* floor = dynamic_cast<eng::Rect*>(car.headFloor.get());
  ASSERT_NE(floor, nullptr);
  EXPECT_FALSE(floor->isVisible);
  EXPECT_DOUBLE_EQ(floor->width, 92);
  // 7.5 is half the floor's height of 15.
  EXPECT_DOUBLE_EQ(floor->y + 7.5, bodyY + 67.5 / 2);  // bottom edges meet

  struct WheelCase {
    eng::ObjectPtr w;
    double x, shown, radius;
    const char* key;
  };
  // Wheels stand at ratio times the body width from its centre: 115 * 0.32 = 36.8 to the left and
  // 115 * 0.3 = 34.5 to the right. The shown widths are 80 / 4 = 20 and 60 / 4 = 15, and the
  // physics radius is one unit less than half of that: 9 and 6.5.
  for (const WheelCase& c : {WheelCase{car.headWheel1, bodyX - 115 * 0.32, 20, 9, "wheel3"},
                             WheelCase{car.headWheel2, bodyX + 115 * 0.3, 15, 6.5, "wheel1"}}) {
    EXPECT_EQ(c.w->name, c.key);
    EXPECT_NEAR(c.w->x, c.x, 1e-9);
    EXPECT_DOUBLE_EQ(c.w->y, bodyY + 67.5 / 2);
    // Measured through the transform, so a picture that is scaled down counts the same as one with
    // a smaller width.
    EXPECT_NEAR(c.w->localTransform().applyBox(c.w->localBounds()).width(), c.shown, 1e-9);
    b2Fixture* f = body(c.w).b2()->GetFixtureList();
    ASSERT_EQ(f->GetType(), b2Shape::e_circle);
    // Box2D keeps metres as floats: times 30 gives car units, and the tolerance allows for the
    // rounding.
    EXPECT_NEAR(f->GetShape()->m_radius * 30, c.radius, 1e-4);
    // The weight follows density 15 although wheel() stores 10, so the stored density is not the
    // one in force.
    EXPECT_NEAR(body(c.w).mass(), massOf(kPi * c.radius * c.radius, 15), 1e-4);
    EXPECT_EQ(f->GetFilterData().groupIndex, -1);
  }

  ASSERT_EQ(car.pasterList.size(), 2u);
  const eng::ObjectPtr& still = car.pasterList[0];
  EXPECT_EQ(still->name, "paster1");
  // The stored position is quartered with its signs turned: (40, -20) becomes (-10, 5). The scale
  // of 2 is quartered to 0.5, while the rotation stays as stored.
  EXPECT_DOUBLE_EQ(still->x, bodyX - 10);
  EXPECT_DOUBLE_EQ(still->y, bodyY + 5);
  EXPECT_DOUBLE_EQ(still->xScale, 0.5);
  EXPECT_EQ(still->rotation, 30);
  EXPECT_EQ(still->fields["typeName"], "paster");
  EXPECT_EQ(still->fields["isAnimation"], false);
  EXPECT_EQ(car.pasterList[1]->fields["isAnimation"], true);
  EXPECT_NE(dynamic_cast<eng::Sprite*>(car.pasterList[1].get()), nullptr);
  // The wheels are drawn over everything else.
  size_t n = car.group->numChildren();
  EXPECT_EQ(car.group->at(n - 2), car.headWheel1);
  EXPECT_EQ(car.group->at(n - 1), car.headWheel2);
}

TEST_F(Car, KnownDesignGivesItsBodiesJointsAndMasses) {
  // Capturing starts before create, because repairs would be reported while the bodies are built.
  testing::internal::CaptureStdout();
  car.create(record(), knownShape(), 0, -68);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no shape needed repairing
  // The block of eight cells becomes one box; the lone cell stays a box of its own.
  EXPECT_EQ(car.bodyFixtureCount(), 2u);
  eng::Body& head = body(car.head);
  EXPECT_EQ(head.fixtureCount(), 2);
  // The block is 10 x 5 car units and the lone cell 2.5 x 2.5, 56.25 together; at density 5 that
  // is 56.25 / 900 * 5 = 0.3125 kg. This density and the friction below replace the 10 and 0.1
  // that cell() stores.
  EXPECT_NEAR(head.mass(), massOf(10 * 5 + 2.5 * 2.5, 5), 1e-5);
  EXPECT_TRUE(head.isBullet());
  // The body and the stickers have mass but feel no gravity; the floor and the wheels, at 1 and
  // 1.2, are what pull the car down.
  EXPECT_EQ(head.gravityScale(), 0);
  EXPECT_NEAR(head.linearDamping(), 0.01, 1e-6);
  EXPECT_EQ(head.angularDamping(), 3);
  for (b2Fixture* f = head.b2()->GetFixtureList(); f; f = f->GetNext()) {
    EXPECT_NEAR(f->GetFriction(), 0.2, 1e-6);
    EXPECT_EQ(f->GetFilterData().groupIndex, -1);
  }
  // The centre of the body's mass: the block sits on the body centre, the lone cell right of it.
  double cx = (10 * 5 * 0 + 2.5 * 2.5 * (11.25)) / (10 * 5 + 2.5 * 2.5);
  // The lone cell spans 40..50, so its centre is at 45 / 4 = 11.25. The weighted mean is 70.3125 /
  // 56.25 = 1.25 to the right of the body's centre.
  EXPECT_NEAR(head.worldCenter().x, car.head->x + cx, 1e-3);

  eng::Body& floor = body(car.headFloor);
  EXPECT_NEAR(floor.mass(), massOf(92 * 15, 5), 1e-5);
  // A sensor notices contacts but pushes nothing, so the floor can hold the joints without bumping
  // into the road.
  EXPECT_TRUE(floor.b2()->GetFixtureList()->IsSensor());
  EXPECT_NEAR(floor.b2()->GetFixtureList()->GetRestitution(), 0.2, 1e-6);
  EXPECT_EQ(floor.gravityScale(), 1);
  EXPECT_TRUE(body(car.headWheel1).isBullet());
  EXPECT_NEAR(body(car.headWheel1).gravityScale(), 1.2, 1e-6);
  EXPECT_EQ(body(car.headWheel2).angularDamping(), 50);
  for (const auto& s : car.pasterList) {
    EXPECT_EQ(body(s).gravityScale(), 0);
    EXPECT_GT(body(s).fixtureCount(), 0);
    EXPECT_GT(body(s).mass(), 0);
  }

  // The order counts: the sticker joints come first, then the weld, then the two wheel joints.
  ASSERT_EQ(car.tMsg.size(), 5u);
  EXPECT_EQ(car.tMsg[2], car.weld1);
  EXPECT_EQ(car.tMsg[3], car.motor1);
  EXPECT_EQ(car.tMsg[4], car.motor2);
  EXPECT_EQ(car.tMsg[0]->objectB(), car.pasterList[0].get());
  EXPECT_EQ(car.weld1->kind(), eng::JointKind::Weld);
  // The wheels hang on the hidden floor and not on the painted body, and their motors are off at
  // first.
  for (const eng::JointPtr& m : {car.motor1, car.motor2}) {
    EXPECT_EQ(m->kind(), eng::JointKind::Wheel);
    EXPECT_EQ(m->objectA(), car.headFloor.get());
    EXPECT_FALSE(m->isMotorEnabled());
    EXPECT_DOUBLE_EQ(m->springFrequency(), 15);
    EXPECT_DOUBLE_EQ(m->springDampingRatio(), 0.4);
    EXPECT_GT(m->maxMotorTorque(), 1e9);
  }
  EXPECT_TRUE(drives(car));
}

TEST_F(Car, StickerBodiesAreAFewConvexPiecesOfTheirOutline) {
  json shape = knownShape();
  json stickers = json::array();
  for (int n = 1; n <= 14; ++n) {
    json p = {{"name", "paster" + std::to_string(n)},
              {"pos", {{"x", -90 + 14 * n}, {"y", 0}}},
              {"scale", 1},
              {"rotation", 0}};
    // From 5 on the stickers are animated and carry an animation name, as the second one in
    // knownShape does.
    if (n >= 5) p["animationName"] = "ani_paster" + std::to_string(n);
    stickers.push_back(p);
  }
  shape["head"]["paster"] = stickers;
  car.create(record(), shape, 0, -68);
  ASSERT_EQ(car.pasterList.size(), 14u);
  // Summed over all fourteen stickers. The final limit, 14 * 7 / 2 = 49, allows 3.5 pieces a
  // sticker on average.
  int pieces = 0;
  for (const eng::ObjectPtr& s : car.pasterList) {
    SCOPED_TRACE(s->name);
    eng::Body& b = body(s);
    EXPECT_GE(b.fixtureCount(), 1);
    EXPECT_LE(b.fixtureCount(), 8);
    pieces += b.fixtureCount();
    for (b2Fixture* f = b.b2()->GetFixtureList(); f; f = f->GetNext()) {
      // A standard Box2D polygon holds at most 8 corners.
      if (f->GetType() == b2Shape::e_polygon) {
        EXPECT_LE(static_cast<b2PolygonShape*>(f->GetShape())->m_count, 8);
      }
    }
    auto* img = dynamic_cast<eng::Image*>(s.get());
    // Animated stickers stop here: their pictures are sheets, so no file bears the sticker's own
    // name.
    if (!img || dynamic_cast<eng::Sprite*>(s.get())) continue;
    // A still sticker's traced outline, as its body is cut from: the same weight and centre.
    const std::string file = "assets/images/drawUI/paster/" + s->name + ".png";
    const eng::PictureVariant v = eng::pictureVariant(file);
    std::vector<double> xy = eng::tracePictureOutline(file, 8);
    ASSERT_GE(xy.size(), 6u);
    std::vector<eng::Point> outline;
    // The trace is flat and in texels from the upper left corner. Dividing by the variant's factor
    // and taking off half the size gives units about the sticker's centre.
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
      outline.push_back(
          {xy[i] / v.factor - img->width / 2, xy[i + 1] / v.factor - img->height / 2});
    // The body is the outline at the sticker's shown size.
    const double k = s->xScale;
    // The sign depends on the winding, hence abs, and an area grows with the square of the scale.
    const double area = std::abs(eng::signedArea(outline)) * k * k;
    const eng::Point c = eng::areaCentre(outline);
    EXPECT_NEAR(b.mass(), massOf(area, 5), 0.02 * massOf(area, 5));
    const eng::Point centre = b.worldCenter();
    // These stickers are not rotated, so the offset of the centre needs scaling but no turning.
    // The limit is two per cent of the shown picture's diagonal.
    EXPECT_LE(std::hypot(centre.x - (s->x + c.x * k), centre.y - (s->y + c.y * k)),
              0.02 * k * std::hypot(img->width, img->height));
  }
  // A few pieces a sticker: the traced outlines alone gave nine on average.
  EXPECT_LE(pieces, 14 * 7 / 2);
  EXPECT_TRUE(drives(car));
}

TEST_F(Car, StoredPointsBecomeCarUnitsAroundTheBodyCentre) {
  json params = json::array({{{"shape", {100, 60, 100, 50, 110, 50, 110, 60}}}});
  // Starts at -1, so the 0 checked below must have been written by the call.
  int skipped = -1;
  // Takes off the offset and divides by four: x = (100 - 20) / 4 = 20 and y = (60 - 10) / 4 =
  // 12.5.
  std::vector<BodyCell> cells = readBodyCells(params, 20, 10, &skipped);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(skipped, 0);
  EXPECT_DOUBLE_EQ(cells[0].shape[0], 20);
  EXPECT_DOUBLE_EQ(cells[0].shape[1], 12.5);
  EXPECT_EQ(params[0]["shape"][0], 20);  // rewritten in place
  // This cell has no filter of its own, so -1 is the default.
  EXPECT_EQ(cells[0].filter.groupIndex, -1);
}

// Cells of 10 x 10 designer units at the given cell places.
std::vector<BodyCell> cellsAt(const std::vector<std::pair<int, int>>& at) {
  json params = json::array();
  for (auto [x, y] : at) params.push_back(cell(x * 10, y * 10));
  // With zero offsets just the scaling remains: place (3, 1) becomes a 2.5-unit square with its
  // corner at (7.5, 2.5).
  return readBodyCells(params, 0, 0, nullptr);
}

// Area and centre of mass of convex pieces of either winding.
double areaOf(const std::vector<BodyCell>& v, eng::Point* centre = nullptr) {
  double a = 0, mx = 0, my = 0;
  for (const BodyCell& c : v) {
    std::vector<eng::Point> p;
    for (size_t i = 0; i + 1 < c.shape.size(); i += 2) p.push_back({c.shape[i], c.shape[i + 1]});
    double pa = 0, px = 0, py = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      eng::Point u = p[i], w = p[(i + 1) % p.size()];
      // The shoelace formula: k is twice the signed area of the triangle from the origin to this
      // edge, and the terms over 6 are that triangle's area times its centre.
      double k = u.x * w.y - w.x * u.y;
      pa += k / 2;
      px += (u.x + w.x) * k / 6;
      py += (u.y + w.y) * k / 6;
    }
    // The sign is taken piece by piece, since pieces wound opposite ways would cancel each other
    // in the sums.
    double sign = pa < 0 ? -1 : 1;
    a += sign * pa;
    mx += sign * px;
    my += sign * py;
  }
  // Needs a total area above zero, as it divides by it.
  if (centre) *centre = {mx / a, my / a};
  return a;
}

// The pieces keep the cells' area and centre of mass, and the physics world takes each as given.
void expectSameMass(const std::vector<BodyCell>& before, const std::vector<BodyCell>& after,
                    const std::string& what) {
  // The two areaOf calls on the next line fill these before they are compared.
  eng::Point was, is;
  EXPECT_NEAR(areaOf(after, &is), areaOf(before, &was), 1e-6) << what;
  EXPECT_NEAR(is.x, was.x, 1e-6) << what;
  EXPECT_NEAR(is.y, was.y, 1e-6) << what;
  for (const BodyCell& b : after) {
    // Eight numbers are four corners, which suits boxes and parallelograms alike.
    EXPECT_EQ(b.shape.size(), 8u) << what;
    eng::CheckedShape checked = eng::checkShape(eng::FixtureDef::polygon(b.shape));
    EXPECT_TRUE(checked.usable() && checked.diagnostic.empty())
        << what << ": " << checked.diagnostic;
  }
}

// Compares in order and without tolerance: the same pieces in another order count as different.
bool sameFixtures(const std::vector<BodyCell>& a, const std::vector<BodyCell>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].shape != b[i].shape || a[i].bounce != b[i].bounce || a[i].isSensor != b[i].isSensor ||
        a[i].filter.groupIndex != b[i].filter.groupIndex ||
        a[i].filter.categoryBits != b[i].filter.categoryBits ||
        a[i].filter.maskBits != b[i].filter.maskBits)
      return false;
  return true;
}

// Diagonal lines `width` cells wide, 4 cells apart, across the canvas, `most` cells at most.
std::vector<std::pair<int, int>> diagonals(int width, size_t most) {
  std::vector<std::pair<int, int>> at;
  for (int s = 0; s < 100; ++s)
    for (int k = 0; k < 26; ++k)
      for (int w = 0; w < width; ++w) {
        // Within one line x grows with the row k, which makes the slant. -49 puts the first line's
        // last cell at -49 + 25 = -24, one cell left of the canvas, so the lines come in from the
        // left edge and the next test trims them to 46 columns.
        int x = -49 + 4 * s + k + w;
        if (x >= -23 && x < 23 && at.size() < most) at.push_back({x, -13 + k});
      }
  return at;
}

TEST_F(Car, JoiningCellsKeepsTheirArea) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> at;
    size_t boxes;
  };
  // The ring needs a box for each side. The checkerboard's 18 cells touch at corners alone and
  // stay single. The five stripes have an empty column between them.
  std::vector<Case> cases = {{"row", {}, 1},
                             {"column", {}, 1},
                             {"ring", {}, 4},
                             {"checkerboard", {}, 18},
                             {"stripes", {}, 5}};
  for (int i = 0; i < 40; ++i) cases[0].at.push_back({i, 0});
  for (int i = 0; i < 20; ++i) cases[1].at.push_back({0, i});
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 6; ++y)
      if (x == 0 || x == 9 || y == 0 || y == 5) cases[2].at.push_back({x, y});
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y)
      if ((x + y) % 2 == 0) cases[3].at.push_back({x, y});
  for (int x = 0; x < 10; x += 2)
    for (int y = 0; y < 20; ++y) cases[4].at.push_back({x, y});
  for (const Case& c : cases) {
    std::vector<BodyCell> before = cellsAt(c.at);
    std::vector<BodyCell> after = joinCells(before);
    EXPECT_EQ(after.size(), c.boxes) << c.what;
    expectSameMass(before, after, c.what);
  }
}

TEST_F(Car, SlantedStrokesBecomeParallelogramsOfTheSameAreaAndCentre) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> at;
    size_t pieces;
  };
  // The ring has no slant and keeps its four boxes. The checkerboard's 18 cells lie on five
  // diagonals of 2, 4, 6, 4 and 2 cells, hence five pieces.
  std::vector<Case> cases = {{"ring", {}, 4},          {"checkerboard", {}, 5},
                             {"diagonal line", {}, 1}, {"diagonal stroke two cells wide", {}, 1},
                             {"steep line", {}, 1},    {"zigzag", {}, 3}};
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 6; ++y)
      if (x == 0 || x == 9 || y == 0 || y == 5) cases[0].at.push_back({x, y});
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y)
      if ((x + y) % 2 == 0) cases[1].at.push_back({x, y});
  for (int i = 0; i < 20; ++i) cases[2].at.push_back({i, i});
  for (int i = 0; i < 20; ++i) cases[3].at.insert(cases[3].at.end(), {{i, i}, {i + 1, i}});
  // x moves on every second row, so joining cells first gives ten boxes one wide and two high,
  // which then make one slanted piece.
  for (int i = 0; i < 20; ++i) cases[4].at.push_back({i / 2, i});
  // x climbs to 9 in row 9, is still 9 in row 10 and then goes back. Those two cells make one
  // upright box between two slanted runs of nine cells, three pieces in all.
  for (int i = 0; i < 20; ++i) cases[5].at.push_back({i < 10 ? i : 19 - i, i});
  for (const Case& c : cases) {
    std::vector<BodyCell> before = cellsAt(c.at);
    std::vector<BodyCell> after = joinSlantedStrokes(joinCells(before));
    EXPECT_EQ(after.size(), c.pieces) << c.what;
    expectSameMass(before, after, c.what);
  }
}

// A car's body is its cells joined into boxes, exactly as painted, unless that leaves more
// fixtures than the budget: then slanted strokes are joined too.
TEST_F(Car, OnlyAScribbleOverTheFixtureBudgetGetsItsStrokesJoined) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> at;
    bool strokesJoined;
  };
  // Cells on a diagonal touch at corners alone, so joinCells leaves them single. As many cells as
  // the budget therefore give exactly the budget, which is not yet over it.
  std::vector<Case> cases = {
      {"whole canvas", {}, false},
      {"body with two windows, its rim only", {}, false},
      {"lines one cell wide, as many as the budget", diagonals(1, kBodyFixtureBudget), false},
      {"lines one cell wide across the canvas", diagonals(1, 600), true},
      {"strokes two cells wide across the canvas", diagonals(2, 600), true}};
  for (int x = -23; x < 23; ++x)
    for (int y = -13; y < 13; ++y) cases[0].at.push_back({x, y});
  auto in = [](int x, int y) {
    // The cell's centre decides, 5 units in from its corner. The body is an ellipse with half-axes
    // 225 and 130; the windows are an ellipse around x = -60 and a circle around x = 110.
    double px = x * 10 + 5, py = y * 10 + 5;
    bool body = px * px / (225.0 * 225) + py * py / (130.0 * 130) <= 1;
    bool window = (px + 60) * (px + 60) / (80.0 * 80) + py * py / (50.0 * 50) <= 1 ||
                  (px - 110) * (px - 110) + py * py <= 45 * 45;
    return body && !window;
  };
  // Keeps a cell of the body when at least one of its four neighbours is not, which leaves the
  // outer rim and the rims of both windows.
  for (int x = -23; x < 23; ++x)
    for (int y = -14; y < 14; ++y)
      if (in(x, y) && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1)))
        cases[1].at.push_back({x, y});
  for (const Case& c : cases) {
    std::vector<BodyCell> before = cellsAt(c.at);
    std::vector<BodyCell> boxes = joinCells(before);
    std::vector<BodyCell> body = bodyFixtureCells(before);
    EXPECT_EQ(boxes.size() > kBodyFixtureBudget, c.strokesJoined) << c.what;
    // Once strokes are joined the body must fall well under the budget, to a quarter of it.
    if (c.strokesJoined)
      EXPECT_LE(body.size(), kBodyFixtureBudget / 4) << c.what;
    else
      EXPECT_TRUE(sameFixtures(body, boxes)) << c.what;
    expectSameMass(before, body, c.what);
  }
}

TEST_F(Car, ADesignWithoutStickersHasThreeJoints) {
  json shape = knownShape();
  shape["head"].erase("paster");
  car.create(record(), shape, 0, -68);
  EXPECT_TRUE(car.pasterList.empty());
  EXPECT_EQ(car.tMsg.size(), 3u);
  // The test's own pointer lets the floor be asked for its joints after the car is taken apart.
  eng::ObjectPtr floor = car.headFloor;
  // The weld and both wheel joints hold on to the floor.
  EXPECT_EQ(eng::jointsOf(*floor).size(), 3u);
  car.destroyTrain();
  EXPECT_TRUE(car.tMsg.empty());
  EXPECT_TRUE(eng::jointsOf(*floor).empty());
  EXPECT_FALSE(car.motor1->alive());
  // A second call must do no harm, and the group outlives both.
  car.destroyTrain();
  EXPECT_TRUE(car.group);
}

TEST_F(Car, AMissingOrDamagedShapeFileGivesABoxBody) {
  const json cases[] = {
      nullptr,
      "trainShape_1",
      json::object(),
      {{"head", 5}},
      {{"head", {{"shapeMsg", {{"params", 7}}}}}},
      {{"head", {{"shapeMsg", {{"params", json::array()}}}}}},
      // The designer's own record for a painting without boundary cells.
      {{"head",
        {{"shapeMsg", {{"params", {{"density", 10}, {"isSensor", true}, {"radius", 5}}}}}}}},
  };
  for (const json& shape : cases) {
    testing::internal::CaptureStdout();
    car.create(record(), shape, 0, -68);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(car.head) << shape;
    eng::Body& head = body(car.head);
    EXPECT_EQ(head.fixtureCount(), 1) << shape;
    // The fallback is one box of the shown picture's size, 115 x 67.5.
    EXPECT_NEAR(head.mass(), massOf(115 * 67.5, 5), 1e-4) << shape;
    // The last case stores isSensor as true; the body must be solid all the same.
    EXPECT_FALSE(head.b2()->GetFixtureList()->IsSensor()) << shape;
    EXPECT_LE(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_TRUE(drives(car, 10)) << shape;
    car.destroyTrain();
    // destroyTrain leaves the group in place, so it is removed here before the next case makes its
    // own.
    car.group->removeSelf();
  }
}

TEST_F(Car, AMissingBodyPictureShowsTheTemplate) {
  testing::internal::CaptureStdout();
  car.create(record("head_gone"), knownShape(), 0, -68);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(car.head->name, "g1");
  EXPECT_NE(out.find("head_gone.png is missing"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  // The shape document is sound, so the body keeps its two fixtures under the template's picture.
  EXPECT_EQ(body(car.head).fixtureCount(), 2);
  EXPECT_TRUE(drives(car));
}

TEST_F(Car, NoRecordGivesAnEmptyGroup) {
  testing::internal::CaptureStdout();
  car.create(nullptr, knownShape(), 0, -68);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(car.group);
  // Without a record the group is empty but not null, so a caller can still use it.
  EXPECT_EQ(car.group->numChildren(), 0u);
  EXPECT_TRUE(car.tMsg.empty());
}

TEST_F(Car, OddShapesNeverStopThePhysicsWorld) {
  json shape = knownShape();
  // A reference into shape, so the entries pushed below land in the document that create receives.
  json& params = shape["head"]["shapeMsg"]["params"];
  const json odd[] = {
      {{"shape", {0, 0, 10, 0, 20, 0, 30, 0}}},                           // in a line
      {{"shape", {0, 0, 0, 0, 0, 0, 0, 0}}},                              // one point
      {{"shape", {0, 0, 1e-4, 0, 1e-4, 1e-4, 0, 1e-4}}},                  // far too small
      {{"shape", {-1e12, -1e12, 1e12, -1e12, 1e12, 1e12, -1e12, 1e12}}},  // far too large
      {{"shape", {0, 0, 10, 10, 10, 0, 0, 10}}},                          // crossing itself
      {{"shape", {0, 0, 10, 0, 10, 10}}},                                 // a triangle
      {{"shape", {0, 0, 40, 0, 40, 40, 20, 5, 0, 40, -10, 20, 5, 10, 30, 30, 2, 3, 9, 9}}},
      {{"shape", {0, 0, 10}}},                      // odd length
      {{"shape", {"a", 0, 10, 0, 10, 10, 0, 10}}},  // not numbers
      {{"shape", {NAN, 0, 10, 0, 10, 10, 0, 10}}},  // not finite
      {{"shape", "square"}},
      {{"noShape", true}},
      42,
  };
  // The odd entries follow the nine good cells, whose two boxes must survive; hence at least 2
  // fixtures below.
  for (const json& o : odd) params.push_back(o);
  // Four more stickers: an unknown name, positions that are missing or of the wrong type, and
  // scales that are negative, huge and tiny.
  shape["head"]["paster"].push_back({{"name", "paster99"}, {"pos", {{"x", 0}, {"y", 0}}}});
  shape["head"]["paster"].push_back({{"name", "paster2"}, {"scale", -3}, {"pos", "here"}});
  shape["head"]["paster"].push_back(
      {{"name", "paster3"}, {"scale", 1e9}, {"rotation", 1e30}, {"pos", {{"x", 1e12}, {"y", 0}}}});
  shape["head"]["paster"].push_back({{"name", "paster4"}, {"scale", 1e-9}});
  shape["head"]["wheel1"]["width"] = -80;
  shape["head"]["wheel2"] = "round";
  testing::internal::CaptureStdout();
  car.create(record(), shape, 0, -68);
  testing::internal::GetCapturedStdout();
  EXPECT_GE(body(car.head).fixtureCount(), 2);
  // Two from knownShape and the four above: even paster99 keeps its place in the list.
  EXPECT_EQ(car.pasterList.size(), 6u);
  // Twice the usual number of steps gives a bad shape longer to show itself.
  EXPECT_TRUE(drives(car, 120));
}

TEST_F(Car, ABodyNeverHasMoreCellsThanThePaintGridHolds) {
  // Every cell of the 46 x 27 grid over the 460 x 270 canvas, top-left corners in designer units.
  json grid = json::array();
  // 46 columns by 27 rows make 1242 cells.
  for (int x = -230; x < 230; x += 10)
    for (int y = -135; y < 135; y += 10) grid.push_back(cell(x, y));
  ASSERT_EQ(grid.size(), 1242u);
  json copies = json::array(), twice = grid, outside = json::array(), mixed = json::array();
  for (int i = 0; i < 32000; ++i) copies.push_back(cell(0, 0));
  for (const json& c : grid) twice.push_back(c);
  // One cell past each side and one far off. cell(0, 130) reaches down to 140, past the lower edge
  // at 135.
  for (const json& c : {cell(230, 0), cell(-240, 0), cell(0, 130), cell(0, -145), cell(1e6, 0)})
    outside.push_back(c);
  // Eight entries in the end, of which two are kept: the second cell(0, 0) repeats the first.
  mixed.push_back(cell(0, 0));
  for (const json& c : outside) mixed.push_back(c);
  mixed.push_back(cell(0, 0));
  mixed.push_back(cell(10, 0));
  struct Case {
    const char* what;
    json params;
    size_t kept;
  };
  const Case cases[] = {
      {"one cell 32000 times", copies, 1},
      {"every grid cell", grid, 1242},
      {"every grid cell twice", twice, 1242},
      {"only cells beyond the canvas", outside, 0},
      {"copies and cells beyond among good ones", mixed, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reading rewrites the points in place, so it gets a copy and c.params stays as it is for the
    // car below.
    json params = c.params;
    std::vector<BodyCell> read = readBodyCells(params, 0, 0, nullptr);
    int dropped = -1;
    const eng::Box area{-57.5, -33.75, 57.5, 33.75};  // the canvas at a quarter of its size
    const std::vector<BodyCell> kept = cellsOnPaintGrid(read, area, 1242, &dropped);
    EXPECT_EQ(kept.size(), c.kept);
    EXPECT_EQ(dropped, static_cast<int>(c.params.size() - c.kept));

    json shape = knownShape();
    shape["head"]["shapeMsg"]["params"] = c.params;
    std::vector<std::string> printed;
    // The sink writes to a list local to this case, so the former sink goes back right after
    // create.
    eng::PrintSink previous =
        eng::setPrintSink([&](const std::string& l) { printed.push_back(l); });
    car.create(record(), shape, 0, -68);
    eng::setPrintSink(previous);
    const std::string line = "Car: " + std::to_string(c.params.size() - c.kept) +
                             " body cells of head_1 repeat or lie outside the paint grid and are "
                             "left out";
    // One line for all the dropped cells together, and none when nothing is left out.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), line), c.kept == c.params.size() ? 0 : 1);
    // The car must drive even where no cell was kept.
    EXPECT_TRUE(drives(car, 30));
    car.destroyTrain();
  }
  // The cap counts cells kept: a grid's worth, then nothing more however many new ones follow.
  json params = grid;
  std::vector<BodyCell> read = readBodyCells(params, 0, 0, nullptr);
  int dropped = 0;
  // New cells past the cap count as dropped too: 1242 - 100 = 1142.
  EXPECT_EQ(cellsOnPaintGrid(read, {-57.5, -33.75, 57.5, 33.75}, 100, &dropped).size(), 100u);
  EXPECT_EQ(dropped, 1142);
}

}  // namespace
