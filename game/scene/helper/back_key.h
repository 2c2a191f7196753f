// The back key (Escape on a desktop, Backspace in a browser) presses the back or home button the
// screen shows in front, so an open overlay's goes before the screen's own; on home, where no such
// button is, it does nothing.
#pragma once

#include "game/scene/helper/ui.h"

// A button that leads back: a screen's home or back arrow, an overlay's close, resume or home.
bool isBackButton(const ButtonGroup& b);
// Shown: it and every group above it visible, not see-through, still on the stage.
bool isShown(const eng::DisplayObject& o);
// Its centre is on the screen and a touch there reaches it: nothing (a cover, the loading page)
// lies over it.
bool isReachable(const ButtonGroup& b);
// The frontmost shown and reachable back button under root; nullptr when there is none.
ButtonPtr frontBackButton(eng::Group& root);
// A finger's tap on the button's centre, through the touch dispatch as any tap.
void tapButton(const ButtonGroup& b);
// Installed once at start-up. On Android the back key stays swallowed and does nothing.
void installBackKey();
