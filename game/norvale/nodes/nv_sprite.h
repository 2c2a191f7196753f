// Level sprites: a sheet picture or a frame-animated sprite, with a body made only on request.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"  // Required for: eng::Image
#include "engine/media/image_sheet.h"
#include "engine/physics/physics.h"
#include "game/norvale/helpers/nv_level_context.h"
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/nodes/nv_animation_node.h"
#include "game/norvale/nodes/nv_node.h"

class NVJoint;
class NVSprite;
using NVSpritePtr = std::shared_ptr<NVSprite>;

// A fixture of the document and the physics parts it produced.
class NVFixture {
 public:
  std::string nvFixtureName;
  double nvFixtureID = 0;
  std::vector<eng::FixtureDef> fixtureShape;

  // Appends the fixture's parts to `parts` (in the order the body receives them).
  static std::shared_ptr<NVFixture> fixtureWithDictionary(const NVDictionary& info,
                                                          const NVSprite& sprite,
                                                          std::vector<eng::FixtureDef>& parts);
};
using NVFixturePtr = std::shared_ptr<NVFixture>;

// One named frame sequence of an animated sprite, on its own sheet.
struct NVSequence {
  std::string name;
  std::vector<int> frames;  // sheet frame numbers, from 1
  double time = 0;          // ms for one pass
  int loopCount = 0;        // 0 = for ever
  eng::ImageSheetPtr sheet;
  std::string folder;  // as eng::Image::folder
};

class NVSprite : public eng::Image, public NVNode {
 public:
  NVSprite() = default;

  std::optional<std::string> pxSpriteName, pxSheetName, pxSceneName;
  NVDictionaryPtr spriteInfo;
  NVLevelContextPtr nvContext;  // what the sprite was built with: its folder and documents
  double nvScaleWidth = 1, nvScaleHeight = 1;
  std::vector<std::shared_ptr<NVJoint>> nvAttachedJoint;
  std::optional<std::vector<NVFixturePtr>> nvFixtures;
  NVDictionaryPtr nvPhysicalInfo;
  std::vector<eng::FixtureDef> nvBodyParts;   // the fixture parts of the document, in order
  std::vector<eng::FixtureDef> nvBodyShapes;  // what the body holds after the shape checks

  // Single-picture sprites.
  eng::ImageSheetPtr imageSheet;
  int myFrame = 0;
  std::string mySheetName, mySceneName, myImageFile;

  // Animated sprites: the further animations in order, the main one last.
  std::vector<NVAnimationNodePtr> nvAnimationNodes;
  NVAnimationNodePtr nvActiveAnimNode;
  std::vector<NVSequence> sequences;
  size_t currentSequence = 0;
  int shownSheetFrame = 0;  // the sheet frame on screen (0: none)

  static NVSpritePtr spriteWithDictionary(const NVDictionaryPtr& info,
                                          const NVLevelContextPtr& context);

  void createPhysicObjectForSprite(const NVDictionaryPtr& info);
  void removeSelf() override;
  const std::string& userInfoClassName() const { return nvUserClassName; }
  std::shared_ptr<nvClass> userInfo() const { return nvUserCustomInfo; }

  void prepareAnimationNamed(const std::string& name);
  void playAnimation();
  void pauseAnimation();
  std::string animationName() const;
  // Shows entry n (from 1) of the current sequence; single pictures ignore it.
  void showSequenceFrame(int n);

  void removeAllAttachedJoints();
  void removeJoint(const std::shared_ptr<NVJoint>& joint);

  bool isAnimated() const { return !sequences.empty(); }

 private:
  bool buildAnimated(const NVDictionary& info);
  bool buildSinglePicture(const NVDictionary& info);
  void applyTextureProperties(const NVDictionary& info);
};

// Counters of the untitled names given during the run.
extern int nv_untitledSpriteCount;
