// The reference cars' bodies are their painted cells joined into boxes and nothing more: the
// slanted-stroke join a scribble gets must leave the cars the courses are tuned with as they are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/scene/helper/create_car.h"
#include "reference_designs.h"

namespace {

// Compares two results from the same cells: `joinCells` alone, and `bodyFixtureCells`, which must
// add, drop and reorder nothing for these cars.
TEST(ReferenceBodies, KeepTheBoxesOfTheirPaintedCells) {
  const auto& files = referenceDesignFiles();
  ASSERT_EQ(files.count("car_list.data"), 1u);
  const nlohmann::json cars = nlohmann::json::parse(files.at("car_list.data"));
  ASSERT_EQ(cars.size(), referenceDesigns().size());
  // Cars and designs are matched by index, so the stored list must keep the order of
  // `referenceDesigns`, or failures would carry the wrong name.
  for (size_t i = 0; i < cars.size(); ++i) {
    const std::string& name = referenceDesigns()[i].name;
    const std::string shapeFile = cars[i]["train"]["GridShapesFile"];
    ASSERT_EQ(files.count(shapeFile), 1u) << name;
    nlohmann::json body = nlohmann::json::parse(files.at(shapeFile))["head"]["shapeMsg"];
    std::vector<BodyCell> cells = readBodyCells(body["params"], body.value("offsetX", 0.0),
                                                body.value("offsetY", 0.0), nullptr);
    ASSERT_FALSE(cells.empty()) << name;
    const std::vector<BodyCell> boxes = joinCells(cells);
    const std::vector<BodyCell> fixtures = bodyFixtureCells(cells);
    // The plain boxes must fit the fixture budget on their own.
    EXPECT_LE(boxes.size(), kBodyFixtureBudget) << name;
    // Equal sizes are asserted first because the loop indexes both lists with `k`. Comparing by
    // position means the order of the fixtures has to match too, along with shape, bounce, sensor
    // flag and collision group.
    ASSERT_EQ(fixtures.size(), boxes.size()) << name;
    for (size_t k = 0; k < boxes.size(); ++k) {
      EXPECT_EQ(fixtures[k].shape, boxes[k].shape) << name << ", fixture " << k;
      EXPECT_EQ(fixtures[k].bounce, boxes[k].bounce) << name << ", fixture " << k;
      EXPECT_EQ(fixtures[k].isSensor, boxes[k].isSensor) << name << ", fixture " << k;
      EXPECT_EQ(fixtures[k].filter.groupIndex, boxes[k].filter.groupIndex) << name;
    }
    std::printf("%s: %zu stored cells, %zu body fixtures\n", name.c_str(), cells.size(),
                fixtures.size());
  }
}

}  // namespace
