// Outline tracing: blocks of coarseness x coarseness texels, their boundary followed edge by edge,
// corners cut at the edge midpoints, straight runs merged.
#include "engine/media/outline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"

namespace eng {

namespace {

struct Edge {
  int x0, y0, x1, y1;
  bool used = false;
};

inline long long key(int x, int y) {
  return (static_cast<long long>(x) << 32) ^ static_cast<uint32_t>(y);
}

}  // namespace

std::vector<double> traceOutline(const PixelImage& img, int coarseness, Box region) {
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() < size_t(img.w) * img.h) return {};
  int c = std::max(1, coarseness);
  int rx0 = 0, ry0 = 0, rx1 = img.w, ry1 = img.h;
  if (!region.empty()) {
    rx0 = std::clamp(static_cast<int>(std::floor(region.xMin)), 0, img.w);
    ry0 = std::clamp(static_cast<int>(std::floor(region.yMin)), 0, img.h);
    rx1 = std::clamp(static_cast<int>(std::ceil(region.xMax)), 0, img.w);
    ry1 = std::clamp(static_cast<int>(std::ceil(region.yMax)), 0, img.h);
  }
  int rw = rx1 - rx0, rh = ry1 - ry0;
  if (rw <= 0 || rh <= 0) return {};
  int gw = (rw + c - 1) / c, gh = (rh + c - 1) / c;

  // A block is solid when at least half of its texels are opaque.
  std::vector<uint8_t> solid(size_t(gw) * gh, 0);
  for (int by = 0; by < gh; ++by) {
    for (int bx = 0; bx < gw; ++bx) {
      int x0 = rx0 + bx * c, y0 = ry0 + by * c;
      int x1 = std::min(rx1, x0 + c), y1 = std::min(ry1, y0 + c);
      int opaque = 0, all = (x1 - x0) * (y1 - y0);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) opaque += (img.rgba[size_t(y) * img.w + x] >> 24) >= 128;
      solid[size_t(by) * gw + bx] = 2 * opaque >= all && opaque > 0;
    }
  }
  // Block-grid lines to texels; the last column and row may be narrower than the others.
  auto texX = [&](int g) { return std::min(double(g) * c, double(rw)); };
  auto texY = [&](int g) { return std::min(double(g) * c, double(rh)); };
  auto at = [&](int bx, int by) {
    return bx >= 0 && by >= 0 && bx < gw && by < gh && solid[size_t(by) * gw + bx];
  };

  // Boundary edges on the block grid, clockwise on screen (solid on the right going along).
  std::vector<Edge> edges;
  for (int by = 0; by < gh; ++by) {
    for (int bx = 0; bx < gw; ++bx) {
      if (!at(bx, by)) continue;
      if (!at(bx, by - 1)) edges.push_back({bx, by, bx + 1, by});
      if (!at(bx + 1, by)) edges.push_back({bx + 1, by, bx + 1, by + 1});
      if (!at(bx, by + 1)) edges.push_back({bx + 1, by + 1, bx, by + 1});
      if (!at(bx - 1, by)) edges.push_back({bx, by + 1, bx, by});
    }
  }
  if (edges.empty()) return {};
  std::unordered_multimap<long long, size_t> from;
  from.reserve(edges.size() * 2);
  for (size_t i = 0; i < edges.size(); ++i) from.emplace(key(edges[i].x0, edges[i].y0), i);

  std::vector<Point> best;
  double bestArea = 0;
  for (size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    std::vector<Point> loop;
    size_t cur = start;
    while (!edges[cur].used) {
      Edge& e = edges[cur];
      e.used = true;
      loop.push_back({(texX(e.x0) + texX(e.x1)) * 0.5, (texY(e.y0) + texY(e.y1)) * 0.5});
      int dx = e.x1 - e.x0, dy = e.y1 - e.y0;
      // Where two blocks touch only at a corner, turn right: they stay separate shapes.
      size_t next = edges.size();
      int bestTurn = -2;
      auto range = from.equal_range(key(e.x1, e.y1));
      for (auto it = range.first; it != range.second; ++it) {
        const Edge& n = edges[it->second];
        if (n.used && it->second != start) continue;
        int ndx = n.x1 - n.x0, ndy = n.y1 - n.y0;
        int cross = dx * ndy - dy * ndx;  // > 0: right turn on screen (y down)
        int turn = cross > 0 ? 1 : (cross == 0 ? 0 : -1);
        if (turn > bestTurn) {
          bestTurn = turn;
          next = it->second;
        }
      }
      if (next == edges.size()) break;
      cur = next;
    }
    if (loop.size() < 3) continue;
    double area = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
      const Point& a = loop[i];
      const Point& b = loop[(i + 1) % loop.size()];
      area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) > bestArea) {
      bestArea = std::abs(area);
      best = std::move(loop);
    }
  }

  // Drop points that lie on the line through their neighbours.
  bool changed = true;
  while (changed && best.size() > 3) {
    changed = false;
    for (size_t i = 0; i < best.size() && best.size() > 3; ++i) {
      const Point& a = best[(i + best.size() - 1) % best.size()];
      const Point& b = best[i];
      const Point& n = best[(i + 1) % best.size()];
      double cross = (b.x - a.x) * (n.y - b.y) - (b.y - a.y) * (n.x - b.x);
      if (std::abs(cross) < 1e-9) {
        best.erase(best.begin() + static_cast<long>(i));
        changed = true;
        --i;
      }
    }
  }
  std::vector<double> out;
  out.reserve(best.size() * 2);
  for (const Point& p : best) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

std::vector<double> tracePictureOutline(const std::string& path, int coarseness, Box region) {
  PictureVariant v = pictureVariant(path);
  if (v.fullPath.empty()) {
    print("Outline picture missing: " + path);
    return {};
  }
  auto img = loadPixels(v.fullPath);
  if (!img) return {};
  return traceOutline(*img, coarseness, region);
}

}  // namespace eng
