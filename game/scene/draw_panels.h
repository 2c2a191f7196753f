// The designer's three bottom panels: pens and brush size, wheels, stickers.
#pragma once

#include <array>
#include <memory>

#include "engine/display/display_object.h"
#include "game/scene/helper/canvas.h"

struct DesignerPanels {
  std::array<std::shared_ptr<eng::Container>, 3> panels;  // painting, wheels, stickers
};

// Builds the panels in `view`; the painting panel is shown, and its bar picks the orange pen.
DesignerPanels buildPanels(eng::Group& view, const CanvasPtr& canvas);
