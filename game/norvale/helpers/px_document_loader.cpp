// Sprite-sheet documents, with one-entry memories for the neighbouring sprites of one sheet.
#include "game/norvale/helpers/px_document_loader.h"

#include "game/norvale/helpers/nv_settings.h"

// Returns a node in every case. A document that is missing or cannot be opened gives one without
// sheets and animations, so later lookups in it fail with their own messages instead of meeting a
// null pointer. An empty path is how the caller says that no file was found.
std::shared_ptr<PXSceneNode> PXSceneNode::PXSceneNodeWithContentOfFile(
    const std::string& documentName, const std::string& path) {
  auto node = std::make_shared<PXSceneNode>();
  std::optional<NVTextFile> file;
  if (!path.empty()) file = NVTextFile::open(path);
  if (!file) {
    nv_print("NORVALE ERROR: Pixmoor Document " + documentName + " was not found.");
    return node;
  }
  auto root = NVDictionary::initWithContentOfFile(*file);
  // Indexes one list of the document by the name each entry carries. A missing list leaves the map
  // empty, entries that are no dictionaries are skipped, and of two entries with the same name the
  // later one wins.
  auto take = [&](const char* listKey, const char* nameKey,
                  std::unordered_map<std::string, NVDictionaryPtr>& into) {
    auto list = root->arrayForKey(listKey);
    if (!list) return;
    for (size_t i = 1; i <= list->count(); ++i) {
      auto d = list->dictAtIndex(static_cast<long>(i));
      if (!d) continue;
      // The map gets a new dictionary made from d, not d itself, which belongs to the tree cleared
      // by root->removeSelf() below.
      into[d->stringForKey(nameKey)] = NVDictionary::initWithDictionary(d);
    }
  };
  take("SHEETS_INFO", "SheetName", node->sheets);
  take("PX_ANIMATIONS_LIST", "UniqueName", node->animations);
  root->removeSelf();
  return node;
}

// Goes from the sheet to its "Sheet_Sprites_Info" and from there to the sprite. A gap at either of
// the last two steps becomes null and ends in the same message; an unknown sheet has a message of
// its own.
NVDictionaryPtr PXSceneNode::infoForSpriteNamed(const std::string& spriteName,
                                                const std::string& sheetName) {
  auto it = sheets.find(sheetName);
  if (it == sheets.end()) {
    nv_print("Could not find sheet named " + sheetName);
    return nullptr;
  }
  auto spritesObj = it->second->objectForKey("Sheet_Sprites_Info");
  auto sprites = spritesObj ? spritesObj->dictValue() : nullptr;
  auto o = sprites ? sprites->objectForKey(spriteName) : nullptr;
  auto d = o ? o->dictValue() : nullptr;
  if (!d)
    nv_print("Info for sprite named " + spriteName + " could not be found in sheet named " +
             sheetName);
  return d;
}

// Builds the table on the first request for a sheet and answers later ones from frameTables.
// Failures are not remembered, so each request for an unknown sheet prints its line again.
std::optional<NVSheetOptions> PXSceneNode::frameTableForSheetNamed(const std::string& sheetName) {
  if (auto cached = frameTables.find(sheetName); cached != frameTables.end()) return cached->second;
  auto it = sheets.find(sheetName);
  auto spritesObj = it == sheets.end() ? nullptr : it->second->objectForKey("Sheet_Sprites_Info");
  auto sprites = spritesObj ? spritesObj->dictValue() : nullptr;
  if (!sprites) {
    nv_print("Could not find sheet named " + sheetName);
    return std::nullopt;
  }
  NVSheetOptions opts;
  // The sprites sit in an unordered map, so the position of a frame in the table says nothing
  // about its place in the document. Frames are told apart by the "Name" in their texture
  // properties, and sprites without those properties get no frame.
  for (const auto& [name, value] : sprites->objects) {
    auto sprite = value.dictValue();
    auto tpObj = sprite ? sprite->objectForKey("TextureProperties") : nullptr;
    auto tp = tpObj ? tpObj->dictValue() : nullptr;
    if (!tp) continue;
    NVRect r = tp->rectForKey("Frame");
    opts.frames.push_back(
        {r.origin.x, r.origin.y, r.size.width, r.size.height, tp->stringForKey("Name")});
  }
  // The iterator is valid here: a sheet that was not found left sprites null and returned above.
  NVSize npot = it->second->sizeForKey("NpotSize");
  opts.sheetContentWidth = npot.width / kNVSheetPixelsPerUnit;
  opts.sheetContentHeight = npot.height / kNVSheetPixelsPerUnit;
  frameTables.emplace(sheetName, opts);
  return opts;
}

// Hands out the stored dictionary itself, so a change made through it is seen by every later
// caller. An unknown name gives null without a message; the document loader prints one.
NVDictionaryPtr PXSceneNode::infoForAnimationNamed(const std::string& animationName) {
  auto it = animations.find(animationName);
  return it == animations.end() ? nullptr : it->second;
}

// Empties the dictionaries before dropping them, so anyone still holding one of them finds it
// empty afterwards.
void PXSceneNode::removeSelf() {
  for (auto& kv : sheets) kv.second->removeSelf();
  for (auto& kv : animations) kv.second->removeSelf();
  sheets.clear();
  animations.clear();
  frameTables.clear();
}

// Turns a folder and a document name into the key for scenes: the full path of the file, or an
// entry starting with a newline when there is none. The answer is remembered, so the file system
// is asked once per folder and name until reset(). The reference points into keys_ and must not be
// used after reset().
const std::string& PXDocumentLoader::documentKey(const std::string& documentName,
                                                 const NVLevelContext& where) {
  const std::string folder = where.folder();
  // The newline keeps the two parts apart: without it, folder "ab" with name "c" and folder "a"
  // with name "bc" would share one entry.
  std::string asked = folder + '\n' + documentName;
  if (auto it = keys_.find(asked); it != keys_.end()) return it->second;
  const NorvaleSettingsTable& s = where.settings;
  std::string path;
  if (nv_isSafeFileName(documentName)) {
    // The images subfolder wins over the folder itself. With folder "res" and the default
    // settings, "a.plist" is looked for as res/Levels/sprites/a.plist and then as res/a.plist.
    std::string inSub = nv_joinPath(folder, s.imagesSubfolder1 + "/" + documentName);
    std::string alone = nv_joinPath(folder, documentName);
    if (!s.imagesSubfolder1.empty() && nv_fileExists(inSub))
      path = inSub;
    else if (nv_fileExists(alone))
      path = alone;
  } else if (!documentName.empty()) {
    nv_print("Norvale: document name " + documentName + " leaves the game's folders; ignored");
  }
  // A name found nowhere keeps its own entry, which no full path can take.
  return keys_.emplace(std::move(asked), path.empty() ? '\n' + folder + '\n' + documentName : path)
      .first->second;
}

std::shared_ptr<PXSceneNode> PXDocumentLoader::sceneNodeForPXDocument(
    const std::string& documentName, const NVLevelContext& where) {
  const std::string& key = documentKey(documentName, where);
  auto it = scenes.find(key);
  if (it != scenes.end()) return it->second;
  // A leading newline marks a document that was not found, and the loader gets an empty path for
  // it. The resulting empty node is stored like any other, so the "was not found" line appears
  // once and not for each sprite.
  auto node =
      PXSceneNode::PXSceneNodeWithContentOfFile(documentName, key.front() == '\n' ? "" : key);
  scenes[key] = node;
  return node;
}

// Remembers the last sprite found, which saves the lookups when the same one is asked for
// repeatedly. The comparison uses the document key and not its name, because the same name in
// another folder is another document.
NVDictionaryPtr PXDocumentLoader::dictionaryForSpriteNamed(const std::string& spriteName,
                                                           const std::string& sheetName,
                                                           const std::string& documentName,
                                                           const NVLevelContext& where) {
  const std::string& key = documentKey(documentName, where);
  if (lastSpriteDictionary && spriteName == lastSprSpriteName && sheetName == lastSprSheetName &&
      key == lastSprDocumentName)
    return lastSpriteDictionary;
  auto d = sceneNodeForPXDocument(documentName, where)->infoForSpriteNamed(spriteName, sheetName);
  // A failed lookup leaves the remembered entry alone; it still matches its own names. This line
  // adds the document's name to the message already printed by the scene node.
  if (!d) {
    nv_print("Could not find info for sprite named " + spriteName + " in sheet name " + sheetName +
             " in document name " + documentName);
    return nullptr;
  }
  lastSpriteDictionary = d;
  lastSprSpriteName = spriteName;
  lastSprSheetName = sheetName;
  lastSprDocumentName = key;
  return d;
}

// Needs no one-entry memory, since the scene node keeps its finished frame tables.
std::optional<NVSheetOptions> PXDocumentLoader::sheetOptionsForImageNamed(
    const std::string& sheetName, const std::string& documentName, const NVLevelContext& where) {
  auto opts = sceneNodeForPXDocument(documentName, where)->frameTableForSheetNamed(sheetName);
  if (!opts)
    nv_print("Could not find option table for sheet named " + sheetName + " in document named " +
             documentName);
  return opts;
}

// Works like the sprite lookup, with a separate memory, so alternating between sprites and
// animations does not push either one out.
NVDictionaryPtr PXDocumentLoader::dictionaryForAnimationNamed(const std::string& animationName,
                                                              const std::string& documentName,
                                                              const NVLevelContext& where) {
  const std::string& key = documentKey(documentName, where);
  if (lastAnimationDictionary && animationName == lastAnimName && key == lastAnimDocumentName)
    return lastAnimationDictionary;
  auto d = sceneNodeForPXDocument(documentName, where)->infoForAnimationNamed(animationName);
  if (!d) {
    nv_print("Could not find info for animation named " + animationName + " in document named " +
             documentName);
    return nullptr;
  }
  lastAnimationDictionary = d;
  lastAnimName = animationName;
  lastAnimDocumentName = key;
  return d;
}

// The scene nodes empty their dictionaries, so the two remembered ones have to go as well, or a
// repeated request would be answered with an empty dictionary. Clearing keys_ makes the next
// request look for the files again.
void PXDocumentLoader::reset() {
  for (auto& kv : scenes) kv.second->removeSelf();
  scenes.clear();
  keys_.clear();
  lastSpriteDictionary.reset();
  lastAnimationDictionary.reset();
  lastSprSpriteName = lastSprSheetName = lastSprDocumentName = "";
  lastAnimName = lastAnimDocumentName = "";
}
