// The old-film look laid over the screens (grain, scratches, vignette) and the confetti of a win.
#include <cmath>

#include "ui_art.h"

namespace art::ui {

using namespace art::style;

namespace {

// Dust and grain: black specks whose coverage alone darkens the screen beneath.
void grain(cairo_t* cr, double w, double h) {
  // The fixed seed makes the dust fall in the same places on each drawing, so the picture does not
  // change between runs.
  Rng rng(7);
  for (int i = 0; i < 1400; ++i) {
    cairo_new_path(cr);
    circle(cr, rng.range(0, w), rng.range(0, h), rng.range(0.25, 0.8));
    // How dense a speck is comes from its alpha, between 0.25 and 0.8, not from its colour.
    cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.25, 0.8));
    cairo_fill(cr);
  }
  for (int i = 0; i < 40; ++i) {
    cairo_new_path(cr);
    ellipse(cr, rng.range(0, w), rng.range(0, h), rng.range(0.8, 2.2), rng.range(0.6, 1.8));
    cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.4, 0.9));
    cairo_fill(cr);
  }
  // A few hairs caught in the gate of the projector.
  for (int i = 0; i < 6; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h), len = rng.range(8, 22);
    double a = rng.range(0, 2 * M_PI);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    // The control points turn 0.8 one way and 0.5 the other from the straight line, which bends
    // the hair into a slight S. With a = 0 and len = 20 they lie near (7, 7.2) and (12.3, -6.7)
    // from the start, and the end is at (20, 0).
    cairo_curve_to(cr, x + len * 0.5 * std::cos(a + 0.8), y + len * 0.5 * std::sin(a + 0.8),
                   x + len * 0.7 * std::cos(a - 0.5), y + len * 0.7 * std::sin(a - 0.5),
                   x + len * std::cos(a), y + len * std::sin(a));
    cairo_set_line_width(cr, rng.range(0.35, 0.6));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
  }
}

// A vertical scratch running the whole height, wavering slightly.
DrawFn scratch(uint64_t seed, Rgb c, double alpha, int strands) {
  // The captures are copies because the returned function runs after scratch has ended. Building
  // the Rng inside restarts the sequence on each call.
  return [=](cairo_t* cr, double w, double h) {
    Rng rng(seed);
    for (int s = 0; s < strands; ++s) {
      // Strands spread evenly about the middle: two in a width of 10 start at 3 and 7, while a
      // single one starts at 5.
      double x = w / 2 + (strands > 1 ? (s - (strands - 1) / 2.0) * w * 0.4 : 0);
      cairo_new_path(cr);
      cairo_move_to(cr, x, 0);
      // Running one step past h and clamping takes the line to the bottom edge for heights that 24
      // does not divide: h = 100 gives 24, 48, 72, 96, then 120 cut to 100.
      for (double y = 24; y <= h + 24; y += 24) {
        // The offset is taken from the strand's own x, not from the previous point, so the waver
        // cannot add up to a drift.
        double nx = w / 2 + (x - w / 2) + rng.range(-w * 0.12, w * 0.12);
        cairo_line_to(cr, nx, std::min(y, h));
      }
      cairo_set_line_width(cr, s == 0 ? 1.1 : 0.7);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      color(cr, c, alpha * (s == 0 ? 1 : 0.7));
      cairo_stroke(cr);
    }
  };
}

// Scaling the picture to a square from -1 to 1 turns the round gradient into an ellipse that fits
// any proportions. The corners lie at distance root 2, the last stop, with alpha 0.7; the middle
// of an edge lies at 1 / 1.414 = 0.707, about 0.21.
void vignette(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, M_SQRT2);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.72, 0, 0, 0, 0.22);
  cairo_pattern_add_color_stop_rgba(p, 0.9, 0, 0, 0, 0.5);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.7);
  cairo_set_source(cr, p);
  // The context holds its own reference after cairo_set_source, so this one can be dropped before
  // the fill.
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, -1, -1, 2, 2);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Confetti: six bright little shapes that tumble well.
void confetti(cairo_t* cr, double w, double h, int kind) {
  // The kind must be 1 to 6, since kind - 1 indexes this table.
  const Rgb colours[] = {kRed, kYellow, kBlue, kGreen, kPurple, kPumpkin};
  Rgb c = colours[kind - 1];
  double line = 1.0, x = w / 2, y = h / 2;
  cairo_new_path(cr);
  switch (kind) {
    case 1:
      roundRect(cr, 1.5, 2, w - 3, h - 4, 1.5);
      break;
    case 2:
      star(cr, x, y + 0.5, w / 2 - 0.8, w / 4 - 0.4, 5, 0, 0.15);
      break;
    case 3:
      circle(cr, x, y, w / 2 - 1);
      break;
    case 4:
      // The streamer is an open line, so it is stroked wide in ink and again in colour, leaving a
      // rim of 0.9 on both sides. It returns early to skip the fill.
      cairo_move_to(cr, x - 2.5, 2.6);
      cairo_curve_to(cr, x + 4, 4, x - 4, 9, x + 2.5, h - 2.6);
      strokeInk(cr, 3.6);
      cairo_move_to(cr, x - 2.5, 2.6);
      cairo_curve_to(cr, x + 4, 4, x - 4, 9, x + 2.5, h - 2.6);
      strokeInk(cr, 1.8, c);
      return;
    case 5:
      poly(cr, {x, 1.5, w - 1.2, h - 2.5, 1.2, h - 2.5});
      break;
    default:
      cairo_move_to(cr, x, h * 0.82);
      cairo_curve_to(cr, -1, h * 0.45, 1.5, 1.5, x, h * 0.35);
      cairo_curve_to(cr, w - 1.5, 1.5, w + 1, h * 0.45, x, h * 0.82);
      cairo_close_path(cr);
      break;
  }
  fillInk(cr, c, line);
  shine(cr, x - w * 0.1, y - h * 0.15, w * 0.18, h * 0.1, 0.6);
}

}  // namespace

void addEffectArt(Registry& r) {
  add(r, kEffect, "screenSnow", 570, 360, grain, true);
  add(r, kEffect, "line1", 6, 360, scratch(11, kWhite, 0.55, 1));
  add(r, kEffect, "line2", 6, 360, scratch(12, kInk, 0.45, 1));
  add(r, kEffect, "line3", 10, 360, scratch(13, kWhite, 0.45, 2));
  add(r, kEffect, "frontBlack", 570, 360, vignette, true);
  // The number i is both the end of the name and the kind, copied into the function because the
  // loop moves on.
  for (int i = 1; i <= 6; ++i) {
    add(r, kEffect, "coloured" + std::to_string(i), 10, 14,
        inset([i](cairo_t* cr, double w, double h) { confetti(cr, w, h, i); }));
  }
}

}  // namespace art::ui
