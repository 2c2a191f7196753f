// Buttons of the overlays act on release and stop the touch there.
#include "game/scene/status/overlay_parts.h"

#include "engine/audio/audio.h"
#include "game/globals.h"
#include "game/scene/helper/sound_ids.h"
#include "game/scene/helper/sound_list.h"

// Supplies the parts the result overlays are built from. newCover makes a grey rectangle whose
// listeners return true so that touches end there, pictureButton runs its callback on release
// alone, and startMenuMusic replaces whatever is playing with the menu track.
std::shared_ptr<eng::Rect> newCover(double alpha, eng::Group& parent) {
  auto cover = eng::newRect(centerX, centerY, realW, realH, &parent);
  cover->setFillColor(0.2f, 0.2f, 0.2f, 1);
  cover->alpha = alpha;
  // An invisible cover still takes touches; a hidden one must not.
  cover->isHitTestable = alpha == 0;
  cover->addTouchListener([](const eng::TouchEvent&) { return true; });
  cover->addTapListener([](const eng::TouchEvent&) { return true; });
  return cover;
}

// Both states use one picture, so pressedScale alone shows the press. An empty onRelease is
// allowed.
ButtonPtr pictureButton(const std::string& key, double pressedScale,
                        std::function<void()> onRelease) {
  ButtonOptions opts;
  opts.default_ = key;
  opts.over = key;
  opts.overScale = pressedScale;
  opts.touchSizeScale = 1;
  opts.onEvent = [onRelease = std::move(onRelease)](const ButtonEvent& e) {
    if (e.phase == ButtonPhase::Release && onRelease) onRelease();
    return true;
  };
  return newButton(opts);
}

double widthOf(const eng::DisplayObject& obj) { return obj.localBounds().width(); }
double heightOf(const eng::DisplayObject& obj) { return obj.localBounds().height(); }

void startMenuMusic() {
  if (!mySoundLoader) return;
  auto it = mySoundLoader->soundList.find(sound_id::kMenuMusic);
  if (it != mySoundLoader->soundList.end()) it->second.volume = 0.7;
  // Must come before play, or it would silence the new track too. Without a loader the function
  // has already returned and current sound goes on.
  eng::audio::stopAll();
  mySoundLoader->play(sound_id::kMenuMusic, {{"channel", 1}, {"loops", -1}, {"fadein", 1000}});
}
