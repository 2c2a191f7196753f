// Menu pictures: the hanging title and its ropes, the cover's hill and haunted house, the level
// tombstones with their stars and lock, the picture frame of the cells, page dots and the pumpkin.
#include <cmath>
#include <string>

#include "ui_art.h"

namespace art::ui {

using namespace art::style;

namespace {

// Bubble letters drawn as round strokes in a 10 x 14 cell.
void letterPath(cairo_t* cr, char c) {
  // Only the letters the title needs have a case. Another character adds nothing to the path, so
  // it would leave a blank cell in the word until a case is added.
  switch (c) {
    case 'G':
      // Going the negative way takes the long route over the top, left and bottom. The arc ends at
      // y = 7 + 4.3 * sin(5.4 degrees) = 7.4, which is the height of the bar that follows, so the
      // bar comes out level.
      cairo_arc_negative(cr, 5.5, 7, 4.3, -0.25 * M_PI, 0.03 * M_PI);
      cairo_line_to(cr, 6.4, 7.4);
      break;
    case 'R':
      cairo_move_to(cr, 2.5, 12);
      cairo_line_to(cr, 2.5, 2);
      cairo_line_to(cr, 5.8, 2);
      cairo_curve_to(cr, 9.6, 2, 9.6, 7.2, 5.8, 7.2);
      cairo_line_to(cr, 2.5, 7.2);
      // Lifting the pen here starts the leg as a separate line from the bowl, without retracing
      // the bar.
      cairo_move_to(cr, 5.6, 7.2);
      cairo_line_to(cr, 8.8, 12);
      break;
    case 'U':
      cairo_move_to(cr, 2.3, 2);
      cairo_line_to(cr, 2.3, 8);
      cairo_curve_to(cr, 2.3, 13.2, 8.7, 13.2, 8.7, 8);
      cairo_line_to(cr, 8.7, 2);
      break;
    case 'M':
      cairo_move_to(cr, 1.6, 12);
      cairo_line_to(cr, 1.8, 2.2);
      cairo_line_to(cr, 5.5, 8);
      cairo_line_to(cr, 9.2, 2.2);
      cairo_line_to(cr, 9.4, 12);
      break;
    case 'B':
      cairo_move_to(cr, 2.5, 12);
      cairo_line_to(cr, 2.5, 2);
      cairo_line_to(cr, 5.6, 2);
      cairo_curve_to(cr, 8.9, 2, 8.9, 6.6, 5.6, 6.6);
      cairo_line_to(cr, 2.5, 6.6);
      cairo_move_to(cr, 5.6, 6.6);
      cairo_curve_to(cr, 9.7, 6.6, 9.7, 12, 5.6, 12);
      cairo_line_to(cr, 2.5, 12);
      break;
    case 'C':
      // Equal angles above and below leave a mouth of about 97 degrees facing right.
      cairo_arc_negative(cr, 5.8, 7, 4.4, -0.27 * M_PI, 0.27 * M_PI);
      break;
    case 'A':
      cairo_move_to(cr, 1.8, 12);
      cairo_line_to(cr, 5.5, 2);
      cairo_line_to(cr, 9.2, 12);
      cairo_move_to(cr, 3.4, 8.6);
      cairo_line_to(cr, 7.6, 8.6);
      break;
    default:
      break;
  }
}

void title(cairo_t* cr, double w, double h) {
  // The sign board, a little crooked, with two rings where the ropes hold it.
  cairo_new_path(cr);
  poly(cr, {11, 14, w - 10, 10, w - 13, h - 11, 13, h - 9});
  // The board is larger than its four corner points, because thick strokes around them widen it.
  // Round joins turn the corners into curves.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  vgrad(cr, 0, h, lighter(kWoodDark, 0.1), darker(kWoodDark, 0.35));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 12);
  cairo_stroke_preserve(cr);
  strokeInk(cr, 15);
  cairo_new_path(cr);
  poly(cr, {11, 14, w - 10, 10, w - 13, h - 11, 13, h - 9});
  vgrad(cr, 0, h, lighter(kWoodDark, 0.1), darker(kWoodDark, 0.35));
  // The wood colour goes back over the ink at width 9. The ink was 15 wide, so a rim of (15 - 9) /
  // 2 = 3 stays visible around the board.
  cairo_set_line_width(cr, 9);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  for (double y : {h * 0.35, h * 0.7}) {
    cairo_new_path(cr);
    cairo_move_to(cr, 14, y);
    cairo_curve_to(cr, w * 0.3, y - 2, w * 0.6, y + 2, w - 14, y - 1);
    strokeInk(cr, 1.2, darker(kWoodDark, 0.5), 0.7);
  }
  for (double x : {w / 2 - 84, w / 2 + 84}) {
    cairo_new_path(cr);
    circle(cr, x, 13, 3.2);
    fillInk(cr, kStone, 1.6);
  }
  // Letters, each its own colour, bobbing a little.
  const std::string word = "GRUMBCAR";
  const Rgb colours[] = {kPumpkin, kGreen, kYellow, kPink, kTeal, kGlow, kPurple, kRed};
  const double unit = 2.65, advance = 10 * unit * 0.98;
  // Centres the word: the advance is 10 * 2.65 * 0.98 = 25.97, eight letters take 207.8, and in a
  // width of 240 the first cell starts at about 16.1.
  double x0 = w / 2 - advance * word.size() / 2;
  for (size_t i = 0; i < word.size(); ++i) {
    cairo_save(cr);
    double bob = (i % 2 == 0 ? -1.5 : 1.5);
    cairo_translate(cr, x0 + advance * (i + 0.5), h / 2 + bob);
    cairo_rotate(cr, (i % 3 - 1) * 0.06);
    cairo_scale(cr, unit, unit);
    // Brings the middle of the letter cell to the origin, so the scaling works about the letter's
    // own centre and the earlier translate places that centre.
    cairo_translate(cr, -5.5, -7);
    auto path = [&] { letterPath(cr, word[i]); };
    cairo_new_path(cr);
    path();
    // Widths are in letter units and grow with the scale. The ink is 1.5 wider than the colour
    // stroke, so the rim is 0.75 units on either side, about 2 pixels after scaling by 2.65.
    strokeInk(cr, 3.2 + 2 * 0.75);
    cairo_new_path(cr);
    path();
    strokeInk(cr, 3.2, colours[i]);
    cairo_new_path(cr);
    // Shifts the thin white stroke up and left, so the light seems to fall from there. The restore
    // below undoes it before the next letter.
    cairo_translate(cr, -0.35, -0.45);
    path();
    strokeInk(cr, 1.0, kWhite, 0.55);
    cairo_restore(cr);
  }
  // A little bat has perched on the sign.
  bat(cr, w - 34, 9, 20, kInk, true);
}

void rope(cairo_t* cr, double w, double h) {
  cairo_new_path(cr);
  // The rope runs 2 past the top and bottom, which pushes its rounded ends and their outline out
  // of the picture and leaves a cut that can join something above and below.
  roundRect(cr, w / 2 - 3, -2, 6, h + 4, 3);
  fillInk(cr, Rgb{0.85, 0.72, 0.50}, 1.4);
  cairo_new_path(cr);
  // The twists gather in one path and are stroked together after the loop; a height of 76 gives 15
  // of them, from y = 2 to y = 72.
  for (double y = 2; y < h; y += 5) {
    cairo_move_to(cr, w / 2 - 2.6, y);
    cairo_line_to(cr, w / 2 + 2.6, y + 3);
  }
  strokeInk(cr, 0.9, Rgb{0.55, 0.42, 0.25});
}

// The cover's hill. Its grass line follows the ground the cars roll on: a flat field at the
// edges and the hump of the big hill in the middle.
void coverFloor(cairo_t* cr, double w, double h) {
  // The hump is the top of a circle of radius 560 centred at y = 594, so its crest is at 34, and
  // the field is at 66; both are then raised by 3, to 31 and 63. The circle meets the field about
  // 187 to either side of w / 2 + 2. Beyond 560 the max keeps the root from going negative, and
  // the min still picks the field.
  auto ground = [&](double x) {
    double dx = x - (w / 2 + 2);
    double hill = 594 - std::sqrt(std::max(0.0, 560.0 * 560.0 - dx * dx));
    return std::min(hill, 66.0) - 3;
  };
  cairo_new_path(cr);
  cairo_move_to(cr, -2, h + 2);
  // The outline starts and ends 2 outside the picture, so the ink along its sides and bottom is
  // mostly cut off and the grass line is what shows.
  for (double x = -2; x <= w + 2; x += 2) cairo_line_to(cr, x, ground(x));
  cairo_line_to(cr, w + 2, h + 2);
  cairo_close_path(cr);
  vgrad(cr, 30, h, kNightGrass, kNightGrassDark);
  cairo_fill_preserve(cr);
  strokeInk(cr, kLine, kMoonlitEdge);
  // Earth showing low down, with pebbles.
  Rng rng(41);
  for (int i = 0; i < 26; ++i) {
    double x = rng.range(0, w), y = ground(x) + rng.range(12, 30);
    // Pebbles too near the bottom edge are dropped. At a height of 100 the lowest possible is 63 +
    // 30 = 93, inside the limit of 97, so this matters when the picture is made lower.
    if (y > h - 3) continue;
    cairo_new_path(cr);
    ellipse(cr, x, y, rng.range(2, 4), rng.range(1.2, 2.2));
    color(cr, darker(kNightGrassDark, 0.3), 0.6);
    cairo_fill(cr);
  }
  for (double x = 4; x < w; x += 9) {
    double y = ground(x);
    cairo_new_path(cr);
    // The blade's feet go 2 below the grass line, so no gap opens under them where the hill
    // slopes.
    cairo_move_to(cr, x - 2, y + 2);
    cairo_line_to(cr, x, y - 3 - std::fmod(x * 7, 3));
    cairo_line_to(cr, x + 2, y + 2);
    cairo_close_path(cr);
    color(cr, mix(kNightGrass, kMoonlitEdge, 0.45));
    cairo_fill(cr);
  }
  // Little flowers glowing in the dark grass, low enough never to hide a car.
  const Rgb petals[] = {kPink, kGlow, kWhite, kTeal};
  for (int i = 0; i < 14; ++i) {
    // Fourteen flowers are spaced evenly from 30 to w - 30 and then nudged by up to 10, which
    // looks scattered without leaving large bare stretches.
    double x = 30 + i * (w - 60) / 13 + rng.range(-10, 10), y = ground(x) + rng.range(14, 26);
    if (y > h - 6) continue;
    Rgb c = petals[i % 4];
    for (int k = 0; k < 5; ++k) {
      double a = k * 2 * M_PI / 5;
      cairo_new_path(cr);
      circle(cr, x + 2.2 * std::cos(a), y + 2.2 * std::sin(a), 1.6);
      color(cr, c, 0.9);
      cairo_fill(cr);
    }
    // The heart of the flower comes after its petals, covering the place where they meet.
    cairo_new_path(cr);
    circle(cr, x, y, 1.2);
    color(cr, kPumpkin);
    cairo_fill(cr);
  }
  // A tombstone and a pumpkin sit in the grass near the edges of an ordinary screen.
  const double c = w / 2;
  // The ground is read at c - 204 because the stone is 16 wide from c - 212, making that its
  // middle. Both ornaments stand past the foot of the hump, on the flat field.
  tombstone(cr, c - 212, ground(c - 204) + 1, 16, 20, Mark::Moon);
  pumpkin(cr, c + 208, ground(c + 208) + 8, 22, 17, true);
}

// The haunted cottage at the end of every drive: a glowing door to drive into.
void house(cairo_t* cr, double w, double h) {
  // Parts are painted from back to front, so their order decides what hides what. Only the outer
  // edges follow w and h; most other measures are fixed, so a different size would move the walls
  // but not enlarge the door or windows.
  double l = 10, r = w - 10, top = 42, bot = h - 2;
  // Chimney behind the roof.
  cairo_new_path(cr);
  cairo_rectangle(cr, r - 20, 10, 10, 30);
  fillInk(cr, kStoneDark, 1.8);
  // Walls.
  cairo_new_path(cr);
  cairo_rectangle(cr, l + 3, top, r - l - 6, bot - top);
  fillShaded(cr, top, bot, Rgb{0.58, 0.50, 0.74}, 2.2);
  // Planks.
  for (double y = top + 10; y < bot - 4; y += 11) {
    cairo_new_path(cr);
    cairo_move_to(cr, l + 5, y);
    cairo_line_to(cr, r - 5, y + 1);
    strokeInk(cr, 0.9, kPurpleDark, 0.6);
  }
  // Roof with a crooked tip.
  cairo_new_path(cr);
  // The eaves reach 7 past the walls on both sides, and the roof's lower edge lies 4 below the
  // wall top, hiding the seam between them.
  cairo_move_to(cr, l - 4, top + 4);
  cairo_line_to(cr, w / 2 - 2, 8);
  cairo_curve_to(cr, w / 2 + 2, 3, w / 2 + 8, 3, w / 2 + 10, 1);
  cairo_line_to(cr, w / 2 + 4, 9);
  cairo_line_to(cr, r + 4, top + 4);
  cairo_close_path(cr);
  fillShaded(cr, 0, top, kPurpleDark, 2.2);
  // Round attic window.
  cairo_new_path(cr);
  circle(cr, w / 2, 28, 6);
  fillInk(cr, kGlow, 1.8);
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2 - 6, 28);
  cairo_line_to(cr, w / 2 + 6, 28);
  cairo_move_to(cr, w / 2, 22);
  cairo_line_to(cr, w / 2, 34);
  strokeInk(cr, 1.2);
  // Side window.
  cairo_new_path(cr);
  roundRect(cr, r - 22, top + 12, 12, 14, 2);
  fillInk(cr, kGlow, 1.8);
  cairo_new_path(cr);
  cairo_move_to(cr, r - 16, top + 12);
  cairo_line_to(cr, r - 16, top + 26);
  strokeInk(cr, 1.1);
  // The wide arched door, wide open and warm inside.
  double dl = l + 8, dr = l + 38, dt = top + 20;
  cairo_new_path(cr);
  cairo_move_to(cr, dl, bot);
  cairo_line_to(cr, dl, dt + 15);
  // The half circle spans the door's width of 30 with a radius of 15. Its centre is 15 below dt,
  // so the arch peaks exactly at dt and begins where the left jamb ends.
  cairo_arc(cr, (dl + dr) / 2, dt + 15, (dr - dl) / 2, M_PI, 2 * M_PI);
  cairo_line_to(cr, dr, bot);
  cairo_close_path(cr);
  // The light is centred 10 above the sill, white there and turning to the glow colour further up.
  rgrad(cr, (dl + dr) / 2, bot - 10, 2, 40, kWhite, kGlow);
  cairo_fill_preserve(cr);
  strokeInk(cr, 2.2);
  // Pumpkin by the step.
  pumpkin(cr, r - 12, bot - 7, 16, 13, true);
}

void levelTombstone(cairo_t* cr, double w, double h) {
  double l = 8, top = 3, sw = w - 16, sh = h - 8;
  Rgb slate{0.42, 0.44, 0.60};
  cairo_new_path(cr);
  tombstonePath(cr, l, top, sw, sh);
  vgrad(cr, top, top + sh, lighter(slate, 0.2), darker(slate, 0.1));
  cairo_fill_preserve(cr);
  strokeInk(cr, kLine * 1.1);
  // An inner bevel and a crack make it stone.
  cairo_new_path(cr);
  tombstonePath(cr, l + 6, top + 6, sw - 12, sh - 10);
  strokeInk(cr, 1.4, lighter(slate, 0.35), 0.7);
  cairo_new_path(cr);
  cairo_move_to(cr, l + sw - 14, top + 12);
  cairo_line_to(cr, l + sw - 18, top + 20);
  cairo_line_to(cr, l + sw - 13, top + 25);
  cairo_line_to(cr, l + sw - 17, top + 33);
  strokeInk(cr, 1.2, darker(slate, 0.4));
  shine(cr, l + sw * 0.35, top + sw * 0.28, sw * 0.2, sw * 0.1, 0.35);
  // Ivy climbing the left edge, clear of the number in the middle.
  cairo_new_path(cr);
  // The stem starts level with the grass mound painted later, which hides its root.
  cairo_move_to(cr, l + 2, h - 6);
  cairo_curve_to(cr, l + 8, h * 0.7, l - 1, h * 0.55, l + 5, h * 0.38);
  strokeInk(cr, 1.4, kGrassDark);
  // Each row holds the leaf's height as a fraction of h, its distance from the stone's left edge
  // and its turn in radians. At h = 96 the first leaf is near y = 75.
  const double leaves[][3] = {{0.78, 5, 0.4}, {0.62, 1, -0.5}, {0.47, 6, 0.6}, {0.36, 4, -0.3}};
  for (const auto& lf : leaves) {
    cairo_save(cr);
    cairo_translate(cr, l + lf[1], h * lf[0]);
    cairo_rotate(cr, lf[2]);
    cairo_new_path(cr);
    ellipse(cr, 0, 0, 4.2, 2.6);
    fillInk(cr, kGrass, 1.0, kGrassDark);
    cairo_restore(cr);
  }
  // Grass at its foot.
  cairo_new_path(cr);
  // The mound comes after the slab and covers its flat bottom edge at h - 5.
  ellipse(cr, w / 2, h - 6, w / 2 - 3, 4);
  fillInk(cr, kNightGrass, 1.6, kMoonlitEdge);
  grassTufts(cr, 6, w - 6, h - 6, 6, 77);
}

// A level's star, as fat as its few texels allow: gold when won, a pale-rimmed hollow when not.
void slotStar(cairo_t* cr, double w, double h, bool full) {
  cairo_new_path(cr);
  // The inner radius is large for a five-pointed star: at a width of 15 it is 4.15 against 6.3
  // outside, which keeps the points thick. Both states share this outline, so a gold star laid
  // over a hollow one covers it.
  star(cr, w / 2, h / 2 + 0.5, w / 2 - 1.2, w / 4 + 0.4, 5, 0, 0.15);
  if (full) {
    vgrad(cr, 0, h, lighter(kYellow, 0.3), kPumpkin);
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.4);
    shine(cr, w * 0.42, h * 0.38, w * 0.16, h * 0.1, 0.7);
  } else {
    color(cr, mix(kNight, kMoon, 0.2), 0.9);
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.3, mix(kMoon, kWhite, 0.3));
  }
}

void padlock(cairo_t* cr, double w, double h) {
  double x = w / 2, bt = h * 0.42;
  cairo_new_path(cr);
  // The shackle is a half ring, stroked in ink at 8.6 and in stone at 5, which leaves a rim of
  // 1.8. Its open ends stop at bt, where the body painted next hides them.
  cairo_arc(cr, x, bt, w * 0.26, M_PI, 2 * M_PI);
  strokeInk(cr, 8.6);
  cairo_new_path(cr);
  cairo_arc(cr, x, bt, w * 0.26, M_PI, 2 * M_PI);
  strokeInk(cr, 5, kStone);
  cairo_new_path(cr);
  roundRect(cr, 3, bt, w - 6, h - bt - 3, 6);
  fillShaded(cr, bt, h, kYellow, kLine);
  cairo_new_path(cr);
  circle(cr, x, bt + (h - bt) * 0.38, 3.6);
  // The slot starts above the circle's lowest point, so the two join into one keyhole: at a height
  // of 46 the slot begins at 31.3 and the circle reaches 33.1.
  poly(cr, {x - 2.2, bt + (h - bt) * 0.45, x + 2.2, bt + (h - bt) * 0.45, x + 1.2,
            bt + (h - bt) * 0.75, x - 1.2, bt + (h - bt) * 0.75});
  color(cr, kInk);
  cairo_fill(cr);
  shine(cr, x - w * 0.12, bt + 5, w * 0.22, 3, 0.6);
}

// The card every template, car and gallery picture sits in.
void itemFrame(cairo_t* cr, double w, double h) {
  double b = 12;
  cairo_new_path(cr);
  roundRect(cr, 2, 2, w - 4, h - 4, kRadius * 1.4);
  vgrad(cr, 0, h, Rgb{0.95, 0.62, 0.25}, Rgb{0.75, 0.38, 0.12});
  cairo_fill_preserve(cr);
  strokeInk(cr, kLine * 1.1);
  cairo_new_path(cr);
  roundRect(cr, b, b, w - 2 * b, h - 2 * b, kRadius * 0.8);
  vgrad(cr, b, h - b, kNight, kDusk);
  cairo_fill_preserve(cr);
  strokeInk(cr, kLine);
  cairo_save(cr);
  cairo_new_path(cr);
  roundRect(cr, b, b, w - 2 * b, h - 2 * b, kRadius * 0.8);
  // Clipping to the window keeps the moon, stars and hill off the wooden rim. The hill needs it:
  // at a height of 120 its ellipse runs from 96 to 128, while the window ends at 108. The restore
  // lifts the clip before the bolts are drawn.
  cairo_clip(cr);
  Rng rng(51);
  for (int i = 0; i < 14; ++i) {
    cairo_new_path(cr);
    circle(cr, rng.range(b, w - b), rng.range(b, h * 0.6), rng.range(0.5, 1.1));
    color(cr, kWhite, 0.6);
    cairo_fill(cr);
  }
  crescent(cr, w - b - 18, b + 16, 8, 0.8);
  cairo_new_path(cr);
  ellipse(cr, w / 2, h - b + 4, w * 0.45, 16);
  color(cr, kHill, 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
  // Corner bolts and a shine on the wood.
  for (auto [cx, cy] : {std::pair{7.0, 7.0}, {w - 7, 7.0}, {7.0, h - 7}, {w - 7, h - 7}}) {
    cairo_new_path(cr);
    circle(cr, cx, cy, 2.2);
    fillInk(cr, kGlow, 1.0);
  }
  shine(cr, w * 0.3, 6.5, w * 0.22, 2.5, 0.5);
}

// Free drawing: a crayon swooping a rainbow.
void freeFrame(cairo_t* cr, double w, double h) {
  const Rgb bands[] = {kRed, kPumpkin, kYellow, kGreen, kBlue, kPurple};
  // All the ink goes down before any colour. Bands lie about 5 apart and the ink is 7.5 wide, so
  // inking and colouring one band at a time would let the next band's ink cover part of the last
  // one.
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, 14, h - 18 - i * 5);
    cairo_curve_to(cr, w * 0.35, h * 0.15 - i * 4, w * 0.55, h * 0.95 - i * 5, w - 36,
                   h * 0.38 - i * 5);
    strokeInk(cr, 7.5);
  }
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, 14, h - 18 - i * 5);
    cairo_curve_to(cr, w * 0.35, h * 0.15 - i * 4, w * 0.55, h * 0.95 - i * 5, w - 36,
                   h * 0.38 - i * 5);
    strokeInk(cr, 4.6, bands[i]);
  }
  // The crayon at the end of the stroke, tip down into the swoop.
  cairo_save(cr);
  cairo_translate(cr, w - 26, h * 0.22);
  // The crayon is drawn upright with its tip at (0, 20) and then turned. At 140 by 96 the tip
  // lands near (100, 36), close to the red band's end at (104, 36.5).
  cairo_rotate(cr, 0.75);
  cairo_new_path(cr);
  poly(cr, {-6, -22, 6, -22, 6, 8, 0, 20, -6, 8});
  fillInk(cr, kPumpkin, 2);
  cairo_new_path(cr);
  cairo_rectangle(cr, -6, -14, 12, 14);
  color(cr, lighter(kPumpkin, 0.35));
  cairo_fill(cr);
  cairo_new_path(cr);
  // The outline is stroked again because the wrapper covers the inner half of the first one along
  // the sides.
  poly(cr, {-6, -22, 6, -22, 6, 8, 0, 20, -6, 8});
  strokeInk(cr, 2);
  cairo_restore(cr);
  sparkle(cr, w * 0.2, h * 0.3, 6, kGlow);
  sparkle(cr, w * 0.62, h * 0.82, 4.5, kWhite);
  sparkle(cr, w * 0.45, h * 0.2, 3.5, kWhite);
}

void hangingPumpkin(cairo_t* cr, double w, double h) {
  double ax = w * 0.45, py = h - 26;
  cairo_new_path(cr);
  cairo_move_to(cr, ax, 0);
  // The vine stops 18 above the pumpkin's anchor, and the pumpkin is painted last, so the cut end
  // is hidden behind it. The same curve is traced twice, 4.2 and then 2 wide, for a rim of 1.1.
  cairo_curve_to(cr, ax + 4, h * 0.3, ax - 4, h * 0.5, ax, py - 18);
  strokeInk(cr, 4.2);
  cairo_new_path(cr);
  cairo_move_to(cr, ax, 0);
  cairo_curve_to(cr, ax + 4, h * 0.3, ax - 4, h * 0.5, ax, py - 18);
  strokeInk(cr, 2, kGrassDark);
  // A leaf and a curl on the vine.
  cairo_save(cr);
  cairo_translate(cr, ax + 2, h * 0.42);
  cairo_rotate(cr, -0.5);
  cairo_new_path(cr);
  ellipse(cr, 6, 0, 7, 3.5);
  fillInk(cr, kGrass, 1.3);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_arc(cr, ax - 5, h * 0.58, 3.5, 0, 1.6 * M_PI);
  strokeInk(cr, 1.6, kGrassDark);
  pumpkin(cr, ax, py, w * 0.8, 44, true);
}

void dot(cairo_t* cr, double w, double h, bool current) {
  cairo_new_path(cr);
  if (current) {
    circle(cr, w / 2, h / 2, w / 2 - 1);
    color(cr, Rgb{1.0, 0.97, 0.85});
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.6);
  } else {
    // At a width of 12 this dot has a radius of about 4.1 against 5 for the current one, so size
    // as well as colour tells them apart.
    circle(cr, w / 2, h / 2, w * 0.34);
    color(cr, kWhite, 0.75);
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.0, kInk, 0.6);
  }
}

}  // namespace

void addMenuArt(Registry& r) {
  add(r, kHome, "cover_title", 240, 80, title);
  add(r, kHome, "cover_rope", 10, 76, rope);
  // The hill is centred from w, so the width may change freely, but its heights are fixed numbers
  // that suit a picture 100 high.
  add(r, kHome, "cover_floor", kGroundW, 100, coverFloor);
  add(r, kHome, "cover_house", 80, 110, inset(house, 1, 1.5, 1, 0));
  add(r, kLevel, "tombstone", 88, 96, inset(levelTombstone, 1.5));
  // Small wrappers supply the flag, as a drawing function takes just the context and the size. The
  // two stars need the same size to line up.
  add(r, kLevel, "level_star_frame", 15, 15,
      [](cairo_t* cr, double w, double h) { slotStar(cr, w, h, false); });
  add(r, kLevel, "level_star", 15, 15,
      [](cairo_t* cr, double w, double h) { slotStar(cr, w, h, true); });
  add(r, kLevel, "select_lock", 40, 46, padlock);
  add(r, kCommon, "item_frame", 200, 120, itemFrame);
  add(r, kCourse, "free_frame", 140, 96, inset(freeFrame, 1.5));
  add(r, kCommon, "pumpkin", 60, 160, inset(hangingPumpkin, 1.5, 0, 1.5, 1.5));
  add(r, kCommon, "dot_white", 12, 12,
      inset([](cairo_t* cr, double w, double h) { dot(cr, w, h, false); }));
  // Despite its name this is the cream dot, the larger one drawn for current.
  add(r, kCommon, "dot_black", 12, 12,
      inset([](cairo_t* cr, double w, double h) { dot(cr, w, h, true); }));
}

}  // namespace art::ui
