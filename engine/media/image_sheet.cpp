// Image sheets and still pictures of one of their frames.
#include "engine/media/image_sheet.h"

#include "engine/runtime/runtime.h"

namespace eng {

ImageSheetPtr newImageSheet(const std::string& path, double contentW, double contentH,
                            std::vector<Box> frames) {
  auto s = std::make_shared<ImageSheet>();
  s->path = path;
  s->contentW = contentW;
  s->contentH = contentH;
  s->frames = std::move(frames);
  return s;
}

bool showSheetFrame(Image& img, const ImageSheet& sheet, int n) {
  // Checked before anything is written, so a refused n leaves img untouched and n - 1 below cannot
  // wrap around when cast to size_t.
  if (n < 1 || n > sheet.numFrames()) return false;
  const Box& f = sheet.frames[size_t(n) - 1];
  img.path = sheet.path;
  img.frame = f;
  img.sheetW = sheet.contentW;
  img.sheetH = sheet.contentH;
  img.width = f.width();
  img.height = f.height();
  return true;
}

std::shared_ptr<Image> newSheetImage(const ImageSheetPtr& sheet, int n, Group* parent) {
  // Refusing an empty sheet here also guarantees that the fallback to frame 1 further down
  // succeeds.
  if (!sheet || sheet->frames.empty()) {
    print("Image sheet has no frames" + (sheet ? ": " + sheet->path : std::string()));
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  if (!showSheetFrame(*img, *sheet, n)) {
    print("Image sheet " + sheet->path + " has no frame " + std::to_string(n));
    showSheetFrame(*img, *sheet, 1);
  }
  // Inserted only once path, frame and size are set. Without a parent, the returned pointer is
  // what keeps the picture alive.
  if (parent) parent->insert(img);
  return img;
}

}  // namespace eng
