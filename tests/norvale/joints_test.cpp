// Joints: kinds, world anchors from the sprites' places and scales, settings, removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/norvale/nodes/norvale_loader.h"
#include "tests/norvale/nv_test_util.h"

namespace {

// Works on joints.pnvs, a document with three sprites, A, B and C, and joints of the supported
// kinds beside records that cannot become joints.
class Joints : public NorvaleTest {
 protected:
  // Does the steps of a course in their order: load, give the sprites bodies, then make the joints
  // that connect those bodies. A caller that passes a capture must have created it before the
  // call.
  std::unique_ptr<NorvaleLoader> built(PrintCapture* out = nullptr) {
    auto l = load("joints.pnvs");
    for (const auto& s : l->allSprites()) s->createPhysicObjectForSprite(s->spriteInfo);
    // Drops what loading and body building printed, so the lines left over come from making the
    // joints alone.
    if (out) out->lines.clear();
    l->createAllJoints();
    return l;
  }
};

constexpr double kEps = 1e-3;

// The expected kind, both world anchors and a check of the settings, which is null for kinds that
// have none to look at.
struct JointCase {
  const char* name;
  const char* kind;
  eng::Point anchorA, anchorB;
  std::function<void(const eng::Joint&)> settings;
};

TEST_F(Joints, EachKindAnchorsAtTheSpritesAndTakesItsSettings) {
  auto l = built();
  // Sprite A stands at (100, 100) with scale 2 x 1, flipped: its anchor (4, 2) becomes (-8, 2).
  // Sprite B stands at (200, 120) unscaled: its anchor (-3, 1) stays.
  const eng::Point a{92, 102}, b{197, 121};
  // Adding the scaled anchors to the sprites' places gives (100 - 8, 100 + 2) and (200 - 3, 120 +
  // 1). Distance and pulley joints hold a separate point on each sprite; the other kinds meet at
  // one point, taken from the first sprite's anchor, so both expected anchors are equal.
  const std::vector<JointCase> cases = {
      {"distance", "distance", a, b,
       [](const eng::Joint& j) {
         EXPECT_NEAR(j.springFrequency(), 2, kEps);
         EXPECT_NEAR(j.springDampingRatio(), 0.5, kEps);
       }},
      {"pivot", "pivot", a, a,
       [](const eng::Joint& j) {
         EXPECT_TRUE(j.isMotorEnabled());
         EXPECT_NEAR(j.motorSpeed(), -2, kEps);
         EXPECT_NEAR(j.maxMotorTorque(), 3, kEps);
         EXPECT_TRUE(j.isLimitEnabled());
         EXPECT_NEAR(j.lowerLimit(), -30, kEps);
         EXPECT_NEAR(j.upperLimit(), 45, kEps);
       }},
      {"piston", "piston", a, a,
       [](const eng::Joint& j) {
         EXPECT_NEAR(j.motorSpeed(), -2, kEps);
         EXPECT_NEAR(j.maxMotorForce(), 40, kEps);
         EXPECT_NEAR(j.lowerLimit(), -5, kEps);
         EXPECT_NEAR(j.upperLimit(), 10, kEps);
       }},
      {"pulley", "pulley", a, b, [](const eng::Joint& j) { EXPECT_NEAR(j.ratio(), 1.5, kEps); }},
      {"wheel", "wheel", a, a,
       [](const eng::Joint& j) {
         EXPECT_NEAR(j.springFrequency(), 2, kEps);
         // A tolerance of 1 is used because single precision has steps of about 0.002 near 30000,
         // already coarser than kEps.
         EXPECT_NEAR(j.maxMotorTorque(), 30000, 1);
         EXPECT_NEAR(j.motorSpeed(), -20000, 1);
       }},
      {"wheeloff",
       "wheel",
       {300 + 4, 100 + 2},
       {300 + 4, 100 + 2},
       [](const eng::Joint& j) {
         // Turning the motor off clears the speed but leaves the torque limit.
         EXPECT_FALSE(j.isMotorEnabled());
         EXPECT_NEAR(j.motorSpeed(), 0, kEps);
         EXPECT_NEAR(j.maxMotorTorque(), 30000, 1);
       }},
      {"weld", "weld", a, a, nullptr},
      {"friction", "friction", a, a,
       [](const eng::Joint& j) {
         EXPECT_NEAR(j.maxForce(), 9, kEps);
         EXPECT_NEAR(j.maxTorque(), 3, kEps);
       }},
      // Anchored at both centres whatever the anchors say.
      {"centre", "pivot", {300, 100}, {300, 100}, nullptr},
  };
  for (const auto& c : cases) {
    auto it = l->loadedJoints.find(c.name);
    ASSERT_NE(it, l->loadedJoints.end()) << c.name;
    const auto& j = it->second;
    // Stops here when there is no physical joint, since the anchor checks below go through this
    // pointer.
    ASSERT_TRUE(j->physicsJoint) << c.name;
    EXPECT_EQ(j->nvJointType, c.kind) << c.name;
    EXPECT_DOUBLE_EQ(j->nvTag, 7) << c.name;
    EXPECT_NEAR(j->physicsJoint->anchorA().x, c.anchorA.x, kEps) << c.name;
    EXPECT_NEAR(j->physicsJoint->anchorA().y, c.anchorA.y, kEps) << c.name;
    EXPECT_NEAR(j->physicsJoint->anchorB().x, c.anchorB.x, kEps) << c.name;
    EXPECT_NEAR(j->physicsJoint->anchorB().y, c.anchorB.y, kEps) << c.name;
    // Calling an empty function object would throw, and some cases have no settings to check.
    if (c.settings) c.settings(*j->physicsJoint);
  }
}

TEST_F(Joints, RecordsWithoutPhysicalJointsAndTheirLines) {
  PrintCapture out;
  auto l = built(&out);
  // A gear, an unknown type number, a sprite that does not exist and one sprite at both ends. The
  // records stay in the map without a physical joint, and their kind still reads "distance".
  for (const char* name : {"gear", "seven", "missing", "same"}) {
    auto it = l->loadedJoints.find(name);
    ASSERT_NE(it, l->loadedJoints.end()) << name;
    EXPECT_FALSE(it->second->physicsJoint) << name;
    EXPECT_EQ(it->second->nvJointType, "distance") << name;
  }
  EXPECT_FALSE(l->loadedJoints.at("missing")->nvSpriteA);
  // Three lines for four records: the joint whose sprite is missing prints nothing.
  EXPECT_EQ(out.lines, (std::vector<std::string>{
                           "Gear joints are not supported by the physics platform.",
                           "Unknown joint type 7 in Norvale file.",
                           "ERROR: ObjectA equal ObjectB in joint creation - Box2D will assert."}));
  // A later joint of the same name takes the map entry; the earlier one stays attached.
  EXPECT_EQ(l->loadedJoints.at("dup")->nvSpriteA, l->spriteWithUniqueName("B"));
  // The sprite's own list is checked because the map can hold only one joint under a name.
  auto c = l->spriteWithUniqueName("C");
  EXPECT_EQ(std::count_if(c->nvAttachedJoint.begin(), c->nvAttachedJoint.end(),
                          [](const NVJointPtr& j) { return j->nvUniqueName == "dup"; }),
            2);
}

// A joint type number and the lines expected when none of that kind's own settings are in the
// document.
struct MissingSettingsCase {
  int type;
  std::vector<std::string> lines;
};

TEST_F(Joints, MissingSettingsAreReportedInTheOrderEachKindReadsThem) {
  auto l = built();
  // The explicit string keeps a character pointer from being converted to a flag, which the
  // language prefers over making a string object.
  auto text = [](const char* v) { return NVObject(std::string(v), NV_OBJECT_TYPE::STRING_TYPE); };
  // line("Float", "Ratio") gives "Float for key Ratio is not available".
  auto line = [](const char* getter, const char* key) {
    return std::string(getter) + " for key " + key + " is not available";
  };
  // The order within a list is the order of reading and is part of the check. Type 5 expects no
  // line about MotorSpeed when EnableMotor is absent, unlike types 1 and 2.
  const std::vector<MissingSettingsCase> cases = {
      {0, {line("Float", "Frequency"), line("Float", "Damping")}},
      {1,
       {line("Bool", "EnableMotor"), line("Float", "MotorSpeed"), line("Float", "MaxTorque"),
        line("Bool", "EnableLimit"), line("Float", "LowerAngle"), line("Float", "UpperAngle")}},
      {2,
       {line("Point", "Axis"), line("Bool", "EnableMotor"), line("Float", "MotorSpeed"),
        line("Float", "MaxMotorForce"), line("Bool", "EnableLimit"),
        line("Float", "LowerTranslation"), line("Float", "UpperTranslation")}},
      {3,
       {line("Point", "GroundAnchorRelativeA"), line("Point", "GroundAnchorRelativeB"),
        line("Float", "Ratio")}},
      {5,
       {line("Point", "Axis"), line("Float", "Frequency"), line("Float", "Damping"),
        line("Bool", "EnableMotor"), line("Float", "MaxTorque")}},
      {8, {line("Float", "MaxForce"), line("Float", "MaxTorque")}},
  };
  for (const auto& c : cases) {
    // Holds the keys common to all kinds and nothing else, so a printed line can only concern a
    // setting of the kind itself.
    auto info = NVDictionary::emptyDictionary();
    info->setObjectForKey(text("sparse"), "UniqueName");
    info->setObjectForKey(NVObject(0.0, NV_OBJECT_TYPE::INT_TYPE), "Tag");
    info->setObjectForKey(text("A"), "ObjectA");
    info->setObjectForKey(text("B"), "ObjectB");
    info->setObjectForKey(text("{0, 0}"), "AnchorA");
    info->setObjectForKey(text("{0, 0}"), "AnchorB");
    info->setObjectForKey(NVObject(false, NV_OBJECT_TYPE::BOOL_TYPE), "CenterOfMass");
    info->setObjectForKey(NVObject(double(c.type), NV_OBJECT_TYPE::INT_TYPE), "Type");
    // A new capture for each case, opened after the dictionary is filled, sees only what making
    // this joint prints.
    PrintCapture out;
    auto j = NVJoint::jointWithDictionary(info, l.get());
    ASSERT_TRUE(j) << c.type;
    // Missing settings do not prevent the joint; it is made all the same.
    EXPECT_TRUE(j->physicsJoint) << c.type;
    EXPECT_EQ(out.lines, c.lines) << c.type;
    // Detaches the joint from A and B before the next kind is made between the same two sprites.
    j->removeSelf();
  }
}

TEST_F(Joints, RemovingASpriteRemovesItsJointsFromBothSides) {
  auto l = built();
  auto a = l->spriteWithUniqueName("A");
  auto b = l->spriteWithUniqueName("B");
  // Both counts are taken before the removal, as the lists shrink with it.
  const size_t onA = a->nvAttachedJoint.size();
  const size_t onB = b->nvAttachedJoint.size();
  EXPECT_EQ(onA, 7u);
  // Holding the record keeps it readable after the map has let go of it.
  auto pivot = l->loadedJoints.at("pivot");
  a->removeSelf();
  EXPECT_TRUE(a->nvAttachedJoint.empty());
  // B loses exactly as many joints as A had, so the removal reaches the other end of each joint
  // and leaves B's remaining ones alone.
  EXPECT_EQ(b->nvAttachedJoint.size(), onB - 7);
  EXPECT_FALSE(pivot->physicsJoint);
  EXPECT_FALSE(pivot->nvSpriteB);
  EXPECT_EQ(l->loadedJoints.count("pivot"), 0u);
  EXPECT_EQ(l->loadedJoints.count("weld"), 0u);
  auto centre = l->loadedJoints.at("centre");
  // A has no joints left, so asking it to remove this one changes nothing. The same request
  // through B, which does hold it, destroys the joint and clears its map entry.
  a->removeJoint(centre);
  EXPECT_TRUE(centre->physicsJoint);
  b->removeJoint(centre);
  EXPECT_FALSE(centre->physicsJoint);
  EXPECT_EQ(l->loadedJoints.count("centre"), 0u);
}

}  // namespace
