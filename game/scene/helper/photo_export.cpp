// The picture is written beside its final name and renamed when complete, so a full disk or a
// crash never leaves half a picture in the child's photos.
#include "game/scene/helper/photo_export.h"

#include <ctime>
#include <filesystem>

#include "engine/media/picture.h"
#include "engine/render/capture.h"
#include "engine/runtime/runtime.h"

namespace fs = std::filesystem;

// Saves a picture of an object in stages: make sure the folder exists, capture the pixels, choose
// an unused name, write a temporary file, rename it. A failed stage returns early with saved false
// and a short message, and failures after writing begins also remove the temporary file.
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
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
  fs::path file = dir / ("Grumbcar " + std::string(stamp) + ".png");
  // The stamp is only exact to the second, so a second picture within it gets " 2" before the
  // extension, the next " 3".
  for (int n = 2; fs::exists(file, ec); ++n)
    file = dir / ("Grumbcar " + std::string(stamp) + " " + std::to_string(n) + ".png");
  // Staying in the same folder keeps the rename within one file system, where it needs no copying.
  const fs::path part = dir / ("." + file.filename().string() + ".part");
  if (!eng::savePixelsPNG(*px, part.string())) {
    fs::remove(part, ec);
    eng::print("Photo not saved: the folder refused it: " + dir.string());
    r.message = "The photo folder refused the picture";
    return r;
  }
  fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    eng::print("Photo not saved: the folder refused it: " + dir.string());
    r.message = "The photo folder refused the picture";
    return r;
  }
  // Announced only after the rename, when the final name exists.
  eng::photoAdded(file.string());
  r.saved = true;
  r.file = file.string();
  return r;
}
