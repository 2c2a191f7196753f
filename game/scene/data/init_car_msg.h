// The car record template: what the designer fills while the child designs a car.
#pragma once

#include <nlohmann/json.hpp>

// { train: {name, GridShapesFile}, head: {name, saveName, wheel1: {name}, wheel2: {name}} }, every
// text empty.
nlohmann::json trainMsg();
