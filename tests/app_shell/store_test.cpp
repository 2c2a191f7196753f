// The store: defaults on first launch, round trips, and never losing a file it cannot read.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/files/folders.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/leftover_saves.h"
#include "game/scene/data/use_info.h"
#include "tests/support/ordinary_user.h"

namespace fs = std::filesystem;

// Checks the store, and the car list and clean-up functions built on it, against real files in a
// temporary folder. Each test gets its own folder, named by process and test, set as the Documents
// folder, and the printed lines are gathered in `out`. The usual path is to write raw text, load
// it, and then compare three things: the value returned, the files left on disk and the lines
// printed. Since `out` keeps growing, tests clear it before a call whose output they check
// closely.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("grumbcar_store_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::setFolderPath(eng::Folder::Documents, dir.string());
    eng::setPrintSink([this](const std::string& line) { out += line + "\n"; });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be taken away before the fixture is destroyed.
    eng::setPrintSink(nullptr);
    fs::remove_all(dir);
  }
  // A missing file reads as an empty string, so tests that care about the difference also check
  // that the file exists.
  std::string read(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next call reads it.
    std::ofstream(dir / name) << text;
  }
  fs::path dir;
  std::string out;  // what the store printed
  SaveData store;
};

TEST_F(StoreTest, FirstLoadCreatesTheDefaultAndPrintsBothLines) {
  auto info = store.load("use.data", defaultUseInfo());
  // The two lines are sought as one string, which also proves their order: the default is written
  // first and then found like any other file.
  EXPECT_NE(out.find("File dos not exist: use.data\nFile found: use.data\n"), std::string::npos)
      << out;
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ((*info)["isMusic"], true);
  EXPECT_EQ((*info)["coursePage"], 1);
  EXPECT_EQ((*info)["saveCount"], 0);
  EXPECT_EQ(nlohmann::json::parse(read("use.data")), defaultUseInfo());

  auto cars = store.load("car_list.data", nlohmann::json::array());
  ASSERT_TRUE(cars.has_value());
  EXPECT_TRUE(cars->is_array() && cars->empty());
  EXPECT_EQ(read("car_list.data"), "[]");
}

TEST_F(StoreTest, SaveThenLoadGivesAnEqualValue) {
  nlohmann::json v = {{"a", 1}, {"list", {1, 2, 3}}, {"name", "car"}};
  ASSERT_TRUE(store.save("x.data", v));
  EXPECT_EQ(store.load("x.data").value(), v);
  // A finished save must leave no temporary file behind.
  EXPECT_FALSE(fs::exists(dir / "x.data.tmp"));
}

TEST_F(StoreTest, MembersWithoutAValueAreLeftOut) {
  // Null members are dropped from objects at every depth, but a null array element stays, because
  // removing it would shift the elements after it. `wheels` therefore still has two entries.
  nlohmann::json car = {
      {"name", "car"}, {"sticker", nullptr}, {"wheels", {{{"id", 2}, {"tint", nullptr}}, nullptr}}};
  ASSERT_TRUE(store.save("car.data", car));
  nlohmann::json back = store.load("car.data").value();
  EXPECT_EQ(back, (nlohmann::json{{"name", "car"}, {"wheels", {{{"id", 2}}, nullptr}}}));
  // With the key gone, the reader's own fallback applies. A stored null would be found instead and
  // fail to convert to a number.
  EXPECT_EQ(back.value("sticker", 7), 7);
}

TEST_F(StoreTest, NoDefaultWritesNullAndGivesNoValue) {
  EXPECT_FALSE(store.load("nothing.data").has_value());
  // Even without a default a file is created, and its null reads back as no value.
  EXPECT_EQ(read("nothing.data"), "null");
}

TEST_F(StoreTest, DamagedFileIsKeptAsideAndTheDefaultTakesItsPlace) {
  for (const std::string bad : {"", "[1, 2", "not json"}) {
    SCOPED_TRACE(bad);
    // Without this, the second round's copy would get the next free name, and the check of the
    // plain `.damaged` name would read the first round's text.
    fs::remove(dir / "car_list.data.damaged");
    write("car_list.data", bad);
    out.clear();
    auto v = store.load("car_list.data", nlohmann::json::array());
    EXPECT_NE(out.find("kept it as car_list.data.damaged\n"), std::string::npos) << out;
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, nlohmann::json::array());
    EXPECT_EQ(read("car_list.data.damaged"), bad);
  }
}

TEST_F(StoreTest, EveryDamagedCopyIsKeptUnderItsOwnName) {
  // The same file damaged again, once unreadable and once of the wrong kind: no copy replaces
  // an earlier one, and a name already taken by a link or folder is passed over untouched.
  fs::create_directory(dir / "car_list.data.damaged.3");
  // The link points at nothing. A check that follows links would take the name for free, and
  // writing through it would create `elsewhere`.
  fs::create_symlink(dir / "elsewhere", dir / "car_list.data.damaged.4");
  const std::string bad[] = {"[{\"id\":1}, {\"id\"", R"({"car": 2})", "[{\"id\":3", "\x89PNG"};
  // The first two copies get the plain name and number 2. Numbers 3 and 4 are taken by the folder
  // and the link, so the last two become 5 and 6.
  const char* kept[] = {"car_list.data.damaged", "car_list.data.damaged.2",
                        "car_list.data.damaged.5", "car_list.data.damaged.6"};
  for (int i = 0; i < 4; ++i) {
    write("car_list.data", bad[i]);
    out.clear();
    EXPECT_EQ(store.load("car_list.data", nlohmann::json::array()), nlohmann::json::array());
    EXPECT_NE(out.find(std::string("kept it as ") + kept[i] + "\n"), std::string::npos) << out;
    // Every earlier copy is read again each round, so a later one that overwrote it would be
    // noticed at once.
    for (int j = 0; j <= i; ++j) EXPECT_EQ(read(kept[j]), bad[j]) << kept[j];
  }
  // `symlink_status` looks at the entry itself and does not follow a link.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "car_list.data.damaged.3")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "car_list.data.damaged.4")));
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST_F(StoreTest, AFolderFullOfDamagedCopiesLeavesTheFileInPlace) {
  // The plain name and numbers 2 to 100 make one hundred copies, which uses up every name the
  // store will try.
  write("use.data.damaged", "copy 1");
  for (int n = 2; n <= 100; ++n)
    write("use.data.damaged." + std::to_string(n), "copy " + std::to_string(n));
  write("use.data", "{\"isMusic\": fal");
  out.clear();
  // The caller still gets a usable default, although the damaged file keeps its place on disk.
  EXPECT_EQ(store.load("use.data", defaultUseInfo()), defaultUseInfo());
  EXPECT_NE(out.find("Could not read use.data; left it in place untouched"), std::string::npos)
      << out;
  EXPECT_EQ(read("use.data"), "{\"isMusic\": fal");
  EXPECT_EQ(read("use.data.damaged"), "copy 1");
  EXPECT_EQ(read("use.data.damaged.100"), "copy 100");
  EXPECT_FALSE(fs::exists(dir / "use.data.damaged.101"));
}

TEST_F(StoreTest, UnwritableFolderReturnsTheDefaultWithoutLooping) {
  // Neither folder exists, so the default cannot be written. A load that kept creating the file
  // and reading it again would never end.
  eng::setFolderPath(eng::Folder::Documents, (dir / "missing" / "deeper").string());
  auto v = store.load("use.data", defaultUseInfo());
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, defaultUseInfo());
  EXPECT_FALSE(store.save("use.data", defaultUseInfo()));
}

TEST_F(StoreTest, FileOfTheWrongKindIsKeptAsideAndTheDefaultTakesItsPlace) {
  struct Case {
    const char* text;
    nlohmann::json def;
    bool keptAside;
  };
  const Case cases[] = {
      {R"({"car": 1})", nlohmann::json::array(), true},
      {"7", nlohmann::json::array(), true},
      {"null", nlohmann::json::array(), true},
      {"[true, 1, 0]", defaultUseInfo(), true},
      {R"("use")", defaultUseInfo(), true},
      {"2.5", 1, false},                                  // any number stands for another
      {R"({"isMusic": "no"})", defaultUseInfo(), false},  // members are the reader's to mend
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A copy left by the previous case would make the `exists` check below pass or fail for the
    // wrong reason.
    fs::remove(dir / "x.data.damaged");
    write("x.data", c.text);
    out.clear();
    auto v = store.load("x.data", c.def);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(fs::exists(dir / "x.data.damaged"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(*v, c.def);
      // The default must also be on disk under the original name, not only in the returned value.
      EXPECT_EQ(nlohmann::json::parse(read("x.data")), c.def);
      EXPECT_EQ(read("x.data.damaged"), c.text);
      EXPECT_NE(out.find("kept it as x.data.damaged"), std::string::npos) << out;
    } else {
      // An accepted value comes back as it was stored: 2.5 stays 2.5 although the default is 1.
      EXPECT_EQ(*v, nlohmann::json::parse(c.text));
    }
  }
  write("y.data", R"({"a": 1})");  // without a default any kind is welcome
  EXPECT_EQ(store.load("y.data"), (nlohmann::json{{"a", 1}}));
}

TEST_F(StoreTest, UnreadableFileIsNeverReplaced) {
  write("car_list.data", "[{\"id\":1}]");
  fs::permissions(dir / "car_list.data", fs::perms::none);
  SaveData* s = &store;
  // Permission bits do not stop root from reading, so the load has to run as an ordinary user for
  // the file to be unreadable.
  EXPECT_TRUE(asOrdinaryUser(dir, [s] {
    return s->load("car_list.data", nlohmann::json::array()) == nlohmann::json::array();
  }));
  // Reading is allowed again so that the test itself can compare the contents.
  fs::permissions(dir / "car_list.data", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read("car_list.data"), "[{\"id\":1}]");
  // A file that cannot be opened is not known to be damaged, so it is neither set aside nor
  // replaced by the default.
  EXPECT_FALSE(fs::exists(dir / "car_list.data.damaged"));
}

// A temporary goes only if it has a name the store itself uses, is a regular file of modest size
// and was last written at least an hour ago. Each kept entry in the table fails at least one of
// these conditions; an age of exactly 3600 seconds is enough for removal.
TEST_F(StoreTest, OnlyTheStoresOwnOldTemporariesAreRemovedAtStart) {
  const std::time_t now = std::time(nullptr);
  fs::create_directory(dir / "outside");
  write("outside/kept.png", "x");
  struct Case {
    const char* name;
    const char* kind;  // "file", "link" (to a file outside), "folder", "big" (a sparse file)
    std::time_t age;   // seconds before now it was last written
    bool removed;
  };
  const Case cases[] = {
      {"car_list.data.tmp", "file", 7200, true},
      {"use.data.tmp", "file", 3600, true},
      {"level_stars.data.tmp", "file", 90000, true},
      {"train_12.png.tmp", "file", 7200, true},
      {"train_12_s.png.tmp", "file", 7200, true},
      {"head_12.png.tmp", "file", 7200, true},
      {"trainShape_12.tmp", "file", 7200, true},
      {"trainShape_13.tmp", "file", 30, false},   // another game on this folder is saving it
      {"head_14.png.tmp", "file", -7200, false},  // written "later" than now: age unknown
      {"head_15.png.tmp", "link", 7200, false},
      {"head_16.png.tmp", "folder", 7200, false},
      {"train_17.png.tmp", "big", 7200, false},
      {"car_list.data", "file", 7200, false},
      {"trainShape_12", "file", 7200, false},
      {"car_list.data.damaged.tmp", "file", 7200, false},
      {"train_x.png.tmp", "file", 7200, false},
      {"train_18_t.png.tmp", "file", 7200, false},
      {"notes.tmp", "file", 7200, false},
      {".tmp", "file", 7200, false},
  };
  for (const Case& c : cases) {
    const fs::path p = dir / c.name;
    const std::string kind = c.kind;
    if (kind == "file") write(c.name, "{}");
    if (kind == "link") fs::create_symlink(dir / "outside" / "kept.png", p);
    if (kind == "folder") fs::create_directory(p);
    if (kind == "big") {
      write(c.name, "");
      // Growing the empty file to 64 MiB gives it the size without writing the data.
      fs::resize_file(p, (64u << 20));
    }
    // The times are set last, because writing the contents would reset them. A negative age puts
    // the time in the future.
    const timespec times[2] = {{now - c.age, 0}, {now - c.age, 0}};
    // The flag dates the link itself; without it the file outside the link would be changed
    // instead.
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
  }
  out.clear();
  // The same `now` is passed as was used for the file times, so the case at exactly 3600 seconds
  // does not depend on how long the test takes.
  EXPECT_EQ(removeLeftoverSaves(now), 7);
  EXPECT_EQ(out, "Removed 7 unfinished saves left by an earlier run\n");
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(fs::symlink_status(dir / c.name)), !c.removed) << c.name;
  }
  // The file behind the link must survive as well as the link.
  EXPECT_EQ(read("outside/kept.png"), "x");
  out.clear();
  // With nothing left to remove, the function also prints nothing.
  EXPECT_EQ(removeLeftoverSaves(now), 0);
  EXPECT_EQ(out, "");
}

namespace {

// Wraps the text in that many arrays: two levels around the default give [[1]].
std::string nested(int levels, const std::string& inner = "1") {
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

// A minimal car record whose file names all carry the same number: 1 gives train_1, trainShape_1
// and head_1.
std::string record(long t) {
  const std::string id = std::to_string(t);
  return R"({"train":{"name":"train_)" + id + R"(","GridShapesFile":"trainShape_)" + id +
         R"("},"head":{"saveName":"head_)" + id + R"("}})";
}

// The store as the game's screens reach it, for the readers that go through the globals.
class CarListTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    saveData = &store;
  }
  void TearDown() override {
    // The global only borrows the fixture's store, so it is cleared before that store is
    // destroyed.
    saveData = nullptr;
    StoreTest::TearDown();
  }
  // Counts occurrences of the text, so a test can show that a message came exactly once and not
  // merely at least once.
  size_t linesWith(const std::string& part) const {
    size_t n = 0;
    for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(StoreTest, EveryReaderSetsAsideAFileNestedTooDeepAndEverySaveAfterwardsWorks) {
  struct Case {
    const char* name;
    std::string text;
    nlohmann::json def;
  };
  // Two cases go far beyond the limit and one only just: three objects around 70 arrays make 73
  // levels, against 64 allowed.
  const Case cases[] = {
      {"use.data", R"({"isMusic":false,"coursePage":2,"saveCount":0,"x":)" + nested(100000) + "}",
       defaultUseInfo()},
      {"level_stars.data", nested(100000), nlohmann::json::array()},
      {"trainShape_5", R"({"head":{"shapeMsg":{"params":)" + nested(70) + "}}}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.name, c.text);
    out.clear();
    // A null in the table stands for "no default given", in which case the load is expected to
    // give no value.
    const std::optional<nlohmann::json> def =
        c.def.is_null() ? std::nullopt : std::optional<nlohmann::json>(c.def);
    const std::optional<nlohmann::json> v = store.load(c.name, def);
    EXPECT_EQ(v, def);
    EXPECT_NE(
        out.find(std::string("Could not read ") + c.name + "; kept it as " + c.name + ".damaged"),
        std::string::npos)
        << out;
    EXPECT_EQ(read(std::string(c.name) + ".damaged"), c.text);
    // Setting the file aside must leave the name usable, so a save under it has to succeed right
    // afterwards.
    EXPECT_TRUE(store.save(c.name, v.value_or(nlohmann::json::object())));
  }
  // Sixty-four levels are the game's; a value deeper than that is never written.
  write("deep.data", nested(kMaxStoredNesting));
  EXPECT_TRUE(store.load("deep.data").has_value());
  nlohmann::json deep = 1;
  // The loop runs once more than the limit and so builds 65 levels, the smallest depth that must
  // be refused, while the file of exactly 64 levels above loads.
  for (int i = 0; i <= kMaxStoredNesting; ++i) deep = nlohmann::json::array({deep});
  out.clear();
  EXPECT_FALSE(store.save("deeper.data", deep));
  EXPECT_EQ(out, "Could not save deeper.data: it nests deeper than 64 levels\n");
  EXPECT_FALSE(fs::exists(dir / "deeper.data"));
}

// One bad record must not cost the child the others. Records are numbered from 1 by their place in
// the file, and the unreadable ones count too: in a list of a good car, 7, a good car and [}], the
// lines name cars 2 and 4. A list cut off after a comma has no started record, so no line is
// printed for it. Brackets and escaped quotes inside a string must not be taken for the end of a
// record.
TEST_F(CarListTest, ADamagedListKeepsEveryCompleteRecordAndSaysWhichWereLeftOut) {
  const std::string a = record(1), b = record(2), c = record(3);
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> kept;  // records, in order
    std::vector<std::string> lines;
  };
  const std::string readFail = "car_list.data: car 2 could not be read; left out";
  const Case cases[] = {
      {"a number too large", "[" + a + R"(,{"x":1e400},)" + c + "]", {a, c}, {readFail}},
      {"NaN", "[" + a + R"(,{"train":{"name":NaN}},)" + c + "]", {a, c}, {readFail}},
      {"Infinity", "[" + a + R"(,{"x":-Infinity},)" + c + "]", {a, c}, {readFail}},
      {"invalid UTF-8", "[" + a + ",{\"x\":\"\xff\xfe\"}," + c + "]", {a, c}, {readFail}},
      {"a record too deep",
       "[" + a + R"(,{"x":)" + nested(80) + "}," + c + "]",
       {a, c},
       {readFail}},
      {"a number for a record",
       "[" + a + ",7," + c + ",[}]",
       {a, c},
       {readFail, "car_list.data: car 4 could not be read; left out"}},
      {"cut off in a record",
       "[" + a + "," + b + "," + c.substr(0, 20),
       {a, b},
       {"car_list.data: car 3 is cut off; left out"}},
      {"cut off after a comma", "[" + a + "," + b + ",", {a, b}, {}},
      {"brackets inside a name",
       "[" + a + R"(,{"n":"]}{,[\""},)" + c + ",1e999]",
       {a, R"({"n":"]}{,[\""})", c},
       {"car_list.data: car 4 could not be read; left out"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (const char* f : {"car_list.data", "car_list.data.damaged"}) fs::remove(dir / f);
    write("car_list.data", k.text);
    out.clear();
    const std::optional<nlohmann::json> list = loadCarList();
    nlohmann::json want = nlohmann::json::array();
    for (const std::string& r : k.kept) want.push_back(nlohmann::json::parse(r));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, want);
    // The mended list replaces the file, while the original text is kept whole in the copy set
    // aside.
    EXPECT_EQ(nlohmann::json::parse(read("car_list.data")), want);
    EXPECT_EQ(read("car_list.data.damaged"), k.text);
    // Comparing the number of lines as well catches a complaint about a record that was in fact
    // kept.
    EXPECT_EQ(linesWith("car_list.data: car "), k.lines.size()) << out;
    for (const std::string& l : k.lines) EXPECT_NE(out.find(l + "\n"), std::string::npos) << out;
    EXPECT_EQ(linesWith("kept it as car_list.data.damaged"), 1u) << out;
  }
  // What is not a list at all keeps nothing: the whole file is set aside as before.
  write("car_list.data", R"({"train": 1e400})");
  fs::remove(dir / "car_list.data.damaged");
  // The outermost value is an object, so there are no list entries to rescue and the result is
  // empty.
  EXPECT_EQ(loadCarList(), nlohmann::json::array());
  EXPECT_EQ(read("car_list.data.damaged"), R"({"train": 1e400})");
}

TEST_F(CarListTest, CopiesOfOneRecordAreMergedOnceWithOneLine) {
  // Five records stand for two cars: two extra copies of the first and one of the second make the
  // three in the message. The first appearance of each sets the order.
  write("car_list.data", "[" + record(1) + "," + record(2) + "," + record(1) + "," + record(1) +
                             "," + record(2) + "]");
  out.clear();
  const nlohmann::json want = nlohmann::json::parse("[" + record(1) + "," + record(2) + "]");
  EXPECT_EQ(loadCarList(), want);
  EXPECT_EQ(linesWith("car_list.data: 3 copies of a car merged into the first"), 1u) << out;
  EXPECT_EQ(nlohmann::json::parse(read("car_list.data")), want);
  out.clear();
  // The merged list was written back, so a second load finds no copies and stays silent.
  EXPECT_EQ(loadCarList(), want);
  EXPECT_EQ(linesWith("merged"), 0u);
}

TEST(CarFiles, ADeleteTakesOnlyTheFilesNoRemainingRecordNames) {
  const nlohmann::json one = nlohmann::json::parse(record(1));
  nlohmann::json sharesPictures = nlohmann::json::parse(record(2));
  // The second car now shares the first one's pictures, so deleting car 1 must leave both train_1
  // pictures and may take only its head and shape files.
  sharesPictures["train"]["name"] = "train_1";
  const std::vector<std::string> all = {"train_1.png", "train_1_s.png", "head_1.png",
                                        "trainShape_1"};
  EXPECT_EQ(filesNamedOnlyBy(one, nlohmann::json::array()), all);
  // An equal record that remains still needs every file, so nothing may be deleted.
  EXPECT_EQ(filesNamedOnlyBy(one, nlohmann::json::array({one})), std::vector<std::string>{});
  // Entries that are not objects name no files and must be passed over without failing.
  EXPECT_EQ(filesNamedOnlyBy(one, nlohmann::json::array({sharesPictures, 5, "x"})),
            (std::vector<std::string>{"head_1.png", "trainShape_1"}));
}

TEST_F(StoreTest, OnlyOldCarFilesNoRecordNamesAreRemovedAtStart) {
  const std::time_t now = std::time(nullptr);
  write("car_list.data", "[" + record(1) + "]");
  // Car 20 appears only in this damaged copy. Its picture must stay, so that the copy can still be
  // used to bring the car back, even though the record after it cannot be read.
  write("car_list.data.damaged.2", "[" + record(20) + ",{\"x\":1e400}]");
  fs::create_directory(dir / "outside");
  write("outside/kept.png", "x");
  struct Case {
    const char* name;
    const char* kind;  // "file", "link" (to a file outside), "folder"
    std::time_t age;   // seconds before now it was last written
    bool removed;
  };
  const Case cases[] = {
      {"train_1.png", "file", 7200, false},  // car 1's
      {"train_1_s.png", "file", 7200, false},
      {"head_1.png", "file", 7200, false},
      {"trainShape_1", "file", 7200, false},
      {"train_9.png", "file", 7200, true},  // an interrupted save's
      {"train_9_s.png", "file", 7200, true},
      {"head_9.png", "file", 3700, true},
      {"trainShape_9", "file", 7200, true},
      {"trainShape_11", "file", 7200, true},  // "train_1" is not its owner
      {"head_10.png", "file", 600, false},    // a save under way in another game
      {"head_12.png", "file", -7200, false},  // written "later" than now: age unknown
      {"train_20.png", "file", 7200, false},  // named by a set-aside copy of the list
      {"head_13.png", "link", 7200, false},
      {"train_14.png", "folder", 7200, false},
      {"train_x.png", "file", 7200, false},
      {"train_15_t.png", "file", 7200, false},
      {"drawing.png", "file", 7200, false},
      {"trainShape_16.tmp", "file", 30, false},
  };
  for (const Case& c : cases) {
    const fs::path p = dir / c.name;
    const std::string kind = c.kind;
    if (kind == "file") write(c.name, "{}");
    if (kind == "link") fs::create_symlink(dir / "outside" / "kept.png", p);
    if (kind == "folder") fs::create_directory(p);
    const timespec times[2] = {{now - c.age, 0}, {now - c.age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
  }
  out.clear();
  // The five are the four files of car 9 and trainShape_11. The last shows that whole names are
  // compared: a listed trainShape_1 does not protect it.
  EXPECT_EQ(removeUnlistedCarFiles(now), 5);
  EXPECT_EQ(out, "Removed 5 car files that no saved car names, left by an interrupted save\n");
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(fs::symlink_status(dir / c.name)), !c.removed) << c.name;
  }
  EXPECT_EQ(read("outside/kept.png"), "x");

  // A list that does not read whole removes nothing: its cars may be among the files.
  write("train_30.png", "x");
  // The file is made old enough to be removed; otherwise its age alone would keep it, and the
  // checks below would prove nothing about the list.
  const timespec old[2] = {{now - 7200, 0}, {now - 7200, 0}};
  ::utimensat(AT_FDCWD, (dir / "train_30.png").c_str(), old, 0);
  // One list is cut off after a complete record and the other is not a list at all. Neither can
  // say for certain which cars exist.
  for (const std::string& bad : {"[" + record(1) + ",", std::string("{}")}) {
    write("car_list.data", bad);
    EXPECT_EQ(removeUnlistedCarFiles(now), 0) << bad;
  }
  fs::remove(dir / "car_list.data");
  // A missing list is treated the same way: it is not taken to mean that there are no cars.
  EXPECT_EQ(removeUnlistedCarFiles(now), 0);
  EXPECT_TRUE(fs::exists(dir / "train_30.png"));
}
