// Frame animation of level sprites: timed by the frame callback, not by the sprite itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/subscription.h"  // Required for: Subscription
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/helpers/px_document_loader.h"

class NVSprite;

struct NVAnimationFrameInfo {
  std::string nvFrameName;
  double nvDelayPerUnit = 0;
};

class NVAnimationNode : public std::enable_shared_from_this<NVAnimationNode> {
 public:
  ~NVAnimationNode();

  std::string nvUniqueName, nvSheetName, nvSheetImage;
  double nvDelayPerUnit = 0;
  bool nvLoop = false;
  double nvRepetitions = 0;
  bool nvRestoreOriginalFrame = false;
  bool nvAnimAtStart = false;
  std::vector<NVAnimationFrameInfo> nvFrames;

  int currentFrame = 1;
  bool paused = true;
  double elapsedFrameTime = 0;  // s
  double lastEventTime = -1;    // s
  int repetitionsPerformed = 0;
  NVSprite* ownerSprite = nullptr;

  static std::shared_ptr<NVAnimationNode> animationWithDictionary(const NVDictionaryPtr& info);
  std::vector<int> frameTableFromSheetImageOptionsBasedOnNames(const NVSheetOptions& opts) const;
  double animationTime() const;  // s, one pass
  void prepare();
  void stopAnimation();
  void enterFrame(double timeMs);
  // Per-frame calls from the runtime's frame loop.
  void startFrameCalls();
  void stopFrameCalls();
  bool receivesFrameCalls() const { return frameCalls_.active(); }
  void removeSelf();

 private:
  eng::Subscription frameCalls_;
};
using NVAnimationNodePtr = std::shared_ptr<NVAnimationNode>;
