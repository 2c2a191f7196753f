// The game killed in the middle of its writes, two hundred times over one documents folder. A
// child process runs the game's own writers in a loop (the designer's car save, the stars after
// a win, the settings on suspend, the gallery's delete) and is killed (SIGKILL) at a random
// moment; then no file may be half-written, every car in "car_list.data" must have its files,
// the game must start on the folder and reach home, and every listed car must build as the
// driving scene builds it and name the files the gallery deletes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/files/folders.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/car_record.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/helper/create_car.h"
#include "scenario.h"
#include "soak_run.h"
#include "tests/driving/test_car.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One car's pictures and shape data as the designer writes them.
struct Design {
  CarPictures pictures;
  nlohmann::json record, shape;
};

Design testDesign() {
  const fs::path dir =
      fs::temp_directory_path() / ("grumbcar_crash_car_" + std::to_string(::getpid()));
  writeTestCar(dir);
  Design d;
  d.pictures.train = bytesOf(dir / "train_1.png");
  d.pictures.thumb = d.pictures.train;
  d.pictures.head = bytesOf(dir / "head_1.png");
  d.record = nlohmann::json::parse(bytesOf(dir / "car_list.data"))[0];
  d.shape = nlohmann::json::parse(bytesOf(dir / "trainShape_1"));
  fs::remove_all(dir);
  return d;
}

// The child: the game's writers, one after another, until it is killed.
[[noreturn]] void writeForever(const fs::path& docs, const Design& design, uint32_t seed) {
  eng::setPrintSink([](const std::string&) {});
  eng::setFolderPath(eng::Folder::Documents, docs.string());
  GameContext& c = openGameContext();
  c.saveData = std::make_unique<SaveData>();
  pointGlobalsIntoContext();
  TrainList = saveData->load("car_list.data", nlohmann::json::array()).value_or(nullptr);
  level_stars = saveData->load("level_stars.data", nlohmann::json::array()).value_or(nullptr);
  GameInfo = saveData->load("use.data", nlohmann::json::object()).value_or(nullptr);
  std::mt19937 rng(seed);
  long long t = 1766500000 + static_cast<long long>(seed % 100000) * 100;
  for (;;) {
    const int n = TrainList.is_array() ? static_cast<int>(TrainList.size()) : 0;
    switch (rng() % 4) {
      case 0:  // the designer's save
        if (n < 8) {
          const CarNames names = freeCarNames(t++);
          storeCar(names, design.pictures, buildCarRecord(design.record, names), design.shape);
        }
        break;
      case 1: {  // a win keeps the level's best stars
        if (!level_stars.is_array()) level_stars = nlohmann::json::array();
        level_stars.push_back(static_cast<int>(rng() % 4));
        if (level_stars.size() > 12) level_stars.erase(level_stars.begin());
        saveData->save("level_stars.data", level_stars);
        break;
      }
      case 2:  // a suspend keeps the settings
        GameInfo["isMusic"] = rng() % 2 == 0;
        GameInfo["coursePage"] = 1 + static_cast<int>(rng() % 3);
        GameInfo["saveCount"] = 0;
        saveData->save("use.data", GameInfo);
        break;
      case 3: {  // the gallery's delete: the list first, the car's files after
        if (n < 2) break;
        const int k = static_cast<int>(rng() % n);
        const CarFiles files = carFilesOf(TrainList[k]);
        TrainList.erase(TrainList.begin() + k);
        saveData->save("car_list.data", TrainList);
        for (const std::string& f : files.files()) removeCarFile(f, "Gallery");
        break;
      }
    }
  }
}

bool isJsonFile(const std::string& name) {
  return name == "car_list.data" || name == "level_stars.data" || name == "use.data" ||
         isPlainCarName(name, "trainShape_");
}

// What a kill may leave: files of the game whole, and nothing the game reads half-written.
::testing::AssertionResult folderIsWhole(const fs::path& docs) {
  for (const auto& e : fs::directory_iterator(docs)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) continue;
    if (isJsonFile(name)) {
      const std::string text = bytesOf(e.path());
      if (nlohmann::json::parse(text, nullptr, false).is_discarded())
        return ::testing::AssertionFailure() << name << " is half-written: \"" << text << "\"";
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
      // A PNG cut short lacks its closing chunk.
      static const std::string signature("\x89PNG\r\n\x1a\n", 8);
      static const std::string end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
      const std::string bytes = bytesOf(e.path());
      if (bytes.size() < 20 || bytes.compare(0, 8, signature) != 0 ||
          bytes.compare(bytes.size() - 12, 12, end) != 0)
        return ::testing::AssertionFailure() << name << " is not a whole picture";
    } else {
      return ::testing::AssertionFailure() << "unexpected file " << name;
    }
  }
  if (!fs::exists(docs / "car_list.data")) return ::testing::AssertionSuccess();
  const nlohmann::json list =
      nlohmann::json::parse(bytesOf(docs / "car_list.data"), nullptr, false);
  if (!list.is_array()) return ::testing::AssertionFailure() << "car_list.data holds no list";
  for (const nlohmann::json& car : list) {
    const CarFiles files = carFilesOf(car);
    if (!files.complete || files.unsafe)
      return ::testing::AssertionFailure() << "a car record without its names: " << car.dump();
    for (const std::string& f : files.files())
      if (!fs::exists(docs / f))
        return ::testing::AssertionFailure() << "car " << *files.train << " lost " << f;
  }
  return ::testing::AssertionSuccess();
}

std::map<std::string, std::string> contentsOf(const fs::path& docs) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(docs))
    files[e.path().filename().string()] = bytesOf(e.path());
  return files;
}

// The game on a copy of the folder: it reaches home, keeps every file it found, and builds every
// listed car with a body and two wheels.
void startAndDriveEveryCar(const fs::path& docs, int kill, uint32_t seed,
                           std::set<std::string>& built) {
  Scenario::Options o;
  o.windowW = 480;
  o.windowH = 320;
  o.files = contentsOf(docs);
  Scenario game(o);
  eng::setDrawingEnabled(false);
  ASSERT_TRUE(game.waitForScene("scene.home")) << "kill " << kill << ", seed " << seed;
  for (const std::string& line : game.lines()) {
    ASSERT_EQ(line.find("damaged"), std::string::npos)
        << "kill " << kill << ", seed " << seed << ": " << line;
    ASSERT_EQ(line.find("Could not"), std::string::npos)
        << "kill " << kill << ", seed " << seed << ": " << line;
  }
  const nlohmann::json list = TrainList;
  ASSERT_TRUE(list.is_array());
  for (size_t i = 0; i < list.size(); ++i) {
    const CarFiles files = carFilesOf(list[i]);
    ASSERT_TRUE(files.complete) << "kill " << kill << ", seed " << seed << ", car " << i + 1;
    // As the driving scene reads car i + 1.
    const std::optional<StoredCar> stored = readStoredCar(static_cast<int>(i) + 1);
    ASSERT_TRUE(stored) << "kill " << kill << ", seed " << seed << ": car " << i + 1
                        << " cannot be read for driving";
    for (const std::string& f : files.files())
      EXPECT_TRUE(fs::exists(fs::path(game.docs()) / f)) << "kill " << kill << ": " << f;
    // A record never changes and its files were checked above: a car built after an earlier kill
    // is not built again.
    if (!built.insert(*files.train).second) continue;
    const size_t printedBefore = game.lines().size();
    CreateCar car;
    eng::GroupPtr group = car.create(stored->record, stored->shape, 0, 0);
    for (size_t l = printedBefore; l < game.lines().size(); ++l)
      EXPECT_NE(game.lines()[l].rfind("Car:", 0), 0u)
          << "kill " << kill << ", seed " << seed << ": " << game.lines()[l];
    ASSERT_TRUE(car.head && eng::bodyOf(*car.head))
        << "kill " << kill << ", seed " << seed << ": car " << i + 1 << " has no body";
    ASSERT_TRUE(car.headWheel1 && eng::bodyOf(*car.headWheel1) && car.headWheel2 &&
                eng::bodyOf(*car.headWheel2))
        << "kill " << kill << ", seed " << seed << ": car " << i + 1 << " lacks a wheel";
    car.destroyTrain();
    group->removeSelf();
  }
}

// The last folder's cars, deleted one by one through the gallery's trash badges: each goes with
// its four files, and the gallery leaves for home after the last.
void deleteEveryCarInTheGallery(const fs::path& docs) {
  Scenario::Options o;
  o.windowW = 480;
  o.windowH = 320;
  o.files = contentsOf(docs);
  Scenario game(o);
  eng::setDrawingEnabled(false);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  std::vector<std::string> owned;
  for (const nlohmann::json& car : TrainList)
    for (const std::string& f : carFilesOf(car).files()) owned.push_back(f);
  ASSERT_FALSE(owned.empty());
  ASSERT_TRUE(game.tap("raceEntry"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
  game.wait(400);
  ASSERT_TRUE(game.tap("gallery_trash"));
  game.wait(300);
  for (int left = static_cast<int>(TrainList.size()); left > 0; --left) {
    eng::ObjectPtr badge = shownNamed("item_trash");
    ASSERT_TRUE(badge) << left << " cars left and no trash badge";
    const eng::Point p = centreOf(*badge);
    ASSERT_TRUE(game.tap(p.x, p.y));
    game.wait(700);
  }
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_EQ(nlohmann::json::parse(game.readDoc("car_list.data"), nullptr, false),
            nlohmann::json::array());
  for (const std::string& f : owned)
    EXPECT_FALSE(fs::exists(fs::path(game.docs()) / f)) << f << " stayed after its car was deleted";
}

}  // namespace

TEST(Crash, KilledInTheMiddleOfItsWritesTheGameKeepsEveryCarWhole) {
  const char* given = std::getenv("GRUMBCAR_CRASH_SEED");
  const uint32_t seed = given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10))
                              : static_cast<uint32_t>(std::random_device{}());
  SCOPED_TRACE("GRUMBCAR_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  const Design design = testDesign();
  const fs::path docs =
      fs::temp_directory_path() / ("grumbcar_crash_" + std::to_string(::getpid()));
  fs::remove_all(docs);
  fs::create_directories(docs);

  int withCars = 0;
  std::set<std::string> built;
  double startSeconds = 0, forkSeconds = 0;
  for (int kill = 1; kill <= 200; ++kill) {
    const uint32_t childSeed = static_cast<uint32_t>(rng());
    // A car's save is five files, each synced to the disk: some kills come before the first
    // write, most in the middle of one save or another.
    const int delayUs = static_cast<int>(rng() % 120000);
    std::fflush(nullptr);
    const auto f0 = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) writeForever(docs, design, childSeed);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself (status " << status << "), seed " << seed;

    forkSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count();
    ASSERT_TRUE(folderIsWhole(docs))
        << "after kill " << kill << " (" << delayUs << " us), seed " << seed;
    if (!fs::exists(docs / "car_list.data")) continue;  // killed before its first write
    const nlohmann::json list = nlohmann::json::parse(bytesOf(docs / "car_list.data"));
    withCars += !list.empty();
    const auto t0 = std::chrono::steady_clock::now();
    startAndDriveEveryCar(docs, kill, seed, built);
    startSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (::testing::Test::HasFatalFailure()) return;
  }
  std::printf(
      "crash: 200 kills, %d with cars listed, %.1f s in the writers, %.1f s in the game's starts\n",
      withCars, forkSeconds, startSeconds);
  EXPECT_GT(withCars, 100) << "the writer was killed too early to save cars";
  deleteEveryCarInTheGallery(docs);
  fs::remove_all(docs);
}
