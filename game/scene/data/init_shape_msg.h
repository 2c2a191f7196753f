// The shape file template: body fixtures, the two wheels and the stickers of a stored car.
#pragma once

#include <nlohmann/json.hpp>

// { head: {shapeMsg, wheel1, wheel2, paster} } with neutral values; every save overwrites them.
nlohmann::json shapeMsgTemplate();
