// A documents folder made hostile: links out of it, a pipe, folders and enormous files where the
// game's files should be. The game reports each once and goes on through start-up, the gallery,
// saving a car, deleting one and exit, and never reads through, overwrites or removes any of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/files/folders.h"
#include "game/globals.h"
#include "game/scene/data/car_record.h"
#include "game/scene/helper/ui.h"
#include "game/startup.h"
#include "menu_fixture.h"
#include "scenario.h"
#include "tests/support/ordinary_user.h"

namespace fs = std::filesystem;

namespace {

constexpr long kT0 = 1766500000;
constexpr long kNew = 1766600000;  // the second the new car is saved at
const std::string kOutsideSettings = R"({"isMusic":false,"coursePage":2,"saveCount":5})";

std::string id(long t) { return std::to_string(t); }

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What one hostile entry of the folder is and how to tell it is still there, untouched.
struct Hostile {
  std::string name;  // in the documents folder
  enum Kind { LinkOut, Pipe, Folder, Enormous } kind;
};

fs::path outsideOf(const fs::path& docs) { return docs.parent_path() / "outside"; }

void plant(const fs::path& docs, const Hostile& h) {
  const fs::path p = docs / h.name, out = outsideOf(docs);
  fs::remove(p);
  switch (h.kind) {
    case Hostile::LinkOut: {
      const fs::path target = out / h.name;
      std::ofstream(target) << (h.name == "use.data" ? kOutsideSettings : "outside " + h.name);
      fs::create_symlink(target, p);
      break;
    }
    case Hostile::Pipe:
      ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << h.name;
      break;
    case Hostile::Folder:
      fs::create_directory(p);
      std::ofstream(p / "inside") << "kept";
      break;
    case Hostile::Enormous:
      std::ofstream(p) << "\x89PNG";
      fs::resize_file(p, std::uintmax_t(3) << 30);  // sparse: three gigabytes of nothing
      break;
  }
}

::testing::AssertionResult untouched(const fs::path& docs, const Hostile& h) {
  const fs::path p = docs / h.name;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  auto fail = [&](const std::string& why) {
    return ::testing::AssertionFailure() << h.name << ": " << why;
  };
  switch (h.kind) {
    case Hostile::LinkOut: {
      if (!fs::is_symlink(st)) return fail("the link is gone");
      const fs::path target = outsideOf(docs) / h.name;
      const std::string want = h.name == "use.data" ? kOutsideSettings : "outside " + h.name;
      if (bytesOf(target) != want) return fail("the file outside was written: " + bytesOf(target));
      break;
    }
    case Hostile::Pipe:
      if (!fs::is_fifo(st)) return fail("the pipe is gone");
      break;
    case Hostile::Folder:
      if (!fs::is_directory(st) || bytesOf(p / "inside") != "kept") return fail("folder changed");
      break;
    case Hostile::Enormous:
      if (!fs::is_regular_file(st) || fs::file_size(p, ec) != (std::uintmax_t(3) << 30))
        return fail("the enormous file was replaced or removed");
      break;
  }
  return ::testing::AssertionSuccess();
}

size_t linesWith(const Scenario& game, const std::string& a, const std::string& b) {
  return std::count_if(game.lines().begin(), game.lines().end(), [&](const std::string& l) {
    return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
  });
}

std::map<int, ButtonGroup*> trashBadges(const Scenario& game) {
  std::map<int, ButtonGroup*> out;
  eng::ObjectPtr strip = game.find("gallery_strip");
  if (!strip) return out;
  for (const auto& g : strip->as<eng::Group>()->children()) {
    if (!g->fields.contains("place")) continue;
    for (const auto& part : g->as<eng::Group>()->children())
      if (auto* b = dynamic_cast<ButtonGroup*>(part.get()); b && b->name == "item_trash")
        out[g->fields["place"].get<int>()] = b;
  }
  return out;
}

}  // namespace

TEST(HostileDocs, LinksPipesFoldersAndHugeFilesAreReportedOnceAndNeverFollowedReplacedOrRemoved) {
  // Three cars, oldest first; the gallery shows the newest (kT0 + 2) first.
  const long newest = kT0 + 2, middle = kT0 + 1;
  const std::vector<Hostile> hostile = {
      {"use.data", Hostile::LinkOut},
      {"level_stars.data", Hostile::Pipe},
      {"train_" + id(newest) + "_s.png", Hostile::LinkOut},
      {"train_" + id(newest) + ".png", Hostile::Folder},
      {"trainShape_" + id(newest), Hostile::Pipe},
      {"head_" + id(newest) + ".png", Hostile::Enormous},
      {"train_" + id(middle) + "_s.png", Hostile::Enormous},
      // In the way of the new car's names: the save must step past them.
      {"train_" + id(kNew) + ".png", Hostile::LinkOut},
      {"trainShape_" + id(kNew + 1), Hostile::Folder},
      {"head_" + id(kNew + 2) + ".png", Hostile::Pipe},
  };
  Scenario::Options o = smallScreen();
  addCars(o.files, 3, kT0);
  o.startup = [&] {
    const fs::path docs = eng::folderPath(eng::Folder::Documents);
    fs::create_directories(outsideOf(docs));
    for (const Hostile& h : hostile) plant(docs, h);
    startGame();
  };
  Scenario game(o);
  const fs::path docs = game.docs();
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_EQ(linesWith(game, "use.data", "it is a link; left it in place untouched"), 1u);
  EXPECT_EQ(linesWith(game, "level_stars.data", "it is a pipe or device; left it in place"), 1u);
  EXPECT_TRUE(GameInfo.is_object() && GameInfo.value("coursePage", 0) == 1)
      << "the settings behind the link were read: " << GameInfo.dump();

  // The gallery: every car has a place; the two with refused thumbnails say so once each.
  ASSERT_TRUE(game.tap("raceEntry"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
  EXPECT_EQ(linesWith(game, "train_" + id(newest) + "_s.png left out", "it is a link"), 1u);
  EXPECT_EQ(linesWith(game, "train_" + id(middle) + "_s.png left out", "too large"), 1u);
  game.wait(100);  // a frame drawn with every cell

  // Deleting the newest car takes its record and its plain files, and leaves the rest alone.
  ASSERT_TRUE(game.tap("gallery_trash"));
  auto badges = trashBadges(game);
  ASSERT_TRUE(badges[1]);
  const eng::Point p = centreOf(*badges[1]);
  ASSERT_TRUE(game.tap(p.x, p.y));
  game.wait(400);
  const nlohmann::json list = nlohmann::json::parse(game.readDoc("car_list.data"), nullptr, false);
  ASSERT_TRUE(list.is_array());
  EXPECT_EQ(list, nlohmann::json({carRecord(kT0), carRecord(middle)}));

  // A new car saved as the designer saves it steps past the names already taken.
  const CarNames names = freeCarNames(kNew);
  EXPECT_EQ(names.t, kNew + 3);
  CarPictures pictures{"train", "thumb", "head"};
  const std::optional<int> number =
      storeCar(names, pictures, carRecord(names.t), nlohmann::json::object());
  EXPECT_EQ(number, std::optional<int>(3));
  for (const std::string& f : names.files()) EXPECT_TRUE(fs::is_regular_file(docs / f)) << f;

  // A suspend writes the settings: not through the link.
  ASSERT_TRUE(game.run("wait 50\nsuspend\nwait 50\nresume\nwait 50"));
  game.finish();
  for (const Hostile& h : hostile) EXPECT_TRUE(untouched(docs, h));
}

TEST(HostileDocs, AnEnormousCarListIsNotReadWholeNorReplacedByTheNextSave) {
  Scenario::Options o = smallScreen();
  o.startup = [] {
    plant(eng::folderPath(eng::Folder::Documents), {"car_list.data", Hostile::Enormous});
    startGame();
  };
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_GE(linesWith(game, "car_list.data", "too large"), 1u);
  EXPECT_FALSE(game.find("raceEntry")->isVisible);
  const CarNames names = freeCarNames(kNew);
  EXPECT_EQ(storeCar(names, {"train", "thumb", "head"}, carRecord(names.t), nlohmann::json()),
            std::nullopt);
  EXPECT_TRUE(game.printed("Could not save the car: car_list.data could not be written"));
  for (const std::string& f : names.files())
    EXPECT_FALSE(fs::exists(fs::path(game.docs()) / f)) << f << " was left behind";
  game.finish();
  EXPECT_TRUE(untouched(game.docs(), {"car_list.data", Hostile::Enormous}));
}

TEST(HostileDocs, AFileTheGameCannotReadIsLeftAsItIs) {
  // Root reads every file: the game runs as an ordinary user, who owns the folder it makes.
  EXPECT_TRUE(asOrdinaryUser({}, [] {
    Scenario::Options o = smallScreen();
    addCars(o.files, 1, kT0);
    o.startup = [] {
      const fs::path list = fs::path(eng::folderPath(eng::Folder::Documents)) / "car_list.data";
      fs::permissions(list, fs::perms::none);
      startGame();
    };
    Scenario game(o);
    EXPECT_TRUE(game.waitForScene("scene.home"));
    EXPECT_TRUE(game.printed("Could not open car_list.data"));
    game.finish();
    const fs::path list = fs::path(game.docs()) / "car_list.data";
    std::error_code ec;
    EXPECT_FALSE(fs::exists(fs::path(game.docs()) / "car_list.data.damaged", ec));
    fs::permissions(list, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(nlohmann::json::parse(bytesOf(list)), nlohmann::json::array({carRecord(kT0)}));
    return true;
  }));
}
