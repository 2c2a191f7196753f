// Full-screen grounds and what lies far away: the night sky, the rolling hills of the drive, the
// moon, the menus' graveyard, the loading cover and the frames laid over the screens.
#include <cmath>
#include <vector>

#include "ui_art.h"

namespace art::ui {

using namespace art::style;

namespace {

// A skyline height at x that repeats every w units, so strip copies join without a seam.
struct Profile {
  double base;
  std::vector<double> amp, phase;  // harmonic k + 1
  double at(double x, double w) const {
    double y = base;
    for (size_t k = 0; k < amp.size(); ++k) {
      y += amp[k] * std::sin(2 * M_PI * (k + 1) * x / w + phase[k]);
    }
    return y;
  }
};

void profilePath(cairo_t* cr, const Profile& p, double w, double h) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -2, h + 2);
  for (double x = -2; x <= w + 2; x += 2) cairo_line_to(cr, x, p.at(x, w));
  cairo_line_to(cr, w + 2, h + 2);
  cairo_close_path(cr);
}

void stars(cairo_t* cr, double w, double h, uint64_t seed, int n, double alpha = 1) {
  Rng rng(seed);
  for (int i = 0; i < n; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h), s = rng.uni();
    if (s > 0.85) {
      sparkle(cr, x, y, rng.range(2.5, 4.5), kMoon, alpha * 0.9);
    } else {
      cairo_new_path(cr);
      circle(cr, x, y, rng.range(0.5, 1.2));
      color(cr, kWhite, alpha * rng.range(0.4, 0.9));
      cairo_fill(cr);
    }
  }
}

void nightSky(cairo_t* cr, double w, double h) {
  vgrad(cr, 0, h, kNightDeep, kDusk);
  cairo_paint(cr);
  // A warm glow low on the horizon.
  cairo_save(cr);
  cairo_translate(cr, w / 2, h);
  cairo_scale(cr, w * 0.7, h * 0.55);
  cairo_new_path(cr);
  circle(cr, 0, 0, 1);
  rgrad(cr, 0, 0, 0, 1, Rgb{0.75, 0.45, 0.65}, kDusk, 0.45, 0);
  cairo_fill(cr);
  cairo_restore(cr);
  stars(cr, w, h * 0.8, 1, 90);
  // Soft clouds drifting across: puffs merged into one shape, lit from above by the moon.
  Rng rng(2);
  for (int i = 0; i < 4; ++i) {
    double x = rng.range(0, w), y = rng.range(h * 0.15, h * 0.55), cw = rng.range(50, 90);
    cairo_push_group(cr);
    cairo_new_path(cr);
    for (int k = 0; k < 5; ++k) {
      double px = x - cw + k * cw * 0.5, r = cw * (k == 2 ? 0.34 : (k % 2 ? 0.27 : 0.2));
      circle(cr, px, y - r * 0.5, r);
    }
    roundRect(cr, x - cw * 1.2, y - 8, cw * 2.4, 14, 7);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    vgrad(cr, y - cw * 0.6, y + 6, kWhite, kDusk);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.16);
  }
}

void deadTree(cairo_t* cr, double x, double y, double s, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - s * 0.08, y);
  cairo_curve_to(cr, x - s * 0.05, y - s * 0.4, x - s * 0.06, y - s * 0.6, x - s * 0.3,
                 y - s * 0.85);
  cairo_line_to(cr, x - s * 0.26, y - s * 0.88);
  cairo_curve_to(cr, x - s * 0.05, y - s * 0.7, x, y - s * 0.68, x + s * 0.02, y - s * 0.95);
  cairo_line_to(cr, x + s * 0.06, y - s * 0.95);
  cairo_curve_to(cr, x + s * 0.06, y - s * 0.7, x + s * 0.12, y - s * 0.66, x + s * 0.34,
                 y - s * 0.78);
  cairo_line_to(cr, x + s * 0.35, y - s * 0.74);
  cairo_curve_to(cr, x + s * 0.12, y - s * 0.58, x + s * 0.06, y - s * 0.4, x + s * 0.08, y);
  cairo_close_path(cr);
  color(cr, c);
  cairo_fill(cr);
}

void castle(cairo_t* cr, double x, double y, double s, Rgb c) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - s * 0.4, y - s * 0.45, s * 0.8, s * 0.45);
  cairo_rectangle(cr, x - s * 0.5, y - s * 0.75, s * 0.2, s * 0.75);
  cairo_rectangle(cr, x + s * 0.25, y - s * 0.9, s * 0.22, s * 0.9);
  poly(cr, {x - s * 0.55, y - s * 0.75, x - s * 0.4, y - s, x - s * 0.25, y - s * 0.75});
  poly(cr, {x + s * 0.2, y - s * 0.9, x + s * 0.36, y - s * 1.2, x + s * 0.52, y - s * 0.9});
  poly(cr, {x - s * 0.3, y - s * 0.45, x - s * 0.05, y - s * 0.65, x + s * 0.2, y - s * 0.45});
  color(cr, c);
  cairo_fill(cr);
  for (auto [wx, wy] : {std::pair{-0.4, -0.6}, {0.36, -0.7}, {0.0, -0.3}, {0.36, -0.4}}) {
    cairo_new_path(cr);
    roundRect(cr, x + wx * s - s * 0.04, y + wy * s, s * 0.08, s * 0.1, s * 0.03);
    color(cr, kGlow, 0.9);
    cairo_fill(cr);
  }
}

// Far hills with a castle and bare trees, open sky above: repeats sideways.
void farHills(cairo_t* cr, double w, double h) {
  Profile back{h * 0.36, {8, 6, 3}, {0.4, 2.0, 1.0}};
  Profile front{h * 0.56, {6, 5, 2.5}, {2.2, 0.7, 2.9}};
  castle(cr, w * 0.3, back.at(w * 0.3, w) + 6, 50, kHillFar);
  cairo_new_path(cr);
  profilePath(cr, back, w, h);
  color(cr, kHillFar);
  cairo_fill(cr);
  Rgb near = mix(kHillFar, kHill, 0.5);
  for (double tx : {0.08, 0.62, 0.85}) deadTree(cr, w * tx, front.at(w * tx, w) + 4, 46, near);
  cairo_new_path(cr);
  profilePath(cr, front, w, h);
  color(cr, near);
  cairo_fill(cr);
}

// Nearer hills of the drive, with tombstones and pumpkins in silhouette: repeats sideways.
void midHills(cairo_t* cr, double w, double h) {
  Profile p{h * 0.38, {10, 7, 3}, {1.3, 0.2, 2.4}};
  Rgb c = kHill;
  Rng rng(9);
  for (double tx = 0.06; tx < 0.98; tx += rng.range(0.12, 0.22)) {
    double x = w * tx, y = p.at(x, w) + 5, s = rng.range(14, 22);
    cairo_new_path(cr);
    if (rng.uni() < 0.6) {
      tombstonePath(cr, x - s * 0.35, y - s, s * 0.7, s);
    } else {
      // A low square stone with a pumpkin resting on it.
      roundRect(cr, x - s * 0.3, y - s * 0.6, s * 0.6, s * 0.6, s * 0.12);
      ellipse(cr, x, y - s * 0.72, s * 0.22, s * 0.16);
    }
    color(cr, c);
    cairo_fill(cr);
  }
  deadTree(cr, w * 0.45, p.at(w * 0.45, w) + 6, 56, c);
  cairo_new_path(cr);
  profilePath(cr, p, w, h);
  vgrad(cr, h * 0.3, h, c, darker(c, 0.4));
  cairo_fill(cr);
  // A few pumpkins glowing on the slope.
  for (double tx : {0.2, 0.72}) {
    double x = w * tx, y = p.at(x, w) + 10;
    cairo_new_path(cr);
    ellipse(cr, x, y, 7, 5.5);
    color(cr, mix(kPumpkin, c, 0.35));
    cairo_fill(cr);
    cairo_new_path(cr);
    poly(cr, {x - 4, y - 1, x - 2, y - 3, x - 0.5, y - 1});
    poly(cr, {x + 0.5, y - 1, x + 2, y - 3, x + 4, y - 1});
    cairo_move_to(cr, x - 4, y + 1);
    cairo_curve_to(cr, x - 2, y + 4, x + 2, y + 4, x + 4, y + 1);
    cairo_close_path(cr);
    color(cr, kGlow);
    cairo_fill(cr);
  }
}

// The menus' ground: a quiet graveyard, with room in the middle for cards. Its moon is a picture
// of its own ("menu_moon"), so that it stays round however the ground is stretched.
void graveyard(cairo_t* cr, double w, double h) {
  nightSky(cr, w, h);
  bat(cr, w * 0.47, h * 0.1, 22, kNightDeep);
  bat(cr, w * 0.52, h * 0.18, 14, kNightDeep);
  Profile far{h * 0.72, {10, 6}, {0.5, 1.8}};
  cairo_new_path(cr);
  profilePath(cr, far, w, h);
  color(cr, kHillFar);
  cairo_fill(cr);
  Profile near{h * 0.84, {8, 4}, {2.0, 0.3}};
  Rng rng(17);
  for (double tx = 0.04; tx < 0.98; tx += rng.range(0.09, 0.16)) {
    double x = w * tx, s = rng.range(16, 26);
    const Mark marks[] = {Mark::None, Mark::Moon, Mark::Pumpkin, Mark::Boo};
    const Mark mark = marks[rng.next() % 4];
    // The middle of the ground is kept clear for the page dots and the page label.
    if (std::abs(tx - 0.5) < 0.12) continue;
    tombstone(cr, x - s * 0.35, near.at(x, w) - s + 6, s * 0.7, s, mark);
  }
  cairo_new_path(cr);
  profilePath(cr, near, w, h);
  vgrad(cr, h * 0.8, h, kHill, darker(kHill, 0.4));
  cairo_fill(cr);
  // Low fog.
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    ellipse(cr, w * (i + 0.5) / 6, h * 0.86, w * 0.14, 10);
    color(cr, kWhite, 0.06);
    cairo_fill(cr);
  }
}

void loadingGround(cairo_t* cr, double w, double h) {
  vgrad(cr, 0, h, kNightDeep, kNight);
  cairo_paint(cr);
  stars(cr, w, h, 31, 70, 0.8);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_path(cr);
  circle(cr, 0, 0, 1.45);
  rgrad(cr, 0, 0, 0.3, 1.45, kNightDeep, kNightDeep, 0, 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A dark rounded edge around the whole screen with cobwebs in the top corners.
DrawFn screenFrame(double band, bool bats) {
  return [=](cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    roundRect(cr, band, band, w - 2 * band, h - 2 * band, band * 2.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    color(cr, kNightDeep, 0.92);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    roundRect(cr, band, band, w - 2 * band, h - 2 * band, band * 2.5);
    strokeInk(cr, 2, kPurple, 0.9);
    cobweb(cr, band, band, 46, 0, M_PI / 2, 0.5);
    cobweb(cr, w - band, band, 40, M_PI / 2, M_PI, 0.45);
    if (bats) {
      cairo_new_path(cr);
      cairo_move_to(cr, w - band - 26, band);
      cairo_line_to(cr, w - band - 26, band + 16);
      strokeInk(cr, 0.8, kWhite, 0.6);
      cairo_save(cr);
      cairo_translate(cr, w - band - 26, band + 22);
      cairo_scale(cr, 1, -1);
      bat(cr, 0, 0, 18, kInk, false);
      cairo_restore(cr);
    }
  };
}

}  // namespace

void addBackdropArt(Registry& r) {
  add(r, kPlayBkg, "scene_fast_bkg", 570, 360, nightSky);
  add(r, kPlayBkg, "scene_far_bkg", kGroundW, 160, farHills);
  add(r, kPlayBkg, "scene_mid_bkg", kGroundW, 140, midHills);
  add(r, kPlayBkg, "moon", 72, 72,
      [](cairo_t* cr, double w, double h) { moon(cr, w / 2, h / 2, w / 3); });
  // The template picker shows it at 1.2 times its own size, still edge to edge on a 20:9 phone.
  add(r, kCommon, "scene_bkg", 594, 360, graveyard);
  add(r, kCommon, "menu_moon", 84, 84,
      [](cairo_t* cr, double w, double h) { moon(cr, w / 2, h / 2, w / 3); });
  add(r, kCommon, "bkg_frame", 570, 360, screenFrame(7, true));
  add(r, kPlay, "play_frame", 570, 360, screenFrame(4, false));
  add(r, kLoading, "loading_bkg", 570, 360, loadingGround);
}

}  // namespace art::ui
