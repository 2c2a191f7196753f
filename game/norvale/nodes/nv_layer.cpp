// Building the node tree in document order, and the lookups that walk it.
#include "game/norvale/nodes/nv_layer.h"

#include "engine/runtime/runtime.h"  // Required for: the stage, where every layer starts
#include "game/norvale/nodes/nv_bezier.h"

// These counters belong to no single level, so numbering runs on from one tree to the next. The
// value is used before it is raised: at 0 the name is "UntitledLayer_0" and the next ends in 1.
int nv_untitledLayerCount = 0;
int nv_untitledBatchCount = 0;

// Returns null for null, for plain display objects such as the background rectangle, and for a
// node whose type is empty. The lookups below use it to skip such children.
NVNode* nv_nodeOf(eng::DisplayObject* o) {
  auto n = dynamic_cast<NVNode*>(o);
  return n && !n->nvNodeType.empty() ? n : nullptr;
}

namespace {

template <class T>
std::shared_ptr<T> childAs(const eng::ObjectPtr& o) {
  return std::dynamic_pointer_cast<T>(o);
}

// A missing or wrongly typed list gives no children. Entries are passed on unchecked and may be
// null, which is why both add methods test their dictionary first.
std::vector<NVDictionaryPtr> childNodes(const NVDictionary& info) {
  std::vector<NVDictionaryPtr> out;
  auto o = info.objectForKey("Children");
  auto list = o ? o->arrayValue() : nullptr;
  if (!list) return out;
  out.reserve(list->count());
  for (size_t i = 1; i <= list->count(); ++i)
    out.push_back(list->dictAtIndex(static_cast<long>(i)));
  return out;
}

}  // namespace

void nv_removeChildren(eng::Group& g) {
  // Bottom child first. Taken out all at once: one by one from the front, each removal would
  // move every child behind it.
  // Each child is let go as soon as it is removed, in one pass over them rather than two.
  while (g.numChildren() > 0) {
    // The group is already empty while its former children are removed. The outer loop runs again
    // if a removal puts new children into it.
    std::vector<eng::ObjectPtr> taken = g.takeChildren();
    for (eng::ObjectPtr& child : taken) {
      child->removeSelf();
      child.reset();
    }
  }
}

// ---- batches

NVBatchPtr NVBatch::batchWithDictionary(const NVDictionaryPtr& info,
                                        const NVLevelContextPtr& context) {
  if (!info) return nullptr;
  auto b = std::make_shared<NVBatch>();
  b->nvNodeType = "NVBatch";
  b->nvZOrder = info->floatForKey("ZOrder");
  // The name comes from UniqueName, then SheetName, then the counter. Only the key's presence
  // counts for the choice, so a UniqueName that is present but empty still wins over SheetName.
  if (info->objectForKey("UniqueName"))
    b->nvUniqueName = info->stringForKey("UniqueName");
  else if (info->objectForKey("SheetName"))
    b->nvUniqueName = info->stringForKey("SheetName");
  else
    b->nvUniqueName = "UntitledBatch_" + std::to_string(nv_untitledBatchCount++);
  nv_attachCustomClass(*b, *info);
  for (const auto& child : childNodes(*info)) b->addBatchChildFromDictionary(child, context);
  return b;
}

// A batch takes sprites only. The other known kinds are reported and dropped, children included,
// since nothing is built from them; an unknown type is dropped without a message.
void NVBatch::addBatchChildFromDictionary(const NVDictionaryPtr& info,
                                          const NVLevelContextPtr& context) {
  if (!info) return;
  std::string type = info->stringForKey("NodeType");
  if (type == "NVSprite") {
    if (auto s = NVSprite::spriteWithDictionary(info, context)) addChild(s, s->nvZOrder);
  } else if (type == "NVBezier") {
    nv_print("ERROR: Batch nodes should not have NVBezier as children.");
  } else if (type == "NVBatch") {
    nv_print("ERROR: Batch nodes should not have NVBatch as children.");
  } else if (type == "NVLayer") {
    nv_print("ERROR: Batch nodes should not have NVLayer as children.");
  }
}

// The order value is ignored: children stay in the order they were inserted, which is document
// order. nvZOrder is only kept on the node.
void NVBatch::addChild(const eng::ObjectPtr& child, double) { insert(child); }

// Batches are one level deep, so looking at direct children is enough. The first match in child
// order wins.
NVSpritePtr NVBatch::spriteWithUniqueName(const std::string& name) const {
  for (const auto& c : children())
    if (auto s = childAs<NVSprite>(c); s && nv_nodeOf(s.get()) && s->nvUniqueName == name) return s;
  return nullptr;
}

// The list shares ownership, so sprites in it stay in memory after removal for as long as the
// caller keeps it.
std::vector<NVSpritePtr> NVBatch::allSprites() const {
  std::vector<NVSpritePtr> out;
  for (const auto& c : children())
    if (auto s = childAs<NVSprite>(c); s && nv_nodeOf(s.get())) out.push_back(s);
  return out;
}

// Tags are doubles compared exactly, which suits whole numbers such as the editor's tags.
std::vector<NVSpritePtr> NVBatch::spritesWithTag(double tag) const {
  std::vector<NVSpritePtr> out;
  for (const auto& c : children())
    if (auto s = childAs<NVSprite>(c); s && nv_nodeOf(s.get()) && s->nvTag == tag) out.push_back(s);
  return out;
}

void NVBatch::removeSelf() {
  // A repeated call stops here. Children go before the group itself, so each one's own removeSelf
  // still runs.
  if (removed()) return;
  nv_removeChildren(*this);
  eng::Group::removeSelf();
}

// ---- layers

NVLayerPtr NVLayer::layerWithDictionary(const NVDictionaryPtr& info,
                                        const NVLevelContextPtr& context) {
  if (!info) return nullptr;
  auto l = std::make_shared<NVLayer>();
  // Every layer starts at the root of the display list; a nested one leaves it when its parent
  // adds it, and the caller moves the main layer into its own scene.
  eng::stage().insert(l);
  l->nvNodeType = "NVLayer";
  if (info->objectForKey("UniqueName"))
    l->nvUniqueName = info->stringForKey("UniqueName");
  else
    l->nvUniqueName = "UntitledLayer_" + std::to_string(nv_untitledLayerCount++);
  nv_attachCustomClass(*l, *info);
  l->nvZOrder = info->floatForKey("ZOrder");
  // Nested layers are built by recursion, each complete with its own children before it is moved
  // from the stage into this layer.
  for (const auto& child : childNodes(*info)) l->addLayerChildFromDictionary(child, context);
  return l;
}

// Takes all four node kinds. A null entry, an unknown type or a child that could not be built is
// skipped, and its siblings are still added.
void NVLayer::addLayerChildFromDictionary(const NVDictionaryPtr& info,
                                          const NVLevelContextPtr& context) {
  if (!info) return;
  std::string type = info->stringForKey("NodeType");
  if (type == "NVBatch") {
    if (auto b = NVBatch::batchWithDictionary(info, context)) addChild(b, b->nvZOrder);
  } else if (type == "NVSprite") {
    if (auto s = NVSprite::spriteWithDictionary(info, context)) addChild(s, s->nvZOrder);
  } else if (type == "NVBezier") {
    if (auto c = NVBezier::bezierWithDictionary(info)) addChild(c, c->nvZOrder);
  } else if (type == "NVLayer") {
    if (auto l = layerWithDictionary(info, context)) addChild(l, l->nvZOrder);
  }
}

void NVLayer::addChild(const eng::ObjectPtr& child, double) { insert(child); }

// Searches depth first and never compares this layer's own name. If the first child A contains a
// layer X and the second child is also named X, the one inside A is returned.
NVLayerPtr NVLayer::layerWithUniqueName(const std::string& name) const {
  for (const auto& c : children()) {
    auto l = childAs<NVLayer>(c);
    if (!l || !nv_nodeOf(l.get())) continue;
    if (l->nvUniqueName == name) return l;
    if (auto found = l->layerWithUniqueName(name)) return found;
  }
  return nullptr;
}

// Must visit sprites in the same order as allSprites. createAllJoints keeps the first sprite of
// each name from that list, so a different order here would make the two disagree on duplicate
// names.
NVSpritePtr NVLayer::spriteWithUniqueName(const std::string& name) const {
  for (const auto& c : children()) {
    if (!nv_nodeOf(c.get())) continue;
    if (auto s = childAs<NVSprite>(c)) {
      if (s->nvUniqueName == name) return s;
    } else if (auto b = childAs<NVBatch>(c)) {
      if (auto found = b->spriteWithUniqueName(name)) return found;
    } else if (auto l = childAs<NVLayer>(c)) {
      if (auto found = l->spriteWithUniqueName(name)) return found;
    }
  }
  return nullptr;
}

// Batches and nested layers are unfolded where they stand: children S1, a batch of S2 and S3, then
// S4 give S1, S2, S3, S4. Change this order only together with spriteWithUniqueName.
std::vector<NVSpritePtr> NVLayer::allSprites() const {
  std::vector<NVSpritePtr> out;
  for (const auto& c : children()) {
    if (!nv_nodeOf(c.get())) continue;
    if (auto s = childAs<NVSprite>(c)) {
      out.push_back(s);
    } else if (auto b = childAs<NVBatch>(c)) {
      auto more = b->allSprites();
      out.insert(out.end(), more.begin(), more.end());
    } else if (auto l = childAs<NVLayer>(c)) {
      auto more = l->allSprites();
      out.insert(out.end(), more.begin(), more.end());
    }
  }
  return out;
}

// Collects the layer's own sprites and those of its batches, in child order; without a match the
// list is empty.
std::vector<NVSpritePtr> NVLayer::spritesWithTag(double tag) const {
  std::vector<NVSpritePtr> out;
  for (const auto& c : children()) {
    if (!nv_nodeOf(c.get())) continue;
    if (auto b = childAs<NVBatch>(c)) {
      auto more = b->spritesWithTag(tag);
      out.insert(out.end(), more.begin(), more.end());
    } else if (auto s = childAs<NVSprite>(c)) {
      if (s->nvTag == tag) out.push_back(s);
    }
  }
  return out;
}

// Works down the tree, as each nested layer or batch clears its own children in the same way. The
// group's own removal comes last, once nothing is left inside.
void NVLayer::removeSelf() {
  if (removed()) return;
  nv_removeChildren(*this);
  eng::Group::removeSelf();
}
