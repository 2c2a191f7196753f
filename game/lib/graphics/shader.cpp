// The dab is the engine's soft disc, painted on the CPU so every renderer shows the same paint.
#include "game/lib/graphics/shader.h"

std::shared_ptr<eng::SoftDisc> newCircle(eng::Group* parent, double x, double y, double radius,
                                         double softness) {
  return eng::newSoftDisc(parent, x, y, radius, softness);
}
