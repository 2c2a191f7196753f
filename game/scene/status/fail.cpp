// The banner hangs above the screen until a hazard drops it in.
#include "game/scene/status/fail.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/transition.h"
#include "game/globals.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"
#include "game/scene/status/overlay_parts.h"

// Keeps a fail banner with a replay button parked above the screen and drops it in on demand.
// createDropUI builds the parts and must run first, since showFailed returns while group is null.
// showFailed reveals the cover at once and tweens the banner group down; initData hides the cover
// and resets the flags.
eng::GroupPtr FailOverlay::createDropUI(std::function<void()> restart) {
  buttonCanTouch = true;
  group = eng::newGroup();
  group->name = "failOverlay";
  maskHit = newCover(0.5, *group);
  failBarGroup = eng::newGroup(group.get());
  death = Image ? Image->createImage("fail_death") : nullptr;
  if (!death) death = eng::newGroup();
  failBarGroup->insert(death);
  death->x = centerX - 16;
  death->y = Ceiling - 1.1 * heightOf(*death);
  replay = pictureButton("fail_replay", 0.9, [this, restart] {
    if (!buttonCanTouch) return;
    buttonCanTouch = false;
    initData();
    // Set before restart runs, so the callback already sees the flag.
    if (Game) Game->isRestarted = true;
    if (restart) restart();
  });
  failBarGroup->insert(replay);
  replay->x = death->x + 16;
  replay->y = death->y + heightOf(*death) / 2;
  initData();
  return group;
}

void FailOverlay::showFailed() {
  if (!group) return;
  if (mySoundLoader) mySoundLoader->play(sound_id::kFail);
  maskHit->isVisible = true;
  group->isVisible = true;
  isFailed = true;
  eng::TweenParams drop;
  drop.time = 800;
  // This moves the group, not the banner inside it. With Ceiling 0, a banner 200 high and a group
  // 240 high, the banner goes from -220 to -220 + 360 = 140.
  drop.y = 240 + heightOf(*failBarGroup) / 2;
  drop.easing = eng::Easing::OutElastic;
  std::weak_ptr<eng::Group> weak = group;
  bool* canTouch = &buttonCanTouch;
  drop.onComplete = [weak, canTouch](eng::DisplayObject&) {
    auto g = weak.lock();
    if (!g || g->removed()) return;
    eng::print("is failed ....... ");
    *canTouch = true;
    g->toFront();
  };
  eng::transition::to(failBarGroup, drop);
}

void FailOverlay::initData() {
  if (maskHit) maskHit->isVisible = false;
  isFailed = false;
  buttonCanTouch = true;
}
