// The designer's touch input: smoothed paint strokes, sliding item panels, and pulling wheels and
// stickers onto the car.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "game/scene/helper/canvas.h"

// Paints finger strokes on the canvas group as quadratic curves of soft dabs.
void addCanvasListener(const CanvasPtr& canvas, std::vector<std::function<void()>> callbacks = {});
// Prepares a panel's list group: "horizontal" slides sideways with inertia, "pencilView" stays.
void addTableViewTouchListener(const eng::GroupPtr& list, const std::string& mode,
                               std::function<void()> onEvent = {});
// Lets an upward pull from a panel icon carry its wheel ("wheel") or sticker ("paster") away.
void addDragTouchListener(const eng::GroupPtr& icon, const CanvasPtr& canvas,
                          const std::string& kind);
// A placed sticker can be moved, selected for the control bar, or thrown off the screen.
void addNewTouchListener(const eng::GroupPtr& sticker, const CanvasPtr& canvas);

// Placed stickers are a group of the picture and its selection outline.
eng::GroupPtr newStickerItem(const std::string& key, const std::string& animationName);
void setStickerOutline(eng::DisplayObject& sticker, double alpha);
void playSticker(eng::DisplayObject& sticker, bool play);
// Selects one placed sticker (nullptr: none) and shows its outline at `alpha`.
void selectSticker(Canvas& canvas, eng::DisplayObject* chosen, double alpha = 0.5);
// Removes a placed sticker; the last one left becomes the selected one.
void removeSticker(Canvas& canvas, eng::DisplayObject* sticker, double outlineAlpha);

// The shared gesture direction of panels and item drags: 0 undecided, 1 sideways, -1 upward.
int gestureDirection();
