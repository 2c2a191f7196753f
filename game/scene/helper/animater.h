// The night creatures: three kinds of bat and the flying sorceress, each on its own sheet.
#pragma once

#include <memory>

#include "engine/display/sprite.h"

// A new creature sprite with its looping sequence ("bat1", "bat2", "bat3", "sorc") set, not
// playing.
std::shared_ptr<eng::Sprite> createBat1();
std::shared_ptr<eng::Sprite> createBat2();
std::shared_ptr<eng::Sprite> createBat3();
std::shared_ptr<eng::Sprite> createSorc();
