// What a kill in the middle of a save leaves behind: the store's own temporaries.
#pragma once

#include <ctime>
#include <string>

// True for NAME.tmp where NAME is a file the store writes: "use.data", "level_stars.data",
// "car_list.data", or a car's picture or shape file under the designer's plain names.
bool isLeftoverSaveName(const std::string& name);

// Removes from the documents folder every leftover save (above) that is a plain file no bigger
// than the store writes and untouched for an hour before `now`: a save under way in another
// game on the same folder is seconds old at most, and anything else there is not the game's.
// One line when something went; returns how many.
int removeLeftoverSaves(std::time_t now);
