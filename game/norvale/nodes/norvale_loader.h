// One level document: loaded, built into its main layer, given joints on request, removed whole.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/display_object.h"
#include "game/norvale/helpers/nv_level_context.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/nodes/nv_joint.h"
#include "game/norvale/nodes/nv_layer.h"
#include "game/norvale/nodes/nv_sprite.h"

// The level editor's tag numbers.
enum Norvale_TAG {
  DEFAULT_TAG,
  BACKTIRE,
  FRONTTIRE,
  DODGE,
  GROUND,
  JUMP,
  BACKTIRESHADOW,
  FRONTTIRESHADOW,
  FRONTWRECK,
  ROOFWRECK,
  BACKWRECK,
  DOLLAR,
  FINISH,
  FIRE,
  RING,
  BOX,
  TIRE3D,
  SCRAPCAR,
  MONSTER,
  EXHAUSTPIPE,
  SCRAPCARMUSTANG,
  CARSHADOW,
  SKIDMARK,
  SUPEREXHAUSTPIPE,
  MONSTERWRECK,
  FLAG,
  BARREL,
  TROLLEY,
  TURNRIGHT,
  TURNLEFT,
  STARTTROLLEYRIGHT,
  TROLLEYWHEELJOINT,
  FIREWORKS,
  TNTBOX,
  BALLOON,
  LIFTBALLOON,
  HEAD,
  STARTFROMCAR,
  AIRBALLOON,
  FLIPTUTORIAL,
  NUMBER_OF_TAGS
};

class NorvaleLoader {
 public:
  // An empty loader reading with a copy of `context` (which shares the context's documents).
  explicit NorvaleLoader(const NVLevelContext& context = NVLevelContext());
  ~NorvaleLoader();

  NVArrayPtr nvNodes, nvJoints, nvParallaxes;
  NVDictionaryPtr nvWb;
  std::optional<NVPoint> nvSafeFrame, nvGravityInfo;
  std::optional<NVRect> nvGameWorldRect, nvBackgroundColor;
  NVLayerPtr mainNVLayer;
  std::unordered_map<std::string, NVJointPtr> loadedJoints;
  std::shared_ptr<eng::Rect> loadedBackgroundObj;
  // Course assembly keeps the main layer it placed here.
  NVLayerPtr mainLayer;

  // The loader, also when loading failed. It reads with a copy of `context` whose folder is
  // `folder` (empty: the app's resource folder); the copy shares the context's documents.
  static std::unique_ptr<NorvaleLoader> initWithContentOfFile(const std::string& fileName,
                                                              const std::string& folder,
                                                              const NVLevelContext& context);
  // What this level is read with: its folder, image variants and sprite-sheet documents.
  const NVLevelContextPtr& context() const { return context_; }
  bool hasDocument() const { return loaded_; }

  void instantiateObjects();
  void removeBackgroundColor();
  NVLayerPtr layerWithUniqueName(const std::string& name) const;
  std::vector<NVSpritePtr> allSprites() const;
  NVSpritePtr spriteWithUniqueName(const std::string& name) const;
  void createAllJoints();
  std::vector<NVSpritePtr> spritesWithTag(double tag) const;
  void removeSelf();

  void createAllNodes();
  void createBackgroundColor();
  void loadNorvaleSceneFile(const std::string& fileName);
  void processLevelFileFromDictionary(const NVDictionary& d);

  // A joint record taking itself out of the map (only when the entry is that record).
  void forgetJoint(const NVJoint* joint);

 private:
  bool requireMainLayer() const;
  // `discarded`: the same dictionary when it goes right after, so its lists are taken, not copied.
  void readLevel(const NVDictionary& d, NVDictionary* discarded);
  // Top-level layers built before the last one of a document that has several: they stay where
  // they were built until the level goes, so removing the level leaves nothing behind.
  std::vector<NVLayerPtr> earlierLayers_;
  NVLevelContextPtr context_;
  bool loaded_ = false;
  bool removed_ = false;
  // Sprites by unique name while createAllJoints runs.
  const std::unordered_map<std::string, NVSpritePtr>* spriteIndex_ = nullptr;
};
