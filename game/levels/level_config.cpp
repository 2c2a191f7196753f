// The level table and the level types.
#include "game/levels/level_config.h"

namespace {

// Holds the fixed table of levels and answers from it which document a level plays and how many
// stars a time earns. The table is built on the first call of levelConfig and then stays for the
// whole process, so pointers and references to its rows remain valid. Rows are found by the level
// number written as text, beside the two named rows for the head and end documents. Level types
// are kept apart from the table.
std::map<std::string, LevelRow> buildTable() {
  std::map<std::string, LevelRow> t;
  t["head"] = {"levelhead.pnvs"};
  t["end"] = {"levelend.pnvs"};
  // Level numbers are not document numbers: level 1 plays "level12.pnvs".
  const LevelRow first[12] = {
      {"level12.pnvs", 65, 75, 85},   {"level10.pnvs", 65, 80, 100},
      {"level1.pnvs", 80, 120, 140},  {"level11.pnvs", 70, 90, 105},
      {"level6.pnvs", 100, 120, 150}, {"level2.pnvs", 100, 130, 160},
      {"level5.pnvs", 110, 130, 150}, {"level3.pnvs", 120, 140, 160},
      {"level9.pnvs", 135, 155, 170}, {"level4.pnvs", 100, 120, 140},
      {"level7.pnvs", 130, 150, 170}, {"level8.pnvs", 145, 160, 180},
  };
  // The array counts from 0 and levels from 1, so level 3 takes first[2], which is "level1.pnvs".
  for (int n = 1; n <= 12; ++n) t[std::to_string(n)] = first[n - 1];
  for (int n = 13; n <= 49; ++n)
    t[std::to_string(n)] = {"level" + std::to_string(n) + ".pnvs", 80, 90, 100};
  return t;
}

}  // namespace

const std::map<std::string, LevelRow>& levelConfig() {
  static const std::map<std::string, LevelRow> table = buildTable();
  return table;
}

const LevelRow* levelRow(int n) {
  auto it = levelConfig().find(std::to_string(n));
  return it == levelConfig().end() ? nullptr : &it->second;
}

// at() would throw on a missing key, so buildTable must keep both named rows.
const LevelRow& headRow() { return levelConfig().at("head"); }
const LevelRow& endRow() { return levelConfig().at("end"); }

int starsFor(int n, int seconds) {
  const LevelRow* row = levelRow(n);
  if (!row) return 0;
  // Limits are inclusive and tried from the shortest up. Level 1 has 65, 75 and 85: 65 seconds
  // earn 3 stars, 66 earn 2, 85 earn 1 and 86 none.
  if (seconds <= row->time1) return 3;
  if (seconds <= row->time2) return 2;
  if (seconds <= row->time3) return 1;
  return 0;
}

// Every level is of type 2: the courses share one look.
int levelTypeOf(int) { return 2; }

const LevelType& levelType(int) {
  // Filled by position: after the sheets come background, hill, sky, moon and music, so a change
  // to the order in LevelType must be made here too.
  static const LevelType two{{{"R-road_road", ""},
                              {"R-road_road2", ""},
                              {"R-road_stone", ""},
                              {"R-road_stone2", ""},
                              {"R-road_wood", ""},
                              {"R-road_prop", ""},
                              {"R-road_scene", ""},
                              {"R-road_owl", ""},
                              {"R-road_streetlights", ""}},
                             "scene_fast_bkg",
                             "scene_mid_bkg",
                             "scene_far_bkg",
                             "moon",
                             31};
  return two;
}
