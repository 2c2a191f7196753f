// Drawing of groups that carry a mask.
#include "engine/render/draw.h"

namespace eng {

void drawMaskedGroup(Renderer& r, Group& g, const Affine& toDevice, const DrawState& st) {
  drawChildren(r, g, toDevice, st);
}

}  // namespace eng
