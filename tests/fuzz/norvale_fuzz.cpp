// Arbitrary bytes as a property list and as a level document: read, copied, built into nodes
// with bodies and joints, removed. Nothing in them may crash the game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/physics/physics.h"
#include "game/norvale/helpers/nv_level_context.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/nodes/norvale_loader.h"

namespace {

void touch(const NVDictionary& d) {
  for (const auto& key : d.allKeys()) {
    d.floatForKey(key);
    d.boolForKey(key);
    d.stringForKey(key);
    d.pointForKey(key);
    d.rectForKey(key);
    d.sizeForKey(key);
    if (auto a = d.arrayForKey(key))
      for (size_t i = 0; i <= a->count() + 1; ++i) a->pointAtIndex(static_cast<long>(i));
  }
  d.tableWithKeysAndObjects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Sheet documents come from the test data, so the sprites of a mutated level find pictures.
  static const NVLevelContext context = [] {
    NVLevelContext c(GRUMBCAR_TEST_DATA);
    (*c.settings.imagesSubfolder)["objects"] = "";
    return c;
  }();
  static bool ready = [] {
    nv_setPrintSink([](const std::string&) {});
    eng::physics::start();
    eng::physics::pause();
    return true;
  }();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  NVTextFile asArray(bytes);
  NVArray::initWithArray(NVArray::initWithContentOfFile(asArray))->removeSelf();

  NVTextFile file(bytes);
  auto root = NVDictionary::initWithContentOfFile(file);
  touch(*root);
  touch(*NVDictionary::initWithDictionary(root));

  NorvaleLoader loader(context);
  loader.processLevelFileFromDictionary(*root);
  loader.instantiateObjects();
  loader.removeBackgroundColor();
  if (loader.mainNVLayer) {
    for (const auto& s : loader.allSprites()) {
      s->createPhysicObjectForSprite(s->spriteInfo);
      s->playAnimation();
    }
    loader.spritesWithTag(1);
    loader.layerWithUniqueName("MAIN_LAYER");
  }
  loader.createAllJoints();
  eng::physics::step();
  loader.removeSelf();
  root->removeSelf();
  return 0;
}
