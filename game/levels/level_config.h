// The level table: each level's document and star time limits, and what a level's type selects.
#pragma once

#include <map>
#include <optional>
#include <string>

struct LevelRow {
  std::string level;                    // document file name, looked up in the "Levels" folder
  int time1 = 0, time2 = 0, time3 = 0;  // star limits in whole seconds; 0 for "head" and "end"
};

// Rows by key: "head", "end", and "1" to "49". The game offers levels 1 to 12.
const std::map<std::string, LevelRow>& levelConfig();
// Row of level n, or nothing for a level the table does not have.
const LevelRow* levelRow(int n);
const LevelRow& headRow();
const LevelRow& endRow();

// Stars for a run of level n that took `seconds` whole seconds: 3 within time1, 2 within time2,
// 1 within time3, else 0 (and 0 for a level without a row).
int starsFor(int n, int seconds);

// What a level type selects: the image variants of the road pieces, the backdrop, the music.
struct LevelType {
  std::map<std::string, std::string> imagesSubfolder;  // sheet image base name -> variant suffix
  std::string background, hill, sky, moon;             // catalogue keys
  int music = 0;                                       // sound id
};
int levelTypeOf(int n);
const LevelType& levelType(int type);
