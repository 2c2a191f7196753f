// Each car's picture has its own colour, so a screenshot shows which car sits where.
#include "menu_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/display/display_object.h"
#include "engine/media/picture.h"

namespace {

// Paints a body in the given colour and two dark wheels on a transparent picture, then returns the
// encoded PNG as a string.
std::string pngBytes(uint32_t colour) {
  eng::PixelImage img;
  img.w = 160;
  img.h = 96;
  img.rgba.assign(size_t(img.w) * img.h, 0);
  for (int y = 12; y < 64; ++y) {
    for (int x = 12; x < 148; ++x) img.rgba[size_t(y) * img.w + x] = colour;
  }
  for (int y = 60; y < 92; ++y) {
    for (int x = 24; x < 136; ++x) {
      // Two discs of radius 15 (225 is 15 squared), centred at x 44 and 116, y 76. Drawn after the
      // body, they cover its lowest rows where they meet.
      const bool wheel = (x - 44) * (x - 44) + (y - 76) * (y - 76) < 225 ||
                         (x - 116) * (x - 116) + (y - 76) * (y - 76) < 225;
      if (wheel) img.rgba[size_t(y) * img.w + x] = 0xff202020u;
    }
  }
  // The encoder writes to a path, so the bytes go through a temporary file. The process id in its
  // name keeps test processes running side by side apart.
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                    ("grumbcar_car_" + std::to_string(::getpid()) + ".png");
  eng::savePixelsPNG(img, tmp.string());
  std::ifstream in(tmp, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::filesystem::remove(tmp);
  return ss.str();
}

}  // namespace

nlohmann::json carRecord(long t) {
  const std::string id = std::to_string(t);
  // The JSON library turns a brace list into an object only if every element is a pair starting
  // with a string. One malformed entry would make that level an array.
  return {{"train", {{"name", "train_" + id}, {"GridShapesFile", "trainShape_" + id}}},
          {"head",
           {{"name", "g1"},
            {"saveName", "head_" + id},
            {"wheel1", {{"name", "wheel1"}}},
            {"wheel2", {{"name", "wheel1"}}}}}};
}

void addCarFiles(std::map<std::string, std::string>& files, long t) {
  const std::string id = std::to_string(t);
  // Multiplying by an odd number keeps the low 24 bits different for neighbouring seconds, so cars
  // saved one after another differ in colour. The top byte makes the colour opaque.
  const uint32_t colour = 0xff000000u | uint32_t((uint64_t(t) * 2654435761u) & 0x00ffffffu);
  const std::string png = pngBytes(colour);
  files["train_" + id + ".png"] = png;
  files["train_" + id + "_s.png"] = png;
  files["head_" + id + ".png"] = png;
  files["trainShape_" + id] = R"({"head": {}})";
}

void addCars(std::map<std::string, std::string>& files, int n, long t0) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < n; ++i) {
    addCarFiles(files, t0 + i);
    list.push_back(carRecord(t0 + i));
  }
  // Replaces any list already in files; with n = 0 it is an empty array.
  files["car_list.data"] = list.dump();
}

Scenario::Options smallScreen() {
  Scenario::Options o;
  o.windowW = 480;
  o.windowH = 320;
  return o;
}
