// Pieces the result overlays share: the touch-swallowing cover, picture buttons, menu music.
#pragma once

#include <functional>
#include <string>

#include "engine/display/display_object.h"
#include "game/scene/helper/ui.h"

// A full-screen grey rectangle (0.2, 0.2, 0.2) at `alpha` that takes every touch landing on it
// while it is shown.
std::shared_ptr<eng::Rect> newCover(double alpha, eng::Group& parent);
// A button with the same picture resting and pressed; `onRelease` runs when a press ends on it.
ButtonPtr pictureButton(const std::string& key, double pressedScale,
                        std::function<void()> onRelease);
// Width and height of an object's own picture, unscaled.
double widthOf(const eng::DisplayObject& obj);
double heightOf(const eng::DisplayObject& obj);
// Back to the menus: everything stops and the menu music (sound 29, at 0.7) fades in on channel 1.
void startMenuMusic();
