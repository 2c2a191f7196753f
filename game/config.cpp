// The variant factors double as texel densities for code that converts between variants.
#include "game/config.h"

#include "engine/runtime/runtime.h"
#include "game/globals.h"

double config::variantFactor(const std::string& suffix) {
  if (suffix == "-hd") return hdFactor;
  if (suffix == "-ipadhd") return ipadhdFactor;
  return 1;
}

void setScreenMetrics() {
  const eng::ScreenMetrics& m = eng::metrics();
  screenW = m.screenW;
  screenH = m.screenH;
  centerX = m.centerX;
  centerY = m.centerY;
  L = m.L;
  R = m.R;
  Ceiling = m.Ceiling;
  Bottom = m.Bottom;
  realW = m.realW;
  realH = m.realH;
}
