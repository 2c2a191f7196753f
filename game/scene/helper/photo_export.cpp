// The picture is written beside its final name and renamed when complete, so a full disk or a
// crash never leaves half a picture in the child's photos; no name that something else already
// holds (a link above all) is ever written through or replaced.
#include "game/scene/helper/photo_export.h"

#include <ctime>
#include <filesystem>

#include "engine/files/plain_file.h"
#include "engine/render/capture.h"
#include "engine/runtime/runtime.h"
#include "game/scene/helper/car_pictures.h"

namespace fs = std::filesystem;

namespace {

// Names a second's photos may take before the folder is taken to be full of something else.
constexpr int kNamesPerSecond = 1000;

PhotoResult refused(const fs::path& dir) {
  eng::print("Photo not saved: the folder refused it: " + dir.string());
  PhotoResult r;
  r.message = "The photo folder refused the picture";
  return r;
}

}  // namespace

PhotoResult exportPhoto(eng::DisplayObject& o) {
  PhotoResult r;
  const fs::path dir = eng::photoLibraryFolder();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    eng::print("Photo not saved: no photo folder at " + dir.string());
    r.message = "No photo folder";
    return r;
  }
  std::shared_ptr<eng::PixelImage> px = eng::capturePixels(o);
  if (!px) {
    r.message = "Nothing to save";
    return r;
  }
  const std::string png = encodePNG(*px);
  if (png.empty()) return refused(dir);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
  for (int n = 1; n <= kNamesPerSecond; ++n) {
    const fs::path file =
        dir / ("Grumbcar " + std::string(stamp) + (n == 1 ? "" : " " + std::to_string(n)) + ".png");
    // A name held by anything, a link that leads nowhere included, belongs to someone else.
    if (eng::fileKindAt(file.string()) != eng::FileKind::Missing) continue;
    if (eng::writeNewFile(file.string(), png)) {
      eng::photoAdded(file.string());
      r.saved = true;
      r.file = file.string();
      return r;
    }
    // Taken between the look and the move: the next name. Anything else: the folder refuses.
    if (eng::fileKindAt(file.string()) == eng::FileKind::Missing) break;
  }
  return refused(dir);
}
