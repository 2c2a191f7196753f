// Arbitrary bytes as one of the store's files in the documents folder, read through the store's
// load with the default start-up gives it (the car list as every screen reads it), then handed to
// the code that uses that file (saving the settings again, saving a car for the car list). The
// first byte picks the file. Nothing in them may crash the game.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/files/folders.h"
#include "game/globals.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/car_record.h"
#include "game/scene/data/data_manager.h"
#include "game/scene/data/use_info.h"
#include "game/scene/helper/drive_rules.h"

namespace {

// Read as start-up reads it, then saved as every suspend saves it.
void useSettings(SaveData& store, const std::string& name, const nlohmann::json& info) {
  if (!info.is_object()) return;
  (void)info.value("isMusic", true);
  (void)info.value("coursePage", 1);
  (void)info.value("saveCount", 0);
  (void)store.save(name, info);
}

void useStars(nlohmann::json stars) {
  for (int level = 1; level <= 14; ++level) storeBestStars(stars, level, level % 4);
}

// Saving a car appends to whatever list the file holds and reloads it; the car's files go again
// so every run starts from the same folder.
void useCarList(const std::string& docs) {
  const CarNames names = carNamesAt(1);
  (void)storeCar(names, {"train", "thumb", "head"}, {{"train", nlohmann::json::object()}},
                 nlohmann::json::object());
  std::error_code ec;
  for (const auto& f : names.files()) std::filesystem::remove(docs + "/" + f, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string docs = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "store-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) ::abort();
    eng::setFolderPath(eng::Folder::Documents, tmpl);
    openGameContext().saveData = std::make_unique<SaveData>();
    pointGlobalsIntoContext();
    return tmpl;
  }();
  if (size == 0) return 0;
  static const char* kNames[] = {"use.data", "level_stars.data", "car_list.data"};
  const std::string name = kNames[data[0] % 3];
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(docs, ec)) {
    if (e.path().filename().string().find(".damaged") != std::string::npos)
      std::filesystem::remove(e.path(), ec);
  }
  {
    std::ofstream out(docs + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  SaveData store;
  switch (data[0] % 3) {
    case 0:
      useSettings(store, name, store.load(name, defaultUseInfo()).value_or(defaultUseInfo()));
      break;
    case 1:
      useStars(store.load(name, nlohmann::json::array()).value_or(nlohmann::json::array()));
      break;
    default:
      TrainList = loadCarList().value_or(nlohmann::json::array());
      useCarList(docs);
      break;
  }
  return 0;
}
