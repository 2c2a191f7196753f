// The one look of every picture: the night palette, the outline weight, rounded shapes, spooky
// props and the buttons a small thumb presses.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace art::style {

struct Rgb {
  double r, g, b;
};

// Night palette. Outlines are one dark violet ink; fills are bright toy colours under moonlight.
constexpr Rgb kInk{0.13, 0.10, 0.22};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kMoon{1.0, 0.95, 0.70};
constexpr Rgb kMoonShade{0.93, 0.82, 0.50};
constexpr Rgb kPumpkin{1.0, 0.52, 0.07};
constexpr Rgb kPumpkinDark{0.86, 0.36, 0.03};
constexpr Rgb kGlow{1.0, 0.86, 0.25};
constexpr Rgb kNight{0.20, 0.18, 0.40};
constexpr Rgb kNightDeep{0.09, 0.07, 0.22};
constexpr Rgb kDusk{0.38, 0.27, 0.58};
constexpr Rgb kHill{0.15, 0.20, 0.36};
constexpr Rgb kHillFar{0.25, 0.24, 0.47};
constexpr Rgb kGrass{0.36, 0.72, 0.28};
constexpr Rgb kGrassDark{0.20, 0.48, 0.22};
// Grass under the moon: blue-green, with a pale rim where the moonlight catches it.
constexpr Rgb kNightGrass{0.24, 0.48, 0.46};
constexpr Rgb kNightGrassDark{0.12, 0.25, 0.32};
constexpr Rgb kMoonlitEdge{0.72, 0.92, 0.84};
constexpr Rgb kPurple{0.52, 0.30, 0.76};
constexpr Rgb kPurpleDark{0.33, 0.18, 0.52};
constexpr Rgb kGhost{0.97, 0.97, 1.0};
constexpr Rgb kStone{0.66, 0.68, 0.78};
constexpr Rgb kStoneDark{0.45, 0.46, 0.58};
constexpr Rgb kWood{0.66, 0.42, 0.24};
constexpr Rgb kWoodDark{0.45, 0.27, 0.15};
constexpr Rgb kRed{0.92, 0.18, 0.16};
constexpr Rgb kGreen{0.30, 0.80, 0.32};
constexpr Rgb kBlue{0.25, 0.55, 0.95};
constexpr Rgb kTeal{0.18, 0.72, 0.74};
constexpr Rgb kYellow{1.0, 0.85, 0.15};
constexpr Rgb kPink{1.0, 0.55, 0.72};
constexpr Rgb kGlass{0.45, 0.62, 0.90};
constexpr Rgb kTyre{0.18, 0.16, 0.22};

// Outline weight of a picture about 48 units across; smaller or larger pictures scale it.
constexpr double kLine = 2.6;
// Corner radius of panels and cards.
constexpr double kRadius = 10;

Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t = 0.35);  // towards white
Rgb darker(Rgb c, double t = 0.3);    // towards ink
void color(cairo_t* cr, Rgb c, double a = 1);

// Paths (each adds one closed sub-path to the current path).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double x, double y, double r);
void ellipse(cairo_t* cr, double x, double y, double rx, double ry);
void poly(cairo_t* cr, std::initializer_list<double> xy);
// A star with `points` tips, outer radius ro, inner ri, first tip up (turned by rot radians);
// `round` softens the tips (0 sharp, up to about 0.3).
void star(cairo_t* cr, double x, double y, double ro, double ri, int points = 5, double rot = 0,
          double round = 0);
// A tombstone: a rectangle with a round top, standing on (x + w/2, y + h).
void tombstonePath(cairo_t* cr, double x, double y, double w, double h);

// Filling and outlining the current path.
void fillInk(cairo_t* cr, Rgb fill, double line = kLine, Rgb ink = kInk);
void fillOnly(cairo_t* cr, Rgb fill, double a = 1);
void strokeInk(cairo_t* cr, double line = kLine, Rgb ink = kInk, double a = 1);
// Vertical gradient source from c0 at y0 to c1 at y1.
void vgrad(cairo_t* cr, double y0, double y1, Rgb c0, Rgb c1, double a0 = 1, double a1 = 1);
// Radial gradient source.
void rgrad(cairo_t* cr, double x, double y, double r0, double r1, Rgb c0, Rgb c1, double a0 = 1,
           double a1 = 1);
// Fills the current path with a top-lit gradient of `fill` and strokes it in ink.
void fillShaded(cairo_t* cr, double y0, double y1, Rgb fill, double line = kLine, Rgb ink = kInk);
// A soft white shine in the upper part of an ellipse-like area.
void shine(cairo_t* cr, double x, double y, double rx, double ry, double a = 0.45);
// Runs `draw` and keeps only what falls inside the current path (which is consumed).
void clipDraw(cairo_t* cr, const std::function<void()>& draw);

// Fills w x h logical units texel by texel: `texel` gets the texel centre in logical units and
// returns straight (not premultiplied) colour and coverage.
struct Rgba {
  double r, g, b, a;
};
void paintTexels(cairo_t* cr, double w, double h,
                 const std::function<Rgba(double x, double y)>& texel);

// Props.
void moon(cairo_t* cr, double x, double y, double r);  // a full, friendly moon with craters
void crescent(cairo_t* cr, double x, double y, double r, double a = 1);
void pumpkin(cairo_t* cr, double x, double y, double w, double h, bool face = true);
void bat(cairo_t* cr, double x, double y, double span, Rgb body = kInk, bool eyes = true);
// Marks a tombstone may carry: friendly night things, nothing that belongs to a faith.
enum class Mark { None, Moon, Pumpkin, Boo };
void tombstone(cairo_t* cr, double x, double y, double w, double h, Mark mark = Mark::None);
// A marked tombstone carries the carved moon.
inline void tombstone(cairo_t* cr, double x, double y, double w, double h, bool marked) {
  tombstone(cr, x, y, w, h, marked ? Mark::Moon : Mark::None);
}
void ghost(cairo_t* cr, double x, double y, double w, double h);
void cuteFace(cairo_t* cr, double x, double y, double s, Rgb ink = kInk);
void sparkle(cairo_t* cr, double x, double y, double r, Rgb c = kWhite, double a = 1);
void grassTufts(cairo_t* cr, double x0, double x1, double y, double h, uint32_t seed);
void cobweb(cairo_t* cr, double x, double y, double r, double a0, double a1, double a = 0.55);

// Buttons: a round or rounded-square face with a dark rim, a lighter top and a shine, so it
// reads as something to press. The glyph goes on top (white with an ink outline).
void roundButton(cairo_t* cr, double x, double y, double r, Rgb base);
void squareButton(cairo_t* cr, double x, double y, double w, double h, double rad, Rgb base);
// Glyph helper: `path` adds the glyph's path; drawn as a thick ink outline under a white fill.
void glyph(cairo_t* cr, const std::function<void()>& path, double line, Rgb fill = kWhite);

// Glyph paths centred at (x, y), about `s` across.
void arrowPath(cairo_t* cr, double x, double y, double s, double angle);  // angle 0: points right
void homePath(cairo_t* cr, double x, double y, double s);
void checkPath(cairo_t* cr, double x, double y, double s);  // a stroke path: use strokeGlyph
void crossPath(cairo_t* cr, double x, double y, double s);  // a filled X
void playPath(cairo_t* cr, double x, double y, double s);
void pausePath(cairo_t* cr, double x, double y, double s);
void replayPath(cairo_t* cr, double x, double y, double s);  // circular arrow, clockwise
// A ring band between radii ro and ri from angle a0 to a1 (radians), with an arrowhead at a1
// reaching headWide bands beyond the ring and headLong bands along it.
void ringArrowPath(cairo_t* cr, double cx, double cy, double ro, double ri, double a0, double a1,
                   double headWide, double headLong);
void notePath(cairo_t* cr, double x, double y, double s);
void plusPath(cairo_t* cr, double x, double y, double s, double bar = 0.3);
void minusPath(cairo_t* cr, double x, double y, double s, double bar = 0.3);
void trashPath(cairo_t* cr, double x, double y, double s);
void cameraPath(cairo_t* cr, double x, double y, double s);  // body only; lens drawn separately
// Strokes an open path as a glyph: ink underneath, white on top.
void strokeGlyph(cairo_t* cr, const std::function<void()>& path, double width, double line,
                 Rgb fill = kWhite);

// Fixed-seed random numbers, so every run draws the same pictures.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double uni() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * uni(); }
};

}  // namespace art::style
