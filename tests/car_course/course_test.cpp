// Course assembly: three documents side by side, bodies at their final place, hazards, foreground
// pieces, the goal house, the backdrop, the level table, and documents that cannot be used.
#include "game/levels/course.h"

#include <box2d/box2d.h>

#include <fstream>

#include "engine/physics/physics.h"
#include "engine/runtime/assert.h"
#include "game/levels/level_config.h"
#include "tests/car_course/car_course_fixture.h"
#include "tests/car_course/course_docs.h"

namespace {

// Builds small courses from documents written to a scratch folder and checks what assembly makes
// of them. SetUp writes a head, a level and an end document, assemble() joins them into a Course,
// and the tests then read its loaders, sprites, bodies and foreground. Hazard contacts reach the
// shared hazards list through onHazard while physics steps run. Tests that place layers first
// create a view, and the restart test sets the Game state before it assembles.
class Course_ : public CarCourseTest {
 protected:
  // The base SetUp runs before the documents are written. Piece widths are the x scale times 64,
  // so scale 10 gives 640 units and h1, centred at 1180, ends at 1500.
  void SetUp() override {
    CarCourseTest::SetUp();
    writeRoadSheet(levels());
    // Head: 1500 wide (pieces centred at 320 and 1180, 640 wide each... the second ends at 1500).
    writeCourseDoc(levels() / "levelhead.pnvs", {{"h0", 320, 268, 10, 1, 0, 0},
                                                 {"h1", 1180, 268, 10, 1, 1, 0},
                                                 {"hfront", 600, 250, 1, 1, 2, 3}});
    // Level 1's document: a hazard, a foreground piece and a dynamic box over the hazard.
    writeCourseDoc(levels() / "level12.pnvs", {{"m0", 320, 268, 10, 1, 0, 0},
                                               {"mhazard", 100, 240, 1, 1, 1, 0},
                                               {"mfront", 200, 250, 1, 1, 2, 3},
                                               {"mbox", 100, 200, 0.5, 1, 0, 2}});
    // End: one piece 1870 wide with its top at y = 20, so it ends at x = 4000 once placed.
    writeCourseDoc(levels() / "levelend.pnvs",
                   {{"e0", 935, 28, 1870.0 / 64, 1, 1, 0}, {"efront", 50, 28, 1, 1, 2, 3}});
  }
  std::filesystem::path levels() const { return courseFolder() / "Levels"; }
  Course assemble(int n) { return assembleCourse(n, onHazard, courseFolder().string()); }
  // Turns the body's position from metres into scene units so that it can be compared with sprite
  // coordinates. The object must already have a body.
  static eng::Point bodyAt(const eng::DisplayObject& o) {
    b2Vec2 p = eng::bodyOf(o)->b2()->GetPosition();
    return {p.x * eng::physics::kUnitsPerMetre, p.y * eng::physics::kUnitsPerMetre};
  }
  std::vector<std::string> hazards;
  HazardHandler onHazard = [this](NVSprite& s, const eng::CollisionEvent&) {
    hazards.push_back(s.nvUniqueName);
  };
};

TEST_F(Course_, DocumentsFollowEachOtherOverlappingByFiveUnits) {
  Course c = assemble(1);
  ASSERT_TRUE(c.ok());
  ASSERT_EQ(c.loaders.size(), 3u);
  EXPECT_EQ(Game->roadID, 1);
  EXPECT_TRUE(c.loaders[0]->spriteWithUniqueName("h0"));
  EXPECT_TRUE(c.loaders[1]->spriteWithUniqueName("m0"));
  EXPECT_TRUE(c.loaders[2]->spriteWithUniqueName("e0"));
  // The head ends at 1500, so the middle document moves right by 1495, its bodies with it.
  NVSpritePtr m0 = c.loaders[1]->spriteWithUniqueName("m0");
  // The sprite's x is exact, while Box2D keeps positions as floats in metres, hence the tolerance
  // on the body checks below.
  EXPECT_DOUBLE_EQ(m0->x, 320 + 1495);
  EXPECT_NEAR(bodyAt(*m0).x, 320 + 1495, 1e-3);
  EXPECT_NEAR(bodyAt(*m0).y, 268, 1e-3);
  // The middle ends at 1495 + 640; the end document starts 5 units before.
  NVSpritePtr e0 = c.loaders[2]->spriteWithUniqueName("e0");
  // m0 now ends at 2135, so the end document is moved by 2130 and its 1870-wide piece reaches
  // 4000.
  EXPECT_DOUBLE_EQ(e0->x, 935 + 2135 - 5);
  for (auto& l : c.loaders) EXPECT_EQ(l->mainLayer, l->mainNVLayer);
  removeCourse(c);
}

TEST_F(Course_, OnlyTheLevelsOwnTagOneSpritesAreHazards) {
  Course c = assemble(1);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.loaders[1]->spriteWithUniqueName("mhazard")->fields.value("typeName", ""), "danger");
  // h1 and e0 carry tag 1 as well, but they come from the shared head and end documents, so they
  // get no type name.
  EXPECT_FALSE(c.loaders[0]->spriteWithUniqueName("h1")->fields.contains("typeName"));
  EXPECT_FALSE(c.loaders[2]->spriteWithUniqueName("e0")->fields.contains("typeName"));
  // The box falls onto the hazard: the handler hears of it.
  for (int i = 0; i < 60 && hazards.empty(); ++i) eng::physics::step();
  // The box starts with its centre 40 units above the hazard's and both move by the same 1495, so
  // it still lands there within the 60 steps.
  ASSERT_FALSE(hazards.empty());
  EXPECT_EQ(hazards.front(), "mhazard");
  removeCourse(c);
}

TEST_F(Course_, TagTwoSpritesOfEveryDocumentAreInTheForeground) {
  Course c = assemble(1);
  ASSERT_TRUE(c.ok());
  std::vector<std::string> names;
  for (const auto& o : c.foreground->children())
    names.push_back(dynamic_cast<NVSprite&>(*o).nvUniqueName);
  // The order counts too: foreground pieces are children in document order, head, level, end.
  EXPECT_EQ(names, (std::vector<std::string>{"hfront", "mfront", "efront"}));
  removeCourse(c);
}

TEST_F(Course_, ARestartAssemblesTheLevelBeingDriven) {
  // File names do not follow level numbers: level 1 reads level12.pnvs, and level 7 needs
  // level5.pnvs here, which SetUp does not write.
  std::filesystem::copy_file(levels() / "level12.pnvs", levels() / "level5.pnvs");
  Game->roadID = 7;
  // With the restart flag set, the 3 passed to assemble() gives way to the 7 in roadID; otherwise
  // the argument decides, as in the first test.
  Game->isRestarted = true;
  Course c = assemble(3);
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.level, 7);
  EXPECT_EQ(Game->roadID, 7);
  removeCourse(c);
}

TEST_F(Course_, GoalHouseStandsNearTheEnd) {
  Course c = assemble(1);
  ASSERT_TRUE(c.ok());
  CameraPtr cam = createView(3);
  placeMainLayers(c, *cam, {0, 0});
  eng::ObjectPtr house = placeGoalHouse(c, *cam);
  ASSERT_TRUE(house);
  eng::Box b = house->localTransform().applyBox(house->localBounds());
  // y grows downwards, so yMax is the bottom edge of the house after its scale is applied.
  EXPECT_NEAR(b.yMax, 100, 1e-9);
  // The road ends at x = 4000, so the centre of the house stands 900 units before it.
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 3100, 1e-9);
  EXPECT_EQ(house->xScale, 3);
  EXPECT_EQ(cam->layer(1)->at(0), house);  // behind the documents
  // Three main layers plus the house.
  EXPECT_EQ(cam->layer(1)->numChildren(), 4u);
  removeCourse(c);
}

TEST_F(Course_, ViewOffsetShiftsEveryMainLayer) {
  Course c = assemble(1);
  ASSERT_TRUE(c.ok());
  CameraPtr cam = createView(3);
  placeMainLayers(c, *cam, {-100, 72});
  for (auto& l : c.loaders) {
    EXPECT_EQ(l->mainLayer->x, -100);
    EXPECT_EQ(l->mainLayer->y, 72);
    EXPECT_EQ(l->mainLayer->parent(), cam->layer(1).get());
  }
  removeCourse(c);
}

TEST_F(Course_, ADocumentThatCannotBeUsedLeavesNothingBehind) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"missing head", [&] { std::filesystem::remove(levels() / "levelhead.pnvs"); }},
      {"missing level", [&] { std::filesystem::remove(levels() / "level12.pnvs"); }},
      {"refused end", [&] { std::ofstream(levels() / "levelend.pnvs") << "<plist>nonsense"; }},
      {"no main layer",
       [&] {
         writeCourseDoc(levels() / "levelend.pnvs", {{"x", 0, 0, 1, 1, 0, 0}}, "OTHER");
       }},
  };
  bool fresh = true;
  for (const Case& k : cases) {
    if (!fresh) {
      // Each case damages the files, so later cases rebuild the fixture to leave just one fault in
      // place. The first case uses the SetUp that the test framework already ran.
      TearDown();
      SetUp();
    }
    fresh = false;
    auto probe = eng::newRect(0, 0, 5, 5, &eng::stage());
    // This body gives access to the physics world once assembly has failed. It counts as one
    // itself, so a body count of 1 means that no course body was left.
    eng::addBody(*probe, eng::BodyType::Static);
    k.spoil();
    testing::internal::CaptureStdout();
    Course c = assemble(1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(c.ok()) << k.what;
    EXPECT_TRUE(c.loaders.empty()) << k.what;
    EXPECT_NE(out.find("Course of level 1 cannot be built"), std::string::npos) << k.what;
    EXPECT_EQ(eng::bodyOf(*probe)->b2()->GetWorld()->GetBodyCount(), 1) << k.what;
    EXPECT_EQ(c.foreground->numChildren(), 0u) << k.what;
  }
}

TEST_F(Course_, LevelsOutsideTheTableCannotBeBuilt) {
  // Level numbers are the game's own: asking for one outside the table is a bug, built as nothing.
  int failed = 0;
  eng::AssertHandler old =
      eng::setAssertHandler([&](const std::string&, const char*, int) { ++failed; });
  Course c = assemble(50);
  // The temporary handler refers to the local counter, so the old one goes back before that
  // counter's scope ends.
  eng::setAssertHandler(std::move(old));
  EXPECT_EQ(failed, eng::kAssertionsOn ? 1 : 0);
  EXPECT_FALSE(c.ok());
}

TEST(LevelTable, RowsAndStars) {
  EXPECT_EQ(headRow().level, "levelhead.pnvs");
  EXPECT_EQ(endRow().level, "levelend.pnvs");
  EXPECT_EQ(levelRow(1)->level, "level12.pnvs");
  EXPECT_EQ(levelRow(12)->level, "level8.pnvs");
  EXPECT_EQ(levelRow(13)->level, "level13.pnvs");
  EXPECT_EQ(levelRow(49)->time3, 100);
  // The table ends at level 49; a lookup past it gives null instead of a row.
  EXPECT_EQ(levelRow(50), nullptr);
  struct Case {
    int level, seconds, stars;
  };
  // Time limits are inclusive: on level 3, 120 seconds still earns two stars and 121 earns one,
  // while 140 earns one and 141 none.
  for (Case c : {Case{3, 80, 3}, Case{3, 120, 2}, Case{3, 121, 1}, Case{3, 140, 1}, Case{3, 141, 0},
                 Case{1, 65, 3}, Case{12, 180, 1}, Case{12, 181, 0}})
    EXPECT_EQ(starsFor(c.level, c.seconds), c.stars) << c.level << " " << c.seconds;
  EXPECT_EQ(levelType(levelTypeOf(7)).music, 31);
  EXPECT_EQ(levelType(2).imagesSubfolder.size(), 9u);
}

}  // namespace
