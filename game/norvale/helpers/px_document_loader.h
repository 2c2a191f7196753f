// Sprite-sheet documents: each read once by full path, asked for sprites, frame tables and
// animations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/norvale/helpers/nv_level_context.h"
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

  // The document read from `path` ("" when it was not found: an empty node).
  static std::shared_ptr<PXSceneNode> PXSceneNodeWithContentOfFile(const std::string& documentName,
                                                                   const std::string& path);
  NVDictionaryPtr infoForSpriteNamed(const std::string& spriteName, const std::string& sheetName);
  std::optional<NVSheetOptions> frameTableForSheetNamed(const std::string& sheetName);
  NVDictionaryPtr infoForAnimationNamed(const std::string& animationName);
  void removeSelf();
};

// The documents that the levels of one or more contexts have asked for, each read once.
class PXDocumentLoader {
 public:
  // By full path; a document found nowhere by the folder and name that were asked for.
  std::unordered_map<std::string, std::shared_ptr<PXSceneNode>> scenes;
  NVDictionaryPtr lastSpriteDictionary;
  std::string lastSprSpriteName, lastSprSheetName, lastSprDocumentName;
  NVDictionaryPtr lastAnimationDictionary;
  std::string lastAnimName, lastAnimDocumentName;

  // The document `documentName` of the context's folder; read on first use.
  std::shared_ptr<PXSceneNode> sceneNodeForPXDocument(const std::string& documentName,
                                                      const NVLevelContext& where);
  NVDictionaryPtr dictionaryForSpriteNamed(const std::string& spriteName,
                                           const std::string& sheetName,
                                           const std::string& documentName,
                                           const NVLevelContext& where);
  std::optional<NVSheetOptions> sheetOptionsForImageNamed(const std::string& sheetName,
                                                          const std::string& documentName,
                                                          const NVLevelContext& where);
  NVDictionaryPtr dictionaryForAnimationNamed(const std::string& animationName,
                                              const std::string& documentName,
                                              const NVLevelContext& where);
  // Forgets every loaded document and both memories.
  void reset();
  ~PXDocumentLoader() { reset(); }

 private:
  // The key of a document of a folder: its full path, found once.
  const std::string& documentKey(const std::string& documentName, const NVLevelContext& where);
  std::unordered_map<std::string, std::string> keys_;  // folder + '\n' + name -> key
};
