// Joint kinds of the level editor on the physics layer's joints.
#include "game/norvale/nodes/nv_joint.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/assert.h"
#include "game/norvale/nodes/norvale_loader.h"
#include "game/norvale/nodes/nv_node.h"
#include "game/norvale/nodes/nv_sprite.h"

namespace {

// The offset is added as it stands; the sprite's rotation plays no part.
eng::Point plus(const NVSprite& s, NVPoint offset) { return {s.x + offset.x, s.y + offset.y}; }

bool finite(eng::Point p) { return nv_inRange(p.x) && nv_inRange(p.y); }

// Erasing may drop a reference to the joint, which is why NVJoint::removeSelf holds one of its own
// meanwhile.
void detach(NVSprite* s, const NVJoint* j) {
  if (!s) return;
  auto& list = s->nvAttachedJoint;
  list.erase(
      std::remove_if(list.begin(), list.end(), [j](const NVJointPtr& p) { return p.get() == j; }),
      list.end());
}

}  // namespace

NVJointPtr NVJoint::jointWithDictionary(const NVDictionaryPtr& info, NorvaleLoader* loader) {
  ENG_ASSERT(loader, "a level joint built without the loader of its level");
  if (!info) {
    nv_print("ERROR: joint info dictionary is nil");
    return nullptr;
  }
  auto j = std::make_shared<NVJoint>();
  // Set before createJointFromDictionary, which finds both sprites through the loader and does
  // nothing without one.
  j->nvParentLoader = loader;
  j->nvUniqueName = info->stringForKey("UniqueName");
  j->nvTag = info->intForKey("Tag");
  j->createJointFromDictionary(*info);
  // Only a working joint is listed on its sprites. Sprite and joint then hold each other by shared
  // pointer, a ring that lasts until removeSelf detaches them.
  if (j->physicsJoint) {
    j->nvSpriteA->nvAttachedJoint.push_back(j);
    j->nvSpriteB->nvAttachedJoint.push_back(j);
  }
  return j;
}

void NVJoint::createJointFromDictionary(const NVDictionary& info) {
  if (!nvParentLoader) return;
  auto a = nvParentLoader->spriteWithUniqueName(info.stringForKey("ObjectA"));
  auto b = nvParentLoader->spriteWithUniqueName(info.stringForKey("ObjectB"));
  // A name that finds no sprite leaves the record without sprites or physics joint, and
  // jointWithDictionary still returns it.
  if (!a || !b) return;
  if (a == b) {
    nv_print("ERROR: ObjectA equal ObjectB in joint creation - Box2D will assert.");
    return;
  }
  // Stored before the range checks, so a record can have both sprites and still no physics joint.
  nvSpriteA = a;
  nvSpriteB = b;
  NVPoint anchorA = info.pointForKey("AnchorA");
  NVPoint anchorB = info.pointForKey("AnchorB");
  // Anchors follow the sprite's scale. With anchor (10, -4), scale 2 by 0.5 and the sprite at
  // (100, 50), the offset is (20, -2) and the world anchor (120, 48).
  anchorA = {anchorA.x * a->nvScaleWidth, anchorA.y * a->nvScaleHeight};
  anchorB = {anchorB.x * b->nvScaleWidth, anchorB.y * b->nvScaleHeight};
  // Both offsets become zero, which puts the anchors on the sprites' own x and y whatever the
  // document gives for them.
  if (info.boolForKey("CenterOfMass")) anchorA = anchorB = {};
  const eng::Point worldA = plus(*a, anchorA), worldB = plus(*b, anchorB);
  if (!finite(worldA) || !finite(worldB)) {
    nv_print("Norvale: joint " + nvUniqueName + " has anchors out of range; no joint");
    return;
  }
  // Each setting is read in a statement of its own: argument order is unspecified, and the lines
  // printed for missing keys must come in the same order on every build.
  const int type = nv_kindNumber(info.intForKey("Type"));
  // In each case the physics layer may return no joint, so settings are applied only after a
  // check. The type name is also set only then; otherwise it stays at its default "distance", so
  // test physicsJoint rather than the name.
  switch (type) {
    case 0: {
      physicsJoint = eng::newDistanceJoint(*a, *b, worldA, worldB);
      if (physicsJoint) {
        nvJointType = "distance";
        const double frequency = nv_bounded(info.floatForKey("Frequency"));
        physicsJoint->setSpring(frequency, nv_bounded(info.floatForKey("Damping")));
      }
      break;
    }
    case 1: {
      // Pivot, piston, wheel, weld and friction joints are made from the first anchor alone; the
      // second is still range-checked and recorded.
      physicsJoint = eng::newPivotJoint(*a, *b, worldA);
      if (physicsJoint) {
        nvJointType = "pivot";
        physicsJoint->setMotorEnabled(info.boolForKey("EnableMotor"));
        // The motor's sign is turned, so 90 in the document becomes -90, while the limits below
        // keep their signs.
        physicsJoint->setMotorSpeed(-nv_bounded(info.floatForKey("MotorSpeed")));
        physicsJoint->setMaxMotorTorque(nv_bounded(info.floatForKey("MaxTorque")));
        physicsJoint->setLimitEnabled(info.boolForKey("EnableLimit"));
        const double lower = nv_bounded(info.floatForKey("LowerAngle"));
        physicsJoint->setLimits(lower, nv_bounded(info.floatForKey("UpperAngle")));
      }
      break;
    }
    case 2: {
      NVPoint axis = info.pointForKey("Axis");
      physicsJoint = eng::newPistonJoint(*a, *b, worldA, {axis.x, axis.y});
      if (physicsJoint) {
        // The local axis hides the member of the same name, so this-> is needed to store it.
        this->axis = {axis.x, axis.y};
        nvJointType = "piston";
        physicsJoint->setMotorEnabled(info.boolForKey("EnableMotor"));
        physicsJoint->setMotorSpeed(-nv_bounded(info.floatForKey("MotorSpeed")));
        physicsJoint->setMaxMotorForce(nv_bounded(info.floatForKey("MaxMotorForce")));
        physicsJoint->setLimitEnabled(info.boolForKey("EnableLimit"));
        // Both translation limits are halved after bounding: -40 and 120 in the document become
        // -20 and 60.
        const double lower = nv_bounded(info.floatForKey("LowerTranslation")) / 2;
        physicsJoint->setLimits(lower, nv_bounded(info.floatForKey("UpperTranslation")) / 2);
      }
      break;
    }
    case 3: {
      NVPoint ga = info.pointForKey("GroundAnchorRelativeA");
      NVPoint gb = info.pointForKey("GroundAnchorRelativeB");
      // Ground anchors are relative to each sprite's position but, unlike the joint anchors, are
      // not multiplied by its scale.
      eng::Point groundA = plus(*a, ga), groundB = plus(*b, gb);
      // This leaves the switch with physicsJoint still null, so no anchors are recorded.
      if (!finite(groundA) || !finite(groundB)) break;
      physicsJoint = eng::newPulleyJoint(*a, *b, groundA, groundB, worldA, worldB,
                                         nv_bounded(info.floatForKey("Ratio")));
      if (physicsJoint) {
        nvJointType = "pulley";
        groundAnchorA = groundA;
        groundAnchorB = groundB;
      }
      break;
    }
    case 4:
      nv_print("Gear joints are not supported by the physics platform.");
      break;
    case 5: {
      NVPoint axis = info.pointForKey("Axis");
      eng::Point dir{a->width * a->xScale * axis.x, a->height * a->xScale * axis.y};
      if (!finite(dir)) break;
      physicsJoint = eng::newWheelJoint(*a, *b, worldA, dir);
      if (physicsJoint) {
        this->axis = dir;
        nvJointType = "wheel";
        const double frequency = nv_bounded(info.floatForKey("Frequency"));
        physicsJoint->setSpring(frequency, nv_bounded(info.floatForKey("Damping")));
        bool motor = info.boolForKey("EnableMotor");
        physicsJoint->setMotorEnabled(motor);
        // The factor is applied before bounding, so the limit holds for the value the joint
        // receives. A torque of 3 becomes 30000.
        physicsJoint->setMaxMotorTorque(nv_bounded(info.floatForKey("MaxTorque") * 10000));
        // The speed is set only when the motor is on, unlike for pivots and pistons. A speed of 2
        // is passed as -20000.
        if (motor) physicsJoint->setMotorSpeed(nv_bounded(-info.floatForKey("MotorSpeed") * 10000));
      }
      break;
    }
    case 6:
      physicsJoint = eng::newWeldJoint(*a, *b, worldA);
      if (physicsJoint) nvJointType = "weld";
      break;
    case 8:
      physicsJoint = eng::newFrictionJoint(*a, *b, worldA);
      if (physicsJoint) {
        nvJointType = "friction";
        physicsJoint->setMaxForce(nv_bounded(info.floatForKey("MaxForce")));
        physicsJoint->setMaxTorque(nv_bounded(info.floatForKey("MaxTorque")));
      }
      break;
    default: {
      // Read again so that the message shows the number from the document, not the result of
      // nv_kindNumber. Fourteen digits with sign, point and exponent fit the buffer.
      const double n = info.intForKey("Type");
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.14g", n);
      nv_print(std::string("Unknown joint type ") + buf + " in Norvale file.");
      break;
    }
  }
  if (physicsJoint) {
    worldAnchorA = worldA;
    worldAnchorB = worldB;
  }
}

void NVJoint::removeSelf() {
  // The map and the sprites may hold the last references. Without this one, forgetJoint or detach
  // could destroy the joint halfway through the method.
  auto keep = shared_from_this();
  // Must come before the parent is cleared. A second call finds no parent, sprites or physics
  // joint and changes nothing.
  if (nvParentLoader) nvParentLoader->forgetJoint(this);
  nvParentLoader = nullptr;
  nvUniqueName.clear();
  nvTag = 0;
  // Detaching needs the sprite pointers, so they are released only afterwards.
  detach(nvSpriteA.get(), this);
  detach(nvSpriteB.get(), this);
  nvSpriteA.reset();
  nvSpriteB.reset();
  nvJointType.clear();
  if (physicsJoint) physicsJoint->removeSelf();
  physicsJoint.reset();
}
