// Puts a picture into the photo library whole or not at all.
#pragma once

#include <string>

#include "engine/display/display_object.h"

struct PhotoResult {
  bool saved = false;
  std::string file;     // the picture written
  std::string message;  // a short line for the screen when nothing was saved
};

// Captures the object and writes it as a new picture of the photo library; the picture appears
// under its final name only once it is complete.
PhotoResult exportPhoto(eng::DisplayObject& o);
