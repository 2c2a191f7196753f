// The night sky's creatures: three kinds of bat and a friendly sorceress on her broom, each a
// sheet of four poses stacked top to bottom.
#include <string>
#include <vector>

#include "vehicles_kit.h"

namespace art {
namespace {

using namespace vk;

const std::string kSkyDir = "assets/images/scene/playBkg/";

struct BatLook {
  Rgb fur;
  Rgb eyes;
  double ear;  // ear height
};

// A bat seen from the front, wings at pose f (0 up, 1 level, 2 down, 3 level).
void flyingBat(cairo_t* cr, double w, double h, int f, const BatLook& look) {
  cairo_save(cr);
  cairo_scale(cr, w / 40, h / 29);
  const double tip[] = {-10, 0, 9, 0};
  double cx = 20, cy = 16, ty = cy + tip[f % 4];
  cairo_new_path(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + side * 3, cy - 4);
    cairo_curve_to(cr, cx + side * 8, cy - 6, cx + side * 14, ty - 2, cx + side * 19, ty);
    double bx = cx + side * 19, by = ty, ex = cx + side * 3, ey = cy + 4;
    for (int k = 1; k <= 3; ++k) {
      double t = k / 3.0;
      double px = bx + (ex - bx) * t, py = by + (ey - by) * t + 1;
      double mx = bx + (ex - bx) * (t - 1 / 6.0), my = by + (ey - by) * (t - 1 / 6.0) - 3.5;
      cairo_curve_to(cr, mx, my + 4.5, mx, my, px, py);
    }
    cairo_close_path(cr);
  }
  fillInk(cr, look.fur, 1.4);
  poly(cr, {cx - 5, cy - 5, cx - 4.5, cy - 5 - look.ear, cx - 1, cy - 7});
  poly(cr, {cx + 5, cy - 5, cx + 4.5, cy - 5 - look.ear, cx + 1, cy - 7});
  fillInk(cr, look.fur, 1.4);
  ellipse(cr, cx, cy, 6, 7);
  fillInk(cr, look.fur, 1.4);
  for (int side = -1; side <= 1; side += 2) {
    circle(cr, cx + side * 2.4, cy - 1.5, 1.8);
    color(cr, look.eyes);
    cairo_fill(cr);
    circle(cr, cx + side * 2.4 + 0.5, cy - 2, 0.6);
    color(cr, kInk);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy + 1.5, 2, 0.2 * M_PI, 0.8 * M_PI);
  strokeInk(cr, 0.9, kWhite);
  cairo_restore(cr);
}

// The sorceress flying to the left, cape and hat ribbon fluttering with pose f.
void sorceress(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 52, h / 44);
  double flap = std::sin(f * M_PI / 2);
  double bob = f % 2 ? 1 : 0;
  cairo_translate(cr, 0, bob);
  // Cape streaming behind her (to the right).
  cairo_new_path(cr);
  cairo_move_to(cr, 24, 18);
  cairo_curve_to(cr, 34, 16, 42, 20 + flap * 3, 49, 17 + flap * 4);
  cairo_curve_to(cr, 44, 24, 40, 28 - flap, 30, 31);
  cairo_close_path(cr);
  fillInk(cr, kPurple, 1.4);
  // Broom: stick and bristles at the back.
  cairo_move_to(cr, 3, 32);
  cairo_line_to(cr, 38, 31);
  strokeInk(cr, 4.4);
  cairo_move_to(cr, 3, 32);
  cairo_line_to(cr, 38, 31);
  strokeInk(cr, 2.2, {0.62, 0.40, 0.22});
  poly(cr, {36, 27, 50, 23 + flap, 51, 32, 50, 40 - flap, 36, 35});
  fillInk(cr, kGlow, 1.4);
  cairo_move_to(cr, 37, 29);
  cairo_line_to(cr, 49, 27);
  cairo_move_to(cr, 37, 33);
  cairo_line_to(cr, 49, 36);
  strokeInk(cr, 0.8, kPumpkinDark);
  // Body sitting on the broom, with a leg and boot in front.
  poly(cr, {18, 18, 30, 18, 32, 31, 16, 31});
  fillInk(cr, kNight, 1.4);
  cairo_move_to(cr, 20, 30);
  cairo_line_to(cr, 14, 37);
  strokeInk(cr, 4.2);
  cairo_move_to(cr, 20, 30);
  cairo_line_to(cr, 14, 37);
  strokeInk(cr, 2, kNight);
  ellipse(cr, 12, 38, 3.5, 2);
  fillInk(cr, kRed, 1);
  // Arm holding the broom.
  cairo_move_to(cr, 22, 21);
  cairo_line_to(cr, 15, 30);
  strokeInk(cr, 3.6);
  cairo_move_to(cr, 22, 21);
  cairo_line_to(cr, 15, 30);
  strokeInk(cr, 1.6, kNight);
  circle(cr, 15, 30.5, 2);
  fillInk(cr, {1.0, 0.82, 0.70}, 1);
  // Hair, face, hat.
  ellipse(cr, 27, 14, 5, 4.5);
  fillInk(cr, kPumpkin, 1.2);
  circle(cr, 22, 13, 5.2);
  fillInk(cr, {1.0, 0.84, 0.72}, 1.3);
  circle(cr, 20, 12, 0.9);
  color(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, 20.5, 14.5, 1.8, 0.3 * M_PI, 0.9 * M_PI);
  strokeInk(cr, 0.8);
  circle(cr, 18.6, 14.6, 1.1);
  color(cr, kPink, 0.8);
  cairo_fill(cr);
  ellipse(cr, 23, 8.5, 9, 2.2);
  fillInk(cr, kNight, 1.2);
  poly(cr, {17, 8, 29, 8, 30 + flap, 1.5, 26, 3});
  fillInk(cr, kNight, 1.2);
  cairo_move_to(cr, 18, 7);
  cairo_line_to(cr, 28, 7);
  strokeInk(cr, 1.4, kGlow);
  cairo_restore(cr);
}

struct Creature {
  std::string name;
  double w, h, frameW, frameH;
  std::vector<double> frameY;
  std::function<void(cairo_t*, double, double, int)> draw;
};

}  // namespace

void addCreatureArt(Registry& r) {
  // Fur light enough to stand out against the night sky.
  const BatLook one{{0.52, 0.44, 0.74}, kGlow, 6};
  const BatLook two{{0.70, 0.50, 0.80}, {0.65, 1.0, 0.55}, 5};
  const BatLook three{{0.62, 0.54, 0.60}, kPumpkin, 8};
  const std::vector<Creature> all{
      {"sheet_bat1",
       43,
       126,
       40,
       29,
       {2, 34, 65, 96},
       [one](cairo_t* cr, double w, double h, int f) { flyingBat(cr, w, h, f, one); }},
      {"sheet_bat2",
       43,
       126,
       40,
       29,
       {2, 34, 65, 96},
       [two](cairo_t* cr, double w, double h, int f) { flyingBat(cr, w, h, f, two); }},
      {"sheet_bat3",
       42,
       139,
       39,
       32,
       {2, 37, 71, 106},
       [three](cairo_t* cr, double w, double h, int f) { flyingBat(cr, w, h, f, three); }},
      {"sheet_sorc", 55, 186, 52, 44, {2, 49, 95, 141}, sorceress},
  };
  for (const Creature& c : all) {
    Picture p;
    p.key = c.name;
    p.file = kSkyDir + c.name + ".png";
    p.w = c.w;
    p.h = c.h;
    p.draw = [c](cairo_t* cr, double, double) {
      for (size_t i = 0; i < c.frameY.size(); ++i) {
        cairo_save(cr);
        cairo_translate(cr, 2, c.frameY[i]);
        cairo_rectangle(cr, 0, 0, c.frameW, c.frameH);
        cairo_clip(cr);
        cairo_new_path(cr);
        // Wing tips and broom stay clear of the frame's sides.
        cairo_translate(cr, c.frameW / 2, c.frameH / 2);
        cairo_scale(cr, 0.9, 0.9);
        cairo_translate(cr, -c.frameW / 2, -c.frameH / 2);
        c.draw(cr, c.frameW, c.frameH, static_cast<int>(i));
        cairo_restore(cr);
      }
    };
    r.push_back(p);
  }
}

}  // namespace art
