// Which objects take a touch, in which order listeners hear it, focus, stopping and taps.
#include "engine/input/touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/events.h"
#include "engine_fixture.h"

using eng::Phase;

// Each test runs on its own fixture object, so `heard` starts empty every time. The listeners
// capture `this` and the object by reference, so both must outlive any touch that is sent.
class TouchTest : public EngineTest {
 protected:
  // Records the object's name whenever a touch reaches it; `stop` makes it swallow the touch.
  void listen(eng::DisplayObject& o, bool stop = false) {
    // The name is read when the touch arrives, not when the listener is added. The target is
    // expected to be the listening object itself, so a parent reached through a hit child sees
    // itself as the target.
    o.addTouchListener([this, &o, stop](const eng::TouchEvent& e) {
      EXPECT_EQ(e.target, &o);
      heard.push_back(o.name);
      return stop;
    });
  }
  std::vector<std::string> heard;
};

TEST_F(TouchTest, WhichObjectsTakeATouch) {
  struct Case {
    const char* what;
    bool expectHit;
    void (*build)(eng::Group& root, eng::Rect& r);
  };
  // The flags act per object: `isHitTestable` makes up for `isVisible = false` on the same object
  // only. In the last case the face is hit-testable but the hidden rect is not, so the rect is
  // still missed.
  const Case cases[] = {
      {"nearly transparent rect", true, [](eng::Group&, eng::Rect& r) { r.alpha = 0.005; }},
      {"rect in a hidden face", false,
       [](eng::Group& face, eng::Rect&) { face.isVisible = false; }},
      {"rect of opacity 0", false, [](eng::Group&, eng::Rect& r) { r.alpha = 0; }},
      {"invisible hit-testable rect", true,
       [](eng::Group&, eng::Rect& r) {
         r.isVisible = false;
         r.isHitTestable = true;
       }},
      {"hidden hit-testable face", true,
       [](eng::Group& face, eng::Rect&) {
         face.isVisible = false;
         face.isHitTestable = true;
       }},
      {"rect hidden under a hit-testable face", false,
       [](eng::Group& face, eng::Rect& r) {
         face.isHitTestable = true;
         r.isVisible = false;
       }},
  };
  for (const Case& c : cases) {
    auto face = eng::newGroup(&eng::stage());
    auto r = eng::newRect(100, 100, 40, 40, face.get());
    c.build(*face, *r);
    // The rect is centred on (100, 100) with side 40, so it spans 80 to 120 on both axes and (110,
    // 90) lies inside it. Only the case's flags can make it miss.
    auto hits = eng::hitTest(eng::stage(), {110, 90});
    bool hit = !hits.empty() && hits.front() == r.get();
    EXPECT_EQ(hit, c.expectHit) << c.what;
    // `touchable` must agree with the hit test in each case, though it is given no point.
    EXPECT_EQ(eng::touchable(*r), c.expectHit) << c.what;
    face->removeSelf();
  }
}

TEST_F(TouchTest, ClippingContainerCutsHitsOff) {
  // The clip is centred on the container, so it spans 75 to 125 on both axes. The rect inside
  // spans x 0 to 200 and y 90 to 110, so at y = 100 only the clip separates x = 120 from x = 130.
  auto box = eng::newContainer(50, 50, &eng::stage());
  box->x = 100;
  box->y = 100;
  auto wide = eng::newRect(0, 0, 200, 20, box.get());
  EXPECT_FALSE(eng::hitTest(eng::stage(), {120, 100}).empty());
  EXPECT_TRUE(eng::hitTest(eng::stage(), {130, 100}).empty());  // on the rect, outside the clip
  box->rotation = 90;                                           // the clip turns with the container
  // After the quarter turn the rect spans x 90 to 110 and y 0 to 200, so (120, 100) is beside it
  // and (100, 120) is on it. The square clip still covers 75 to 125 both ways.
  EXPECT_TRUE(eng::hitTest(eng::stage(), {120, 100}).empty());
  EXPECT_FALSE(eng::hitTest(eng::stage(), {100, 120}).empty());
}

TEST_F(TouchTest, HitFollowsRotationScaleAndAnchor) {
  auto g = eng::newGroup(&eng::stage());
  g->x = 200;
  g->y = 100;
  g->rotation = 90;
  g->xScale = 2;
  auto r = eng::newRect(0, 0, 20, 10, g.get());  // local x in [-10, 10], y in [-5, 5]
  r->anchorX = 0;                                // local x in [0, 20]
  // Local (x, y) lands at content (200 - y, 100 + 2x).
  EXPECT_FALSE(eng::hitTest(eng::stage(), {200, 139}).empty());
  // Content y 95 is local x -2.5. That would be inside the rect with a centred anchor, but is
  // outside once `anchorX` is 0.
  EXPECT_TRUE(eng::hitTest(eng::stage(), {200, 95}).empty());
  // Content x 204 is local y -4, within the 5 either side of the centre line; 207 below is local y
  // -7 and misses. The y scale stays 1.
  EXPECT_FALSE(eng::hitTest(eng::stage(), {204, 101}).empty());
  EXPECT_TRUE(eng::hitTest(eng::stage(), {207, 101}).empty());
}

TEST_F(TouchTest, DispatchGoesFrontToBackThroughAncestorsThenGlobal) {
  // back (leaf) | page { row { front leaf } , middle leaf }: front is topmost.
  auto back = eng::newRect(100, 100, 60, 60, &eng::stage());
  back->name = "back";
  auto page = eng::newGroup(&eng::stage());
  page->name = "page";
  auto middle = eng::newRect(100, 100, 60, 60, page.get());
  middle->name = "middle";
  auto row = eng::newGroup(page.get());
  row->name = "row";
  auto front = eng::newRect(100, 100, 60, 60, row.get());
  front->name = "front";
  auto outside = eng::newRect(300, 300, 10, 10, row.get());
  outside->name = "outside";
  // The listeners are added in a different order from the one expected below, so the result has to
  // come from the object tree.
  for (auto* o : std::initializer_list<eng::DisplayObject*>{
           back.get(), page.get(), middle.get(), row.get(), front.get(), outside.get()}) {
    listen(*o);
  }
  eng::stage().name = "stage";
  listen(eng::stage());
  eng::addGlobalTouchListener([this](const eng::TouchEvent& e) {
    EXPECT_EQ(e.phase, Phase::Began);
    heard.push_back("global");
    return false;
  });
  eng::injectTouch(Phase::Began, 0, 100, 100);
  // The front leaf is followed by its ancestors up to the stage, then the next hit leaf. `middle`
  // shares `page` and the stage with `front`, and these are not called again. `outside` stays
  // silent although its parent `row` hears the touch.
  EXPECT_EQ(heard, (std::vector<std::string>{"front", "row", "page", "stage", "middle", "back",
                                             "global"}));
}

TEST_F(TouchTest, ListenerReturningTrueStopsTheTouch) {
  auto back = eng::newRect(100, 100, 60, 60, &eng::stage());
  back->name = "back";
  auto g = eng::newGroup(&eng::stage());
  g->name = "group";
  auto front = eng::newRect(100, 100, 60, 60, g.get());
  front->name = "front";
  listen(*back);
  // `front` returns false, so the touch climbs to the group, which swallows it. `back` lies under
  // the same point, so its silence is due to the stop and not to a miss.
  listen(*g, true);
  listen(*front);
  int global = 0;
  eng::addGlobalTouchListener([&](const eng::TouchEvent&) { return ++global, false; });
  eng::injectTouch(Phase::Began, 0, 100, 100);
  EXPECT_EQ(heard, (std::vector<std::string>{"front", "group"}));
  EXPECT_EQ(global, 0);
}

TEST_F(TouchTest, FocusSendsTheTouchToOneObjectUntilReleased) {
  auto a = eng::newRect(100, 100, 40, 40, &eng::stage());
  a->name = "a";
  auto b = eng::newRect(300, 100, 40, 40, &eng::stage());
  b->name = "b";
  std::vector<std::pair<std::string, Phase>> got;
  a->addTouchListener([&](const eng::TouchEvent& e) {
    got.emplace_back("a", e.phase);
    // Focus is tied to the touch id, so taking it for finger 3 leaves finger 4 to the ordinary hit
    // test.
    if (e.phase == Phase::Began) eng::setFocus(e.target, e.id);
    // The start position stays 100 even for the move to x = 300.
    EXPECT_EQ(e.xStart, 100);
    return true;
  });
  b->addTouchListener(
      [&](const eng::TouchEvent& e) { return got.emplace_back("b", e.phase), true; });
  int global = 0;
  eng::addGlobalTouchListener([&](const eng::TouchEvent&) { return ++global, false; });

  eng::injectTouch(Phase::Began, 3, 100, 100);
  eng::injectTouch(Phase::Moved, 3, 300, 100);  // over b, still a's
  eng::injectTouch(Phase::Began, 4, 300, 100);  // another finger is not focused
  EXPECT_EQ(eng::focusOf(3), a.get());
  // A null object releases finger 3, so the next move is hit-tested again and goes to `b`, which
  // lies under it.
  eng::setFocus(nullptr, 3);
  eng::injectTouch(Phase::Moved, 3, 300, 100);
  using P = std::pair<std::string, Phase>;
  EXPECT_EQ(
      got,
      (std::vector<P>{
          {"a", Phase::Began}, {"a", Phase::Moved}, {"b", Phase::Began}, {"b", Phase::Moved}}));
  // Both listeners return true, so none of the four touches gets as far as the global listener.
  EXPECT_EQ(global, 0);
}

TEST_F(TouchTest, FocusEndsWithTheTouchAndDiesWithItsObject) {
  auto a = eng::newRect(100, 100, 40, 40, &eng::stage());
  // The listener asks for focus on every phase, including Ended. The null focus after the lift
  // therefore needs the release to come after the listener has run.
  a->addTouchListener([](const eng::TouchEvent& e) { return eng::setFocus(e.target, e.id), true; });
  eng::injectTouch(Phase::Began, 0, 100, 100);
  eng::injectTouch(Phase::Ended, 0, 100, 100);
  EXPECT_EQ(eng::focusOf(0), nullptr);
  eng::injectTouch(Phase::Began, 0, 100, 100);
  // The local `a` still holds the object, so it is the removal that drops the focus, not the
  // object's destruction.
  a->removeSelf();
  EXPECT_EQ(eng::focusOf(0), nullptr);
  int global = 0;
  eng::addGlobalTouchListener([&](const eng::TouchEvent&) { return ++global, false; });
  eng::injectTouch(Phase::Moved, 0, 100,
                   100);  // reaches the stage's listeners, not the dead object
  EXPECT_EQ(global, 1);
}

TEST_F(TouchTest, TapNeedsDownAndUpOnTheSameObjectCloseTogether) {
  auto a = eng::newRect(100, 100, 100, 100, &eng::stage());
  auto b = eng::newRect(300, 100, 40, 40, &eng::stage());
  int taps = 0, tapsB = 0;
  a->addTapListener([&](const eng::TouchEvent&) { return ++taps, true; });
  b->addTapListener([&](const eng::TouchEvent&) { return ++tapsB, true; });
  eng::injectTouch(Phase::Began, 0, 100, 100);
  EXPECT_EQ(taps, 0);  // fires on the lift
  eng::injectTouch(Phase::Ended, 0, 103, 102);
  EXPECT_EQ(taps, 1);
  // Both points are on `a`, which spans 50 to 150, but they are 80 apart, so no tap follows. The
  // accepted tap above moved only 3 across and 2 down.
  eng::injectTouch(Phase::Began, 0, 60, 100);  // a drag across a
  eng::injectTouch(Phase::Ended, 0, 140, 100);
  eng::injectTouch(Phase::Began, 0, 100, 100);  // down on a, up on b
  eng::injectTouch(Phase::Ended, 0, 300, 100);
  eng::injectTouch(Phase::Began, 0, 100, 100);
  // A cancelled touch gives no tap even at the very point where it began.
  eng::injectTouch(Phase::Cancelled, 0, 100, 100);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(tapsB, 0);
}

TEST_F(TouchTest, RemovedObjectIsInert) {
  auto g = eng::newGroup(&eng::stage());
  auto r = eng::newRect(100, 100, 40, 40, g.get());
  struct Marker : eng::Attachment {
    bool* gone;
    explicit Marker(bool* g) : gone(g) {}
    ~Marker() override { *gone = true; }
  };
  bool bodyGone = false;
  // The rect is the only owner of the marker, so the flag turns true exactly when the rect lets go
  // of its body, even though the test still holds the rect.
  r->body = std::make_shared<Marker>(&bodyGone);
  int heardCount = 0;
  r->addTouchListener([&](const eng::TouchEvent&) { return ++heardCount, true; });
  // Only the group is removed by hand; the checks below expect its child to be removed along with
  // it.
  g->removeSelf();
  EXPECT_TRUE(r->removed());
  EXPECT_EQ(r->parent(), nullptr);
  EXPECT_EQ(g->numChildren(), 0u);
  EXPECT_TRUE(bodyGone);
  EXPECT_FALSE(r->hasTouchListeners());
  // Inserting a removed object has no effect: it gets no parent and cannot be hit.
  eng::stage().insert(r);
  EXPECT_EQ(r->parent(), nullptr);
  EXPECT_TRUE(eng::hitTest(eng::stage(), {100, 100}).empty());
  eng::injectTouch(Phase::Began, 0, 100, 100);
  EXPECT_EQ(heardCount, 0);
}
