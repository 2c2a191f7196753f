// Content settings: the logical screen, scaling, frame rate and picture variants.
#pragma once

#include <string>

namespace config {

constexpr double contentWidth = 320;   // short side
constexpr double contentHeight = 480;  // long side; the game runs in landscape
constexpr const char* scale = "letterBox";
constexpr int fps = 60;
constexpr double hdFactor = 2;
constexpr double ipadhdFactor = 4.26;

// Texels per logical unit of the picture variant in use ("" -> 1).
double variantFactor(const std::string& suffix);

}  // namespace config

// Copies the engine's screen metrics into the game's globals.
void setScreenMetrics();
