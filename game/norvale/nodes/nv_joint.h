// Joints between two sprites of one level, anchored where the sprites stand when it is made.
#pragma once

#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "game/norvale/helpers/nv_plist.h"

class NorvaleLoader;
class NVSprite;

class NVJoint : public std::enable_shared_from_this<NVJoint> {
 public:
  std::string nvUniqueName;
  double nvTag = 0;
  NorvaleLoader* nvParentLoader = nullptr;
  std::shared_ptr<NVSprite> nvSpriteA, nvSpriteB;
  std::string nvJointType = "distance";
  eng::JointPtr physicsJoint;
  // Where the joint was anchored, in world units worked out from the document (the physics
  // layer keeps them in single precision); set once a physics joint was made.
  eng::Point worldAnchorA, worldAnchorB;
  eng::Point groundAnchorA, groundAnchorB;  // pulleys
  eng::Point axis;                          // pistons and wheels

  // The record, also when no physics joint could be made; nothing without a dictionary.
  static std::shared_ptr<NVJoint> jointWithDictionary(const NVDictionaryPtr& info,
                                                      NorvaleLoader* loader);
  void createJointFromDictionary(const NVDictionary& info);
  void removeSelf();
};
using NVJointPtr = std::shared_ptr<NVJoint>;
