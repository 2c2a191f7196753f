// Drawing the display tree off screen: into pixels, and a screenshot of the window.
#pragma once

#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

// Draws `o` with its children (shown even when `o` itself is hidden) as it sits on the stage;
// `area` is the content box to cover, `scale` device pixels per content unit. The result has
// straight (not premultiplied) alpha; nullptr when the area is empty or drawing fails.
std::shared_ptr<PixelImage> renderToPixels(DisplayObject& o, Box area, double scale);

// Draws the stage into the window now and shows it (the frame loop does this every frame).
void renderFrame();

// SDL draw calls made since the renderer was made (the frame report counts them a frame).
long drawCallCount();

// Pixels written in the last frame per pixel of the window, by blending draws and by plain ones.
struct Overdraw {
  double blended = 0, plain = 0;
};
Overdraw lastFrameOverdraw();

// Draws the whole window as it stands and writes it as PNG (full path); false on failure.
bool saveScreenshot(const std::string& fullPath);

}  // namespace eng
