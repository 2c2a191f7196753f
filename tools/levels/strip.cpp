// Course strips: rows of the assembled course at a fifth of its size on the night sky.
#include "strip.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../art/style.h"

namespace levels {

namespace {

using namespace art::style;

// Joins three courses end to end and draws them as rows of a PNG, for checking a level by eye.
// Each course keeps its own coordinates and gets a horizontal offset, which is added wherever its
// sprites, ground or joints are used. A first pass over the ground finds each row's vertical range
// and so the image height; a second draws the rows with those ranges. Sprites are cut from the
// finished sheet images, so the sheets must be drawn already and not yet freed.
constexpr double kScale = 0.2;  // picture texels per course unit
constexpr double kRowW = 6000;  // course units per row
constexpr double kAbove = 420;  // units shown above the highest ground of a row
constexpr double kBelow = 120;  // and below the lowest
constexpr double kTitle = 26;   // texels

// Points into a course's own sprite list, so the course must outlive it; dx is that course's
// offset.
struct Placed {
  const Sprite* s;
  double dx;
};

const Sheet* sheetOf(const std::vector<Sheet>& sheets, const std::string& name) {
  for (const auto& s : sheets)
    if (s.name == name) return &s;
  return nullptr;
}

void drawSprite(cairo_t* cr, const Sprite& s, double dx, const std::vector<Sheet>& sheets) {
  const Sheet* sheet = sheetOf(sheets, s.sheet);
  // A sprite whose sheet or piece is unknown is left out without stopping the strip.
  if (!sheet) return;
  auto it = sheet->frames.find(s.piece);
  if (it == sheet->frames.end()) return;
  const Frame& f = it->second;
  cairo_save(cr);
  // Cairo applies these to a point in reverse: scale first, then turn, then move, so the sprite
  // turns about its centre. Dividing by the texels per unit brings a frame of 800 texels back to
  // 200 units.
  cairo_translate(cr, s.x + dx, s.y);
  cairo_rotate(cr, s.angle * M_PI / 180);
  cairo_scale(cr, s.sx / kTexelsPerUnit, s.sy / kTexelsPerUnit);
  cairo_rectangle(cr, -f.w / 2.0, -f.h / 2.0, f.w, f.h);
  cairo_clip(cr);
  // Shifts the sheet so the frame's centre falls on the origin. For x 8 and width 800 the image
  // starts at -408 and the frame at -400, where the clip begins.
  cairo_set_source_surface(cr, sheet->image, -f.x - f.w / 2.0, -f.y - f.h / 2.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

bool writeStrip(const Course& head, const Course& level, const Course& end,
                const std::vector<Sheet>& sheets, const std::string& file) {
  const double off1 = courseBounds(head).x1 - kDocumentOverlap;
  // Offsets add up, each course starting a fixed overlap before the end of the one in front.
  const double off2 = off1 + courseBounds(level).x1 - kDocumentOverlap;
  std::vector<Placed> all;
  std::vector<Pt> ground;
  for (const auto& [c, dx] :
       {std::pair{&head, 0.0}, std::pair{&level, off1}, std::pair{&end, off2}}) {
    for (const auto& s : c->sprites) all.push_back({&s, dx});
    for (const auto& p : c->profile) ground.push_back({p.x + dx, p.y});
  }
  const double x0 = courseBounds(head).x0, x1 = off2 + courseBounds(end).x1;
  // Rounds up, so 13000 units take three rows, the last partly empty.
  const int rows = static_cast<int>(std::ceil((x1 - x0) / kRowW));
  std::vector<std::pair<double, double>> rowY;
  double height = kTitle;
  for (int r = 0; r < rows; ++r) {
    // Starts from extremes that any real point replaces. Points up to 100 units beyond the row's
    // ends count too, so ground just past the edge still shapes the range.
    double lo = 1e18, hi = -1e18;
    for (const Pt& p : ground)
      if (p.x >= x0 + r * kRowW - 100 && p.x <= x0 + (r + 1) * kRowW + 100) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
      }
    rowY.push_back({lo - kAbove, hi + kBelow});
    // The gap of 6 must match the one added to top while drawing. Ground from 0 to 200 gives 740
    // units, so 148 texels plus 6.
    height += (hi + kBelow - lo + kAbove) * kScale + 6;
  }
  const int W = static_cast<int>(std::ceil(kRowW * kScale)), H = static_cast<int>(height);
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(img);
  color(cr, kNightDeep);
  cairo_paint(cr);
  color(cr, kWhite);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 16);
  cairo_move_to(cr, 8, 19);
  const std::string title = "Level " + std::to_string(level.level) + ": " + level.document + "  (" +
                            std::to_string(static_cast<int>(x1 - x0)) +
                            " units; hazards ringed red, joints yellow, documents meet at the "
                            "dashed lines)";
  cairo_show_text(cr, title.c_str());
  double top = kTitle;
  for (int r = 0; r < rows; ++r) {
    const double rx0 = x0 + r * kRowW, ry0 = rowY[r].first, ry1 = rowY[r].second;
    const double rowH = (ry1 - ry0) * kScale;
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, W, rowH);
    cairo_clip(cr);
    vgrad(cr, top, top + rowH, kNight, kDusk);
    cairo_paint(cr);
    // Read from the last call up: the row's corner moves to the origin, units shrink to texels,
    // and the row drops to its place. A point 500 units into the row lands at texel 100.
    cairo_translate(cr, 0, top);
    cairo_scale(cr, kScale, kScale);
    cairo_translate(cr, -rx0, -ry0);
    for (const Placed& p : all) {
      Box b = spriteBox(*p.s);
      // A sprite across a row break passes this test for both rows and is drawn in each, cut by
      // the clip.
      if (b.x1 + p.dx < rx0 || b.x0 + p.dx > rx0 + kRowW) continue;
      drawSprite(cr, *p.s, p.dx, sheets);
    }
    // A separate pass, so no sprite can cover a ring. The margin of 30 units comes to 6 texels.
    for (const Placed& p : all) {
      if (p.s->tag != 1) continue;
      Box b = spriteBox(*p.s);
      cairo_new_path(cr);
      ellipse(cr, (b.x0 + b.x1) / 2 + p.dx, (b.y0 + b.y1) / 2, (b.x1 - b.x0) / 2 + 30,
              (b.y1 - b.y0) / 2 + 30);
      strokeInk(cr, 10, kRed, 0.9);
    }
    // The head is not listed, as no course meets another at its offset of 0.
    for (const auto& [c, dx] : {std::pair{&level, off1}, std::pair{&end, off2}}) {
      for (const auto& j : c->joints)
        for (const auto& s : c->sprites)
          if (s.name == j.a) {
            cairo_new_path(cr);
            circle(cr, s.x + j.anchorA.x * s.sx + dx, s.y + j.anchorA.y * s.sy, 9);
            fillOnly(cr, kYellow);
          }
      cairo_new_path(cr);
      cairo_move_to(cr, dx, ry0);
      cairo_line_to(cr, dx, ry1);
      // Dash lengths are in course units too, so 30 and 20 become 6 and 4 texels.
      const double dash[] = {30, 20};
      cairo_set_dash(cr, dash, 2, 0);
      strokeInk(cr, 6, kWhite, 0.6);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_restore(cr);
    top += rowH + 6;
  }
  cairo_destroy(cr);
  // The image is released whether or not writing worked; the result only tells the caller if the
  // file was written.
  bool ok = cairo_surface_write_to_png(img, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(img);
  return ok;
}

}  // namespace levels
