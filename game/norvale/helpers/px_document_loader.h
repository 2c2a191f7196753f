// Sprite-sheet documents: each loaded once per run, asked for sprites, frame tables and animations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/norvale/helpers/nv_plist.h"

// One frame of a sheet, in the sheet image's pixels.
struct NVSheetFrame {
  double x = 0, y = 0, width = 0, height = 0;
  std::string spriteName;
};

struct NVSheetOptions {
  std::vector<NVSheetFrame> frames;
  double sheetContentWidth = 0, sheetContentHeight = 0;  // logical units: pixels / 4
};

// Sheet images are drawn at four times their logical size.
constexpr double kNVSheetPixelsPerUnit = 4;

class PXSceneNode {
 public:
  std::unordered_map<std::string, NVDictionaryPtr> sheets;
  std::unordered_map<std::string, NVDictionaryPtr> animations;
  // Frame tables already built, by sheet name: every sprite of a level asks for its sheet's.
  std::unordered_map<std::string, NVSheetOptions> frameTables;

  static std::shared_ptr<PXSceneNode> PXSceneNodeWithContentOfFile(const std::string& documentName);
  NVDictionaryPtr infoForSpriteNamed(const std::string& spriteName, const std::string& sheetName);
  std::optional<NVSheetOptions> frameTableForSheetNamed(const std::string& sheetName);
  NVDictionaryPtr infoForAnimationNamed(const std::string& animationName);
  void removeSelf();
};

class PXDocumentLoader {
 public:
  static PXDocumentLoader& sharedInstance();

  std::unordered_map<std::string, std::shared_ptr<PXSceneNode>> scenes;
  NVDictionaryPtr lastSpriteDictionary;
  std::string lastSprSpriteName, lastSprSheetName, lastSprDocumentName;
  NVDictionaryPtr lastAnimationDictionary;
  std::string lastAnimName, lastAnimDocumentName;

  std::shared_ptr<PXSceneNode> sceneNodeForPXDocument(const std::string& documentName);
  NVDictionaryPtr dictionaryForSpriteNamed(const std::string& spriteName,
                                           const std::string& sheetName,
                                           const std::string& documentName);
  std::optional<NVSheetOptions> sheetOptionsForImageNamed(const std::string& sheetName,
                                                          const std::string& documentName);
  NVDictionaryPtr dictionaryForAnimationNamed(const std::string& animationName,
                                              const std::string& documentName);
  // Forgets every loaded document and both memories (tests, and the inspector between runs).
  void reset();
};
