// Car assembly from a stored design: body, floor, wheels, stickers, their bodies and joints.
#include "game/scene/helper/create_car.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/display/sprite.h"   // Required for: eng::Sprite (animated stickers)
#include "engine/files/folders.h"    // Required for: the documents folder
#include "engine/media/outline.h"    // Required for: sticker outlines
#include "engine/media/picture.h"    // Required for: picture variants
#include "engine/media/polygon.h"    // Required for: triangulating sticker outlines
#include "engine/runtime/runtime.h"  // Required for: eng::print
#include "game/globals.h"
#include "game/libs/helper.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/table_list.h"

using nlohmann::json;

namespace {

const char* kStickerFolder = "assets/images/drawUI/paster/";

const json* member(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

double number(const json& j, const char* key, double def) {
  const json* m = member(j, key);
  if (!m || !m->is_number()) return def;
  double v = m->get<double>();
  return std::isfinite(v) ? v : def;
}

std::string text(const json& j, const char* key) {
  const json* m = member(j, key);
  return m && m->is_string() ? m->get<std::string>() : std::string();
}

bool flag(const json& j, const char* key, bool def) {
  const json* m = member(j, key);
  return m && m->is_boolean() ? m->get<bool>() : def;
}

eng::Filter readFilter(const json& j) {
  eng::Filter f;
  f.groupIndex = CreateCar::headFilter;
  const json* m = member(j, "filter");
  if (!m || !m->is_object()) return f;
  f.groupIndex =
      static_cast<int16_t>(std::clamp(number(*m, "groupIndex", f.groupIndex), -32768.0, 32767.0));
  f.categoryBits =
      static_cast<uint16_t>(std::clamp(number(*m, "categoryBits", f.categoryBits), 0.0, 65535.0));
  f.maskBits = static_cast<uint16_t>(std::clamp(number(*m, "maskBits", f.maskBits), 0.0, 65535.0));
  return f;
}

eng::Point unscaledSize(const eng::DisplayObject& o) {
  if (auto* img = dynamic_cast<const eng::Image*>(&o)) return {img->width, img->height};
  eng::Box b = o.localBounds();
  return {b.width(), b.height()};
}

eng::ObjectPtr picture(const std::string& key) { return Image ? Image->createImage(key) : nullptr; }

// The box (xMin, yMin, xMax, yMax) of a cell whose four corners make an axis-aligned rectangle.
bool asRect(const std::vector<double>& s, eng::Box* out) {
  if (s.size() != 8) return false;
  eng::Box b;
  for (size_t i = 0; i < 8; i += 2) b.add(eng::Point{s[i], s[i + 1]});
  const double eps = 1e-6;
  for (size_t i = 0; i < 8; i += 2) {
    bool onX = std::abs(s[i] - b.xMin) < eps || std::abs(s[i] - b.xMax) < eps;
    bool onY = std::abs(s[i + 1] - b.yMin) < eps || std::abs(s[i + 1] - b.yMax) < eps;
    if (!onX || !onY) return false;
  }
  if (b.width() < eps || b.height() < eps) return false;
  *out = b;
  return true;
}

std::vector<double> rectShape(const eng::Box& b) {
  // Lower-left, upper-left, upper-right, lower-right, as the designer stores cells.
  return {b.xMin, b.yMax, b.xMin, b.yMin, b.xMax, b.yMin, b.xMax, b.yMax};
}

// One joined box in the making, with what every cell in it shares.
struct Run {
  eng::Box box;
  double bounce;
  bool isSensor;
  eng::Filter filter;
};

auto sameKind(const Run& a, const Run& b) {
  return a.bounce == b.bounce && a.isSensor == b.isSensor &&
         a.filter.groupIndex == b.filter.groupIndex &&
         a.filter.categoryBits == b.filter.categoryBits && a.filter.maskBits == b.filter.maskBits;
}

// Ordered so that cells to be joined follow one another: by kind, then by `major` span.
std::vector<Run> joinAlong(std::vector<Run> runs, bool rows) {
  const double eps = 1e-6;
  auto key = [rows](const Run& r) {
    return std::make_tuple(r.bounce, r.isSensor, r.filter.groupIndex, r.filter.categoryBits,
                           r.filter.maskBits, rows ? r.box.yMin : r.box.xMin,
                           rows ? r.box.yMax : r.box.xMax, rows ? r.box.xMin : r.box.yMin);
  };
  std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) { return key(a) < key(b); });
  std::vector<Run> out;
  for (const Run& r : runs) {
    if (!out.empty()) {
      Run& last = out.back();
      bool sameSpan = rows ? std::abs(last.box.yMin - r.box.yMin) < eps &&
                                 std::abs(last.box.yMax - r.box.yMax) < eps
                           : std::abs(last.box.xMin - r.box.xMin) < eps &&
                                 std::abs(last.box.xMax - r.box.xMax) < eps;
      bool touching = rows ? std::abs(last.box.xMax - r.box.xMin) < eps
                           : std::abs(last.box.yMax - r.box.yMin) < eps;
      if (sameKind(last, r) && sameSpan && touching) {
        last.box.add(r.box);
        continue;
      }
    }
    out.push_back(r);
  }
  return out;
}

// Boxes of one kind and size in consecutive rows (columns when not `rows`), each shifted along the
// row by the same step of at most its width, are one slanted stroke of paint: they become one
// parallelogram through the middle of each step. It has the strokes' area and centre of mass and
// its slanted sides keep within half a step of the stairs; the physics world pays for each fixture
// of a body on every step, so a scribble of thin diagonal lines costs a few fixtures, not hundreds.
// Boxes in no such stroke are returned in `rest`.
std::vector<BodyCell> slantStrokes(const std::vector<Run>& runs, bool rows,
                                   std::vector<Run>& rest) {
  const double eps = 1e-6;
  // Along the row and across it.
  auto a0 = [rows](const Run& r) { return rows ? r.box.xMin : r.box.yMin; };
  auto c0 = [rows](const Run& r) { return rows ? r.box.yMin : r.box.xMin; };
  auto len = [rows](const Run& r) { return rows ? r.box.width() : r.box.height(); };
  auto thick = [rows](const Run& r) { return rows ? r.box.height() : r.box.width(); };
  std::vector<size_t> order(runs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t i, size_t j) {
    return std::make_pair(c0(runs[i]), a0(runs[i])) < std::make_pair(c0(runs[j]), a0(runs[j]));
  });
  std::vector<bool> used(runs.size(), false);
  std::vector<BodyCell> out;
  for (size_t oi = 0; oi < order.size(); ++oi) {
    size_t first = order[oi];
    if (used[first]) continue;
    used[first] = true;
    const Run& r0 = runs[first];
    std::vector<size_t> chain = {first};
    double step = 0;
    for (bool grown = true; grown;) {
      grown = false;
      const Run& last = runs[chain.back()];
      for (size_t oj = oi + 1; oj < order.size() && !grown; ++oj) {
        size_t j = order[oj];
        const Run& r = runs[j];
        if (used[j] || std::abs(c0(r) - (c0(last) + thick(last))) > eps) continue;
        double d = a0(r) - a0(last);
        bool fits = sameKind(r, r0) && std::abs(len(r) - len(r0)) < eps &&
                    std::abs(thick(r) - thick(r0)) < eps && std::abs(d) > eps &&
                    std::abs(d) <= len(r0) + eps && (chain.size() == 1 || std::abs(d - step) < eps);
        if (!fits) continue;
        step = d;
        used[j] = true;
        chain.push_back(j);
        grown = true;
      }
    }
    if (chain.size() == 1) {
      rest.push_back(r0);
      continue;
    }
    const double n = static_cast<double>(chain.size()), w = len(r0), top = c0(r0);
    const double bottom = top + n * thick(r0), start = a0(r0) - step / 2,
                 end = a0(r0) + (n - 0.5) * step;
    // (along, across) corners in the order rectShape gives a box: lower left, upper left, upper
    // right, lower right.
    std::vector<eng::Point> p = {{end, bottom}, {start, top}, {start + w, top}, {end + w, bottom}};
    if (!rows)
      for (eng::Point& q : p) std::swap(q.x, q.y);
    if (eng::signedArea(p) * eng::signedArea({{0, 1}, {0, 0}, {1, 0}, {1, 1}}) < 0)
      std::reverse(p.begin(), p.end());
    BodyCell c;
    for (const eng::Point& q : p) c.shape.insert(c.shape.end(), {q.x, q.y});
    c.bounce = r0.bounce;
    c.isSensor = r0.isSensor;
    c.filter = r0.filter;
    out.push_back(std::move(c));
  }
  return out;
}

// Outline of a sticker's picture in its own unscaled logical units, centred on the sticker.
std::vector<double> stickerOutline(const std::string& name, const eng::DisplayObject& obj) {
  const auto* sprite = dynamic_cast<const eng::Sprite*>(&obj);
  std::string file = std::string(kStickerFolder) + (sprite ? "sheet_" : "") + name + ".png";
  eng::PictureVariant v = eng::pictureVariant(file);
  if (v.fullPath.empty()) {
    eng::print("Car: sticker picture missing: " + file);
    return {};
  }
  eng::Box region;
  if (sprite && sprite->sheet() && sprite->sheet()->numFrames() > 0) {
    const eng::Box& f = sprite->sheet()->frames.front();
    region = {f.xMin * v.factor, f.yMin * v.factor, f.xMax * v.factor, f.yMax * v.factor};
  }
  std::vector<double> pts = eng::tracePictureOutline(file, 8, region);
  double r = 1 / v.factor;
  eng::Point size = unscaledSize(obj);
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    pts[i] = pts[i] * r - size.x / 2;
    pts[i + 1] = pts[i + 1] * r - size.y / 2;
  }
  return pts;
}

// Joins neighbouring triangles of one winding while the union stays convex with at most 8
// points: the same area with a third as many fixtures, which the physics world steps far faster.
// Points closer than this are one for the physics world (1.5 times its linear slop).
constexpr double kWeld = 0.25;

std::vector<std::vector<eng::Point>> joinTriangles(const std::vector<eng::Polygon>& tris) {
  std::vector<std::vector<eng::Point>> pieces;
  for (const eng::Polygon& t : tris) pieces.push_back(t.points());
  if (pieces.empty()) return pieces;
  const double s = eng::signedArea(pieces.front()) >= 0 ? 1 : -1;
  auto same = [](eng::Point a, eng::Point b) { return a.x == b.x && a.y == b.y; };
  auto convex = [&](const std::vector<eng::Point>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i) {
      eng::Point a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
      if (s * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) < 0) return false;
    }
    return true;
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const auto& P = pieces[i];
        const auto& Q = pieces[j];
        if (P.size() + Q.size() - 2 > 10) continue;
        for (size_t e = 0; e < P.size() && !merged; ++e) {
          eng::Point a = P[e], b = P[(e + 1) % P.size()];
          size_t ia = 0;
          while (ia < Q.size() && !same(Q[ia], a)) ++ia;
          if (ia == Q.size() || !same(Q[(ia + Q.size() - 1) % Q.size()], b)) continue;
          // P runs ... a b ..., Q runs ... b a ...: P from b round to a, then Q between a and b.
          std::vector<eng::Point> u;
          for (size_t k = 0; k < P.size(); ++k) u.push_back(P[(e + 1 + k) % P.size()]);
          for (size_t k = 1; k + 1 < Q.size(); ++k) u.push_back(Q[(ia + k) % Q.size()]);
          u = eng::cleanOutline(std::move(u), kWeld);
          if (u.size() < 3 || u.size() > 8 || !convex(u)) continue;
          pieces[i] = std::move(u);
          pieces.erase(pieces.begin() + static_cast<long>(j));
          merged = true;
        }
      }
  }
  return pieces;
}

// How far a sticker's simplified outline may stray from its traced one, in area and in the centre
// of its area (a share of the sticker's size).
constexpr double kStickerAreaShare = 0.015;

// Convex pieces of the sticker outline at the sticker's shown size; a hull, or at last a box, when
// the outline is not a simple polygon.
std::vector<eng::FixtureDef> stickerFixtures(const std::vector<double>& outline, double k,
                                             eng::Point size, const std::string& name) {
  std::vector<eng::FixtureDef> out;
  auto fixture = [](std::vector<double> pts) {
    eng::FixtureDef f = eng::FixtureDef::polygon(std::move(pts));
    f.density = 5;
    f.friction = 0.1;
    f.bounce = 0.1;
    f.filter.groupIndex = CreateCar::headFilter;
    return f;
  };
  std::vector<eng::Point> scaled;
  for (size_t i = 0; i + 1 < outline.size(); i += 2)
    scaled.push_back({outline[i] * k, outline[i + 1] * k});
  // A sticker is felt by its weight and where it sits, not by the steps of its traced outline:
  // fewer points make a few convex pieces instead of a dozen.
  std::vector<eng::Point> outlinePts =
      eng::simplifyOutline(eng::cleanOutline(scaled, kWeld), kStickerAreaShare, kStickerAreaShare);
  if (auto poly = eng::Polygon::fromPoints(eng::cleanOutline(std::move(outlinePts), kWeld))) {
    for (const auto& piece : joinTriangles(poly->triangulate())) {
      std::vector<double> flat;
      for (auto it = piece.rbegin(); it != piece.rend(); ++it)
        flat.insert(flat.end(), {it->x, it->y});
      out.push_back(fixture(std::move(flat)));
    }
    if (!out.empty()) return out;
  }
  std::vector<eng::Point> hull = eng::convexHull(scaled);
  if (hull.size() >= 3) {
    eng::print("Car: the outline of sticker " + name + " is not a simple shape; its hull is used");
    std::vector<double> flat;
    for (const eng::Point& p : hull) flat.insert(flat.end(), {p.x, p.y});
    out.push_back(fixture(flat));
  } else {
    eng::print("Car: sticker " + name + " has no outline; a box of its size is used");
    double w = std::max(size.x * k, 1.0) / 2, h = std::max(size.y * k, 1.0) / 2;
    out.push_back(fixture({-w, -h, w, -h, w, h, -w, h}));
  }
  return out;
}

// The cells that are plain boxes become runs to be joined; any other shape goes to `others`.
std::vector<Run> boxRuns(std::vector<BodyCell> cells, std::vector<BodyCell>& others) {
  std::vector<Run> runs;
  for (BodyCell& c : cells) {
    eng::Box b;
    if (asRect(c.shape, &b))
      runs.push_back({b, c.bounce, c.isSensor, c.filter});
    else
      others.push_back(std::move(c));
  }
  return runs;
}

// A shape file is outside data: no more body cells than the designer's grid could have painted.
std::vector<BodyCell> paintGridCells(std::vector<BodyCell> cells, const GameState& tune,
                                     const json& body, const std::string& saveName) {
  const double w = tune.canvasSize.width, h = tune.canvasSize.height;
  const double ox = number(body, "offsetX", 0), oy = number(body, "offsetY", 0);
  const double sc = CreateCar::sc;
  const eng::Box area{sc * (-w / 2 - ox), sc * (-h / 2 - oy), sc * (w / 2 - ox), sc * (h / 2 - oy)};
  const size_t gridCells = static_cast<size_t>(std::ceil(w / 10) * std::ceil(h / 10));
  int dropped = 0;
  cells = cellsOnPaintGrid(std::move(cells), area, gridCells, &dropped);
  if (dropped > 0)
    eng::print("Car: " + std::to_string(dropped) + " body cells of " + saveName +
               " repeat or lie outside the paint grid and are left out");
  return cells;
}

}  // namespace

std::vector<BodyCell> readBodyCells(json& params, double offsetX, double offsetY, int* skipped) {
  std::vector<BodyCell> cells;
  int bad = 0;
  if (params.is_array()) {
    for (json& rec : params) {
      json* shape = rec.is_object() && rec.contains("shape") ? &rec["shape"] : nullptr;
      std::vector<double> pts;
      bool ok = shape && shape->is_array() && shape->size() >= 6 && shape->size() % 2 == 0;
      for (size_t i = 0; ok && i < shape->size(); ++i) {
        const json& v = (*shape)[i];
        ok = v.is_number() && std::isfinite(v.get<double>());
        if (ok) {
          double d = v.get<double>();
          pts.push_back(i % 2 == 0 ? CreateCar::sc * d - CreateCar::sc * offsetX
                                   : CreateCar::sc * d - CreateCar::sc * offsetY);
        }
      }
      if (!ok) {
        ++bad;
        continue;
      }
      *shape = pts;
      BodyCell c;
      c.shape = std::move(pts);
      c.bounce = number(rec, "bounce", 0);
      c.isSensor = flag(rec, "isSensor", false);
      c.filter = readFilter(rec);
      cells.push_back(std::move(c));
    }
  }
  if (skipped) *skipped = bad;
  return cells;
}

std::vector<BodyCell> cellsOnPaintGrid(std::vector<BodyCell> cells, const eng::Box& area,
                                       size_t gridCells, int* dropped) {
  const double eps = 1e-6;
  std::set<std::vector<double>> seen;
  std::vector<BodyCell> kept;
  for (BodyCell& c : cells) {
    bool inside = kept.size() < gridCells;
    for (size_t i = 0; inside && i + 1 < c.shape.size(); i += 2) {
      inside = c.shape[i] >= area.xMin - eps && c.shape[i] <= area.xMax + eps &&
               c.shape[i + 1] >= area.yMin - eps && c.shape[i + 1] <= area.yMax + eps;
    }
    if (inside && seen.insert(c.shape).second) kept.push_back(std::move(c));
  }
  if (dropped) *dropped = static_cast<int>(cells.size() - kept.size());
  return kept;
}

std::vector<BodyCell> joinCells(std::vector<BodyCell> cells) {
  std::vector<BodyCell> out;
  std::vector<Run> runs = boxRuns(std::move(cells), out);
  runs = joinAlong(joinAlong(std::move(runs), true), false);
  for (const Run& r : runs) out.push_back({rectShape(r.box), r.bounce, r.isSensor, r.filter});
  return out;
}

std::vector<BodyCell> joinSlantedStrokes(std::vector<BodyCell> boxes) {
  std::vector<BodyCell> out;
  std::vector<Run> runs = boxRuns(std::move(boxes), out);
  for (bool rows : {true, false}) {
    std::vector<Run> rest;
    for (BodyCell& c : slantStrokes(runs, rows, rest)) out.push_back(std::move(c));
    runs = std::move(rest);
  }
  for (const Run& r : runs) out.push_back({rectShape(r.box), r.bounce, r.isSensor, r.filter});
  return out;
}

std::vector<BodyCell> bodyFixtureCells(std::vector<BodyCell> cells) {
  std::vector<BodyCell> boxes = joinCells(std::move(cells));
  if (boxes.size() <= kBodyFixtureBudget) return boxes;
  return joinSlantedStrokes(std::move(boxes));
}

void CreateCar::clear() {
  group.reset();
  head.reset();
  headFloor.reset();
  headWheel1.reset();
  headWheel2.reset();
  pasterList.clear();
  weld1.reset();
  motor1.reset();
  motor2.reset();
  tMsg.clear();
  bodyFixtures_ = 0;
}

eng::GroupPtr CreateCar::create(const json& record, json shape, double offsetX, double offsetY) {
  clear();
  group = eng::newGroup();
  msg = record;
  shapeMsg = std::move(shape);
  offsetx = offsetX;
  offsety = offsetY + 8;
  if (!msg.is_object()) {
    eng::print("Car: no car record; no car is built");
    return group;
  }
  const GameState defaults;
  const GameState& tune = Game ? *Game : defaults;
  const json* headRec = member(msg, "head");
  const json noRecord = json::object();
  const json& headMsg = headRec ? *headRec : noRecord;

  // The stored design, or what stands in for a missing or damaged one.
  json* design = nullptr;
  if (shapeMsg.is_object() && shapeMsg.contains("head") && shapeMsg["head"].is_object())
    design = &shapeMsg["head"];
  json* body = design && design->contains("shapeMsg") ? &(*design)["shapeMsg"] : nullptr;
  if (body && !body->is_object()) body = nullptr;
  bool damaged = !body || !body->contains("params") ||
                 !((*body)["params"].is_array() || (*body)["params"].is_object());
  if (damaged)
    eng::print("Car: the shape file of " + text(headMsg, "saveName") +
               " is missing or damaged; the car drives with a plain box body");

  // Body fixtures in car units around the body centre.
  std::vector<BodyCell> cells;
  if (!damaged) {
    int skipped = 0;
    cells = readBodyCells((*body)["params"], number(*body, "offsetX", 0),
                          number(*body, "offsetY", 0), &skipped);
    if (skipped > 0)
      eng::print("Car: " + std::to_string(skipped) + " body shapes of " +
                 text(headMsg, "saveName") + " are unusable and left out");
    cells = paintGridCells(std::move(cells), tune, *body, text(headMsg, "saveName"));
    if (joinBodyCells) cells = bodyFixtureCells(std::move(cells));
  }

  // Body picture, or the template's when the painting is gone.
  const double bodyW = tune.canvasSize.width * sc, bodyH = tune.canvasSize.height * sc;
  const double bodyX = centerX + offsetx, bodyY = screenH - bodyW / 2 + offsety;
  // Only the designer's own name for the painting is looked for, and only a picture it can show.
  const std::string saveName = text(headMsg, "saveName");
  std::string headFile = saveName + ".png";
  std::string docs = eng::folderPath(eng::Folder::Documents);
  if (isPlainCarName(saveName, "head_") && documentPicture(headFile, "Car", true)) {
    auto img = eng::newImageRect(headFile, bodyW, bodyH, group.get());
    img->folder = docs;
    head = img;
  } else {
    std::string key = text(headMsg, "name");
    eng::print("Car: body picture " + headFile + " is missing; the template picture " + key +
               " is shown");
    head = picture(key.empty() ? "g1" : key);
    if (!head) head = eng::newRect(0, 0, bodyW, bodyH);
    eng::Point s = unscaledSize(*head);
    sizeTo(*head, s.x * sc, s.y * sc);
    group->insert(head);
  }
  head->x = bodyX;
  head->y = bodyY;
  const double bodyBottom = bodyY + bodyH / 2;

  // Floor.
  auto floor = eng::newRect(bodyX, bodyBottom - floorHeight / 2, bodyW * floorScale, floorHeight,
                            group.get());
  floor->isVisible = false;
  headFloor = floor;

  // Wheels, sized from the design; a design without wheel data gets the template's placement.
  double templateRatio[2] = {0.32, 0.32};
  for (const TrainItem& t : trainList())
    if (t.tiedName == text(headMsg, "name")) {
      templateRatio[0] = 0.32 + t.w1OffsetX;
      templateRatio[1] = 0.32 + t.w2OffsetX;
    }
  eng::ObjectPtr wheels[2];
  eng::Filter wheelFilter[2];
  for (int i = 0; i < 2; ++i) {
    const char* key = i == 0 ? "wheel1" : "wheel2";
    std::string wheelKey = text(member(headMsg, key) ? *member(headMsg, key) : noRecord, "name");
    eng::ObjectPtr w = picture(wheelKey.empty() ? "wheel1" : wheelKey);
    if (!w) w = eng::newCircle(0, 0, 20);
    const json& stored = design && member(*design, key) ? *member(*design, key) : noRecord;
    eng::Point own = unscaledSize(*w);
    // The designer shows wheels at twice their picture size.
    double sw = number(stored, "width", 2 * own.x), sh = number(stored, "height", 2 * own.y);
    if (!(sw > 0)) sw = 2 * own.x;
    if (!(sh > 0)) sh = 2 * own.y;
    sizeTo(*w, sw * sc, sh * sc);
    double ratio = number(stored, "offsetWheelRatio", templateRatio[i]);
    w->x = i == 0 ? bodyX - bodyW * ratio : bodyX + bodyW * ratio;
    w->y = bodyBottom;
    const json* params = member(stored, "params");
    wheelFilter[i] = readFilter(params ? *params : noRecord);
    group->insert(w);
    wheels[i] = w;
  }
  headWheel1 = wheels[0];
  headWheel2 = wheels[1];

  // Bodies.
  std::vector<eng::FixtureDef> bodyDefs;
  for (const BodyCell& c : cells) {
    eng::FixtureDef f = eng::FixtureDef::polygon(c.shape);
    f.density = tune.carDensity;
    f.friction = tune.carFriction;
    f.bounce = c.bounce;
    f.isSensor = c.isSensor;
    f.filter = c.filter;
    bodyDefs.push_back(std::move(f));
  }
  if (bodyDefs.empty()) {
    // A painting without boundary cells, or no usable design: one box the size of the body.
    eng::FixtureDef f = eng::FixtureDef::box(bodyW, bodyH);
    f.density = tune.carDensity;
    f.friction = tune.carFriction;
    f.bounce = 0;
    f.filter.groupIndex = headFilter;
    bodyDefs.push_back(f);
  }
  bodyFixtures_ = cells.size();
  eng::BodyDef bodyDef;
  bodyDef.bullet = true;
  bodyDef.gravityScale = 0;
  bodyDef.linearDamping = 0.01;
  bodyDef.angularDamping = 3;
  eng::addBody(*head, bodyDef, bodyDefs);

  eng::FixtureDef floorFix = eng::FixtureDef::box(bodyW * floorScale, floorHeight);
  floorFix.density = tune.carDensity;
  floorFix.friction = 1;
  floorFix.bounce = tune.carBounce;
  floorFix.isSensor = true;
  floorFix.filter.groupIndex = headFilter;
  eng::addBody(*floor, eng::BodyDef{}, {floorFix});

  for (int i = 0; i < 2; ++i) {
    eng::Point s = unscaledSize(*wheels[i]);
    double shownW = s.x * std::abs(wheels[i]->xScale);
    eng::FixtureDef f = eng::FixtureDef::circle(std::max(shownW / 2 - wheelOffset, 0.5));
    f.density = i == 0 ? tune.wheelDensity1 : tune.wheelDensity2;
    f.friction = i == 0 ? tune.wheelFriction1 : tune.wheelFriction2;
    f.bounce = i == 0 ? tune.wheelBounce1 : tune.wheelBounce2;
    f.filter = wheelFilter[i];
    eng::BodyDef d;
    d.bullet = true;
    d.gravityScale = 1.2;
    d.angularDamping = 50;
    eng::addBody(*wheels[i], d, {f});
  }

  // Joints: the body welded to the floor, each wheel sprung on the floor along the vertical.
  weld1 = eng::newWeldJoint(*floor, *head, {floor->x, floor->y});
  eng::JointPtr wheelJoints[2];
  for (int i = 0; i < 2; ++i) {
    eng::Point s = unscaledSize(*wheels[i]);
    double shownH = s.y * std::abs(wheels[i]->yScale);
    wheelJoints[i] = eng::newWheelJoint(*floor, *wheels[i], {wheels[i]->x, wheels[i]->y},
                                        {0, shownH * tune.wheelPiston});
  }
  motor1 = wheelJoints[0];
  motor2 = wheelJoints[1];

  // Stickers.
  const json* stickers = design ? member(*design, "paster") : nullptr;
  if (stickers && stickers->is_array()) {
    for (const json& p : *stickers) {
      std::string name = text(p, "name");
      std::string anim = text(p, "animationName");
      if (name.empty()) continue;
      eng::ObjectPtr obj = picture(anim.empty() ? name : anim);
      if (!obj) continue;
      const json* pos = member(p, "pos");
      double scale = number(p, "scale", 1);
      if (!(scale > 0)) scale = 1;
      double k = sc * scale;
      obj->x = bodyX - number(pos ? *pos : noRecord, "x", 0) * sc;
      obj->y = bodyY - number(pos ? *pos : noRecord, "y", 0) * sc;
      obj->xScale = obj->yScale = k;
      obj->rotation = number(p, "rotation", 0);
      obj->fields["typeName"] = "paster";
      obj->fields["isAnimation"] = !anim.empty() && dynamic_cast<eng::Sprite*>(obj.get());
      group->insert(obj);
      std::vector<eng::FixtureDef> fixtures =
          stickerFixtures(stickerOutline(name, *obj), k, unscaledSize(*obj), name);
      eng::BodyDef d;
      d.gravityScale = 0;
      eng::addBody(*obj, d, fixtures);
      if (auto weld = eng::newWeldJoint(*floor, *obj, {obj->x, obj->y})) tMsg.push_back(weld);
      pasterList.push_back(obj);
    }
  }

  // Wheels draw over everything else of the car.
  for (auto& w : wheels) w->toFront();
  for (const eng::JointPtr& j : {weld1, motor1, motor2})
    if (j) tMsg.push_back(j);
  for (const eng::JointPtr& m : {motor1, motor2}) {
    if (!m) continue;
    m->setMotorEnabled(false);
    m->setMaxMotorTorque(10000000000.0);
    m->setSpring(tune.springFrequency, tune.springDampingRatio);
  }
  return group;
}

void CreateCar::destroyTrain() {
  for (const eng::JointPtr& j : tMsg)
    if (j) j->removeSelf();
  tMsg.clear();
}
