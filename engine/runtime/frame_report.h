// The frame report (--stats): where the engine's time goes a frame, printed once a second, so a
// screen can be measured where it runs.
#pragma once

namespace eng {

struct FrameReport {
  double logicMs = 0, physicsMs = 0, drawingMs = 0;  // summed over the frames since the last line
  long frames = 0;
  long drawCallsBefore = 0;  // the renderer's count when the last line was printed
  double since = 0;          // frame time of the last line, ms
};

// Adds one frame; prints a line when a second of the run's time has passed since the last one.
void addToFrameReport(FrameReport& rep, double logicMs, double physicsMs, double drawingMs,
                      long drawCalls, double nowMs);

}  // namespace eng
