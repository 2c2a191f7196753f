// Road pieces drawn in the game's night style: thick ink outlines, toy colours under moonlight.
#include "pieces.h"

#include <cmath>
#include <map>
#include <tuple>

#include "../art/style.h"

namespace levels {

namespace {

using namespace art::style;

// Colour components are fractions from 0 to 1, as cairo takes them. These five tones sit beside
// the shared palette from style.h and are used by the pieces below.
constexpr Rgb kEarth{0.24, 0.17, 0.26};
constexpr Rgb kEarthLight{0.36, 0.25, 0.33};
constexpr Rgb kAsphalt{0.34, 0.33, 0.45};
constexpr Rgb kGoo{0.45, 0.92, 0.30};
constexpr Rgb kThorn{0.42, 0.22, 0.52};

// Earth under a road band: opaque to the bottom edge, with a few buried pebbles.
void earth(cairo_t* cr, double w, double h, double top, uint64_t seed) {
  // A cairo context keeps its current path and point between calls, so each shape starts from a
  // new path; otherwise leftover outlines could join the next fill or stroke.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, top, w, h - top);
  // The fade from light to dark earth takes the first 30 units below top, whatever the height of
  // the picture.
  vgrad(cr, top, top + 30, kEarthLight, kEarth);
  cairo_fill(cr);
  // The caller's seed fixes the pebble layout: the asphalt, cobble and grass roads pass 11, 12 and
  // 13, so they differ from one another but are repeatable.
  Rng rng(seed);
  // The count follows the width and is cut to a whole number: a picture 100 wide gets 7 pebbles.
  for (int i = 0; i < static_cast<int>(w / 14); ++i) {
    // The three draws come from one sequence, so reordering them or adding another moves the
    // pebbles. The y range needs h to be more than top + 14 to run upwards.
    double x = rng.range(4, w - 4), y = rng.range(top + 8, h - 6), r = rng.range(1.5, 3.5);
    cairo_new_path(cr);
    ellipse(cr, x, y, r * 1.3, r);
    fillOnly(cr, mix(kEarth, kStoneDark, 0.5), 0.8);
  }
}

// The stroke is centred on y, so the callers' 1.5 with a width of 3 inks the rows from 0 to 3,
// flush with the picture's top.
void topLine(cairo_t* cr, double w, double y) {
  cairo_new_path(cr);
  // The line runs 2 units past both sides, so its ends fall outside the picture and the outline
  // carries on unbroken where road pieces meet.
  cairo_move_to(cr, -2, y);
  cairo_line_to(cr, w + 2, y);
  strokeInk(cr, 3);
}

// Painted back to front: earth, asphalt band, dashes, the seam between band and earth, and the top
// outline last so that nothing covers it.
void asphaltRoad(cairo_t* cr, double w, double h) {
  earth(cr, w, h, kRoadBand, 11);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, kRoadBand);
  vgrad(cr, 0, kRoadBand, lighter(kAsphalt, 0.15), kAsphalt);
  cairo_fill(cr);
  // Moonlit dashes down the middle of the road.
  for (double x = 8; x < w; x += 40) {
    cairo_new_path(cr);
    // Dashes are 20 long on a pitch of 40, starting at 8: 8 to 28, then 48 to 68. The rhythm
    // carries over from one piece to the next when w is a multiple of 40.
    roundRect(cr, x, kRoadBand * 0.45, 20, 3, 1.5);
    fillOnly(cr, kMoon, 0.85);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, -2, kRoadBand);
  cairo_line_to(cr, w + 2, kRoadBand);
  strokeInk(cr, 2);
  topLine(cr, w, 1.5);
}

void cobbleRoad(cairo_t* cr, double w, double h) {
  earth(cr, w, h, kRoadBand, 12);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, kRoadBand);
  // The dark fill is the mortar that shows between the stones laid over it.
  fillOnly(cr, kStoneDark);
  Rng rng(5);
  // Starting at -6 lets a stone cut by the left edge fill the corner. Stones 15 wide on a pitch of
  // 17 leave a gap of about 2 before the random shift.
  for (double x = -6; x < w; x += 17) {
    double off = rng.range(-2, 2);
    for (int row = 0; row < 2; ++row) {
      // Both rows of a column share one shift, and the lower row sits 8 further right, about half
      // a pitch, to stagger the joints. With x = 11 and off = 1 the stones start at 12 and 20, at
      // heights 2 and 10.
      double bx = x + (row ? 8 : 0) + off, by = 2 + row * 8;
      cairo_new_path(cr);
      roundRect(cr, bx, by, 15, 7, 3);
      fillInk(cr, row ? kStone : lighter(kStone, 0.1), 1.2);
    }
  }
  topLine(cr, w, 1.5);
}

void stoneRoad(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  vgrad(cr, 0, h, kStone, kStoneDark);
  cairo_fill(cr);
  for (int row = 0; row * 16 < h; ++row) {
    // Odd rows start half a stone to the left, at -20, so their upright joints fall in the middle
    // of the stones above. The stone crossing the left edge is cut there.
    for (double x = (row % 2) * -20.0; x < w; x += 40) {
      cairo_new_path(cr);
      // Stones of 37 by 13 in cells of 40 by 16, inset by 1.5, leave joints 3 wide.
      roundRect(cr, x + 1.5, row * 16 + 1.5, 37, 13, 3);
      strokeInk(cr, 1.4, kInk, 0.55);
    }
  }
  topLine(cr, w, 1.5);
}

void grassRoad(cairo_t* cr, double w, double h) {
  // The earth starts 6 units higher than under the other roads, because the turf's lower edge is
  // scalloped and earth must show between the lobes.
  earth(cr, w, h, kRoadBand - 6, 13);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, w, kRoadBand - 6);
  // The path has come along the top and down the right side, so the scallops run from right to
  // left. Their control points lie on kRoadBand, 6 below the ends, so a lobe dips three quarters
  // of that, 4.5 units.
  for (double x = w; x > 0; x -= 10)
    cairo_curve_to(cr, x - 3, kRoadBand, x - 7, kRoadBand, x - 10, kRoadBand - 6);
  cairo_close_path(cr);
  vgrad(cr, 0, kRoadBand, kGrass, kGrassDark);
  cairo_fill(cr);
  topLine(cr, w, 1.5);
}

// Plain kEarth without an outline, the tone that earth() fades to, so a block can continue the
// ground under a road without a line between them.
void earthBlock(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  fillOnly(cr, kEarth);
}

void stoneBlock(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  // The inset of 1.5 is half the outline's width, which keeps the whole stroke inside the picture.
  roundRect(cr, 1.5, 1.5, w - 3, h - 3, 6);
  fillShaded(cr, 0, h, kStone, 3);
  cairo_new_path(cr);
  // One path holds three joints: a level one at half height, an upright one above it at the middle
  // and one below it at 0.3 of the width. At 100 by 60 the uprights stand at x = 50 and x = 30.
  cairo_move_to(cr, 1.5, h * 0.5);
  cairo_line_to(cr, w - 1.5, h * 0.5);
  cairo_move_to(cr, w * 0.5, 1.5);
  cairo_line_to(cr, w * 0.5, h * 0.5);
  cairo_move_to(cr, w * 0.3, h * 0.5);
  cairo_line_to(cr, w * 0.3, h - 1.5);
  strokeInk(cr, 1.6, kInk, 0.6);
  shine(cr, w * 0.3, h * 0.2, w * 0.18, h * 0.08, 0.3);
}

void seesawBase(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  // poly takes its points as a flat list of x, y pairs. At 70 by 46 the triangle is (35, 2), (68,
  // 44), (2, 44), with its tip under the pivot pin's column.
  poly(cr, {w * 0.5, 2, w - 2, h - 2, 2, h - 2});
  fillShaded(cr, 0, h, kStone, 3);
  cairo_new_path(cr);
  circle(cr, w * 0.5, 10, 5);
  fillInk(cr, kYellow, 2);
}

void pillar(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  // The shaft starts at 10, behind the cap drawn last from 2 to 16, so its upper edge never shows.
  roundRect(cr, 2, 10, w - 4, h - 10, 4);
  fillShaded(cr, 0, h, kStone, 3);
  // Joints start below the cap and repeat every 24: a pillar 180 tall gets seven, at 30 to 174.
  for (double y = 30; y < h; y += 24) {
    cairo_new_path(cr);
    cairo_move_to(cr, 3, y);
    cairo_line_to(cr, w - 3, y);
    strokeInk(cr, 1.4, kInk, 0.5);
  }
  cairo_new_path(cr);
  roundRect(cr, 0, 2, w, 14, 4);
  fillInk(cr, lighter(kStone, 0.2), 3);
}

void rock(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  cairo_move_to(cr, 3, h - 2);
  cairo_curve_to(cr, 0, h * 0.4, w * 0.25, 2, w * 0.55, 3);
  cairo_curve_to(cr, w * 0.85, 4, w - 1, h * 0.5, w - 3, h - 2);
  // Closing the path draws the flat underside from (w - 3, h - 2) back to (3, h - 2), on which the
  // rock rests.
  cairo_close_path(cr);
  fillShaded(cr, 0, h, kStone, 3);
  shine(cr, w * 0.4, h * 0.25, w * 0.15, h * 0.08, 0.35);
}

// Serves the plank, the seesaw and the deck at their different lengths, so the grain repeats with
// the length while the nails stay 5 units from the ends.
void plank(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  // The corner radius is 4 from a height of 12 upwards; a thinner board takes a third of its
  // height, so the corners cannot meet.
  roundRect(cr, 1.5, 1.5, w - 3, h - 3, std::min(4.0, h / 3));
  fillShaded(cr, 0, h, kWood, 2.6);
  cairo_new_path(cr);
  // The grain marks gather in one path and are stroked together after the loop. A plank 40 wide
  // gets one, from 18 to 30; the seesaw at 240 gets six.
  for (double x = 18; x < w - 6; x += 36) {
    cairo_move_to(cr, x, h * 0.35);
    cairo_line_to(cr, x + 12, h * 0.35);
  }
  strokeInk(cr, 1.2, kWoodDark, 0.8);
  for (double x : {5.0, w - 5.0}) {
    cairo_new_path(cr);
    circle(cr, x, h * 0.5, 1.6);
    fillOnly(cr, kInk);
  }
}

void post(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, 1.5, 1.5, w - 3, h - 3, 3);
  fillShaded(cr, 0, h, kWoodDark, 2.6);
  cairo_new_path(cr);
  circle(cr, w * 0.5, 8, 3);
  fillInk(cr, kStone, 1.5);
}

// The drawbridge's winch: a spoked wooden wheel with an iron rim and a crank pin.
void winch(cairo_t* cr, double w, double h) {
  // The wheel is centred in the picture, so it turns about its own hub. The radius comes from the
  // width alone, which suits a square picture: at 100 by 100 it is 48.
  const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
  cairo_new_path(cr);
  circle(cr, cx, cy, r);
  fillShaded(cr, 0, h, kStone, 2.6);
  cairo_new_path(cr);
  circle(cr, cx, cy, r - 6);
  fillInk(cr, kWood, 2);
  cairo_new_path(cr);
  for (int i = 0; i < 6; ++i) {
    // Six spokes, 60 degrees apart, run from 6 units off the centre to the edge of the wooden disc
    // at r - 6.
    const double a = M_PI * i / 3;
    cairo_move_to(cr, cx + std::cos(a) * 6, cy + std::sin(a) * 6);
    cairo_line_to(cr, cx + std::cos(a) * (r - 6), cy + std::sin(a) * (r - 6));
  }
  strokeInk(cr, 4, kWoodDark);
  cairo_new_path(cr);
  // The hub's radius of 7 covers the inner ends of the spokes, which start at 6, so it has to be
  // drawn after them.
  circle(cr, cx, cy, 7);
  fillInk(cr, kStone, 1.5);
  // The pin the chain hangs from, on the rim at the picture's right.
  cairo_new_path(cr);
  // At 100 by 100 the pin's centre is (88, 50), that is 38 to the right of the wheel's centre.
  // Anything fastened to the pin has to use the same offset, so moving it here means moving that
  // too.
  circle(cr, cx + r - 10, cy, 5);
  fillInk(cr, kMoon, 1.5);
}

// A chain of oval iron links along the picture's length.
void chain(cairo_t* cr, double w, double h) {
  for (double x = 2; x < w - 2; x += 10) {
    cairo_new_path(cr);
    // Links are 12 long on a pitch of 10, so neighbours overlap by 2. x / 10 cut to a whole number
    // counts them: even links are seen broad, odd ones narrow and darker, as if turned edge-on.
    ellipse(cr, x + 6, h / 2, 6, (static_cast<int>(x / 10) % 2 ? h * 0.18 : h * 0.38));
    strokeInk(cr, 2.2, static_cast<int>(x / 10) % 2 ? kStoneDark : kStone);
  }
}

void thornBush(cairo_t* cr, double w, double h) {
  Rng rng(21);
  // Spikes first so the bush's outline sits over their roots.
  for (int i = 0; i < 14; ++i) {
    // The 14 angles run evenly from 0.05 to 0.95 of a half turn, from left to right, which keeps
    // the outermost spikes just above the ground.
    double a = M_PI * (0.05 + 0.9 * i / 13.0);
    double cx = w * 0.5 - std::cos(a) * w * 0.38, cy = h - std::sin(a) * h * 0.62;
    // The tip lies on a larger ellipse than the root at the same angle: near the top the root is
    // 0.62 of the height up and the tip 0.98.
    double tx = w * 0.5 - std::cos(a) * w * 0.52, ty = h - std::sin(a) * h * 0.98;
    double nx = -std::sin(a) * 4, ny = std::cos(a) * 4;
    cairo_new_path(cr);
    poly(cr, {cx - nx, cy + ny, tx, ty, cx + nx, cy - ny});
    fillInk(cr, kWhite, 1.6);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 2, h - 1);
  for (int i = 0; i <= 6; ++i) {
    double x = 2 + (w - 4) * i / 6.0;
    // A half sine arches the crown from side to side and the inner sine makes it uneven. For h =
    // 46 and i = 3 this gives about 28.
    double y = h - h * (0.45 + 0.2 * std::sin(i * 1.7)) * std::sin(M_PI * i / 6.0) - 6;
    // The two ends are pinned to the ground line at h - 1; the formula alone would leave them 6
    // units above the bottom.
    cairo_line_to(cr, x, i == 0 || i == 6 ? h - 1 : y);
  }
  cairo_close_path(cr);
  fillShaded(cr, h * 0.2, h, kThorn, 2.8);
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    circle(cr, rng.range(w * 0.2, w * 0.8), rng.range(h * 0.55, h * 0.85), 2.6);
    fillInk(cr, kRed, 1.2);
  }
}

void hangingThorns(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, 1.5, 1.5, w - 3, h * 0.35, 5);
  fillShaded(cr, 0, h * 0.4, kThorn, 2.6);
  for (double x = 6; x < w - 4; x += 12) {
    cairo_new_path(cr);
    // Spikes are 10 wide on a pitch of 12, and their roots at 0.3 of the height start inside the
    // bar, so no gap shows. A picture 160 wide gets 13.
    poly(cr, {x - 5, h * 0.3, x + 5, h * 0.3, x, h - 2});
    fillInk(cr, kWhite, 1.6);
  }
}

void overhang(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, 1.5, 1.5, w - 3, h - 3, 8);
  fillShaded(cr, 0, h, kStoneDark, 3);
  for (double x = 10; x < w - 10; x += 30) {
    cairo_new_path(cr);
    // The blocks stand 8 below the top and end 10 above the bottom, so h has to be more than 18
    // for them to have a height.
    roundRect(cr, x, 8, 22, h - 18, 4);
    strokeInk(cr, 1.4, kInk, 0.45);
  }
}

void swingBall(cairo_t* cr, double w, double h) {
  // A chain from the hook down to a spiky pumpkin.
  const double r = w * 0.5 - 3;
  // The links are 10 tall on a pitch of 10, so they touch, and they stop near the top of the ball:
  // at 46 by 190, r is 20 and the loop ends before 150.
  for (double y = 4; y < h - 2 * r; y += 10) {
    cairo_new_path(cr);
    ellipse(cr, w * 0.5, y + 4, 3, 5);
    strokeInk(cr, 2.2, kStoneDark);
  }
  // The spike tips reach r + 2 from the centre, so this height keeps them within the picture: 168
  // + 22 = 190.
  const double cy = h - r - 2;
  for (int i = 0; i < 10; ++i) {
    double a = 2 * M_PI * i / 10;
    double c = std::cos(a), s = std::sin(a);
    cairo_new_path(cr);
    // The roots sit at 0.7 of the radius, 5 units to either side of the spike's axis, using (-s,
    // c) as the direction across it.
    poly(cr, {w * 0.5 + c * r * 0.7 - s * 5, cy + s * r * 0.7 + c * 5, w * 0.5 + c * (r + 2),
              cy + s * (r + 2), w * 0.5 + c * r * 0.7 + s * 5, cy + s * r * 0.7 - c * 5});
    fillInk(cr, kWhite, 1.6);
  }
  // Drawn last, so that the pumpkin lies over the roots of the spikes and the end of the chain.
  pumpkin(cr, w * 0.5, cy + 2, r * 1.6, r * 1.45, true);
}

void hook(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  circle(cr, w * 0.5, h * 0.5, w * 0.4);
  fillShaded(cr, 0, h, kStone, 2.6);
  cairo_new_path(cr);
  circle(cr, w * 0.5, h * 0.5, w * 0.15);
  fillOnly(cr, kInk);
}

void goo(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h * 0.3);
  for (int i = 0; i < 8; ++i) {
    double x0 = w * i / 8.0, x1 = w * (i + 1) / 8.0;
    // Eight equal waves start and end at 0.3 of the height, so goo pieces set side by side meet at
    // one level. With controls at 0.05 the crests rise to about 0.11 of the height.
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, h * 0.05, x0 + (x1 - x0) * 0.7, h * 0.05, x1, h * 0.3);
  }
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  fillShaded(cr, 0, h, kGoo, 2.6);
  for (double x : {w * 0.2, w * 0.55, w * 0.8}) {
    cairo_new_path(cr);
    circle(cr, x, h * 0.45, 4);
    fillInk(cr, lighter(kGoo, 0.4), 1.4);
  }
}

void warningSign(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, w * 0.45, h * 0.4, w * 0.1, h * 0.6, 2);
  fillInk(cr, kWood, 2);
  cairo_new_path(cr);
  poly(cr, {w * 0.5, 2, w - 2, h * 0.55, 2, h * 0.55});
  fillInk(cr, kYellow, 3);
  cairo_new_path(cr);
  roundRect(cr, w * 0.46, h * 0.16, w * 0.08, h * 0.2, 2);
  circle(cr, w * 0.5, h * 0.45, 2.2);
  fillOnly(cr, kInk);
}

void arrowSign(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, w * 0.44, h * 0.3, w * 0.12, h * 0.7, 2);
  fillInk(cr, kWoodDark, 2);
  cairo_new_path(cr);
  // The board's point is at a quarter of the height, midway between its edges at 0.08 and 0.42,
  // and the white arrow is drawn at the same level.
  poly(cr, {3, h * 0.08, w * 0.7, h * 0.08, w - 2, h * 0.25, w * 0.7, h * 0.42, 3, h * 0.42});
  fillInk(cr, kWood, 2.6);
  cairo_new_path(cr);
  arrowPath(cr, w * 0.45, h * 0.25, h * 0.22, 0);
  fillOnly(cr, kWhite);
}

void tree(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  // The outline climbs the left side of the trunk, goes out and back along the bare branches, and
  // comes down the right side to the ground.
  cairo_move_to(cr, w * 0.4, h);
  cairo_curve_to(cr, w * 0.44, h * 0.7, w * 0.42, h * 0.45, w * 0.3, h * 0.28);
  cairo_line_to(cr, w * 0.12, h * 0.14);
  cairo_line_to(cr, w * 0.34, h * 0.24);
  cairo_line_to(cr, w * 0.48, h * 0.05);
  cairo_line_to(cr, w * 0.52, h * 0.3);
  cairo_line_to(cr, w * 0.8, h * 0.12);
  cairo_line_to(cr, w * 0.92, h * 0.2);
  cairo_line_to(cr, w * 0.58, h * 0.42);
  cairo_curve_to(cr, w * 0.56, h * 0.6, w * 0.58, h * 0.8, w * 0.64, h);
  cairo_close_path(cr);
  fillShaded(cr, 0, h, kPurpleDark, 3);
  cairo_new_path(cr);
  ellipse(cr, w * 0.5, h * 0.62, w * 0.05, h * 0.05);
  fillOnly(cr, kInk);
}

void fence(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, 2, h * 0.35, w - 4, h * 0.14, 2);
  roundRect(cr, 2, h * 0.65, w - 4, h * 0.14, 2);
  fillInk(cr, kWoodDark, 2);
  // The pales go over the two rails, 10 wide on a pitch of 18: five on a fence 100 wide, at 4 to
  // 76.
  for (double x = 4; x < w - 8; x += 18) {
    cairo_new_path(cr);
    poly(cr, {x, h, x, h * 0.2, x + 5, 2, x + 10, h * 0.2, x + 10, h});
    fillInk(cr, kWood, 2.4);
  }
}

void bush(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  cairo_move_to(cr, 2, h);
  cairo_curve_to(cr, -2, h * 0.4, w * 0.25, h * 0.1, w * 0.4, h * 0.3);
  cairo_curve_to(cr, w * 0.5, 0, w * 0.85, h * 0.05, w * 0.8, h * 0.4);
  cairo_curve_to(cr, w + 1, h * 0.4, w, h * 0.9, w - 2, h);
  cairo_close_path(cr);
  fillShaded(cr, 0, h, kGrassDark, 2.8);
}

void grass(cairo_t* cr, double w, double h) { grassTufts(cr, 4, w - 4, h, h * 0.9, 7); }

// Kinds 0 and 1 are the two tombstones and 2 is the pumpkin; another value draws nothing.
void deco(cairo_t* cr, double w, double h, int kind) {
  if (kind == 0) tombstone(cr, 2, 2, w - 4, h - 2, true);
  if (kind == 1) tombstone(cr, 2, 2, w - 4, h - 2, false);
  if (kind == 2) pumpkin(cr, w * 0.5, h * 0.56, w - 4, h * 0.8, true);
}

void mushroom(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, w * 0.38, h * 0.45, w * 0.24, h * 0.55, 3);
  fillInk(cr, kGhost, 2);
  cairo_new_path(cr);
  cairo_move_to(cr, 2, h * 0.55);
  // The cap's flat lower edge at 0.55 of the height covers the top of the stalk, which starts at
  // 0.45.
  cairo_curve_to(cr, 2, 0, w - 2, 0, w - 2, h * 0.55);
  cairo_close_path(cr);
  fillShaded(cr, 0, h * 0.55, kPink, 2.4);
  cairo_new_path(cr);
  circle(cr, w * 0.35, h * 0.25, 2.2);
  circle(cr, w * 0.65, h * 0.3, 1.8);
  fillOnly(cr, kWhite);
}

// Where a child waits for a ball or a deck: a chequered line across the road and a round red sign
// with a white bar on a post at its far end.
void stopLine(cairo_t* cr, double w, double h) {
  const double band = 10, top = h - band;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col * 6 < w; ++col) {
      cairo_new_path(cr);
      // Two rows of squares, 6 wide and 5 tall, fill the bottom 10 units. At a width of 40 the
      // seventh column, from 36 to 42, is cut by the edge.
      cairo_rectangle(cr, col * 6, top + row * band / 2, 6, band / 2);
      fillOnly(cr, (row + col) % 2 ? kInk : kWhite);
    }
  cairo_new_path(cr);
  // The post reaches 2 units into the chequered line, and its top is hidden by the disc: at 40 by
  // 70 it starts at 29.4 while the disc reaches down to 30.2.
  roundRect(cr, w * 0.42, h * 0.42, w * 0.16, top - h * 0.42 + 2, 2);
  fillInk(cr, kStone, 2);
  cairo_new_path(cr);
  circle(cr, w * 0.5, h * 0.26, w * 0.3);
  fillInk(cr, kRed, 3);
  cairo_new_path(cr);
  roundRect(cr, w * 0.3, h * 0.23, w * 0.4, h * 0.07, 1.5);
  fillOnly(cr, kWhite);
}

// A big springy mushroom: a round pink cap with pale spots on a short stalk.
void bouncyMushroom(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  roundRect(cr, w * 0.36, h * 0.45, w * 0.28, h * 0.55 - 1.5, 6);
  fillShaded(cr, h * 0.45, h, kGhost, 2.6);
  cairo_new_path(cr);
  cairo_move_to(cr, 3, h * 0.6);
  // The control points lie above the picture, but the curve itself peaks at 0.0375 of the height,
  // 3 units down when h is 80. The second curve arches the underside upwards.
  cairo_curve_to(cr, 3, -h * 0.15, w - 3, -h * 0.15, w - 3, h * 0.6);
  cairo_curve_to(cr, w * 0.7, h * 0.5, w * 0.3, h * 0.5, 3, h * 0.6);
  cairo_close_path(cr);
  fillShaded(cr, 0, h * 0.6, kPink, 3);
  // Spots are given as fractions of the picture, with the radius taken from the width so they stay
  // round. Naming std::tuple on the first one lets the list's type be deduced for the bare braces
  // after it.
  for (const auto& [x, y, r] :
       {std::tuple{0.28, 0.3, 0.07}, {0.55, 0.18, 0.06}, {0.75, 0.36, 0.05}}) {
    cairo_new_path(cr);
    circle(cr, w * x, h * y, w * r);
    fillOnly(cr, kWhite, 0.9);
  }
  shine(cr, w * 0.4, h * 0.12, w * 0.12, h * 0.05, 0.4);
}

// A tunnel through a stone hill: the dark inside, drawn behind the car.
void tunnelBack(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  // The top fifth stays empty because the roof belongs to tunnelFront. At 210 tall the dark starts
  // at 42 and the roof ends at 47.7, so the two overlap when both pictures are placed at the same
  // spot.
  cairo_rectangle(cr, 0, h * 0.2, w, h * 0.8);
  vgrad(cr, 0, h, kNightDeep, kNight);
  cairo_fill(cr);
  for (double x = 30; x < w; x += 90) {
    cairo_new_path(cr);
    circle(cr, x, h * 0.35, 5);
    fillOnly(cr, kGlow, 0.8);
  }
}

// The tunnel's roof, in front of the car: a band of stones over the road, the way under it open.
void tunnelFront(cairo_t* cr, double w, double h) {
  const double open = h * 0.22;
  cairo_new_path(cr);
  roundRect(cr, 1.5, 1.5, w - 3, open, 10);
  fillShaded(cr, 0, open, kStoneDark, 3);
  for (double x = 14; x < w - 14; x += 44) {
    cairo_new_path(cr);
    // The stones are open - 18 tall, about 28 in a picture of 210, so the roof must stay deeper
    // than 18.
    roundRect(cr, x, 10, 34, open - 18, 4);
    strokeInk(cr, 1.4, kInk, 0.45);
  }
}

// Both animation frames come from this one function, so stump, body and beak match exactly and
// just the eyes change between them.
void owl(cairo_t* cr, double w, double h, bool blink) {
  // Stump.
  cairo_new_path(cr);
  roundRect(cr, w * 0.15, h * 0.62, w * 0.7, h * 0.38, 4);
  fillShaded(cr, h * 0.6, h, kWoodDark, 2.4);
  // Body and ears.
  cairo_new_path(cr);
  cairo_move_to(cr, w * 0.2, h * 0.66);
  cairo_curve_to(cr, w * 0.1, h * 0.35, w * 0.18, h * 0.12, w * 0.22, h * 0.04);
  cairo_line_to(cr, w * 0.36, h * 0.14);
  cairo_curve_to(cr, w * 0.45, h * 0.12, w * 0.55, h * 0.12, w * 0.64, h * 0.14);
  cairo_line_to(cr, w * 0.78, h * 0.04);
  cairo_curve_to(cr, w * 0.82, h * 0.12, w * 0.9, h * 0.35, w * 0.8, h * 0.66);
  cairo_close_path(cr);
  fillShaded(cr, 0, h * 0.66, kWood, 2.6);
  cairo_new_path(cr);
  ellipse(cr, w * 0.5, h * 0.48, w * 0.2, h * 0.14);
  fillOnly(cr, lighter(kWood, 0.45));
  for (double x : {w * 0.36, w * 0.64}) {
    cairo_new_path(cr);
    circle(cr, x, h * 0.26, w * 0.14);
    // Closed lids take the body's wood colour with a line across; open eyes glow and get a dark
    // pupil.
    fillInk(cr, blink ? kWood : kGlow, 2);
    cairo_new_path(cr);
    if (blink) {
      cairo_move_to(cr, x - w * 0.1, h * 0.26);
      cairo_line_to(cr, x + w * 0.1, h * 0.26);
      strokeInk(cr, 2);
    } else {
      circle(cr, x, h * 0.27, w * 0.06);
      fillOnly(cr, kInk);
    }
  }
  cairo_new_path(cr);
  poly(cr, {w * 0.45, h * 0.33, w * 0.55, h * 0.33, w * 0.5, h * 0.42});
  fillInk(cr, kPumpkin, 1.5);
}

void lamp(cairo_t* cr, double w, double h) {
  rgrad(cr, w * 0.5, h * 0.16, 2, w * 0.5, kGlow, kGlow, 0.55, 0);
  // Paint covers the whole surface instead of a path, so the glow has to come before the lamp. It
  // fades out at half the width, 22 units for the registered size, and so is not cut off at the
  // sides.
  cairo_paint(cr);
  cairo_new_path(cr);
  roundRect(cr, w * 0.42, h * 0.22, w * 0.16, h * 0.74, 2);
  fillInk(cr, kInk, 1.5, kInk);
  cairo_new_path(cr);
  roundRect(cr, w * 0.3, h * 0.92, w * 0.4, h * 0.08, 2);
  fillInk(cr, kNight, 2);
  cairo_new_path(cr);
  poly(cr, {w * 0.3, h * 0.1, w * 0.7, h * 0.1, w * 0.64, h * 0.24, w * 0.36, h * 0.24});
  fillInk(cr, kGlow, 2.4);
  cairo_new_path(cr);
  poly(cr, {w * 0.26, h * 0.1, w * 0.5, h * 0.02, w * 0.74, h * 0.1});
  fillInk(cr, kNight, 2.4);
}

// Ties the drawing functions above to a sheet, a name and a size. Nothing is drawn here: a piece
// stores its function, to be called with a cairo context and a size, with the origin at the
// picture's top left.
std::vector<Piece> makePieces() {
  using D = std::function<void(cairo_t*, double, double)>;
  std::vector<Piece> v;
  auto add = [&](const char* sheet, const char* name, double w, double h, D d) {
    // The function arrives by value, so it can be moved into the piece instead of copied a second
    // time.
    v.push_back({sheet, name, w, h, std::move(d)});
  };
  // A name is unique just within its sheet: "road" stands on three of them, so a lookup needs
  // both.
  add("R-road_road", "road", kRoadW, kRoadH, asphaltRoad);
  add("R-road_road", "grass", kRoadW, kRoadH, grassRoad);
  add("R-road_road2", "road", kRoadW, kRoadH, cobbleRoad);
  add("R-road_stone", "road", kRoadW, kRoadH, stoneRoad);
  add("R-road_stone", "block", 100, 60, stoneBlock);
  add("R-road_stone", "base", 70, 46, seesawBase);
  add("R-road_stone", "overhang", 180, 50, overhang);
  add("R-road_stone2", "pillar", 44, 180, pillar);
  add("R-road_stone2", "rock", 80, 56, rock);
  add("R-road_wood", "plank", 40, 12, plank);
  add("R-road_wood", "seesaw", 240, 14, plank);
  add("R-road_wood", "deck", 180, 16, plank);
  add("R-road_wood", "post", 16, 80, post);
  add("R-road_wood", "winch", 100, 100, winch);
  add("R-road_prop", "chain", 100, 10, chain);
  add("R-road_prop", "thorns", 90, 46, thornBush);
  add("R-road_prop", "spikes", 160, 34, hangingThorns);
  add("R-road_prop", "swing", 46, 190, swingBall);
  add("R-road_prop", "hook", 24, 24, hook);
  add("R-road_prop", "goo", 120, 30, goo);
  add("R-road_prop", "warning", 36, 48, warningSign);
  add("R-road_prop", "arrow", 48, 56, arrowSign);
  add("R-road_prop", "stopline", 40, 70, stopLine);
  add("R-road_prop", "bouncy", 120, 80, bouncyMushroom);
  add("R-road_stone2", "tunnel_back", 200, 210, tunnelBack);
  add("R-road_stone2", "tunnel_front", 200, 210, tunnelFront);
  add("R-road_scene", "earth", 32, 32, earthBlock);
  add("R-road_scene", "tree", 110, 160, tree);
  add("R-road_scene", "fence", 100, 40, fence);
  add("R-road_scene", "bush", 60, 34, bush);
  add("R-road_scene", "grass", 80, 22, grass);
  // deco takes an extra kind and so does not fit the stored signature; the lambda fixes that
  // argument. The owl frames do the same with blink.
  add("R-road_scene", "tomb1", 34, 46, [](cairo_t* cr, double w, double h) { deco(cr, w, h, 0); });
  add("R-road_scene", "tomb2", 30, 38, [](cairo_t* cr, double w, double h) { deco(cr, w, h, 1); });
  add("R-road_scene", "pumpkin", 36, 32,
      [](cairo_t* cr, double w, double h) { deco(cr, w, h, 2); });
  add("R-road_scene", "mushroom", 24, 24, mushroom);
  add("R-road_owl", "owl1", 44, 64, [](cairo_t* cr, double w, double h) { owl(cr, w, h, false); });
  add("R-road_owl", "owl2", 44, 64, [](cairo_t* cr, double w, double h) { owl(cr, w, h, true); });
  add("R-road_streetlights", "lamp", 44, 150, lamp);
  return v;
}

}  // namespace

// This list is kept by hand beside makePieces(): a piece added on a new sheet needs the sheet's
// name here as well.
const std::vector<std::string>& sheetNames() {
  static const std::vector<std::string> n = {
      "R-road_road", "R-road_road2", "R-road_stone", "R-road_stone2",      "R-road_wood",
      "R-road_prop", "R-road_scene", "R-road_owl",   "R-road_streetlights"};
  return n;
}

const std::vector<Piece>& pieces() {
  // Built on the first call and constant from then on, so references and pointers into it stay
  // valid until the program shuts down.
  static const std::vector<Piece> p = makePieces();
  return p;
}

// Compares sheet and name exactly, case included, and returns the first match or nullptr, which
// callers must check. The piece belongs to the static list and must not be deleted.
const Piece* findPiece(const std::string& sheet, const std::string& name) {
  for (const auto& p : pieces())
    if (p.sheet == sheet && p.name == name) return &p;
  return nullptr;
}

}  // namespace levels
