// One record of fixed members, so every stored car has the same shape.
#include "game/scene/data/init_car_msg.h"

nlohmann::json trainMsg() {
  return {
      {"train", {{"name", ""}, {"GridShapesFile", ""}}},
      {"head",
       {{"name", ""}, {"saveName", ""}, {"wheel1", {{"name", ""}}}, {"wheel2", {{"name", ""}}}}}};
}
