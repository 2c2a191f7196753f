// Buttons: round faces with a white glyph, in a colour that says what they do, one meaning per
// colour: green goes on, blue goes home, indigo goes to the levels, yellow turns (a page, or a
// tipped car back onto its wheels), orange tries again, red throws away (always with the bin),
// grey closes, purple works a tool or opens the gallery, teal makes a sound, pink takes a photo.
#include <cmath>

#include "ui_art.h"

namespace art::ui {

using namespace art::style;

namespace {

constexpr Rgb kGoColour{0.30, 0.78, 0.30};
constexpr Rgb kHomeColour{0.27, 0.55, 0.95};
constexpr Rgb kAgainColour{1.0, 0.55, 0.10};
constexpr Rgb kThrowColour{0.90, 0.22, 0.24};
constexpr Rgb kToolColour{0.58, 0.36, 0.85};
constexpr Rgb kPageColour{0.98, 0.74, 0.12};
constexpr Rgb kCloseColour{0.50, 0.52, 0.66};
constexpr Rgb kPhotoColour{0.95, 0.42, 0.62};
constexpr Rgb kMusicColour{0.15, 0.70, 0.72};
constexpr Rgb kLevelsColour{0.36, 0.30, 0.80};

// A round button filling w x h with its glyph drawn by `g` at the centre, `s` across.
DrawFn round(Rgb base, std::function<void(cairo_t*, double x, double y, double s)> g) {
  return [base, g](cairo_t* cr, double w, double h) {
    double r = std::min(w, h) / 2;
    roundButton(cr, w / 2, h / 2, r, base);
    g(cr, w / 2, h / 2 - r * 0.04, r * 1.0);
  };
}

double glyphLine(double s) { return std::max(0.9, s * 0.07); }

void homeGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { homePath(cr, x, y, s); }, glyphLine(s));
  cairo_new_path(cr);
  roundRect(cr, x - s * 0.09, y + s * 0.17, s * 0.18, s * 0.26, s * 0.04);
  color(cr, kGlow);
  cairo_fill(cr);
}

// A page arrow: a fat chevron, pointing right for `dir` 1 and left for -1.
void pageGlyph(cairo_t* cr, double x, double y, double s, int dir) {
  strokeGlyph(
      cr,
      [&] {
        cairo_move_to(cr, x - dir * s * 0.16, y - s * 0.34);
        cairo_line_to(cr, x + dir * s * 0.2, y);
        cairo_line_to(cr, x - dir * s * 0.16, y + s * 0.34);
      },
      s * 0.24, glyphLine(s));
}

void playGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { playPath(cr, x + s * 0.06, y, s * 0.9); }, glyphLine(s));
}

void replayGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { replayPath(cr, x, y, s); }, glyphLine(s));
}

void crossGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { crossPath(cr, x, y, s); }, glyphLine(s));
}

void trashGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { trashPath(cr, x, y, s); }, glyphLine(s));
  cairo_new_path(cr);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, x + i * s * 0.17, y - s * 0.05);
    cairo_line_to(cr, x + i * s * 0.14, y + s * 0.33);
  }
  strokeInk(cr, std::max(0.8, s * 0.06));
}

void cameraGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { cameraPath(cr, x, y, s); }, glyphLine(s));
  cairo_new_path(cr);
  circle(cr, x, y + s * 0.09, s * 0.24);
  fillInk(cr, kGlass, glyphLine(s));
  shine(cr, x - s * 0.06, y + s * 0.02, s * 0.1, s * 0.06, 0.8);
  cairo_new_path(cr);
  circle(cr, x + s * 0.34, y - s * 0.12, s * 0.06);
  color(cr, kGlow);
  cairo_fill(cr);
}

void pauseGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { pausePath(cr, x, y, s); }, glyphLine(s));
}

void noteGlyph(cairo_t* cr, double x, double y, double s) {
  glyph(
      cr, [&] { notePath(cr, x - s * 0.04, y, s); }, glyphLine(s));
}

// Putting a tipped car back on its wheels: a big, light car tipped over on its back end and an
// arrow over it showing the way it rolls back down onto its wheels.
void turnGlyph(cairo_t* cr, double x, double y, double s) {
  const double line = glyphLine(s);
  cairo_save(cr);
  cairo_translate(cr, x - s * 0.02, y + s * 0.2);
  cairo_rotate(cr, -0.6);
  auto body = [&] {
    roundRect(cr, -s * 0.34, -s * 0.06, s * 0.68, s * 0.2, s * 0.08);
    roundRect(cr, -s * 0.18, -s * 0.22, s * 0.36, s * 0.2, s * 0.08);
  };
  cairo_new_path(cr);
  body();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  strokeInk(cr, line * 2.4);
  cairo_new_path(cr);
  body();
  fillOnly(cr, kGhost);
  cairo_new_path(cr);
  roundRect(cr, -s * 0.12, -s * 0.17, s * 0.24, s * 0.11, s * 0.03);
  fillOnly(cr, kGlass);
  for (int i = -1; i <= 1; i += 2) {
    cairo_new_path(cr);
    circle(cr, i * s * 0.2, s * 0.15, s * 0.09);
    fillInk(cr, kTyre, line * 1.2);
  }
  cairo_restore(cr);
  // Clockwise over the top, from the raised end down to the ground.
  glyph(
      cr,
      [&] {
        ringArrowPath(cr, x, y + s * 0.16, s * 0.5, s * 0.37, -M_PI + 0.25, -0.55, 0.55, 1.5);
      },
      line);
}

void hornGlyph(cairo_t* cr, double x, double y, double s) {
  double h = s / 2;
  auto horn = [&] {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - h * 0.55, y - h * 0.16);
    cairo_line_to(cr, x + h * 0.05, y - h * 0.2);
    cairo_curve_to(cr, x + h * 0.25, y - h * 0.3, x + h * 0.4, y - h * 0.55, x + h * 0.5,
                   y - h * 0.7);
    cairo_line_to(cr, x + h * 0.5, y + h * 0.7);
    cairo_curve_to(cr, x + h * 0.4, y + h * 0.55, x + h * 0.25, y + h * 0.3, x + h * 0.05,
                   y + h * 0.2);
    cairo_line_to(cr, x - h * 0.55, y + h * 0.16);
    cairo_close_path(cr);
    circle(cr, x - h * 0.7, y, h * 0.26);
  };
  glyph(cr, horn, glyphLine(s), kGlow);
  cairo_new_path(cr);
  for (int i = 1; i <= 2; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + h * 0.5, y, h * (0.2 + 0.22 * i), -0.3 * M_PI, 0.3 * M_PI);
  }
  strokeGlyph(
      cr,
      [&] {
        for (int i = 1; i <= 2; ++i) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, x + h * 0.55, y, h * (0.2 + 0.22 * i), -0.28 * M_PI, 0.28 * M_PI);
        }
      },
      s * 0.07, glyphLine(s) * 0.7);
}

void parentGlyph(cairo_t* cr, double x, double y, double s) {
  // A grown-up holding a child's hand: two friendly heads and bodies.
  auto person = [&](double px, double py, double ps) {
    circle(cr, px, py - ps * 0.32, ps * 0.2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px - ps * 0.28, py + ps * 0.45);
    cairo_curve_to(cr, px - ps * 0.3, py - ps * 0.1, px + ps * 0.3, py - ps * 0.1, px + ps * 0.28,
                   py + ps * 0.45);
    cairo_close_path(cr);
  };
  glyph(
      cr,
      [&] {
        person(x - s * 0.14, y - s * 0.02, s * 0.72);
        person(x + s * 0.24, y + s * 0.1, s * 0.48);
      },
      glyphLine(s));
}

// The level select screen in small: three tombstones apart on a strip of grass, each with its
// star above.
void levelsGlyph(cairo_t* cr, double x, double y, double s) {
  const double left[] = {-0.47, -0.13, 0.23}, top[] = {-0.02, -0.12, -0.02};
  const double width[] = {0.24, 0.26, 0.24};
  glyph(
      cr,
      [&] {
        for (int i = 0; i < 3; ++i)
          tombstonePath(cr, x + left[i] * s, y + top[i] * s, width[i] * s, (0.3 - top[i]) * s);
      },
      glyphLine(s));
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    const double cx = x + (left[i] + width[i] / 2) * s, cy = y + (top[i] + 0.14) * s;
    cairo_move_to(cr, cx - s * 0.05, cy);
    cairo_line_to(cr, cx + s * 0.05, cy);
    cairo_move_to(cr, cx, cy - s * 0.06);
    cairo_line_to(cr, cx, cy + s * 0.07);
    strokeInk(cr, glyphLine(s) * 0.9, kStoneDark);
    sparkle(cr, cx, y + (top[i] - 0.16) * s, s * 0.09, kGlow);
  }
  cairo_new_path(cr);
  roundRect(cr, x - s * 0.5, y + s * 0.26, s * 1.0, s * 0.1, s * 0.04);
  fillInk(cr, kNightGrass, glyphLine(s));
}

void galleryGlyph(cairo_t* cr, double x, double y, double s) {
  // A little framed picture of a car on a hill.
  cairo_new_path(cr);
  roundRect(cr, x - s * 0.42, y - s * 0.34, s * 0.84, s * 0.68, s * 0.08);
  fillInk(cr, kWood, glyphLine(s) * 1.4);
  cairo_new_path(cr);
  roundRect(cr, x - s * 0.32, y - s * 0.24, s * 0.64, s * 0.48, s * 0.04);
  vgrad(cr, y - s * 0.24, y + s * 0.24, kNight, kDusk);
  cairo_fill(cr);
  cairo_new_path(cr);
  circle(cr, x + s * 0.18, y - s * 0.1, s * 0.07);
  color(cr, kMoon);
  cairo_fill(cr);
  cairo_new_path(cr);
  roundRect(cr, x - s * 0.22, y + s * 0.0, s * 0.3, s * 0.1, s * 0.04);
  roundRect(cr, x - s * 0.14, y - s * 0.07, s * 0.15, s * 0.09, s * 0.04);
  fillOnly(cr, kRed);
  for (int i = 0; i < 2; ++i) {
    cairo_new_path(cr);
    circle(cr, x - s * 0.16 + i * s * 0.18, y + s * 0.11, s * 0.045);
    fillOnly(cr, kInk);
  }
  cairo_new_path(cr);
  roundRect(cr, x - s * 0.32, y + s * 0.15, s * 0.64, s * 0.09, s * 0.02);
  fillOnly(cr, kNightGrass);
}

}  // namespace

void addButtonArt(Registry& r) {
  // Designer corners: the page arrows step between the designer's pages; leaving (home) and
  // saving (go) take their place on the first and the last page.
  add(r, kDraw, "draw_home1", 50, 50,
      round(kPageColour, [](cairo_t* cr, double x, double y, double s) {
        pageGlyph(cr, x - s * 0.04, y, s, -1);
      }));
  add(r, kDraw, "draw_home", 50, 50, round(kHomeColour, homeGlyph));
  add(r, kDraw, "draw_next1", 50, 50,
      round(kPageColour, [](cairo_t* cr, double x, double y, double s) {
        pageGlyph(cr, x + s * 0.04, y, s, 1);
      }));
  add(r, kDraw, "draw_next", 50, 50, round(kGoColour, playGlyph));

  // Sticker tools: small enough for a 30-unit bar.
  add(r, kDraw, "control_scale_big", 28, 28,
      round(kToolColour, [](cairo_t* cr, double x, double y, double s) {
        glyph(
            cr, [&] { plusPath(cr, x, y, s * 1.1, 0.36); }, glyphLine(s) * 1.2);
      }));
  add(r, kDraw, "control_scale_small", 28, 28,
      round(kToolColour, [](cairo_t* cr, double x, double y, double s) {
        glyph(
            cr, [&] { minusPath(cr, x, y, s * 1.1, 0.36); }, glyphLine(s) * 1.2);
      }));
  // Turns the sticker anticlockwise: the arrow runs round to the left (the game mirrors it for
  // the other way).
  add(r, kDraw, "control_rota", 28, 28,
      round(kToolColour, [](cairo_t* cr, double x, double y, double s) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, -1, 1);
        glyph(
            cr, [&] { replayPath(cr, 0, 0, s * 1.2); }, glyphLine(s) * 1.2);
        cairo_restore(cr);
      }));
  add(r, kDraw, "control_delete", 28, 28,
      round(kThrowColour,
            [](cairo_t* cr, double x, double y, double s) { trashGlyph(cr, x, y, s * 1.1); }));

  // Driving screen.
  add(r, kPlay, "pause_pause", 44, 44,
      round(kToolColour,
            [](cairo_t* cr, double x, double y, double s) { pauseGlyph(cr, x, y, s * 0.85); }));
  // Shown while the music is off: a silenced note; pressing it brings the music back.
  add(r, kPlay, "closeMusic1", 44, 44,
      round(mix(kMusicColour, kStone, 0.6), [](cairo_t* cr, double x, double y, double s) {
        noteGlyph(cr, x, y, s * 0.85);
        strokeGlyph(
            cr,
            [&] {
              cairo_move_to(cr, x - s * 0.42, y - s * 0.42);
              cairo_line_to(cr, x + s * 0.42, y + s * 0.42);
            },
            s * 0.13, glyphLine(s), kRed);
      }));
  add(r, kPlay, "closeMusic2", 44, 44,
      round(kMusicColour,
            [](cairo_t* cr, double x, double y, double s) { noteGlyph(cr, x, y, s * 0.85); }));
  add(r, kPlay, "turn", 56, 56, round(kPageColour, [](cairo_t* cr, double x, double y, double s) {
        turnGlyph(cr, x, y, s * 1.3);
      }));
  add(r, kPlay, "horn", 56, 56, round(kMusicColour, [](cairo_t* cr, double x, double y, double s) {
        hornGlyph(cr, x - s * 0.05, y, s * 0.95);
      }));

  // Win and pause overlays, the fail banner.
  // The overlays' way out leads to level select, not home: the levels' own sign.
  add(r, kStatus, "win_home", 48, 48, round(kLevelsColour, levelsGlyph));
  add(r, kStatus, "win_restart", 48, 48, round(kAgainColour, replayGlyph));
  add(r, kStatus, "win_next", 48, 48, round(kGoColour, playGlyph));
  add(r, kStatus, "fail_replay", 54, 54, round(kAgainColour, replayGlyph));
  add(r, kStatus, "pause_replay", 64, 64, round(kAgainColour, replayGlyph));
  add(r, kStatus, "pause_home", 64, 64, round(kLevelsColour, levelsGlyph));
  add(r, kStatus, "pause_resume", 64, 64, round(kGoColour, playGlyph));

  // Menus.
  add(r, kCommon, "scene_home", 42, 42, round(kHomeColour, homeGlyph));
  add(r, kGallery, "gallery_trash", 42, 42, round(kThrowColour, trashGlyph));
  // Closes the bin or the camera: grey, as it throws nothing away.
  add(r, kGallery, "gallery_delete", 42, 42,
      round(kCloseColour,
            [](cairo_t* cr, double x, double y, double s) { crossGlyph(cr, x, y, s * 0.85); }));
  add(r, kGallery, "gallery_camera", 42, 42, round(kPhotoColour, cameraGlyph));
  add(r, kGallery, "item_trash", 30, 30,
      round(kThrowColour,
            [](cairo_t* cr, double x, double y, double s) { trashGlyph(cr, x, y, s * 1.12); }));
  add(r, kGallery, "item_camera", 30, 30,
      round(kPhotoColour,
            [](cairo_t* cr, double x, double y, double s) { cameraGlyph(cr, x, y, s * 1.12); }));
  // Closes the parents' panel.
  add(r, kParent, "delete", 32, 32,
      round(kCloseColour,
            [](cairo_t* cr, double x, double y, double s) { crossGlyph(cr, x, y, s * 0.85); }));

  // Home screen: the big start button with a glowing rim, gallery and parents.
  add(r, kHome, "cover_start", 96, 96, [](cairo_t* cr, double w, double h) {
    double x = w / 2, y = h / 2, R = w / 2;
    cairo_new_path(cr);
    circle(cr, x, y, R - 1);
    rgrad(cr, x, y, R * 0.7, R, kGlow, kGlow, 0.8, 0);
    cairo_fill(cr);
    roundButton(cr, x, y, R * 0.86, kGoColour);
    playGlyph(cr, x + R * 0.04, y - R * 0.04, R * 0.95);
    sparkle(cr, x + R * 0.62, y - R * 0.6, R * 0.16, kWhite);
    sparkle(cr, x - R * 0.7, y + R * 0.5, R * 0.1, kGlow);
  });
  add(r, kHome, "cover_gallery", 52, 52, [](cairo_t* cr, double w, double h) {
    squareButton(cr, 0, 0, w, h, kRadius, kToolColour);
    galleryGlyph(cr, w / 2, h / 2 - 1.5, w * 0.78);
  });
  // Level select's way to the gallery wears the gallery's own sign.
  add(r, kLevel, "level_gallery", 48, 48, [](cairo_t* cr, double w, double h) {
    squareButton(cr, 0, 0, w, h, kRadius, kToolColour);
    galleryGlyph(cr, w / 2, h / 2 - 1.5, w * 0.78);
  });
  add(r, kHome, "cover_parent", 46, 46, [](cairo_t* cr, double w, double h) {
    squareButton(cr, 0, 0, w, h, kRadius * 0.9, mix(kHomeColour, kStone, 0.45));
    parentGlyph(cr, w / 2, h / 2 - 1, w * 0.62);
  });

  // The parents' corner: switches that show what is on, with a red stroke when it is off.
  auto struck = [](std::function<void(cairo_t*, double, double, double)> g) {
    return [g](cairo_t* cr, double x, double y, double s) {
      g(cr, x, y, s);
      strokeGlyph(
          cr,
          [&] {
            cairo_move_to(cr, x - s * 0.42, y - s * 0.42);
            cairo_line_to(cr, x + s * 0.42, y + s * 0.42);
          },
          s * 0.13, glyphLine(s), kRed);
    };
  };
  auto note = [](cairo_t* cr, double x, double y, double s) { noteGlyph(cr, x, y, s * 0.85); };
  auto horn = [](cairo_t* cr, double x, double y, double s) { hornGlyph(cr, x, y, s * 0.9); };
  add(r, kParent, "parents_music_on", 40, 40, round(kMusicColour, note));
  add(r, kParent, "parents_music_off", 40, 40, round(mix(kMusicColour, kStone, 0.6), struck(note)));
  add(r, kParent, "parents_sound_on", 40, 40, round(kMusicColour, horn));
  add(r, kParent, "parents_sound_off", 40, 40, round(mix(kMusicColour, kStone, 0.6), struck(horn)));
  add(r, kParent, "parents_volume_down", 30, 30,
      round(kMusicColour, [](cairo_t* cr, double x, double y, double s) {
        glyph(
            cr, [&] { minusPath(cr, x, y, s * 0.9); }, glyphLine(s));
      }));
  add(r, kParent, "parents_volume_up", 30, 30,
      round(kMusicColour, [](cairo_t* cr, double x, double y, double s) {
        glyph(
            cr, [&] { plusPath(cr, x, y, s * 0.9); }, glyphLine(s));
      }));
  for (bool lit : {true, false}) {
    add(r, kParent, lit ? "parents_volume_lit" : "parents_volume_dim", 12, 24,
        [lit](cairo_t* cr, double w, double h) {
          cairo_new_path(cr);
          roundRect(cr, 2.5, 2.5, w - 5, h - 5, 3);
          fillInk(cr, lit ? kGlow : kStoneDark, 1.6);
        });
  }
  // The maker's site: a globe, for a grown-up's tool.
  add(r, kParent, "parents_web", 40, 40,
      round(kToolColour, [](cairo_t* cr, double x, double y, double s) {
        const double g = s * 0.4;
        strokeGlyph(
            cr,
            [&] {
              circle(cr, x, y, g);
              cairo_new_sub_path(cr);
              ellipse(cr, x, y, g * 0.45, g);
              cairo_move_to(cr, x - g, y);
              cairo_line_to(cr, x + g, y);
              cairo_move_to(cr, x - g * 0.86, y - g * 0.5);
              cairo_line_to(cr, x + g * 0.86, y - g * 0.5);
              cairo_move_to(cr, x - g * 0.86, y + g * 0.5);
              cairo_line_to(cr, x + g * 0.86, y + g * 0.5);
            },
            s * 0.07, glyphLine(s));
      }));
  // Starting the levels again puts the child back at level 1; the second question throws the
  // stars away, so it carries the bin.
  add(r, kParent, "parents_restart", 40, 40, round(kAgainColour, replayGlyph));
  add(r, kParent, "parents_restart_yes", 40, 40, round(kThrowColour, trashGlyph));
}

}  // namespace art::ui
