// The designer through real touches: painting, erasing, the panel flow, saving and resuming.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "designer_run.h"
#include "game/libs/grid.h"

namespace {

const std::string kOpen = "wait 3300\n";
// These positions fit the default 960 x 640 window. The save test uses a wider one and reads the
// button's place from a note instead.
const std::string kNext = "tap 445 30\nwait 300\n";
const std::string kBack = "tap 35 30\nwait 300\n";

// Horizontal strokes 6 units apart: every 10-unit cell row of the box gets paint.
std::string fill(double x0, double y0, double x1, double y1) {
  std::ostringstream s;
  // From 60 to 140 this makes 14 strokes, the last at 138. The lower edge gets a stroke of its own
  // only when the height is a multiple of 6, as from 60 to 150.
  for (double y = y0; y <= y1; y += 6)
    s << "drag 1 " << x0 << " " << y << " " << x1 << " " << y << " 200\nwait 20\n";
  return s.str();
}

// Binary mode keeps the bytes as stored, so a comparison also catches a file rewritten with the
// same content in another layout. A missing file reads as an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A pull from a panel icon straight up, then across to where the item is dropped.
std::string pull(const nlohmann::json& icon, double x, double y) {
  const double ix = icon[0], iy = icon[1];
  std::ostringstream s;
  s << "down 2 " << ix << " " << iy << "\nwait 16\n";
  // Four moves of 4 units lift the finger 16 units straight up. The ten moves after that run in a
  // straight line from (ix, iy - 16) and end exactly on (x, y): at i = 10 the terms in ix and iy
  // cancel out.
  for (int i = 1; i <= 4; ++i) s << "move 2 " << ix << " " << iy - 4 * i << "\nwait 16\n";
  for (int i = 1; i <= 10; ++i)
    s << "move 2 " << ix + (x - ix) * i / 10 << " " << iy - 16 + (y - iy + 16) * i / 10
      << "\nwait 16\n";
  s << "up 2 " << x << " " << y << "\nwait 300\n";
  return s.str();
}

// A set, so the order in which cells were recorded plays no part in comparisons.
std::set<int> ids(const nlohmann::json& cells) {
  std::set<int> out;
  for (const auto& c : cells) out.insert(c.get<int>());
  return out;
}

}  // namespace

TEST(Designer, TapRecordsNothingAndAStrokeRecordsItsCellsAndShowsNext) {
  DesignerRun run = runDesigner("stroke", kOpen + "tap 240 100\nwait 50\nkey p\n" +
                                              "drag 1 150 100 300 100 250\nwait 50\nkey p\n");
  ASSERT_EQ(run.notes.size(), 2u);
  // The tap leaves a visible dot, hence the painted texels below, but it records no cell and does
  // not count as drawn. Only the stroke in the second note does.
  EXPECT_TRUE(run.notes[0]["cells"].empty());
  EXPECT_FALSE(run.notes[0]["isDrawed"]);
  EXPECT_FALSE(run.notes[0]["shown"]["draw_next1"]);
  EXPECT_GT(run.notes[0]["paintedTexels"], 0);
  // y 100 is row 12; x 150..300 spans columns 14..29 (the first curve starts at the midpoint).
  const std::set<int> cells = ids(run.notes[1]["cells"]);
  ASSERT_FALSE(cells.empty());
  // Ids run along the rows, 46 to a row and starting at 1, so row 12 holds 507 to 552.
  for (int id : cells) EXPECT_EQ((id - 1) / 46 + 1, 12) << id;
  // Columns 14 to 29 are 16 cells; the bound leaves room for the ones before the first curve.
  EXPECT_GE(cells.size(), 14u);
  EXPECT_TRUE(run.notes[1]["isDrawed"]);
  EXPECT_TRUE(run.notes[1]["shown"]["draw_next1"]);
}

// Paints a solid block, then takes a note after each rub, so each difference between neighbouring
// notes belongs to one rub alone.
TEST(Designer, EraserClearsTheBlockAroundARecordedCellOnly) {
  const std::string eraser = "tap 397.5 299\nwait 50\n";
  // A tiny erasing stroke at (240, 100): cell row 12, column 24.
  const std::string rub =
      "down 1 240 100\nwait 16\nmove 1 243 100\nwait 16\nup 1 243 100\nwait 30\n";
  // The knob ends where it began, but touching and moving it is enough to bring the eraser to the
  // scale used for the second rub.
  const std::string knob =
      "down 3 435.9 303\nwait 16\nmove 3 436.9 303\nwait 16\nmove 3 435.9 303\nwait 16\nup 3 435.9 "
      "303\nwait 30\n";
  DesignerRun run = runDesigner(
      "erase",
      kOpen + fill(150, 60, 330, 140) + "key p\n" + eraser + rub + "key p\n" + knob +
          "down 1 300 100\nwait 16\nmove 1 303 100\nwait 16\nup 1 303 100\nwait 30\nkey p\n" +
          "down 1 400 100\nwait 16\nmove 1 403 100\nwait 16\nup 1 403 100\nwait 30\nkey p\n");
  ASSERT_EQ(run.notes.size(), 4u);
  // Gives the cells of note a that are gone from note b. Cells that were added would not show
  // here.
  auto removed = [&](int a, int b) {
    std::set<int> before = ids(run.notes[a]["cells"]), after = ids(run.notes[b]["cells"]), out;
    for (int id : before)
      if (!after.count(id)) out.insert(id);
    return out;
  };
  // Ids of the (2 * half + 1) squared block around a cell. Row 12, column 24, half 1 runs from 10
  // * 46 + 23 = 483 to 12 * 46 + 25 = 577. Nothing is clipped, so the block has to lie inside the
  // grid; past the last column an id would wrap into the next row.
  auto square = [](int row, int col, int half) {
    std::set<int> out;
    for (int r = row - half; r <= row + half; ++r)
      for (int c = col - half; c <= col + half; ++c) out.insert((r - 1) * 46 + c);
    return out;
  };
  // x 240 is the edge between columns 23 and 24, but the midpoint of the rub, 241.5, lies in
  // column 24. In the same way 301.5 puts the second rub in column 30. The block grows from 3 x 3
  // to 5 x 5 once the dab reaches 20 units, which 19.2 does not and 21.6 does.
  EXPECT_EQ(removed(0, 1), square(12, 24, 1));  // scale 0.5: a 19.2-unit dab
  EXPECT_EQ(removed(1, 2), square(12, 30, 2));  // knob moved, eraser scale 0.65: 21.6 units
  EXPECT_TRUE(removed(2, 3).empty());           // (400, 100) was never painted
}

// Walks containerIndex through its values: 1 painting, 2 wheels, 3 stickers, 4 save-confirm and 0
// leave-confirm. The stroke comes first because the next button shows only after something is
// drawn.
TEST(Designer, PanelFlowSwitchesBackAfterThreeSeconds) {
  const std::string paint = "drag 1 150 100 300 100 250\nwait 50\n";
  // The 3500 ms wait outlasts the three seconds after which save-confirm falls back to stickers.
  // The next tap therefore opens save-confirm again, and the back tap after it leaves from there.
  DesignerRun run =
      runDesigner("flow", kOpen + paint + kNext + "key p\n" + kNext + "key p\n" + kNext +
                              "key p\n" + "wait 3500\nkey p\n" + kNext + kBack + "key p\n" + kBack +
                              kBack + "key p\n" + kNext + "key p\n");
  ASSERT_EQ(run.notes.size(), 7u);
  const auto& n = run.notes;
  EXPECT_EQ(n[0]["containerIndex"], 2);
  EXPECT_TRUE(n[0]["shown"]["wheelPanel"]);
  EXPECT_FALSE(n[0]["shown"]["paintPanel"]);
  EXPECT_EQ(n[1]["containerIndex"], 3);
  EXPECT_TRUE(n[1]["shown"]["pasterPanel"]);
  EXPECT_TRUE(n[1]["shown"]["controlBar"]);
  EXPECT_EQ(n[2]["containerIndex"], 4);
  EXPECT_TRUE(n[2]["shown"]["draw_next"]);
  EXPECT_FALSE(n[2]["shown"]["draw_next1"]);
  EXPECT_EQ(n[3]["containerIndex"], 3);  // the save button went away again
  EXPECT_FALSE(n[3]["shown"]["draw_next"]);
  EXPECT_TRUE(n[3]["shown"]["draw_next1"]);
  // Back skips the sticker panel here: it goes from 4 to 2, not to 3.
  EXPECT_EQ(n[4]["containerIndex"], 2);  // back from save-confirm
  EXPECT_TRUE(n[4]["shown"]["wheelPanel"]);
  // Two back taps: from wheels to painting, then from painting to the question, with the paint
  // panel still showing behind it.
  EXPECT_EQ(n[5]["containerIndex"], 0);  // back from painting asks to leave
  EXPECT_TRUE(n[5]["shown"]["draw_home"]);
  EXPECT_TRUE(n[5]["shown"]["paintPanel"]);
  // Next from 0 passes over painting and lands on the wheels.
  EXPECT_EQ(n[6]["containerIndex"], 2);  // next from leave-confirm
  EXPECT_TRUE(n[6]["shown"]["wheelPanel"]);
}

// Runs twice: the probe only reads where the icons and the next button sit in this window, and the
// real run builds its touches from that. The saved files are then checked against the notes of the
// real run and against what the level scene was handed.
TEST(Designer, SavedCarHoldsItsRimCellsWheelsAndStickersAndOpensLevelSelect) {
  DesignerOptions o;
  o.windowW = 1280;
  o.windowH = 720;  // wide enough to place a sticker beside the template
  DesignerRun probe = runDesigner("save_probe", kOpen + "key p\n", o);
  // The lines below index this note, so the test has to stop here if the probe gave none.
  ASSERT_EQ(probe.notes.size(), 1u);
  const nlohmann::json icons = probe.notes[0]["icons"];
  const double rightX = probe.notes[0]["at"]["draw_next"][0],
               topY = probe.notes[0]["at"]["draw_next"][1];
  const std::string next =
      "tap " + std::to_string(rightX) + " " + std::to_string(topY) + "\nwait 300\n";
  // Wheel 3 dropped on the left wheel; sticker 1 on the body, sticker 2 left of the template.
  DesignerRun run = runDesigner(
      "save",
      kOpen + fill(150, 60, 330, 150) + "key p\n" + next + pull(icons["icon_wheel3"], 93, 257) +
          next + pull(icons["icon_paster1"], 240, 120) + pull(icons["icon_paster2"], -20, 120) +
          "key p\n" + next + next + "wait 500\nkey p\n",
      o);
  ASSERT_EQ(run.notes.size(), 3u);
  // Both stickers are on the car before saving. The one dropped beside the template is missing
  // from the saved shape, which is why only one paster is looked for there.
  ASSERT_EQ(run.notes[1]["stickers"].size(), 2u);
  EXPECT_EQ(run.notes[2]["scene"], "scene.level");

  const nlohmann::json list = run.carList();
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 1u);
  const nlohmann::json& car = list[0];
  const std::string train = car["train"]["name"];
  ASSERT_EQ(train.rfind("train_", 0), 0u);
  // The number after "train_" ties the files together: the shape file, the head picture and the
  // head's saveName all end in it.
  const std::string t = train.substr(6);
  EXPECT_EQ(car["train"]["GridShapesFile"], "trainShape_" + t);
  EXPECT_EQ(car["head"]["saveName"], "head_" + t);
  EXPECT_EQ(car["head"]["name"], "g1");
  EXPECT_EQ(car["head"]["wheel1"]["name"], "wheel3");
  EXPECT_EQ(car["head"]["wheel2"]["name"], "wheel1");
  for (const std::string& f : {train + ".png", train + "_s.png", "head_" + t + ".png"})
    EXPECT_TRUE(run.exists(f)) << f;

  const nlohmann::json shape = run.file("trainShape_" + t);
  ASSERT_TRUE(shape.is_object());
  const nlohmann::json& head = shape["head"];
  EXPECT_DOUBLE_EQ(head["wheel1"]["offsetWheelRatio"].get<double>(), 0.32);
  EXPECT_DOUBLE_EQ(head["wheel2"]["offsetWheelRatio"].get<double>(), 0.32);
  EXPECT_DOUBLE_EQ(head["wheel1"]["params"]["radius"].get<double>(),
                   head["wheel1"]["width"].get<double>() / 2);
  ASSERT_EQ(head["paster"].size(), 1u);
  EXPECT_EQ(head["paster"][0]["name"], "paster1");
  EXPECT_EQ(head["shapeMsg"]["offsetX"], 0);

  // The rim of the painted cells by the grid rule, worked out here from the recorded cells.
  Grid grid({10, -13, 460, 270}, 10, 10);
  std::vector<const GridCell*> painted;
  // Ids start at 1 and follow the order of cells(), so cell n is at index n - 1. The pointers lead
  // into `grid`, which has to stay alive while they are used.
  for (int id : ids(run.notes[0]["cells"])) painted.push_back(&grid.cells()[size_t(id - 1)]);
  // Multisets ignore the order of the fixtures but still notice one that is stored twice or
  // missing. The corners are compared exactly.
  std::multiset<std::vector<double>> expected, stored;
  for (const GridCell* c : painted)
    if (Grid::check(*c, painted, 10, 568.8888888888889))
      expected.insert(std::vector<double>(c->shape.begin(), c->shape.end()));
  const nlohmann::json& params = head["shapeMsg"]["params"];
  ASSERT_TRUE(params.is_array());
  for (const auto& f : params) stored.insert(f["shape"].get<std::vector<double>>());
  // Keeps the comparison from passing on two nearly empty sets.
  EXPECT_GT(expected.size(), 40u);
  EXPECT_EQ(stored, expected);

  // The level scene receives the same car and shape as were written to the files, and trainID 1
  // for the first car in the list.
  const nlohmann::json params2 = run.notes[2]["levelParams"];
  EXPECT_EQ(params2["trainID"], 1);
  EXPECT_EQ(params2["isCreateTrain"], true);
  EXPECT_EQ(params2["msg"], car);
  EXPECT_EQ(params2["shapeMsg"], shape);
}

TEST(Designer, ThreeSavesInOneSecondGiveThreeCarsWithTheirOwnFiles) {
  DesignerOptions o;
  // Each pass continues in the folder of the one before, so the list grows from one car to three.
  o.keepDocs = true;
  // Four next taps: wheels, stickers, save-confirm, and the last one saves.
  const std::string script = kOpen + "drag 1 150 100 300 100 250\nwait 50\n" + kNext + kNext +
                             kNext + kNext + "wait 500\nkey p\n";
  std::vector<int> numbers;
  DesignerRun run;
  for (int i = 0; i < 3; ++i) {
    run = runDesigner("three", script, o);
    ASSERT_EQ(run.notes.size(), 1u);
    // The 0 stands for a missing id and can never match the expected 1, 2, 3.
    numbers.push_back(run.notes[0]["levelParams"].value("trainID", 0));
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
  const nlohmann::json list = run.carList();
  ASSERT_EQ(list.size(), 3u);
  // Had a later save reused a name, the set would hold fewer than three. Opening each shape file
  // also shows that the earlier cars kept theirs.
  std::set<std::string> names;
  for (const auto& car : list) {
    names.insert(car["train"]["name"].get<std::string>());
    EXPECT_TRUE(run.file(car["train"]["GridShapesFile"].get<std::string>()).is_object());
  }
  EXPECT_EQ(names.size(), 3u);
}

TEST(Designer, RefusedWriteLeavesTheCarListAndNoHalfCar) {
  DesignerOptions o;
  // One car already stored; the list cannot be replaced (its temporary name is a folder).
  o.docsSetup =
      "printf '[{\"train\":{\"name\":\"train_1\",\"GridShapesFile\":\"trainShape_1\"},"
      "\"head\":{\"name\":\"g1\",\"saveName\":\"head_1\",\"wheel1\":{\"name\":\"wheel1\"},"
      "\"wheel2\":{\"name\":\"wheel1\"}}}]' > docs/car_list.data && mkdir docs/car_list.data.tmp";
  DesignerRun run = runDesigner("refused",
                                kOpen + "drag 1 150 100 300 100 250\nwait 50\n" + kNext + kNext +
                                    kNext + kNext + "wait 500\nkey p\n",
                                o);
  ASSERT_EQ(run.notes.size(), 1u);
  // The failed save stays in the designer on save-confirm instead of going on to the level scene.
  EXPECT_EQ(run.notes[0]["scene"], "scene.draw");
  EXPECT_EQ(run.notes[0]["containerIndex"], 4);
  const std::string docs = run.dir + "/docs";
  EXPECT_EQ(readAll(docs + "/car_list.data"),
            "[{\"train\":{\"name\":\"train_1\",\"GridShapesFile\":\"trainShape_1\"},"
            "\"head\":{\"name\":\"g1\",\"saveName\":\"head_1\",\"wheel1\":{\"name\":\"wheel1\"},"
            "\"wheel2\":{\"name\":\"wheel1\"}}}]");
  // A picture or shape file of the new car left behind would fail here. The prefix test accepts
  // both the list and the folder that blocks its temporary name.
  for (const auto& e : std::filesystem::directory_iterator(docs)) {
    const std::string f = e.path().filename().string();
    EXPECT_TRUE(f.rfind("car_list.data", 0) == 0 || f == "use.data" || f == "level_stars.data")
        << f;
  }
}

TEST(Designer, AndroidResumeReturnsToPaintingKeepingThePaintingStickersAndCells) {
  DesignerOptions o;
  o.platform = "Android";
  // The probe uses the same platform and window as the real run, so the icon positions carry over.
  DesignerRun probe = runDesigner("resume_probe", kOpen + "key p\n", o);
  ASSERT_EQ(probe.notes.size(), 1u);
  const nlohmann::json icons = probe.notes[0]["icons"];
  DesignerRun run = runDesigner("resume",
                                kOpen + "drag 1 150 100 300 100 250\nwait 50\n" + kNext + kNext +
                                    pull(icons["icon_paster1"], 240, 120) +
                                    "key p\nsuspend\nwait 100\nresume\nwait 300\nkey p\n",
                                o);
  ASSERT_EQ(run.notes.size(), 2u);
  const auto& before = run.notes[0];
  const auto& after = run.notes[1];
  // The game is suspended on the sticker panel but comes back on painting, so the index is meant
  // to differ while the contents stay.
  EXPECT_EQ(before["containerIndex"], 3);
  EXPECT_GT(before["paintedTexels"], 0);
  EXPECT_EQ(after["containerIndex"], 1);
  EXPECT_TRUE(after["shown"]["paintPanel"]);
  EXPECT_TRUE(after["shown"]["draw_next1"]);
  // Compares how many texels are covered, not their colours.
  EXPECT_EQ(after["paintedTexels"], before["paintedTexels"]);
  EXPECT_TRUE(after["isDrawed"]);
  EXPECT_EQ(after["stickers"].size(), 1u);
  EXPECT_EQ(after["cells"], before["cells"]);
}
