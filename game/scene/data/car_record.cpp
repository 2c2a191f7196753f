// The car record goes last: a crash or a refused write before it leaves no car pointing at
// missing files, and whatever was written for it is taken away again.
#include "game/scene/data/car_record.h"

#include <cmath>
#include <cstdio>

#include "engine/files/folders.h"
#include "engine/files/plain_file.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/car_list.h"
#include "game/scene/data/data_manager.h"

// Turns a finished design into stored files: one number gives the names, the design gives the
// shape data and the list record, and storeCar writes them all. The CarNames from freeCarNames
// must go unchanged to both buildCarRecord and storeCar, or the record would name files that were
// never written. The build functions only return values; storeCar changes the disk and the global
// TrainList, and gives up at once while saveData is null.
std::vector<std::string> CarNames::files() const {
  return {train + ".png", train + "_s.png", head + ".png", shape};
}

CarNames carNamesAt(long long t) {
  const std::string s = std::to_string(t);
  return {t, "train_" + s, "head_" + s, "trainShape_" + s};
}

CarNames freeCarNames(long long t) {
  for (;; ++t) {
    CarNames n = carNamesAt(t);
    bool taken = false;
    // Anything holding a name counts as taken, even a folder or link. If only train_100_s.png
    // exists, 100 is skipped whole and 101 is tried. Nothing is reserved, so the names are free
    // only as of this check.
    for (const std::string& f : n.files())
      taken = taken ||
              eng::fileKindAt(eng::pathFor(f, eng::Folder::Documents)) != eng::FileKind::Missing;
    if (!taken) return n;
  }
}

namespace {

// Works on a copy of the template's wheel: keys not set here survive, but "params" is replaced
// whole. A width of 60 gives a radius of 30.
nlohmann::json wheelEntry(nlohmann::json w, const WheelPlacement& p) {
  w["width"] = p.width;
  w["height"] = p.height;
  w["offsetWheelRatio"] = p.ratio;
  w["offsetx"] = p.offsetx;
  w["offsety"] = p.offsety;
  w["physicsType"] = "dynamic";
  w["params"] = {{"density", 10},
                 {"friction", 4},
                 {"bounce", 0},
                 {"radius", p.width / 2},
                 {"isSensor", false},
                 {"isBullet", true},
                 {"filter", {{"groupIndex", -1}}}};
  return w;
}

}  // namespace

nlohmann::json buildShapeData(nlohmann::json shape, const nlohmann::json& params, double offsetX,
                              double offsetY, const WheelPlacement& wheel1,
                              const WheelPlacement& wheel2,
                              const std::vector<StickerPlacement>& stickers,
                              const TemplateBox& templ) {
  if (!shape.is_object()) shape = nlohmann::json::object();
  nlohmann::json& head = shape["head"];
  // A missing "head" has just been created as null; head.value() below throws on anything but an
  // object.
  if (!head.is_object()) head = nlohmann::json::object();
  head["shapeMsg"] = {{"offsetX", offsetX}, {"offsetY", offsetY}, {"physicsType", "dynamic"},
                      {"density", 10},      {"friction", 5},      {"bounce", 0},
                      {"isSensor", false},  {"isBullet", true},   {"filter", {{"groupIndex", -1}}},
                      {"params", params}};
  head["wheel1"] = wheelEntry(head.value("wheel1", nlohmann::json::object()), wheel1);
  head["wheel2"] = wheelEntry(head.value("wheel2", nlohmann::json::object()), wheel2);
  nlohmann::json paster = nlohmann::json::array();
  const eng::Box& b = templ.bounds;
  for (const StickerPlacement& s : stickers) {
    // The edges count as inside, with 300 units of extra room above: with yMin 400, a centre at cy
    // 100 stays and one at 99 is dropped.
    if (s.cx < b.xMin || s.cx > b.xMax || s.cy < b.yMin - 300 || s.cy > b.yMax) continue;
    // Positions run from sticker to template centre, the reverse of the wheels' offsetx: template
    // x 500 and sticker x 520 store -20.
    nlohmann::json entry = {{"name", s.name},
                            {"pos", {{"x", templ.x - s.x}, {"y", templ.y - s.y}}},
                            {"size", {{"width", s.width}, {"height", s.height}}},
                            {"scale", s.scale},
                            {"rotation", s.rotation}};
    if (s.animationName) entry["animationName"] = *s.animationName;
    paster.push_back(std::move(entry));
  }
  head["paster"] = std::move(paster);
  return shape;
}

nlohmann::json buildCarRecord(nlohmann::json record, const CarNames& names) {
  record["train"]["name"] = names.train;
  record["train"]["GridShapesFile"] = names.shape;
  record["head"]["saveName"] = names.head;
  return record;
}

std::optional<int> storeCar(const CarNames& names, const CarPictures& pictures,
                            const nlohmann::json& record, const nlohmann::json& shape) {
  if (!saveData) return std::nullopt;
  std::vector<std::string> written;
  // Sees `written` by reference, so it removes exactly the files finished so far; a failed write
  // cleans up its own temporary file.
  auto undo = [&](const std::string& what) {
    for (const std::string& f : written)
      std::remove(eng::pathFor(f, eng::Folder::Documents).c_str());
    if (!written.empty()) eng::documentsWritten();
    eng::print("Could not save the car: " + what + " could not be written");
    return std::nullopt;
  };
  const std::pair<std::string, const std::string*> files[] = {
      {names.train + ".png", &pictures.train},
      {names.train + "_s.png", &pictures.thumb},
      {names.head + ".png", &pictures.head}};
  for (const auto& [file, bytes] : files) {
    // Empty bytes count as a failure, since saveBytes would store them as an empty picture.
    if (bytes->empty() || !saveData->saveBytes(file, *bytes)) return undo(file);
    written.push_back(file);
  }
  if (!saveData->save(names.shape, shape)) return undo(names.shape);
  written.push_back(names.shape);

  // Appends to the list as stored now, not to TrainList, which may differ from it.
  std::optional<nlohmann::json> list = loadCarList();
  if (!list || !list->is_array()) return undo("car_list.data");
  list->push_back(record);
  if (!saveData->save("car_list.data", *list)) return undo("car_list.data");
  std::optional<nlohmann::json> reread = loadCarList();
  // The new record is last, so the list's size is its number, counted from 1 as readStoredCar
  // expects.
  TrainList = reread && reread->is_array() ? *reread : *list;
  return static_cast<int>(TrainList.size());
}
