// The designer's three bottom panels: pens and brush size, wheels, stickers.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "game/scene/helper/canvas.h"

struct DesignerPanels {
  std::array<std::shared_ptr<eng::Container>, 3> panels;  // painting, wheels, stickers
};

// A designer picture by catalogue key in `parent` (none when null); an invisible 1 x 1 stand-in
// named by the key when the catalogue has no such picture, so a missing file never breaks the
// screen.
eng::ObjectPtr designerPicture(const std::string& key, eng::Group* parent);

// Builds the panels in `view`; the painting panel is shown, and its bar picks the orange pen.
DesignerPanels buildPanels(eng::Group& view, const CanvasPtr& canvas);
