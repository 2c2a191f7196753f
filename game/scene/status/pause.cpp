// Replay and home tear the driving screen down, overlay included, so removal tolerates that.
#include "game/scene/status/pause.h"

#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/status/overlay_parts.h"

// Lays out a pause bar with three buttons and ties each to a callback from the caller. createPause
// builds the tree shrunk to a point; replay and resume run their callback and then call remove,
// while home leaves removal to its callback. Clearing pauseGroup here lets remove be called again
// after the overlay has gone.
void PauseOverlay::remove() {
  if (pauseGroup && !pauseGroup->removed()) pauseGroup->removeSelf();
  pauseGroup = nullptr;
}

std::shared_ptr<PauseOverlay> createPause(eng::Group& view, std::function<void()> resume,
                                          std::function<void()> home,
                                          std::function<void()> restart) {
  auto pause = std::make_shared<PauseOverlay>();
  pause->pauseGroup = eng::newGroup(&view);
  pause->pauseGroup->name = "pauseOverlay";
  newCover(0.5, *pause->pauseGroup);
  pause->pauseScaleGroup = eng::newGroup(pause->pauseGroup.get());
  eng::Group& sg = *pause->pauseScaleGroup;

  eng::ObjectPtr bar = Image ? Image->createImage("pause_bar") : nullptr;
  if (!bar) bar = eng::newGroup();
  sg.insert(bar);
  bar->x = centerX;
  bar->y = centerY;
  const double barW = widthOf(*bar);

  // The overlay owns its buttons and they own these handlers, so a strong capture would form a
  // cycle and keep it alive for good.
  std::weak_ptr<PauseOverlay> weak = pause;
  pause->replay = pictureButton("pause_replay", 0.8, [weak, restart] {
    if (Game) Game->isRestarted = true;
    if (restart) restart();
    if (auto p = weak.lock()) p->remove();
  });
  pause->home = pictureButton("pause_home", 0.8, [home] {
    if (home) home();
    startMenuMusic();
  });
  pause->resume = pictureButton("pause_resume", 0.8, [weak, resume] {
    if (resume) resume();
    if (auto p = weak.lock()) p->remove();
  });
  sg.insert(pause->replay);
  pause->replay->x = bar->x;
  pause->replay->y = bar->y;

  sg.insert(pause->home);
  const double homeW = widthOf(*pause->home->default_);
  pause->home->x = bar->x - barW / 2 + 0.7 * homeW;
  pause->home->y = bar->y;
  pause->home->xScale = pause->home->yScale = 0.9375;

  sg.insert(pause->resume);
  // Insets are measured from the bar's ends. With barW = 300 and homeW = 64, home sits at -150 +
  // 44.8 = -105.2 from the centre and resume at 150 - 42 = 108.
  pause->resume->x = bar->x + barW / 2 - 0.7 * homeW * 0.9375;
  pause->resume->y = bar->y;
  pause->resume->xScale = pause->resume->yScale = 0.9375;

  // The children already carry screen coordinates, so growing to scale 1 must also bring x and y
  // back to 0, or the bar ends up off centre.
  sg.xScale = sg.yScale = 0.01;
  sg.x = centerX;
  sg.y = centerY;
  return pause;
}
