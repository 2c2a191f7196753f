// Course assembly: the head, level and end documents laid side by side, their bodies, joints,
// hazards and foreground pieces; the goal house; the layered backdrop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"  // Required for: eng::Group
#include "engine/physics/physics.h"         // Required for: eng::CollisionEvent
#include "game/libs/camera.h"
#include "game/norvale/nodes/norvale_loader.h"

// Called on every collision of a hazard (a tag-1 sprite of the level's own document).
using HazardHandler = std::function<void(NVSprite& hazard, const eng::CollisionEvent& e)>;

struct Course {
  int level = 0;
  // Head, level, end, each with its main layer in `mainLayer`; empty when assembly failed.
  std::vector<std::unique_ptr<NorvaleLoader>> loaders;
  eng::GroupPtr foreground;  // every tag-2 sprite, drawn in front of the car
  std::string failure;       // why assembly failed (already printed)
  bool ok() const { return failure.empty() && loaders.size() == 3; }
};

// Pieces overlap by this much where one document meets the next.
constexpr double kCourseOverlap = 5;

// Assembles level n. A restart (Game->isRestarted) assembles Game->roadID instead; otherwise
// Game->roadID becomes n. A document that is missing, refused or without a main layer gives a
// course that is not ok(), with nothing of it left in the display tree or the physics world, and
// one console line. `folder` is the resource folder ("" for the app's own).
Course assembleCourse(int n, HazardHandler onHazard, const std::string& folder = "");

// Shifts each main layer by `offset` and adds it to camera layer 1, in course order.
void placeMainLayers(Course& course, Camera& camera, eng::Point offset);
// The goal house, measured on the end document's main layer once it is in the camera: its bottom
// edge 80 units below the layer's top edge, its centre 900 units left of the layer's right edge,
// at the back of camera layer 1. Nothing when the course is not ok().
eng::ObjectPtr placeGoalHouse(Course& course, Camera& camera);
// Removes the documents, last first.
void removeCourse(Course& course);

struct Backdrop {
  eng::ObjectPtr background;
  eng::GroupPtr moon, sky, hill;
};
// The backdrop of level n's type inserted into `view`: the background at the back, then moon, sky
// and hill strips, each moved by the camera at its own small ratio.
Backdrop buildBackdrop(int n, Camera& camera, eng::Group& view);

// `count` copies of one catalogue picture in a row, the first centred on (x, y), each next one
// overlapping the previous by 4 units.
eng::GroupPtr buildStrip(const std::string& key, double x, double y, int count);
