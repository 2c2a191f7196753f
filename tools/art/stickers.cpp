// Stickers for the car body: four still ones, ten animated sheets and their strip icons.
// Every sticker is one solid shape with a clean edge, because its opaque pixels become its
// collision outline on the road.
#include <algorithm>
#include <string>
#include <vector>

#include "vehicles_kit.h"

namespace art {
namespace {

using namespace vk;

// Measured in the design units of the drawing that uses it, so it grows and shrinks with the
// cairo_scale at the top of that drawing.
constexpr double kLine = 2.4;  // sticker outline weight
const std::string kStickerDir = "assets/images/drawUI/paster/";
const std::string kIconDir = "assets/images/drawUI/icon/";

using StickerFn = std::function<void(cairo_t*, double w, double h, int frame)>;

// ---- still stickers -------------------------------------------------------------------------

void moon(cairo_t* cr, double w, double h, int) {
  // One scale for both axes keeps the disc round, and the translation centres it in a frame that
  // is not square. The other drawings stretch to w and h separately. In its own 64 x 64 frame s is
  // 1 and nothing moves.
  double s = std::min(w, h) / 64;
  cairo_save(cr);
  cairo_translate(cr, (w - 64 * s) / 2, (h - 64 * s) / 2);
  cairo_scale(cr, s, s);
  // The crescent: a disc with a bite taken out of its upper right.
  cairo_push_group(cr);
  circle(cr, 30, 33, 27);
  color(cr, kMoon);
  cairo_fill(cr);
  circle(cr, 43, 24, 22);
  // CLEAR works inside the pushed group, so the bite removes moon and leaves what already lies on
  // the target alone. The operator must go back to OVER before the craters, or they would be
  // punched out as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Craters and a sleepy face.
  circle(cr, 14, 44, 3.5);
  circle(cr, 24, 52, 2.5);
  color(cr, mix(kMoon, kPumpkin, 0.35));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 14, 30, 4, 0.1 * M_PI, 0.9 * M_PI);
  strokeInk(cr, 2.2);
  cairo_arc(cr, 20, 40, 6, 0.2 * M_PI, 0.8 * M_PI);
  strokeInk(cr, 2.2);
  circle(cr, 10, 38, 3);
  color(cr, kPink, 0.8);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // Outline of the crescent.
  cairo_new_path(cr);
  // Both full circles are stroked in a group of their own and then trimmed to the crescent, which
  // spares working out where the two arcs meet.
  cairo_arc(cr, 30, 33, 27, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 43, 24, 22, 2 * M_PI, 0);
  cairo_push_group(cr);
  strokeInk(cr, kLine);
  circle(cr, 30, 33, 27);
  // DEST_IN keeps the ink that lies inside the moon's disc. It drops the part of the bite's circle
  // that runs outside the moon, and the outer half of the disc's own line.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  cairo_fill(cr);
  circle(cr, 43, 24, 22 - kLine / 2);
  // DEST_OUT then removes the disc's line where the bite took the moon away. The radius is 22 -
  // 1.2 = 20.8, so the bite's own line, which reaches from 20.8 to 23.2, survives at full width.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
  cairo_restore(cr);
}

void flames(cairo_t* cr, double w, double h, int) {
  cairo_save(cr);
  cairo_scale(cr, w / 80, h / 48);
  // Tongues of fire trailing to the left, as a car leaves them behind.
  auto tongue = [&](double inset, Rgb c) {
    // A larger inset pulls the outline inwards, so one shape serves for all three layers of fire.
    // The layers are painted from red through orange to yellow, each over the last.
    cairo_new_path(cr);
    cairo_move_to(cr, 76 - inset * 0.3, 24);
    cairo_curve_to(cr, 76, 6 + inset, 58, 4 + inset, 46, 10 + inset);
    cairo_curve_to(cr, 38, 2 + inset, 20, 4 + inset, 4 + inset, 12 + inset * 0.6);
    cairo_curve_to(cr, 18, 14 + inset * 0.5, 26, 16, 30, 20);
    cairo_curve_to(cr, 18, 22, 10, 26, 2 + inset, 34 - inset * 0.4);
    cairo_curve_to(cr, 18, 32, 30, 30, 38, 32);
    cairo_curve_to(cr, 32, 38, 22, 40, 12 + inset, 44 - inset * 0.7);
    cairo_curve_to(cr, 34, 46 - inset, 60, 46 - inset, 70, 38 - inset * 0.5);
    cairo_curve_to(cr, 76, 34, 77, 28, 76 - inset * 0.3, 24);
    cairo_close_path(cr);
    color(cr, c);
    // The path is kept for the caller: the red tongue is outlined with it straight away, while the
    // two inner ones drop it with cairo_new_path so that it does not leak into the next shape.
    cairo_fill_preserve(cr);
  };
  tongue(0, kRed);
  strokeInk(cr, kLine);
  cairo_save(cr);
  // The transforms add up. The yellow tongue is drawn inside the orange one's scale, so it ends up
  // at 0.8 * 0.75 = 0.6 of the red one's width and 0.75 * 0.68 = 0.51 of its height.
  cairo_translate(cr, 14, 6);
  cairo_scale(cr, 0.8, 0.75);
  tongue(2, kPumpkin);
  cairo_new_path(cr);
  cairo_translate(cr, 16, 8);
  cairo_scale(cr, 0.75, 0.68);
  tongue(2, kGlow);
  cairo_new_path(cr);
  cairo_restore(cr);
  cairo_restore(cr);
}

void boo(cairo_t* cr, double w, double h, int) {
  cairo_save(cr);
  cairo_scale(cr, w / 72, h / 52);
  cairo_new_path(cr);
  roundRect(cr, 3, 3, 66, 36, 16);
  poly(cr, {14, 32, 30, 34, 8, 49});
  color(cr, kWhite);
  cairo_fill(cr);
  // One outline around bubble and tail together.
  cairo_push_group(cr);
  roundRect(cr, 3, 3, 66, 36, 16);
  poly(cr, {14, 32, 30, 34, 8, 49});
  // The line is stroked at double width and its inner half is then cleared along with the whole
  // inside. That leaves 2.4 units outside the shape and takes away the lines where bubble and tail
  // overlap. The group keeps the clearing away from the white already painted.
  cairo_set_line_width(cr, kLine * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  color(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // Named outright rather than as an alias, so the bubble reads the same on every machine.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 24);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "BOO!", &e);
  // Subtracting the bearings centres the inked letters themselves, not their pen origin, on (36,
  // 21), the middle of the bubble: 3 + 66 / 2 and 3 + 36 / 2.
  cairo_move_to(cr, 36 - e.width / 2 - e.x_bearing, 21 - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, "BOO!");
  color(cr, kPurple);
  cairo_fill_preserve(cr);
  strokeInk(cr, 1.2);
  cairo_restore(cr);
}

void lollipop(cairo_t* cr, double w, double h, int) {
  cairo_save(cr);
  cairo_scale(cr, w / 44, h / 72);
  roundRect(cr, 18, 34, 8, 35, 4);
  fillInk(cr, kWhite, kLine);
  circle(cr, 22, 22, 19);
  color(cr, kPink);
  cairo_fill(cr);
  // The swirl.
  cairo_new_path(cr);
  // The radius grows by 1 per radian, for 2.7 turns, and ends near 18. With half its line width
  // the swirl reaches about 19.8, beyond the disc's 19, so the rim is stroked afterwards to cover
  // the overrun.
  for (double t = 0; t < 5.4 * M_PI; t += 0.1) {
    double r = 1 + t * 1.0;
    cairo_line_to(cr, 22 + r * std::cos(t), 22 + r * std::sin(t));
  }
  strokeInk(cr, 3.6, kWhite);
  circle(cr, 22, 22, 19);
  strokeInk(cr, kLine);
  ellipse(cr, 15, 14, 4, 2.5);
  color(cr, kWhite, 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- animated stickers ----------------------------------------------------------------------

void bat(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 77, h / 69);
  // Height of the wing tips against the body's centre for each pose. Negative is up, since y grows
  // downwards. Poses 1 and 3 are alike, so the beat runs up, level, down, level and joins its own
  // start.
  const double tip[] = {-20, -4, 14, -4};
  double cx = 38.5, cy = 36, ty = cy + tip[f % 4];
  Rgb fur{0.40, 0.26, 0.62};
  cairo_new_path(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_sub_path(cr);
    // The side factor of -1 or 1 mirrors each x about the body's centre, so both wings come from
    // the same numbers and any change here affects both.
    cairo_move_to(cr, cx + side * 6, cy - 8);
    cairo_curve_to(cr, cx + side * 16, cy - 12, cx + side * 26, ty - 4, cx + side * 36, ty);
    // Scalloped trailing edge back to the body.
    double bx = cx + side * 36, by = ty;
    double ex = cx + side * 6, ey = cy + 8;
    // Three scallops divide the straight line from wing tip to body. Each ends 2 below that line
    // and is pulled up by a control point 7 above its midpoint. In pose 0 the right wing runs from
    // (74.5, 16) to (44.5, 44): the first scallop ends at (64.5, 27.3), with its upper control
    // point at (69.5, 13.7).
    for (int k = 1; k <= 3; ++k) {
      double t = k / 3.0;
      double px = bx + (ex - bx) * t, py = by + (ey - by) * t + 2;
      double mx = bx + (ex - bx) * (t - 1 / 6.0), my = by + (ey - by) * (t - 1 / 6.0) - 7;
      cairo_curve_to(cr, mx, my + 9, mx, my, px, py);
    }
    cairo_close_path(cr);
  }
  fillInk(cr, fur, kLine);
  // Ears, body and head.
  poly(cr, {cx - 10, cy - 12, cx - 9, cy - 26, cx - 2, cy - 16});
  poly(cr, {cx + 10, cy - 12, cx + 9, cy - 26, cx + 2, cy - 16});
  fillInk(cr, fur, kLine);
  ellipse(cr, cx, cy, 12, 14);
  fillInk(cr, fur, kLine);
  ellipse(cr, cx, cy + 5, 7, 7);
  color(cr, mix(fur, kWhite, 0.35));
  cairo_fill(cr);
  face(cr, cx, cy - 3, 20);
  poly(cr, {cx - 4, cy + 2.5, cx - 2, cy + 6, cx - 0.5, cy + 2.5});
  poly(cr, {cx + 4, cy + 2.5, cx + 2, cy + 6, cx + 0.5, cy + 2.5});
  color(cr, kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
}

void ghost(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 100, h / 93);
  const double sway[] = {0, 3, 0, -3};
  // The left arm reads this table two poses ahead and with the opposite sign, so the arms do not
  // move as mirror images. In pose 0 the right hand is at 50 and the left at 50 + 8 = 58; in pose
  // 2 they are at 42 and 50.
  const double arm[] = {0, -5, -8, -5};
  double dx = sway[f % 4], cx = 50 + dx;
  double phase = f * M_PI / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 31, 40);
  cairo_arc(cr, cx, 40, 31, M_PI, 2 * M_PI);
  // Little arms waving out of the sides.
  cairo_curve_to(cr, cx + 33, 48, cx + 44, 44 + arm[f % 4], cx + 46, 50 + arm[f % 4]);
  cairo_curve_to(cr, cx + 44, 58 + arm[f % 4], cx + 36, 60, cx + 32, 60);
  // Wavy hem.
  double y0 = 80;
  cairo_line_to(cr, cx + 32, y0);
  // The hem runs from right to left in four waves of 16 units, from cx + 32 to cx - 32. Their
  // joints stay at y0 while the bulges move. The phase advances by a quarter turn per pose, so
  // after four poses the ripple is back where it began.
  for (int k = 4; k > 0; --k) {
    double x1 = cx - 32 + 16 * (k - 1);
    double bump = 6 * std::sin(phase + k * 1.3);
    cairo_curve_to(cr, cx - 32 + 16 * k - 4, y0 + 8 + bump, x1 + 4, y0 + 8 - bump, x1, y0);
  }
  cairo_line_to(cr, cx - 32, 60);
  cairo_curve_to(cr, cx - 36, 60, cx - 44, 58 - arm[(f + 2) % 4], cx - 46, 50 - arm[(f + 2) % 4]);
  cairo_curve_to(cr, cx - 44, 44 - arm[(f + 2) % 4], cx - 33, 48, cx - 31, 40);
  cairo_close_path(cr);
  fillInk(cr, kGhost, kLine + 0.4);
  // Face: round eyes and a little "oo" mouth.
  for (int side = -1; side <= 1; side += 2) {
    ellipse(cr, cx + side * 11, 38, 5.5, 7.5);
    color(cr, kInk);
    cairo_fill(cr);
    circle(cr, cx + side * 11 + 2, 35, 2);
    color(cr, kWhite);
    cairo_fill(cr);
    ellipse(cr, cx + side * 19, 50, 4.5, 3);
    color(cr, kPink, 0.7);
    cairo_fill(cr);
  }
  // The mouth is 5.5 high from its centre in even poses and 6.5 in odd ones, so it opens and
  // closes twice per cycle.
  ellipse(cr, cx, 55, 4.5, 5.5 + (f % 2));
  color(cr, kInk);
  cairo_fill(cr);
  cairo_restore(cr);
}

void candle(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 34, h / 83);
  // There are two poses: the flame leans left and is shorter in pose 0, and leans right with its
  // top 4 units higher in any other.
  double lean = f == 0 ? -3 : 3, top = f == 0 ? 6 : 2;
  // Flame first, its foot tucked behind the candle's top.
  cairo_new_path(cr);
  cairo_move_to(cr, 17 + lean, top);
  cairo_curve_to(cr, 26, 16, 27, 28, 17, 38);
  cairo_curve_to(cr, 7, 28, 8, 16, 17 + lean, top);
  cairo_close_path(cr);
  fillInk(cr, kPumpkin, kLine);
  cairo_move_to(cr, 17 + lean * 0.6, top + 10);
  cairo_curve_to(cr, 22, 20, 22, 28, 17, 34);
  cairo_curve_to(cr, 12, 28, 12, 20, 17 + lean * 0.6, top + 10);
  color(cr, kGlow);
  cairo_fill(cr);
  // The candle with a wax drip and a sleepy smile.
  cairo_new_path(cr);
  cairo_move_to(cr, 6, 36);
  cairo_line_to(cr, 28, 36);
  cairo_line_to(cr, 28, 78);
  cairo_curve_to(cr, 28, 81, 6, 81, 6, 78);
  cairo_close_path(cr);
  fillInk(cr, {0.93, 0.88, 1.0}, kLine);
  cairo_move_to(cr, 6, 38);
  cairo_curve_to(cr, 8, 48, 12, 48, 12, 42);
  cairo_curve_to(cr, 14, 54, 18, 54, 18, 42);
  cairo_line_to(cr, 28, 38);
  strokeInk(cr, 1.4, {0.70, 0.62, 0.86});
  face(cr, 17, 62, 18, f == 0 ? 1 : 0.1);
  cairo_restore(cr);
}

void pumpkin(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 77, h / 78);
  const double glow[] = {0.15, 0.55, 1.0, 0.55};
  // The pumpkin gets wider and flatter but stays on the ground: the centre sinks by as much as the
  // vertical radius shrinks, so the bottom is at 75 in each pose. At full squash that is 49 + 26,
  // with the half width up from 34 to 35.2.
  const double squash[] = {0, 1, 2, 1};
  double g = glow[f % 4], sq = squash[f % 4];
  cairo_new_path(cr);
  roundRect(cr, 34, 6, 9, 18, 3);
  fillInk(cr, {0.30, 0.56, 0.22}, kLine);
  ellipse(cr, 50, 12, 9, 4.5);
  fillInk(cr, kGrass, kLine);
  double cy = 48 + sq * 0.5, ry = 27 - sq * 0.5, rx = 34 + sq * 0.6;
  ellipse(cr, 38.5, cy, rx, ry);
  fillInk(cr, kPumpkin, kLine + 0.4);
  ellipse(cr, 38.5, cy, rx * 0.45, ry);
  strokeInk(cr, 1.6, kPumpkinDark);
  // Carved face, lit from inside.
  Rgb lit = mix({0.55, 0.20, 0.05}, kGlow, g);
  // The eyes, nose and mouth are gathered into one path so that a single fill gives them all the
  // pose's light.
  poly(cr, {20, 42, 30, 42, 25, 32});
  poly(cr, {47, 42, 57, 42, 52, 32});
  poly(cr, {34, 48, 43, 48, 38.5, 42});
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 17, 53);
  cairo_line_to(cr, 24, 58);
  cairo_line_to(cr, 29, 54);
  cairo_line_to(cr, 34, 60);
  cairo_line_to(cr, 39, 55);
  cairo_line_to(cr, 44, 60);
  cairo_line_to(cr, 49, 54);
  cairo_line_to(cr, 54, 58);
  cairo_line_to(cr, 60, 53);
  cairo_curve_to(cr, 56, 68, 21, 68, 17, 53);
  cairo_close_path(cr);
  fillInk(cr, lit, 1.6);
  cairo_restore(cr);
}

void cat(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 68, h / 76);
  Rgb fur{0.22, 0.18, 0.32};
  const double swish[] = {0, 6, 10, 6};
  // The tail's end moves inwards and down as s grows: from (56, 24) in pose 0 to (50, 28) in pose
  // 2. Its root stays at (40, 66), where the body, drawn later, covers it.
  double s = swish[f % 4];
  // Tail, drawn as a fat stroke with its outline.
  cairo_new_path(cr);
  cairo_move_to(cr, 40, 66);
  cairo_curve_to(cr, 62, 66, 64, 48 - s, 56 - s * 0.6, 24 + s * 0.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // An open curve gets its outline from two strokes of the same path: ink 11.8 wide, then fur 7
  // wide on top, which leaves 2.4 of ink showing on both sides. Hence the first stroke must
  // preserve the path.
  cairo_set_line_width(cr, 7 + 2 * kLine);
  color(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 7);
  color(cr, fur);
  cairo_stroke(cr);
  // Ears, body, head.
  poly(cr, {17, 20, 16, 3, 28, 13});
  poly(cr, {33, 13, 45, 3, 44, 20});
  fillInk(cr, fur, kLine);
  ellipse(cr, 31, 55, 20, 19);
  fillInk(cr, fur, kLine);
  circle(cr, 31, 26, 16);
  fillInk(cr, fur, kLine);
  poly(cr, {19, 16, 18, 8, 24, 13});
  poly(cr, {38, 13, 43, 8, 43, 16});
  color(cr, kPink);
  cairo_fill(cr);
  // Moon-yellow eyes, nose and whiskers.
  for (int side = -1; side <= 1; side += 2) {
    ellipse(cr, 31 + side * 7, 24, 4.5, 5);
    color(cr, kGlow);
    cairo_fill(cr);
    ellipse(cr, 31 + side * 7, 24, 1.6, 4);
    color(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, 31 + side * 5, 32);
    cairo_line_to(cr, 31 + side * 15, 30);
    cairo_move_to(cr, 31 + side * 5, 33.5);
    cairo_line_to(cr, 31 + side * 15, 35);
    strokeInk(cr, 1, kWhite, 0.8);
  }
  poly(cr, {29, 30, 33, 30, 31, 32.5});
  color(cr, kPink);
  cairo_fill(cr);
  ellipse(cr, 23, 72, 6, 3.5);
  ellipse(cr, 39, 72, 6, 3.5);
  fillInk(cr, fur, kLine);
  cairo_restore(cr);
}

void monster(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 113, h / 107);
  Rgb skin{0.45, 0.80, 0.35};
  // Angles of the forearm in radians; negative points upwards, as y grows downwards. The hand
  // swings from about (93.9, 49.9) in pose 0 to (99.9, 62.2) in pose 2.
  const double wave[] = {-0.9, -0.5, -0.1, -0.5};
  double a = wave[f % 4];
  double cx = 54, cy = 60;
  // Waving arm, behind the body.
  double hx = cx + 30 + 16 * std::cos(a), hy = cy + 4 + 18 * std::sin(a);
  cairo_new_path(cr);
  cairo_move_to(cr, cx + 28, cy + 6);
  cairo_line_to(cr, hx, hy);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The arm is outlined by a wide ink stroke under a narrower one in skin colour. It comes before
  // the body so that the body hides the end at the shoulder.
  cairo_set_line_width(cr, 10 + 2 * kLine);
  color(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 10);
  color(cr, skin);
  cairo_stroke(cr);
  circle(cr, hx, hy, 8);
  fillInk(cr, skin, kLine);
  // Horns, feet, round body.
  poly(cr, {cx - 22, cy - 28, cx - 30, cy - 50, cx - 10, cy - 34});
  poly(cr, {cx + 22, cy - 28, cx + 30, cy - 50, cx + 10, cy - 34});
  fillInk(cr, kMoon, kLine);
  ellipse(cr, cx - 16, cy + 38, 12, 7);
  ellipse(cr, cx + 16, cy + 38, 12, 7);
  fillInk(cr, skin, kLine);
  circle(cr, cx, cy, 38);
  fillInk(cr, skin, kLine + 0.4);
  ellipse(cr, cx, cy + 14, 22, 18);
  color(cr, mix(skin, kMoon, 0.5));
  cairo_fill(cr);
  // Spots.
  circle(cr, cx - 26, cy - 8, 4);
  circle(cr, cx + 24, cy + 16, 3);
  circle(cr, cx + 18, cy - 26, 3);
  color(cr, mix(skin, kInk, 0.25));
  cairo_fill(cr);
  // One big eye that follows the wave, and a toothy grin.
  circle(cr, cx, cy - 10, 15);
  fillInk(cr, kWhite, kLine);
  // The pupil is shifted by 3 units along the arm's angle, so the eye keeps following the hand
  // when the wave table changes. Iris and pupil must share the same centre.
  circle(cr, cx + 4 + 3 * std::cos(a), cy - 10 + 3 * std::sin(a), 7);
  color(cr, kPurple);
  cairo_fill(cr);
  circle(cr, cx + 4 + 3 * std::cos(a), cy - 10 + 3 * std::sin(a), 3.5);
  color(cr, kInk);
  cairo_fill(cr);
  circle(cr, cx + 1, cy - 14, 2.5);
  color(cr, kWhite);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 16, cy + 12);
  cairo_curve_to(cr, cx - 8, cy + 26, cx + 8, cy + 26, cx + 16, cy + 12);
  cairo_close_path(cr);
  fillInk(cr, {0.45, 0.12, 0.20}, kLine);
  poly(cr, {cx - 10, cy + 13.5, cx - 6, cy + 20, cx - 3, cy + 14.5});
  poly(cr, {cx + 10, cy + 13.5, cx + 6, cy + 20, cx + 3, cy + 14.5});
  color(cr, kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
}

void eyesInBush(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 69, h / 70);
  // How far the eyes are open. At 0.08 the white is 11 * 0.08 + 0.8 = 1.68 high from its centre, a
  // narrow slit; the added 0.8 keeps it from vanishing.
  const double open[] = {1, 0.5, 0.08, 0.5};
  double o = open[f % 4];
  Rgb leaf{0.24, 0.20, 0.42};
  cairo_new_path(cr);
  circle(cr, 22, 30, 18);
  circle(cr, 46, 28, 19);
  circle(cr, 34, 18, 15);
  circle(cr, 15, 48, 13);
  circle(cr, 54, 47, 13);
  roundRect(cr, 8, 36, 53, 30, 12);
  color(cr, kInk);
  // The outline is stroked before the fill, which covers its inner half and the lines where the
  // circles overlap. Of the 4.8 units 2.4 stay visible round the bush as a whole. Filling first
  // would leave each circle's edge showing.
  cairo_set_line_width(cr, 2 * kLine);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  color(cr, leaf);
  cairo_fill(cr);
  circle(cr, 28, 14, 4);
  circle(cr, 50, 18, 3);
  circle(cr, 16, 40, 3);
  color(cr, mix(leaf, kWhite, 0.18));
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    double ex = 34.5 + side * 12, ey = 37;
    ellipse(cr, ex, ey, 9, 11 * o + 0.8);
    fillInk(cr, kMoon, 1.8);
    // Pupil and highlight are left out when the lids are nearly shut, as in pose 2, because there
    // is no room for them in the slit.
    if (o > 0.3) {
      ellipse(cr, ex + side * 1.5, ey + 1, 4, 5 * o);
      color(cr, kInk);
      cairo_fill(cr);
      circle(cr, ex + side * 1.5 + 1.5, ey - 1.5 * o, 1.5);
      color(cr, kWhite);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void owl(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 68, h / 73);
  Rgb feather{0.58, 0.40, 0.26};
  // Branch it sits on.
  roundRect(cr, 3, 63, 62, 8, 4);
  fillInk(cr, {0.42, 0.28, 0.18}, kLine);
  // Ear tufts, body, belly, wings.
  poly(cr, {12, 22, 10, 4, 24, 14});
  poly(cr, {56, 22, 58, 4, 44, 14});
  fillInk(cr, feather, kLine);
  ellipse(cr, 34, 38, 25, 28);
  fillInk(cr, feather, kLine + 0.4);
  ellipse(cr, 34, 48, 15, 16);
  color(cr, mix(feather, kMoon, 0.6));
  cairo_fill(cr);
  for (int k = 0; k < 3; ++k) {
    cairo_move_to(cr, 27 + k * 5, 44 + (k % 2) * 6);
    cairo_rel_curve_to(cr, 1, 2, 3, 2, 4, 0);
  }
  strokeInk(cr, 1.2, feather);
  ellipse(cr, 12, 44, 6, 14);
  ellipse(cr, 56, 44, 6, 14);
  fillInk(cr, mix(feather, kInk, 0.2), kLine);
  // Eyes: forward, left, right, half shut, shut.
  const double look[] = {0, -3, 3, 0, 0};
  const double open[] = {1, 1, 1, 0.45, 0.05};
  double lx = look[f % 5], o = open[f % 5];
  for (int side = -1; side <= 1; side += 2) {
    double ex = 34 + side * 11, ey = 26;
    circle(cr, ex, ey, 10);
    fillInk(cr, kWhite, kLine);
    if (o > 0.2) {
      ellipse(cr, ex + lx, ey, 6, 6 * o);
      color(cr, kGlow);
      cairo_fill(cr);
      ellipse(cr, ex + lx, ey, 3, 3 * o);
      color(cr, kInk);
      cairo_fill(cr);
    }
    if (o < 1) {
      // Eyelid coming down.
      cairo_save(cr);
      // The lid is a plain rectangle, so it is clipped to the eye's circle. The save and restore
      // around it lift the clip again before the lid's edge and the other eye are drawn.
      circle(cr, ex, ey, 10);
      cairo_clip(cr);
      // The lid's lower edge lies at ey + 10 * (1 - o) - 2: 3.5 below the eye's centre when half
      // shut (o = 0.45) and 7.5 below when shut (o = 0.05). The edge line is drawn 1 unit higher,
      // on the lid itself.
      cairo_rectangle(cr, ex - 11, ey - 11, 22, 11 + 10 * (1 - o) - 2);
      color(cr, mix(feather, kMoon, 0.3));
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_move_to(cr, ex - 9, ey - 1 + 10 * (1 - o) - 2);
      cairo_line_to(cr, ex + 9, ey - 1 + 10 * (1 - o) - 2);
      strokeInk(cr, 1.4);
    }
  }
  poly(cr, {30, 33, 38, 33, 34, 40});
  fillInk(cr, kPumpkin, 1.4);
  ellipse(cr, 27, 66, 4, 2.5);
  ellipse(cr, 41, 66, 4, 2.5);
  fillInk(cr, kPumpkin, 1.4);
  cairo_restore(cr);
}

void twinkleStar(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 37, h / 35);
  double r = f == 0 ? 15 : 16.5, turn = f == 0 ? 0 : 0.12;
  cairo_new_path(cr);
  // Ten corners, a tenth of a turn apart, alternate between the full and half radius. The first
  // points straight up: in pose 0 it is at (18.5, 3.5) and the next at about (22.9, 12.4). The
  // other pose is larger and turned by 0.12 radians, about 7 degrees.
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5 + turn;
    double rr = i % 2 ? r * 0.5 : r;
    cairo_line_to(cr, 18.5 + rr * std::cos(a), 18.5 + rr * std::sin(a));
  }
  cairo_close_path(cr);
  fillInk(cr, f == 0 ? kGlow : kMoon, 2);
  face(cr, 18.5, 19.5, 12, f == 0 ? 1 : 0.1);
  cairo_restore(cr);
}

void spider(cairo_t* cr, double w, double h, int f) {
  cairo_save(cr);
  cairo_scale(cr, w / 37, h / 35);
  double wig = f == 0 ? 0 : 3;
  cairo_new_path(cr);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 4; ++k) {
      double y = 12 + k * 4.5;
      // Neighbouring legs move in opposite directions, and so do the two legs of a pair. In the
      // second pose the right side's first knee rises by 3 while the left side's first one drops
      // by 3; in pose 0 no leg is displaced.
      double lift = (k % 2 ? wig : -wig) * side;
      cairo_move_to(cr, 18.5, y + 4);
      cairo_line_to(cr, 18.5 + side * 11, y - 4 + lift);
      cairo_line_to(cr, 18.5 + side * 16, y + 4 + lift * 0.5 + k);
    }
  // All eight legs form one path that is stroked twice, 5.4 wide in ink and 2.4 in purple, which
  // leaves an outline of 1.5. The body is drawn over the point where they meet.
  cairo_set_line_width(cr, 5.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  color(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.4);
  color(cr, kPurple);
  cairo_stroke(cr);
  circle(cr, 18.5, 19, 10);
  fillInk(cr, kPurple, 2);
  face(cr, 18.5, 19, 13);
  cairo_move_to(cr, 18.5, 9);
  cairo_line_to(cr, 18.5, 1);
  strokeInk(cr, 1.4, kInk);
  cairo_restore(cr);
}

// An animated sticker: n numbers its files and keys, w and h size the whole sheet, and each origin
// is the top left corner of one pose of frameW x frameH. The number of origins is also the number
// of poses.
struct StickerSheet {
  int n;
  double w, h, frameW, frameH;
  std::vector<std::pair<double, double>> origins;
  StickerFn draw;
};

// Frames must neither overlap nor leave the sheet. The bat's second frame starts at 74, past the
// first one's end at 2 + 69 = 71, and its last ends at 217 + 69 = 286 of 287. The frame sizes
// equal the design boxes of the drawings, so their scales are 1 here. The origins must match the
// pose tables inside the drawings.
const std::vector<StickerSheet>& sheets() {
  static const std::vector<StickerSheet> s{
      {5, 80, 287, 77, 69, {{2, 2}, {2, 74}, {2, 145}, {2, 217}}, bat},
      {6, 103, 382, 100, 93, {{2, 2}, {2, 98}, {2, 193}, {2, 288}}, ghost},
      {7, 74, 86, 34, 83, {{2, 2}, {39, 2}}, candle},
      {8, 80, 320, 77, 78, {{2, 2}, {2, 82}, {2, 162}, {2, 242}}, pumpkin},
      {9, 71, 312, 68, 76, {{2, 2}, {2, 80}, {2, 158}, {2, 236}}, cat},
      {10, 116, 439, 113, 107, {{2, 2}, {2, 112}, {2, 221}, {2, 331}}, monster},
      {11, 72, 291, 69, 70, {{2, 2}, {2, 75}, {2, 147}, {2, 220}}, eyesInBush},
      {12, 71, 375, 68, 73, {{2, 2}, {2, 77}, {2, 152}, {2, 227}, {2, 302}}, owl},
      {13, 40, 74, 37, 35, {{2, 2}, {2, 39}}, twinkleStar},
      {14, 40, 74, 37, 35, {{2, 2}, {2, 39}}, spider},
  };
  return s;
}

// A sticker with a single pose that fills its whole picture, so frame and picture size are the
// same. Its drawing ignores the pose number.
struct Still {
  int n;
  double w, h;
  StickerFn draw;
};

const std::vector<Still>& stills() {
  static const std::vector<Still> s{
      {1, 64, 64, moon}, {2, 80, 48, flames}, {3, 72, 52, boo}, {4, 44, 72, lollipop}};
  return s;
}

// Every sticker is cut out of light paper: a light border round its shape shows it on a dark
// car, and the whole pose, border and all, keeps a texel clear of its frame.
constexpr double kBorder = 1.8;
// Together with the border this keeps 1.8 + 2.0 = 3.8 units between the measured artwork and each
// side of the frame.
constexpr double kRoom = 2.0;  // the stamps blur by up to a texel
constexpr Rgb kPaper{0.97, 0.95, 1.0};

// Where a sticker's poses go in their frame: drawn at scale k, then moved by (dx, dy).
struct Fit {
  // The defaults leave a drawing where it is; fitPoses returns them when it finds nothing to
  // measure.
  double k = 1, dx = 0, dy = 0;
};

// Draws pose f where the fit puts it, over its light paper border.
void cutOut(cairo_t* cr, const StickerFn& draw, double w, double h, int f, const Fit& fit) {
  // The pose is first caught in a group because it is needed twice: its coverage stamps the
  // border, and its colours go on top. Popping the group also undoes the fit's transform and
  // whatever line settings the drawing left behind.
  cairo_push_group(cr);
  cairo_translate(cr, fit.dx, fit.dy);
  cairo_scale(cr, fit.k, fit.k);
  draw(cr, w, h, f);
  cairo_pattern_t* art = cairo_pop_group(cr);
  // The shape grown by the border: copies of its coverage stamped round two rings.
  cairo_push_group(cr);
  color(cr, kPaper);
  for (int ring = 1; ring <= 2; ++ring)
    for (int i = 0; i < 16; ++i) {
      // The rings lie at 0.9 and 1.8 units, so the inner one fills the gap a single ring could
      // leave beside thin parts. The 16 stamps are 22.5 degrees apart, and the extra 0.2 radians
      // per ring sets the rings off by about half a step. The fit no longer applies here, so the
      // border is equally wide on stickers that were shrunk.
      double a = i * M_PI / 8 + ring * 0.2, d = kBorder * ring / 2;
      cairo_save(cr);
      cairo_translate(cr, d * std::cos(a), d * std::sin(a));
      // The mask takes just the artwork's alpha, so paper colour is laid down wherever the shifted
      // shape has coverage, whatever its own colours are.
      cairo_mask(cr, art);
      cairo_restore(cr);
    }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_set_source(cr, art);
  cairo_paint(cr);
  // The popped pattern belongs to this function, while the context holds its own reference as its
  // source, so it can be released here.
  cairo_pattern_destroy(art);
}

// One fit for all the poses of a sticker, so that it does not jump from frame to frame: the
// poses are drawn unclipped, with room all round, and measured where they cover.
Fit fitPoses(const StickerFn& draw, double w, double h, int poses) {
  // Measured at two texels per unit, with half the longer side as room all round, so that parts
  // beyond the frame are seen too. For the bat's 77 x 69 frame pad is 38.5 and the image is 308 x
  // 292 texels.
  const double scale = 2, pad = std::max(w, h) / 2;
  const int tw = static_cast<int>((w + 2 * pad) * scale),
            th = static_cast<int>((h + 2 * pad) * scale);
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
  cairo_t* cr = cairo_create(img);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, pad, pad);
  for (int f = 0; f < poses; ++f) {
    cairo_save(cr);
    // The poses are painted over each other without clearing, so the box measured below encloses
    // all of them at once.
    draw(cr, w, h, f);
    cairo_restore(cr);
    // cairo_restore brings back the transform and styles but not the path, so a path left by one
    // pose would otherwise run into the next.
    cairo_new_path(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(img);
  const unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  // The limits start the wrong way round, so the first covered texel sets all four, and x1 stays
  // at -1 if there is none.
  int x0 = tw, y0 = th, x1 = -1, y1 = -1;
  for (int y = 0; y < th; ++y) {
    // ARGB32 keeps alpha in the top 8 bits of each native 32-bit word. Any coverage counts, down
    // to the faintest edge texel. The stride is in bytes, hence the row address is worked out
    // before the cast.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < tw; ++x)
      if ((row[x] >> 24) > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  cairo_surface_destroy(img);
  if (x1 < 0) return {};
  // From texels back to frame units: with the bat's pad, texel 77 is 77 / 2 - 38.5 = 0, the
  // frame's left side. The last covered texel belongs to the box, which is why 1 is added to the
  // extent.
  const double x = x0 / scale - pad, y = y0 / scale - pad;
  const double bw = (x1 + 1 - x0) / scale, bh = (y1 + 1 - y0) / scale;
  if (bw <= 0 || bh <= 0) return {};
  const double inset = kBorder + kRoom;
  Fit fit;
  // The artwork is shrunk when needed but not enlarged, as k stops at 1. A box 80 units wide in a
  // frame of 77 has 77 - 7.6 = 69.4 to fit into, so k would be 0.8675, unless the height asks for
  // less.
  fit.k = std::min({1.0, (w - 2 * inset) / bw, (h - 2 * inset) / bh});
  double cx = x + bw / 2, cy = y + bh / 2, hw = bw * fit.k / 2, hh = bh * fit.k / 2;
  // The box keeps its centre if it fits there and otherwise moves just far enough to clear the
  // inset. Scaling works from the frame's corner, so even a centred box needs a shift: with k =
  // 0.8675 and its centre at 38.5, dx is 38.5 - 33.4 = 5.1.
  fit.dx = std::clamp(cx, inset + hw, w - inset - hw) - cx * fit.k;
  fit.dy = std::clamp(cy, inset + hh, h - inset - hh) - cy * fit.k;
  return fit;
}

// A strip icon: the sticker's first pose, cut out as on its sheet, fitted into the icon square.
Picture icon(int n, double w, double h, const Fit& fit, StickerFn draw) {
  // The longer side of the frame is scaled to 44, which leaves 2 units free at both ends of the 48
  // square. The 44 x 72 lollipop gets s = 0.611, becomes 26.9 x 44 and moves to (10.6, 2).
  const double side = 48, room = 44;
  Picture p;
  p.key = "icon_paster" + std::to_string(n);
  p.file = kIconDir + p.key + ".png";
  p.w = side;
  p.h = side;
  // All is captured by value because the drawing runs long after this call has returned, twice per
  // picture and possibly on several threads at once. Sticker drawings must therefore not write to
  // shared state.
  p.draw = [w, h, fit, draw, side, room](cairo_t* cr, double, double) {
    double s = std::min(room / w, room / h);
    cairo_translate(cr, (side - w * s) / 2, (side - h * s) / 2);
    cairo_scale(cr, s, s);
    cutOut(cr, draw, w, h, 0, fit);
  };
  return p;
}

}  // namespace

// Each sticker adds two pictures, itself and its strip icon, so the 14 stickers give 28. Both use
// the same fit, which is measured here, once, while the registry is being filled.
void addStickerArt(Registry& r) {
  for (const Still& s : stills()) {
    Picture p;
    p.key = "paster" + std::to_string(s.n);
    p.file = kStickerDir + p.key + ".png";
    p.w = s.w;
    p.h = s.h;
    StickerFn draw = s.draw;
    const Fit fit = fitPoses(draw, s.w, s.h, 1);
    // The w and h passed in are the picture's logical size, the same values the fit was measured
    // with; a fit is of no use for another size.
    p.draw = [draw, fit](cairo_t* cr, double w, double h) { cutOut(cr, draw, w, h, 0, fit); };
    r.push_back(p);
    r.push_back(icon(s.n, s.w, s.h, fit, s.draw));
  }
  for (const StickerSheet& s : sheets()) {
    Picture p;
    p.key = "sheet_paster" + std::to_string(s.n);
    p.file = kStickerDir + p.key + ".png";
    p.w = s.w;
    p.h = s.h;
    StickerSheet sheet = s;
    const int poses = static_cast<int>(s.origins.size());
    // Measured against a single frame, not the whole sheet, because each pose is placed in a frame
    // of its own.
    const Fit fit = fitPoses(sheet.draw, sheet.frameW, sheet.frameH, poses);
    p.draw = [sheet, poses, fit](cairo_t* cr, double, double) {
      for (int i = 0; i < poses; ++i) {
        cairo_save(cr);
        cairo_translate(cr, sheet.origins[i].first, sheet.origins[i].second);
        // The clip keeps a pose from spilling into the frame below. Clips can only shrink, so
        // without the restore at the end of the loop the following frames would come out empty.
        cairo_rectangle(cr, 0, 0, sheet.frameW, sheet.frameH);
        cairo_clip(cr);
        cairo_new_path(cr);
        cutOut(cr, sheet.draw, sheet.frameW, sheet.frameH, i, fit);
        cairo_restore(cr);
      }
    };
    r.push_back(p);
    // The icon is given the frame size, since its picture shows pose 0 alone and not the whole
    // sheet.
    r.push_back(icon(s.n, s.frameW, s.frameH, fit, s.draw));
  }
}

}  // namespace art
