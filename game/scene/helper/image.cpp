// The image catalogue: every picture of the game built from its key.
#include "game/scene/helper/image.h"

#include "engine/display/sprite.h"
#include "engine/media/image_sheet.h"
#include "engine/media/picture.h"
#include "engine/runtime/runtime.h"
#include "game/config.h"
#include "game/scene/helper/sticker_sheets.h"

namespace {

const char* kSheetLayoutFolder = "assets/images/drawUI/SpriteSheet/";
const char* kStickerFolder = "assets/images/drawUI/paster/";

ImageEntry image2Row(const std::string& path, double w, double h) {
  ImageEntry e;
  e.type = ImageKind::Image2;
  e.path = path;
  e.w = w;
  e.h = h;
  return e;
}

// Rows the rest of the game relies on, whatever the art tables say.
std::map<std::string, ImageEntry> fixedRows() {
  std::map<std::string, ImageEntry> rows;
  ImageEntry test;
  test.type = ImageKind::ShapeRect;
  test.width = 30;
  test.height = 30;
  test.size = 6;
  rows["test"] = test;
  const std::string brushes = "assets/images/draw_images/";
  rows["brushColor"] = image2Row(brushes, 32, 32);
  rows["brushCrayon"] = image2Row(brushes, 18, 18);
  rows["brushEraser"] = image2Row(brushes, 16, 16);
  rows["brushMarker"] = image2Row(brushes, 16, 16);
  const std::string numbers = "assets/images/scene/parentUI/number/";
  rows["calc_add"] = image2Row(numbers, 24, 30);
  rows["calc_equivalent"] = image2Row(numbers, 24, 15);
  rows["calc_num1"] = image2Row(numbers, 7, 25);
  // createImage copies this number into the object's fields under the same name.
  rows["calc_num1"].tiedAudioId = 1;
  return rows;
}

eng::Color randomOutline() {
  // Each channel falls between 0.1 and 1.0, so the outline is never pure black and differs from
  // one call to the next.
  auto part = [] { return static_cast<float>(eng::randomInt(1, 10) * 0.1); };
  float r = part(), g = part(), b = part();
  return {r, g, b, 1};
}

// A framed rectangle with the key written in it.
std::shared_ptr<eng::Group> framedRect(const std::string& key, double w, double h, double size,
                                       eng::Color fill) {
  auto g = eng::newGroup();
  auto rect = eng::newRect(0, 0, w, h, g.get());
  rect->fill = fill;
  rect->strokeWidth = 2;
  rect->stroke = randomOutline();
  auto text = eng::newText(key, 0, 0, "", size > 0 ? size : 6, g.get());
  text->setFillColor(0, 0, 0, 1);
  return g;
}

// Stands in for a picture that cannot be built, so the screen still shows something.
eng::ObjectPtr placeholder(const std::string& key, double w = 30, double h = 30) {
  // A width or height of zero or less becomes 30, so a row without a size still gives something
  // visible.
  return framedRect(key, w > 0 ? w : 30, h > 0 ? h : 30, 6, {0.95f, 0.95f, 0.95f, 1});
}

}  // namespace

ImageCatalogue::ImageCatalogue() {
  namePathHashtable = imageRows();
  // The fixed rows are written after the art table, so they replace any row there with the same
  // key.
  for (auto& [key, row] : fixedRows()) namePathHashtable[key] = row;
  // These rows hold paths only; their imageSheet stays empty until initImageSheetMsg fills it.
  for (int n = 5; n <= 14; ++n) {
    std::string key = "sheet_paster" + std::to_string(n);
    SheetRow row;
    row.path = kSheetLayoutFolder + key;
    row.imageName = kStickerFolder + key + ".png";
    imageSheetHashtable[key] = row;
  }
}

std::optional<std::pair<double, double>> ImageCatalogue::measureImage(const std::string& path,
                                                                      const std::string& key,
                                                                      const std::string& suffix,
                                                                      double factor) {
  // The variant is the file chosen for the given suffix, and its pixel size is divided by the
  // variant's factor to get layout units: 200 by 100 pixels at factor 2 measure 100 by 50. No
  // file, or one whose size cannot be read, gives nullopt.
  eng::PictureVariant v = eng::pictureVariantFor(path + key + ".png", "", suffix, factor);
  int w = 0, h = 0;
  if (v.fullPath.empty() || !eng::pictureSize(v.fullPath, &w, &h)) return std::nullopt;
  return std::make_pair(w / v.factor, h / v.factor);
}

// Looks the key up, builds an object for the row's kind, then names it and puts it on the stage.
// Unknown keys and missing art give a labelled placeholder and a printed line. Null comes back
// only when a sheet picture is asked for before the sheets are built, or when the row's kind has
// no case here, so callers need to check for it.
eng::ObjectPtr ImageCatalogue::createImage(const std::string& key) {
  auto it = namePathHashtable.find(key);
  eng::ObjectPtr obj;
  if (it == namePathHashtable.end()) {
    eng::print("Image key unknown: " + key);
    obj = placeholder(key);
  } else {
    const ImageEntry& row = it->second;
    switch (row.type) {
      case ImageKind::Image: {
        const std::string& suffix = eng::metrics().imageSuffix;
        // An Image row has no size of its own, so the size is measured from the file picked for
        // the current screen's suffix.
        auto size = measureImage(row.path, key, suffix, config::variantFactor(suffix));
        if (!size) {
          eng::print("Image file missing: " + row.path + key + ".png");
          obj = placeholder(key);
        } else {
          obj = eng::newImageRect(row.path + key + ".png", size->first, size->second);
        }
        break;
      }
      case ImageKind::Image2: {
        double w = row.w.value_or(0), h = row.h.value_or(0);
        // Here the file is only checked for existence; the size on screen comes from the row,
        // whatever the picture measures.
        if (eng::pictureVariant(row.path + key + ".png").fullPath.empty()) {
          eng::print("Image file missing: " + row.path + key + ".png");
          obj = placeholder(key, w, h);
        } else {
          obj = eng::newImageRect(row.path + key + ".png", w, h);
        }
        break;
      }
      case ImageKind::ShapeRect:
        obj = framedRect(key, row.width, row.height, row.size,
                         row.fillColor.value_or(eng::Color{0.95f, 0.95f, 0.95f, 1}));
        break;
      case ImageKind::ShapeCircle: {
        auto g = eng::newGroup();
        auto c = eng::newCircle(0, 0, row.radius, g.get());
        c->strokeWidth = 2;
        c->setStrokeColor(0, 0.5f, 1, 1);
        auto text = eng::newText(key, 0, 0, "", row.size > 0 ? row.size : 6, g.get());
        text->setFillColor(0, 0, 0, 1);
        obj = g;
        break;
      }
      case ImageKind::AnimationSprite:
      case ImageKind::ImgSprite: {
        // This leaves before the common ending, so nothing is named or put on the stage.
        // initImageSheetMsg has to run before any sheet picture is requested.
        if (!sheetsReady_) {
          eng::print("Image sheets are not built yet: " + key);
          return nullptr;
        }
        auto sheetIt = imageSheetHashtable.find(row.sheetName);
        // A sheet can be listed and still have no imageSheet, because initImageSheetMsg skips
        // those whose layout is missing.
        if (sheetIt == imageSheetHashtable.end() || !sheetIt->second.imageSheet) {
          eng::print("Image sheet unknown: " + row.sheetName + " for " + key);
          obj = placeholder(key);
          break;
        }
        const SheetRow& sheet = sheetIt->second;
        if (row.type == ImageKind::AnimationSprite) {
          auto seqs = animationSequences(row.sequencePath + key);
          // The key serves twice: it ends the path of the sequence file and names the sequence
          // inside it.
          auto seq = seqs.find(key);
          if (seq == seqs.end()) {
            eng::print("Animation sequence missing: " + row.sequencePath + key);
            obj = placeholder(key);
          } else {
            obj = eng::newSprite(sheet.imageSheet, {seq->second});
          }
        } else {
          const SheetLayout* layout = sheetLayoutModule(sheet.path);
          int frame = layout ? layout->getFrameIndex(key) : 0;
          // An index of 0 stands for a name not found, as it does for a missing layout; frame 1 is
          // then shown in its place.
          if (frame == 0) {
            eng::print("Image sheet " + row.sheetName + " has no frame named " + key);
            frame = 1;
          }
          obj = eng::newSheetImage(sheet.imageSheet, frame);
          if (!obj) obj = placeholder(key);
        }
        break;
      }
      default:
        return nullptr;
    }
    // Placeholders built for a known row get the audio id too; an unknown key has no row to take
    // it from.
    if (row.tiedAudioId) obj->fields["tiedAudioId"] = *row.tiedAudioId;
  }
  obj->name = key;
  // The stage is only the first parent: a caller that wants the picture elsewhere inserts it into
  // its own group, as picture() does for the film grain.
  eng::stage().insert(obj);
  return obj;
}

void ImageCatalogue::initImageSheetMsg() {
  for (auto& [key, row] : imageSheetHashtable) {
    const SheetLayout* layout = sheetLayoutModule(row.path);
    if (!layout) {
      eng::print("Sheet layout missing: " + row.path);
      // One missing layout does not stop the rest; pictures from that sheet become placeholders
      // later.
      continue;
    }
    row.imageSheet = eng::newImageSheet(row.imageName, layout->sheetContentWidth,
                                        layout->sheetContentHeight, layout->frames);
  }
  // Set even if some layouts were missing, since createImage checks each sheet for itself.
  sheetsReady_ = true;
  warmBrushes_.clear();
  for (const char* brush : {"brushMarker", "brushColor", "brushEraser"}) {
    eng::ObjectPtr b = createImage(brush);
    if (!b) continue;
    // Brushes made ahead of use are parked left of the screen, and the list keeps a reference to
    // each so that they stay alive.
    b->x = -200;
    warmBrushes_.push_back(b);
  }
  initImages();
}

void ImageCatalogue::initImages() {
  for (auto& [key, row] : namePathHashtable) {
    if (!row.isInit) continue;
    // Both sizes are read without a further check below, so a row lacking either has to be skipped
    // here.
    if (!row.w || !row.h) {
      eng::print("Image row " + key + " needs w and h for its sheet");
      continue;
    }
    // The sheet has a single frame covering the whole picture, which lets a plain picture be used
    // where an image sheet is expected.
    initSheets[key] = eng::newImageSheet(row.path + key + ".png", *row.w, *row.h,
                                         {eng::frameBox(0, 0, *row.w, *row.h)});
  }
}
