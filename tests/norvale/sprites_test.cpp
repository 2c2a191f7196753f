// Level sprites: sheet frames, texture properties, bodies, fixtures with flips, custom classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/norvale/nodes/norvale_loader.h"
#include "tests/norvale/nv_test_util.h"

namespace {

// Checks how sprites are built from a level document: the sheet frame they show, what happens
// without a picture or an animation, and how scales and flips shape the fixtures of their bodies.
// Most tests load basic.pnvs, fetch a sprite by its unique name and read the fields that loading
// filled in. Bodies are made on request, by passing a description to createPhysicObjectForSprite,
// and no test here steps the world. The path checks at the end need no level and therefore use a
// plain TEST.
class Sprites : public NorvaleTest {};

TEST_F(Sprites, FrameComesFromTheSheetEntryOrFallsBackToTheFirst) {
  auto l = load("basic.pnvs");
  auto box = l->spriteWithUniqueName("plain");
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->imageSheet);
  EXPECT_EQ(box->imageSheet->numFrames(), 5);
  // Pixel frames are shown at a quarter of their size; the sheet's content size likewise.
  EXPECT_DOUBLE_EQ(box->width, 16);
  EXPECT_DOUBLE_EQ(box->height, 8);
  EXPECT_DOUBLE_EQ(box->sheetW, 128);
  EXPECT_DOUBLE_EQ(box->sheetH, 64);
  EXPECT_EQ(box->myImageFile, "Levels/sprites/objects.png");
  EXPECT_EQ(box->shownSheetFrame, box->myFrame);
  // A sprite whose name has no entry in the sheet shows frame 1, as frame numbers count from 1.
  EXPECT_EQ(l->spriteWithUniqueName("lost")->myFrame, 1);
  EXPECT_EQ(box->pxSpriteName.value_or(""), "box");
  EXPECT_EQ(box->nvNodeType, "NVSprite");
}

TEST_F(Sprites, NoSpriteWithoutItsSheetPicture) {
  // The capture has to be open before the load, because missing pictures are reported while the
  // sprites are being built.
  PrintCapture out;
  auto l = load("basic.pnvs");
  EXPECT_FALSE(l->spriteWithUniqueName("nopicture"));
  auto walker = l->spriteWithUniqueName("walker");
  ASSERT_TRUE(walker);
  // The walker sprite itself is kept; only the animation named fade is absent from its list.
  for (const auto& a : walker->nvAnimationNodes) EXPECT_NE(a->nvUniqueName, "fade");
  for (const char* path : {"Levels/sprites/nopicture.png", "Levels/sprites/gone.png"})
    EXPECT_NE(std::find(out.lines.begin(), out.lines.end(),
                        std::string("Norvale: sheet image ") + path + " was not found"),
              out.lines.end())
        << path;
}

TEST_F(Sprites, AnAnimationThatCannotBeFoundFallsBackToTheSheetPicture) {
  // The level is loaded for its context only; the sprite under test is described by hand below.
  auto l = load("basic.pnvs");
  auto text = [](const char* v) { return NVObject(std::string(v), NV_OBJECT_TYPE::STRING_TYPE); };
  auto info = NVDictionary::emptyDictionary();
  info->setObjectForKey(text("NVSprite"), "NodeType");
  info->setObjectForKey(text("still"), "UniqueName");
  info->setObjectForKey(text("box"), "PXSpriteName");
  info->setObjectForKey(text("objects"), "PXSheetName");
  info->setObjectForKey(text("objects.pxs"), "PXSceneName");
  info->setObjectForKey(text("objects.png"), "SheetImage");
  auto anim = NVDictionary::emptyDictionary();
  // Sprite, sheet and document names above can all be found, and only the animation name cannot,
  // so what is left to show is the sheet frame.
  anim->setObjectForKey(text("nosuchanim"), "AnimName");
  info->setObjectForKey(NVObject(anim, NV_OBJECT_TYPE::NV_DICT_TYPE), "AnimationsProperties");
  PrintCapture out;
  auto s = NVSprite::spriteWithDictionary(info, l->context());
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->isAnimated());
  EXPECT_FALSE(s->nvActiveAnimNode);
  ASSERT_TRUE(s->imageSheet);
  EXPECT_EQ(s->shownSheetFrame, s->myFrame);
  const std::vector<std::string> want = {
      "Could not find info for animation named nosuchanim in document named objects.pxs",
      "ERROR: Animation info is nil. Probably animation could not be found.",
      "ERROR: Probably Pixmoor document where this animation was created is in older format. "
      "Open it with latest version of Pixmoor and re-save it."};
  // Only the first three lines are compared, and more may follow. The size is asserted first
  // because begin() + 3 would otherwise run past the end of a shorter list.
  ASSERT_GE(out.lines.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(out.lines.begin(), out.lines.begin() + 3), want);
  // The sprite was made directly and not by the loader, so the test removes it itself.
  s->removeSelf();
}

// One sprite of basic.pnvs, the scales it should have and the fixture that should come of them.
// The points are flat x, y pairs relative to the sprite, and radius is looked at only when there
// are no points.
struct FixtureCase {
  const char* sprite;
  double xScale, yScale;
  std::vector<double> points;  // empty: a circle
  double radius;
};

// Fixture points come out multiplied by the sprite's signed scales. Against plain's (10, -10),
// (10, 0), (0, 0), a scale of -1 in x mirrors each x and lists the points backwards, because one
// mirroring turns the winding around. With -2 and -0.5 the corner (10, -10) becomes (-20, 5) and
// the order stays plain's, as two mirrorings cancel out. The circle's radius stays positive under
// a negative scale.
TEST_F(Sprites, FixtureOutlinesFollowScalesFlipsAndWinding) {
  auto l = load("basic.pnvs");
  const std::vector<FixtureCase> cases = {
      {"plain", 1, 1, {10, -10, 10, 0, 0, 0}, 0},
      // One flip: mirrored, and the point order reversed back to the document's.
      {"flipx", -1, 1, {0, 0, -10, 0, -10, -10}, 0},
      // Both flips: mirrored on both axes, order reversed only once.
      {"flipboth", -2, -0.5, {-20, 5, -20, 0, 0, 0}, 0},
      {"round", -2, 1, {}, 20},
      {"rect", 2, 3, {-8, 15, -8, -3, 12, -3, 12, 15}, 0},
  };
  for (const auto& c : cases) {
    auto s = l->spriteWithUniqueName(c.sprite);
    ASSERT_TRUE(s) << c.sprite;
    EXPECT_DOUBLE_EQ(s->xScale, c.xScale) << c.sprite;
    EXPECT_DOUBLE_EQ(s->yScale, c.yScale) << c.sprite;
    EXPECT_DOUBLE_EQ(s->nvScaleWidth, c.xScale) << c.sprite;
    EXPECT_DOUBLE_EQ(s->nvScaleHeight, c.yScale) << c.sprite;
    s->createPhysicObjectForSprite(s->spriteInfo);
    ASSERT_EQ(s->nvBodyParts.size(), 1u) << c.sprite;
    const auto& part = s->nvBodyParts[0];
    if (c.points.empty()) {
      EXPECT_EQ(part.shape, eng::ShapeKind::Circle) << c.sprite;
      EXPECT_DOUBLE_EQ(part.radius, c.radius) << c.sprite;
    } else {
      // The lists are compared in order, so a wrong winding fails just as a wrong position does.
      EXPECT_EQ(part.points, c.points) << c.sprite;
    }
    EXPECT_DOUBLE_EQ(part.friction, 0.5) << c.sprite;
    ASSERT_NE(eng::bodyOf(*s), nullptr) << c.sprite;
    EXPECT_EQ(eng::bodyOf(*s)->type(), eng::BodyType::Dynamic) << c.sprite;
  }
}

TEST_F(Sprites, BodiesTakeThePositionAtRequestAndRebuildFromScratch) {
  auto l = load("basic.pnvs");
  auto s = l->spriteWithUniqueName("plain");
  EXPECT_EQ(eng::bodyOf(*s), nullptr);
  EXPECT_FALSE(s->nvFixtures.has_value());
  // The sprite is moved after loading and before the request, so a body placed from the document's
  // position would end up 1000 units off.
  s->x += 1000;
  s->createPhysicObjectForSprite(s->spriteInfo);
  ASSERT_TRUE(s->nvFixtures.has_value());
  ASSERT_EQ(s->nvFixtures->size(), 1u);
  auto first = s->nvFixtures->front();
  // The tolerance leaves room for the centre of mass, which is not the sprite's origin: plain's
  // triangle has its centroid at x = (10 + 10 + 0) / 3, about 6.7.
  EXPECT_NEAR(eng::bodyOf(*s)->worldCenter().x, 1100, 10);
  s->createPhysicObjectForSprite(s->spriteInfo);
  ASSERT_EQ(s->nvFixtures->size(), 1u);
  // A second request replaces the fixture instead of adding one: the entry is a different one and
  // the count stays at 1.
  EXPECT_NE(s->nvFixtures->front(), first);
  EXPECT_EQ(eng::bodyOf(*s)->fixtureCount(), 1);

  auto none = l->spriteWithUniqueName("nobody");
  none->createPhysicObjectForSprite(none->spriteInfo);
  EXPECT_EQ(eng::bodyOf(*none), nullptr);
  // Without a body the optional stays unset; it does not hold an empty list.
  EXPECT_FALSE(none->nvFixtures.has_value());

  // Rebuilt from a description of "Type" 3, the old body goes before the type is looked at.
  s->createPhysicObjectForSprite(none->spriteInfo);
  EXPECT_EQ(eng::bodyOf(*s), nullptr);
  EXPECT_FALSE(s->nvFixtures.has_value());
  // The new description is recorded even though no body came of it.
  EXPECT_EQ(s->nvPhysicalInfo, none->spriteInfo->dictForKey("PhysicProperties"));
}

TEST_F(Sprites, SheetEntryPhysicsReplaceTheNodesWhenHandledThere) {
  auto l = load("basic.pnvs");
  auto s = l->spriteWithUniqueName("handled");
  s->createPhysicObjectForSprite(s->spriteInfo);
  auto b = eng::bodyOf(*s);
  ASSERT_NE(b, nullptr);
  // Body type, bullet flag, density, outline and fixture name are all taken from the sheet entry
  // here, not from the node. The outline is a 12 by 4 box centred on the sprite.
  EXPECT_EQ(b->type(), eng::BodyType::Kinematic);
  EXPECT_TRUE(b->isBullet());
  ASSERT_EQ(s->nvBodyParts.size(), 1u);
  EXPECT_DOUBLE_EQ(s->nvBodyParts[0].density, 3);
  EXPECT_EQ(s->nvBodyParts[0].points, (std::vector<double>{-6, 2, -6, -2, 6, -2, 6, 2}));
  EXPECT_EQ(s->nvFixtures->front()->nvFixtureName, "sheetbox");
}

TEST_F(Sprites, UnnamedSpritesGetConsecutiveNumbers) {
  auto l = load("basic.pnvs");
  std::vector<int> numbers;
  const std::string prefix = "UntitledSprite_";
  for (const auto& s : l->allSprites())
    if (s->nvUniqueName.rfind(prefix, 0) == 0)
      numbers.push_back(std::stoi(s->nvUniqueName.substr(prefix.size())));
  ASSERT_EQ(numbers.size(), 2u);
  // Only the difference is checked, so the test holds whatever number the counting starts from.
  EXPECT_EQ(numbers[1], numbers[0] + 1);
}

TEST_F(Sprites, CustomClassOnlyForItsOwnName) {
  auto l = load("basic.pnvs");
  auto classy = l->spriteWithUniqueName("classy");
  ASSERT_TRUE(classy->userInfo());
  EXPECT_EQ(classy->userInfoClassName(), "nvClass");
  EXPECT_EQ(classy->userInfo()->sudu, "12");
  // The whole object is compared, so a property that is added, dropped or renamed fails here.
  EXPECT_EQ(classy->userInfo()->properties(), (nlohmann::json{{"showtime", ""},
                                                              {"hidetime", ""},
                                                              {"rollSpeed", ""},
                                                              {"shanx", ""},
                                                              {"sudu", "12"},
                                                              {"zyou", ""},
                                                              {"time", ""}}));
  // Sprites without this class return null, so a caller has to test the pointer before using it.
  EXPECT_EQ(l->spriteWithUniqueName("otherclass")->userInfo(), nullptr);
  EXPECT_EQ(l->spriteWithUniqueName("plain")->userInfo(), nullptr);
}

TEST_F(Sprites, RemovalClearsTheSpriteAndItsBody) {
  auto l = load("basic.pnvs");
  auto s = l->spriteWithUniqueName("plain");
  s->createPhysicObjectForSprite(s->spriteInfo);
  s->removeSelf();
  EXPECT_TRUE(s->removed());
  EXPECT_EQ(eng::bodyOf(*s), nullptr);
  // Removal clears the name, so a lookup passes over this sprite. The next line finds a second
  // sprite named plain, at x 310.
  EXPECT_EQ(s->nvUniqueName, "");
  EXPECT_EQ(l->spriteWithUniqueName("plain")->x, 310);
}

TEST(NorvaleSettingsPaths, VariantsAndSafeNames) {
  NVLevelContext c;
  EXPECT_EQ(imageFileWithFolder(c, "R-road_road.png"), "Levels/sprites/R-road_road.png");
  (*c.settings.imagesSubfolder)["R-road_wood"] = "-night";
  // The entry is looked up by the picture's name without its extension, and its value goes in just
  // before the extension.
  EXPECT_EQ(imageFileWithFolder(c, "R-road_wood.png"), "Levels/sprites/R-road_wood-night.png");
  // A new context has a map of its own, so the entry added to c does not show up here.
  EXPECT_EQ(imageFileWithFolder(NVLevelContext(), "R-road_wood.png"),
            "Levels/sprites/R-road_wood.png");
  c.settings.imagesSubfolder.reset();
  // Without any map the folder is left off as well, and the name comes back unchanged.
  EXPECT_EQ(imageFileWithFolder(c, "any.png"), "any.png");
  for (const char* ok : {"a.png", "sprites/a.png", "a..b.png", ".hidden"})
    EXPECT_TRUE(nv_isSafeFileName(ok)) << ok;
  // A ".." is refused as a whole path part, even in "a/..", which would not leave the folder, but
  // two dots inside a name such as "a..b.png" pass. Empty names, absolute paths, drive prefixes
  // and backslashes are refused too.
  for (const char* bad : {"", "/etc/passwd", "../x.png", "a/../../x", "..", "a/..", "C:x", "a\\b"})
    EXPECT_FALSE(nv_isSafeFileName(bad)) << bad;
}

}  // namespace
