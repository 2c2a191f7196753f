// Snapshot pool and file-backed captures for platforms that drop textures on suspend.
#include "game/lib/graphics/android_ext/display_android_ext.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "engine/files/folders.h"
#include "engine/media/picture.h"
#include "engine/render/capture.h"
#include "engine/runtime/events.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/subscription.h"

namespace {

// Keeps paintings and captures showable after the app has been away, on platforms where pooling is
// on. New snapshots are noted in one static layer, and a Resume event refreshes those on the stage
// and forgets the rest; captures are instead written to a PNG and replaced by an image that names
// that file. loadSnapshotPersistence has to run first, because until then pooling is off and
// callers get plain engine objects.
struct Layer {
  bool pooling = false;
  std::map<std::string, std::weak_ptr<eng::Snapshot>> snapshot_pool;  // by name_time_unique
  eng::Subscription listener;
};
Layer& layer() {
  static Layer l;
  return l;
}

// Climbs to the topmost parent, so an object inside a detached group counts as off the stage
// although it still has a parent.
bool onStage(const eng::DisplayObject& o) {
  const eng::DisplayObject* p = &o;
  while (p->parent()) p = p->parent();
  return p == &eng::stage() && !o.removed();
}

// An address can be used again once its object is freed, so the time in seconds is added to tell
// the two apart.
std::string uniqueName(const void* object) {
  char addr[32];
  std::snprintf(addr, sizeof addr, "%p", object);
  return "tmp_for_android/" + std::string(addr) + "_" + std::to_string(std::time(nullptr)) + ".png";
}

}  // namespace

void loadSnapshotPersistence(const std::string& platform) {
  Layer& l = layer();
  // Cancelled before the layer is replaced, so a second call does not leave two resume handlers.
  l.listener.cancel();
  l = Layer{};
  l.pooling = platform == "Android" || platform == "Win";
  if (!l.pooling) return;
  const std::string dir = eng::folderPath(eng::Folder::Temporary) + "/tmp_for_android";
  // With an error code these calls report failure instead of throwing, so a folder that cannot be
  // made does not stop start-up.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) std::filesystem::create_directories(dir, ec);
  // The layer lives as long as the app, not as long as the screen shown at start-up.
  eng::ownedByRun([&l] {
    l.listener = eng::addSystemListener([](eng::SystemEvent e) {
      if (e == eng::SystemEvent::Resume) refreshPooledSnapshots();
    });
  });
}

std::shared_ptr<eng::Snapshot> newPooledSnapshot(double w, double h, eng::Group* parent) {
  auto snap = eng::newSnapshot(w, h, parent);
  // The pool holds a weak pointer, so it does not keep a painting alive after its screen lets go.
  if (layer().pooling) layer().snapshot_pool[uniqueName(snap.get())] = snap;
  return snap;
}

void refreshPooledSnapshots() {
  auto& pool = layer().snapshot_pool;
  for (auto it = pool.begin(); it != pool.end();) {
    std::shared_ptr<eng::Snapshot> snap = it->second.lock();
    if (!snap || !onStage(*snap)) {
      it = pool.erase(it);
      continue;
    }
    snap->refresh();
    ++it;
  }
}

size_t pooledSnapshotCount() {
  size_t n = 0;
  for (const auto& [name, weak] : layer().snapshot_pool) {
    auto snap = weak.lock();
    if (snap && onStage(*snap)) ++n;
  }
  return n;
}

std::shared_ptr<eng::Image> captureObject(eng::DisplayObject& obj) {
  std::shared_ptr<eng::Image> shot = eng::captureImage(obj);
  if (!shot || !layer().pooling) return shot;
  const std::string name = uniqueName(shot.get());
  const std::string full = eng::pathFor(name, eng::Folder::Temporary);
  // Without pixels or a written file the plain capture is returned, still in its place.
  if (!shot->pixels || !eng::savePixelsPNG(*shot->pixels, full)) return shot;
  auto img = std::make_shared<eng::Image>();
  img->path = name;
  img->folder = eng::folderPath(eng::Folder::Temporary);
  img->width = shot->width;
  img->height = shot->height;
  img->x = shot->x;
  img->y = shot->y;
  // Read before removeSelf, which takes the capture out of its parent.
  eng::Group* parent = shot->parent();
  shot->removeSelf();
  if (parent) parent->insert(img);
  return img;
}
