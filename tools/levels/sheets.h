// The nine road-piece sheets: packing, drawing, and their sprite-sheet documents.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "pieces.h"

namespace levels {

struct Frame {
  int x, y, w, h;  // texels on the sheet image
};

struct Sheet {
  std::string name;
  int texW = 0, texH = 0;
  std::map<std::string, Frame> frames;  // by sprite name
  cairo_surface_t* image = nullptr;     // owned
};

// Packs and draws every sheet. The caller frees them with freeSheets.
std::vector<Sheet> drawSheets();
void freeSheets(std::vector<Sheet>& sheets);
// The sprite-sheet document of one sheet, named `name` + ".pxs"; the owl sheet carries the
// owls' blinking animation.
std::string sheetDocument(const Sheet& s);
// Name of the sprite-sheet document of a sheet.
std::string sheetDocumentName(const std::string& sheet);
// The blinking owl's animation name.
constexpr const char* kOwlBlink = "owl_blink";

}  // namespace levels
