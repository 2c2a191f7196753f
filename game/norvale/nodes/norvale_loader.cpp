// Finding, checking, copying and building one level document.
#include "game/norvale/nodes/norvale_loader.h"

#include <algorithm>

#include "engine/files/folders.h"  // Required for: the app's resource folder
#include "game/norvale/helpers/nv_settings.h"

// A loader dropped without removeSelf still takes its level out of the display tree and the
// physics world.
NorvaleLoader::~NorvaleLoader() { removeSelf(); }

NorvaleLoader::NorvaleLoader(const NVLevelContext& context)
    : context_(std::make_shared<NVLevelContext>(context)) {
  // The copied picture folders are dropped here, so a loader never starts from the caller's;
  // instantiateObjects makes its own set for each build.
  context_->pictureFolders.reset();
}

std::unique_ptr<NorvaleLoader> NorvaleLoader::initWithContentOfFile(const std::string& fileName,
                                                                    const std::string& folder,
                                                                    const NVLevelContext& context) {
  // An empty name is reported but not refused: the load below then finds no path, reports again,
  // and the caller gets a loader whose hasDocument() is false.
  if (fileName.empty()) nv_print("Invalid level file given!");
  auto loader = std::make_unique<NorvaleLoader>(context);
  // The folder is written to the loader's own copy, so the caller's context keeps its folder. It
  // must be set before the load, which looks the file up there.
  loader->context_->resourceDir = folder.empty() ? eng::folderPath(eng::Folder::Resource) : folder;
  loader->loadNorvaleSceneFile(fileName);
  return loader;
}

// Tries the levels subfolder first, then the folder itself. With subfolder "levels" and name
// "a.lvl", "levels/a.lvl" wins over "a.lvl" when both exist. A name starting with '/' skips the
// subfolder.
void NorvaleLoader::loadNorvaleSceneFile(const std::string& fileName) {
  const std::string folder = context_->folder();
  const NorvaleSettingsTable& settings = context_->settings;
  std::string path;
  if (!fileName.empty()) {
    if (!settings.levelsSubfolder.empty()) {
      std::string inLevels = nv_joinPath(folder, settings.levelsSubfolder + "/" + fileName);
      if (fileName.front() != '/' && nv_fileExists(inLevels)) path = inLevels;
    }
    if (path.empty() && nv_fileExists(nv_joinPath(folder, fileName)))
      path = nv_joinPath(folder, fileName);
  }
  std::optional<NVTextFile> file;
  if (!path.empty()) file = NVTextFile::open(path);
  if (!file) {
    nv_print("NORVALE ERROR: Level file not found.");
    return;
  }
  auto root = NVDictionary::initWithContentOfFile(*file);
  // The root is passed twice, as the source and as the dictionary to take lists from. It may only
  // be removed after readLevel has moved those lists out.
  readLevel(*root, root.get());
  root->removeSelf();
}

// The caller keeps this dictionary, so null is passed and the lists are copied rather than taken.
void NorvaleLoader::processLevelFileFromDictionary(const NVDictionary& d) { readLevel(d, nullptr); }

void NorvaleLoader::readLevel(const NVDictionary& d, NVDictionary* discarded) {
  // A missing key or a value that is not a string reads as "", which fails the check below like
  // any wrong text.
  auto text = [&](const char* key) {
    auto o = d.objectForKey(key);
    auto s = o ? o->stringValue() : nullptr;
    return s ? *s : std::string();
  };
  // Both marks must match exactly. On a mismatch nothing has been stored yet and loaded_ keeps its
  // value, so on a new loader the build steps do nothing.
  if (text("Author") != "Orrin Tavel" || text("CreatedWith") != "Norvale") {
    nv_print("This file was not created with Norvale or file is damaged.");
    return;
  }
  // Stands in for a missing ScenePreference, so the reads below need no null checks. It is static
  // because p may refer to it.
  static const NVDictionary empty;
  auto prefs = d.dictForKey("ScenePreference");
  const NVDictionary& p = prefs ? *prefs : empty;
  nvSafeFrame = p.pointForKey("SafeFrame");
  nvGameWorldRect = p.rectForKey("GameWorld");
  nvBackgroundColor = p.rectForKey("BackgroundColor");
  if (auto o = d.objectForKey("WBInfo"); o && o->dictValue())
    nvWb = NVDictionary::initWithDictionary(o->dictValue());
  // A dictionary about to be discarded hands its lists over: the longest course's nodes take
  // longer to copy than to read.
  auto copyList = [&](const char* key) -> NVArrayPtr {
    auto a = d.arrayForKey(key);
    if (!a) return NVArray::emptyArray();
    if (!discarded) return NVArray::initWithArray(a);
    // The erase changes d too, since both are the same object; a still holds the list and keeps it
    // alive. Read no list from d after it has been taken.
    discarded->objects.erase(key);
    return a;
  };
  nvNodes = copyList("NODES_INFO");
  nvJoints = copyList("JOINTS_INFO");
  nvParallaxes = copyList("PARALLAX_INFO");
  nvGravityInfo = d.pointForKey("Gravity");
  // Set last, as createAllNodes and createAllJoints take it to mean that the lists are in place.
  loaded_ = true;
}

void NorvaleLoader::instantiateObjects() {
  // One set of picture folders serves every node of this build. Nodes come before the background,
  // which needs the main layer to be inserted into.
  context_->pictureFolders = std::make_shared<NVPictureFolders>();
  createAllNodes();
  createBackgroundColor();
  // A later build sees the folders anew.
  context_->pictureFolders.reset();
}

void NorvaleLoader::createAllNodes() {
  if (!loaded_ || !nvNodes) return;
  // List positions count from 1, here and in createAllJoints. Entries that are not layers are
  // passed over without a message.
  for (size_t i = 1; i <= nvNodes->count(); ++i) {
    auto node = nvNodes->dictAtIndex(static_cast<long>(i));
    if (!node) continue;
    auto type = node->objectForKey("NodeType");
    auto s = type ? type->stringValue() : nullptr;
    if (!s || *s != "NVLayer") continue;
    auto layer = NVLayer::layerWithDictionary(node, context_);
    if (!layer) continue;
    // The last layer becomes the main one: for A, B, C the earlier list holds A and B, and lookups
    // by name or tag search only C.
    if (mainNVLayer) earlierLayers_.push_back(mainNVLayer);
    mainNVLayer = layer;
  }
}

void NorvaleLoader::createBackgroundColor() {
  if (!nvGameWorldRect || !nvBackgroundColor || !mainNVLayer) return;
  // A repeated call replaces the old rectangle instead of stacking a second one.
  if (loadedBackgroundObj) removeBackgroundColor();
  const NVRect& w = *nvGameWorldRect;
  const NVRect& c = *nvBackgroundColor;
  // Negative sizes become 0: a world 800 wide and -50 high gives an 800 by 0 rectangle.
  auto rect = eng::newRect(w.origin.x, w.origin.y, std::max(0.0, w.size.width),
                           std::max(0.0, w.size.height));
  auto channel = [](double v) { return static_cast<float>(std::clamp(v * 255, 0.0, 1.0)); };
  rect->setFillColor(channel(c.origin.x), channel(c.origin.y), channel(c.size.width));
  mainNVLayer->insert(0, rect);
  loadedBackgroundObj = rect;
}

void NorvaleLoader::removeBackgroundColor() {
  if (!loadedBackgroundObj) return;
  loadedBackgroundObj->removeSelf();
  loadedBackgroundObj.reset();
}

// Guards the lookups: before the layer is built they print this message and return null or an
// empty list.
bool NorvaleLoader::requireMainLayer() const {
  if (mainNVLayer) return true;
  nv_print(
      "Norvale Error: Main Layer has not been created yet. Call this method after you have loaded "
      "the level");
  return false;
}

NVLayerPtr NorvaleLoader::layerWithUniqueName(const std::string& name) const {
  if (!requireMainLayer()) return nullptr;
  // The layer's own search looks only at what is inside it, so the main layer's name is compared
  // here first.
  if (mainNVLayer->nvUniqueName == name) return mainNVLayer;
  return mainNVLayer->layerWithUniqueName(name);
}

std::vector<NVSpritePtr> NorvaleLoader::allSprites() const {
  if (!requireMainLayer()) return {};
  return mainNVLayer->allSprites();
}

NVSpritePtr NorvaleLoader::spriteWithUniqueName(const std::string& name) const {
  if (!requireMainLayer()) return nullptr;
  // While joints are being made, the index answers alone: a name it lacks is not searched for
  // again in the tree.
  if (spriteIndex_) {
    auto it = spriteIndex_->find(name);
    return it == spriteIndex_->end() ? nullptr : it->second;
  }
  return mainNVLayer->spriteWithUniqueName(name);
}

std::vector<NVSpritePtr> NorvaleLoader::spritesWithTag(double tag) const {
  if (!requireMainLayer()) return {};
  return mainNVLayer->spritesWithTag(tag);
}

void NorvaleLoader::createAllJoints() {
  if (!loaded_ || !nvJoints) return;
  // Each joint names two sprites: one index for the pass instead of a walk of the level per name.
  // The first sprite of a name in the walk's order wins, as it does for the walk.
  std::unordered_map<std::string, NVSpritePtr> index;
  if (mainNVLayer)
    for (const NVSpritePtr& s : mainNVLayer->allSprites()) index.emplace(s->nvUniqueName, s);
  // Clears spriteIndex_ on every way out, exceptions included. It is declared after index and so
  // destroyed first, which means the pointer never outlives the local map.
  struct Indexed {
    const std::unordered_map<std::string, NVSpritePtr>*& slot;
    ~Indexed() { slot = nullptr; }
  } indexed{spriteIndex_};
  spriteIndex_ = &index;
  for (size_t i = 1; i <= nvJoints->count(); ++i) {
    auto info = nvJoints->dictAtIndex(static_cast<long>(i));
    if (!info) {
      nv_print("ERROR: joint info dictionary is nil");
      continue;
    }
    auto j = NVJoint::jointWithDictionary(info, this);
    // A record without a physics joint is stored as well; check physicsJoint before using one.
    if (j) loadedJoints[j->nvUniqueName] = j;
  }
}

void NorvaleLoader::forgetJoint(const NVJoint* joint) {
  // Compares records, not names: two joints of one name share a single entry, and the one that
  // lost it must not erase the other's.
  for (auto it = loadedJoints.begin(); it != loadedJoints.end(); ++it)
    if (it->second.get() == joint) {
      loadedJoints.erase(it);
      return;
    }
}

void NorvaleLoader::removeSelf() {
  // Reached from the destructor too, so a level removed by hand is not taken down twice.
  if (removed_) return;
  removed_ = true;
  if (nvNodes) nvNodes->removeSelf();
  if (nvJoints) nvJoints->removeSelf();
  if (nvParallaxes) nvParallaxes->removeSelf();
  nvNodes.reset();
  nvJoints.reset();
  nvParallaxes.reset();
  nvSafeFrame.reset();
  nvGameWorldRect.reset();
  nvBackgroundColor.reset();
  removeBackgroundColor();
  nvGravityInfo.reset();
  if (nvWb) nvWb->removeSelf();
  nvWb.reset();
  if (mainNVLayer) mainNVLayer->removeSelf();
  mainNVLayer.reset();
  for (auto& l : earlierLayers_) l->removeSelf();
  earlierLayers_.clear();
  mainLayer.reset();
  // A joint may outlive the loader in someone else's hands. With its parent cleared, its later
  // removeSelf will not call back into a destroyed loader. Calling removeSelf on joints inside
  // this loop would erase map entries while they are being walked.
  for (auto& kv : loadedJoints)
    if (kv.second) kv.second->nvParentLoader = nullptr;
  loadedJoints.clear();
  loaded_ = false;
}
