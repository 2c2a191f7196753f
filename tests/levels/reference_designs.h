// Cars as children paint them, made through the designer with real touches and saved with
// its save button, so the store holds real car records, shape files and pictures:
//
//   0 "full body"     template 4, the whole body painted
//   1 "small blob"    template 1, one small dab of paint in the middle
//   2 "tall top-heavy" template 11, only the roof and the upper half painted, two stickers on
//                      the roof
//
// Courses must be winnable with each of them. Use them in two ways:
//
//   // the documents folder after all three were saved, made once per test program run;
//   // car k of its car_list.data is referenceDesigns()[k - 1]
//   for (const auto& [name, bytes] : referenceDesignFiles()) ...
//
//   // or make one in a running game that shows the designer for the design's template
//   Scenario game;
//   eng::gotoScene("scene.draw", {eng::SceneEffect::None, 0, {{"courseId", 4}}});
//   ASSERT_TRUE(makeReferenceDesign(game, 0));  // ends on level select with the new car
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/display/geometry.h"

class Scenario;

struct ReferenceDesign {
  std::string name;
  std::string file;   // a short name: a course's own solution for this car carries it
  int templateId;     // the designer's `courseId`
  std::string paint;  // the strokes, as script lines
  std::vector<eng::Point> stickers;  // where stickers 1, 2, ... are dropped
};
const std::vector<ReferenceDesign>& referenceDesigns();

// The car zoo: the reference designs, then cars nobody tuned a course for: long and low, short
// and tall, tiny, half painted, heavy with its stickers on the roof, a thin scribble, and three
// more templates painted all over.
const std::vector<ReferenceDesign>& zooDesigns();

// Paints design `index`, places its stickers and saves it; the designer for its template must be
// showing. Ends when level select is showing.
::testing::AssertionResult makeReferenceDesign(Scenario& game, size_t index);

// File name to contents of the documents folder once the three designs were saved, in order,
// starting from an empty folder.
const std::map<std::string, std::string>& referenceDesignFiles();
// The same for the whole zoo: car k of its car_list.data is zooDesigns()[k - 1].
const std::map<std::string, std::string>& zooFiles();
