// How much the engine holds at this moment, read cheaply, so long runs can check that leaving a
// screen gives back everything it made.
#pragma once

namespace eng {

struct LiveCounts {
  long displayObjects = 0;  // in existence, on the stage or held anywhere else
  long bodies = 0, joints = 0;
  long listeners = 0;         // enter-frame, late-frame, key, global touch, system and collision
  long subscriptions = 0;     // held by the run and by the scene shown now
  long timers = 0;            // neither finished nor cancelled
  long tweens = 0;            // not finished
  long textures = 0;          // held by the renderer, pictures of the documents folder included
  long resourcePictures = 0;  // kept by the renderer for the run: at most one per resource file
};

LiveCounts liveCounts();

}  // namespace eng
