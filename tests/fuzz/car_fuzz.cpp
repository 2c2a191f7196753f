// Arbitrary bytes as a saved car: the saved car list, a zero byte, its shape file, a zero byte and
// the PNG that stands for its three pictures. The car is read as the driving scene reads it, built
// in the physics world and stepped; then the gallery shows the list, draws it and deletes the
// first car. Nothing in them may crash the game, hang it or make it hold memory without bound,
// and what it does must keep the promise of CarFuzzOutcome.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio.h"
#include "engine/files/folders.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"
#include "game/config.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/car_list.h"
#include "game/scene/helper/create_car.h"
#include "game/scene/helper/temp_gallery.h"
#include "tests/driving/run_objects.h"
#include "tests/fuzz/fuzz_targets.h"

namespace {

void write(const std::string& docs, const std::string& name, const std::string& bytes) {
  std::ofstream(docs + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

// The part before the next zero byte, moving `at` past it.
std::string part(const std::string& all, size_t& at) {
  if (at > all.size()) return {};
  size_t end = all.find('\0', at);
  if (end == std::string::npos) end = all.size();
  std::string p = all.substr(at, end - at);
  at = end + 1;
  return p;
}

}  // namespace

int fuzzCar(const uint8_t* data, size_t size) {
  if (!fuzzCarOutcome(data, size).kept()) ::abort();
  return 0;
}

CarFuzzOutcome fuzzCarOutcome(const uint8_t* data, size_t size) {
  static const std::string docs = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "car-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) ::abort();
    eng::RunOptions o;
    o.headless = true;
    o.softwareRenderer = true;
    o.resourceDir = GRUMBCAR_RES_DIR;
    o.docsDir = tmpl;
    o.windowW = 480;
    o.windowH = 320;
    if (!eng::init(o)) ::abort();
    eng::setPrintSink([](const std::string&) {});
    eng::audio::init();
    openRunObjects();
    setScreenMetrics();
    openImageCatalogue();
    eng::physics::start();
    return tmpl;
  }();

  const std::string all(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  const std::string list = part(all, at), shape = part(all, at), png = part(all, at);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(docs, ec))
    std::filesystem::remove_all(entry.path(), ec);
  write(docs, "car_list.data", list);
  write(docs, "trainShape_1", shape);
  for (const char* f : {"train_1.png", "train_1_s.png", "head_1.png"}) write(docs, f, png);

  CarFuzzOutcome outcome;
  const nlohmann::json listed = loadCarList().value_or(nlohmann::json::array());
  outcome.listed = static_cast<int>(listed.size());

  // Driving: the first two cars of the list, each built, stepped and taken apart.
  for (int id = 1; id <= std::min(2, outcome.listed); ++id) {
    std::optional<StoredCar> car = readStoredCar(id);
    if (!car) continue;
    ++outcome.records;
    CreateCar builder;
    eng::GroupPtr group = builder.create(car->record, std::move(car->shape), 0, -68);
    eng::stage().insert(group);
    auto hasBody = [](const eng::ObjectPtr& o) { return o && eng::bodyOf(*o); };
    if (hasBody(builder.head) && hasBody(builder.headWheel1) && hasBody(builder.headWheel2) &&
        builder.weld1 && builder.motor1 && builder.motor2)
      ++outcome.built;
    eng::setDrawingEnabled(false);
    for (int i = 0; i < 3; ++i) eng::stepFrame();
    builder.destroyTrain();
    group->removeSelf();
  }

  // Gallery: built from the list, drawn, its newest car deleted (the files go 200 ms later).
  {
    eng::GroupPtr holder = eng::newGroup(&eng::stage());
    GalleryViewPtr gallery = createGallery(*holder);
    eng::setDrawingEnabled(true);
    eng::stepFrame();
    eng::setDrawingEnabled(false);
    outcome.shown = gallery->carCount();
    if (gallery->carCount() > 0) gallery->deleteCar(1);
    for (int i = 0; i < 15; ++i) eng::stepFrame();
    holder->removeSelf();
  }
  outcome.afterDelete = static_cast<int>(loadCarList().value_or(nlohmann::json::array()).size());
  return outcome;
}
