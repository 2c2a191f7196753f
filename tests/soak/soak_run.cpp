// The soak's rounds, through real touches and the headless script's keys and lifecycle events.
#include "soak_run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/display/display_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "game/globals.h"

namespace fs = std::filesystem;

namespace {

// An object counts as shown only if it and each ancestor are visible with alpha above 0, since
// hiding a group hides what it holds. Position is not looked at, so an object outside the screen
// still counts.
bool shown(const eng::DisplayObject& o) {
  if (o.removed()) return false;
  for (const eng::DisplayObject* p = &o; p; p = p->parent()) {
    if (!p->isVisible || p->alpha <= 0) return false;
  }
  return true;
}

// Depth first in child order, so the earliest shown match wins. A hidden object of the same name
// doesn't end the search: its later siblings are still tried. A removed object cuts off its whole
// branch.
eng::ObjectPtr search(const eng::ObjectPtr& o, const std::string& name) {
  if (!o || o->removed()) return nullptr;
  if (o->name == name && shown(*o)) return o;
  if (auto* g = dynamic_cast<eng::Group*>(o.get())) {
    for (const auto& c : g->children()) {
      if (auto hit = search(c, name)) return hit;
    }
  }
  return nullptr;
}

// One trip through the game that begins and ends at home, so rounds can follow each other. The
// first failed step sets broke_, after which the tap, run and wait helpers do nothing and play()
// stops at the next screen.
class Round {
 public:
  Round(Scenario& game, const SoakOptions& o, SoakFigures& f) : game_(game), o_(o), f_(f) {}

  void play() {
    // f_.rounds counts finished rounds and is raised by playSoak() after play() returns, so during
    // the first round it is 0 and the label says 1.
    const int r = f_.rounds + 1;
    at_ = "round " + std::to_string(r);
    home(r);
    if (failed()) return;
    gallery();
    if (failed()) return;
    design();
    if (failed()) return;
    drive();
    if (failed()) return;
    backHome();
  }

 private:
  // ADD_FAILURE is not fatal to gtest, so HasFatalFailure() alone would miss the steps that fail
  // here; broke_ carries those.
  bool failed() const { return ::testing::Test::HasFatalFailure() || broke_; }

  void step(const std::string& what) { step_ = what; }

  std::string where() const { return at_ + ", " + step_ + " (scene \"" + game_.scene() + "\")"; }

  // Turns a failed result into a test failure that names the round, step and scene, and stops the
  // round. A good result leaves no trace.
  void expect(const ::testing::AssertionResult& r) {
    if (!r) {
      ADD_FAILURE() << where() << ": " << r.message();
      broke_ = true;
    }
  }

  void tap(const std::string& name) {
    if (broke_) return;
    eng::ObjectPtr o = shownNamed(name);
    if (!o) {
      ADD_FAILURE() << where() << ": nothing shown named \"" << name << "\" to tap";
      broke_ = true;
      return;
    }
    const eng::Point p = centreOf(*o);
    expect(game_.tap(p.x, p.y));
  }

  void waitForScene(const std::string& name) {
    if (!broke_) expect(game_.waitForScene(name, 15000));
  }

  void waitForShown(const std::string& name, double ms = 10000) {
    if (broke_) return;
    ::testing::AssertionResult r = game_.waitFor([&] { return shownNamed(name) != nullptr; }, ms);
    if (!r) r << " for \"" << name << "\" to show";
    expect(r);
  }

  void run(const std::string& lines) {
    if (!broke_) expect(game_.run(lines));
  }

  // What the screen holds now against what it held at this point of the first round.
  void checkpoint(const std::string& screen, const std::function<bool()>& quiet = nullptr) {
    if (broke_) return;
    // The first round fills the caches that are kept for the run (fonts, resource pictures) and
    // wins the levels whose stars level select shows from then on.
    if (f_.rounds == 0) return;
    // Counts start with the second round, whose holdings become the baselines.
    ++f_.checkpoints;
    // Two drawn frames: the screen's textures are made, and those it no longer draws let go.
    eng::setDrawingEnabled(true);
    game_.wait(34);
    // Something may have begun while they were drawn (a flight): then it is let end first.
    while (quiet && !quiet() && !broke_) {
      // A timeout here sets broke_, which also ends the loop; otherwise quiet() is asked again
      // after the extra frames, as another flight may have started.
      waitFor(quiet, "the screen to settle");
      game_.wait(34);
    }
    eng::setDrawingEnabled(o_.drawEveryFrame);
    const Holdings now = holdingsNow();
    // emplace() stores the holdings only if this screen has none yet and otherwise leaves the old
    // entry alone. Later rounds are thus all held against the same baseline, and a slow leak
    // cannot hide in small steps from round to round.
    auto [it, first] = f_.baselines.emplace(screen, now);
    if (first) return;
    const std::string d = now.differences(it->second);
    // A difference fails the test but leaves broke_ unset, so the round plays on and can report
    // further screens.
    if (!d.empty()) ADD_FAILURE() << where() << ": " << screen << " holds more or less: " << d;
    static const long resourceFiles = [] {
      long n = 0;
      std::error_code ec;
      for (auto e = fs::recursive_directory_iterator(GRUMBCAR_RES_DIR, ec);
           !ec && e != fs::recursive_directory_iterator(); e.increment(ec))
        n += e->is_regular_file();
      return n;
    }();
    // Resource pictures may grow as new levels are visited, so they are bounded by the number of
    // files instead of compared with the baseline.
    if (now.resourceTextures > resourceFiles)
      ADD_FAILURE() << where() << ": " << now.resourceTextures << " resource pictures kept, from "
                    << resourceFiles << " files";
  }

  void suspendAndResume() {
    step("suspend and resume");
    run("suspend\nwait 400\nresume\nwait 200\n");
    ++f_.suspends;
  }

  void home(int r) {
    step("home with its cover cars");
    waitForScene("scene.home");
    game_.wait(2500);  // the cover cars drive onto the hill
    if (!shownNamed("cover_car")) {
      ADD_FAILURE() << where() << ": no cover car on the hill";
      broke_ = true;
    }
    checkpoint("home");
    // Only odd rounds suspend here, after the checkpoint, so the holdings are taken before the
    // suspend.
    if (r % 2 == 1) suspendAndResume();
  }

  void swipe(double fromX, double toX) {
    std::ostringstream s;
    s << "drag 1 " << fromX << " 160 " << toX << " 160 300\nwait 500\n";
    run(s.str());
  }

  // Deletes one car, and design() saves one later in the round, so the list is equally long at the
  // same point of each round and the checkpoints can be compared. At least one car must be listed
  // on entry.
  void gallery() {
    step("gallery: open");
    tap("raceEntry");
    waitForScene("scene.gallery");
    game_.wait(500);
    step("gallery: swipe to page 2 and back");
    swipe(400, 100);
    swipe(100, 400);
    checkpoint("gallery");
    step("gallery: delete the newest car");
    const size_t before = TrainList.size();
    tap("gallery_trash");
    game_.wait(300);
    // Badges stand in drawing order: the first shown belongs to the newest car.
    std::vector<eng::ObjectPtr> badges;
    collect(eng::stage().shared_from_this(), "item_trash", badges);
    if (badges.empty()) {
      ADD_FAILURE() << where() << ": no trash badge shown";
      broke_ = true;
      return;
    }
    const eng::Point p = centreOf(*badges[0]);
    expect(game_.tap(p.x, p.y));
    game_.wait(600);  // the glides, and the car's files going 200 ms later
    // Adding on the left keeps the unsigned sizes from wrapping when the list was empty. With 4
    // cars before, 3 must remain: 3 + 1 == 4.
    if (TrainList.size() + 1 != before) {
      ADD_FAILURE() << where() << ": " << before << " cars before the delete, " << TrainList.size()
                    << " after";
      broke_ = true;
    }
    ++f_.deletes;
    tap("gallery_close_delete");
    game_.wait(300);
    // Has its own baseline name, because one car fewer is listed than at the "gallery" checkpoint.
    checkpoint("gallery after a delete");
    step("gallery: home");
    tap("gallery_home");
    waitForScene("scene.home");
    game_.wait(500);
  }

  // Like search(), but it gathers every shown match in the same order and also looks below a
  // match.
  static void collect(const eng::ObjectPtr& o, const std::string& name,
                      std::vector<eng::ObjectPtr>& out) {
    if (!o || o->removed()) return;
    if (o->name == name && shown(*o)) out.push_back(o);
    if (auto* g = dynamic_cast<eng::Group*>(o.get()))
      for (const auto& c : g->children()) collect(c, name, out);
  }

  void design() {
    step("picker");
    tap("drawEntry");
    waitForScene("scene.course");
    game_.wait(500);
    checkpoint("picker");
    // One template throughout, so every round's car holds as much as the last one.
    const int templ = 3;
    tap("course_cell" + std::to_string(templ));
    waitForScene("scene.draw");
    game_.wait(500);
    step("designer: paint");
    run("drag 1 150 110 330 110 400\nwait 100\ndrag 1 160 150 320 160 400\nwait 300\n");
    checkpoint("designer g" + std::to_string(templ));
    step("designer: wheels, stickers, save");
    waitForShown("draw_next1");
    tap("draw_next1");
    game_.wait(400);
    tap("draw_next1");
    game_.wait(400);
    tap("draw_next1");
    waitForShown("draw_next", 2000);
    tap("draw_next");
    waitForScene("scene.level");
    // Without this a save that never reached level select would still be counted as a design.
    if (broke_) return;
    ++f_.designs;
    game_.wait(600);
    checkpoint("level select");
  }

  // Carries the car (every part with a body alike) to the house's door; the next frame wins.
  void carryToHouse() {
    eng::ObjectPtr house = game_.find("cover_house");
    auto car = std::dynamic_pointer_cast<eng::Group>(game_.find("car"));
    if (!house || !car) {
      ADD_FAILURE() << where() << ": no " << (house ? "car" : "house") << " on the course";
      broke_ = true;
      return;
    }
    eng::ObjectPtr head;
    // Goes through all children without stopping, so the last part whose typeName is "car" is
    // taken as the body.
    for (const auto& p : car->children())
      if (p->fields.value("typeName", std::string()) == "car") head = p;
    if (!head) {
      ADD_FAILURE() << where() << ": the car has no body";
      broke_ = true;
      return;
    }
    // The distance, in content coordinates, that puts the body's left edge 20 past the house's
    // left edge. With the house at 900 and the body at 100, dx is 820.
    const double dx = house->contentBounds().xMin - head->contentBounds().xMin + 20;
    // Length in content coordinates of one unit inside the car's group. The parts' x is in the
    // group's units, so dx is divided by it: 820 at a scale of 0.5 moves each part by 1640. The
    // lower bound avoids a division by zero.
    const double scale = car->localToContent(1, 0).x - car->localToContent(0, 0).x;
    for (const auto& p : car->children()) p->x += dx / std::max(1e-6, scale);
  }

  // Bats (every 10 s) and the sorceress (every 15 s) fly for 5 s on the run's clock: the sky is
  // busy for at most 15 s at a time, and a course is compared with itself between flights.
  std::function<bool()> skyClear() {
    auto creatures = std::dynamic_pointer_cast<eng::Group>(game_.find("creatures"));
    // An empty function means there is nothing to wait for; waitFor() and checkpoint() both accept
    // it.
    if (!creatures) return nullptr;
    // The lambda holds on to this scene's group, so it must be fetched anew after a restart or a
    // next level, as drive() does for each checkpoint.
    return [creatures] { return creatures->numChildren() == 0; };
  }

  // The limit of 20 s leaves room beyond the 15 s that the sky can stay busy.
  void waitFor(const std::function<bool()>& done, const std::string& what) {
    if (broke_ || !done) return;
    ::testing::AssertionResult r = game_.waitFor(done, 20000);
    if (!r) r << " for " << what;
    expect(r);
  }

  void waitForSkyClear() { waitFor(skyClear(), "the flights over the course to end"); }

  void drive() {
    step("level select: level 1");
    tap("level_cell1");
    waitForScene("scene.playing");
    for (int level = 1; level <= o_.levelsPerRound && !broke_; ++level) {
      step("driving level " + std::to_string(level));
      game_.wait(1500);
      waitForSkyClear();
      checkpoint("driving level " + std::to_string(level), skyClear());
      run("key right down\nwait 800\nkey right up\n");
      for (int k = 0; k < o_.restartsPerLevel && !broke_; ++k) {
        step("driving level " + std::to_string(level) + ": restart " + std::to_string(k + 1));
        tap("pauseButton");
        waitForShown("pause_replay", 2000);
        tap("pause_replay");
        // The scene is already called "scene.playing" before the replay, so the wait below could
        // pass at once on the old one. This pause gives the change time to begin; the same holds
        // after "win_next".
        game_.wait(100);
        waitForScene("scene.playing");
        game_.wait(1500);
        ++f_.restarts;
        // Once per odd level, after its first restart: levels 1, 3, 5 and so on.
        if (k == 0 && level % 2 == 1) suspendAndResume();
      }
      waitForSkyClear();
      checkpoint("driving level " + std::to_string(level) + " after restarts", skyClear());
      run("key right down\nwait 800\nkey right up\n");
      step("driving level " + std::to_string(level) + ": win");
      carryToHouse();
      game_.wait(50);
      // Level 12 ends the driving even if more levels are asked for: with levelsPerRound at 15 the
      // loop still leaves here after 12. Leaving through "win_home" leads to the level select that
      // backHome() waits for.
      if (level == o_.levelsPerRound || level == 12) {
        waitForShown("win_home");
        tap("win_home");
        break;
      }
      waitForShown("win_next");
      tap("win_next");
      game_.wait(100);
      waitForScene("scene.playing");
      ++f_.nextLevels;
    }
  }

  void backHome() {
    step("back home through level select and the gallery");
    waitForScene("scene.level");
    game_.wait(500);
    tap("level_home");
    waitForScene("scene.gallery");
    game_.wait(300);
    tap("gallery_home");
    waitForScene("scene.home");
  }

  // Borrowed from playSoak(), which makes a new Round each time; the figures outlive it and carry
  // the baselines from round to round.
  Scenario& game_;
  const SoakOptions& o_;
  SoakFigures& f_;
  std::string at_, step_;
  bool broke_ = false;
};

}  // namespace

eng::ObjectPtr shownNamed(const std::string& name) {
  return search(eng::stage().shared_from_this(), name);
}

// The second number in statm is the resident size in pages. With 4096-byte pages, 25000 pages give
// 25000 * 4 = 100000 kB. If the file cannot be read the result is 0.
long residentKb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

Holdings holdingsNow() {
  Holdings h;
  h.live = eng::liveCounts();
  h.resourceTextures = h.live.resourcePictures;
  std::error_code ec;
  // The iterator's own descriptor is listed too, but it adds the same one to each count, so
  // comparisons are unaffected.
  for (auto e = fs::directory_iterator("/proc/self/fd", ec); !ec && e != fs::directory_iterator();
       e.increment(ec))
    ++h.openFiles;
  return h;
}

// Gives an empty string when all compared counts are equal, otherwise entries such as "bodies 12
// -> 14; " with the baseline first. Fewer counts as a difference just as more does. Resource
// pictures are left out; checkpoint() bounds them itself.
std::string Holdings::differences(const Holdings& b) const {
  std::ostringstream s;
  auto cmp = [&](const char* what, long now, long then) {
    if (now != then) s << what << " " << then << " -> " << now << "; ";
  };
  cmp("display objects", live.displayObjects, b.live.displayObjects);
  cmp("bodies", live.bodies, b.live.bodies);
  cmp("joints", live.joints, b.live.joints);
  cmp("listeners", live.listeners, b.live.listeners);
  cmp("subscriptions", live.subscriptions, b.live.subscriptions);
  cmp("timers", live.timers, b.live.timers);
  cmp("tweens", live.tweens, b.live.tweens);
  cmp("textures", live.textures, b.live.textures);
  cmp("open files", openFiles, b.openFiles);
  return s.str();
}

std::string SoakFigures::report() const {
  std::ostringstream s;
  s << "soak: " << minutesPlayed << " virtual minutes, " << rounds << " rounds, " << designs
    << " designs saved, " << deletes << " gallery deletes, " << restarts << " restarts, "
    << nextLevels << " next levels, " << suspends << " suspends, " << checkpoints
    << " checkpoints\n";
  s << "soak: resident memory " << rssAtCheckKb << " kB at the check point, " << rssEndKb
    << " kB at the end, at most " << rssMaxAfterCheckKb << " kB after the check point\n";
  // Prints the stored baselines, not the latest holdings.
  for (const auto& [screen, h] : baselines) {
    s << "soak: " << screen << ": " << h.live.displayObjects << " objects, " << h.live.bodies
      << " bodies, " << h.live.joints << " joints, " << h.live.listeners << " listeners, "
      << h.live.subscriptions << " subscriptions, " << h.live.timers << " timers, " << h.live.tweens
      << " tweens, " << h.live.textures << " textures (+" << h.resourceTextures
      << " resource pictures), " << h.openFiles << " open files\n";
  }
  return s.str();
}

SoakFigures playSoak(Scenario& game, const SoakOptions& o) {
  SoakFigures f;
  eng::setDrawingEnabled(o.drawEveryFrame);
  const double start = eng::nowMs();
  bool checked = false;
  // Any failure ends the soak, including a checkpoint difference that let its round finish.
  while (!::testing::Test::HasFailure()) {
    const double minutes = (eng::nowMs() - start) / 60000;
    // Time is looked at only between rounds, so the last round may run past the asked minutes.
    if (minutes >= o.minutes) break;
    // Taken once, at the first round boundary at or past rssCheckAfter, so that early growth while
    // caches fill is not held against the game.
    if (!checked && minutes >= o.rssCheckAfter) {
      checked = true;
      f.rssAtCheckKb = residentKb();
    }
    Round(game, o, f).play();
    ++f.rounds;
    if (checked) f.rssMaxAfterCheckKb = std::max(f.rssMaxAfterCheckKb, residentKb());
    std::printf("soak: round %d done at %.1f virtual minutes, %ld kB resident\n", f.rounds,
                (eng::nowMs() - start) / 60000, residentKb());
    std::fflush(stdout);
  }
  f.minutesPlayed = (eng::nowMs() - start) / 60000;
  f.rssEndKb = residentKb();
  // A figure of 0 means the check point was never reached or memory could not be read, and then
  // nothing is compared. From 200000 kB at the check point, up to 220000 kB is accepted.
  if (o.checkResident && f.rssAtCheckKb > 0) {
    EXPECT_LE(f.rssMaxAfterCheckKb, f.rssAtCheckKb * 11 / 10)
        << "resident memory grew more than 10 % after " << o.rssCheckAfter << " minutes";
  }
  return f;
}
