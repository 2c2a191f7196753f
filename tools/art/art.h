// The picture generator's shared vocabulary: a picture is a file, a logical size and vector code.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

// Draws in logical units: the generator has already scaled the context for the variant.
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

struct Picture {
  std::string file;  // resource-relative, without suffix: "assets/images/drawUI/wheel/wheel1.png"
  double w = 0, h = 0;  // logical size; the file is w x h texels, its "-hd" twin 2w x 2h
  DrawFn draw;
  bool multiply = false;  // stored with black under transparency (for multiply blending)
  std::string key;        // catalogue key shown on the contact sheet ("" = not on it)
};

using Registry = std::vector<Picture>;

// Each drawing file contributes its pictures through one of these (called by main.cpp).
void addInterfaceArt(Registry& r);  // screens, buttons, overlays, effects
void addVehicleArt(Registry& r);    // templates, wheels, stickers, creatures

}  // namespace art
