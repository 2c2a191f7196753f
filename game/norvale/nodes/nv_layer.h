// The node tree of a level: layers hold sprites, curves, batches and layers; batches hold sprites.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"  // Required for: eng::Group
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/nodes/nv_node.h"
#include "game/norvale/nodes/nv_sprite.h"

class NVLayer;
class NVBatch;
using NVLayerPtr = std::shared_ptr<NVLayer>;
using NVBatchPtr = std::shared_ptr<NVBatch>;

// The node record of a display object built from a document, or nothing for anything else.
NVNode* nv_nodeOf(eng::DisplayObject* o);

class NVBatch : public eng::Group, public NVNode {
 public:
  static NVBatchPtr batchWithDictionary(const NVDictionaryPtr& info,
                                        const NVLevelContextPtr& context);
  void addBatchChildFromDictionary(const NVDictionaryPtr& info, const NVLevelContextPtr& context);
  // Stacks the child on top; the z order is kept only as the child's own field.
  void addChild(const eng::ObjectPtr& child, double zOrder);
  NVSpritePtr spriteWithUniqueName(const std::string& name) const;
  std::vector<NVSpritePtr> allSprites() const;
  std::vector<NVSpritePtr> spritesWithTag(double tag) const;
  void removeSelf() override;
};

class NVLayer : public eng::Group, public NVNode {
 public:
  // Builds the layer and everything under it, reading pictures with `context`.
  static NVLayerPtr layerWithDictionary(const NVDictionaryPtr& info,
                                        const NVLevelContextPtr& context);
  void addLayerChildFromDictionary(const NVDictionaryPtr& info, const NVLevelContextPtr& context);
  void addChild(const eng::ObjectPtr& child, double zOrder);
  NVLayerPtr layerWithUniqueName(const std::string& name) const;
  NVSpritePtr spriteWithUniqueName(const std::string& name) const;
  std::vector<NVSpritePtr> allSprites() const;
  std::vector<NVSpritePtr> spritesWithTag(double tag) const;
  void removeSelf() override;
};

extern int nv_untitledLayerCount;
extern int nv_untitledBatchCount;

// Removes a group's children bottom first, each with its own removal.
void nv_removeChildren(eng::Group& g);
