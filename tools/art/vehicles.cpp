// Wheels and car templates: each template's guide, sketch, paint mask, frame and finished model,
// all drawn from one silhouette so that they line up in the designer.
#include <string>
#include <vector>

#include "vehicles_kit.h"

namespace art {
namespace {

using namespace vk;

// The designer's canvas and how it lays a template out.
constexpr double kCanvasW = 460, kCanvasH = 270;
// With no offset, the mask spans 520 x 0.9425 = 490 by 358 canvas units. The tractor is the
// tightest at its top edge: 380 x 0.9425 x 0.97 = 347 units high and centred on y = 135 + 34 =
// 169, so it starts at y = -4.7. A smaller mask scale or a larger offset can uncover a strip of
// the canvas.
constexpr double kMaskW = 520, kMaskH = 380;  // transformed, it covers the canvas for every row
constexpr double kMaskBase = 0.9425;          // the designer's own scale on every mask
constexpr double kMaskGrow = 6.5;             // paint may reach a little under the frame's line
// A wheel 80 across has a radius of 40, so this leaves a gap of 6 between tyre and bodywork.
constexpr double kArch = 46;                  // arch radius around a wheel 80 units across
constexpr double kModelScale = 0.2;           // finished model: the car at a fifth of its size
// The two factors multiply to 0.19, so the 460 by 270 canvas becomes 87.4 by 51.3 inside a picture
// of 92 by 54. That leaves 2.3 at each side and 1.35 above and below.
constexpr double kModelFit = 0.95;            // ... drawn a little smaller, so its light edge fits
constexpr Rgb kModelRim{0.86, 0.84, 0.98};    // moonlit edge round a finished model

// File names are appended to these folders directly, so the closing slash must stay.
const std::string kWheelDir = "assets/images/drawUI/wheel/";
const std::string kIconDir = "assets/images/drawUI/icon/";
const std::string kPaint = "assets/images/paint/";

// ---- wheels ---------------------------------------------------------------------------------

void bolts(cairo_t* cr, double r, int n, double size, Rgb c) {
  // The first bolt sits at the top and the rest follow clockwise, since y grows downwards. They
  // gather in one path around the wheel centre (20, 20) and are filled together.
  for (int i = 0; i < n; ++i) {
    double a = -M_PI / 2 + i * 2 * M_PI / n;
    circle(cr, 20 + r * std::cos(a), 20 + r * std::sin(a), size);
  }
  color(cr, c);
  cairo_fill(cr);
}

// Ten corners, 36 degrees apart, alternate between the radius `r` and the shorter `r * inner`,
// starting with a point straight up. It only builds the path, so the caller chooses fill and ink,
// and the new sub-path lets several stars share one fill.
void starPath(cairo_t* cr, double x, double y, double r, double inner = 0.48, double turn = 0) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5 + turn;
    double rr = i % 2 ? r * inner : r;
    cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// Moonlit edge round a tyre, so a dark wheel still shows on the night road.
constexpr Rgb kTyreRim{0.78, 0.76, 0.92};

// Draws one wheel in a 40 by 40 box centred on (20, 20), working outwards in layers: light edge,
// tyre, rim, hub, then shine. The steps rely on each other's order, because later layers cover the
// inner edges of earlier ones. `style` runs from 1 to 8.
void wheel(cairo_t* cr, int style) {
  const double line = 2, edge = 1.4;
  // The tyre and its light edge stay a texel inside the picture.
  cairo_save(cr);
  cairo_translate(cr, 20, 20);
  // Shrinks about the centre. Unscaled, the edge stroke would reach 18.5 + 4.8 / 2 = 20.9, past
  // the box at 20. At 0.9 it reaches 18.8.
  cairo_scale(cr, 0.9, 0.9);
  cairo_translate(cr, -20, -20);
  // Tyre, with knobs for the monster wheel.
  cairo_new_path(cr);
  if (style == 6) {
    for (int i = 0; i < 12; ++i) {
      double a = i * M_PI / 6;
      // The path is not part of the state that save and restore keep, so the twelve turned knobs
      // stay in it after each restore and join the tyre circle below.
      cairo_save(cr);
      cairo_translate(cr, 20, 20);
      cairo_rotate(cr, a);
      // A knob runs from radius 13 to 18.6, so it overlaps the circle of 16.2 and leaves no gap
      // between the two.
      roundRect(cr, -3.5, -18.6, 7, 5.6, 2);
      cairo_restore(cr);
    }
    circle(cr, 20, 20, 16.2);
  } else {
    circle(cr, 20, 20, 18.5);
  }
  // The outline is needed twice, once for the light edge and once for the tyre itself. The copy
  // belongs to this function and is freed as soon as it has been put back.
  cairo_path_t* tyre = cairo_copy_path(cr);
  // A stroke of 4.8 reaches 2.4 beyond the outline. The ink drawn next reaches 1 beyond it and
  // covers the rest, leaving a light band of 1.4, which is `edge`.
  strokeInk(cr, line + 2 * edge, kTyreRim);
  cairo_append_path(cr, tyre);
  cairo_path_destroy(tyre);
  fillInk(cr, kTyre, line);
  // Short tread marks between radius 15 and 17.5. The knobbly tyre does without them.
  if (style != 6) {
    for (int i = 0; i < 16; ++i) {
      double a = i * M_PI / 8;
      cairo_move_to(cr, 20 + 15 * std::cos(a), 20 + 15 * std::sin(a));
      cairo_line_to(cr, 20 + 17.5 * std::cos(a), 20 + 17.5 * std::sin(a));
    }
    strokeInk(cr, 1.2, {0.34, 0.32, 0.40});
  }
  // Rim and hub, one look per wheel.
  const Rgb rims[] = {kSteel, kPumpkin, kGlow, {0.90, 0.90, 0.95}, kRed, kGrass, kNight, kPink};
  // Styles start at 1, and 0 would index before the array. A style above 8 would reuse a rim
  // colour but match no case below, giving a rim without a hub; a new wheel therefore needs both a
  // colour and a case.
  Rgb rim = rims[(style - 1) % 8];
  circle(cr, 20, 20, 11.5);
  fillInk(cr, rim, 1.6);
  switch (style) {
    case 1:
      bolts(cr, 6.5, 5, 1.5, {0.45, 0.46, 0.52});
      circle(cr, 20, 20, 3.5);
      fillInk(cr, {0.55, 0.56, 0.62}, 1.2);
      break;
    case 2:
      // A jack-o'-lantern hub.
      poly(cr, {14.5, 18, 18.5, 18, 16.5, 14.5});
      poly(cr, {21.5, 18, 25.5, 18, 23.5, 14.5});
      cairo_new_sub_path(cr);
      cairo_move_to(cr, 14, 22);
      cairo_line_to(cr, 17, 24);
      cairo_line_to(cr, 20, 22.5);
      cairo_line_to(cr, 23, 24);
      cairo_line_to(cr, 26, 22);
      // The zigzag is the top of the grin, and this curve sweeps back under it to the first point.
      // With its controls at y = 28 and its ends at 22, it dips to 26.5.
      cairo_curve_to(cr, 24, 28, 16, 28, 14, 22);
      cairo_close_path(cr);
      color(cr, kInk);
      cairo_fill(cr);
      break;
    case 3:
      starPath(cr, 20, 20, 9);
      fillInk(cr, kPurple, 1.2);
      break;
    case 4:
      // Spider web.
      for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_move_to(cr, 20, 20);
        cairo_line_to(cr, 20 + 11 * std::cos(a), 20 + 11 * std::sin(a));
      }
      // Gives rings at 3.5, 7 and 10.5. The next would be 14, outside the rim.
      for (double r = 3.5; r < 11; r += 3.5) {
        // Nine points for eight spokes: the last repeats the first and closes the ring. Straight
        // lines from spoke to spoke give the look of a web rather than of circles.
        for (int i = 0; i <= 8; ++i) {
          double a = i * M_PI / 4;
          cairo_line_to(cr, 20 + r * std::cos(a), 20 + r * std::sin(a));
        }
        cairo_new_sub_path(cr);
      }
      strokeInk(cr, 0.9, {0.35, 0.33, 0.45});
      circle(cr, 20, 20, 2.5);
      color(cr, kInk);
      cairo_fill(cr);
      break;
    case 5:
      for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_move_to(cr, 20 + 3 * std::cos(a), 20 + 3 * std::sin(a));
        // The outer end is turned 0.3 radians further than the inner end, so the spokes lean and
        // seem to spin.
        cairo_line_to(cr, 20 + 10 * std::cos(a + 0.3), 20 + 10 * std::sin(a + 0.3));
      }
      strokeInk(cr, 2.6, {0.98, 0.92, 0.92});
      circle(cr, 20, 20, 3.5);
      fillInk(cr, kSteel, 1.2);
      break;
    case 6:
      bolts(cr, 6.5, 6, 1.6, {0.22, 0.45, 0.18});
      circle(cr, 20, 20, 3.5);
      fillInk(cr, kMoon, 1.2);
      break;
    case 7: {
      // Crescent moon and two stars on the night rim.
      cairo_push_group(cr);
      circle(cr, 19, 20, 7);
      color(cr, kMoon);
      cairo_fill(cr);
      circle(cr, 22.5, 17.5, 6);
      // Clearing bites a second disc out of the moon to leave a crescent. It happens inside the
      // group, so it removes moon only; done straight on the wheel it would cut a hole through rim
      // and tyre.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_fill(cr);
      // Popping the group also brings back the drawing operator from before the push, so the stars
      // below are painted normally.
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      starPath(cr, 25, 23, 2.6);
      starPath(cr, 15.5, 12.5, 1.8);
      color(cr, kGlow);
      cairo_fill(cr);
      break;
    }
    case 8:
      // Six wedges of 30 degrees with gaps of 30 degrees, where the rim colour shows through as
      // the other half of the stripes.
      for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 20, 20);
        cairo_arc(cr, 20, 20, 11, i * M_PI / 3, i * M_PI / 3 + M_PI / 6);
        cairo_close_path(cr);
      }
      color(cr, kWhite);
      cairo_fill(cr);
      // The wedges reach radius 11, but the rim's ink starts at 11.5 - 0.8 = 10.7, so they cover
      // its inner edge. Drawing the outline again puts it back on top.
      circle(cr, 20, 20, 11.5);
      strokeInk(cr, 1.6);
      circle(cr, 20, 20, 3.5);
      fillInk(cr, kRed, 1.2);
      break;
  }
  // Shine on the tyre.
  cairo_new_path(cr);
  // From 198 to 252 degrees, which with y pointing down is the upper left of the tyre.
  cairo_arc(cr, 20, 20, 16, 1.1 * M_PI, 1.4 * M_PI);
  strokeInk(cr, 1.4, kWhite, 0.35);
  cairo_restore(cr);
}

// ---- templates ------------------------------------------------------------------------------

enum class Mode { Guide, Frame, Model };

// Draws a template's details in the look of one of its pictures: pale colouring-book hints on
// the guide, ink lines on the frame, full colour on the finished model.
struct Pen {
  // Borrowed from the caller; a pen lives just for one call of `details`.
  cairo_t* cr;
  Mode mode;

  using Path = std::function<void()>;
  // `path` should only add shapes to the context's path, as the painting is done here. On the
  // frame an area gives its outline and nothing else, so a shape with `outline` false leaves no
  // mark there at all. Use that for colour patches which would clutter the line drawing.
  void area(Rgb c, const Path& path, bool outline = true) const {
    cairo_new_path(cr);
    path();
    if (mode == Mode::Guide) {
      color(cr, mix(c, kWhite, 0.6));
      cairo_fill_preserve(cr);
      if (outline) strokeInk(cr, 3, {0.62, 0.60, 0.74});
    } else if (mode == Mode::Frame) {
      if (outline) strokeInk(cr, 4.5);
    } else {
      color(cr, c);
      cairo_fill_preserve(cr);
      if (outline) strokeInk(cr, 6);
    }
    // Filling with preserve leaves the path in place when there is no outline. It is emptied here
    // because `glass` adds its path again straight afterwards without clearing first.
    cairo_new_path(cr);
  }
  void glass(const Path& path) const {
    // On the finished model `path` runs a second time as the clip, so it must build the same shape
    // on each call.
    area(kGlass, path);
    if (mode != Mode::Model) return;
    // Moonlight on the glass.
    cairo_save(cr);
    path();
    cairo_clip(cr);
    double x0, y0, x1, y1;
    // The streak is placed by the pane's bounding box, so it suits panes of any size. For a bus
    // window from (36, 62) to (86, 120) it runs from about x = 48.5 to 56 at the bottom up to
    // about 66 to 73.5 at the top.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_move_to(cr, x0 + (x1 - x0) * 0.25, y1);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.6, y0);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.75, y0);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.4, y1);
    cairo_close_path(cr);
    color(cr, kWhite, 0.35);
    cairo_fill(cr);
    // Drops the clip; without this, later details would be cut to the pane.
    cairo_restore(cr);
  }
  // For strokes that belong in all three pictures. The default width of 4 becomes 3 on the guide,
  // stays 4 on the frame and grows to 5.2 on the model, which is later shrunk to about a fifth.
  void line(const Path& path, double width = 4) const {
    cairo_new_path(cr);
    path();
    if (mode == Mode::Guide)
      strokeInk(cr, width * 0.75, {0.62, 0.60, 0.74});
    else
      strokeInk(cr, mode == Mode::Model ? width * 1.3 : width);
  }
  void lamp(double x, double y, double r, Rgb c = kGlow) const {
    area(c, [&] { circle(cr, x, y, r); });
  }
  // A little bat decal.
  void bat(double x, double y, double s, Rgb c = kNight) const {
    // `s` is half the wingspan: the tips lie at x - s and x + s. The right wing is traced outwards
    // and back, then the left one as its mirror image. With the outline off, the decal appears on
    // the guide and the model but not on the frame.
    area(
        c,
        [&] {
          cairo_new_sub_path(cr);
          cairo_move_to(cr, x, y - s * 0.25);
          cairo_curve_to(cr, x + s * 0.3, y - s * 0.6, x + s * 0.7, y - s * 0.5, x + s,
                         y - s * 0.6);
          cairo_curve_to(cr, x + s * 0.8, y - s * 0.2, x + s * 0.7, y, x + s * 0.5, y + s * 0.05);
          cairo_curve_to(cr, x + s * 0.35, y - s * 0.1, x + s * 0.2, y + s * 0.1, x, y + s * 0.3);
          cairo_curve_to(cr, x - s * 0.2, y + s * 0.1, x - s * 0.35, y - s * 0.1, x - s * 0.5,
                         y + s * 0.05);
          cairo_curve_to(cr, x - s * 0.7, y, x - s * 0.8, y - s * 0.2, x - s, y - s * 0.6);
          cairo_curve_to(cr, x - s * 0.7, y - s * 0.5, x - s * 0.3, y - s * 0.6, x, y - s * 0.25);
          cairo_close_path(cr);
        },
        false);
  }
  // A pumpkin lantern face drawn on an area already painted orange.
  void pumpkinFace(double x, double y, double s) const {
    // `s` is the full width of the mouth. Two triangles and the mouth share one fill without an
    // outline, so the frame shows just the plain shape underneath. Call this after painting that
    // shape, or it will be covered.
    area(
        {0.55, 0.20, 0.05},
        [&] {
          poly(cr,
               {x - s * 0.45, y - s * 0.05, x - s * 0.15, y - s * 0.05, x - s * 0.3, y - s * 0.4});
          poly(cr,
               {x + s * 0.15, y - s * 0.05, x + s * 0.45, y - s * 0.05, x + s * 0.3, y - s * 0.4});
          cairo_new_sub_path(cr);
          cairo_move_to(cr, x - s * 0.5, y + s * 0.15);
          cairo_line_to(cr, x - s * 0.25, y + s * 0.3);
          cairo_line_to(cr, x, y + s * 0.18);
          cairo_line_to(cr, x + s * 0.25, y + s * 0.3);
          cairo_line_to(cr, x + s * 0.5, y + s * 0.15);
          cairo_curve_to(cr, x + s * 0.35, y + s * 0.6, x - s * 0.35, y + s * 0.6, x - s * 0.5,
                         y + s * 0.15);
          cairo_close_path(cr);
        },
        false);
  }
};

// One row of the designer in drawing form. `body` gives the outer shape and `details` the drawing
// inside it, both in canvas coordinates of 460 by 270. Each picture asks for the silhouette
// afresh, so a change to `body` reaches guide, sketch, mask, frame and model together. Both
// functions must be set, since calling an empty one throws.
struct Template {
  int n;                        // template number, 1 to 12
  double r1 = 0.32, r2 = 0.32;  // wheel distances from the centre, fractions of the width
  // How the designer places the mask. These affect the mask picture alone, where `drawMask` undoes
  // them.
  double maskScale = 1, offsetX = 0, offsetY = 0;
  // Used at full strength on the model and mixed with white as the ground of the guide.
  Rgb paint;  // colour of the finished model
  // Adds the parts that make up the shape. Leave the wheel arches out; `silhouette()` adds them.
  std::function<void(Silhouette&)> body;
  // Called once for each of guide, frame and model, with the pen deciding the look. Later shapes
  // cover earlier ones, so the order inside matters.
  std::function<void(const Pen&)> details;

  // Wheel 1 is the left one; any other number gives the right one. With the default 0.32 the
  // centres are 230 - 147.2 = 82.8 and 377.2.
  double wheelX(int i) const { return i == 1 ? 230 - kCanvasW * r1 : 230 + kCanvasW * r2; }
  Silhouette silhouette() const {
    Silhouette s;
    body(s);
    // The arch is centred on the bottom edge of the canvas, so just its upper half cuts the body,
    // up to y = 270 - 46 = 224. Details meant to stay whole near a wheel should end above that.
    s.holes.push_back({wheelX(1), kCanvasH, kArch});
    s.holes.push_back({wheelX(2), kCanvasH, kArch});
    return s;
  }
};

using Part = std::function<void(cairo_t*)>;
// This and the next two helpers return a shape to be drawn later. They copy their numbers, because
// the part is used long after the call that made it has returned.
Part rr(double x, double y, double w, double h, double r) {
  return [=](cairo_t* cr) { roundRect(cr, x, y, w, h, r); };
}
Part pg(std::vector<double> xy) {
  return [xy](cairo_t* cr) {
    cairo_new_sub_path(cr);
    // Takes x and y in turn. The first point starts the outline, as there is no current point
    // after a new sub-path. A number left over at the end is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
    cairo_close_path(cr);
  };
}
Part disc(double x, double y, double r) {
  return [=](cairo_t* cr) { circle(cr, x, y, r); };
}

// A side window with rounded corners.
void win(const Pen& p, double x, double y, double w, double h, double r = 10) {
  p.glass([&] { roundRect(p.cr, x, y, w, h, r); });
}
// A dark bumper bar.
void bumper(const Pen& p, double x, double y, double w) {
  p.area({0.45, 0.44, 0.52}, [&] { roundRect(p.cr, x, y, w, 14, 7); });
}

// Builds the twelve templates by value, in number order. In each body the parts overlap a little
// so that they merge into one silhouette, and bands drawn from x = 0 to 460 count on
// `insideSilhouette` to trim them to the body.
std::vector<Template> templates() {
  std::vector<Template> t;

  Template free;
  free.n = 1;
  free.paint = {0.98, 0.96, 1.0};
  free.body = [](Silhouette& s) { s.parts = {rr(10, 12, 440, 244, 50)}; };
  // The guide is dotted paper with a bat in the middle; the model is the same sheet once a
  // child has scribbled a rainbow over it.
  free.details = [](const Pen& p) {
    // Nothing is drawn inside the frame, so the child gets an empty sheet with an outline and
    // wheel arches.
    if (p.mode == Mode::Frame) return;
    for (double y = 40; y < 240; y += 30)
      for (double x = 40; x < 430; x += 30)
        p.area(
            {0.8, 0.78, 0.9}, [&] { circle(p.cr, x, y, p.mode == Mode::Model ? 4 : 2.5); }, false);
    if (p.mode == Mode::Model) {
      const Rgb bands[] = {kRed, kPumpkin, kGlow, kGrass, kGlass, kPurple};
      for (int i = 0; i < 6; ++i) {
        cairo_new_path(p.cr);
        // The bands are 22 apart and 24 wide, so neighbours overlap slightly and no paper shows
        // between them.
        cairo_move_to(p.cr, 40, 70 + i * 22);
        cairo_curve_to(p.cr, 150, 10 + i * 22, 290, 200 + i * 22, 420, 100 + i * 22);
        strokeInk(p.cr, 24, bands[i]);
      }
    }
    // Drawn last, or the rainbow would run across the bat.
    p.bat(230, 120, 40, p.mode == Mode::Model ? kNight : Rgb{0.75, 0.72, 0.88});
  };
  t.push_back(free);

  Template bus;
  bus.n = 2;
  // Moves the left wheel in to 230 - 124.2 = 105.8, while the right one keeps its default place.
  bus.r1 = 0.27;
  bus.offsetY = 37.5;
  bus.paint = {1.0, 0.78, 0.10};
  bus.body = [](Silhouette& s) { s.parts = {rr(12, 38, 436, 214, 28), rr(160, 16, 120, 34, 12)}; };
  bus.details = [](const Pen& p) {
    p.area(kPumpkin, [&] { roundRect(p.cr, 160, 16, 120, 34, 12); });
    p.pumpkinFace(220, 31, 20);
    p.area(
        {0.25, 0.20, 0.35}, [&] { cairo_rectangle(p.cr, 0, 150, 460, 12); }, false);
    p.area(
        {0.25, 0.20, 0.35}, [&] { cairo_rectangle(p.cr, 0, 176, 460, 8); }, false);
    for (int i = 0; i < 4; ++i) win(p, 36 + i * 62, 62, 50, 58);
    // The door comes after the two long stripes, so it interrupts them, and before its own panes,
    // which it would otherwise hide.
    p.area({0.95, 0.66, 0.08}, [&] { roundRect(p.cr, 290, 60, 56, 158, 8); });
    win(p, 298, 68, 40, 60, 6);
    win(p, 298, 140, 40, 60, 6);
    win(p, 360, 60, 74, 80, 14);
    p.lamp(430, 200, 10);
    p.lamp(26, 200, 8, kRed);
    bumper(p, 392, 226, 62);
    bumper(p, 6, 226, 56);
    p.bat(130, 202, 22);
  };
  t.push_back(bus);

  Template fire;
  fire.n = 3;
  fire.r1 = 0.28;
  fire.offsetY = 38;
  fire.paint = kRed;
  fire.body = [](Silhouette& s) {
    // The ladder ends at y = 90 and the body starts at 100. The two small posts, from 84 to 104,
    // overlap both and hold the silhouette together.
    s.parts = {rr(12, 100, 318, 152, 16), rr(300, 50, 148, 202, 26), rr(22, 70, 272, 20, 6),
               rr(60, 84, 14, 20, 2),     rr(236, 84, 14, 20, 2),    rr(344, 30, 56, 26, 10)};
  };
  fire.details = [](const Pen& p) {
    p.area(kSteel, [&] { roundRect(p.cr, 22, 70, 272, 20, 6); });
    p.line(
        [&] {
          for (double x = 42; x < 290; x += 24) {
            cairo_move_to(p.cr, x, 72);
            cairo_line_to(p.cr, x, 88);
          }
        },
        3);
    p.area({0.35, 0.62, 1.0}, [&] { roundRect(p.cr, 344, 30, 56, 26, 10); });
    for (int i = 0; i < 3; ++i) {
      p.area({0.78, 0.12, 0.12}, [&] { roundRect(p.cr, 30 + i * 90, 116, 78, 78, 10); });
      p.line(
          [&] {
            cairo_move_to(p.cr, 58 + i * 90, 178);
            cairo_line_to(p.cr, 80 + i * 90, 178);
          },
          5);
    }
    p.area(
        kWhite, [&] { cairo_rectangle(p.cr, 0, 204, 460, 12); }, false);
    win(p, 356, 70, 76, 66, 14);
    p.line([&] {
      cairo_move_to(p.cr, 316, 150);
      cairo_line_to(p.cr, 316, 236);
    });
    p.area(kGlow, [&] { circle(p.cr, 340, 172, 10); });
    p.lamp(436, 196, 10);
    bumper(p, 396, 230, 58);
    p.pumpkinFace(340, 172, 12);
  };
  t.push_back(fire);

  Template race;
  race.n = 4;
  race.offsetY = 38;
  race.paint = {0.22, 0.78, 0.44};
  race.body = [](Silhouette& s) {
    s.parts = {
        [](cairo_t* cr) {
          // The main hull, traced from the tail along the top to the nose and back underneath. The
          // cockpit dome, the spoiler and its slanted post are separate parts that sink into it.
          cairo_new_sub_path(cr);
          cairo_move_to(cr, 16, 248);
          cairo_line_to(cr, 16, 178);
          cairo_curve_to(cr, 16, 160, 40, 150, 70, 150);
          cairo_line_to(cr, 300, 150);
          cairo_curve_to(cr, 360, 152, 426, 180, 446, 206);
          cairo_curve_to(cr, 452, 214, 452, 232, 442, 244);
          cairo_curve_to(cr, 436, 250, 428, 252, 420, 252);
          cairo_line_to(cr, 30, 252);
          cairo_curve_to(cr, 20, 252, 16, 250, 16, 248);
          cairo_close_path(cr);
        },
        [](cairo_t* cr) { ellipse(cr, 236, 160, 66, 52); },
        rr(12, 92, 86, 24, 10),
        pg({36, 112, 62, 112, 70, 160, 44, 160}),
    };
  };
  race.details = [](const Pen& p) {
    p.area({0.15, 0.55, 0.32}, [&] { roundRect(p.cr, 12, 92, 86, 24, 10); });
    // The arc is the upper half of a circle, and closing the path gives it a flat lower edge at y
    // = 162.
    p.glass([&] {
      cairo_new_sub_path(p.cr);
      cairo_arc(p.cr, 236, 162, 54, M_PI, 2 * M_PI);
      cairo_close_path(p.cr);
    });
    // The driver's helmet and visor go over the glass and its streak of light, so they stay clear
    // to see.
    p.area(kRed, [&] { circle(p.cr, 240, 142, 24); });
    p.area(kWhite, [&] { roundRect(p.cr, 244, 130, 22, 14, 6); });
    p.area(
        kGlow,
        [&] {
          cairo_move_to(p.cr, 60, 190);
          cairo_line_to(p.cr, 436, 190);
          cairo_line_to(p.cr, 442, 204);
          cairo_line_to(p.cr, 60, 204);
          cairo_close_path(p.cr);
        },
        false);
    p.area(kWhite, [&] { circle(p.cr, 130, 196, 28); });
    p.area(kPurple, [&] { starPath(p.cr, 130, 196, 20); });
    p.lamp(432, 214, 9);
    p.area({0.45, 0.44, 0.52}, [&] { roundRect(p.cr, 6, 226, 30, 14, 7); });
    p.bat(350, 205, 26);
  };
  t.push_back(race);

  Template tractor;
  tractor.n = 5;
  tractor.maskScale = 0.97;
  tractor.offsetY = 34;
  tractor.paint = kGrass;
  tractor.body = [](Silhouette& s) {
    // The cab and the bonnet both have rounded lower corners where they meet. The square-cornered
    // part from (150, 190) fills the notch these would leave along the bottom.
    s.parts = {rr(170, 132, 278, 120, 18), rr(20, 34, 166, 218, 18), rr(10, 22, 188, 22, 10),
               rr(150, 190, 60, 62, 0),    rr(332, 62, 16, 80, 6),   rr(324, 52, 32, 16, 6),
               disc(268, 116, 26)};
  };
  tractor.details = [](const Pen& p) {
    p.area({0.25, 0.55, 0.20}, [&] { roundRect(p.cr, 10, 22, 188, 22, 10); });
    win(p, 42, 56, 124, 98, 14);
    p.area({0.50, 0.48, 0.56}, [&] { roundRect(p.cr, 332, 62, 16, 80, 6); });
    p.area({0.50, 0.48, 0.56}, [&] { roundRect(p.cr, 324, 52, 32, 16, 6); });
    // The pumpkin is built from the back: disc, stalk, then face. The frame keeps just the disc's
    // outline.
    p.area(kPumpkin, [&] { circle(p.cr, 268, 116, 26); });
    p.area(
        {0.30, 0.56, 0.22}, [&] { roundRect(p.cr, 262, 84, 10, 12, 3); }, false);
    p.pumpkinFace(268, 116, 26);
    p.line([&] {
      for (double x = 404; x < 444; x += 12) {
        cairo_move_to(p.cr, x, 160);
        cairo_line_to(p.cr, x, 206);
      }
    });
    p.area(
        kGlow, [&] { roundRect(p.cr, 180, 150, 120, 14, 7); }, false);
    p.lamp(432, 150, 9);
    p.line([&] {
      cairo_move_to(p.cr, 186, 180);
      cairo_line_to(p.cr, 186, 236);
    });
  };
  t.push_back(tractor);

  Template ice;
  ice.n = 6;
  ice.offsetX = 7;
  ice.offsetY = 38;
  ice.paint = kPink;
  ice.body = [](Silhouette& s) {
    // The cone's tip at y = 86 sinks into the roof, which starts at 60, and the scoop reaches down
    // to 46, below the cone's rim at 38. All three therefore join into one shape.
    s.parts = {rr(12, 60, 360, 192, 26), rr(340, 112, 110, 140, 28),
               pg({176, 38, 224, 38, 200, 86}), disc(200, 28, 18)};
  };
  ice.details = [](const Pen& p) {
    p.area({0.96, 0.78, 0.45}, [&] { poly(p.cr, {176, 38, 224, 38, 200, 86}); });
    p.line(
        [&] {
          cairo_move_to(p.cr, 188, 46);
          cairo_line_to(p.cr, 206, 64);
          cairo_move_to(p.cr, 212, 46);
          cairo_line_to(p.cr, 194, 64);
        },
        2.5);
    p.area({0.70, 0.40, 0.95}, [&] { circle(p.cr, 200, 28, 18); });
    for (int i = 0; i < 6; ++i)
      p.area(
          i % 2 ? kGlow : kGrass,
          [&] { roundRect(p.cr, 189 + i * 4.2, 16 + (i % 3) * 7, 4, 7, 2); }, false);
    // These awning stripes keep their outlines, so they show on the frame too. Six of 28 run from
    // x = 44 to 212.
    for (int i = 0; i < 6; ++i)
      p.area(i % 2 ? kWhite : kRed, [&] { cairo_rectangle(p.cr, 44 + i * 28, 70, 28, 18); });
    win(p, 52, 94, 152, 76, 12);
    // The counter overlaps the window by 4 units and must follow it to cover the lower edge.
    p.area(kMoon, [&] { roundRect(p.cr, 40, 166, 176, 12, 6); });
    win(p, 360, 128, 62, 52, 12);
    p.area(
        {0.55, 0.90, 0.80}, [&] { cairo_rectangle(p.cr, 0, 196, 460, 16); }, false);
    p.line([&] {
      cairo_move_to(p.cr, 252, 96);
      cairo_line_to(p.cr, 252, 230);
      cairo_move_to(p.cr, 318, 96);
      cairo_line_to(p.cr, 318, 230);
    });
    p.area({0.96, 0.78, 0.45}, [&] { poly(p.cr, {270, 120, 300, 120, 285, 156}); });
    p.area(kWhite, [&] { circle(p.cr, 285, 116, 14); });
    p.lamp(436, 206, 9);
    bumper(p, 400, 230, 54);
  };
  t.push_back(ice);

  Template monster;
  monster.n = 7;
  monster.maskScale = 0.997;
  monster.offsetY = 37.5;
  monster.paint = {0.56, 0.32, 0.86};
  // A pickup lifted high over big fenders: dark chassis and springs under a small bright body.
  monster.body = [](Silhouette& s) {
    s.parts = {rr(16, 166, 428, 86, 24), rr(24, 112, 184, 66, 12), rr(196, 58, 138, 120, 22),
               rr(322, 106, 120, 72, 20), rr(212, 40, 108, 24, 10)};
  };
  monster.details = [](const Pen& p) {
    const Rgb chassis{0.30, 0.28, 0.36};
    p.area(
        chassis, [&] { cairo_rectangle(p.cr, 0, 170, 460, 90); }, false);
    p.line([&] {
      cairo_move_to(p.cr, 16, 170);
      cairo_line_to(p.cr, 444, 170);
    });
    // Springs over each wheel.
    p.line(
        [&] {
          // Written out by hand to match the default wheel centres, 82.8 and 377.2. If this
          // template is given its own `r1` or `r2`, the springs have to move with them. They end
          // at y = 214, just above the arch at 224.
          for (double x : {83.0, 377.0}) {
            cairo_move_to(p.cr, x - 8, 178);
            for (int k = 0; k < 4; ++k) {
              cairo_line_to(p.cr, x + 8, 183 + k * 9);
              cairo_line_to(p.cr, x - 8, 187 + k * 9);
            }
          }
        },
        3);
    p.area({0.30, 0.28, 0.36}, [&] { roundRect(p.cr, 212, 40, 108, 24, 10); });
    // The four lamps sit on the roof bar, so the bar has to be painted first.
    for (int i = 0; i < 4; ++i) p.lamp(232 + i * 23, 52, 6.5);
    win(p, 214, 74, 102, 58, 12);
    p.line([&] {
      cairo_move_to(p.cr, 208, 112);
      cairo_line_to(p.cr, 208, 170);
    });
    // A lightning bolt along the bed.
    p.area({0.70, 1.0, 0.30}, [&] {
      poly(p.cr, {44, 158, 112, 128, 110, 140, 186, 122, 122, 162, 124, 150});
    });
    p.bat(376, 144, 22);
    p.lamp(430, 128, 9);
    p.lamp(32, 126, 7, kRed);
  };
  t.push_back(monster);

  Template police;
  police.n = 8;
  police.offsetY = 37.5;
  police.paint = {0.22, 0.42, 0.86};
  police.body = [](Silhouette& s) {
    s.parts = {rr(10, 140, 440, 112, 32), pg({104, 150, 150, 76, 300, 76, 356, 150}),
               rr(196, 56, 70, 28, 8)};
  };
  police.details = [](const Pen& p) {
    // Two halves of 35 side by side fill the light bar of 70 in the body, which is why the
    // silhouette has a single part for both.
    p.area(kRed, [&] { roundRect(p.cr, 196, 56, 35, 28, 8); });
    p.area({0.30, 0.60, 1.0}, [&] { roundRect(p.cr, 231, 56, 35, 28, 8); });
    p.area(kWhite, [&] { roundRect(p.cr, 140, 148, 190, 78, 12); });
    p.glass([&] { poly(p.cr, {128, 146, 160, 92, 222, 92, 222, 146}); });
    p.glass([&] { poly(p.cr, {236, 146, 236, 92, 292, 92, 328, 146}); });
    p.area(kGlow, [&] { starPath(p.cr, 235, 186, 22); });
    // The door seam is broken between y = 162 and 210 to leave room for the star, whose top point
    // is at 164.
    p.line([&] {
      cairo_move_to(p.cr, 235, 150);
      cairo_line_to(p.cr, 235, 162);
      cairo_move_to(p.cr, 235, 210);
      cairo_line_to(p.cr, 235, 224);
    });
    p.lamp(434, 178, 10);
    p.lamp(24, 178, 8, kRed);
    bumper(p, 392, 224, 62);
    bumper(p, 6, 224, 60);
    p.bat(80, 186, 24);
  };
  t.push_back(police);

  Template taxi;
  taxi.n = 9;
  taxi.maskScale = 0.9775;
  taxi.offsetY = 33;
  taxi.paint = {1.0, 0.82, 0.15};
  taxi.body = [](Silhouette& s) {
    s.parts = {rr(10, 138, 440, 114, 32), pg({98, 148, 140, 74, 308, 74, 358, 148}),
               rr(190, 44, 80, 36, 8)};
  };
  taxi.details = [](const Pen& p) {
    p.area(kWhite, [&] { roundRect(p.cr, 190, 44, 80, 36, 8); });
    // The guide keeps the sign blank. The letters bypass the pen and are filled with ink, so they
    // look the same on the frame and the model.
    if (p.mode != Mode::Guide) {
      // Named outright rather than as an alias, so the sign reads the same on every machine.
      cairo_select_font_face(p.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(p.cr, 22);
      cairo_text_extents_t e;
      cairo_text_extents(p.cr, "TAXI", &e);
      // Centres the inked letters, not their advance width, on (230, 62), the middle of the sign.
      // Subtracting the bearings corrects for the gap between the text origin and the ink.
      cairo_move_to(p.cr, 230 - e.width / 2 - e.x_bearing, 62 - e.height / 2 - e.y_bearing);
      cairo_text_path(p.cr, "TAXI");
      color(p.cr, kInk);
      cairo_fill(p.cr);
    }
    p.glass([&] { poly(p.cr, {122, 144, 156, 90, 222, 90, 222, 144}); });
    p.glass([&] { poly(p.cr, {236, 144, 236, 90, 298, 90, 332, 144}); });
    for (int i = 0; i < 22; ++i)
      p.area(
          i % 2 ? kWhite : kInk,
          [&] { cairo_rectangle(p.cr, 12 + i * 20, 176 + (i % 2 ? 0 : 0), 20, 16); }, false);
    // The same 22 squares one row lower with the colours swapped, which makes the chequered band.
    // Together they reach from x = 12 to 452.
    for (int i = 0; i < 22; ++i)
      p.area(
          i % 2 ? kInk : kWhite, [&] { cairo_rectangle(p.cr, 12 + i * 20, 192, 20, 16); }, false);
    p.line([&] {
      cairo_move_to(p.cr, 229, 150);
      cairo_line_to(p.cr, 229, 236);
    });
    p.lamp(434, 162, 10);
    p.lamp(24, 162, 8, kRed);
    bumper(p, 392, 224, 62);
    bumper(p, 6, 224, 60);
    p.area(kPumpkin, [&] { circle(p.cr, 150, 124, 14); });
    p.pumpkinFace(150, 124, 14);
  };
  t.push_back(taxi);

  Template digger;
  digger.n = 10;
  // Both wheels are moved in, to x = 112.7 and 368, under the shorter chassis.
  digger.r1 = 0.255;
  digger.r2 = 0.30;
  digger.offsetY = 38;
  digger.paint = {1.0, 0.66, 0.12};
  digger.body = [](Silhouette& s) {
    s.parts = {rr(66, 150, 340, 102, 20),
               rr(198, 40, 142, 122, 16),
               rr(330, 104, 104, 70, 14),
               pg({214, 84, 214, 120, 120, 66, 112, 36}),
               pg({112, 36, 140, 52, 54, 136, 32, 126}),
               pg({12, 112, 68, 122, 60, 174, 26, 182, 10, 156}),
               rr(256, 26, 28, 20, 9)};
  };
  digger.details = [](const Pen& p) {
    win(p, 218, 58, 100, 72, 12);
    p.area({0.45, 0.44, 0.52}, [&] { poly(p.cr, {12, 112, 68, 122, 60, 174, 26, 182, 10, 156}); });

    p.line(
        [&] {
          cairo_move_to(p.cr, 196, 104);
          cairo_line_to(p.cr, 134, 64);
          cairo_move_to(p.cr, 114, 60);
          cairo_line_to(p.cr, 54, 128);
        },
        6);
    // Hazard stripes along the chassis.
    for (int i = 0; i < 12; ++i)
      p.area(
          kInk,
          [&] {
            // Each stripe is 14 wide and leans 14 to the right as it rises. They start every 28
            // units, so the gaps are as wide as the stripes.
            poly(p.cr,
                 {80 + i * 28.0, 220, 94 + i * 28.0, 220, 108 + i * 28.0, 202, 94 + i * 28.0, 202});
          },
          false);
    p.area({0.30, 0.28, 0.36}, [&] { roundRect(p.cr, 380, 84, 12, 30, 4); });
    p.line(
        [&] {
          // Five engine vents, at x = 350 to 414.
          for (double x = 350; x < 420; x += 16) {
            cairo_move_to(p.cr, x, 120);
            cairo_line_to(p.cr, x, 160);
          }
        },
        3);
    p.lamp(422, 120, 8);
    // The warning beacon on the cab roof.
    p.area(kPumpkin, [&] { roundRect(p.cr, 256, 26, 28, 20, 9); });
    p.area(
        kGlow, [&] { roundRect(p.cr, 263, 30, 8, 8, 3); }, false);
  };
  t.push_back(digger);

  Template camper;
  camper.n = 11;
  camper.offsetY = 37.5;
  camper.paint = {0.25, 0.72, 0.74};
  camper.body = [](Silhouette& s) {
    s.parts = {rr(12, 66, 436, 186, 38), rr(80, 30, 232, 46, 18)};
  };
  camper.details = [](const Pen& p) {
    p.area({0.98, 0.94, 0.84}, [&] { roundRect(p.cr, 80, 30, 232, 46, 18); });
    p.area(
        {0.98, 0.94, 0.84}, [&] { cairo_rectangle(p.cr, 0, 66, 460, 78); }, false);
    // The cream upper half has no outline, so this line is what marks the border between the two
    // colours on the frame.
    p.line([&] {
      cairo_move_to(p.cr, 12, 144);
      cairo_line_to(p.cr, 448, 144);
    });
    for (int i = 0; i < 2; ++i) {
      win(p, 44 + i * 104, 86, 84, 50, 12);
      p.area(
          kPumpkin,
          [&] {
            // One curtain at the left of each window, drawn after the glass so that it lies over
            // the streak of light.
            cairo_move_to(p.cr, 44 + i * 104, 92);
            cairo_curve_to(p.cr, 60 + i * 104, 96, 70 + i * 104, 110, 64 + i * 104, 136);
            cairo_line_to(p.cr, 44 + i * 104, 136);
            cairo_close_path(p.cr);
          },
          false);
    }
    p.area(kMoon, [&] { roundRect(p.cr, 262, 88, 60, 140, 10); });
    win(p, 272, 98, 40, 44, 8);
    win(p, 360, 84, 72, 70, 18);
    p.area(kMoon, [&] {
      cairo_new_sub_path(p.cr);
      // The outer arc runs round the left side from bottom to top, and the inner one comes back
      // the other way. Together they enclose a crescent; two arcs in the same direction would
      // cross instead.
      cairo_arc(p.cr, 130, 190, 24, 0.5 * M_PI, 1.5 * M_PI);
      cairo_arc_negative(p.cr, 140, 186, 18, 1.4 * M_PI, 0.6 * M_PI);
      cairo_close_path(p.cr);
    });
    p.area(kGlow, [&] { starPath(p.cr, 176, 176, 10); });
    p.area(kGlow, [&] { starPath(p.cr, 200, 204, 7); });
    p.lamp(434, 196, 10);
    p.lamp(24, 196, 8, kRed);
    bumper(p, 394, 228, 60);
    bumper(p, 6, 228, 60);
  };
  t.push_back(camper);

  Template train;
  train.n = 12;
  train.offsetY = 37.5;
  train.paint = {0.18, 0.30, 0.66};  // navy, so its thumbnail is not the green tractor's
  train.body = [](Silhouette& s) {
    // The cab, boiler, chimney, lamp and cowcatcher all overlap a neighbour, so the engine is a
    // single piece. Several are painted again in `details` at the same coordinates; move both when
    // changing one.
    s.parts = {
        rr(16, 194, 428, 58, 12), rr(150, 110, 282, 100, 44), rr(16, 44, 150, 180, 12),
        rr(6, 32, 170, 22, 8),    rr(350, 56, 34, 70, 6),     rr(338, 36, 58, 24, 10),
        disc(262, 112, 22),       disc(432, 136, 16),         pg({408, 198, 450, 252, 408, 252})};
  };
  train.details = [](const Pen& p) {
    p.area(kRed, [&] { roundRect(p.cr, 6, 32, 170, 22, 8); });
    win(p, 40, 68, 100, 66, 12);
    p.area(kRed, [&] { roundRect(p.cr, 16, 194, 428, 58, 12); });
    p.area({0.30, 0.28, 0.36}, [&] { roundRect(p.cr, 350, 56, 34, 70, 6); });
    p.area({0.30, 0.28, 0.36}, [&] { roundRect(p.cr, 338, 36, 58, 24, 10); });
    p.area(kGlow, [&] { circle(p.cr, 262, 112, 22); });
    p.line([&] {
      // Boiler bands at x = 200, 270, 340 and 410, kept just inside the boiler's top and bottom.
      for (double x = 200; x < 420; x += 70) {
        cairo_move_to(p.cr, x, 112);
        cairo_line_to(p.cr, x, 208);
      }
    });
    p.area(kMoon, [&] { circle(p.cr, 432, 136, 16); });
    // Smaller than the disc beneath it, which leaves a pale ring around the glowing lamp.
    p.lamp(432, 136, 9, kGlow);
    p.area(kSteel, [&] { poly(p.cr, {408, 198, 450, 252, 408, 252}); });
    p.line(
        [&] {
          cairo_move_to(p.cr, 420, 214);
          cairo_line_to(p.cr, 420, 250);
          cairo_move_to(p.cr, 432, 228);
          cairo_line_to(p.cr, 432, 250);
        },
        3);
    p.area(kPumpkin, [&] { circle(p.cr, 90, 178, 20); });
    p.pumpkinFace(90, 178, 20);
  };
  t.push_back(train);

  return t;
}

// ---- the pictures of one template -------------------------------------------------------------

void drawGuide(cairo_t* cr, const Template& t) {
  Silhouette s = t.silhouette();
  insideSilhouette(cr, s, [&] {
    // The paint fills whatever the silhouette lets through, so it needs no shape of its own. It
    // must come before the details, which it would otherwise cover.
    color(cr, mix(t.paint, kWhite, 0.82));
    cairo_paint(cr);
    t.details(Pen{cr, Mode::Guide});
  });
}

// A flat grey shape with neither details nor outline.
void drawSketch(cairo_t* cr, const Template& t) {
  color(cr, {0.3, 0.3, 0.3});
  paintSilhouette(cr, t.silhouette());
}

void drawFrame(cairo_t* cr, const Template& t) {
  Silhouette s = t.silhouette();
  // Apart from the taxi's lettering, the pen draws just ink lines here, so the space between them
  // is left for the colours beneath. The outer outline follows so that it covers the ends of lines
  // that run to the edge.
  insideSilhouette(cr, s, [&] { t.details(Pen{cr, Mode::Frame}); });
  outlineSilhouette(cr, s, 10, kInk);
}

void drawModel(cairo_t* cr, const Template& t) {
  Silhouette s = t.silhouette();
  // The moonlit edge: the silhouette grown, under everything, so it shows outside only.
  color(cr, kModelRim);
  paintSilhouette(cr, s, 11);
  insideSilhouette(cr, s, [&] {
    color(cr, t.paint);
    cairo_paint(cr);
    // Soft shading under the belt line.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, kCanvasH);
    // Clear down to 55% of the height, y = 148.5, then darkening to a quarter strength at the
    // bottom. It lies over the body colour but under the details, which keep their full colours.
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.1, 0, 0.2, 0.25);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    t.details(Pen{cr, Mode::Model});
  });
  // Comes last, over both the details and the inner part of the light edge, and is a little
  // heavier than on the frame because the model is shown so small.
  outlineSilhouette(cr, s, 12, kInk);
}

// The mask is placed by the designer at the canvas centre, scaled by kMaskBase x maskScale and
// moved by the row's offset; draw the silhouette through the inverse of that placement.
void drawMask(cairo_t* cr, const Template& t) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // Must equal the scale the designer applies, or the paint will not line up with the frame.
  double s = kMaskBase * t.maskScale;
  cairo_translate(cr, kMaskW / 2, kMaskH / 2);
  cairo_scale(cr, 1 / s, 1 / s);
  // Brings the point where the designer puts the mask's centre to the origin. For the bus, with an
  // offset of 37.5, the canvas centre lands at y = 190 - 37.5 / 0.9425 = 150.2 in the mask, and
  // the designer's move down brings it back. The order of these three transforms matters.
  cairo_translate(cr, -kCanvasW / 2 - t.offsetX, -kCanvasH / 2 - t.offsetY);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The growth is given in canvas units, as the scaling is already in force.
  paintSilhouette(cr, t.silhouette(), kMaskGrow);
}

Picture picture(const std::string& key, const std::string& file, double w, double h, DrawFn d) {
  Picture p;
  p.key = key;
  p.file = file;
  p.w = w;
  p.h = h;
  p.draw = std::move(d);
  return p;
}

}  // namespace

void addVehicleArt(Registry& r) {
  // The number is captured by value, because the pictures are drawn after this loop has moved on.
  for (int i = 1; i <= 8; ++i) {
    std::string n = std::to_string(i);
    r.push_back(picture("wheel" + n, kWheelDir + "wheel" + n + ".png", 40, 40,
                        [i](cairo_t* cr, double, double) { wheel(cr, i); }));
    r.push_back(picture("icon_wheel" + n, kIconDir + "icon_wheel" + n + ".png", 48, 48,
                        [i](cairo_t* cr, double, double) {
                          cairo_translate(cr, 1, 1);
                          // The 40-unit wheel becomes 46 across, and the shift by 1 centres it in
                          // the 48-unit icon.
                          cairo_scale(cr, 1.15, 1.15);
                          wheel(cr, i);
                        }));
  }
  // The list is a temporary that goes away with the loop. The drawing functions therefore capture
  // a copy of the template, not a reference to it.
  for (const Template& t : templates()) {
    std::string g = "g" + std::to_string(t.n);
    r.push_back(picture(g, kPaint + "guide/" + g + ".png", kCanvasW, kCanvasH,
                        [t](cairo_t* cr, double, double) { drawGuide(cr, t); }));
    r.push_back(picture("", kPaint + "sketch/" + g + ".png", kCanvasW, kCanvasH,
                        [t](cairo_t* cr, double, double) { drawSketch(cr, t); }));
    r.push_back(picture("", kPaint + "mask/" + g + "_m.png", kMaskW, kMaskH,
                        [t](cairo_t* cr, double, double) { drawMask(cr, t); }));
    r.push_back(picture("", kPaint + "frame/" + g + "_l.png", kCanvasW, kCanvasH,
                        [t](cairo_t* cr, double, double) { drawFrame(cr, t); }));
    // Template k's finished model is "t" + (k - 1); template 1 lends its look to the spare "t12".
    std::string model = "t" + std::to_string(t.n == 1 ? 12 : t.n - 1);
    r.push_back(picture(model, kPaint + "model/" + model + ".png", kCanvasW * kModelScale,
                        kCanvasH * kModelScale, [t](cairo_t* cr, double w, double h) {
                          // Read from the bottom up: the canvas centre moves to the origin, is
                          // scaled by 0.19, then lands in the middle of the picture. Shrinking
                          // about the centre shares the spare margin equally between opposite
                          // sides.
                          cairo_translate(cr, w / 2, h / 2);
                          cairo_scale(cr, kModelScale * kModelFit, kModelScale * kModelFit);
                          cairo_translate(cr, -kCanvasW / 2, -kCanvasH / 2);
                          drawModel(cr, t);
                        }));
  }
  addStickerArt(r);
  addCreatureArt(r);
}

}  // namespace art
