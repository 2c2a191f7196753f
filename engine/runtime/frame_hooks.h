// Services that take part in every frame register here, so the frame loop needs no knowledge of
// them.
#pragma once

#include <functional>

namespace eng {

enum class FrameHook {
  Physics,  // after enterFrame listeners: step, sync objects, collision events
  Audio,    // after physics: advance channel state (virtual backend) and fades
  Count
};

// dtMs: the frame's length in ms. Passing an empty function removes the hook.
void setFrameHook(FrameHook which, std::function<void(double dtMs)> fn);

// Called by shutdown, last registered first, before the window and SDL go away.
void onShutdown(std::function<void()> fn);

}  // namespace eng
