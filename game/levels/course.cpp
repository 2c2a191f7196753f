// Course assembly, goal house and backdrop.
#include "game/levels/course.h"

#include "engine/runtime/assert.h"
#include "engine/runtime/runtime.h"  // Required for: eng::print
#include "game/globals.h"
#include "game/levels/level_config.h"
#include "game/libs/helper.h"
#include "game/norvale/helpers/nv_level_context.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"

namespace {

// The box of an object in its parent's coordinates.
eng::Box boundsInParent(const eng::DisplayObject& o) {
  return o.localTransform().applyBox(o.localBounds());
}

// Null when the catalogue does not exist yet, so callers must test the result before using it.
eng::ObjectPtr picture(const std::string& key) {
  if (!Image) return nullptr;
  return Image->createImage(key);
}

// Loads, builds and places one document at `xOffset`; nullptr (and `why`) when it cannot be used.
std::unique_ptr<NorvaleLoader> buildDocument(const std::string& file, const std::string& folder,
                                             const NVLevelContext& context, double xOffset,
                                             std::string& why) {
  auto loader = NorvaleLoader::initWithContentOfFile(file, folder, context);
  if (!loader->hasDocument()) {
    why = "the course document " + file + " is missing or refused";
    return nullptr;
  }
  loader->instantiateObjects();
  loader->removeBackgroundColor();
  NVLayerPtr main = loader->mainNVLayer ? loader->layerWithUniqueName("MAIN_LAYER") : nullptr;
  if (!main) {
    why = "the course document " + file + " has no main layer";
    return nullptr;
  }
  main->toBack();
  loader->mainLayer = main;
  // Bodies are made where the sprite will stay, so joints and contacts start at their final place.
  for (const NVSpritePtr& s : loader->allSprites()) {
    // The shift goes into each sprite and not into the main layer's own position, so the layer's
    // box, measured later by the caller, already contains it.
    s->x += xOffset;
    s->createPhysicObjectForSprite(s->spriteInfo);
  }
  // A joint ties bodies together, so this waits until the loop has handled every sprite.
  loader->createAllJoints();
  return loader;
}

}  // namespace

Course assembleCourse(int n, HazardHandler onHazard, const std::string& folder) {
  if (Game) {
    // On a restart the argument is overwritten, so the table row, the image variants and
    // course.level below all follow Game->roadID. Without a Game object n is used as passed.
    if (Game->isRestarted)
      n = Game->roadID;
    else
      Game->roadID = n;
  }
  Course course;
  course.level = n;
  course.foreground = eng::newGroup();
  NVLevelContext context;
  context.settings.imagesSubfolder = levelType(levelTypeOf(n)).imagesSubfolder;
  context.documents = nv_runDocuments();

  const LevelRow* row = levelRow(n);
  // If execution goes on past the assertion, the branch below turns a null row into an ordinary
  // failure before anything reads it.
  ENG_ASSERT(row, "a course for a level that is not in the level table");
  if (!row) {
    course.failure = "level " + std::to_string(n) + " is not in the level table";
  } else {
    const std::string files[3] = {headRow().level, row->level, endRow().level};
    double xOffset = 0;
    for (int i = 0; i < 3 && course.failure.empty(); ++i) {
      auto loader = buildDocument(files[i], folder, context, xOffset, course.failure);
      if (!loader) break;
      eng::Box b = boundsInParent(*loader->mainLayer);
      // The box includes the current shift, so its right edge is the next document's start. If the
      // head ends at 1200, the level is shifted by 1195; if the level then ends at 5195, the end
      // document is shifted by 5190. An empty box keeps the old offset, less the overlap.
      xOffset = (b.empty() ? xOffset : b.xMax) - kCourseOverlap;
      if (i == 1) {
        for (const NVSpritePtr& s : loader->spritesWithTag(1)) {
          s->fields["typeName"] = "danger";
          // The listener holds the sprite weakly, because a shared pointer inside it would keep
          // the sprite alive as long as the listener exists. The handler is copied into each
          // listener, so whatever it refers to must outlive them.
          std::weak_ptr<eng::DisplayObject> weak = s;
          eng::addCollisionListener(*s, [weak, onHazard](const eng::CollisionEvent& e) {
            auto o = weak.lock();
            auto* hazard = o ? dynamic_cast<NVSprite*>(o.get()) : nullptr;
            if (hazard && !hazard->removed() && onHazard) onHazard(*hazard, e);
          });
        }
      }
      // Done after the box is measured, so taking pieces out cannot change where the next document
      // starts. placeMainLayers shifts only main layers, which leaves placing this group to the
      // caller.
      for (const NVSpritePtr& s : loader->spritesWithTag(2)) course.foreground->insert(s);
      course.loaders.push_back(std::move(loader));
    }
  }
  if (!course.failure.empty()) {
    eng::print("Course of level " + std::to_string(n) + " cannot be built: " + course.failure);
    // Documents built before the failing one are taken down too. The failure text stays, so
    // callers should test ok() and not whether foreground is set.
    removeCourse(course);
  }
  return course;
}

void placeMainLayers(Course& course, Camera& camera, eng::Point offset) {
  for (auto& l : course.loaders) {
    if (!l->mainLayer) continue;
    l->mainLayer->translate(offset.x, offset.y);
    camera.add(l->mainLayer, 1);
  }
}

eng::ObjectPtr placeGoalHouse(Course& course, Camera& camera) {
  // ok() guarantees three loaders, so back() exists and is the end document.
  if (!course.ok() || !course.loaders.back()->mainLayer) return nullptr;
  eng::Box b = boundsInParent(*course.loaders.back()->mainLayer);
  if (b.empty()) return nullptr;
  eng::ObjectPtr house = picture("cover_house");
  if (!house) return nullptr;
  house->xScale = house->yScale = 3;
  double x = b.xMax - 900, y = b.yMin + 80;
  house->x = x;
  // Local bounds leave out the scale, hence the factor 3, and half the height turns a bottom edge
  // into a centre. With the layer's top at 100 and a picture 200 high, y is 180 and the centre
  // lands at -120, 300 above that edge.
  house->y = y - house->localBounds().height() * 3 / 2;
  camera.add(house, 1);
  // Reorders within the current parent, so it has to follow camera.add.
  house->toBack();
  return house;
}

void removeCourse(Course& course) {
  for (auto it = course.loaders.rbegin(); it != course.loaders.rend(); ++it) (*it)->removeSelf();
  course.loaders.clear();
  // The tag-2 sprites were moved into this group, so it is removed separately from the documents.
  if (course.foreground) course.foreground->removeSelf();
}

eng::GroupPtr buildStrip(const std::string& key, double x, double y, int count) {
  auto g = eng::newGroup();
  eng::ObjectPtr prev;
  for (int i = 0; i < count; ++i) {
    eng::ObjectPtr o = picture(key);
    // A missing picture ends the strip early; the caller still gets a group, possibly an empty
    // one, and not null.
    if (!o) break;
    g->insert(o);
    o->y = y;
    double w = o->localBounds().width() * o->xScale;
    // Centres are half of each width apart, less 4. With pictures 100 wide and the first at 400,
    // the second sits at 496, so its left edge at 446 lies under the first one's right edge at
    // 450.
    o->x = prev ? prev->x + prev->localBounds().width() * prev->xScale / 2 - 4 + w / 2 : x;
    prev = o;
  }
  return g;
}

Backdrop buildBackdrop(int n, Camera& camera, eng::Group& view) {
  const LevelType& type = levelType(levelTypeOf(n));
  Backdrop d;
  d.background = picture(type.background);
  if (d.background) {
    sizeTo(*d.background, realW, realH);
    d.background->x = centerX;
    d.background->y = centerY;
    view.insert(d.background);
    d.background->toBack();
  }
  d.moon = buildStrip(type.moon, centerX + 64, centerY - 96, 1);
  camera.extraAdd(d.moon, {0.002, 0.001});
  view.insert(d.moon);
  d.sky = buildStrip(type.sky, centerX, centerY + 84, 2);
  camera.extraAdd(d.sky, {0.05, 0.02});
  view.insert(d.sky);
  d.hill = buildStrip(type.hill, centerX, Bottom - 64, 3);
  eng::Box hb = boundsInParent(*d.hill);
  // The limit keeps the strip's lower edge at least 2 units below Bottom when the camera moves it
  // up. With Bottom at 640 and the strip ending at 620 the limit is 22, which puts that edge at
  // 642. An empty strip gets a limit of 2.
  camera.extraAdd(d.hill, {0.1, 0.05}, Bottom - (hb.empty() ? Bottom : hb.yMax) + 2);
  view.insert(d.hill);
  return d;
}
