// One row of the image catalogue: what to build for a picture key.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/display/display_object.h"

enum class ImageKind {
  Image = 1,        // a picture file
  ShapeRect = 2,    // a filled rectangle
  ShapeCircle = 3,  // a filled circle
  AnimationSprite = 4,
  ImgSprite = 5,  // one frame of a sheet
  Image2 = 6      // a picture file of a given size
};

struct ImageEntry {
  ImageKind type = ImageKind::Image;
  std::string path;              // folder ending in "/"; the file is path + key + ".png"
  std::optional<double> w, h;    // logical size (image2 and isInit rows)
  double width = 0, height = 0;  // shapeRect size
  double radius = 0;             // shapeCircle radius
  double size = 0;               // font size of placeholder text
  std::optional<eng::Color> fillColor;
  std::string sheetName;     // animationSprite, imgSprite
  std::string sequencePath;  // animationSprite
  std::optional<int> tiedAudioId;
  bool isInit = false;
};

// Every key the game names, with its row (game/scene/helper/image_rows.cpp).
std::map<std::string, ImageEntry> imageRows();
