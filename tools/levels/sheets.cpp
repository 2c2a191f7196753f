// Shelf packing of the pieces onto their sheets, drawn with cairo at four texels a unit.
#include "sheets.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "plist_writer.h"

namespace levels {

namespace {

using nlohmann::json;

// Packs each sheet's pieces in rows, tallest first, then draws each piece into its frame and
// describes the result as a property list. Packing has to finish before drawing, because the image
// can only be created once its height is known. The frames stored by sprite name link the steps:
// drawing, the document and later users of the image all read the same rectangles.
constexpr int kGap = 8;  // texels between frames, so no frame bleeds into its neighbour

int texels(double units) { return static_cast<int>(std::lround(units * kTexelsPerUnit)); }

// Gives origin and then size, such as "{{8, 8}, {800, 256}}" for a road strip packed first.
std::string rectText(const Frame& f) {
  return "{{" + std::to_string(f.x) + ", " + std::to_string(f.y) + "}, {" + std::to_string(f.w) +
         ", " + std::to_string(f.h) + "}}";
}

}  // namespace

std::string sheetDocumentName(const std::string& sheet) { return sheet + ".pxs"; }

std::vector<Sheet> drawSheets() {
  std::vector<Sheet> out;
  for (const auto& name : sheetNames()) {
    Sheet s;
    s.name = name;
    std::vector<const Piece*> list;
    for (const auto& p : pieces())
      if (p.sheet == name) list.push_back(&p);
    // With the tallest first, little height is wasted in a row. The stable sort keeps equal
    // heights in table order, so the layout is the same on every run.
    std::stable_sort(list.begin(), list.end(),
                     [](const Piece* a, const Piece* b) { return a->h > b->h; });
    int width = 512;
    // The widest piece must fit a row by itself. A road strip is 800 texels, so its sheet becomes
    // 816 wide; two such strips take a row each, at y 8 and 272, and the sheet ends up 536 high.
    for (const Piece* p : list) width = std::max(width, texels(p->w) + 2 * kGap);
    int x = kGap, y = kGap, rowH = 0;
    for (const Piece* p : list) {
      Frame f{0, 0, texels(p->w), texels(p->h)};
      if (x + f.w + kGap > width) {
        x = kGap;
        y += rowH + kGap;
        rowH = 0;
      }
      f.x = x;
      f.y = y;
      x += f.w + kGap;
      rowH = std::max(rowH, f.h);
      s.frames[p->name] = f;
    }
    s.texW = width;
    s.texH = y + rowH + kGap;
    s.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.texW, s.texH);
    cairo_t* cr = cairo_create(s.image);
    for (const Piece* p : list) {
      const Frame& f = s.frames[p->name];
      cairo_save(cr);
      // The clip is set in texels, before the scale, and stops a piece from painting over its
      // neighbours. The restore after drawing undoes clip, origin and scale for the next piece.
      cairo_rectangle(cr, f.x, f.y, f.w, f.h);
      cairo_clip(cr);
      cairo_translate(cr, f.x, f.y);
      cairo_scale(cr, kTexelsPerUnit, kTexelsPerUnit);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      p->draw(cr, p->w, p->h);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing, so the pixels can be read from the surface directly.
    cairo_surface_flush(s.image);
    out.push_back(std::move(s));
  }
  return out;
}

// The surfaces are plain pointers, so copies of a Sheet share one image and only one of them may
// be freed. Clearing the list makes a second call harmless.
void freeSheets(std::vector<Sheet>& sheets) {
  for (auto& s : sheets)
    if (s.image) cairo_surface_destroy(s.image);
  sheets.clear();
}

std::string sheetDocument(const Sheet& s) {
  json sprites = json::object();
  for (const auto& [name, f] : s.frames)
    sprites[name] = {{"TextureProperties", {{"Frame", rectText(f)}, {"Name", name}}}};
  json sheet = {{"SheetName", s.name},
                {"SheetImage", s.name + ".png"},
                {"NpotSize", "{" + std::to_string(s.texW) + ", " + std::to_string(s.texH) + "}"},
                {"Sheet_Sprites_Info", sprites}};
  json animations = json::array();
  if (s.frames.count("owl1") && s.frames.count("owl2")) {
    // The delays 28, 2, 3 and 2 add up to 35 units, or 3.5 a loop at 0.1 a unit: a long stare,
    // then two quick blinks.
    auto frame = [](const char* name, double units) {
      return json{{"spriteframe", name}, {"delayPerUnit", units}};
    };
    animations.push_back({{"UniqueName", kOwlBlink},
                          {"SheetName", s.name},
                          {"SheetImage", s.name + ".png"},
                          {"DelayPerUnit", 0.1},
                          {"Loop", true},
                          {"Repetitions", 0},
                          {"RestoreOriginalFrame", false},
                          {"StartAtLaunch", true},
                          {"Frames", json::array({frame("owl1", 28), frame("owl2", 2),
                                                  frame("owl1", 3), frame("owl2", 2)})}});
  }
  return plistDocument({{"SHEETS_INFO", json::array({sheet})}, {"PX_ANIMATIONS_LIST", animations}});
}

}  // namespace levels
