// Captures of the display tree: pixels, PNG files, pictures and the photo library.
#include "engine/render/capture.h"

#include <ctime>
#include <filesystem>

#include "engine/files/user_dirs.h"
#include "engine/media/picture.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"

namespace eng {

// Measures an object's content bounds, renders that box to pixels, then writes them as a PNG or
// wraps them in a picture on the stage. Saving to the photo library starts from finished pixels
// and announces the file only after its write succeeded. Failures come back as nullptr, false or
// an empty path.
std::shared_ptr<PixelImage> capturePixels(DisplayObject& o) {
  Box b = o.contentBounds();
  if (b.empty() || b.width() <= 0 || b.height() <= 0) return nullptr;
  return renderToPixels(o, b, metrics().scale > 0 ? metrics().scale : 1);
}

bool saveToPNG(DisplayObject& o, const std::string& fullPath) {
  auto px = capturePixels(o);
  if (!px) {
    print("Nothing to capture for " + fullPath);
    return false;
  }
  return savePixelsPNG(*px, fullPath);
}

std::shared_ptr<Image> captureImage(DisplayObject& o) {
  Box b = o.contentBounds();
  auto px = capturePixels(o);
  if (!px) return nullptr;
  auto img = std::make_shared<Image>();
  img->pixels = px;
  // Size stays in logical units although the pixels are at device scale: 100 units at scale 2
  // still gives width 100.
  img->width = b.width();
  img->height = b.height();
  img->x = (b.xMin + b.xMax) / 2;
  img->y = (b.yMin + b.yMax) / 2;
  stage().insert(img);
  return img;
}

std::string photoLibraryFolder() {
  std::string base = userPicturesFolder();
  if (base.empty()) base = (std::filesystem::temp_directory_path() / "Pictures").string();
  return (std::filesystem::path(base) / "Grumbcar").string();
}

std::string saveToPhotoLibrary(const PixelImage& img) {
  std::filesystem::path dir = photoLibraryFolder();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // An existing folder leaves ec clear, so ec is tested, not the return value, which is false
  // then.
  if (ec) {
    print("Photo library not available: " + dir.string());
    return "";
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
  std::filesystem::path file = dir / ("Grumbcar " + std::string(stamp) + ".png");
  // A second save within the same second gets " 2", the next " 3"; if exists fails it returns
  // false, ending the loop.
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = dir / ("Grumbcar " + std::string(stamp) + " " + std::to_string(n) + ".png");
  if (!savePixelsPNG(img, file.string())) return "";
  photoAdded(file.string());
  return file.string();
}

void photoAdded(const std::string& fullPath) { platform::photoAdded(fullPath); }

}  // namespace eng
