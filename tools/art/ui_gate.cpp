// The parents' panel: a board with a question strip, keypad keys, digits and the two signs.
#include <cmath>

#include "ui_art.h"

namespace art::ui {

using namespace art::style;

namespace {

constexpr Rgb kBoard{0.36, 0.25, 0.56};
// A pale cream, opaque for the question strip and at 0.16 opacity for the settings rows, so a
// change here shows on both boards.
constexpr Rgb kSlate{0.96, 0.93, 0.85};
constexpr Rgb kKey{0.52, 0.36, 0.80};

// Centre lines of the digits in a 16 x 25 box, drawn as round strokes.
void digitPath(cairo_t* cr, int d) {
  // Each case only builds the path; digit() strokes it. The default case draws the 9, so a 0
  // passed in would come out as a 9 too.
  switch (d) {
    case 1:
      cairo_move_to(cr, 3.5, 3.4);
      cairo_line_to(cr, 3.5, 21.6);
      break;
    case 2:
      cairo_move_to(cr, 3.8, 7.6);
      cairo_curve_to(cr, 4.6, 3.2, 12.4, 2.8, 12.3, 8.2);
      cairo_curve_to(cr, 12.1, 12.2, 6.2, 16.0, 3.6, 21.8);
      cairo_line_to(cr, 12.6, 21.8);
      break;
    case 3:
      cairo_arc(cr, 8, 7.6, 4.3, -0.9 * M_PI, 0.5 * M_PI);
      // A new sub-path keeps cairo from joining the two arcs with a straight line. The upper bowl
      // ends at y 7.6 + 4.3 = 11.9 and the lower starts at 16.9 - 4.9 = 12.0, so they meet at the
      // waist.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 8, 16.9, 4.9, -0.5 * M_PI, 0.9 * M_PI);
      break;
    case 4:
      cairo_move_to(cr, 10.6, 21.8);
      cairo_line_to(cr, 10.6, 3.4);
      cairo_line_to(cr, 3.4, 16.0);
      cairo_line_to(cr, 12.8, 16.0);
      break;
    case 5:
      cairo_move_to(cr, 12.4, 3.6);
      cairo_line_to(cr, 4.8, 3.6);
      cairo_line_to(cr, 4.3, 11.2);
      cairo_curve_to(cr, 9.0, 8.8, 13.0, 11.2, 12.8, 16.2);
      cairo_curve_to(cr, 12.6, 21.6, 6.2, 23.2, 3.4, 19.6);
      break;
    case 6:
      cairo_move_to(cr, 11.6, 4.0);
      cairo_curve_to(cr, 6.0, 1.8, 3.2, 9.0, 3.4, 16.6);
      // Without this break the stem's end at x 3.4 would be joined to the bowl's start at x 12.8,
      // a bar across the 6.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 8.1, 16.9, 4.7, 0, 2 * M_PI);
      break;
    case 7:
      cairo_move_to(cr, 3.4, 3.6);
      cairo_line_to(cr, 12.7, 3.6);
      cairo_line_to(cr, 6.6, 21.8);
      break;
    case 8:
      cairo_arc(cr, 8, 7.7, 4.1, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 8, 17.0, 4.8, 0, 2 * M_PI);
      break;
    default:
      cairo_arc(cr, 7.9, 8.2, 4.7, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      // Starts on the loop's rightmost point, 7.9 + 4.7 = 12.6, so the tail grows out of it.
      cairo_move_to(cr, 12.6, 8.2);
      cairo_curve_to(cr, 12.9, 15.0, 11.0, 21.4, 4.4, 21.8);
      break;
  }
}

DrawFn digit(int d) {
  return [d](cairo_t* cr, double w, double h) {
    // The 1 has its own box 7 wide with its stem at 3.5, the middle; divided by 16 it would be
    // squeezed to under half its width.
    cairo_scale(cr, w / (d == 1 ? 7.0 : 16.0), h / 25.0);
    strokeGlyph(
        cr, [&] { digitPath(cr, d); }, 3.4, 1.0);
  };
}

void board(cairo_t* cr, double w, double h) {
  double lw = kLine;
  cairo_new_path(cr);
  roundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, kRadius * 1.6);
  vgrad(cr, 0, h, lighter(kBoard, 0.15), darker(kBoard, 0.15));
  cairo_fill_preserve(cr);
  strokeInk(cr, lw * 1.4);
  // The question strip, centred on the line the sum is written on.
  double q = h * 0.25, half = h * 0.13;
  cairo_new_path(cr);
  roundRect(cr, 12, q - half, w - 24, 2 * half, kRadius);
  fillInk(cr, kSlate, lw);
  // A bat on the rim, a web in the bottom corner.
  bat(cr, 36, q - half - 5, 26, kInk, true);
  cobweb(cr, w - lw * 2, h - lw * 2, 34, M_PI, 1.5 * M_PI, 0.35);
  shine(cr, w * 0.3, 10, w * 0.25, 5, 0.25);
}

// The parents' corner: the gate's board with a slate strip behind each row of settings.
void cornerBoard(cairo_t* cr, double w, double h) {
  double lw = kLine;
  cairo_new_path(cr);
  roundRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, kRadius * 1.6);
  vgrad(cr, 0, h, lighter(kBoard, 0.15), darker(kBoard, 0.15));
  cairo_fill_preserve(cr);
  strokeInk(cr, lw * 1.4);
  for (int row = 0; row < 5; ++row) {
    // Row centres fall at 38, 80, 122, 164 and 206 whatever the board's height; strips 34 tall
    // leave gaps of 8, and the last ends at 223, inside the 240 registered below.
    const double y = 38 + row * 42;
    cairo_new_path(cr);
    roundRect(cr, 14, y - 17, w - 28, 34, kRadius);
    color(cr, kSlate, 0.16);
    cairo_fill(cr);
  }
  bat(cr, w - 60, 9, 26, kInk, true);
  cobweb(cr, lw * 2, h - lw * 2, 34, 1.5 * M_PI, 2 * M_PI, 0.35);
  shine(cr, w * 0.3, 10, w * 0.25, 5, 0.25);
}

void key(cairo_t* cr, double w, double h) { squareButton(cr, 0, 0, w, h, kRadius, kKey); }

}  // namespace

void addGateArt(Registry& r) {
  add(r, kParent, "calc_base", 250, 260, board);
  add(r, kParent, "parents_board", 320, 240, cornerBoard);
  add(r, kParent, "calc_numBase", 62, 46, inset(key));
  // Registered apart from the loop because its width of 7 must match the narrow box in digit().
  add(r, kNumber, "calc_num1", 7, 25, inset(digit(1)));
  for (int d = 2; d <= 9; ++d)
    add(r, kNumber, "calc_num" + std::to_string(d), 16, 25, inset(digit(d)));
  add(r, kNumber, "calc_add", 24, 30, [](cairo_t* cr, double w, double h) {
    glyph(
        cr, [&] { plusPath(cr, w / 2, h / 2, w - 6, 0.3); }, 1.1, kPumpkin);
  });
  add(r, kNumber, "calc_equivalent", 24, 15, [](cairo_t* cr, double w, double h) {
    glyph(
        cr,
        [&] {
          // At a height of 15 the bars span 2.3 to 6.3 and 8.7 to 12.7, even about the middle with
          // a gap of 2.4.
          roundRect(cr, 2, h / 2 - 5.2, w - 4, 4, 1.6);
          roundRect(cr, 2, h / 2 + 1.2, w - 4, 4, 1.6);
        },
        1.1, kPumpkin);
  });
}

}  // namespace art::ui
