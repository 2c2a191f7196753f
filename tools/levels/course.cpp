// Laying out a course: the ground profile from the description's sections, road strips and
// earth under it, the sections' moving parts and hazards, then scenery.
#include "course.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "../art/style.h"  // Required for: art::style::Rng, the fixed-seed random numbers
#include "pieces.h"

namespace levels {

namespace {

using nlohmann::json;

constexpr double kGroundY = 262;  // where every document starts and ends, and where the car lands
constexpr double kStripExt = 6;   // road pictures reach this far past their body's ends
constexpr double kSlabThickness = 30;
constexpr double kPi = 3.14159265358979323846;

double deg(double rad) { return rad * 180 / kPi; }

std::vector<Pt> rectPoly(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Pt> circlePoly(double cx, double cy, double r) {
  std::vector<Pt> p;
  for (int i = 0; i < 8; ++i) {
    double a = 2 * kPi * (i + 0.5) / 8;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

struct Zone {
  double x0, x1;
};

class Builder {
 public:
  explicit Builder(const json& d) : d_(d), rng_(d.value("seed", 1)) {
    course_.document = d.at("document").get<std::string>();
    course_.level = d.value("level", 0);
    course_.groundY = kGroundY;
    road_ = d.value("road", std::string("road"));
    maxDecor_ = d.value("decorHeight", 1000.0);
  }

  Course build() {
    double start = d_.value("start", 0.0);
    profile_.push_back({start, kGroundY});
    for (const auto& s : d_.at("sections")) section(s);
    if (std::abs(profile_.back().y - kGroundY) > 1e-6)
      throw std::runtime_error("the ground must end at the height it started");
    course_.profile = profile_;
    course_.length = profile_.back().x;
    columns();
    decor();
    strips();
    for (auto& f : features_) f();
    foreground();
    return std::move(course_);
  }

 private:
  // ---- profile

  double x() const { return profile_.back().x; }
  double h() const { return kGroundY - profile_.back().y; }
  void to(double nx, double nh) { profile_.push_back({nx, kGroundY - nh}); }
  void shaped(double len, const std::function<double(double)>& dh, double step = 40) {
    const double x0 = x(), h0 = h();
    int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int i = 1; i <= n; ++i) {
      double t = static_cast<double>(i) / n;
      to(x0 + len * t, h0 + dh(t));
    }
  }
  void flat(double len) { to(x() + len, h()); }

  double groundAt(double gx) const {
    if (gx <= profile_.front().x) return profile_.front().y;
    for (size_t i = 1; i < profile_.size(); ++i)
      if (gx <= profile_[i].x) {
        const Pt& a = profile_[i - 1];
        const Pt& b = profile_[i];
        double t = b.x > a.x ? (gx - a.x) / (b.x - a.x) : 0;
        return a.y + (b.y - a.y) * t;
      }
    return profile_.back().y;
  }
  double slopeAt(double gx) const { return std::abs(groundAt(gx + 15) - groundAt(gx - 15)) / 30; }

  static double num(const json& s, size_t i, double fallback) {
    return s.size() > i ? s.at(i).get<double>() : fallback;
  }

  void section(const json& s) {
    if (!s.is_array() || s.empty() || !s[0].is_string())
      throw std::runtime_error("a section is [\"kind\", numbers...]: " + s.dump());
    const std::string kind = s[0].get<std::string>();
    const double x0 = x();
    if (kind == "repeat") {
      if (s.size() != 3 || !s[2].is_array())
        throw std::runtime_error("repeat is [\"repeat\", count, [sections...]]");
      for (int i = 0; i < s[1].get<int>(); ++i)
        for (const auto& inner : s[2]) section(inner);
      return;
    }
    if (kind == "flat") {
      flat(num(s, 1, 400));
    } else if (kind == "hill") {
      const double H = num(s, 2, 60);
      shaped(num(s, 1, 600), [H](double t) { return H * (1 - std::cos(2 * kPi * t)) / 2; });
    } else if (kind == "slope") {
      const double H = num(s, 2, 60);
      shaped(num(s, 1, 600), [H](double t) { return H * (1 - std::cos(kPi * t)) / 2; });
    } else if (kind == "bumps") {
      const double n = num(s, 2, 3), H = num(s, 3, 16);
      shaped(
          num(s, 1, 600), [n, H](double t) { return H * (1 - std::cos(2 * kPi * n * t)) / 2; }, 20);
    } else if (kind == "thorns") {
      thorns(num(s, 1, 2120), num(s, 2, 30));
    } else if (kind == "pendulum") {
      pendulum(num(s, 1, 1400), num(s, 2, 110), num(s, 3, 0), num(s, 4, 80));
    } else if (kind == "bridge") {
      bridge(num(s, 1, 440));
    } else if (kind == "seesaw") {
      seesaw(num(s, 1, 760));
    } else if (kind == "drawbridge") {
      drawbridge(num(s, 1, 200), num(s, 2, 8));
    } else if (kind == "goo") {
      goo(num(s, 1, 260), num(s, 2, 30));
    } else if (kind == "jump") {
      jump(num(s, 1, 70));
    } else if (kind == "tunnel") {
      tunnel(num(s, 1, 900));
    } else if (kind == "mushrooms") {
      mushrooms(static_cast<int>(num(s, 1, 3)));
    } else if (kind == "spikes") {
      spikes(num(s, 1, 50));
    } else if (kind == "boulders") {
      boulders(static_cast<int>(num(s, 1, 5)));
    } else if (kind == "steps") {
      steps(static_cast<int>(num(s, 1, 3)), num(s, 2, 12));
    } else if (kind == "wall") {
      wall(false);
    } else if (kind == "endwall") {
      wall(true);
    } else {
      throw std::runtime_error("unknown section kind " + kind);
    }
    if (kind != "flat" && kind != "hill" && kind != "slope" && kind != "bumps" && kind != "wall" &&
        kind != "endwall" && kind != "jump")
      quiet_.push_back({x0 - 120, x() + 60});
  }

  // ---- sprites

  Sprite& add(const std::string& name, const std::string& sheet, const std::string& piece,
              double cx, double cy) {
    if (!findPiece(sheet, piece)) throw std::runtime_error("no piece " + sheet + "/" + piece);
    Sprite s;
    s.name = name;
    s.sheet = sheet;
    s.piece = piece;
    s.x = cx;
    s.y = cy;
    course_.sprites.push_back(s);
    return course_.sprites.back();
  }
  std::string next(const std::string& stem) { return stem + "_" + std::to_string(++count_); }
  // A piece standing on the ground at gx, its bottom `sink` units below the road's top.
  Sprite& standing(const std::string& stem, const std::string& sheet, const std::string& piece,
                   double gx, double sink) {
    const Piece* p = findPiece(sheet, piece);
    if (!p) throw std::runtime_error("no piece " + sheet + "/" + piece);
    return add(next(stem), sheet, piece, gx, groundAt(gx) + sink - p->h / 2);
  }
  void warning(double gx) {
    features_.push_back([this, gx] { standing("sign", "R-road_prop", "warning", gx, 8); });
  }
  // The place a child waits at for a moving hazard: its chequered band lies across the road.
  void stopLine(double gx) {
    features_.push_back([this, gx] { standing("stop", "R-road_prop", "stopline", gx, 9); });
  }

  // ---- sections with moving parts and hazards

  // The rise in front of a pit, `kick` units high: it starts and ends level, so a car at full
  // speed leaves its lip flying flat, neither thrown nose up into a back flip nor tipped nose
  // down into the pit, and comes down on the far bank, which is `kick` lower.
  void takeOff(double kick) {
    // Few, long strips: every joint between two is an edge a low car's belly can catch on.
    shaped(
        300, [kick](double t) { return kick * (t - std::sin(2 * kPi * t) / (2 * kPi)); }, 60);
    flat(40);
  }

  // A kicker of `kick` units, then a thorn pit: a car with speed flies over it, a slow one drops
  // in. A long run-up first, so a car thrown by an earlier bump has landed before the kicker.
  void thorns(double len, double kick) {
    const double x0 = x(), h0 = h();
    flat(1600);
    warning(x() - 300);
    takeOff(kick);
    const double lip = x(), pit = 220, depth = 50;
    to(lip + 20, h0 - depth);
    to(lip + 20 + pit, h0 - depth);
    to(lip + 40 + pit, h0);
    to(std::max(x0 + len, x() + 300), h0);
    features_.push_back([this, lip, pit, depth, h0] {
      const double floor = kGroundY - h0 + depth;
      Sprite& s = add(next("thorns"), "R-road_prop", "thorns", lip + 20 + pit / 2, floor - 23 + 4);
      s.sx = (pit - 10) / 90;
      s.tag = 1;
      s.body.type = 0;
      s.body.polygons = {{{-40, 20}, {-30, -2}, {-12, -16}, {12, -16}, {30, -2}, {40, 20}}};
    });
  }

  // A ball on a rod hanging from a hook. Left free it swings (and slowly dies down); with `spin`
  // seconds a turn a motor keeps it going round for ever, up the far side and down the near one,
  // so a car that waits for it to pass the bottom follows it through. It starts `start` degrees
  // round from hanging straight down, towards the car.
  void pendulum(double len, double clearance, double spin, double start) {
    // Room in front for a car coming at full speed to slow down and stop at the line.
    if (spin > 0) flat(3000);
    const double x0 = x();
    flat(len);
    const double px = x0 + len - 500;
    // A turning ball has its stop line close in front of its reach: the car that goes as the ball
    // passes the bottom follows it under the hook and is through before it comes round again.
    if (spin > 0)
      stopLine(px - 330);
    else
      warning(px - 500);
    features_.push_back([this, px, clearance, spin, start] {
      const double y = groundAt(px);
      // At its lowest the ball clears the road by `clearance`: at 110 most cars slip under it and
      // a tall one (or one rearing up) waits until it has swung up and away; lower, every car
      // waits for it.
      const Pt pivot{px, y - clearance - 190};
      const std::string hook = next("hook"), swing = next("swing");
      Sprite& h = add(hook, "R-road_prop", "hook", pivot.x, pivot.y);
      h.body.type = 0;
      h.body.sensor = true;
      h.body.polygons = {circlePoly(0, 0, 8)};
      const double a = start * kPi / 180, half = 95;
      Sprite& s = add(swing, "R-road_prop", "swing", pivot.x - std::sin(a) * half,
                      pivot.y + std::cos(a) * half);
      s.angle = deg(a);
      s.tag = 1;
      s.body.type = 2;
      s.body.density = 3;
      s.body.category = 2;
      s.body.mask = 0xFFFF & ~kGroundCategory;
      s.body.polygons = {circlePoly(0, half - 22, 20)};
      // The joint is anchored at the hook's centre; the swing hangs from its own top end.
      JointDesc j{next("swing_pivot"), 1, hook, swing, {0, 0}, {0, -half}};
      if (spin > 0) {
        // The motor turns the swing against the hook: anticlockwise on screen.
        j.motor = true;
        j.motorSpeed = 360 / spin;
        j.maxTorque = 1e6;
      }
      course_.joints.push_back(j);
    });
  }

  void bridge(double len) {
    const double x0 = x(), h0 = h();
    const double depth = 70, side = 110;
    shaped(
        side, [depth](double t) { return -depth * (1 - std::cos(kPi * t)) / 2; }, 22);
    flat(len - 2 * side);
    shaped(
        side, [depth](double t) { return depth * (1 - std::cos(kPi * t)) / 2; }, 22);
    features_.push_back([this, x0, len, h0] {
      const double y = kGroundY - h0 + 6;  // plank centres: their tops at the road's top
      // Planks of about 40 units, one percent longer together than the gap: a gentle sag.
      const int n = std::max(3, static_cast<int>(std::lround(len / 40)));
      const double total = len * 1.01, plank = total / n;
      // A shallow parabola through both ends whose length is the planks' length.
      auto yAt = [&](double s, double t) { return y + 4 * s * t * (1 - t); };
      double lo = 0, hi = len;
      for (int it = 0; it < 60; ++it) {
        double s = (lo + hi) / 2, arc = 0;
        Pt prev{x0, y};
        for (int k = 1; k <= 400; ++k) {
          double t = k / 400.0;
          Pt p{x0 + len * t, yAt(s, t)};
          arc += std::hypot(p.x - prev.x, p.y - prev.y);
          prev = p;
        }
        (arc < total ? lo : hi) = s;
      }
      const double sag = (lo + hi) / 2;
      std::vector<Pt> ends{{x0, y}};
      double arc = 0, want = plank;
      Pt prev{x0, y};
      for (int k = 1; k <= 4000 && static_cast<int>(ends.size()) < n; ++k) {
        double t = k / 4000.0;
        Pt p{x0 + len * t, yAt(sag, t)};
        double step = std::hypot(p.x - prev.x, p.y - prev.y);
        if (arc + step >= want) {
          double f = (want - arc) / step;
          ends.push_back({prev.x + (p.x - prev.x) * f, prev.y + (p.y - prev.y) * f});
          want += plank;
        }
        arc += step;
        prev = p;
      }
      ends.push_back({x0 + len, y});
      const std::string left = next("bridgepost"), right = next("bridgepost");
      for (const auto& [name, px] : {std::pair{left, x0 - 4}, std::pair{right, x0 + len + 4}}) {
        Sprite& p = add(name, "R-road_wood", "post", px, y + 22);
        p.body.type = 0;
        p.body.sensor = true;
        p.body.polygons = {rectPoly(-6, -30, 6, 30)};
      }
      std::string previous = left;
      for (size_t i = 0; i + 1 < ends.size(); ++i) {
        const Pt a = ends[i], b = ends[i + 1];
        const std::string name = next("plank");
        Sprite& s = add(name, "R-road_wood", "plank", (a.x + b.x) / 2, (a.y + b.y) / 2);
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        s.sx = l / plank;
        s.angle = deg(std::atan2(b.y - a.y, b.x - a.x));
        s.body.type = 2;
        s.body.density = 8;
        s.body.friction = 1;
        s.body.angularDamping = 0.8;
        s.body.linearDamping = 0.2;
        s.body.polygons = {rectPoly(-20, -6, 20, 6)};
        // Anchors are offsets before the sprite's scale: worked out from the world points.
        course_.joints.push_back(
            {next("bridge_pivot"), 1, name, previous, {(a.x - s.x) / s.sx, (a.y - s.y)}, {0, 0}});
        previous = name;
        if (i + 2 == ends.size())
          course_.joints.push_back(
              {next("bridge_pivot"), 1, name, right, {(b.x - s.x) / s.sx, (b.y - s.y)}, {0, 0}});
      }
    });
  }

  void seesaw(double len) {
    // The pivot stands right of the plank's middle, so the plank always falls back with its
    // left end on the ground, ready for the next car, and never waits raised like a wall.
    const double x0 = x(), h0 = h();
    const double cx = x0 + len / 2, half = 120, bias = 25, lift = 36;
    const double tilt = std::asin((lift - 7) / (half + bias));
    const double tipX = cx - std::cos(tilt) * (half + bias);
    // A ramp up to the height of the plank's top ends just before the plank's resting end, so a
    // wheel rolls from the ramp onto the plank instead of meeting its end face.
    flat(tipX - 64 - x0);
    shaped(
        60, [](double t) { return 14 * t; }, 60);
    to(tipX - 1, h0);
    to(x0 + len, h0);
    features_.push_back([this, cx, h0, tilt, bias] {
      const double y = kGroundY - h0;
      const Pt pivot{cx, y - 36};
      const std::string base = next("seesawbase"), plank = next("seesaw");
      Sprite& b = add(base, "R-road_stone", "base", cx, y - 23 + 4);
      b.body.type = 0;
      b.body.polygons = {{{0, -21}, {33, 21}, {-33, 21}}};
      Sprite& p = add(plank, "R-road_wood", "seesaw", pivot.x - std::cos(tilt) * bias,
                      pivot.y + std::sin(tilt) * bias);
      p.angle = -deg(tilt);
      p.body.type = 2;
      p.body.density = 3;
      p.body.friction = 1;
      p.body.angularDamping = 1.5;
      p.body.polygons = {rectPoly(-120, -7, 120, 7)};
      course_.joints.push_back(
          {next("seesaw_pivot"), 1, plank, base, {pivot.x - p.x, pivot.y - p.y}, {0, 0}});
    });
  }

  // A drawbridge over a moat of goo: a winch on a tower turns for ever and, by a chain, lifts the
  // deck up to 60 degrees and lays it down again once a turn. Raised, the deck stands like a wall
  // at the moat's edge, so a car that comes early waits at its foot; a car on the deck as it
  // rises rolls back to the near bank.
  void drawbridge(double gap, double period) {
    const double h0 = h();
    flat(3000);
    const double edge = x(), depth = 70;
    stopLine(edge - 220);
    to(edge + 2, h0 - depth);
    to(edge + gap - 2, h0 - depth);
    to(edge + gap, h0);
    flat(500);
    features_.push_back([this, edge, gap, depth, h0, period] {
      const double top = kGroundY - h0;
      Sprite& g = add(next("goo"), "R-road_prop", "goo", edge + gap / 2, top + depth - 12);
      g.sx = (gap + 10) / 120;
      g.tag = 1;
      g.body.type = 0;
      g.body.polygons = {rectPoly(-60, -6, 60, 15)};
      // The four-bar: hinge H, chain on the deck at A (lever `arm`), winch centre C, pin P. The
      // deck is lowest when pin and chain are in line away from C, highest when the pin has
      // come round in line towards it.
      const double deckLen = gap + 10, arm = 100, raised = 60 * kPi / 180;
      const Pt hinge{edge, top + 8}, c{edge - 40, top - 167};
      const Pt a0{hinge.x + arm, hinge.y};
      const Pt a1{hinge.x + arm * std::cos(raised), hinge.y - arm * std::sin(raised)};
      const double d0 = std::hypot(a0.x - c.x, a0.y - c.y), d1 = std::hypot(a1.x - c.x, a1.y - c.y);
      const double r = (d0 - d1) / 2, rod = (d0 + d1) / 2;
      const Pt u{(a0.x - c.x) / d0, (a0.y - c.y) / d0};
      const Pt pin{c.x + u.x * r, c.y + u.y * r};
      const std::string tower = next("tower"), post = next("bridgepost"), wheel = next("winch"),
                        chainName = next("chain"), deck = next("deck");
      Sprite& t = add(tower, "R-road_stone2", "pillar", c.x, top + 4 - 90);
      t.body.type = 0;
      t.body.sensor = true;
      t.body.polygons = {rectPoly(-10, -10, 10, 10)};
      Sprite& p = add(post, "R-road_wood", "post", hinge.x - 4, top + 30);
      p.body.type = 0;
      p.body.sensor = true;
      p.body.polygons = {rectPoly(-6, -30, 6, 30)};
      Sprite& dk = add(deck, "R-road_wood", "deck", hinge.x + deckLen / 2, hinge.y);
      dk.sx = deckLen / 180;
      dk.body.type = 2;
      dk.body.density = 4;
      dk.body.friction = 1;
      dk.body.angularDamping = 0.5;
      dk.body.mask = 0xFFFF & ~kGroundCategory;
      dk.body.polygons = {rectPoly(-90, -8, 90, 8)};
      // The winch's picture carries its pin 38 units from the centre.
      Sprite& w = add(wheel, "R-road_wood", "winch", c.x, c.y);
      w.sx = w.sy = r / 38;
      w.angle = deg(std::atan2(u.y, u.x));
      w.body.type = 2;
      w.body.mask = 0;
      w.body.polygons = {circlePoly(0, 0, 30)};
      Sprite& ch = add(chainName, "R-road_prop", "chain", (pin.x + a0.x) / 2, (pin.y + a0.y) / 2);
      ch.sx = rod / 100;
      ch.angle = deg(std::atan2(a0.y - pin.y, a0.x - pin.x));
      ch.body.type = 2;
      ch.body.density = 0.5;
      ch.body.mask = 0;
      ch.body.polygons = {rectPoly(-50, -4, 50, 4)};
      JointDesc drive{next("winch_drive"), 1, wheel, tower, {0, 0}, {0, 0}};
      drive.motor = true;
      drive.motorSpeed = 360 / period;
      drive.maxTorque = 1e6;
      course_.joints.push_back(drive);
      // Anchors are offsets before the sprite's scale and turn: worked out from the world points.
      const Pt mid{ch.x, ch.y};
      const double sx = ch.sx;
      course_.joints.push_back(
          {next("chain_pin"), 1, chainName, wheel, {(pin.x - mid.x) / sx, pin.y - mid.y}, {0, 0}});
      course_.joints.push_back(
          {next("chain_hook"), 1, chainName, deck, {(a0.x - mid.x) / sx, a0.y - mid.y}, {0, 0}});
      // The deck turns up (against the post) by at most a little more than the winch lifts it.
      JointDesc hingeJoint{next("deck_hinge"), 1, deck, post, {-90, 0}, {0, 0}};
      hingeJoint.limit = true;
      hingeJoint.lowerAngle = -3;
      hingeJoint.upperAngle = 63;
      course_.joints.push_back(hingeJoint);
    });
  }

  void goo(double len, double kick) {
    const double h0 = h();
    flat(1600);
    warning(x() - 300);
    takeOff(kick);
    const double lip = x();
    to(lip + 30, h0 - 60);
    to(lip + 30 + len, h0 - 60);
    to(lip + 60 + len, h0);
    flat(300);
    features_.push_back([this, lip, len, h0] {
      const double floor = kGroundY - (h0 - 60);
      Sprite& g = add(next("goo"), "R-road_prop", "goo", lip + 30 + len / 2, floor - 12);
      g.sx = (len + 40) / 120;
      g.tag = 1;
      g.body.type = 0;
      g.body.polygons = {rectPoly(-60, -6, 60, 15)};
    });
  }

  // A wall the car cannot drive past: a tall pillar at the start, a block of 80 units at the end
  // (where nothing may stand higher, for the goal house is placed from the document's top).
  void wall(bool low) {
    const double gx = x();
    quiet_.push_back({gx - 80, gx + 80});
    features_.push_back([this, gx, low] {
      if (low) {
        Sprite& s = add(next("wall"), "R-road_stone", "block", gx - 30, groundAt(gx) - 40);
        s.sx = 0.6;
        s.sy = 80.0 / 60;
        s.body.type = 0;
        s.body.polygons = {rectPoly(-50, -30, 50, 30)};
      } else {
        Sprite& s = standing("wall", "R-road_stone2", "pillar", gx, 4);
        s.body.type = 0;
        s.body.polygons = {rectPoly(-20, -80, 20, 90)};
      }
    });
  }

  // A ramp up to a crest, then a short drop onto a long slope down: a fast car flies off the
  // crest and lands on the slope, a slow one rolls down the drop.
  void jump(double height) {
    const double h0 = h();
    flat(300);
    features_.push_back(
        [this, gx = x() - 200] { standing("sign", "R-road_prop", "arrow", gx, 8); });
    shaped(
        420, [height](double t) { return height * t; }, 60);
    flat(60);
    shaped(
        50, [height](double t) { return -(height - 10) * (1 - std::cos(kPi * t)) / 2; }, 10);
    const double low = h() - h0 + 40;
    shaped(
        600, [low](double t) { return -low * (1 - std::cos(kPi * t)) / 2; }, 40);
    shaped(
        400, [](double t) { return 40 * (1 - std::cos(kPi * t)) / 2; }, 40);
    flat(300);
  }

  // A tunnel through a hill: flat road, its dark inside and its pillars behind the car and its
  // stone roof in front; high enough for every car, so only a picture.
  void tunnel(double len) {
    const double x0 = x();
    flat(len);
    features_.push_back([this, x0, len] {
      const double road = groundAt(x0 + len / 2), sx = len / 200, sy = 2.2;
      Sprite& b =
          add(next("tunnel"), "R-road_stone2", "tunnel_back", x0 + len / 2, road - 105 * sy);
      b.sx = sx;
      b.sy = sy;
      // Stone pillars at its two mouths, behind the car so it never drives out of sight.
      for (double px : {x0 + 22, x0 + len - 22}) {
        Sprite& p = add(next("tunnel"), "R-road_stone2", "pillar", px, road + 8 - 105 * sy);
        p.sy = 210 * sy / 180;
      }
      Sprite& f =
          add(next("tunnel"), "R-road_stone2", "tunnel_front", x0 + len / 2, road + 8 - 105 * sy);
      f.sx = sx;
      f.sy = sy;
      f.tag = 2;
    });
  }

  // Springy mushrooms across the road: a car bounces over their caps.
  void mushrooms(int count) {
    flat(300);
    for (int i = 0; i < count; ++i) {
      const double gx = x() + 130;
      flat(320);
      features_.push_back([this, gx] {
        const double sx = 1.3, sy = 0.5;
        Sprite& m = add(next("bouncy"), "R-road_prop", "bouncy", gx, groundAt(gx) + 8 - 40 * sy);
        m.sx = sx;
        m.sy = sy;
        m.body.type = 0;
        m.body.bounce = 0.5;
        m.body.friction = 0.6;
        m.body.polygons = {
            {{-57, 16}, {-50, -16}, {-32, -34}, {0, -40}, {32, -34}, {50, -16}, {57, 16}},
            rectPoly(-20, 10, 20, 40)};
      });
    }
    flat(200);
  }

  // The road dips under a stone overhang with thorns hanging from it, high above any car.
  void spikes(double dip) {
    const double x0 = x();
    flat(200);
    shaped(
        300, [dip](double t) { return -dip * (1 - std::cos(kPi * t)) / 2; }, 30);
    flat(360);
    shaped(
        300, [dip](double t) { return dip * (1 - std::cos(kPi * t)) / 2; }, 30);
    flat(200);
    features_.push_back([this, mid = x0 + 200 + 300 + 180, dip] {
      const double top = groundAt(mid) + dip - 400;  // the thorns' points, over the dip
      Sprite& o = add(next("overhang"), "R-road_stone", "overhang", mid, top - 34 - 20);
      o.sx = 2;
      Sprite& t = add(next("spikes"), "R-road_prop", "spikes", mid, top - 17);
      t.sx = 2;
      t.tag = 1;
      t.body.type = 0;
      t.body.polygons = {rectPoly(-80, -17, 80, 17)};
    });
  }

  // Loose rocks lying on the road: a car pushes them along or rolls over them.
  void boulders(int count) {
    const double x0 = x();
    flat(300 + 90.0 * count + 300);
    features_.push_back([this, x0, count] {
      for (int i = 0; i < count; ++i) {
        const double gx = x0 + 300 + 90.0 * i, s = i % 2 ? 0.4 : 0.5;
        Sprite& r = add(next("boulder"), "R-road_stone2", "rock", gx, groundAt(gx) - 28 * s);
        r.sx = r.sy = s;
        r.body.type = 2;
        r.body.density = 0.4;
        r.body.friction = 0.8;
        r.body.angularDamping = 1;
        r.body.polygons = {{{-37, 26}, {-34, -4}, {-16, -24}, {12, -25}, {32, -8}, {37, 26}}};
      }
    });
  }

  // Stone steps up, a landing, and steps down.
  void steps(int count, double rise) {
    const double x0 = x(), tread = 80;
    flat(200 + tread * (2 * count + 3) + 200);
    features_.push_back([this, x0, count, rise, tread] {
      auto block = [&](double cx, double w, double top) {
        const double y = groundAt(cx) + 8;
        Sprite& b = add(next("step"), "R-road_stone", "block", cx, (y + y - top - 8) / 2);
        b.sx = w / 100;
        b.sy = (top + 8) / 60;
        b.body.type = 0;
        b.body.polygons = {rectPoly(-50, -30, 50, 30)};
      };
      const double start = x0 + 200;
      for (int i = 1; i <= count; ++i) block(start + tread * (i - 0.5), tread, rise * i);
      block(start + tread * (count + 1.5), tread * 3, rise * (count + 1));
      for (int i = count; i >= 1; --i)
        block(start + tread * (2 * count + 3 - i + 0.5), tread, rise * i);
    });
  }

  // ---- ground

  void strips() {
    const std::string sheet = road_ == "road2"   ? "R-road_road2"
                              : road_ == "stone" ? "R-road_stone"
                                                 : "R-road_road";
    const std::string piece = road_ == "grass" ? "grass" : "road";
    size_t i = 0;
    while (i + 1 < profile_.size()) {
      size_t j = i + 1;
      // Join straight runs into one strip of at most 600 units.
      while (j + 1 < profile_.size()) {
        const Pt& a = profile_[i];
        const Pt& c = profile_[j + 1];
        if (std::hypot(c.x - a.x, c.y - a.y) > 600) break;
        bool straight = true;
        for (size_t k = i + 1; k <= j && straight; ++k) {
          const Pt& m = profile_[k];
          double cross = (c.x - a.x) * (m.y - a.y) - (c.y - a.y) * (m.x - a.x);
          straight = std::abs(cross) / std::hypot(c.x - a.x, c.y - a.y) < 0.4;
        }
        if (!straight) break;
        ++j;
      }
      const Pt a = profile_[i], b = profile_[j];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      const double th = std::atan2(b.y - a.y, b.x - a.x);
      const double nx = -std::sin(th), ny = std::cos(th);
      Sprite& s = add(next("ground"), sheet, piece, (a.x + b.x) / 2 + nx * kRoadH / 2,
                      (a.y + b.y) / 2 + ny * kRoadH / 2);
      s.angle = deg(th);
      s.sx = (len + 2 * kStripExt) / kRoadW;
      s.body.type = 0;
      s.body.friction = 0.9;
      s.body.category = kGroundCategory;
      const double hx = len / 2 / s.sx;
      s.body.polygons = {rectPoly(-hx, -kRoadH / 2, hx, -kRoadH / 2 + kSlabThickness)};
      i = j;
    }
  }

  void columns() {
    const double end = profile_.back().x;
    double x0 = profile_.front().x;
    while (x0 < end - 1e-6) {
      double lo = groundAt(x0), hi = lo, x1 = x0;
      while (x1 < end) {
        double nx = std::min(end, x1 + 10);
        double y = groundAt(nx);
        if (std::max(hi, y) - std::min(lo, y) > 36 || nx - x0 > 600) break;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        x1 = nx;
      }
      if (x1 <= x0) x1 = std::min(end, x0 + 10);
      const double top = hi + 10, depth = 900;
      Sprite& s = add(next("earth"), "R-road_scene", "earth", (x0 + x1) / 2, top + depth / 2);
      s.sx = (x1 - x0 + 2) / 32;
      s.sy = depth / 32;
      x0 = x1;
    }
  }

  bool quiet(double gx, double margin) const {
    for (const Zone& z : quiet_)
      if (gx > z.x0 - margin && gx < z.x1 + margin) return true;
    return false;
  }

  void decor() {
    struct Kind {
      const char* sheet;
      const char* piece;
      double weight;
    };
    const std::vector<Kind> kinds = {
        {"R-road_scene", "tomb1", 3},    {"R-road_scene", "tomb2", 3},
        {"R-road_scene", "pumpkin", 3},  {"R-road_scene", "bush", 3},
        {"R-road_scene", "fence", 2},    {"R-road_scene", "tree", 2},
        {"R-road_scene", "mushroom", 2}, {"R-road_owl", "owl1", 1.5},
        {"R-road_stone2", "rock", 1},
    };
    double total = 0;
    for (const auto& k : kinds) total += k.weight;
    const double from = profile_.front().x + 120, to = profile_.back().x - 120;
    double lamp = from + rng_.range(200, 700);
    for (double gx = from + rng_.range(0, 200); gx < to; gx += rng_.range(180, 480)) {
      if (quiet(gx, 0) || slopeAt(gx) > 0.14) continue;
      if (gx > lamp && maxDecor_ >= 150) {
        standing("lamp", "R-road_streetlights", "lamp", gx, 8);
        lamp = gx + rng_.range(1100, 1700);
        continue;
      }
      double pick = rng_.range(0, total);
      const Kind* k = &kinds.back();
      for (const auto& c : kinds) {
        if (pick < c.weight) {
          k = &c;
          break;
        }
        pick -= c.weight;
      }
      const Piece* p = findPiece(k->sheet, k->piece);
      if (p->h - 8 > maxDecor_) continue;
      Sprite& s = standing(k->piece, k->sheet, k->piece, gx, 8);
      s.animated = std::string(k->piece) == "owl1";
    }
  }

  void foreground() {
    const double from = profile_.front().x + 300, to = profile_.back().x - 200;
    for (double gx = from + rng_.range(0, 300); gx < to; gx += rng_.range(500, 1100)) {
      if (quiet(gx, 60) || slopeAt(gx) > 0.1) continue;
      Sprite& s = standing("grass", "R-road_scene", "grass", gx, 10);
      s.tag = 2;
    }
  }

  const json& d_;
  art::style::Rng rng_;
  Course course_;
  std::string road_;
  double maxDecor_ = 1000;
  std::vector<Pt> profile_;
  std::vector<std::function<void()>> features_;
  std::vector<Zone> quiet_;
  int count_ = 0;
};

}  // namespace

Course buildCourse(const json& description) { return Builder(description).build(); }

Box spriteBox(const Sprite& s) {
  const Piece* p = findPiece(s.sheet, s.piece);
  const double hw = p->w * std::abs(s.sx) / 2, hh = p->h * std::abs(s.sy) / 2;
  const double a = s.angle * kPi / 180, c = std::abs(std::cos(a)), n = std::abs(std::sin(a));
  const double ex = hw * c + hh * n, ey = hw * n + hh * c;
  return {s.x - ex, s.y - ey, s.x + ex, s.y + ey};
}

Box courseBounds(const Course& c) {
  Box b{1e18, 1e18, -1e18, -1e18};
  for (const auto& s : c.sprites) {
    Box e = spriteBox(s);
    b = {std::min(b.x0, e.x0), std::min(b.y0, e.y0), std::max(b.x1, e.x1), std::max(b.y1, e.y1)};
  }
  return b;
}

}  // namespace levels
