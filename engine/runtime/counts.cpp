// Live counts from the runtime's lists, the physics world and the renderer's caches.
#include "engine/runtime/counts.h"

#include "engine/physics/physics.h"
#include "engine/render/draw.h"
#include "engine/runtime/internal.h"

namespace eng {

// Builds a fresh snapshot on each call by walking the runtime's own containers, so its cost grows
// with the timers, tweens and picture files held.
LiveCounts liveCounts() {
  Runtime& r = rt();
  LiveCounts c;
  c.displayObjects = r.liveObjects;
  const physics::Counts world = physics::counts();
  c.bodies = world.bodies;
  c.joints = world.joints;
  c.listeners =
      world.listeners + static_cast<long>(r.enterFrame.size() + r.lateFrame.size() + r.keys.size() +
                                          r.globalTouch.size() + r.system.size());
  if (r.runOwner) c.subscriptions += static_cast<long>(r.runOwner->subs.size());
  // Looked up with find because operator[] would insert an empty entry for an unknown name.
  auto shown = r.scenes.find(r.currentScene);
  if (shown != r.scenes.end() && shown->second.owner)
    c.subscriptions += static_cast<long>(shown->second.owner->subs.size());
  // Null, finished and cancelled entries add 0, so the list's size may be larger than this count.
  for (const TimerPtr& t : r.timers) c.timers += t && !t->done && !t->cancelled;
  for (const TweenPtr& t : r.tweens) c.tweens += t && !t->finished;
  if (const Renderer* g = r.renderer.get()) {
    for (const auto& [path, f] : g->files) {
      if (f.t.tex) ++(f.resource ? c.resourcePictures : c.textures);
    }
    // Adds to the file pictures counted above: 3 of those and 2 texts give 5.
    c.textures +=
        static_cast<long>(g->pixels.size() + g->texts.size() + g->masks.size() + g->masked.size());
  }
  return c;
}

}  // namespace eng
