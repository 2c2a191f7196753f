// Options, the headless script, dumps and off-screen drawing.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/headless/script.h"
#include "engine/render/render.h"
#include "engine/runtime/events.h"
#include "engine_fixture.h"

namespace fs = std::filesystem;

TEST(Options, StandardOptionsAreReadAndTheRestKept) {
  // The count passed to the parser is written by hand as 16 and must be changed together with this
  // list.
  const char* argv[] = {"grumbcar",        "--headless", "--window",   "1024x768",
                        "--inspect-level", "a.pnvs",     "--frames",   "30",
                        "--renderer",      "software",   "--docs",     "d",
                        "--trace",         "--seed=7",   "--platform", "Android"};
  eng::RunOptions o;
  std::vector<std::string> rest;
  std::string error;
  ASSERT_TRUE(eng::parseRunOptions(16, const_cast<char**>(argv), o, rest, error)) << error;
  EXPECT_TRUE(o.headless && o.trace && o.softwareRenderer);
  EXPECT_EQ(o.windowW, 1024);
  EXPECT_EQ(o.windowH, 768);
  EXPECT_EQ(o.maxFrames, 30);
  EXPECT_EQ(o.docsDir, "d");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.platformName, "Android");
  // An option the parser does not know is passed on with its value, in order and without the
  // program name, for the caller to read.
  EXPECT_EQ(rest, (std::vector<std::string>{"--inspect-level", "a.pnvs"}));

  struct Bad {
    std::vector<const char*> argv;
    const char* says;  // the refusal names the option and, where it helps, how it is written
  };
  // The seed has to fit 32 bits: 4294967296 is one too many, and the twenty-digit numbers do not
  // even fit 64 bits.
  const Bad bad[] = {
      {{"g", "--window", "big"}, "--window"},
      {{"g", "--frames"}, "--frames N"},
      {{"g", "--renderer", "vulkan"}, "--renderer"},
      // Values that do not fit are refused, never clamped.
      {{"g", "--seed", "99999999999999999999"}, "--seed N (0 to 4294967295)"},
      {{"g", "--seed", "4294967296"}, "--seed N (0 to 4294967295)"},
      {{"g", "--seed", "-1"}, "--seed N"},
      {{"g", "--frames", "99999999999999999999"}, "--frames N"},
      // A value that looks like the next option is a forgotten value.
      {{"g", "--docs", "--script", "ok.txt"}, "--docs needs a value: --docs DIR"},
      {{"g", "--script", "--headless"}, "--script needs a value: --script FILE"},
      {{"g", "--seed", "--frames", "3"}, "--seed needs a value"},
  };
  for (const Bad& b : bad) {
    eng::RunOptions o2;
    std::vector<std::string> r2;
    // The string is shared by all the cases, so an old message must not be left to satisfy the
    // search below.
    error.clear();
    EXPECT_FALSE(eng::parseRunOptions(static_cast<int>(b.argv.size()),
                                      const_cast<char**>(b.argv.data()), o2, r2, error))
        << b.argv[1];
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
  // 4294967295 is 2^32 - 1, the largest seed taken, and the partner of the refused value one above
  // it.
  const char* largest[] = {"g", "--seed", "4294967295", "--docs=--odd"};
  eng::RunOptions o3;
  std::vector<std::string> r3;
  ASSERT_TRUE(eng::parseRunOptions(4, const_cast<char**>(largest), o3, r3, error)) << error;
  EXPECT_EQ(o3.seed, 4294967295u);
  EXPECT_EQ(o3.docsDir, "--odd");  // written with "=", the value is meant
}

TEST(Script, BadLineIsNamedByNumberAndText) {
  const char* bad[][2] = {{"wait 10\n# fine\njump 3 4\n", "script line 3: \"jump 3 4\""},
                          {"tap 10\n", "script line 1: \"tap 10\""},
                          {"wait 5\ndown one 2 3\n", "script line 2: \"down one 2 3\""},
                          {"\n\nwait -4 # back in time\n", "script line 3:"},
                          {"shot\n", "script line 1: \"shot\""},
                          {"key right sideways\n", "script line 1:"}};
  for (auto& c : bad) {
    std::vector<eng::ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(eng::parseScript(c[0], steps, error)) << c[0];
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with this text; whatever follows it is free.
    EXPECT_EQ(error.rfind(c[1], 0), 0u) << error;
  }
}

TEST(Script, CommandsExpandToFramedSteps) {
  std::vector<eng::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(eng::parseScript("tap 10 20  # a tap\ndrag 2 0 0 30 0 50\ncancel 2\n", steps, error));
  using S = eng::ScriptStep;
  std::vector<S::Op> ops;
  for (auto& s : steps) ops.push_back(s.op);
  // tap: down, a frame, up; drag over 50 ms: down, three framed moves, a frame, up.
  EXPECT_EQ(ops, (std::vector<S::Op>{S::Touch, S::WaitFrames, S::Touch, S::Touch, S::WaitFrames,
                                     S::Touch, S::WaitFrames, S::Touch, S::WaitFrames, S::Touch,
                                     S::WaitFrames, S::Touch, S::Touch}));
  // The drag lasts 50 ms, which is three frames, so its 30 units are split into moves to 10, 20
  // and 30. Steps 0 to 2 belong to the tap and step 3 is the drag's press, which makes step 5 the
  // first move.
  EXPECT_EQ(steps[5].phase, eng::Phase::Moved);
  EXPECT_NEAR(steps[5].x, 10, 1e-9);
  EXPECT_EQ(steps[11].phase, eng::Phase::Ended);
  EXPECT_EQ(steps[11].x, 30);
  // The cancel line names only the finger. Its position is the last one the script gave that
  // finger, here the end of the drag.
  EXPECT_EQ(steps[12].phase, eng::Phase::Cancelled);
  EXPECT_EQ(steps[12].x, 30);
}

TEST(Script, KeysArePressedAndReleasedOrHeld) {
  std::vector<eng::ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(eng::parseScript("key p\nkey right down\nkey right up\n", steps, error));
  // A plain "key p" is one step with both flags set, not two steps, so three lines give three
  // steps.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_TRUE(steps[0].keyDown && steps[0].keyUp);
  EXPECT_TRUE(steps[1].keyDown && !steps[1].keyUp);
  EXPECT_TRUE(!steps[2].keyDown && steps[2].keyUp);
  EXPECT_EQ(steps[2].arg, "right");
}

TEST(Script, RunDrivesTouchesAndDumpsTheTree) {
  fs::path dir =
      fs::temp_directory_path() / ("grumbcar_engine_script_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary and closes at the end of this statement, so the script is complete
  // on disk before init reads it.
  std::ofstream(dir / "s.txt") << "wait 100\ntap 100 50\ndump " << (dir / "t.json").string()
                               << "\nkey back\nwait 50\n";
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.windowW = 1024;
  o.windowH = 768;
  o.scriptFile = (dir / "s.txt").string();
  ASSERT_TRUE(eng::init(o));
  std::vector<double> began;
  std::vector<std::string> keys;
  // The function given to run builds what the script will touch. The tap at (100, 50) lands on the
  // centre of the rectangle, and run returns by itself once the script has ended.
  int status = eng::run([&] {
    auto r = eng::newRect(100, 50, 20, 20, &eng::stage());
    r->name = "target";
    r->addTouchListener([&](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Began) began.push_back(e.time);
      return true;
    });
    // The comma expression stores the name and then returns true. Press and release both arrive
    // here, so one "key back" adds two entries.
    eng::addKeyListener([&](const eng::KeyEvent& k) { return keys.push_back(k.keyName), true; });
  });
  uint64_t lastFrame = eng::frameNumber();
  eng::shutdown();
  EXPECT_EQ(status, 0);
  ASSERT_EQ(began.size(), 1u);
  EXPECT_NEAR(began[0], 100, 1e-6);
  EXPECT_EQ(keys, (std::vector<std::string>{"back", "back"}));  // down and up
  // Down at 100 ms (frame 6), up and dump on frame 7, the key on frame 8, then 50 ms.
  EXPECT_EQ(lastFrame, 11u);
  std::ifstream in(dir / "t.json");
  // With exceptions turned off, a broken or absent dump gives a discarded value, which the check
  // for an object catches before any field is read.
  auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  // The window is 4:3. The numbers fit an area of 480 by 320 scaled by its width: 768 / (1024 /
  // 480) = 360 high, and the 40 extra are shared above and below, so the top is at -20.
  EXPECT_NEAR(j["Ceiling"].get<double>(), -20, 1e-9);
  EXPECT_NEAR(j["realH"].get<double>(), 360, 1e-9);
  EXPECT_EQ(j["scene"], "");
  // The rectangle was added to the stage last, so it is the last child. It is 20 wide around x =
  // 100, hence the left edge at 90.
  const auto& node = j["children"].back();
  EXPECT_EQ(node["name"], "target");
  EXPECT_EQ(node["type"], "rect");
  EXPECT_EQ(node["bounds"]["xMin"], 90);
  EXPECT_EQ(node["children"], nlohmann::json::array());
  fs::remove_all(dir);
}

// A wait of 500 ms is 30 frames, so eight make 240. If each wait were rounded up to a frame by
// itself, a tiny error could cost one frame every time and end at up to 248.
TEST(Script, WaitsAddUpFromTheStart) {
  struct Case {
    std::string script;
    uint64_t lastFrame;
  };
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += "wait 500\n";
  const Case cases[] = {
      {eight, 240},                                   // 4000 ms
      {"wait 100\nwait 100\nkey a\nwait 100\n", 18},  // the key on frame 12, then 100 ms
  };
  fs::path file = fs::temp_directory_path() / ("grumbcar_waits_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::ofstream(file) << c.script;
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.scriptFile = file.string();
    ASSERT_TRUE(eng::init(o));
    // No set-up function is needed: a script may run over an empty stage.
    eng::run(nullptr);
    EXPECT_EQ(eng::frameNumber(), c.lastFrame);
    // Each case starts and stops its own engine, so the frame number read above counts from that
    // case's start.
    eng::shutdown();
  }
  fs::remove(file);
}

TEST(Script, MalformedScriptStopsStartUp) {
  fs::path file = fs::temp_directory_path() / ("grumbcar_bad_" + std::to_string(::getpid()));
  std::ofstream(file) << "wait 10\nfly away\n";
  eng::RunOptions o;
  o.headless = true;
  o.softwareRenderer = true;
  o.scriptFile = file.string();
  ::testing::internal::CaptureStderr();
  // The whole script is parsed during init, so the bad second line refuses the start before the
  // good first line has run. No shutdown follows, as the engine never came up.
  EXPECT_FALSE(eng::init(o));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script line 2: \"fly away\""), std::string::npos) << err;
  fs::remove(file);
}

// Adds nothing to the fixture; it gives the drawing tests a suite name of their own.
class DrawTest : public EngineTest {};

TEST_F(DrawTest, GroupDrawsIntoPixelsAtTheRequestedScale) {
  auto g = eng::newGroup(&eng::stage());
  g->x = 100;
  g->y = 100;
  auto red = eng::newRect(0, 0, 10, 10, g.get());
  red->setFillColor(1, 0, 0);
  auto dot = eng::newCircle(8, 0, 5, g.get());
  dot->setFillColor(0, 0, 1, 0.5f);
  auto hidden = eng::newRect(0, 0, 4, 4, g.get());
  hidden->isVisible = false;
  g->isVisible = false;  // a capture shows the group even while it is hidden on screen
  auto img = eng::renderToPixels(*g, g->contentBounds(), 2);
  ASSERT_TRUE(img);
  // The rectangle spans 95 to 105 and the circle 103 to 113, so the group is 18 wide and 10 high,
  // and scale 2 doubles both. Pixel x stands for 95 + x / 2 on the stage: 18 is 104, where the two
  // shapes overlap, and 30 is 110, where there is only the circle.
  EXPECT_EQ(img->w, 36);  // x from 95 to 113
  EXPECT_EQ(img->h, 20);
  auto px = [&](int x, int y) {
    // A pixel is stored as one 32-bit value with its bytes in the order R, G, B, A, and rows
    // follow each other without padding. Nothing checks the range, so x and y must lie inside the
    // picture.
    const auto* p = reinterpret_cast<const uint8_t*>(&img->rgba[y * img->w + x]);
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(5, 10), (std::array<int, 4>{255, 0, 0, 255}));  // red, and no hidden square on it
  auto corner = px(35, 0);                                     // outside the circle
  EXPECT_EQ(corner[3], 0);
  auto blue = px(30, 10);  // half-transparent blue over nothing keeps its own colour
  // Colour is not multiplied by alpha in the result: blue stays near 255 while alpha carries the
  // half, 128.
  EXPECT_NEAR(blue[2], 255, 2);
  EXPECT_NEAR(blue[3], 128, 2);
  auto mixed = px(18, 10);  // blue over red
  EXPECT_GT(mixed[0], 100);
  EXPECT_GT(mixed[2], 100);
  EXPECT_GE(mixed[3], 250);
}

TEST_F(DrawTest, ScreenshotIsWrittenAsPng) {
  eng::setBackgroundColor({1, 1, 1, 1});
  // The returned pointer is not kept; the stage holds the rectangle and keeps it alive until it is
  // drawn.
  eng::newRect(240, 160, 100, 100, &eng::stage())->setFillColor(0, 1, 0);
  auto t = eng::newText("Hello", 240, 40, "", 20, &eng::stage());
  EXPECT_GT(t->width, 20);
  // A line is about 1.2 times the font size, here 24. The wide margin allows for differences
  // between fonts.
  EXPECT_NEAR(t->height, 20 * 1.2, 6);
  frames(1);
  fs::path file =
      fs::temp_directory_path() / ("grumbcar_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(eng::saveScreenshot(file.string()));
  EXPECT_GT(fs::file_size(file), 100u);
  fs::remove(file);
}

// Colour of one pixel of a capture, as R, G, B, A.
static std::array<int, 4> pixelAt(const eng::PixelImage& img, int x, int y) {
  const auto* p = reinterpret_cast<const uint8_t*>(&img.rgba[y * img.w + x]);
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(DrawTest, AlphaMultipliesDownTheTreeAndContainersClip) {
  auto root = eng::newGroup(&eng::stage());
  auto base = eng::newRect(50, 50, 100, 100, root.get());  // white, opaque
  auto faded = eng::newGroup(root.get());
  faded->alpha = 0.5;
  auto dark = eng::newRect(25, 50, 50, 100, faded.get());
  dark->setFillColor(0, 0, 0);
  // Black at 0.5 * 0.5 = 0.25 over white leaves 255 * 0.75 = 191.
  dark->alpha = 0.5;  // 0.25 in all: white to 75 %
  // Centred on (75, 50), the container shows x from 65 to 85 and y from 40 to 60. The red square
  // inside would reach from 50 to 100 and from 25 to 75, so (75, 35) and (90, 50) are points it
  // would cover if it were not clipped.
  auto clip = eng::newContainer(20, 20, root.get());
  clip->x = 75;
  clip->y = 50;
  auto wide = eng::newRect(0, 0, 50, 50, clip.get());  // only 20 x 20 of it shows
  wide->setFillColor(1, 0, 0);
  auto mul = eng::newRect(75, 90, 50, 20, root.get());
  mul->setFillColor(0, 0, 1);
  mul->blend = eng::BlendMode::Multiply;
  // At scale 1 from the origin, pixel positions below are the same as the coordinates used above.
  auto img = eng::renderToPixels(*root, {0, 0, 100, 100}, 1);
  ASSERT_TRUE(img);
  auto grey = pixelAt(*img, 10, 10);
  EXPECT_NEAR(grey[0], 191, 3);
  EXPECT_EQ(grey[3], 255);
  EXPECT_EQ(pixelAt(*img, 75, 50), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(*img, 75, 35), (std::array<int, 4>{255, 255, 255, 255}));  // clipped off
  EXPECT_EQ(pixelAt(*img, 90, 50), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(*img, 75, 95), (std::array<int, 4>{0, 0, 255, 255}));  // white times blue
}

TEST_F(DrawTest, PicturesUseTheDeviceVariantWhenItExists) {
  fs::path dir = fs::temp_directory_path() / ("grumbcar_variants_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The colour is packed as 0xRRGGBBAA. A failed ASSERT in here leaves only the lambda, not the
  // test.
  auto writePng = [&](const std::string& name, int size, uint32_t rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0);
    SDL_FreeSurface(s);
  };
  writePng("both.png", 4, 0xff0000ff);
  // The variant has another colour as well as twice the size, so the pixel read later tells which
  // file was drawn.
  writePng("both-hd.png", 8, 0x0000ffff);
  writePng("plain.png", 4, 0x00ff00ff);
  auto root = eng::newGroup(&eng::stage());
  for (const char* name : {"both.png", "plain.png"}) {
    auto pic = eng::newImageRect(name, 4, 4, root.get());
    pic->folder = dir.string();
    pic->x = name[0] == 'b' ? 2 : 8;
    pic->y = 2;
    pic->setFillColor(1, 1, 1, 1);
  }
  // The suffix follows from the fixture's 960 by 640 window; with another window size the test
  // could be looking for a different variant, so this is checked first.
  ASSERT_EQ(eng::metrics().imageSuffix, "-hd");
  // Both pictures are 4 units wide whatever their file's size. At scale 2 the first covers pixels
  // 0 to 8 and the second 12 to 20, so the samples at 4 and 16 are their centres. The second has
  // no variant and falls back to the plain file.
  auto img = eng::renderToPixels(*root, {0, 0, 10, 4}, 2);
  ASSERT_TRUE(img);
  EXPECT_EQ(pixelAt(*img, 4, 4), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(*img, 16, 4), (std::array<int, 4>{0, 255, 0, 255}));
  // Child 0 is the first picture added, the blue one. Blue times a red tint leaves no colour in
  // any channel, so the pixel turns opaque black.
  root->at(0)->setFillColor(1, 0, 0, 1);  // a tint multiplies the picture
  img = eng::renderToPixels(*root, {0, 0, 10, 4}, 2);
  EXPECT_EQ(pixelAt(*img, 4, 4), (std::array<int, 4>{0, 0, 0, 255}));
  fs::remove_all(dir);
}
