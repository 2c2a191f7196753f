// Shared drawing helpers: paths, fills, props and buttons in the game's one look.
#include "style.h"

#include <algorithm>

namespace art::style {

// Draws shapes, props and buttons on a Cairo context, with positions and sizes in user units and y
// growing downwards. The work is in two stages: path builders add outlines to the context's
// current path, then painters set a colour or gradient and fill or stroke that path, which empties
// it. The context is the shared state, so source colour, line settings and any leftover path carry
// over between calls. Larger drawings work from back to front, and the glyph helpers take a path
// builder as a callback because they must lay the same path twice.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// t is the share of white mixed in: 0 returns c unchanged and 1 returns kWhite. darker works the
// same way towards kInk.
Rgb lighter(Rgb c, double t) { return mix(c, kWhite, t); }
Rgb darker(Rgb c, double t) { return mix(c, kInk, t); }
void color(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held between 0 and half the shorter side, so opposite corner arcs cannot
  // overlap. With w 10, h 4 and r 5 it becomes 2, which gives a pill shape.
  r = std::max(0.0, std::min(r, std::min(w, h) / 2));
  // cairo_arc draws a line from the current point to its own start if there is one. Starting a new
  // sub-path drops that point, so this shape is not tied to whatever was added before it.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

// Adds a unit circle under a scaled matrix. The matrix is restored before anyone strokes the path,
// so the outline keeps an even width instead of being stretched with the ellipse. Both radii must
// be non-zero, because Cairo puts the context into an error state for a scale of zero.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void poly(cairo_t* cr, std::initializer_list<double> xy) {
  const double* p = xy.begin();
  // Coordinates are read as x, y pairs, and the integer division drops an odd value at the end:
  // seven numbers give three points.
  size_t n = xy.size() / 2;
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < n; ++i) cairo_line_to(cr, p[2 * i], p[2 * i + 1]);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double x, double y, double ro, double ri, int points, double rot,
          double round) {
  int n = points * 2;
  auto pt = [&](int i, double& px, double& py) {
    // Even indices are outer tips and odd ones inner corners, spaced half a point apart. With rot
    // 0 the first tip points straight up; with 4 points the step is 45 degrees.
    double a = -M_PI / 2 + rot + i * M_PI / points;
    double r = (i % 2 == 0) ? ro : ri;
    px = x + r * std::cos(a);
    py = y + r * std::sin(a);
  };
  cairo_new_sub_path(cr);
  if (round <= 0) {
    for (int i = 0; i < n; ++i) {
      double px, py;
      pt(i, px, py);
      cairo_line_to(cr, px, py);
    }
  } else {
    // Each corner is cut back towards its neighbours and joined with a curve through it.
    for (int i = 0; i < n; ++i) {
      double px, py, ax, ay, bx, by;
      pt(i, px, py);
      // Adding n before taking the remainder keeps the index from going negative at i = 0, where
      // the previous corner is the last one.
      pt((i + n - 1) % n, ax, ay);
      pt((i + 1) % n, bx, by);
      // Inner corners get 60 percent of the cut. Each edge is shortened from both ends by 1.6
      // times round in total, so above 0.625 the two cuts would pass each other.
      double t = (i % 2 == 0) ? round : round * 0.6;
      double x0 = px + (ax - px) * t, y0 = py + (ay - py) * t;
      double x1 = px + (bx - px) * t, y1 = py + (by - py) * t;
      cairo_line_to(cr, x0, y0);
      // Both control points sit on the corner, which pulls the curve towards it without touching
      // it: halfway along, the curve is three quarters of the way from the chord to the corner.
      cairo_curve_to(cr, px, py, px, py, x1, y1);
    }
  }
  cairo_close_path(cr);
}

// x and y are the top left of the bounding box. The top is a half circle of radius w / 2, so h
// must be at least that much or the sides would run upwards from the arc to the base.
void tombstonePath(cairo_t* cr, double x, double y, double w, double h) {
  double r = w / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y + h);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 2 * M_PI);
  cairo_line_to(cr, x + w, y + h);
  cairo_close_path(cr);
}

void fillInk(cairo_t* cr, Rgb fill, double line, Rgb ink) {
  color(cr, fill);
  // The path is kept for the stroke that follows. Stroking last puts the line over the edge of the
  // fill, with half its width inside the shape and half outside.
  cairo_fill_preserve(cr);
  strokeInk(cr, line, ink);
}

void fillOnly(cairo_t* cr, Rgb fill, double a) {
  color(cr, fill, a);
  cairo_fill(cr);
}

// Uses up the current path, and leaves the width, round joins, round caps and ink colour set on
// the context for later calls. The width is measured under the matrix in force at the time of the
// call.
void strokeInk(cairo_t* cr, double line, Rgb ink, double a) {
  cairo_set_line_width(cr, line);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  color(cr, ink, a);
  cairo_stroke(cr);
}

// Only sets the source; the caller still has to fill or stroke. Beyond y0 and y1 Cairo's default
// for gradients continues the end colours, so a shape slightly larger than the range has no gaps.
void vgrad(cairo_t* cr, double y0, double y1, Rgb c0, Rgb c1, double a0, double a1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, a0);
  cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, a1);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this releases only the local one.
  cairo_pattern_destroy(p);
}

void rgrad(cairo_t* cr, double x, double y, double r0, double r1, Rgb c0, Rgb c1, double a0,
           double a1) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r0, x, y, r1);
  cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, a0);
  cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, a1);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void fillShaded(cairo_t* cr, double y0, double y1, Rgb fill, double line, Rgb ink) {
  vgrad(cr, y0, y1, lighter(fill, 0.25), darker(fill, 0.12));
  cairo_fill_preserve(cr);
  strokeInk(cr, line, ink);
}

// Discards any path in progress, so finish other shapes before calling it. The white fades from
// opacity a at the top of the ellipse to nothing at the bottom.
void shine(cairo_t* cr, double x, double y, double rx, double ry, double a) {
  cairo_new_path(cr);
  ellipse(cr, x, y, rx, ry);
  vgrad(cr, y - ry, y + ry, kWhite, kWhite, a, 0);
  cairo_fill(cr);
}

// Turns the current path into a clip and runs draw inside it. Clipping uses up the path, so draw
// starts with an empty one. The restore removes the clip and also undoes colours, line settings
// and transforms that draw changed.
void clipDraw(cairo_t* cr, const std::function<void()>& draw) {
  cairo_save(cr);
  cairo_clip(cr);
  draw();
  cairo_restore(cr);
}

void paintTexels(cairo_t* cr, double w, double h,
                 const std::function<Rgba(double x, double y)>& texel) {
  double sx = 1, sy = 0;
  // The length of a transformed unit x vector is the number of device pixels per user unit. It is
  // used for both axes, so the context is expected to be scaled evenly.
  cairo_user_to_device_distance(cr, &sx, &sy);
  double scale = std::hypot(sx, sy);
  int tw = static_cast<int>(std::lround(w * scale)), th = static_cast<int>(std::lround(h * scale));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  auto byte = [](double v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  for (int y = 0; y < th; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < tw; ++x) {
      // Samples at pixel centres and converts back to user units, so texel never sees device
      // pixels. At scale 2 the first sample is at 0.25 and the next at 0.75.
      Rgba c = texel((x + 0.5) / scale, (y + 0.5) / scale);
      double a = std::clamp(c.a, 0.0, 1.0);
      // Cairo's ARGB32 format wants each colour already multiplied by alpha, packed into a native
      // 32-bit word. Full red at alpha 0.5 gives 128 in both the alpha and the red byte.
      row[x] = (byte(a) << 24) | (byte(c.r * a) << 16) | (byte(c.g * a) << 8) | byte(c.b * a);
    }
  }
  // Cairo must be told that the pixels were written directly before it uses the surface as a
  // source.
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  // Cancels the context's scale so that one texel covers one device pixel and the image is not
  // resampled to another size.
  cairo_scale(cr, 1 / scale, 1 / scale);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

void moon(cairo_t* cr, double x, double y, double r) {
  // Halo first, then the disc, its craters and a sleepy smile.
  cairo_new_path(cr);
  circle(cr, x, y, r * 1.45);
  // The glow starts to fade at 0.9 r, under the disc's edge, so no gap shows between the disc and
  // its halo.
  rgrad(cr, x, y, r * 0.9, r * 1.45, kMoon, kMoon, 0.35, 0);
  cairo_fill(cr);
  circle(cr, x, y, r);
  // The gradient's centre is moved up and to the left, which puts the light there and the shade at
  // the lower right.
  rgrad(cr, x - r * 0.3, y - r * 0.3, r * 0.1, r * 1.1, kMoon, kMoonShade);
  cairo_fill_preserve(cr);
  strokeInk(cr, std::max(1.5, r * 0.07));
  struct C {
    double dx, dy, rr;
  };
  // Offsets and radii are fractions of r: with r 100 the first crater lies 45 left and 35 below
  // the centre, with radius 16.
  for (C c :
       {C{-0.45, 0.35, 0.16}, C{0.42, -0.42, 0.12}, C{0.5, 0.3, 0.09}, C{-0.2, -0.55, 0.08}}) {
    circle(cr, x + c.dx * r, y + c.dy * r, c.rr * r);
    color(cr, kMoonShade);
    cairo_fill(cr);
  }
  cuteFace(cr, x - r * 0.05, y + r * 0.02, r * 0.9);
}

// The disc and the bite are drawn in a group because the CLEAR operator would otherwise erase the
// picture behind the moon too. Popping the group also brings back the previous operator, and a is
// applied once to the finished shape. The current path should be empty on entry, since circle adds
// to it.
void crescent(cairo_t* cr, double x, double y, double r, double a) {
  cairo_push_group(cr);
  circle(cr, x, y, r);
  color(cr, kMoon);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  circle(cr, x + r * 0.45, y - r * 0.25, r * 0.85);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, a);
}

void pumpkin(cairo_t* cr, double x, double y, double w, double h, bool face) {
  double line = std::max(1.5, w * 0.055);
  // Stem.
  cairo_new_path(cr);
  poly(cr, {x - w * 0.06, y - h * 0.38, x - w * 0.04, y - h * 0.58, x + w * 0.1, y - h * 0.62,
            x + w * 0.08, y - h * 0.38});
  fillInk(cr, kGrassDark, line * 0.8);
  // Three lobes, outer ones behind.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = -1; i <= 1; ++i) {
      // Pass 0 lets through only the two side lobes and pass 1 only the middle one, so the middle
      // lobe and its outline cover the inner edges of the others.
      if ((pass == 0) != (i != 0)) continue;
      // The side lobes reach 0.22 + 0.28 = 0.5 of w from the centre, so the body without its
      // outline is exactly w wide.
      double lx = x + i * w * 0.22, rx = (i == 0 ? 0.3 : 0.28) * w;
      cairo_new_path(cr);
      ellipse(cr, lx, y, rx, h * 0.46);
      vgrad(cr, y - h / 2, y + h / 2, lighter(kPumpkin, 0.2), kPumpkinDark);
      cairo_fill_preserve(cr);
      strokeInk(cr, line);
    }
  }
  shine(cr, x - w * 0.12, y - h * 0.22, w * 0.12, h * 0.1, 0.4);
  if (!face) return;
  // Jack-o'-lantern face, glowing and friendly.
  cairo_new_path(cr);
  poly(cr, {x - w * 0.26, y - h * 0.02, x - w * 0.17, y - h * 0.2, x - w * 0.08, y - h * 0.02});
  poly(cr, {x + w * 0.08, y - h * 0.02, x + w * 0.17, y - h * 0.2, x + w * 0.26, y - h * 0.02});
  // The mouth is two curves between the same corners. The second returns with shallower control
  // points, 0.18 h against 0.34 h below the centre, which leaves a crescent grin. It shares one
  // path with the eyes, so all are filled and outlined together.
  cairo_move_to(cr, x - w * 0.28, y + h * 0.08);
  cairo_curve_to(cr, x - w * 0.15, y + h * 0.34, x + w * 0.15, y + h * 0.34, x + w * 0.28,
                 y + h * 0.08);
  cairo_curve_to(cr, x + w * 0.1, y + h * 0.18, x - w * 0.1, y + h * 0.18, x - w * 0.28,
                 y + h * 0.08);
  cairo_close_path(cr);
  color(cr, kGlow);
  cairo_fill_preserve(cr);
  strokeInk(cr, line * 0.7, darker(kPumpkinDark, 0.4));
}

void bat(cairo_t* cr, double x, double y, double span, Rgb body, bool eyes) {
  // Wing coordinates are in half spans, so the tips land at x - s and x + s and span is the full
  // width.
  double s = span / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, x, y - s * 0.18);
  cairo_curve_to(cr, x - s * 0.3, y - s * 0.5, x - s * 0.7, y - s * 0.5, x - s, y - s * 0.3);
  cairo_curve_to(cr, x - s * 0.8, y - s * 0.1, x - s * 0.75, y + s * 0.05, x - s * 0.72,
                 y + s * 0.15);
  cairo_curve_to(cr, x - s * 0.6, y + s * 0.0, x - s * 0.45, y + s * 0.05, x - s * 0.4,
                 y + s * 0.18);
  cairo_curve_to(cr, x - s * 0.3, y + s * 0.05, x - s * 0.18, y + s * 0.1, x, y + s * 0.3);
  cairo_curve_to(cr, x + s * 0.18, y + s * 0.1, x + s * 0.3, y + s * 0.05, x + s * 0.4,
                 y + s * 0.18);
  cairo_curve_to(cr, x + s * 0.45, y + s * 0.05, x + s * 0.6, y + s * 0.0, x + s * 0.72,
                 y + s * 0.15);
  cairo_curve_to(cr, x + s * 0.75, y + s * 0.05, x + s * 0.8, y - s * 0.1, x + s, y - s * 0.3);
  cairo_curve_to(cr, x + s * 0.7, y - s * 0.5, x + s * 0.3, y - s * 0.5, x, y - s * 0.18);
  cairo_close_path(cr);
  // Head with ears.
  circle(cr, x, y - s * 0.1, s * 0.2);
  poly(cr, {x - s * 0.17, y - s * 0.2, x - s * 0.15, y - s * 0.45, x - s * 0.04, y - s * 0.28});
  poly(cr, {x + s * 0.17, y - s * 0.2, x + s * 0.15, y - s * 0.45, x + s * 0.04, y - s * 0.28});
  color(cr, body);
  cairo_fill(cr);
  if (eyes) {
    for (int i = -1; i <= 1; i += 2) {
      circle(cr, x + i * s * 0.08, y - s * 0.12, s * 0.055);
      color(cr, kGlow);
      cairo_fill(cr);
    }
  }
}

void tombstone(cairo_t* cr, double x, double y, double w, double h, Mark mark) {
  double line = std::max(1.5, w * 0.05);
  cairo_new_path(cr);
  tombstonePath(cr, x, y, w, h);
  fillShaded(cr, y, y + h, kStone, line);
  // Stone edge shading on the right.
  cairo_new_path(cr);
  tombstonePath(cr, x + w * 0.72, y + w * 0.12, w * 0.2, h - w * 0.16);
  const double mx = x + w * 0.5, my = y + h * 0.48;
  cairo_new_path(cr);
  switch (mark) {
    case Mark::None:
      break;
    case Mark::Moon:
      // A crescent carved in the stone: a disc less a disc.
      cairo_push_group(cr);
      circle(cr, mx, my, w * 0.22);
      fillOnly(cr, kStoneDark);
      // CLEAR affects only the group here, so the stone beneath the carving stays intact.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      circle(cr, mx + w * 0.1, my - w * 0.06, w * 0.19);
      cairo_fill(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      break;
    case Mark::Pumpkin:
      // The three ellipses and the stem overlap and run in the same direction, so under the
      // winding rule they fill as one silhouette.
      for (int i = -1; i <= 1; ++i) ellipse(cr, mx + i * w * 0.1, my, w * 0.14, w * 0.15);
      roundRect(cr, mx - w * 0.03, my - w * 0.24, w * 0.06, w * 0.1, w * 0.02);
      fillOnly(cr, kStoneDark);
      break;
    case Mark::Boo: {
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, w * 0.3);
      cairo_text_extents_t e;
      cairo_text_extents(cr, "BOO", &e);
      // Centres the visible letters rather than the text origin, which is why the bearings are
      // subtracted. With width 40 and x_bearing 2 the origin goes 22 left of mx.
      cairo_move_to(cr, mx - e.width / 2 - e.x_bearing, my - e.height / 2 - e.y_bearing);
      cairo_text_path(cr, "BOO");
      fillOnly(cr, kStoneDark);
      break;
    }
  }
  shine(cr, x + w * 0.35, y + w * 0.3, w * 0.18, w * 0.12, 0.35);
}

void ghost(cairo_t* cr, double x, double y, double w, double h) {
  double line = std::max(1.5, w * 0.06);
  double top = y - h / 2, bot = y + h / 2, l = x - w / 2, r = x + w / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, l, bot);
  cairo_line_to(cr, l, top + w / 2);
  cairo_arc(cr, x, top + w / 2, w / 2, M_PI, 2 * M_PI);
  cairo_line_to(cr, r, bot);
  int waves = 3;
  double ww = w / waves;
  // The side line ended at the lower right, so the waves run right to left and the last one ends
  // at the starting corner. Each hem curve bows upwards by 0.09 h, three quarters of the control
  // points' height.
  for (int i = 0; i < waves; ++i) {
    double x0 = r - i * ww;
    cairo_curve_to(cr, x0 - ww * 0.3, bot - h * 0.12, x0 - ww * 0.7, bot - h * 0.12, x0 - ww, bot);
  }
  cairo_close_path(cr);
  fillShaded(cr, top, bot, kGhost, line);
  cuteFace(cr, x, top + w * 0.55, w * 0.8);
}

void cuteFace(cairo_t* cr, double x, double y, double s, Rgb ink) {
  double er = s * 0.1, ex = s * 0.22;
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    ellipse(cr, x + side * ex, y - s * 0.08, er * 0.85, er);
    color(cr, ink);
    cairo_fill(cr);
    // The highlight moves right and up in both eyes rather than being mirrored, so both seem lit
    // from the same side.
    circle(cr, x + side * ex + er * 0.3, y - s * 0.08 - er * 0.35, er * 0.35);
    color(cr, kWhite);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // With y pointing down, the arc from 27 to 153 degrees is the lower part of the circle, which
  // makes a smile.
  cairo_arc(cr, x, y + s * 0.04, s * 0.14, 0.15 * M_PI, 0.85 * M_PI);
  strokeInk(cr, std::max(0.8, s * 0.05), ink);
  for (int side = -1; side <= 1; side += 2) {
    circle(cr, x + side * s * 0.36, y + s * 0.06, s * 0.07);
    color(cr, kPink, 0.6);
    cairo_fill(cr);
  }
}

void sparkle(cairo_t* cr, double x, double y, double r, Rgb c, double a) {
  cairo_new_path(cr);
  star(cr, x, y, r, r * 0.28, 4);
  color(cr, c, a);
  cairo_fill(cr);
}

// One generator supplies both heights and gaps, so an extra draw from it inside the loop would
// change the tufts that follow. The gaps scale with h, which must be above zero for x to advance.
void grassTufts(cairo_t* cr, double x0, double x1, double y, double h, uint32_t seed) {
  Rng rng(seed);
  for (double x = x0; x < x1; x += rng.range(h * 0.8, h * 2.2)) {
    double hh = h * rng.range(0.6, 1.1);
    cairo_new_path(cr);
    cairo_move_to(cr, x - h * 0.35, y);
    cairo_curve_to(cr, x - h * 0.25, y - hh * 0.5, x - h * 0.3, y - hh * 0.8, x - h * 0.45, y - hh);
    cairo_curve_to(cr, x - h * 0.05, y - hh * 0.7, x, y - hh * 0.4, x + h * 0.05, y - hh * 0.3);
    cairo_curve_to(cr, x + h * 0.1, y - hh * 0.7, x + h * 0.3, y - hh * 0.9, x + h * 0.5,
                   y - hh * 0.95);
    cairo_curve_to(cr, x + h * 0.35, y - hh * 0.6, x + h * 0.35, y - hh * 0.3, x + h * 0.35, y);
    cairo_close_path(cr);
    color(cr, kGrass);
    cairo_fill(cr);
  }
}

void cobweb(cairo_t* cr, double x, double y, double r, double a0, double a1, double a) {
  int spokes = 5;
  cairo_new_path(cr);
  for (int i = 0; i < spokes; ++i) {
    // Dividing by spokes - 1 places a spoke on both end angles: a quarter turn gives one every
    // 22.5 degrees.
    double t = a0 + (a1 - a0) * i / (spokes - 1);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * std::cos(t), y + r * std::sin(t));
  }
  for (int ring = 1; ring <= 3; ++ring) {
    // Dividing by 3.4 rather than 3 stops the outer ring at about 0.88 r, so the spoke tips stick
    // out past it.
    double rr = r * ring / 3.4;
    for (int i = 0; i + 1 < spokes; ++i) {
      double t0 = a0 + (a1 - a0) * i / (spokes - 1), t1 = a0 + (a1 - a0) * (i + 1) / (spokes - 1);
      // The middle of the chord between two spokes, shortened again by 0.8 below, serves as both
      // control points and makes the thread sag towards the centre.
      double mx = (std::cos(t0) + std::cos(t1)) / 2, my = (std::sin(t0) + std::sin(t1)) / 2;
      if (i == 0) cairo_move_to(cr, x + rr * std::cos(t0), y + rr * std::sin(t0));
      cairo_curve_to(cr, x + rr * 0.8 * mx, y + rr * 0.8 * my, x + rr * 0.8 * mx, y + rr * 0.8 * my,
                     x + rr * std::cos(t1), y + rr * std::sin(t1));
    }
  }
  cairo_set_line_width(cr, std::max(0.6, r * 0.02));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  color(cr, kWhite, a);
  // Spokes and rings are painted in one stroke, so a translucent web does not get brighter where
  // threads cross.
  cairo_stroke(cr);
}

void roundButton(cairo_t* cr, double x, double y, double r, Rgb base) {
  // The whole button, rim and outline, stays a texel inside its picture.
  r -= std::max(1.0, r * 0.04);
  double line = std::max(1.6, r * 0.11);
  // Dark rim below gives the face depth; the face sits slightly raised.
  cairo_new_path(cr);
  // Taking off half the line keeps the stroke inside the reduced radius: the bottom edge lands at
  // 0.04 r + 0.96 r = r below the centre.
  circle(cr, x, y + r * 0.04, r * 0.96 - line / 2);
  color(cr, darker(base, 0.45));
  cairo_fill_preserve(cr);
  strokeInk(cr, line);
  cairo_new_path(cr);
  circle(cr, x, y - r * 0.04, r * 0.84 - line / 2);
  vgrad(cr, y - r, y + r * 0.8, lighter(base, 0.3), base);
  cairo_fill(cr);
  shine(cr, x - r * 0.18, y - r * 0.45, r * 0.45, r * 0.24, 0.5);
}

void squareButton(cairo_t* cr, double x, double y, double w, double h, double rad, Rgb base) {
  const double m = 1;  // a texel of room round the outline
  x += m;
  y += m;
  w -= 2 * m;
  h -= 2 * m;
  double line = std::max(1.6, std::min(w, h) * 0.055);
  double lw = line / 2;
  cairo_new_path(cr);
  roundRect(cr, x + lw, y + lw, w - line, h - line, rad);
  color(cr, darker(base, 0.45));
  cairo_fill_preserve(cr);
  strokeInk(cr, line);
  double inset = line * 1.2;
  cairo_new_path(cr);
  // The face loses a further 6 percent of the height, which leaves a thicker rim at the bottom.
  // For an inner size of 100 by 100 the line is 5.5 and the inset 6.6, so about 5.3 of rim shows
  // above the face and 13.9 below.
  roundRect(cr, x + inset, y + inset * 0.8, w - 2 * inset, h - 2 * inset - h * 0.06,
            std::max(1.0, rad - inset * 0.6));
  vgrad(cr, y, y + h, lighter(base, 0.3), base);
  cairo_fill(cr);
  shine(cr, x + w * 0.4, y + h * 0.25, w * 0.3, h * 0.12, 0.45);
}

// Calls path twice because the stroke uses it up, so path should only add outlines and give the
// same result each time. The stroke is twice as wide as the wanted outline, and the fill then
// hides its inner half, together with ink lines where parts of the glyph overlap.
void glyph(cairo_t* cr, const std::function<void()>& path, double line, Rgb fill) {
  cairo_new_path(cr);
  path();
  // Overlapping parts that run in the same direction merge under this rule instead of cutting
  // holes. It stays set on the context afterwards.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  strokeInk(cr, line * 2);
  cairo_new_path(cr);
  path();
  color(cr, fill);
  cairo_fill(cr);
}

void strokeGlyph(cairo_t* cr, const std::function<void()>& path, double width, double line,
                 Rgb fill) {
  cairo_new_path(cr);
  path();
  strokeInk(cr, width + 2 * line);
  cairo_new_path(cr);
  path();
  strokeInk(cr, width, fill);
}

// Angle 0 points right, and positive angles turn clockwise on screen. As in ellipse, the restore
// leaves the points in place and frees later strokes from the rotation.
void arrowPath(cairo_t* cr, double x, double y, double s, double angle) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, h, 0);
  cairo_line_to(cr, h * 0.05, -h * 0.85);
  cairo_line_to(cr, h * 0.05, -h * 0.35);
  cairo_line_to(cr, -h * 0.9, -h * 0.35);
  cairo_line_to(cr, -h * 0.9, h * 0.35);
  cairo_line_to(cr, h * 0.05, h * 0.35);
  cairo_line_to(cr, h * 0.05, h * 0.85);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void homePath(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y - h);
  cairo_line_to(cr, x + h, y - h * 0.05);
  cairo_line_to(cr, x + h * 0.68, y - h * 0.05);
  cairo_line_to(cr, x + h * 0.68, y + h * 0.85);
  // The outline steps up and around the doorway here, so the door is a notch in a single contour
  // and does not depend on the fill rule.
  cairo_line_to(cr, x + h * 0.18, y + h * 0.85);
  cairo_line_to(cr, x + h * 0.18, y + h * 0.35);
  cairo_line_to(cr, x - h * 0.18, y + h * 0.35);
  cairo_line_to(cr, x - h * 0.18, y + h * 0.85);
  cairo_line_to(cr, x - h * 0.68, y + h * 0.85);
  cairo_line_to(cr, x - h * 0.68, y - h * 0.05);
  cairo_line_to(cr, x - h, y - h * 0.05);
  cairo_close_path(cr);
}

// Left open on purpose for stroking; a fill would join the ends and produce a triangle.
void checkPath(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  cairo_move_to(cr, x - h * 0.75, y + h * 0.02);
  cairo_line_to(cr, x - h * 0.2, y + h * 0.55);
  cairo_line_to(cr, x + h * 0.8, y - h * 0.6);
}

void crossPath(cairo_t* cr, double x, double y, double s) {
  // t is half the bar's thickness. The plus is turned by 45 degrees, so its corners reach (0.5 +
  // 0.16) s / 1.414, about 0.47 s, from the centre on each axis.
  double h = s / 2, t = s * 0.16;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, M_PI / 4);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -t, -h);
  cairo_line_to(cr, t, -h);
  cairo_line_to(cr, t, -t);
  cairo_line_to(cr, h, -t);
  cairo_line_to(cr, h, t);
  cairo_line_to(cr, t, t);
  cairo_line_to(cr, t, h);
  cairo_line_to(cr, -t, h);
  cairo_line_to(cr, -t, t);
  cairo_line_to(cr, -h, t);
  cairo_line_to(cr, -h, -t);
  cairo_line_to(cr, -t, -t);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// The triangle reaches 0.6 h to the left of x but about 0.93 h to the right, so x is not the
// middle of its bounds.
void playPath(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - h * 0.6, y - h * 0.85);
  cairo_curve_to(cr, x - h * 0.6, y - h, x - h * 0.45, y - h, x - h * 0.35, y - h * 0.93);
  cairo_line_to(cr, x + h * 0.85, y - h * 0.1);
  cairo_curve_to(cr, x + h * 0.95, y - h * 0.03, x + h * 0.95, y + h * 0.03, x + h * 0.85,
                 y + h * 0.1);
  cairo_line_to(cr, x - h * 0.35, y + h * 0.93);
  cairo_curve_to(cr, x - h * 0.45, y + h, x - h * 0.6, y + h, x - h * 0.6, y + h * 0.85);
  cairo_close_path(cr);
}

void pausePath(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  roundRect(cr, x - h * 0.7, y - h * 0.8, h * 0.5, h * 1.6, h * 0.15);
  roundRect(cr, x + h * 0.2, y - h * 0.8, h * 0.5, h * 1.6, h * 0.15);
}

void ringArrowPath(cairo_t* cr, double cx, double cy, double ro, double ri, double a0, double a1,
                   double headWide, double headLong) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, ro, a0, a1);
  // Running back along the inner radius closes the band into one contour. a1 should be greater
  // than a0, because Cairo adds full turns to an end angle that is smaller than the start.
  cairo_arc_negative(cr, cx, cy, ri, a1, a0);
  cairo_close_path(cr);
  double band = ro - ri, rm = (ro + ri) / 2;
  // u points outwards from the centre at the end angle, and t points along the ring in the
  // direction of growing angles, so the head continues the sweep.
  double ux = std::cos(a1), uy = std::sin(a1), tx = -std::sin(a1), ty = std::cos(a1);
  cairo_new_sub_path(cr);
  // Head sizes are in band widths. With ro 44, ri 25, headWide 0.55 and headLong 1.7 the band is
  // 19, so the base runs from radius 54.45 to 14.55 and the tip lies 32.3 ahead.
  cairo_move_to(cr, cx + ux * (ro + band * headWide), cy + uy * (ro + band * headWide));
  cairo_line_to(cr, cx + ux * rm + tx * band * headLong, cy + uy * rm + ty * band * headLong);
  cairo_line_to(cr, cx + ux * (ri - band * headWide), cy + uy * (ri - band * headWide));
  cairo_close_path(cr);
}

void replayPath(cairo_t* cr, double x, double y, double s) {
  // A ring running clockwise from the top right round to the top left, where its arrowhead
  // points on into the gap.
  ringArrowPath(cr, x, y, s * 0.44, s * 0.25, -0.5 * M_PI + 0.55, 1.5 * M_PI - 0.95, 0.55, 1.7);
}

void notePath(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  ellipse(cr, x - h * 0.45, y + h * 0.55, h * 0.32, h * 0.24);
  ellipse(cr, x + h * 0.5, y + h * 0.35, h * 0.32, h * 0.24);
  // Both stems and the beam form one contour that overlaps the two heads, so the winding rule is
  // needed to fuse them.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - h * 0.2, y + h * 0.55);
  cairo_line_to(cr, x - h * 0.2, y - h * 0.55);
  cairo_line_to(cr, x + h * 0.75, y - h * 0.8);
  cairo_line_to(cr, x + h * 0.75, y + h * 0.35);
  cairo_line_to(cr, x + h * 0.57, y + h * 0.35);
  cairo_line_to(cr, x + h * 0.57, y - h * 0.4);
  cairo_line_to(cr, x - h * 0.02, y - h * 0.25);
  cairo_line_to(cr, x - h * 0.02, y + h * 0.55);
  cairo_close_path(cr);
}

void plusPath(cairo_t* cr, double x, double y, double s, double bar) {
  // bar is the thickness as a fraction of s: with s 100 and bar 0.3, t is 15, the bars are 30
  // thick and the corner radius is 9. The bars cross in the middle, which an even-odd fill would
  // leave empty.
  double h = s / 2, t = s * bar / 2, r = t * 0.6;
  roundRect(cr, x - h, y - t, s, 2 * t, r);
  roundRect(cr, x - t, y - h, 2 * t, s, r);
}

void minusPath(cairo_t* cr, double x, double y, double s, double bar) {
  double h = s / 2, t = s * bar / 2;
  // The same rectangle as the horizontal bar of plusPath, so the two signs match when given the
  // same s and bar.
  roundRect(cr, x - h, y - t, s, 2 * t, t * 0.6);
}

void trashPath(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  // Lid with handle, then the can.
  roundRect(cr, x - h * 0.85, y - h * 0.72, h * 1.7, h * 0.26, h * 0.08);
  // The handle's lower edge dips 0.08 h into the lid so that they join, while the can starts 0.08
  // h below the lid and leaves a visible slit.
  roundRect(cr, x - h * 0.25, y - h * 0.92, h * 0.5, h * 0.28, h * 0.1);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - h * 0.7, y - h * 0.38);
  cairo_line_to(cr, x + h * 0.7, y - h * 0.38);
  cairo_line_to(cr, x + h * 0.55, y + h * 0.92);
  cairo_line_to(cr, x - h * 0.55, y + h * 0.92);
  cairo_close_path(cr);
}

void cameraPath(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  roundRect(cr, x - h, y - h * 0.5, s, h * 1.35, h * 0.22);
  // The hump ends 0.12 h below the top of the body, and this overlap joins them into one
  // silhouette.
  roundRect(cr, x - h * 0.38, y - h * 0.78, h * 0.76, h * 0.4, h * 0.12);
}

}  // namespace art::style
