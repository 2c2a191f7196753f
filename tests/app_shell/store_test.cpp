// The store: defaults on first launch, round trips, and never losing a file it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/folders.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/use_info.h"

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("grumbcar_store_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::setFolderPath(eng::Folder::Documents, dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
  }
  fs::path dir;
  SaveData store;
};

TEST_F(StoreTest, FirstLoadCreatesTheDefaultAndPrintsBothLines) {
  ::testing::internal::CaptureStdout();
  auto info = store.load("use.data", defaultUseInfo());
  std::string out = ::testing::internal::GetCapturedStdout();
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
  EXPECT_FALSE(fs::exists(dir / "x.data.tmp"));
}

TEST_F(StoreTest, MembersWithoutAValueAreLeftOut) {
  nlohmann::json car = {
      {"name", "car"}, {"sticker", nullptr}, {"wheels", {{{"id", 2}, {"tint", nullptr}}, nullptr}}};
  ASSERT_TRUE(store.save("car.data", car));
  nlohmann::json back = store.load("car.data").value();
  EXPECT_EQ(back, (nlohmann::json{{"name", "car"}, {"wheels", {{{"id", 2}}, nullptr}}}));
  EXPECT_EQ(back.value("sticker", 7), 7);
}

TEST_F(StoreTest, NoDefaultWritesNullAndGivesNoValue) {
  EXPECT_FALSE(store.load("nothing.data").has_value());
  EXPECT_EQ(read("nothing.data"), "null");
}

TEST_F(StoreTest, DamagedFileIsKeptAsideAndTheDefaultTakesItsPlace) {
  for (const std::string bad : {"", "[1, 2", "not json"}) {
    write("car_list.data", bad);
    ::testing::internal::CaptureStdout();
    auto v = store.load("car_list.data", nlohmann::json::array());
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("car_list.data.damaged"), std::string::npos) << out;
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, nlohmann::json::array());
    EXPECT_EQ(read("car_list.data.damaged"), bad);
  }
}

TEST_F(StoreTest, UnwritableFolderReturnsTheDefaultWithoutLooping) {
  eng::setFolderPath(eng::Folder::Documents, (dir / "missing" / "deeper").string());
  auto v = store.load("use.data", defaultUseInfo());
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, defaultUseInfo());
  EXPECT_FALSE(store.save("use.data", defaultUseInfo()));
}

TEST_F(StoreTest, UnreadableFileIsNeverReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  write("car_list.data", "[{\"id\":1}]");
  fs::permissions(dir / "car_list.data", fs::perms::none);
  auto v = store.load("car_list.data", nlohmann::json::array());
  fs::permissions(dir / "car_list.data", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(v, nlohmann::json::array());
  EXPECT_EQ(read("car_list.data"), "[{\"id\":1}]");
}
