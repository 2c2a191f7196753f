// The win panel with its stars, the fail banner, the pause plank, the loading car and the logo.
#include <cmath>

#include "ui_art.h"

namespace art::ui {

using namespace art::style;

namespace {

// A small red car seen from the side, facing right, with headlight eyes.
void toyCar(cairo_t* cr, double x, double y, double s, Rgb body) {
  double line = std::max(1.5, s * 0.035);
  cairo_new_path(cr);
  cairo_move_to(cr, x - s * 0.48, y + s * 0.05);
  cairo_curve_to(cr, x - s * 0.5, y - s * 0.12, x - s * 0.42, y - s * 0.16, x - s * 0.3,
                 y - s * 0.16);
  cairo_line_to(cr, x - s * 0.2, y - s * 0.36);
  cairo_curve_to(cr, x - s * 0.15, y - s * 0.42, x + s * 0.12, y - s * 0.42, x + s * 0.18,
                 y - s * 0.34);
  cairo_line_to(cr, x + s * 0.3, y - s * 0.16);
  cairo_curve_to(cr, x + s * 0.45, y - s * 0.15, x + s * 0.52, y - s * 0.1, x + s * 0.5,
                 y + s * 0.05);
  cairo_curve_to(cr, x + s * 0.5, y + s * 0.12, x - s * 0.48, y + s * 0.12, x - s * 0.48,
                 y + s * 0.05);
  cairo_close_path(cr);
  fillShaded(cr, y - s * 0.42, y + s * 0.12, body, line);
  cairo_new_path(cr);
  poly(cr, {x - s * 0.16, y - s * 0.17, x - s * 0.1, y - s * 0.33, x + s * 0.04, y - s * 0.33,
            x + s * 0.04, y - s * 0.17});
  poly(cr, {x + s * 0.09, y - s * 0.17, x + s * 0.09, y - s * 0.33, x + s * 0.14, y - s * 0.31,
            x + s * 0.23, y - s * 0.17});
  fillInk(cr, kGlass, line * 0.8);
  shine(cr, x - s * 0.1, y - s * 0.08, s * 0.25, s * 0.04, 0.5);
  // Headlight eye and a smile at the front.
  cairo_new_path(cr);
  circle(cr, x + s * 0.42, y - s * 0.06, s * 0.05);
  fillInk(cr, kGlow, line * 0.7);
  cairo_new_path(cr);
  cairo_arc(cr, x + s * 0.33, y + s * 0.0, s * 0.05, 0.1 * M_PI, 0.9 * M_PI);
  strokeInk(cr, line * 0.8);
  for (int i = -1; i <= 1; i += 2) {
    double wx = x + i * s * 0.28, wy = y + s * 0.12;
    cairo_new_path(cr);
    circle(cr, wx, wy, s * 0.13);
    fillInk(cr, kTyre, line);
    cairo_new_path(cr);
    circle(cr, wx, wy, s * 0.055);
    fillInk(cr, Rgb{0.74, 0.76, 0.82}, line * 0.6);
  }
}

void winFrame(cairo_t* cr, double w, double h) {
  double lw = kLine * 1.3;
  cairo_new_path(cr);
  roundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, kRadius * 2);
  vgrad(cr, 0, h, kNight, kNightDeep);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 9);
  color(cr, kGlow);
  cairo_stroke_preserve(cr);
  strokeInk(cr, lw);
  cairo_new_path(cr);
  roundRect(cr, 9, 9, w - 18, h - 18, kRadius * 1.4);
  strokeInk(cr, lw);
  // Spotlight behind the car, stars and bunting.
  cairo_new_path(cr);
  ellipse(cr, w / 2, h / 2 + 8, w * 0.32, h * 0.3);
  rgrad(cr, w / 2, h / 2 + 8, 0, w * 0.32, kDusk, kDusk, 0.9, 0);
  cairo_fill(cr);
  Rng rng(61);
  for (int i = 0; i < 18; ++i) {
    sparkle(cr, rng.range(20, w - 20), rng.range(20, h - 30), rng.range(1.5, 3.5), kMoon,
            rng.range(0.4, 0.9));
  }
  // A party: fireworks bursting in the top corners, bunting right across, confetti falling.
  const Rgb flags[] = {kRed, kYellow, kGreen, kBlue, kPink, kPumpkin, kTeal};
  for (int side = 0; side < 2; ++side) {
    const double fx = side ? w * 0.82 : w * 0.18, fy = h * 0.36;
    const Rgb c = side ? kPink : kGlow;
    cairo_new_path(cr);
    for (int k = 0; k < 12; ++k) {
      double a = k * M_PI / 6 + side * 0.26;
      cairo_move_to(cr, fx + 7 * std::cos(a), fy + 7 * std::sin(a));
      cairo_line_to(cr, fx + 19 * std::cos(a), fy + 19 * std::sin(a));
    }
    strokeInk(cr, 2.2, c, 0.9);
    for (int k = 0; k < 12; ++k) {
      double a = k * M_PI / 6 + side * 0.26 + M_PI / 12;
      sparkle(cr, fx + 23 * std::cos(a), fy + 23 * std::sin(a), 2.2, kWhite, 0.9);
    }
  }
  // Bunting swags in the two top corners, leaving the middle to the stars.
  for (int side = 0; side < 2; ++side) {
    const double x0 = side ? w - 14 : 14, x1 = side ? w * 0.7 : w * 0.3;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, 14);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, 36, x0 + (x1 - x0) * 0.7, 36, x1, 14);
    strokeInk(cr, 1.4, kWhite, 0.85);
    for (int k = 1; k <= 5; ++k) {
      double t = k / 6.0, x = x0 + (x1 - x0) * t, y = 14 + 22 * 4 * t * (1 - t) * 0.75;
      cairo_new_path(cr);
      poly(cr, {x - 5, y, x + 5, y, x, y + 11});
      fillInk(cr, flags[(k + side * 3) % 7], 1.0);
    }
  }
  for (int i = 0; i < 26; ++i) {
    double x = rng.range(22, w - 22), y = rng.range(48, h - 40);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.range(0, M_PI));
    cairo_new_path(cr);
    cairo_rectangle(cr, -2.2, -1.2, 4.4, 2.4);
    fillOnly(cr, flags[i % 7], 0.95);
    cairo_restore(cr);
  }
  // A moonlit hill for the car to stand on.
  cairo_new_path(cr);
  ellipse(cr, w / 2, h * 0.78, w * 0.3, 10);
  color(cr, kNightGrass, 0.95);
  cairo_fill_preserve(cr);
  strokeInk(cr, 1.4, kMoonlitEdge, 0.9);
}

// An empty star place: a moonlit hollow with a pale rim, plain to see on the night panel.
void starSlot(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  star(cr, w / 2, h / 2 + 1.5, w / 2 - 2.5, w / 4 - 0.5, 5, 0, 0.22);
  color(cr, mix(kNight, kMoon, 0.22), 0.95);
  cairo_fill_preserve(cr);
  cairo_path_t* outline = cairo_copy_path(cr);
  strokeInk(cr, 3.6, kInk);
  cairo_append_path(cr, outline);
  cairo_path_destroy(outline);
  strokeInk(cr, 1.6, mix(kMoon, kWhite, 0.3));
  cairo_new_path(cr);
  star(cr, w / 2, h / 2 + 1.5, w / 2 - 5.5, w / 4 - 2, 5, 0, 0.22);
  cairo_set_dash(cr, (const double[]){2.5, 2.5}, 2, 0);
  strokeInk(cr, 1.2, kMoon, 0.6);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void goldStar(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  star(cr, w / 2, h / 2 + 1.5, w / 2 - 2, w / 4 - 0.5, 5, 0, 0.22);
  vgrad(cr, 0, h, lighter(kYellow, 0.4), kPumpkin);
  cairo_fill_preserve(cr);
  strokeInk(cr, 2.4);
  shine(cr, w * 0.4, h * 0.35, w * 0.14, h * 0.08, 0.8);
  cuteFace(cr, w / 2, h * 0.56, w * 0.42);
}

void failBanner(cairo_t* cr, double w, double h) {
  // A torn purple banner hung from a stick, with a sad little ghost and a tipped-over car.
  cairo_new_path(cr);
  cairo_move_to(cr, 14, 14);
  cairo_line_to(cr, w - 14, 14);
  cairo_line_to(cr, w - 14, h - 22);
  for (int i = 0; i < 6; ++i) {
    double x1 = w - 14 - (w - 28) * (i + 1) / 6.0, xm = (w - 14 - (w - 28) * (i + 0.5) / 6.0);
    cairo_line_to(cr, xm, h - 10 - (i % 2) * 4);
    cairo_line_to(cr, x1, h - 22);
  }
  cairo_close_path(cr);
  vgrad(cr, 14, h, kPurple, kPurpleDark);
  cairo_fill_preserve(cr);
  strokeInk(cr, kLine * 1.2);
  cairo_new_path(cr);
  roundRect(cr, 4, 8, w - 8, 10, 5);
  fillInk(cr, kWoodDark, kLine);
  // Hung by two strings from little hooks.
  for (double x : {w * 0.25, w * 0.75}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, 4);
    cairo_line_to(cr, x, 9);
    strokeInk(cr, 1.6, kStone);
    circle(cr, x, 3.4, 1.6);
    fillInk(cr, kStone, 0.8);
  }
  // The car on its roof, wheels up, with dizzy stars.
  cairo_save(cr);
  cairo_translate(cr, w * 0.64, h * 0.58);
  cairo_rotate(cr, M_PI * 0.92);
  toyCar(cr, 0, 0, 70, kRed);
  cairo_restore(cr);
  for (int i = 0; i < 3; ++i) {
    double a = i * 2 * M_PI / 3;
    cairo_new_path(cr);
    star(cr, w * 0.64 + 22 * std::cos(a), h * 0.24 + 6 * std::sin(a), 5, 2.2, 5, a, 0.15);
    fillInk(cr, kYellow, 1.0);
  }
  // The ghost, laughing at the tumble.
  double gx = w * 0.27, gy = h * 0.52;
  cairo_new_path(cr);
  cairo_move_to(cr, gx - 22, gy + 30);
  cairo_line_to(cr, gx - 22, gy - 8);
  cairo_arc(cr, gx, gy - 8, 22, M_PI, 2 * M_PI);
  cairo_line_to(cr, gx + 22, gy + 30);
  for (int i = 0; i < 3; ++i) {
    double x0 = gx + 22 - i * 44 / 3.0;
    cairo_curve_to(cr, x0 - 4, gy + 24, x0 - 10, gy + 24, x0 - 44 / 3.0, gy + 30);
  }
  cairo_close_path(cr);
  fillShaded(cr, gy - 30, gy + 30, kGhost, kLine);
  // Eyes squeezed shut with laughing, a wide open grin with its tongue out, rosy cheeks.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, gx + s * 12, gy - 8);
    cairo_line_to(cr, gx + s * 7, gy - 12);
    cairo_line_to(cr, gx + s * 3, gy - 8);
    strokeInk(cr, 2.2);
    cairo_new_path(cr);
    circle(cr, gx + s * 14, gy + 1, 3);
    color(cr, kPink, 0.7);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, gx - 9, gy - 1);
  cairo_curve_to(cr, gx - 8, gy + 14, gx + 8, gy + 14, gx + 9, gy - 1);
  cairo_close_path(cr);
  fillInk(cr, kInk, 1.6);
  cairo_new_path(cr);
  ellipse(cr, gx + 2, gy + 8, 4.5, 3.2);
  color(cr, kPink);
  cairo_fill(cr);
  // Ha! Ha! bubbles above its head.
  for (int k = 0; k < 2; ++k) {
    cairo_new_path(cr);
    circle(cr, gx - 14 + k * 26, gy - 36 + k * 4, 2.2 - k * 0.5);
    fillInk(cr, kWhite, 0.9);
  }
}

void pauseBar(cairo_t* cr, double w, double h) {
  double lw = kLine * 1.2;
  cairo_new_path(cr);
  roundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, h / 2 - lw);
  vgrad(cr, 0, h, kNight, kNightDeep);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 7);
  color(cr, kPurple);
  cairo_stroke_preserve(cr);
  strokeInk(cr, lw);
  cairo_new_path(cr);
  roundRect(cr, 7, 7, w - 14, h - 14, h / 2 - 7);
  strokeInk(cr, lw * 0.8);
  Rng rng(71);
  for (int i = 0; i < 10; ++i) {
    sparkle(cr, rng.range(30, w - 30), rng.range(14, h - 14), rng.range(1.5, 3), kMoon, 0.6);
  }
  crescent(cr, w / 2, 13, 6, 0.9);
}

void loadingCar(cairo_t* cr, double w, double h) {
  // Puffs of dust behind and speed lines: the car is on its way.
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    circle(cr, 14 + i * 9, h - 20 - (i % 2) * 5, 6 - i);
    fillInk(cr, kStone, 1.4);
  }
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h * 0.28 + i * 9);
    cairo_line_to(cr, 24 - i * 3, h * 0.28 + i * 9);
    strokeInk(cr, 2.2, kWhite, 0.8);
  }
  toyCar(cr, w * 0.58, h * 0.62, w * 0.72, kPumpkin);
  bat(cr, w * 0.72, h * 0.14, 22, kInk, true);
}

// The maker's badge: the moon over a little red car, in a pumpkin-orange ring, `size` across.
void logoBadge(cairo_t* cr, double x, double y, double size) {
  double r = size * 0.46;
  cairo_new_path(cr);
  circle(cr, x, y, r);
  vgrad(cr, y - r, y + r, kNightDeep, kDusk);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 8);
  color(cr, kPumpkin);
  cairo_stroke_preserve(cr);
  strokeInk(cr, 3);
  cairo_save(cr);
  cairo_new_path(cr);
  circle(cr, x, y, r - 4);
  cairo_clip(cr);
  moon(cr, x + r * 0.12, y - r * 0.12, r * 0.52);
  Rng rng(81);
  for (int i = 0; i < 12; ++i) {
    sparkle(cr, rng.range(x - r, x + r), rng.range(y - r, y), rng.range(2, 4), kWhite, 0.8);
  }
  cairo_new_path(cr);
  ellipse(cr, x, y + r * 0.95, r * 1.1, r * 0.42);
  color(cr, kNightGrass);
  cairo_fill(cr);
  cairo_restore(cr);
  toyCar(cr, x - r * 0.05, y + r * 0.46, r * 0.95, kRed);
}

// The logo page: the badge on a night sky wide and tall enough to cover every screen, so the
// game opens on the night rather than on a white page.
void logo(cairo_t* cr, double w, double h) {
  vgrad(cr, 0, h, kNightDeep, kNight);
  cairo_paint(cr);
  Rng rng(83);
  for (int i = 0; i < 60; ++i) {
    sparkle(cr, rng.range(0, w), rng.range(0, h), rng.range(1, 2.6), kWhite, rng.range(0.4, 0.9));
  }
  cairo_new_path(cr);
  circle(cr, w / 2, h / 2, 150);
  rgrad(cr, w / 2, h / 2, 60, 150, kDusk, kDusk, 0.7, 0);
  cairo_fill(cr);
  logoBadge(cr, w / 2, h / 2, 180);
}

}  // namespace

void addStatusArt(Registry& r) {
  add(r, kStatus, "win_frame", 300, 200, winFrame);
  add(r, kStatus, "star_frame", 44, 44, starSlot);
  add(r, kStatus, "stars", 44, 44, goldStar);
  add(r, kStatus, "fail_death", 200, 140, failBanner);
  add(r, kStatus, "pause_bar", 260, 96, pauseBar);
  add(r, kLoading, "loading", 128, 88, loadingCar);
  add(r, kLoading, "logo", 720, 420, logo);
}

}  // namespace art::ui
