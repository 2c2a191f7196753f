// The gallery through real touches: pages of saved cars, deleting with its rearranging, camera
// mode, and stored records that must not be trusted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/display/display_object.h"
#include "game/globals.h"
#include "game/scene/helper/ui.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

// Fills the documents folder with car records numbered upwards from this value, opens the gallery
// by touch and compares the cells on the screen with the stored list and the files on disk. The
// two run in opposite order: the list is oldest first, the places count from 1 with the newest
// first. The tests read the display tree through cells(), and take a new snapshot after each
// deletion that they inspect, since a deletion rearranges the cells.
constexpr long kT0 = 1766500000;

// The pointers do not own anything: they point into the display tree and are good only as long as
// the gallery keeps those buttons. A part that a cell lacks stays null.
struct Cell {
  ButtonGroup* item = nullptr;
  ButtonGroup* trash = nullptr;
  std::string thumb;  // the thumbnail file shown, "" for none
};

// Live cells by place.
std::map<int, Cell> cells(const Scenario& game) {
  std::map<int, Cell> out;
  eng::ObjectPtr strip = game.find("gallery_strip");
  if (!strip) return out;
  for (const auto& g : strip->as<eng::Group>()->children()) {
    // Children of the strip without a place are not counted as cells.
    if (!g->fields.contains("place")) continue;
    Cell c;
    for (const auto& part : g->as<eng::Group>()->children()) {
      auto* b = dynamic_cast<ButtonGroup*>(part.get());
      if (!b) continue;
      if (b->name == "item_trash") {
        c.trash = b;
      } else if (b->name != "item_camera") {
        c.item = b;
        // A face with no more than one child shows no thumbnail, so thumb stays empty; the tests
        // tell empty frames by this.
        if (b->restingFace->numChildren() > 1) c.thumb = b->restingFace->at(1)->name;
      }
    }
    out[g->fields["place"].get<int>()] = c;
  }
  return out;
}

std::string thumbOf(long t) { return "train_" + std::to_string(t) + "_s.png"; }

std::string label(const Scenario& game) {
  auto t = std::dynamic_pointer_cast<eng::Text>(game.find("gallery_label"));
  return t ? t->text : "";
}

// Returns void because gtest's ASSERT macros can only be used in functions that do.
void toGallery(Scenario& game) {
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(game.tap("raceEntry"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
}

::testing::AssertionResult tapObject(Scenario& game, const eng::DisplayObject& o) {
  // The parts of different cells share names such as item_trash, so a name cannot pick out one
  // cell. The tap goes to the object's centre instead, which means its page must be the one on
  // view.
  const eng::Point p = centreOf(o);
  return game.tap(p.x, p.y);
}

void swipeLeft(Scenario& game) { ASSERT_TRUE(game.run("drag 1 400 160 200 160 300\nwait 400")); }

nlohmann::json stored(const Scenario& game) {
  return nlohmann::json::parse(game.readDoc("car_list.data"), nullptr, false);
}

}  // namespace

TEST(Gallery, FiveCarsOnTwoPagesNewestFirstAndTheOnlyCarOfPageTwoDeleted) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 5, kT0);
  Scenario game(o);
  toGallery(game);
  EXPECT_EQ(label(game), "1/2");
  std::map<int, Cell> c = cells(game);
  // Five cars at four to a page make two pages, so eight places including the empty ones. The size
  // is checked first because operator[] would add a missing place with null pointers, which are
  // dereferenced below.
  ASSERT_EQ(c.size(), 8u);
  // Place 1 shows kT0 + 4, the newest, and place 5 shows kT0, the oldest and the only car on page
  // two.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(c[i].thumb, thumbOf(kT0 + 5 - i)) << i;
  for (int i = 6; i <= 8; ++i) {
    EXPECT_EQ(c[i].thumb, "") << i;
    EXPECT_TRUE(c[i].item->stopReceiveTouchEvent);
  }

  swipeLeft(game);
  EXPECT_EQ(label(game), "2/2");
  ASSERT_TRUE(game.tap("gallery_trash"));
  c = cells(game);
  EXPECT_TRUE(c[5].trash->isVisible);
  for (int i = 6; i <= 8; ++i) EXPECT_FALSE(c[i].trash->isVisible) << "empty frames have none";
  // In delete mode a tap on a car opens nothing.
  ASSERT_TRUE(tapObject(game, *c[5].item));
  game.wait(400);
  EXPECT_EQ(game.scene(), "scene.gallery");

  ASSERT_TRUE(tapObject(game, *c[5].trash));
  game.wait(150);
  // The files outlive the tap for a while: the thumbnail is still there at this point and has to
  // be gone after the next wait.
  EXPECT_TRUE(fs::exists(fs::path(game.docs()) / thumbOf(kT0)));
  game.wait(400);
  // Four cars fit on one page, so the gallery has to drop page two and bring the strip back to the
  // first.
  EXPECT_EQ(label(game), "1/1");
  EXPECT_NEAR(game.find("gallery_strip")->x, 0, 1e-6);
  const nlohmann::json list = stored(game);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]["train"]["name"], "train_" + std::to_string(kT0 + 1)) << "oldest first";
  // The percent sign stands for the car's number; these are the four files that have to go with
  // its record.
  for (const std::string f : {"train_%.png", "train_%_s.png", "head_%.png", "trainShape_%"}) {
    std::string name = f;
    name.replace(name.find('%'), 1, std::to_string(kT0));
    EXPECT_FALSE(fs::exists(fs::path(game.docs()) / name)) << name;
  }
  // The next car's picture must survive, which shows that the deletion was limited to one number.
  EXPECT_TRUE(fs::exists(fs::path(game.docs()) / thumbOf(kT0 + 1)));
}

TEST(Gallery, DeletingTheSecondOfSixMovesTheOthersUpAndTheNewestOpensLevelSelect) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 6, kT0);
  Scenario game(o);
  toGallery(game);
  ASSERT_TRUE(game.tap("gallery_trash"));
  std::map<int, Cell> c = cells(game);
  // Place 2 of six holds kT0 + 4, the number missing from the list of expected cars below.
  ASSERT_TRUE(tapObject(game, *c[2].trash));
  game.wait(400);
  c = cells(game);
  // Newest first, the former third to sixth cars now fill places 2 to 5.
  const std::vector<long> shown = {kT0 + 5, kT0 + 3, kT0 + 2, kT0 + 1, kT0};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(c[i].thumb, thumbOf(shown[i - 1])) << i;
    // The id has to follow the car to its new place, not keep the number it had before the
    // deletion.
    EXPECT_EQ(c[i].item->fields["id"], i);
  }
  EXPECT_EQ(c[6].thumb, "");
  EXPECT_FALSE(c[6].trash->isVisible);
  EXPECT_EQ(label(game), "1/2");

  // Back to normal mode: the newest car opens level select with the last position of the list.
  ASSERT_TRUE(game.tap("gallery_close_delete"));
  // The button belongs to the display tree, so it outlives the temporary map it is looked up in.
  ASSERT_TRUE(tapObject(game, *cells(game)[1].item));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  // trainID counts from 1 in the stored order, oldest first. With five cars left, the newest at
  // place 1 is therefore number 5.
  EXPECT_EQ(game.field("scene.level", "params"),
            (nlohmann::json{{"isCreateTrain", false}, {"trainID", 5}}));
}

TEST(Gallery, DeletingTheLastCarGoesHomeWithoutTheGalleryButton) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 1, kT0);
  Scenario game(o);
  toGallery(game);
  // The camera mode's tap on a car opens nothing either.
  ASSERT_TRUE(game.tap("gallery_camera"));
  ASSERT_TRUE(tapObject(game, *cells(game)[1].item));
  game.wait(400);
  EXPECT_EQ(game.scene(), "scene.gallery");
  ASSERT_TRUE(game.tap("gallery_close_camera"));
  ASSERT_TRUE(game.tap("gallery_trash"));
  ASSERT_TRUE(tapObject(game, *cells(game)[1].trash));
  ASSERT_TRUE(game.waitForScene("scene.home"));
  EXPECT_FALSE(game.find("raceEntry")->isVisible);
  EXPECT_EQ(stored(game), nlohmann::json::array());
}

TEST(Gallery, RecordsWithForeignNamesOrMissingPartsArePlaceholdersThatCanBeDeleted) {
  Scenario::Options o = smallScreen();
  addCarFiles(o.files, kT0);
  nlohmann::json foreign = carRecord(kT0 + 1);
  // With ".png" added, this name leads from the documents folder to the victim file created below.
  foreign["train"]["name"] = "../victim";
  foreign["train"]["GridShapesFile"] = "/etc/hostname";
  nlohmann::json broken = carRecord(kT0 + 2);
  broken.erase("head");
  nlohmann::json gone = carRecord(kT0 + 3);  // its pictures were never written
  // The last entry is not even an object. Being last it counts as the newest, so it takes place 1
  // and the one intact car comes fifth.
  nlohmann::json list = {carRecord(kT0), foreign, broken, gone, 42};
  o.files["car_list.data"] = list.dump();
  Scenario game(o);
  const fs::path victim = fs::path(game.docs()).parent_path() / "victim.png";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // gallery opens.
  std::ofstream(victim) << "not the game's";
  toGallery(game);
  std::map<int, Cell> c = cells(game);
  // Newest first: the number, the car without pictures, the broken one, the foreign one.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(c[i].item->name, "gallery_damaged") << i;
  EXPECT_EQ(c[5].thumb, thumbOf(kT0));
  int reports = 0;
  // Adds 1 for each matching line. Only the record with foreign names may cause this report, and
  // only once.
  for (const auto& l : game.lines()) reports += l.find("not plain names") != std::string::npos;
  EXPECT_EQ(reports, 1);

  // A tap on a placeholder drives nothing; in delete mode it goes like any car.
  ASSERT_TRUE(tapObject(game, *c[4].item));
  game.wait(400);
  EXPECT_EQ(game.scene(), "scene.gallery");
  ASSERT_TRUE(game.tap("gallery_trash"));
  // Works from the highest place down: a deletion moves up only the cars behind it, so the
  // placeholders still to be deleted keep their places. The intact car ends up moving from place 5
  // to place 1.
  for (int k : {4, 3, 2, 1}) {
    c = cells(game);
    ASSERT_TRUE(c[k].trash && c[k].trash->isVisible) << k;
    ASSERT_TRUE(tapObject(game, *c[k].trash));
    game.wait(400);
  }
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::exists("/etc/hostname"));
  const nlohmann::json left = stored(game);
  ASSERT_EQ(left.size(), 1u);
  // The surviving record must come through four rewrites of the list unchanged.
  EXPECT_EQ(left[0], carRecord(kT0));
  EXPECT_EQ(cells(game)[1].thumb, thumbOf(kT0));
}

TEST(Gallery, PhotosAreSavedWholeOrReportedOnTheScreen) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 1, kT0);
  Scenario game(o);
  const fs::path pictures = fs::path(game.docs()).parent_path() / "Pictures";
  // A regular file stands where the folder should be, so no directory can be created beneath it.
  const fs::path notAFolder = fs::path(game.docs()).parent_path() / "plain_file";
  std::ofstream(notAFolder) << "x";
  const char* before = std::getenv("XDG_PICTURES_DIR");
  // Copied because a later setenv may invalidate the pointer from getenv. After that, before is
  // only tested for null, which tells an unset variable from an empty one.
  const std::string saved = before ? before : "";

  toGallery(game);
  ASSERT_TRUE(game.tap("gallery_camera"));
  // A photo folder that cannot be made: a short message on the screen, nothing written.
  setenv("XDG_PICTURES_DIR", notAFolder.c_str(), 1);
  ASSERT_TRUE(tapObject(game, *game.find("item_camera")));
  game.wait(600);
  auto message = std::dynamic_pointer_cast<eng::Text>(game.find("gallery_photo_message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "No photo folder");
  game.wait(1500);
  EXPECT_EQ(game.find("gallery_photo"), nullptr);

  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  ASSERT_TRUE(tapObject(game, *game.find("item_camera")));
  game.wait(2000);
  // The environment belongs to the whole process, so the variable is put back, or removed if it
  // was not set, for the tests that follow.
  if (before) {
    setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_PICTURES_DIR");
  }
  EXPECT_EQ(game.find("gallery_photo_message"), nullptr);
  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(pictures / "Grumbcar")) written.push_back(e.path());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].extension(), ".png");
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(written[0].filename().string().rfind("Grumbcar ", 0), 0u);
  EXPECT_GT(fs::file_size(written[0]), 100u);
  EXPECT_EQ(game.scene(), "scene.gallery");
}
