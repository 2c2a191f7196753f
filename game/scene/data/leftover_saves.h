// What a kill in the middle of a save leaves behind: the store's own temporaries, and a car's
// files written before its record.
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

// True for a car's picture or shape file under the designer's plain names ("train_T.png",
// "train_T_s.png", "head_T.png", "trainShape_T").
bool isCarFileName(const std::string& name);

// Removes from the documents folder every car file (above) that no record of "car_list.data"
// names, that is a plain file no bigger than the store writes and untouched for an hour before
// `now`. Nothing goes unless the list reads whole, and a name that a set-aside copy of the list
// still mentions stays, so a damaged list's cars can still be brought back. One line when
// something went; returns how many.
int removeUnlistedCarFiles(std::time_t now);
