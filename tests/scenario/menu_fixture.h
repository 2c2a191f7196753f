// What the menu screens' tests start from: saved cars as the designer writes them, and a small
// window, which draws fast.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "scenario.h"

// The car record of a car saved at second t.
nlohmann::json carRecord(long t);
// The three pictures and the shape file of that car, by file name.
void addCarFiles(std::map<std::string, std::string>& files, long t);
// n cars saved at seconds t0, t0 + 1, ... (oldest first) with their files, and the list.
void addCars(std::map<std::string, std::string>& files, int n, long t0 = 1766500000);

// A 480 x 320 window: the logical screen at one pixel a unit.
Scenario::Options smallScreen();
