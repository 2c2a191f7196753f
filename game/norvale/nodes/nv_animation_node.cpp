// Animation timing: one frame advance at most per callback, leftover time dropped.
#include "game/norvale/nodes/nv_animation_node.h"

#include "engine/runtime/events.h"  // Required for: addEnterFrame
#include "game/norvale/nodes/nv_sprite.h"

// Builds a frame animation from a document dictionary and steps the owner sprite through it by
// elapsed time. startFrameCalls subscribes enterFrame to the frame loop. enterFrame does nothing
// while paused is set, and nothing in this class clears paused, so the code that starts playback
// must do so and must set ownerSprite, a plain pointer that is not owned. The last pass of a
// non-looping animation ends the subscription, as do removeSelf and this destructor.
NVAnimationNode::~NVAnimationNode() { stopFrameCalls(); }

NVAnimationNodePtr NVAnimationNode::animationWithDictionary(const NVDictionaryPtr& info) {
  if (!info) {
    nv_print("ERROR: Animation info is nil. Probably animation could not be found.");
    nv_print(
        "ERROR: Probably Pixmoor document where this animation was created is in older format. "
        "Open it with latest version of Pixmoor and re-save it.");
    return nullptr;
  }
  auto a = std::make_shared<NVAnimationNode>();
  a->nvUniqueName = info->stringForKey("UniqueName");
  a->nvSheetName = info->stringForKey("SheetName");
  a->nvSheetImage = info->stringForKey("SheetImage");
  a->nvDelayPerUnit = info->floatForKey("DelayPerUnit");
  a->nvLoop = info->boolForKey("Loop");
  a->nvRepetitions = info->intForKey("Repetitions");
  a->nvRestoreOriginalFrame = info->boolForKey("RestoreOriginalFrame");
  a->nvAnimAtStart = info->boolForKey("StartAtLaunch");
  if (auto frames = info->arrayForKey("Frames")) {
    for (size_t i = 1; i <= frames->count(); ++i) {
      auto f = frames->dictAtIndex(static_cast<long>(i));
      if (!f) {
        nv_print("ERROR: Frame info is nil.");
        continue;
      }
      a->nvFrames.push_back({f->stringForKey("spriteframe"), f->floatForKey("delayPerUnit")});
    }
  }
  return a;
}

// Positions are 1-based and follow the order of nvFrames: names b, a against sheet frames a, b, c
// give 2, 1. A name the sheet lacks adds no entry, so the table can be shorter than nvFrames.
std::vector<int> NVAnimationNode::frameTableFromSheetImageOptionsBasedOnNames(
    const NVSheetOptions& opts) const {
  std::vector<int> table;
  for (const auto& f : nvFrames)
    for (size_t i = 0; i < opts.frames.size(); ++i)
      if (opts.frames[i].spriteName == f.nvFrameName) table.push_back(static_cast<int>(i) + 1);
  return table;
}

double NVAnimationNode::animationTime() const {
  double t = 0;
  for (const auto& f : nvFrames) t += f.nvDelayPerUnit * nvDelayPerUnit;
  return t;
}

void NVAnimationNode::prepare() {
  currentFrame = 1;
  if (ownerSprite) ownerSprite->showSequenceFrame(1);
}

void NVAnimationNode::stopAnimation() {
  paused = true;
  currentFrame = 1;
  if (nvRestoreOriginalFrame && ownerSprite) ownerSprite->showSequenceFrame(1);
}

void NVAnimationNode::enterFrame(double timeMs) {
  if (paused) return;
  if (!ownerSprite) {
    nv_print("ERROR: animation node is not valid as it does not have an associated sprite");
    return;
  }
  double t = timeMs / 1000;
  // A negative time means no callback has been counted yet: the first one just sets the base.
  if (lastEventTime < 0) {
    lastEventTime = t;
    return;
  }
  elapsedFrameTime += t - lastEventTime;
  lastEventTime = t;
  if (nvFrames.empty()) return;
  size_t index = static_cast<size_t>(std::max(1, currentFrame)) - 1;
  if (index >= nvFrames.size()) index = nvFrames.size() - 1;
  // A frame of 2 units at 0.05 s per unit lasts 0.1 s. With 0.25 s gathered the sprite moves one
  // frame and the other 0.15 s are lost.
  double duration = nvFrames[index].nvDelayPerUnit * nvDelayPerUnit;
  if (duration > elapsedFrameTime) return;
  elapsedFrameTime = 0;
  ++currentFrame;
  if (static_cast<size_t>(currentFrame) > nvFrames.size()) {
    if (nvLoop) {
      currentFrame = 1;
    } else {
      // The count is raised before the test, so 3 repetitions stop after the third pass, and 0 or
      // 1 after the first.
      ++repetitionsPerformed;
      if (repetitionsPerformed >= nvRepetitions) {
        stopAnimation();
        stopFrameCalls();
        return;
      }
      currentFrame = 1;
    }
  }
  ownerSprite->showSequenceFrame(currentFrame);
}

void NVAnimationNode::startFrameCalls() {
  if (frameCalls_.active()) return;
  // The callback holds a weak pointer, so the subscription does not keep the node alive.
  std::weak_ptr<NVAnimationNode> weak = weak_from_this();
  frameCalls_ = eng::addEnterFrame([weak](double t) {
    if (auto self = weak.lock()) self->enterFrame(t);
  });
}

void NVAnimationNode::stopFrameCalls() { frameCalls_.cancel(); }

void NVAnimationNode::removeSelf() {
  stopFrameCalls();
  paused = true;
  ownerSprite = nullptr;
  nvFrames.clear();
}
