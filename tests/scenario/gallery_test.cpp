// The gallery through real touches: pages of saved cars, deleting with its rearranging, camera
// mode, and stored records that must not be trusted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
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

// The number of the oldest car in these tests. The others count up from it, so five cars are kT0
// to kT0 + 4, and the same number appears in their file names.
constexpr long kT0 = 1766500000;

// The pointers are borrowed from the scene tree and hold only while those buttons live. After a
// deletion or a change of scene, call cells() again rather than keep an old Cell.
struct Cell {
  ButtonGroup* item = nullptr;
  ButtonGroup* trash = nullptr;
  std::string thumb;  // the thumbnail file shown, "" for none
};

// Live cells by place.
std::map<int, Cell> cells(const Scenario& game) {
  std::map<int, Cell> out;
  // Without a strip the map is empty, so a check on its size or on a thumbnail fails.
  eng::ObjectPtr strip = game.find("gallery_strip");
  if (!strip) return out;
  for (const auto& g : strip->as<eng::Group>()->children()) {
    // The strip's children are told apart by this field: those without a place are not cells.
    if (!g->fields.contains("place")) continue;
    Cell c;
    for (const auto& part : g->as<eng::Group>()->children()) {
      auto* b = dynamic_cast<ButtonGroup*>(part.get());
      if (!b) continue;
      if (b->name == "item_trash") {
        c.trash = b;
      } else if (b->name != "item_camera") {
        // The car's button is whichever one is neither trash nor camera. It can't be looked up by
        // a fixed name, because a placeholder's button is called gallery_damaged.
        c.item = b;
        // The thumbnail is the second child of the face and its name is the file. With a single
        // child, as on an empty frame, thumb stays empty.
        if (b->restingFace->numChildren() > 1) c.thumb = b->restingFace->at(1)->name;
      }
    }
    out[g->fields["place"].get<int>()] = c;
  }
  return out;
}

// A file that can't be opened reads as an empty string, which no comparison here expects.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// For kT0 this is train_1766500000_s.png.
std::string thumbOf(long t) { return "train_" + std::to_string(t) + "_s.png"; }

std::string label(const Scenario& game) {
  auto t = std::dynamic_pointer_cast<eng::Text>(game.find("gallery_label"));
  return t ? t->text : "";
}

// An ASSERT in a void helper leaves only the helper. The failure is recorded, but the calling test
// goes on with its next line.
void toGallery(Scenario& game) {
  ASSERT_TRUE(game.waitForScene("scene.home"));
  ASSERT_TRUE(game.tap("raceEntry"));
  ASSERT_TRUE(game.waitForScene("scene.gallery"));
}

::testing::AssertionResult tapObject(Scenario& game, const eng::DisplayObject& o) {
  // The tap goes through screen coordinates like a finger's, so whatever lies on top of the
  // object's centre gets it.
  const eng::Point p = centreOf(o);
  return game.tap(p.x, p.y);
}

// The finger goes 200 units left at a height of 160. The wait lets the strip come to rest before a
// test reads the label.
void swipeLeft(Scenario& game) { ASSERT_TRUE(game.run("drag 1 400 160 200 160 300\nwait 400")); }

// Reads the list back from the documents folder, so it shows what the game has written and not
// what it holds in memory.
nlohmann::json stored(const Scenario& game) {
  return nlohmann::json::parse(game.readDoc("car_list.data"), nullptr, false);
}

// The car's body on the course, after a drive of `ms` with the forward key held, has gone right
// along the road (the camera follows it, so its place on the course, not on the screen).
::testing::AssertionResult drivesForward(Scenario& game, double ms = 3000) {
  // Searches the tree afresh on each call and gives null when the car or its body part is not
  // there.
  auto body = [&game]() -> eng::ObjectPtr {
    auto car = std::dynamic_pointer_cast<eng::Group>(game.find("car"));
    if (!car) return nullptr;
    for (const eng::ObjectPtr& part : car->children())
      if (part->fields.value("typeName", std::string()) == "car") return part;
    return nullptr;
  };
  eng::ObjectPtr head = body();
  if (!head) return ::testing::AssertionFailure() << "no car on the course";
  const double x0 = head->x;
  if (auto r = game.run("key right down\nwait " + std::to_string(ms) + "\nkey right up"); !r)
    return r;
  // The body is looked up again because the shared pointer from before the drive would keep a
  // removed part alive and hide that the car is gone.
  head = body();
  if (!head) return ::testing::AssertionFailure() << "the car is gone";
  // Only a move to the right of more than 100 units counts. A car that stands still, rolls back or
  // merely settles on its wheels fails.
  const double moved = head->x - x0;
  if (moved > 100) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the car moved " << moved << " units";
}

// From the gallery: the cell's car through level select onto level 1.
void driveCell(Scenario& game, const ButtonGroup& item) {
  // The item belongs to the gallery's tree, so it is used for this one tap and not after the scene
  // has changed.
  ASSERT_TRUE(tapObject(game, item));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  ASSERT_TRUE(game.tap("level_cell1"));
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  // The drive is measured only after this wait, so movement from the car's arrival on the course
  // stays out of the distance.
  game.wait(1500);
  EXPECT_TRUE(drivesForward(game));
}

}  // namespace

TEST(Gallery, FiveCarsOnTwoPagesNewestFirstAndTheOnlyCarOfPageTwoDeleted) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 5, kT0);
  Scenario game(o);
  toGallery(game);
  EXPECT_EQ(label(game), "1/2");
  std::map<int, Cell> c = cells(game);
  // A page has four places, so five cars take two pages and all eight places exist, the last three
  // as empty frames.
  ASSERT_EQ(c.size(), 8u);
  // Place 1 shows kT0 + 4, the newest, and place 5 shows kT0, the oldest, alone on page two.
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
  // The files are still there 150 ms after the tap. They go later, within the next 400 ms.
  EXPECT_TRUE(fs::exists(fs::path(game.docs()) / thumbOf(kT0)));
  game.wait(400);
  // Page two has lost its only car, so the count drops to one page and the strip must be back at
  // its start, or the player would be left looking at a page that no longer exists.
  EXPECT_EQ(label(game), "1/1");
  EXPECT_NEAR(game.find("gallery_strip")->x, 0, 1e-6);
  const nlohmann::json list = stored(game);
  ASSERT_EQ(list.size(), 4u);
  // The stored list runs opposite to the screen: the newest car is shown first but stored last.
  EXPECT_EQ(list[0]["train"]["name"], "train_" + std::to_string(kT0 + 1)) << "oldest first";
  // A car owns four files, and the percent sign stands for its number. All four must go with the
  // record.
  for (const std::string f : {"train_%.png", "train_%_s.png", "head_%.png", "trainShape_%"}) {
    std::string name = f;
    name.replace(name.find('%'), 1, std::to_string(kT0));
    EXPECT_FALSE(fs::exists(fs::path(game.docs()) / name)) << name;
  }
  EXPECT_TRUE(fs::exists(fs::path(game.docs()) / thumbOf(kT0 + 1)));
}

TEST(Gallery, DeletingTheSecondOfSixMovesTheOthersUpAndTheNewestOpensLevelSelect) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 6, kT0);
  Scenario game(o);
  toGallery(game);
  ASSERT_TRUE(game.tap("gallery_trash"));
  std::map<int, Cell> c = cells(game);
  // Places 1 to 6 show kT0 + 5 down to kT0, so the second is kT0 + 4, the one number absent from
  // the list below.
  ASSERT_TRUE(tapObject(game, *c[2].trash));
  game.wait(400);
  // The cells were rearranged, so the old pointers and thumbnails no longer describe them.
  c = cells(game);
  // Newest first, the former third to sixth cars now fill places 2 to 5.
  const std::vector<long> shown = {kT0 + 5, kT0 + 3, kT0 + 2, kT0 + 1, kT0};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(c[i].thumb, thumbOf(shown[i - 1])) << i;
    // The id has to follow the car to its new place, or a later tap would act on the wrong car.
    EXPECT_EQ(c[i].item->fields["id"], i);
  }
  // The freed sixth place turns into an empty frame without a trash button. Five cars still need
  // two pages, so the label stays.
  EXPECT_EQ(c[6].thumb, "");
  EXPECT_FALSE(c[6].trash->isVisible);
  EXPECT_EQ(label(game), "1/2");

  // Back to normal mode: the newest car opens level select with the last position of the list.
  ASSERT_TRUE(game.tap("gallery_close_delete"));
  ASSERT_TRUE(tapObject(game, *cells(game)[1].item));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  // trainID is the position in the stored list, counted from 1. With five cars left, oldest first,
  // the newest is number 5.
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
  // The file must hold an empty array. A missing or unreadable file would parse to a discarded
  // value and fail here.
  EXPECT_EQ(stored(game), nlohmann::json::array());
}

TEST(Gallery, RecordsWithForeignNamesOrMissingPartsArePlaceholdersThatCanBeDeleted) {
  Scenario::Options o = smallScreen();
  // Only the first car gets its files on disk. The other records in the list refer to pictures
  // that don't exist.
  addCarFiles(o.files, kT0);
  nlohmann::json foreign = carRecord(kT0 + 1);
  foreign["train"]["name"] = "../victim";
  foreign["train"]["GridShapesFile"] = "/etc/hostname";
  nlohmann::json broken = carRecord(kT0 + 2);
  broken.erase("head");
  nlohmann::json gone = carRecord(kT0 + 3);  // its pictures were never written
  nlohmann::json list = {carRecord(kT0), foreign, broken, gone, 42};
  o.files["car_list.data"] = list.dump();
  Scenario game(o);
  // This is the file that "../victim" plus ".png" reaches from the documents folder, so deleting
  // the foreign record by its name would remove it.
  const fs::path victim = fs::path(game.docs()).parent_path() / "victim.png";
  std::ofstream(victim) << "not the game's";
  toGallery(game);
  std::map<int, Cell> c = cells(game);
  // Newest first: the number, the car without pictures, the broken one, the foreign one.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(c[i].item->name, "gallery_damaged") << i;
  // The sound record is first in the list and therefore last on the screen, in place 5 behind the
  // four placeholders.
  EXPECT_EQ(c[5].thumb, thumbOf(kT0));
  int reports = 0;
  for (const auto& l : game.lines()) reports += l.find("not plain names") != std::string::npos;
  // Only the foreign record has names that are refused. The other placeholders must not add to
  // this report, nor may the same record be reported twice.
  EXPECT_EQ(reports, 1);

  // A tap on a placeholder drives nothing; in delete mode it goes like any car.
  ASSERT_TRUE(tapObject(game, *c[4].item));
  game.wait(400);
  EXPECT_EQ(game.scene(), "scene.gallery");
  ASSERT_TRUE(game.tap("gallery_trash"));
  // Going from the last placeholder to the first keeps the remaining numbers valid, since a
  // deletion moves up only the cars behind it. The sound car slides from place 5 to place 1.
  for (int k : {4, 3, 2, 1}) {
    c = cells(game);
    ASSERT_TRUE(c[k].trash && c[k].trash->isVisible) << k;
    ASSERT_TRUE(tapObject(game, *c[k].trash));
    game.wait(400);
  }
  // The records are gone, yet the files their names pointed to outside the documents folder are
  // still there.
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::exists("/etc/hostname"));
  const nlohmann::json left = stored(game);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], carRecord(kT0));
  EXPECT_EQ(cells(game)[1].thumb, thumbOf(kT0));
}

TEST(Gallery, PhotosAreSavedWholeOrReportedOnTheScreen) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 1, kT0);
  Scenario game(o);
  const fs::path pictures = fs::path(game.docs()).parent_path() / "Pictures";
  // A regular file takes the folder's place, so no Grumbcar folder can be created beneath it.
  const fs::path notAFolder = fs::path(game.docs()).parent_path() / "plain_file";
  std::ofstream(notAFolder) << "x";
  const char* before = std::getenv("XDG_PICTURES_DIR");
  // The value is copied because setenv may invalidate the pointer that getenv returned. From here
  // on, before only tells whether the variable was set.
  const std::string saved = before ? before : "";

  toGallery(game);
  ASSERT_TRUE(game.tap("gallery_camera"));
  // A photo folder that cannot be made: a short message on the screen, nothing written.
  setenv("XDG_PICTURES_DIR", notAFolder.c_str(), 1);
  ASSERT_TRUE(tapObject(game, *game.find("item_camera")));
  // The message is there for a short time only: it must be read now, and the last check on it
  // below expects it gone.
  game.wait(600);
  auto message = std::dynamic_pointer_cast<eng::Text>(game.find("gallery_photo_message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "No photo folder");
  game.wait(1500);
  EXPECT_EQ(game.find("gallery_photo"), nullptr);

  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  ASSERT_TRUE(tapObject(game, *game.find("item_camera")));
  game.wait(2000);
  // The environment belongs to the whole process, so it is put back for the tests that run after
  // this one. A variable that was unset is removed, not set to an empty string.
  if (before) {
    setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_PICTURES_DIR");
  }
  EXPECT_EQ(game.find("gallery_photo_message"), nullptr);
  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(pictures / "Grumbcar")) written.push_back(e.path());
  // The failed attempt left nothing behind, so the second one gives the only file.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].extension(), ".png");
  EXPECT_EQ(written[0].filename().string().rfind("Grumbcar ", 0), 0u);
  // An empty or barely started file would be smaller than this.
  EXPECT_GT(fs::file_size(written[0]), 100u);
  EXPECT_EQ(game.scene(), "scene.gallery");
}

TEST(Gallery, CopiesOfACarAreOneAndDeletingATwinThatSharesItsFilesKeepsThemForTheOther) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 1, kT0);
  nlohmann::json twin = carRecord(kT0);  // the same four files, other wheels
  twin["head"]["wheel1"]["name"] = "wheel3";
  // The first and third records are equal and the twin differs only in a wheel. Merging must
  // therefore compare whole records, not just file names, and leave two.
  o.files["car_list.data"] = nlohmann::json({carRecord(kT0), twin, carRecord(kT0)}).dump();
  Scenario game(o);
  toGallery(game);
  size_t merged = 0;
  // Each matching line adds one, so a merge reported twice fails as well as one not reported.
  for (const auto& l : game.lines())
    merged += l == "car_list.data: 1 copy of a car merged into the first";
  EXPECT_EQ(merged, 1u);
  // The merged list is also written back, with the first copy kept in its position.
  EXPECT_EQ(stored(game), nlohmann::json({carRecord(kT0), twin}));
  std::map<int, Cell> c = cells(game);
  EXPECT_EQ(c[1].thumb, thumbOf(kT0));
  EXPECT_EQ(c[2].thumb, thumbOf(kT0));
  EXPECT_EQ(c[3].thumb, "");

  // The twin (newest, first) goes; the car that names the same files keeps all four.
  ASSERT_TRUE(game.tap("gallery_trash"));
  // The twin is last in the stored list, so it is shown in place 1.
  ASSERT_TRUE(tapObject(game, *cells(game)[1].trash));
  game.wait(400);
  EXPECT_EQ(stored(game), nlohmann::json({carRecord(kT0)}));
  const std::string id = std::to_string(kT0);
  // Deleting a record may remove only files that no other record names. All four are still named
  // by the car that stays.
  for (const std::string& f :
       {"train_" + id + ".png", thumbOf(kT0), "head_" + id + ".png", "trainShape_" + id})
    EXPECT_TRUE(fs::exists(fs::path(game.docs()) / f)) << f;
  ASSERT_TRUE(game.tap("gallery_close_delete"));
  c = cells(game);
  EXPECT_EQ(c[1].thumb, thumbOf(kT0));
  // Driving the remaining car shows that its files are usable and not merely present.
  driveCell(game, *c[1].item);
}

TEST(Gallery, ACarWithoutItsThumbnailShowsAQuestionMarkAndStillDrives) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 2, kT0);
  // Only the small picture goes. The files the car needs for driving stay, which sets this case
  // apart from a record without any pictures.
  o.files.erase(thumbOf(kT0 + 1));
  Scenario game(o);
  toGallery(game);
  std::map<int, Cell> c = cells(game);
  // The button carries the same name as a placeholder for a broken record, so the name alone
  // doesn't tell whether a tap will open level select.
  EXPECT_EQ(c[1].item->name, "gallery_damaged");
  EXPECT_EQ(c[1].thumb, "");
  EXPECT_TRUE(game.findText("?"));
  EXPECT_EQ(c[2].thumb, thumbOf(kT0));
  ASSERT_TRUE(tapObject(game, *c[1].item));
  ASSERT_TRUE(game.waitForScene("scene.level"));
  // The newer of two cars is second in the stored list, hence 2.
  EXPECT_EQ(game.field("scene.level", "params"),
            (nlohmann::json{{"isCreateTrain", false}, {"trainID", 2}}));
  ASSERT_TRUE(game.tap("level_cell1"));
  ASSERT_TRUE(game.waitForScene("scene.playing"));
  game.wait(1500);
  EXPECT_TRUE(drivesForward(game));
}

TEST(Gallery, ADamagedListShowsEveryCarItCanStillReadAndEachOfThemDrives) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 3, kT0);
  // Car 2 holds a number too large for a double, which makes the parser reject the text, and car 4
  // stops after 30 characters with no closing bracket. Cars 1 and 3 are whole, so reading must
  // carry on past a bad record.
  const std::string damaged = "[" + carRecord(kT0).dump() + R"(,{"train":{"name":1e400}},)" +
                              carRecord(kT0 + 2).dump() + "," +
                              carRecord(kT0 + 1).dump().substr(0, 30);
  o.files["car_list.data"] = damaged;
  Scenario game(o);
  toGallery(game);
  EXPECT_TRUE(game.printed("Could not read car_list.data; kept it as car_list.data.damaged"));
  EXPECT_TRUE(game.printed("car_list.data: car 2 could not be read; left out"));
  EXPECT_TRUE(game.printed("car_list.data: car 4 is cut off; left out"));
  // The copy has to match the damaged text byte for byte, because the list itself is rewritten
  // without the records left out.
  EXPECT_EQ(game.readDoc("car_list.data.damaged"), damaged);
  EXPECT_EQ(stored(game), nlohmann::json({carRecord(kT0), carRecord(kT0 + 2)}));
  // The files of the records left out stay for whoever brings them back from the copy.
  EXPECT_TRUE(fs::exists(fs::path(game.docs()) / thumbOf(kT0 + 1)));
  std::map<int, Cell> c = cells(game);
  // The survivors are shown newest first: kT0 + 2, then kT0.
  EXPECT_EQ(c[1].thumb, thumbOf(kT0 + 2));
  EXPECT_EQ(c[2].thumb, thumbOf(kT0));
  driveCell(game, *c[2].item);
}

TEST(Gallery, APhotoNeverWritesThroughALinkUnderAnyNameItCouldTake) {
  Scenario::Options o = smallScreen();
  addCars(o.files, 1, kT0);
  Scenario game(o);
  const fs::path base = fs::path(game.docs()).parent_path();
  const fs::path pictures = base / "Pictures", folder = pictures / "Grumbcar";
  const fs::path victim = base / "victim.txt", nowhere = base / "nowhere.png";
  // The folder is made before the game needs it, so that the links are already in place when the
  // photo is taken.
  fs::create_directories(folder);
  std::ofstream(victim) << "not the game's";
  // Every second of the next three minutes: its first two names and the first one's temporary
  // lead to the victim, the third leads nowhere, and the fourth's temporary to the victim again.
  std::vector<fs::path> links;
  const std::time_t start = std::time(nullptr);
  // The photo's name holds the second it is taken, which can't be known beforehand. From start - 1
  // to start + 180 there are 182 seconds with five links each, so the photo has to be taken within
  // three minutes.
  for (std::time_t t = start - 1; t <= start + 180; ++t) {
    std::tm local{};
    // The names use local time, as the photo's own name does. With any other clock the links would
    // miss it and the test would prove nothing.
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::string name = std::string("Grumbcar ") + stamp;
    for (const auto& [file, target] :
         std::vector<std::pair<std::string, fs::path>>{{name + ".png", victim},
                                                       {name + " 2.png", victim},
                                                       {"." + name + ".png.part", victim},
                                                       {name + " 3.png", nowhere},
                                                       {"." + name + " 4.png.part", victim}}) {
      fs::create_symlink(target, folder / file);
      links.push_back(folder / file);
    }
  }
  const char* before = std::getenv("XDG_PICTURES_DIR");
  const std::string saved = before ? before : "";
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  toGallery(game);
  ASSERT_TRUE(game.tap("gallery_camera"));
  ASSERT_TRUE(tapObject(game, *game.find("item_camera")));
  game.wait(2000);
  if (before) {
    setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
  } else {
    unsetenv("XDG_PICTURES_DIR");
  }
  EXPECT_EQ(game.find("gallery_photo_message"), nullptr);
  EXPECT_EQ(bytesOf(victim), "not the game's");
  // The target of the third link must not have been created, which is what opening a dangling link
  // for writing would do.
  EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
  // symlink_status looks at the link itself, while status would follow it to its target. A link
  // replaced by a real file fails here.
  for (const fs::path& l : links) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(l))) << l;
  std::vector<fs::path> photos;
  for (const auto& e : fs::directory_iterator(folder))
    if (!fs::is_symlink(e.symlink_status())) photos.push_back(e.path());
  ASSERT_EQ(photos.size(), 1u);
  const std::string photo = photos[0].filename().string();
  // The plain name and numbers 2 and 3 are taken by links, so the photo ends up with number 4,
  // although the first temporary name for that one is taken too.
  EXPECT_EQ(photo.substr(photo.size() - 6), " 4.png") << photo;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(photos[0])));
  // A PNG file starts with one non-text byte followed by these three letters.
  EXPECT_EQ(bytesOf(photos[0]).substr(1, 3), "PNG");
  EXPECT_GT(fs::file_size(photos[0]), 100u);
}
