// Both pages sit on the stage itself, outside every scene, so they survive scene changes.
#include "game/scene/loading.h"

#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/helper/image.h"

namespace {

// Keeps one shared overlay whose cover and logo page hang on the stage. picture puts a plain
// square where an image is missing, so the pages can still be built.
eng::ObjectPtr picture(const std::string& key, eng::Group& into) {
  eng::ObjectPtr obj = Image ? Image->createImage(key) : nullptr;
  if (!obj) {
    obj = eng::newRect(0, 0, 64, 64);
    obj->name = key;
  }
  into.insert(obj);
  return obj;
}

void stretch(eng::DisplayObject& obj, double w, double h) {
  const eng::Box b = obj.localBounds();
  if (b.width() > 0 && b.height() > 0) {
    obj.xScale = w / b.width();
    obj.yScale = h / b.height();
  }
}

}  // namespace

// Constructed on the first call and shared by later callers.
LoadingOverlay& loadingOverlay() {
  static LoadingOverlay overlay;
  return overlay;
}

eng::GroupPtr LoadingOverlay::createLoadingPage() {
  // A living cover is raised again; one removed from the stage is rebuilt.
  if (view && !view->removed()) {
    setVisible(true);
    return view;
  }
  view = eng::newGroup(&eng::stage());
  view->name = "loading_cover";
  view->x = centerX;
  view->y = centerY;
  eng::ObjectPtr bkg = picture("loading_bkg", *view);
  stretch(*bkg, realW * 1.2, realH * 1.2);
  bkg->isHitTestable = true;
  // Returning true keeps touches and taps from reaching the screen below.
  bkg->addTouchListener([](const eng::TouchEvent&) { return true; });
  bkg->addTapListener([](const eng::TouchEvent&) { return true; });
  loadingCar = picture("loading", *view);
  return view;
}

void LoadingOverlay::setVisible(bool visible) {
  // Does nothing until createLoadingPage has made a cover, so scenes may call it at any time.
  if (!view || view->removed()) return;
  view->isVisible = visible;
  if (visible) {
    view->toFront();
  } else {
    view->toBack();
  }
}

eng::GroupPtr LoadingOverlay::createFirstLoadingPage() {
  // The logo page is built once; later calls return the same group.
  if (logo) return logo;
  logo = eng::newGroup(&eng::stage());
  logo->name = "logo_page";
  logo->x = centerX;
  logo->y = centerY;
  auto white = eng::newRect(0, 0, realW, realH, logo.get());
  white->setFillColor(1, 1, 1, 1);
  picture("logo", *logo);
  return logo;
}
