// Layers, batches and curves: building order, lookups, removal; the loader around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "game/norvale/nodes/norvale_loader.h"
#include "game/norvale/nodes/nv_bezier.h"
#include "tests/norvale/nv_test_util.h"

namespace {

class Layers : public NorvaleTest {};

// Keeps order and duplicates, so tests can check the order of the walk and names that occur twice.
std::vector<std::string> names(const std::vector<NVSpritePtr>& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s->nvUniqueName);
  return out;
}

TEST_F(Layers, LookupsWalkNestedLayersAndBatches) {
  auto l = load("basic.pnvs");
  auto all = names(l->allSprites());
  ASSERT_EQ(all.size(), 18u);
  EXPECT_EQ(all[0], "plain");
  // The name "plain" occurs at places 0 and 11. The list keeps both sprites, while the lookup by
  // name below must give the one at x 100.
  EXPECT_EQ(std::vector<std::string>(all.begin() + 10, all.begin() + 14),
            (std::vector<std::string>{"deep", "plain", "b1", "b2"}));
  EXPECT_TRUE(l->spriteWithUniqueName("deep"));
  EXPECT_DOUBLE_EQ(l->spriteWithUniqueName("plain")->x, 100);
  EXPECT_EQ(names(l->spritesWithTag(2)), (std::vector<std::string>{"plain", "b1"}));
  // Zero is searched for like any other tag and doesn't stand for every sprite: b2 is found, deep
  // is not.
  auto zero = names(l->spritesWithTag(0));
  EXPECT_NE(std::find(zero.begin(), zero.end(), "b2"), zero.end());
  EXPECT_EQ(std::find(zero.begin(), zero.end(), "deep"), zero.end());
  EXPECT_EQ(l->layerWithUniqueName("MAIN_LAYER"), l->mainNVLayer);
  ASSERT_TRUE(l->layerWithUniqueName("INNER2"));
  // INNER2 lies two levels below the main layer, so the lookup has to go deeper than the direct
  // children.
  EXPECT_EQ(l->layerWithUniqueName("INNER2")->parent()->parent(), l->mainNVLayer.get());
  EXPECT_FALSE(l->layerWithUniqueName("nope"));
  EXPECT_FALSE(l->spriteWithUniqueName("missing"));
}

TEST_F(Layers, BatchesTakeSpritesOnlyAndNameThemselvesAfterTheirSheet) {
  // The capture has to exist before the load, as the messages are printed while the batch is being
  // built.
  PrintCapture out;
  auto l = load("basic.pnvs");
  NVBatch* batch = nullptr;
  for (const auto& c : l->mainNVLayer->children())
    if (auto b = dynamic_cast<NVBatch*>(c.get())) batch = b;
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->nvUniqueName, "objects");
  // Only the two sprites are in the batch; the curve and the layer listed with them were refused,
  // with one line each.
  EXPECT_EQ(batch->numChildren(), 2u);
  auto count = [&](const std::string& line) {
    return std::count(out.lines.begin(), out.lines.end(), line);
  };
  EXPECT_EQ(count("ERROR: Batch nodes should not have NVBezier as children."), 1);
  EXPECT_EQ(count("ERROR: Batch nodes should not have NVLayer as children."), 1);
}

TEST_F(Layers, ChildrenStackInDocumentOrderWithTheBackgroundAtTheBottom) {
  auto l = load("basic.pnvs");
  // A reference to the live child list, not a copy, so it follows later changes to the layer; it
  // is last used before the layer is removed.
  auto& kids = l->mainNVLayer->children();
  ASSERT_GT(kids.size(), 2u);
  EXPECT_EQ(kids[0], l->loadedBackgroundObj);
  // A display object's x is its centre here: 500 with a width of 1000 covers 0 to 1000.
  EXPECT_DOUBLE_EQ(l->loadedBackgroundObj->x, 500);
  EXPECT_DOUBLE_EQ(l->loadedBackgroundObj->width, 1000);
  EXPECT_EQ(nv_nodeOf(kids[1].get())->nvUniqueName, "plain");
  // The unknown node type is skipped: every child but the background is a node.
  EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](auto& c) { return !nv_nodeOf(c.get()); }),
            1);
  // This pointer keeps the background alive, so it can still be asked whether it was removed once
  // its layer is gone.
  auto bg = l->loadedBackgroundObj;
  l->mainNVLayer->removeSelf();
  EXPECT_TRUE(bg->removed());
  // The first call finds a background already removed along with its layer, the second finds none;
  // both must be harmless.
  l->removeBackgroundColor();
  l->removeBackgroundColor();
  EXPECT_FALSE(l->loadedBackgroundObj);
}

struct CurveCase {
  const char* name;
  size_t drawn;
  // The number of physics parts, which is independent of the number of drawn lines.
  size_t parts;  // 0: no body
  eng::ShapeKind kind;
};

TEST_F(Layers, CurvesDrawAndCollideAsTheirFlagsSay) {
  auto l = load("basic.pnvs");
  // A smooth curve is cut into 25 pieces, so the two in ground give 50, while steps has one piece
  // for each of its three straight lines. Drawing and colliding are separate: hidden has a body
  // but no lines, ghost has lines but no body, and tiles draws 25 lines but collides as two
  // polygons.
  const std::vector<CurveCase> cases = {
      {"ground", 50, 50, eng::ShapeKind::Segment}, {"steps", 3, 3, eng::ShapeKind::Segment},
      {"hidden", 0, 25, eng::ShapeKind::Segment},  {"ghost", 25, 0, eng::ShapeKind::Segment},
      {"tiles", 25, 2, eng::ShapeKind::Polygon},
  };
  for (const auto& c : cases) {
    NVBezier* curve = nullptr;
    for (const auto& o : l->mainNVLayer->children())
      if (auto b = dynamic_cast<NVBezier*>(o.get()); b && b->nvUniqueName == c.name) curve = b;
    ASSERT_NE(curve, nullptr) << c.name;
    EXPECT_EQ(curve->drawnSegments(), c.drawn) << c.name;
    EXPECT_EQ(curve->nvBodyParts.size(), c.parts) << c.name;
    // A body must exist exactly when there are parts, so ghost must have none at all rather than
    // an empty one.
    EXPECT_EQ(eng::bodyOf(*curve) != nullptr, c.parts > 0) << c.name;
    for (const auto& p : curve->nvBodyParts) {
      EXPECT_EQ(p.shape, c.kind) << c.name;
      EXPECT_EQ(p.filter.groupIndex, -1) << c.name;
      EXPECT_EQ(p.filter.maskBits, 5) << c.name;
    }
  }
}

TEST_F(Layers, CurveGeometry) {
  auto l = load("basic.pnvs");
  auto find = [&](const std::string& n) {
    for (const auto& o : l->mainNVLayer->children())
      if (auto b = dynamic_cast<NVBezier*>(o.get()); b && b->nvUniqueName == n) return b;
    // The cast gives both returns the same type, which the deduced return type of the lambda
    // requires.
    return static_cast<NVBezier*>(nullptr);
  };
  auto steps = find("steps");
  EXPECT_EQ(steps->nvBodyParts[2].points, (std::vector<double>{200, 280, 260, 290}));
  auto ground = find("ground");
  // The cubic through (0,300) (30,250) (70,250) (100,300) at t = 1/5 is (19.04, 276).
  EXPECT_NEAR(ground->nvBodyParts[4].points[2], 19.04, 1e-9);
  EXPECT_NEAR(ground->nvBodyParts[4].points[3], 276, 1e-9);
  // Compared exactly: neighbouring pieces must share the same point, so that no gap opens between
  // them.
  EXPECT_EQ(ground->nvBodyParts[5].points[0], ground->nvBodyParts[4].points[2]);
  // The last piece must end exactly on the curve's end point, without rounding error from the
  // steps.
  EXPECT_EQ(ground->nvBodyParts[49].points[2], 200);
  auto line = std::dynamic_pointer_cast<eng::Line>(ground->at(0));
  ASSERT_TRUE(line);
  EXPECT_DOUBLE_EQ(line->strokeWidth, 3);
  EXPECT_NEAR(line->stroke.r, 0.51, 1e-6);
  EXPECT_EQ(line->stroke.g, 0);
  EXPECT_EQ(line->stroke.b, 1);
  // Three corners as flat x and y pairs; the outline isn't closed by repeating the first corner.
  EXPECT_EQ(find("tiles")->nvBodyParts[1].points, (std::vector<double>{20, 0, 30, 0, 25, 8}));
}

// Compares addresses only and doesn't look into the object, though callers keep theirs alive so
// that the address can't be reused.
bool onStage(const eng::DisplayObject* o) {
  const auto& kids = eng::stage().children();
  return std::any_of(kids.begin(), kids.end(), [o](const auto& c) { return c.get() == o; });
}

TEST_F(Layers, LayersStartAtTheDisplayRootAndTheLastTopLevelOneIsMain) {
  auto l = load("twolayers.pnvs");
  ASSERT_TRUE(l->mainNVLayer);
  EXPECT_EQ(l->mainNVLayer->nvUniqueName, "MAIN_LAYER");
  EXPECT_EQ(l->mainNVLayer->parent(), &eng::stage());
  EXPECT_EQ(l->layerWithUniqueName("NESTED")->parent(), l->mainNVLayer.get());
  // The earlier top-level layer is built and stays at the root, outside every lookup; the
  // top-level batch is not built.
  EXPECT_FALSE(l->layerWithUniqueName("FIRST"));
  // Found by walking the stage, since the loader's lookups start at the main layer. Holding it by
  // shared pointer lets the test examine it after removal.
  std::shared_ptr<NVLayer> first;
  for (const auto& c : eng::stage().children()) {
    EXPECT_FALSE(dynamic_cast<NVBatch*>(c.get()));
    if (auto layer = std::dynamic_pointer_cast<NVLayer>(c); layer && layer->nvUniqueName == "FIRST")
      first = layer;
  }
  ASSERT_TRUE(first);
  ASSERT_EQ(first->numChildren(), 1u);
  auto floor = first->at(0);
  EXPECT_TRUE(eng::bodyOf(*floor));
  // Keeps the layer alive past removeSelf, so the pointer passed to onStage stays valid.
  auto main = l->mainNVLayer;
  l->removeSelf();
  EXPECT_FALSE(onStage(main.get()));
  // Removing the loader must also clear the earlier layer, although mainNVLayer doesn't lead to
  // it, and with it the sprite's body.
  EXPECT_FALSE(onStage(first.get()));
  EXPECT_TRUE(first->removed());
  EXPECT_TRUE(floor->removed());
  EXPECT_FALSE(eng::bodyOf(*floor));
}

TEST(LayerRemoval, ChildrenGoBottomFirstEachWithItsOwnRemoval) {
  struct Recorder : eng::Group {
    std::vector<int>* order = nullptr;
    int id = 0;
    void removeSelf() override {
      // Noted only while the object isn't yet removed, so a repeated call doesn't enter the same
      // id twice. The order pointer must be set before any removal.
      if (!removed()) order->push_back(id);
      eng::Group::removeSelf();
    }
  };
  auto layer = std::make_shared<eng::Group>();
  std::vector<int> order;
  std::vector<std::shared_ptr<Recorder>> kids;
  for (int i = 0; i < 3000; ++i) {
    auto r = std::make_shared<Recorder>();
    r->order = &order;
    r->id = i;
    // Gives each group a child of its own, so the test can tell whether the group's own removal
    // ran and emptied it.
    eng::newRect(0, 0, 1, 1, r.get());
    layer->insert(r);
    // Holding the groups here lets them be checked after the layer has let go of them.
    kids.push_back(r);
  }
  nv_removeChildren(*layer);
  EXPECT_EQ(layer->numChildren(), 0u);
  // Together with the next check this shows the order: as many entries as children, with ids
  // rising from the bottom child, which was inserted first.
  ASSERT_EQ(order.size(), kids.size());
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  for (const auto& r : kids) {
    EXPECT_TRUE(r->removed());
    EXPECT_EQ(r->parent(), nullptr);
    EXPECT_EQ(r->numChildren(), 0u);
  }
}

TEST_F(Layers, DocumentsAreFoundInTheLevelsFolderFirst) {
  EXPECT_EQ(load("basic.pnvs")->mainNVLayer->nvUniqueName, "MAIN_LAYER");
  EXPECT_EQ(load("toponly.pnvs")->mainNVLayer->nvUniqueName, "TOP_ONLY");
}

struct RefusalCase {
  const char* file;
  std::vector<std::string> lines;
};

TEST_F(Layers, RefusedDocumentsLeaveAnEmptyLoader) {
  const std::string mainMsg =
      "Norvale Error: Main Layer has not been created yet. Call this method after you have loaded "
      "the level";
  const std::vector<RefusalCase> cases = {
      {"nosuch.pnvs", {"NORVALE ERROR: Level file not found."}},
      {"wronghead.pnvs", {"This file was not created with Norvale or file is damaged."}},
      {"", {"Invalid level file given!", "NORVALE ERROR: Level file not found."}},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so its lines start out empty.
    PrintCapture out;
    auto l = NorvaleLoader::initWithContentOfFile(c.file, testData() + "/Levels", *context_);
    EXPECT_FALSE(l->hasDocument()) << c.file;
    // On a loader without a document these two calls must do nothing and print nothing; the line
    // added below comes from allSprites alone.
    l->instantiateObjects();
    l->createAllJoints();
    // A copy, because the case is const and the main layer line still has to be added.
    auto want = c.lines;
    EXPECT_TRUE(l->allSprites().empty());
    want.push_back(mainMsg);
    EXPECT_EQ(out.lines, want) << c.file;
    l->removeSelf();
  }
}

TEST_F(Layers, LookupsBeforeBuildingPrintTheMainLayerMessage) {
  // The document is read but instantiateObjects isn't called, so there is no main layer yet.
  auto l = NorvaleLoader::initWithContentOfFile("basic.pnvs", testData(), *context_);
  PrintCapture out;
  EXPECT_TRUE(l->allSprites().empty());
  EXPECT_FALSE(l->spriteWithUniqueName("plain"));
  // One line for each of the two lookups; removing the background afterwards must add none.
  EXPECT_EQ(out.lines.size(), 2u);
  l->removeBackgroundColor();
  EXPECT_EQ(out.lines.size(), 2u);
}

TEST_F(Layers, LoadersSideBySideNeverCross) {
  auto a = load("joints.pnvs");
  auto b = load("joints.pnvs");
  ASSERT_NE(a->spriteWithUniqueName("A"), b->spriteWithUniqueName("A"));
  // Joints connect bodies, so the sprites of both loaders get theirs before any joint is made.
  for (auto* l : {a.get(), b.get()})
    for (const auto& s : l->allSprites()) s->createPhysicObjectForSprite(s->spriteInfo);
  a->createAllJoints();
  b->createAllJoints();
  // Held separately so that the joints can be checked after their loaders are removed.
  auto ja = a->loadedJoints.at("pivot"), jb = b->loadedJoints.at("pivot");
  EXPECT_EQ(ja->nvSpriteA, a->spriteWithUniqueName("A"));
  EXPECT_EQ(jb->nvSpriteA, b->spriteWithUniqueName("A"));
  // Taken before the removals, because b can't be asked for its sprite once it has been emptied.
  auto spriteB = b->spriteWithUniqueName("B");
  a->removeSelf();
  // Removing a must clear its own physics joint, while the joint of the same name in b stays
  // alive.
  EXPECT_FALSE(ja->physicsJoint);
  ASSERT_TRUE(jb->physicsJoint);
  EXPECT_TRUE(jb->physicsJoint->alive());
  EXPECT_FALSE(spriteB->removed());
  EXPECT_TRUE(b->spriteWithUniqueName("C"));
  b->removeSelf();
  EXPECT_TRUE(spriteB->removed());
  EXPECT_TRUE(b->loadedJoints.empty());
}

}  // namespace

namespace {

// Keys are set only for names that aren't empty, so an unnamed node lacks the key altogether
// instead of holding an empty string.
NVDictionaryPtr node(const std::string& type, const std::string& uniqueName = "",
                     const std::string& sheetName = "") {
  auto d = NVDictionary::emptyDictionary();
  d->setObjectForKey(NVObject(type, NV_OBJECT_TYPE::STRING_TYPE), "NodeType");
  if (!uniqueName.empty())
    d->setObjectForKey(NVObject(uniqueName, NV_OBJECT_TYPE::STRING_TYPE), "UniqueName");
  if (!sheetName.empty())
    d->setObjectForKey(NVObject(sheetName, NV_OBJECT_TYPE::STRING_TYPE), "SheetName");
  return d;
}

int counterOf(const std::string& name, const std::string& prefix) {
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
  // Reads the number behind the prefix, so "UntitledLayer_7" gives 7; stoi throws if no digits
  // follow.
  return std::stoi(name.substr(prefix.size()));
}

TEST(LayerNames, UnnamedLayersAndBatchesCountSeparately) {
  PrintCapture quiet;
  auto c = testContext();
  auto l1 = NVLayer::layerWithDictionary(node("NVLayer"), c);
  auto b1 = NVBatch::batchWithDictionary(node("NVBatch"), c);
  // Layers and batches are made in turn, so a shared counter would raise each number by 2 instead
  // of 1. Only differences are checked, because other tests in the same process may already have
  // moved the counters.
  auto l2 = NVLayer::layerWithDictionary(node("NVLayer"), c);
  auto b2 = NVBatch::batchWithDictionary(node("NVBatch"), c);
  EXPECT_EQ(counterOf(l2->nvUniqueName, "UntitledLayer_"),
            counterOf(l1->nvUniqueName, "UntitledLayer_") + 1);
  EXPECT_EQ(counterOf(b2->nvUniqueName, "UntitledBatch_"),
            counterOf(b1->nvUniqueName, "UntitledBatch_") + 1);
  // A batch takes its own name first, then its sheet's name, and falls back to the counter only
  // when it has neither.
  EXPECT_EQ(NVBatch::batchWithDictionary(node("NVBatch", "", "sheet"), c)->nvUniqueName, "sheet");
  EXPECT_EQ(NVBatch::batchWithDictionary(node("NVBatch", "own", "sheet"), c)->nvUniqueName, "own");
  EXPECT_EQ(NVLayer::layerWithDictionary(node("NVLayer", "own"), c)->nvUniqueName, "own");
}

}  // namespace
