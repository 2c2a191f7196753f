// The frame report's line: mean time a frame in logic, physics and drawing, draw calls, and the
// last frame's overdraw.
#include "engine/runtime/frame_report.h"

#include <cstdio>
#include <string>

#include "engine/render/render.h"
#include "engine/runtime/runtime.h"

namespace eng {

void addToFrameReport(FrameReport& rep, double logicMs, double physicsMs, double drawingMs,
                      long drawCalls, double nowMs) {
  rep.logicMs += logicMs;
  rep.physicsMs += physicsMs;
  rep.drawingMs += drawingMs;
  ++rep.frames;
  if (nowMs - rep.since < 1000) return;
  double n = static_cast<double>(rep.frames);
  const Overdraw over = lastFrameOverdraw();
  char line[260];
  std::snprintf(line, sizeof line,
                "frame report: %ld frames, a frame: logic %.2f ms, physics %.2f ms, drawing %.2f "
                "ms, %.1f draw calls, overdraw %.2f (blended %.2f, unblended %.2f)",
                rep.frames, rep.logicMs / n, rep.physicsMs / n, rep.drawingMs / n,
                static_cast<double>(drawCalls - rep.drawCallsBefore) / n, over.blended + over.plain,
                over.blended, over.plain);
  print(line);
  rep = {};
  rep.drawCallsBefore = drawCalls;
  rep.since = nowMs;
}

}  // namespace eng
