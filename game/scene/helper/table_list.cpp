// Item lists as fixed data.
#include "game/scene/helper/table_list.h"

#include "game/globals.h"

// Supplies the rows of the choosers from fixed numbers and numbered names. The pen rows are made
// anew on each call, while the wheel, sticker and car rows are built on first use and returned as
// references to static vectors. The names serve as keys for pictures and sequences, so a change
// here needs a matching change there.
std::vector<ButtonBarRow> pencilList() {
  static const int kColours[14][3] = {
      {253, 253, 253}, {55, 191, 194}, {0, 126, 134},  {250, 151, 2},  {251, 104, 2},
      {248, 19, 17},   {240, 244, 30}, {183, 208, 57}, {123, 166, 59}, {179, 87, 164},
      {146, 50, 130},  {76, 41, 3},    {0, 0, 0},      {255, 255, 255}};
  std::vector<ButtonBarRow> rows;
  for (int i = 0; i < 14; ++i) {
    ButtonBarRow r;
    r.defaultImage = i < 13 ? "pen" + std::to_string(i + 1) : "eraser";
    r.overImage = "pen_on";
    r.selected = i == 4;
    // Dividing by 255.0 keeps the fraction, where whole numbers would turn each part below 255
    // into 0. A part of 55 becomes about 0.216.
    r.color = {float(kColours[i][0] / 255.0), float(kColours[i][1] / 255.0),
               float(kColours[i][2] / 255.0), 1};
    if (i < 13) r.setColor = false;
    r.width = 28;
    // x stops growing at index 9, where it is 24 + 28 * 9 = 276; the four rows after it get the
    // same x.
    r.x = 24 + 28 * std::min(i, 9);
    r.y = Bottom - 24;
    r.offsetX = 0;
    r.offsetY = 0;
    r.touchSizeScale = 1;
    r.onPress = [](const ButtonBarEvent&) {};
    rows.push_back(std::move(r));
  }
  return rows;
}

const std::vector<WheelItem>& wheelsList() {
  static const std::vector<WheelItem> rows = [] {
    std::vector<WheelItem> v;
    for (int i = 1; i <= 8; ++i)
      v.push_back({"icon_wheel" + std::to_string(i), "wheel" + std::to_string(i)});
    return v;
  }();
  return rows;
}

const std::vector<PasterItem>& pastersList() {
  static const std::vector<PasterItem> rows = [] {
    std::vector<PasterItem> v;
    for (int i = 1; i <= 14; ++i) {
      PasterItem p{"icon_paster" + std::to_string(i), "paster" + std::to_string(i), std::nullopt};
      // Stickers 5 to 14 move, and these keys must match the sequence names in sticker_sheets.cpp.
      if (i >= 5) p.animationName = "ani_paster" + std::to_string(i);
      v.push_back(std::move(p));
    }
    return v;
  }();
  return rows;
}

const std::vector<TrainItem>& trainList() {
  // For t10 the wheels end up at 0.32 - 0.065 = 0.255 and 0.32 - 0.02 = 0.30 of the body width.
  static const std::vector<TrainItem> rows = {
      {"t1", "g1", "g1_m", 1, 0, 0, 0, 0},        {"t2", "g2", "g2_m", 1, 0, 37.5, -0.05, 0},
      {"t3", "g3", "g3_m", 1, 0, 38, -0.04, 0},   {"t4", "g4", "g4_m", 1, 0, 38, 0, 0},
      {"t5", "g5", "g5_m", 0.97, 0, 34, 0, 0},    {"t6", "g6", "g6_m", 1, 7, 38, 0, 0},
      {"t7", "g7", "g7_m", 0.997, 0, 37.5, 0, 0}, {"t8", "g8", "g8_m", 1, 0, 37.5, 0, 0},
      {"t9", "g9", "g9_m", 0.9775, 0, 33, 0, 0},  {"t10", "g10", "g10_m", 1, 0, 38, -0.065, -0.02},
      {"t11", "g11", "g11_m", 1, 0, 37.5, 0, 0},  {"t12", "g12", "g12_m", 1, 0, 37.5, 0, 0},
  };
  return rows;
}
