// The painting screen: brush dabs, crayons and the eraser, the size slider with its skull knob,
// the shelf under the panels, the fence, the lamp and the twig the model sign hangs from.
#include <cmath>

#include "ui_art.h"

namespace art::ui {

using namespace art::style;

namespace {

double smoothstep(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Cheap, fixed value noise for crayon grain.
double hashNoise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// A white dab as the canvas stamps it: solid to radius 0.5 - 2s of its side, gone at 0.5.
DrawFn dab(double softness, double grain) {
  return [=](cairo_t* cr, double w, double h) {
    paintTexels(cr, w, h, [&](double x, double y) {
      double d = std::hypot(x / w - 0.5, y / h - 0.5);
      double t = 1 - smoothstep(0.5 - 2 * softness, 0.5, d);
      if (grain > 0 && d > 0.18) {
        double n = hashNoise(static_cast<int>(x * 4), static_cast<int>(y * 4));
        t *= 1 - grain * n * smoothstep(0.18, 0.45, d);
      }
      return Rgba{1, 1, 1, t};
    });
  };
}

// A crayon standing upright in its slot, tip up, wearing a paper wrapper.
void crayonPath(cairo_t* cr, double w, double h) {
  double l = w * 0.22, r = w * 0.78;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, l, h * 0.3);
  cairo_line_to(cr, w * 0.42, h * 0.08);
  cairo_curve_to(cr, w * 0.46, h * 0.05, w * 0.54, h * 0.05, w * 0.58, h * 0.08);
  cairo_line_to(cr, r, h * 0.3);
  cairo_line_to(cr, r, h * 0.84);
  cairo_curve_to(cr, r, h * 0.89, l, h * 0.89, l, h * 0.84);
  cairo_close_path(cr);
}

DrawFn crayon(Rgb c) {
  return [c](cairo_t* cr, double w, double h) {
    double line = 1.8, l = w * 0.22, r = w * 0.78;
    bool dark = c.r + c.g + c.b < 0.6;
    Rgb ink = dark ? mix(kInk, kWhite, 0.15) : kInk;
    cairo_new_path(cr);
    crayonPath(cr, w, h);
    color(cr, c);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Paper wrapper with two stripes, then a shine down the left.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h * 0.42, w, h * 0.36);
    color(cr, mix(c, kWhite, 0.25));
    cairo_fill(cr);
    for (double y : {h * 0.46, h * 0.72}) {
      cairo_new_path(cr);
      cairo_rectangle(cr, 0, y, w, h * 0.035);
      color(cr, dark ? mix(c, kWhite, 0.5) : darker(c, 0.35));
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    roundRect(cr, l + 2, h * 0.22, 2.6, h * 0.58, 1.3);
    color(cr, kWhite, dark ? 0.35 : 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    crayonPath(cr, w, h);
    strokeInk(cr, line, ink);
    cairo_new_path(cr);
    cairo_move_to(cr, l, h * 0.3);
    cairo_line_to(cr, r, h * 0.3);
    strokeInk(cr, line * 0.7, ink);
  };
}

void eraser(cairo_t* cr, double w, double h) {
  // Sits to the left of its slot, clear of the size slider beside it.
  double l = w * 0.1, top = h * 0.3, bw = w * 0.58, bh = h * 0.54;
  cairo_new_path(cr);
  roundRect(cr, l, top, bw, bh, 4);
  color(cr, kPink);
  cairo_fill(cr);
  cairo_new_path(cr);
  roundRect(cr, l, top + bh * 0.45, bw, bh * 0.55, 4);
  color(cr, kBlue);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, l, top + bh * 0.45, bw, bh * 0.1);
  color(cr, darker(kBlue, 0.3));
  cairo_fill(cr);
  shine(cr, l + bw * 0.35, top + bh * 0.15, bw * 0.25, bh * 0.08, 0.6);
  cairo_new_path(cr);
  roundRect(cr, l, top, bw, bh, 4);
  strokeInk(cr, 1.8);
  // Crumbs from rubbing out.
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    circle(cr, l + bw * (0.2 + 0.3 * i), top - 4 - (i % 2) * 3, 1.3);
    fillInk(cr, lighter(kPink, 0.3), 0.7);
  }
}

// The selection: a bright rim around the slot with two twinkles, clear in the middle.
void penOn(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, 2.4, 2.4, w - 4.8, h - 4.8, 7);
  strokeInk(cr, 2.4, kWhite, 0.95);
  cairo_new_path(cr);
  roundRect(cr, 4.4, 4.4, w - 8.8, h - 8.8, 5);
  strokeInk(cr, 1.0, kWhite, 0.45);
  sparkle(cr, w - 5.8, 6.8, 3.2);
  sparkle(cr, 4.8, h * 0.62, 2.4);
}

// Thin to thick: how big the brush gets as the knob slides right.
void sizeTrack(cairo_t* cr, double w, double h) {
  double x0 = w * 0.1, x1 = w * 0.87, y = h / 2, r0 = 2.2, r1 = 7;
  double a = std::asin((r1 - r0) / (x1 - x0));
  cairo_new_path(cr);
  cairo_arc(cr, x0, y, r0, M_PI / 2 + a, 1.5 * M_PI - a);
  cairo_arc(cr, x1, y, r1, -M_PI / 2 - a, M_PI / 2 + a);
  cairo_close_path(cr);
  vgrad(cr, y - r1, y + r1, lighter(kPurple, 0.45), kPurple);
  cairo_fill_preserve(cr);
  strokeInk(cr, 1.8);
  for (int i = 0; i < 4; ++i) {
    double t = (i + 0.5) / 4, x = x0 + (x1 - x0) * t;
    cairo_new_path(cr);
    circle(cr, x, y, 0.6 + 0.35 * i);
    color(cr, kWhite, 0.75);
    cairo_fill(cr);
  }
}

// A round little skull: the slider's knob.
void skull(cairo_t* cr, double w, double h) {
  double x = w / 2;
  cairo_new_path(cr);
  circle(cr, x, h * 0.42, w * 0.42);
  roundRect(cr, x - w * 0.24, h * 0.55, w * 0.48, h * 0.36, 3);
  color(cr, kGhost);
  cairo_fill_preserve(cr);
  strokeInk(cr, 1.7);
  cairo_new_path(cr);
  circle(cr, x, h * 0.42, w * 0.42 - 0.9);
  color(cr, kGhost);
  cairo_fill(cr);
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    ellipse(cr, x + s * w * 0.17, h * 0.44, w * 0.12, h * 0.11);
    color(cr, kInk);
    cairo_fill(cr);
    circle(cr, x + s * w * 0.17 + 1, h * 0.41, 0.9);
    color(cr, kWhite);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  poly(cr, {x, h * 0.56, x - 1.6, h * 0.64, x + 1.6, h * 0.64});
  color(cr, kInk);
  cairo_fill(cr);
  cairo_new_path(cr);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, x + i * w * 0.1, h * 0.74);
    cairo_line_to(cr, x + i * w * 0.1, h * 0.88);
  }
  strokeInk(cr, 1.0);
  shine(cr, x - w * 0.12, h * 0.16, w * 0.18, h * 0.07, 0.8);
}

// The shelf under the pens, wheels and stickers: a mossy plank, stretched to the screen width.
void shelf(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, -20, 8, w + 40, h + 20, 14);
  vgrad(cr, 8, h, mix(kWood, kDusk, 0.3), mix(kWoodDark, kNightDeep, 0.3));
  cairo_fill_preserve(cr);
  strokeInk(cr, kLine);
  Rng rng(21);
  for (int i = 0; i < 9; ++i) {
    double y = rng.range(20, h - 8), x = rng.range(0, w - 60), len = rng.range(40, 120);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + len * 0.3, y - 1.5, x + len * 0.7, y + 1.5, x + len, y);
    strokeInk(cr, 1.2, kWoodDark, 0.8);
  }
  for (int i = 0; i < 7; ++i) {
    cairo_new_path(cr);
    ellipse(cr, rng.range(20, w - 20), rng.range(24, h - 10), rng.range(3, 5), rng.range(1.5, 2.5));
    strokeInk(cr, 1.1, kWoodDark, 0.8);
  }
  // Moss along the top edge.
  cairo_new_path(cr);
  cairo_move_to(cr, -20, 12);
  for (double x = -20; x <= w + 20; x += 12) {
    cairo_curve_to(cr, x + 3, 17 + (std::fmod(x, 36) == 0 ? 3 : 0), x + 9, 17, x + 12, 12);
  }
  cairo_line_to(cr, w + 20, 6);
  cairo_line_to(cr, -20, 6);
  cairo_close_path(cr);
  fillInk(cr, kNightGrass, 1.6, kNightGrassDark);
  cairo_new_path(cr);
  cairo_move_to(cr, -20, 8);
  cairo_line_to(cr, w + 20, 8);
  strokeInk(cr, kLine);
  // Moonlight along the top of the moss.
  cairo_new_path(cr);
  cairo_move_to(cr, -20, 9.6);
  cairo_line_to(cr, w + 20, 9.6);
  strokeInk(cr, 1.2, kMoonlitEdge, 0.8);
}

void fence(cairo_t* cr, double w, double h) {
  const double heights[] = {0.78, 0.95, 0.72, 0.9, 0.8, 0.98, 0.7, 0.86};
  int n = 8;
  double pw = w / n * 0.7, gap = w / n;
  // Rails behind the pickets.
  for (double y : {h * 0.45, h * 0.78}) {
    cairo_new_path(cr);
    roundRect(cr, 2, y - 3, w - 4, 6, 2);
    fillInk(cr, kWoodDark, 1.6);
  }
  for (int i = 0; i < n; ++i) {
    double x = i * gap + (gap - pw) / 2, top = h * (1 - heights[i]) + 1;
    double tilt = (i % 3 - 1) * 1.2;
    cairo_new_path(cr);
    cairo_move_to(cr, x + tilt, top + pw * 0.6);
    cairo_line_to(cr, x + pw / 2 + tilt, top);
    cairo_line_to(cr, x + pw + tilt, top + pw * 0.6);
    cairo_line_to(cr, x + pw, h - 1);
    cairo_line_to(cr, x, h - 1);
    cairo_close_path(cr);
    fillShaded(cr, top, h, mix(kWood, kStone, 0.35), 1.8);
    cairo_new_path(cr);
    circle(cr, x + pw / 2 + tilt * 0.6, h * 0.45, 1.0);
    circle(cr, x + pw / 2 + tilt * 0.2, h * 0.78, 1.0);
    color(cr, kInk);
    cairo_fill(cr);
  }
  grassTufts(cr, 0, w, h, 7, 5);
}

void lamp(cairo_t* cr, double w, double h) {
  double x = w * 0.4, top = 20;
  // Glow.
  cairo_new_path(cr);
  circle(cr, x, top + 14, 17);
  rgrad(cr, x, top + 14, 4, 17, kGlow, kGlow, 0.55, 0);
  cairo_fill(cr);
  // Post with a curly foot.
  cairo_new_path(cr);
  roundRect(cr, x - 3, top + 26, 6, h - top - 30, 2);
  fillInk(cr, kNight, 1.8);
  cairo_new_path(cr);
  roundRect(cr, x - 8, h - 9, 16, 8, 3);
  fillInk(cr, kNight, 1.8);
  cairo_new_path(cr);
  roundRect(cr, x - 6, top + 58, 12, 5, 2);
  fillInk(cr, kNight, 1.6);
  // Lantern: roof, glass and base.
  cairo_new_path(cr);
  poly(cr, {x - 11, top + 24, x - 8, top + 6, x + 8, top + 6, x + 11, top + 24});
  color(cr, kGlow);
  cairo_fill_preserve(cr);
  strokeInk(cr, 1.8);
  cairo_new_path(cr);
  cairo_move_to(cr, x, top + 6);
  cairo_line_to(cr, x, top + 24);
  strokeInk(cr, 1.2);
  cairo_new_path(cr);
  poly(cr, {x - 13, top + 7, x, top - 6, x + 13, top + 7});
  fillInk(cr, kNight, 1.8);
  cairo_new_path(cr);
  circle(cr, x, top - 8, 2.5);
  fillInk(cr, kNight, 1.4);
  cairo_new_path(cr);
  roundRect(cr, x - 10, top + 23, 20, 5, 2);
  fillInk(cr, kNight, 1.6);
  // A bat flutters round the light like a moth.
  bat(cr, x + 13, top - 10, 16, kInk, true);
}

void twig(cairo_t* cr, double w, double h) {
  double y = h / 2;
  // The branch grows in from the right edge and thins out to the left.
  cairo_new_path(cr);
  cairo_move_to(cr, w + 2, y - 7);
  cairo_curve_to(cr, w * 0.7, y - 7, w * 0.4, y - 1, 6, y - 4);
  cairo_curve_to(cr, 2, y - 3, 2, y + 1, 6, y + 1);
  cairo_curve_to(cr, w * 0.4, y + 4, w * 0.7, y + 6, w + 2, y + 7);
  cairo_close_path(cr);
  // A side shoot curling up.
  cairo_move_to(cr, w * 0.55, y - 2);
  cairo_curve_to(cr, w * 0.5, y - 10, w * 0.42, y - 14, w * 0.34, y - 15);
  cairo_curve_to(cr, w * 0.42, y - 12, w * 0.5, y - 8, w * 0.6, y - 2);
  cairo_close_path(cr);
  fillInk(cr, kWoodDark, 1.8);
  for (double lx : {0.18, 0.8}) {
    cairo_save(cr);
    cairo_translate(cr, w * lx, y + (lx < 0.5 ? 5 : -9));
    cairo_rotate(cr, lx < 0.5 ? 0.6 : -0.5);
    cairo_new_path(cr);
    ellipse(cr, 0, 0, 6, 3);
    fillInk(cr, kPumpkin, 1.3);
    cairo_restore(cr);
  }
}

// The designer's wall: a soft lilac dusk that every crayon colour shows up on.
void drawWall(cairo_t* cr, double w, double h) {
  vgrad(cr, 0, h, Rgb{0.62, 0.58, 0.84}, Rgb{0.86, 0.83, 0.95});
  cairo_paint(cr);
  crescent(cr, 52, 48, 22, 0.5);
  Rng rng(3);
  for (int i = 0; i < 26; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h * 0.75);
    sparkle(cr, x, y, rng.range(1.5, 3.5), kWhite, rng.range(0.35, 0.7));
  }
  // Far hills at the foot of the wall.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, h * 0.8);
  cairo_curve_to(cr, w * 0.2, h * 0.7, w * 0.35, h * 0.78, w * 0.5, h * 0.76);
  cairo_curve_to(cr, w * 0.7, h * 0.72, w * 0.85, h * 0.8, w, h * 0.74);
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  color(cr, Rgb{0.55, 0.50, 0.76}, 0.55);
  cairo_fill(cr);
}

}  // namespace

void addDesignerArt(Registry& r) {
  add(r, kBrush, "brushMarker", 16, 16, dab(0.1, 0));
  add(r, kBrush, "brushEraser", 16, 16, dab(0.1, 0));
  add(r, kBrush, "brushColor", 32, 32, dab(0.18, 0));
  add(r, kBrush, "brushCrayon", 18, 18, dab(0.08, 0.55));

  const int pens[13][3] = {{253, 253, 253}, {55, 191, 194}, {0, 126, 134},  {250, 151, 2},
                           {251, 104, 2},   {248, 19, 17},  {240, 244, 30}, {183, 208, 57},
                           {123, 166, 59},  {179, 87, 164}, {146, 50, 130}, {76, 41, 3},
                           {0, 0, 0}};
  for (int i = 0; i < 13; ++i) {
    Rgb c{pens[i][0] / 255.0, pens[i][1] / 255.0, pens[i][2] / 255.0};
    if (i == 12) c = Rgb{0.12, 0.11, 0.14};  // a black crayon still needs a visible edge
    add(r, kPen, "pen" + std::to_string(i + 1), 28, 50, crayon(c));
  }
  add(r, kPen, "eraser", 28, 50, eraser);
  add(r, kPen, "pen_on", 28, 50, penOn);

  add(r, kDraw, "size_item", 70, 24, inset(sizeTrack));
  add(r, kDraw, "skeleton", 24, 26, inset(skull));
  add(r, kDraw, "floor", 600, 68, shelf);
  add(r, kDraw, "fence", 150, 60, fence);
  add(r, kDraw, "lamp", 44, 150, lamp);
  add(r, kDraw, "twig", 120, 36, twig);
  add(r, kDraw, "draw_bkg", 570, 360, drawWall);
}

}  // namespace art::ui
