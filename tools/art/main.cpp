// art_gen <res dir> <contact sheet png>: draws every picture at 1x and its "-hd" twin at 2x, and
// a contact sheet of every catalogue key at its logical size for people to look at.
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "art.h"

namespace {

namespace fs = std::filesystem;

int texels(double logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

cairo_surface_t* render(const art::Picture& p, double scale) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texels(p.w, scale), texels(p.h, scale));
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  p.draw(cr, p.w, p.h);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  if (p.multiply) {
    // Multiply blending at half opacity scales what lies beneath by colour + 1 - coverage / 2,
    // so a texel stores as its colour what was drawn there times its coverage: black drawn
    // darkens by half its coverage, white drawn lightens by as much, and an empty texel leaves
    // the picture alone.
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
        const uint32_t a = row[x] >> 24;
        uint32_t out = a << 24;
        for (int shift = 0; shift <= 16; shift += 8) {
          const uint32_t premultiplied = (row[x] >> shift) & 0xFF;
          // The file stores colour unpremultiplied: keep it from rounding above the coverage.
          out |= std::min((premultiplied * a + 127) / 255, a * a / 255) << shift;
        }
        row[x] = out;
      }
    }
    cairo_surface_mark_dirty(s);
  }
  return s;
}

std::string hdName(const std::string& file) {
  fs::path p(file);
  return (p.parent_path() / (p.stem().string() + "-hd" + p.extension().string())).string();
}

bool write(cairo_surface_t* s, const fs::path& path) {
  fs::create_directories(path.parent_path());
  return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Every keyed picture at its logical size on a checkered ground, each with its key underneath.
bool writeContactSheet(const art::Registry& reg, const std::vector<cairo_surface_t*>& base,
                       const std::string& out) {
  const double kSheetW = 1800, kPad = 10, kLabel = 14;
  struct Cell {
    size_t i;
    double x, y, w;
  };
  std::vector<Cell> cells;
  double x = kPad, y = kPad, rowH = 0;
  for (size_t i = 0; i < reg.size(); ++i) {
    if (reg[i].key.empty()) continue;
    double w = std::max(reg[i].w, 7.0 * reg[i].key.size());
    if (x + w + kPad > kSheetW && x > kPad) {
      x = kPad;
      y += rowH + kLabel + kPad;
      rowH = 0;
    }
    cells.push_back({i, x, y, w});
    x += w + kPad;
    rowH = std::max(rowH, reg[i].h);
  }
  double sheetH = y + rowH + kLabel + kPad;
  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, (int)kSheetW, (int)std::ceil(sheetH));
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (const Cell& c : cells) {
    const art::Picture& p = reg[c.i];
    for (double cy = 0; cy < p.h; cy += 8) {
      for (double cx = 0; cx < p.w; cx += 8) {
        bool dark = (static_cast<int>(cx / 8) + static_cast<int>(cy / 8)) % 2;
        cairo_rectangle(cr, c.x + cx, c.y + cy, std::min(8.0, p.w - cx), std::min(8.0, p.h - cy));
        cairo_set_source_rgb(cr, dark ? 0.62 : 0.70, dark ? 0.62 : 0.70, dark ? 0.66 : 0.74);
        cairo_fill(cr);
      }
    }
    cairo_set_source_surface(cr, base[c.i], c.x, c.y);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, c.x, c.y + p.h + 11);
    cairo_show_text(cr, p.key.c_str());
  }
  cairo_destroy(cr);
  bool ok = write(sheet, out);
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: art_gen <res dir> <contact sheet png>\n");
    return 2;
  }
  const fs::path res = argv[1];
  art::Registry reg;
  art::addInterfaceArt(reg);
  art::addVehicleArt(reg);

  std::set<std::string> files;
  for (const art::Picture& p : reg) {
    if (!files.insert(p.file).second) {
      std::fprintf(stderr, "art_gen: two pictures write %s\n", p.file.c_str());
      return 1;
    }
    if (p.w < 1 || p.h < 1 || p.w != std::round(p.w) || p.h != std::round(p.h) || !p.draw) {
      std::fprintf(stderr, "art_gen: %s needs a whole logical size and a drawing\n",
                   p.file.c_str());
      return 1;
    }
  }

  std::vector<cairo_surface_t*> base(reg.size(), nullptr);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto worker = [&] {
    for (size_t i = next++; i < reg.size(); i = next++) {
      const art::Picture& p = reg[i];
      cairo_surface_t* lo = render(p, 1);
      cairo_surface_t* hd = render(p, 2);
      if (!write(lo, res / p.file) || !write(hd, res / hdName(p.file))) {
        std::fprintf(stderr, "art_gen: cannot write %s\n", p.file.c_str());
        failed = true;
      }
      cairo_surface_destroy(hd);
      base[i] = lo;
    }
  };
  unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  bool ok = !failed && writeContactSheet(reg, base, argv[2]);
  for (cairo_surface_t* s : base) cairo_surface_destroy(s);
  if (!ok) return 1;
  std::printf("art_gen: %zu pictures\n", reg.size());
  return 0;
}
