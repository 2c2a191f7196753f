// Level sprites: pictures from sprite-sheet documents, animations, and bodies built on request.
#include "game/norvale/nodes/nv_sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/files/folders.h"  // Required for: the app's resource folder
#include "engine/media/picture.h"  // Required for: pictureVariant (does a sheet image exist)
#include "engine/runtime/assert.h"
#include "game/norvale/helpers/nv_body_parts.h"
#include "game/norvale/helpers/px_document_loader.h"
#include "game/norvale/nodes/nv_joint.h"

// Turns a sprite's document dictionary into a shown picture or animation and, on request, into a
// physics body. The factory tries the animated build first and the single picture second; each
// checks the image name, looks up the sheet's frames and finds the picture's folder before a sheet
// is made. The shared texture settings then scale and place the sprite.
// createPhysicObjectForSprite reads that scale, so it has to come after the build. Playing goes
// through the active animation node, which points back at the sprite until removal cuts the link.
int nv_untitledSpriteCount = 0;

// The negated range test also catches NaN, for which both comparisons are false, and it runs
// before the cast, which is undefined for numbers an int cannot hold. Fractions are refused, not
// rounded: 2.0 gives 2, but 2.5 gives -1.
int nv_kindNumber(double n) {
  if (!(n >= -1e9 && n <= 1e9) || n != std::floor(n)) return -1;
  return static_cast<int>(n);
}

namespace {

// Lets a caller bind a reference whether or not the sub-dictionary exists. The object is static
// because a reference to a local one would dangle.
const NVDictionary& emptyDict() {
  static const NVDictionary empty;
  return empty;
}

NVDictionaryPtr childDict(const NVDictionary& d, const std::string& key) {
  auto o = d.objectForKey(key);
  return o ? o->dictValue() : nullptr;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The range spans both signed and unsigned 32-bit numbers, so a mask written as -1 becomes 0xFFFF
// and 65537 keeps its low bits, 1. The step through int64_t is needed because casting a negative
// double straight to an unsigned type is undefined. NaN fails the test and takes the fallback.
uint16_t filterBits(double v, uint16_t fallback) {
  if (!(v >= -2147483648.0 && v <= 4294967295.0)) return fallback;
  return static_cast<uint16_t>(static_cast<int64_t>(v) & 0xFFFF);
}

// NaN and numbers that do not fit 16 bits give 0; the cast alone would be undefined for them.
int16_t groupIndex(double v) {
  if (!(v >= -32768 && v <= 32767)) return 0;
  return static_cast<int16_t>(v);
}

// Points and radius are held to the coordinate limit of 1e7, the material numbers to 1e9. NaN
// fails both comparisons in nv_inRange, so it counts as out of range too.
bool allInRange(const eng::FixtureDef& f) {
  for (double v : f.points)
    if (!nv_inRange(v)) return false;
  return nv_inRange(f.radius) && nv_inRange(f.density, 1e9) && nv_inRange(f.friction, 1e9) &&
         nv_inRange(f.bounce, 1e9);
}

// The folder a sheet image is drawn from: the level's folder when the picture is there, else the
// app's resource folder ("" for eng::Image); nothing when it is in neither, for then no sheet can
// be loaded and no picture made.
std::optional<std::string> findPictureFolder(const std::string& path, const std::string& dir) {
  std::string resource = eng::folderPath(eng::Folder::Resource);
  // When the level's folder is the resource folder itself this probe is skipped, and the answer is
  // "" rather than an absolute path.
  if (!dir.empty() && dir != resource) {
    // With an error code, absolute() reports failure instead of throwing, and the search goes on
    // in the resource folder.
    std::error_code ec;
    std::string abs = std::filesystem::absolute(dir, ec).string();
    if (!ec && !eng::pictureVariant(path, abs).fullPath.empty()) return abs;
  }
  if (!eng::pictureVariant(path, "").fullPath.empty()) return std::string();
  return std::nullopt;
}

std::optional<std::string> pictureFolder(const std::string& path, const NVLevelContext& context) {
  std::string dir = context.folder();
  std::optional<std::string> folder;
  if (context.pictureFolders) {
    auto& known = *context.pictureFolders;
    // A failed search is stored as well, so a missing picture is looked for on disk once but
    // reported at each request. The key is the path alone, so one map fits only one level folder.
    auto it = known.find(path);
    if (it == known.end()) it = known.emplace(path, findPictureFolder(path, dir)).first;
    folder = it->second;
  } else {
    folder = findPictureFolder(path, dir);
  }
  if (!folder) nv_print("Norvale: sheet image " + path + " was not found");
  return folder;
}

// A sheet image path from a document-supplied name, or nothing when the name would leave the
// game's folders.
std::optional<std::string> sheetImagePath(const std::string& name, const NVLevelContext& context) {
  if (!nv_isSafeFileName(name)) {
    nv_print("Norvale: sheet image name \"" + name + "\" is not a file of the game; ignored");
    return std::nullopt;
  }
  std::string path = imageFileWithFolder(context, name);
  // The joined path is tested as well as the bare name, because imageFileWithFolder forms a new
  // string that the first test has not seen.
  if (!nv_isSafeFileName(path)) {
    nv_print("Norvale: sheet image path \"" + path + "\" is not a file of the game; ignored");
    return std::nullopt;
  }
  return path;
}

eng::ImageSheetPtr makeSheet(const std::string& path, const NVSheetOptions& opts) {
  std::vector<eng::Box> frames;
  frames.reserve(opts.frames.size());
  // Frame boxes come in pixels and are divided down to units, while the sheet's content size is
  // passed on undivided. At 2 pixels per unit, a frame 64 pixels wide would become 32 units.
  const double k = kNVSheetPixelsPerUnit;
  for (const auto& f : opts.frames)
    frames.push_back(eng::frameBox(f.x / k, f.y / k, f.width / k, f.height / k));
  return eng::newImageSheet(path, opts.sheetContentWidth, opts.sheetContentHeight,
                            std::move(frames));
}

// The five per-sprite overrides of an animation: the first key when present, else the second.
void applyAnimationValues(NVAnimationNode& a, const NVDictionary& d) {
  // Presence decides, not value: an AnimLoop of false wins over a Loop of true. All five fields
  // are written whatever keys exist, so they replace what the animation's own description put
  // there.
  auto has = [&](const char* k) { return d.objectForKey(k) != nullptr; };
  a.nvRepetitions =
      has("AnimRepetitions") ? d.intForKey("AnimRepetitions") : d.intForKey("Repetitions");
  a.nvLoop = has("AnimLoop") ? d.boolForKey("AnimLoop") : d.boolForKey("Loop");
  a.nvRestoreOriginalFrame = has("AnimRestoreOriginalFrame")
                                 ? d.boolForKey("AnimRestoreOriginalFrame")
                                 : d.boolForKey("RestoreOriginalFrame");
  a.nvDelayPerUnit = has("AnimSpeed") ? d.floatForKey("AnimSpeed") : d.floatForKey("DelayPerUnit");
  a.nvAnimAtStart =
      has("AnimAtStart") ? d.boolForKey("AnimAtStart") : d.boolForKey("StartAtLaunch");
}

// Nothing means that neither key exists, and the callers then drop the animation; a key that is
// there is used even when its text is empty.
std::optional<std::string> animationNameOf(const NVDictionary& d) {
  if (d.objectForKey("AnimName")) return d.stringForKey("AnimName");
  if (d.objectForKey("UniqueName")) return d.stringForKey("UniqueName");
  return std::nullopt;
}

// Node and sequence carry the same name, by which prepareAnimationNamed later finds the one that
// belongs to the other.
struct BuiltAnimation {
  NVAnimationNodePtr node;
  NVSequence sequence;
};

std::optional<BuiltAnimation> buildAnimation(const std::string& name, const std::string& document,
                                             const NVDictionary& values,
                                             const NVLevelContext& context) {
  PXDocumentLoader& px = *context.documents;
  // A failed lookup still goes through the animation builder, which reports the missing
  // description in its own words.
  auto node = NVAnimationNode::animationWithDictionary(
      px.dictionaryForAnimationNamed(name, document, context));
  if (!node) return std::nullopt;
  // Has to run before the loop count is taken from the node below, or the sprite's own Loop and
  // Repetitions would have no effect on the sequence.
  applyAnimationValues(*node, values);
  auto path = sheetImagePath(node->nvSheetImage, context);
  if (!path) return std::nullopt;
  auto opts = px.sheetOptionsForImageNamed(node->nvSheetName, document, context);
  if (!opts) return std::nullopt;
  BuiltAnimation b;
  b.node = node;
  b.sequence.name = node->nvUniqueName;
  b.sequence.frames = node->frameTableFromSheetImageOptionsBasedOnNames(*opts);
  // Seconds become milliseconds with a floor of 1 ms: 0.5 gives 500, and an animation time of 0
  // gives 1 instead of a pass of no length.
  b.sequence.time = std::max(node->animationTime(), 0.001) * 1000;
  b.sequence.loopCount = node->nvLoop ? 0 : nv_kindNumber(node->nvRepetitions);
  auto folder = pictureFolder(*path, context);
  if (!folder) return std::nullopt;
  b.sequence.sheet = makeSheet(*path, *opts);
  b.sequence.folder = *folder;
  return b;
}

}  // namespace

// ---- building

NVSpritePtr NVSprite::spriteWithDictionary(const NVDictionaryPtr& info,
                                           const NVLevelContextPtr& context) {
  ENG_ASSERT(context, "a level sprite built without the context of its level");
  // Missing info is an ordinary failure answered with null; a missing context is a caller's
  // mistake, hence the assert above.
  if (!info || !context) return nullptr;
  auto s = std::make_shared<NVSprite>();
  s->nvContext = context;
  // Falling back is possible because buildAnimated writes to the sprite only after its last chance
  // to fail, so the single picture starts from an untouched sprite.
  if (!s->buildAnimated(*info) && !s->buildSinglePicture(*info)) return nullptr;
  s->applyTextureProperties(*info);
  if (info->objectForKey("PXSceneName")) s->pxSceneName = info->stringForKey("PXSceneName");
  if (info->objectForKey("PXSheetName")) s->pxSheetName = info->stringForKey("PXSheetName");
  if (info->objectForKey("PXSpriteName")) s->pxSpriteName = info->stringForKey("PXSpriteName");
  // Only a sprite without the key uses up a number, so the first such sprite of the run is
  // UntitledSprite_0.
  if (info->objectForKey("UniqueName"))
    s->nvUniqueName = info->stringForKey("UniqueName");
  else
    s->nvUniqueName = "UntitledSprite_" + std::to_string(nv_untitledSpriteCount++);
  s->name = s->nvUniqueName;  // physics lines name the object
  auto tpPtr = childDict(*info, "TextureProperties");
  const NVDictionary& tp = tpPtr ? *tpPtr : emptyDict();
  s->nvZOrder = tp.floatForKey("ZOrder");
  s->nvTag = tp.intForKey("Tag");
  s->nvNodeType = "NVSprite";
  s->spriteInfo = info;
  nv_attachCustomClass(*s, *info);
  if (s->isAnimated()) {
    // buildAnimated puts the main animation last in this list. Preparing leaves it paused, so it
    // has to be played afterwards if it is to start with the level.
    auto main = s->nvAnimationNodes.back();
    s->prepareAnimationNamed(main->nvUniqueName);
    if (main->nvAnimAtStart) s->playAnimation();
  }
  return s;
}

bool NVSprite::buildSinglePicture(const NVDictionary& info) {
  auto path = sheetImagePath(info.stringForKey("SheetImage"), *nvContext);
  if (!path) return false;
  std::string sheetName = info.stringForKey("PXSheetName");
  std::string sceneName = info.stringForKey("PXSceneName");
  std::string spriteName = info.stringForKey("PXSpriteName");
  auto opts = nvContext->documents->sheetOptionsForImageNamed(sheetName, sceneName, *nvContext);
  // An unknown sheet does not fail the build: an empty table is used, and the choice between sheet
  // frame and plain image is left to the showing step below.
  NVSheetOptions table = opts ? *opts : NVSheetOptions{};
  myFrame = 1;
  for (size_t i = 0; i < table.frames.size(); ++i)
    if (table.frames[i].spriteName == spriteName) {
      // Frame numbers start at 1, so a match at index 0 gives 1. When no name matches, myFrame
      // keeps the 1 set before the loop.
      myFrame = static_cast<int>(i) + 1;
      break;
    }
  auto sheetFolder = pictureFolder(*path, *nvContext);
  if (!sheetFolder) return false;
  imageSheet = makeSheet(*path, table);
  folder = *sheetFolder;
  if (eng::showSheetFrame(*this, *imageSheet, myFrame)) {
    shownSheetFrame = myFrame;
  } else {
    // When the sheet frame cannot be shown, the image file becomes the sprite's path, and 0
    // records that no sheet frame is on screen. The explicit this is needed because the local path
    // hides the member.
    this->path = *path;
    shownSheetFrame = 0;
  }
  mySheetName = sheetName;
  mySceneName = sceneName;
  myImageFile = *path;
  return true;
}

bool NVSprite::buildAnimated(const NVDictionary& info) {
  auto props = childDict(info, "AnimationsProperties");
  if (!props) return false;
  auto name = animationNameOf(*props);
  if (!name) return false;
  std::string document = info.stringForKey("PXSceneName");
  // The main animation decides the whole build: if it fails, the caller tries a single picture. A
  // further animation that fails is merely left out.
  auto main = buildAnimation(*name, document, *props, *nvContext);
  if (!main) return false;
  std::vector<BuiltAnimation> others;
  auto listObj = props->objectForKey("OtherAnimations");
  if (auto list = listObj ? listObj->arrayValue() : nullptr) {
    for (size_t i = 1; i <= list->count(); ++i) {
      auto el = list->dictAtIndex(static_cast<long>(i));
      if (!el) continue;
      auto otherName = animationNameOf(*el);
      // Each further animation names its own document in PXScene, while the main one uses the
      // sprite's PXSceneName; without that key there is nowhere to look it up.
      if (!otherName || !el->objectForKey("PXScene")) continue;
      auto built = buildAnimation(*otherName, el->stringForKey("PXScene"), *el, *nvContext);
      if (built) others.push_back(std::move(*built));
    }
  }
  // The two lists are ordered differently: with main M and others A and B, the sequences are M, A,
  // B and the nodes A, B, M. An index into one must therefore not be used on the other.
  sequences.push_back(main->sequence);
  for (auto& o : others) {
    sequences.push_back(o.sequence);
    nvAnimationNodes.push_back(o.node);
  }
  nvAnimationNodes.push_back(main->node);
  nvActiveAnimNode = main->node;
  // A plain pointer that does not keep the sprite alive, which avoids an ownership cycle, as the
  // sprite already owns its nodes.
  for (auto& a : nvAnimationNodes) a->ownerSprite = this;
  imageSheet = main->sequence.sheet;
  folder = main->sequence.folder;
  currentSequence = 0;
  if (!main->sequence.frames.empty()) showSequenceFrame(1);
  return true;
}

void NVSprite::applyTextureProperties(const NVDictionary& info) {
  auto tpPtr = childDict(info, "TextureProperties");
  const NVDictionary& tp = tpPtr ? *tpPtr : emptyDict();
  NVSize scale = tp.sizeForKey("Scale");
  // The document's scale is multiplied into the display scale but stored as it is in nvScaleWidth
  // and nvScaleHeight; a flip negates both. From an xScale of 1, a width of 0.5 with FlipX leaves
  // both at -0.5.
  xScale *= scale.width;
  yScale *= scale.height;
  nvScaleWidth = scale.width;
  nvScaleHeight = scale.height;
  if (tp.boolForKey("FlipX")) {
    xScale = -xScale;
    nvScaleWidth = -nvScaleWidth;
  }
  if (tp.boolForKey("FlipY")) {
    yScale = -yScale;
    nvScaleHeight = -nvScaleHeight;
  }
  rotation = tp.floatForKey("Angle");
  if (!nv_inRange(rotation)) rotation = 0;
  alpha = clamp01(tp.floatForKey("Opacity"));
  isVisible = tp.boolForKey("IsDrawable");
  NVPoint p = tp.pointForKey("Position");
  // One bad coordinate discards the pair: (5, 2e7) becomes (0, 0), not (5, 0).
  if (!nv_inRange(p.x) || !nv_inRange(p.y)) {
    nv_print("Norvale: sprite position out of range; (0, 0) used");
    p = {};
  }
  x = p.x;
  y = p.y;
  // The colour travels as a rectangle: red in x, green in y and blue in width. The height is not
  // read, and transparency comes from Opacity through alpha.
  NVRect c = tp.rectForKey("Color");
  fill = {static_cast<float>(clamp01(c.origin.x)), static_cast<float>(clamp01(c.origin.y)),
          static_cast<float>(clamp01(c.size.width)), 1};
}

// ---- physics

std::shared_ptr<NVFixture> NVFixture::fixtureWithDictionary(const NVDictionary& info,
                                                            const NVSprite& sprite,
                                                            std::vector<eng::FixtureDef>& parts) {
  auto rec = std::make_shared<NVFixture>();
  rec->nvFixtureName = info.stringForKey("Name");
  rec->nvFixtureID = info.intForKey("Tag");
  eng::FixtureDef common;
  // A category that cannot be read falls back to bit 1 and a mask to all 16 bits.
  common.filter.categoryBits = filterBits(info.intForKey("Category"), 0x0001);
  common.filter.maskBits = filterBits(info.intForKey("Mask"), 0xFFFF);
  common.filter.groupIndex = groupIndex(info.intForKey("Group"));
  common.density = info.floatForKey("Density");
  common.friction = info.floatForKey("Friction");
  common.bounce = info.floatForKey("Restitution");
  common.isSensor = info.boolForKey("IsSensor");
  // The scale is read as it stands now and multiplied into each part, flips included, so the
  // stored parts keep the size the sprite had at this call.
  const double sx = sprite.xScale, sy = sprite.yScale;

  // Drops only the part that is out of range; the fixture's other parts stay. The record takes its
  // copy first, because the move into the shared list empties the part.
  auto add = [&](eng::FixtureDef part) {
    if (!allInRange(part)) {
      nv_print("Norvale: fixture " + rec->nvFixtureName + " of sprite " + sprite.nvUniqueName +
               " has numbers out of range; part left out");
      return;
    }
    rec->fixtureShape.push_back(part);
    parts.push_back(std::move(part));
  };

  auto fixtureObj = info.objectForKey("Fixture");
  auto outlines = fixtureObj ? fixtureObj->arrayValue() : nullptr;
  // The first entry being an array is what marks the outline form; otherwise the fixture is a box
  // or a circle described by its size keys.
  if (outlines && outlines->count() > 0 && outlines->arrayAtIndex(1)) {
    // Negating y reverses the winding of an outline, and walking its points from last to first
    // restores it. One negative scale reverses it again, so the points are turned round once more;
    // two negative scales amount to a half turn and need nothing.
    const bool mirrored = nv_CheckSign(sx) != nv_CheckSign(sy);
    for (size_t i = 1; i <= outlines->count(); ++i) {
      auto outline = outlines->arrayAtIndex(static_cast<long>(i));
      if (!outline) {
        nv_print(
            "ERROR: Please update to Pixmoor 1.8.1 and resave all your scenes. Body will be "
            "created without a shape.");
        // Ends the outlines here, but parts already added from earlier ones are kept.
        break;
      }
      std::vector<eng::Point> pts;
      pts.reserve(outline->count());
      for (size_t j = outline->count(); j >= 1; --j) {
        NVPoint p = outline->pointAtIndex(static_cast<long>(j));
        pts.push_back({p.x * sx, -p.y * sy});
      }
      if (mirrored) std::reverse(pts.begin(), pts.end());
      eng::FixtureDef part = common;
      part.shape = eng::ShapeKind::Polygon;
      for (const auto& p : pts) {
        part.points.push_back(p.x);
        part.points.push_back(p.y);
      }
      add(std::move(part));
    }
  } else if (!info.boolForKey("IsCircle")) {
    const double width = info.floatForKey("NVWidth");
    // Size and offset are scaled by the same factors, so the box keeps its place on the picture:
    // at a scale of 2, a width of 30 goes in as 60 and an x offset of 5 as 10.
    auto quad = nv_quadFromSize(width * sx, info.floatForKey("NVHeight") * sy);
    NVPoint off = info.pointForKey("NVShapePositionOffset");
    for (size_t k = 0; k < quad.size(); k += 2) {
      quad[k] += off.x * sx;
      quad[k + 1] += off.y * sy;
    }
    eng::FixtureDef part = common;
    part.shape = eng::ShapeKind::Polygon;
    part.points = std::move(quad);
    add(std::move(part));
  } else {
    // Only the width and the horizontal scale count, as a circle cannot be stretched: an NVWidth
    // of 40 at an xScale of -0.5 gives a radius of 10.
    eng::FixtureDef part = common;
    part.shape = eng::ShapeKind::Circle;
    // A mirrored sprite gives a negative radius; the circle is the same either way.
    part.radius = std::abs(info.floatForKey("NVWidth") / 2 * sx);
    add(std::move(part));
  }
  return rec;
}

void NVSprite::createPhysicObjectForSprite(const NVDictionaryPtr& info) {
  if (removed()) return;
  // Without physic properties the getters report each missing setting and no body is made.
  auto pp = info ? childDict(*info, "PhysicProperties") : nullptr;
  if (!pp) pp = NVDictionary::emptyDictionary();
  // The flag hands the settings over to the sprite's entry in its sheet document. If that entry or
  // its properties are not found, the sprite's own settings stay in use. The key is tested before
  // it is read because a getter reports a missing setting.
  if (pp->objectForKey("HandledByPX") && pp->boolForKey("HandledByPX") && nvContext) {
    auto entry = nvContext->documents->dictionaryForSpriteNamed(
        pxSpriteName.value_or(""), pxSheetName.value_or(""), pxSceneName.value_or(""), *nvContext);
    if (entry)
      if (auto entryPP = childDict(*entry, "PhysicProperties")) pp = entryPP;
  }
  nvPhysicalInfo = pp;
  // A set nvFixtures marks a body made by an earlier call. It is removed before the type is
  // examined, so calling again with type 3 takes the old body away and makes no new one.
  if (nvFixtures) {
    eng::removeBody(*this);
    nvFixtures.reset();
    nvBodyParts.clear();
    nvBodyShapes.clear();
  }
  int type = nv_kindNumber(pp->intForKey("Type"));
  if (type == 3) return;
  auto shapes = pp->arrayForKey("PX_ComplexShapes");
  if (!shapes) return;
  // A zero scale would flatten the outlines to a line or a point and can bring a circle's radius
  // to 0.
  if (xScale == 0 || yScale == 0) {
    nv_print("Norvale: sprite " + nvUniqueName + " has a zero scale; no body");
    return;
  }
  std::vector<NVFixturePtr> records;
  std::vector<eng::FixtureDef> parts;
  for (size_t i = 1; i <= shapes->count(); ++i) {
    auto fd = shapes->dictAtIndex(static_cast<long>(i));
    if (!fd) continue;
    records.push_back(NVFixture::fixtureWithDictionary(*fd, *this, parts));
  }
  eng::BodyDef def;
  // Types other than 1 and 2 become static, including the -1 that nv_kindNumber gives for a
  // fraction or an out-of-range number.
  def.type = type == 1   ? eng::BodyType::Kinematic
             : type == 2 ? eng::BodyType::Dynamic
                         : eng::BodyType::Static;
  def.fixedRotation = pp->boolForKey("FixedRot");
  def.bullet = pp->boolForKey("IsBullet");
  def.sleepingAllowed = pp->boolForKey("CanSleep");
  // These settings are clamped rather than refused: 5e6 becomes 1e6, and NaN becomes 0.
  def.linearDamping = nv_bounded(pp->floatForKey("LinearDamping"), 1e6);
  def.angularDamping = nv_bounded(pp->floatForKey("AngularDamping"), 1e6);
  def.angularVelocity = nv_bounded(pp->floatForKey("AngularVelocity"), 1e6);
  def.gravityScale = nv_bounded(pp->floatForKey("GravityScale"), 1e6);
  NVPoint v = pp->pointForKey("LinearVelocity");
  def.vx = nv_bounded(v.x, 1e6);
  def.vy = nv_bounded(v.y, 1e6);
  nvFixtures = std::move(records);
  // Has to read the parts before the next line moves them away. Two lists are kept because the
  // checked shapes, not the document's parts, are what the body receives.
  nvBodyShapes = nv_checkedBodyParts(parts, "sprite", nvUniqueName);
  nvBodyParts = std::move(parts);
  eng::addBody(*this, def, nvBodyShapes);
}

// ---- animation

void NVSprite::showSequenceFrame(int n) {
  // An animated sprite without frames, or a number outside the sequence, leaves the picture as it
  // is.
  if (sequences.empty() || currentSequence >= sequences.size()) return;
  const NVSequence& seq = sequences[currentSequence];
  if (n < 1 || static_cast<size_t>(n) > seq.frames.size() || !seq.sheet) return;
  // The lookup has two steps: n counts entries of the sequence, and the entry holds the sheet's
  // frame number. With frames 5, 6, 7, an n of 2 shows sheet frame 6.
  int sheetFrame = seq.frames[static_cast<size_t>(n) - 1];
  if (eng::showSheetFrame(*this, *seq.sheet, sheetFrame)) {
    // Updated only after a successful change, so both fields go on describing the picture that is
    // on screen.
    folder = seq.folder;
    shownSheetFrame = sheetFrame;
  }
}

void NVSprite::prepareAnimationNamed(const std::string& name) {
  // The old node's frame calls are stopped while the pointer is still held; after the reset
  // nothing here could reach it. An unknown name thus leaves no active animation, and playing and
  // pausing then do nothing.
  if (nvActiveAnimNode) nvActiveAnimNode->stopFrameCalls();
  nvActiveAnimNode.reset();
  for (const auto& a : nvAnimationNodes) {
    if (a->nvUniqueName != name) continue;
    for (size_t i = 0; i < sequences.size(); ++i)
      if (sequences[i].name == name) {
        currentSequence = i;
        break;
      }
    nvActiveAnimNode = a;
    a->prepare();
    a->paused = true;
    return;
  }
}

void NVSprite::playAnimation() {
  // Stops calls that are already running, so playing twice does not start a second set.
  pauseAnimation();
  if (!nvActiveAnimNode) return;
  nvActiveAnimNode->paused = false;
  nvActiveAnimNode->startFrameCalls();
}

void NVSprite::pauseAnimation() {
  if (!nvActiveAnimNode) return;
  nvActiveAnimNode->paused = true;
  nvActiveAnimNode->stopFrameCalls();
}

std::string NVSprite::animationName() const {
  return nvActiveAnimNode ? nvActiveAnimNode->nvUniqueName : std::string();
}

// ---- joints and removal

void NVSprite::removeAllAttachedJoints() {
  // The loop walks a copy, so a joint that takes itself off the list during its removal cannot
  // upset the iteration, and the copy keeps the joints alive until the loop ends.
  auto joints = nvAttachedJoint;
  for (auto& j : joints) j->removeSelf();
  nvAttachedJoint.clear();
}

void NVSprite::removeJoint(const std::shared_ptr<NVJoint>& joint) {
  if (!joint) return;
  // A joint that is not attached to this sprite is left alone.
  if (std::find(nvAttachedJoint.begin(), nvAttachedJoint.end(), joint) == nvAttachedJoint.end())
    return;
  joint->removeSelf();
}

void NVSprite::removeSelf() {
  // Makes a second removal harmless, as the steps below expect a sprite still in place.
  if (removed()) return;
  // The link back is cut before the nodes are removed, so the active one no longer points at a
  // sprite that is being taken apart.
  if (nvActiveAnimNode) nvActiveAnimNode->ownerSprite = nullptr;
  for (auto& a : nvAnimationNodes) a->removeSelf();
  nvAnimationNodes.clear();
  nvActiveAnimNode.reset();
  removeAllAttachedJoints();
  nvUniqueName.clear();
  nvScaleWidth = nvScaleHeight = 0;
  pxSpriteName.reset();
  pxSheetName.reset();
  pxSceneName.reset();
  nvNodeType.clear();
  nvFixtures.reset();
  nvBodyParts.clear();
  nvBodyShapes.clear();
  // The display object goes last, once nodes, joints and body records have been given up.
  eng::Image::removeSelf();
}
