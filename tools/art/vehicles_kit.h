// Drawing kit shared by the vehicle, sticker and creature pictures: colours, shapes, silhouettes.
#pragma once

#include <cairo.h>

#include <cmath>
#include <functional>
#include <vector>

#include "art.h"
#include "style.h"

namespace art {

void addStickerArt(Registry& r);   // still and animated stickers, their strip icons
void addCreatureArt(Registry& r);  // bats and the sorceress of the night sky

namespace vk {

// The game's one palette and its path and ink helpers, plus what only vehicles need.
using namespace style;
constexpr Rgb kSteel{0.74, 0.76, 0.82};

// A shape made of overlapping parts less some round holes (wheel arches).
struct Silhouette {
  std::vector<std::function<void(cairo_t*)>> parts;  // each adds closed sub-paths
  struct Hole {
    double x, y, r;
  };
  std::vector<Hole> holes;
};

// Paints, with the current source and operator, the silhouette grown by `grow` units on every
// side (shrunk when negative).
inline void paintSilhouette(cairo_t* cr, const Silhouette& s, double grow = 0) {
  cairo_operator_t op = cairo_get_operator(cr);
  cairo_pattern_t* src = cairo_pattern_reference(cairo_get_source(cr));
  cairo_push_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const auto& part : s.parts) {
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_new_path(cr);
    if (grow >= 0) {
      part(cr);
      cairo_fill_preserve(cr);
      if (grow > 0) {
        cairo_set_line_width(cr, 2 * grow);
        cairo_stroke(cr);
      }
      cairo_new_path(cr);
    } else {
      cairo_push_group(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_source_rgba(cr, 0, 0, 0, 1);
      part(cr);
      cairo_fill_preserve(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_set_line_width(cr, -2 * grow);
      cairo_stroke(cr);
      cairo_pop_group_to_source(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_paint(cr);
    }
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  for (const auto& h : s.holes) {
    cairo_new_path(cr);
    circle(cr, h.x, h.y, std::max(0.0, h.r - grow));
    cairo_fill(cr);
  }
  cairo_pattern_t* shape = cairo_pop_group(cr);
  cairo_set_source(cr, src);
  cairo_set_operator(cr, op);
  cairo_mask(cr, shape);
  cairo_pattern_destroy(shape);
  cairo_pattern_destroy(src);
}

// A band `width` wide centred on the silhouette's edge, in colour c.
inline void outlineSilhouette(cairo_t* cr, const Silhouette& s, double width, Rgb c) {
  cairo_push_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  color(cr, c);
  paintSilhouette(cr, s, width / 2);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  paintSilhouette(cr, s, -width / 2);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
}

// Runs `draw` into a layer and keeps only what falls inside the silhouette.
inline void insideSilhouette(cairo_t* cr, const Silhouette& s, const std::function<void()>& draw) {
  cairo_push_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  draw();
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  paintSilhouette(cr, s, 0);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
}

// A friendly face: two eyes with highlights and a smile, centred at (x, y), `s` wide.
inline void face(cairo_t* cr, double x, double y, double s, double open = 1, Rgb ink = kInk) {
  double er = s * 0.13, ex = s * 0.22;
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    if (open > 0.15) {
      ellipse(cr, x + side * ex, y - s * 0.08, er, er * open);
      color(cr, ink);
      cairo_fill(cr);
      if (open > 0.6) {
        circle(cr, x + side * ex + er * 0.35, y - s * 0.08 - er * 0.35, er * 0.38);
        color(cr, kWhite);
        cairo_fill(cr);
      }
    } else {
      cairo_move_to(cr, x + side * ex - er, y - s * 0.08);
      cairo_line_to(cr, x + side * ex + er, y - s * 0.08);
      strokeInk(cr, s * 0.06, ink);
    }
  }
  cairo_new_path(cr);
  cairo_arc(cr, x, y + s * 0.06, s * 0.17, 0.15 * M_PI, 0.85 * M_PI);
  strokeInk(cr, s * 0.06, ink);
}

}  // namespace vk
}  // namespace art
