// One row of the image catalogue: what to build for a picture key.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/display/display_object.h"

enum ImageKind {
  kImage = 1,
  kShapeRect = 2,
  kShapeCircle = 3,
  kAnimationSprite = 4,
  kImgSprite = 5,
  kImage2 = 6
};

struct ImageEntry {
  int type = kImage;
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
