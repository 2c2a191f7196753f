// Children go first, last one first, so listeners never see a half-torn parent.
#include "game/libs/display_ext.h"

#include "engine/physics/physics.h"

void cleanGroup(eng::DisplayObject* obj) {
  if (!obj) return;
  if (auto* g = dynamic_cast<eng::Group*>(obj)) {
    while (g->numChildren() > 0) {
      const size_t before = g->numChildren();
      eng::ObjectPtr last = g->at(before - 1);
      cleanGroup(last.get());
      if (g->numChildren() == before) g->remove(last.get());
    }
  }
  obj->removeAllTouchListeners();
  obj->removeAllTapListeners();
  eng::removeCollisionListeners(*obj);
  obj->removeSelf();
}
