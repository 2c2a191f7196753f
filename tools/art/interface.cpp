// Every interface picture of the game, gathered from the screen families.
#include "ui_art.h"

namespace art {

namespace ui {

// The file name is folder, key and ".png" simply joined, so folder must end with a slash.
void add(Registry& r, const std::string& folder, const std::string& key, double w, double h,
         DrawFn draw, bool multiply) {
  Picture p;
  p.file = folder + key + ".png";
  p.w = w;
  p.h = h;
  p.draw = std::move(draw);
  p.multiply = multiply;
  p.key = key;
  r.push_back(std::move(p));
}

// The drawing still gets the full w and h and is shrunk into the margins: with w = 100 and 10 on
// both sides, x from 0 to 100 lands on 10 to 90.
DrawFn inset(DrawFn draw, double left, double top, double right, double bottom) {
  return [=](cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, (w - left - right) / w, (h - top - bottom) / h);
    draw(cr, w, h);
    cairo_restore(cr);
  };
}

}  // namespace ui

void addInterfaceArt(Registry& r) {
  ui::addButtonArt(r);
  ui::addBackdropArt(r);
  ui::addDesignerArt(r);
  ui::addMenuArt(r);
  ui::addStatusArt(r);
  ui::addGateArt(r);
  ui::addEffectArt(r);
}

}  // namespace art
