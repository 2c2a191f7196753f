// The item lists' fixed shapes that screens rely on.
#include <gtest/gtest.h>

#include "game/globals.h"
#include "game/scene/helper/table_list.h"

namespace {

// Each pen is expected 24 above Bottom: with Bottom at 296 that gives y = 272. Pen 4 is the one
// expected to be selected.
TEST(PencilList, RowsFollowTheBarLayoutAndTheCurrentBottom) {
  // Bottom is a global that the test does not restore, so it still holds 320 when the test ends.
  Bottom = 296;
  std::vector<ButtonBarRow> pens = pencilList();
  ASSERT_EQ(pens.size(), 14u);
  for (size_t i = 0; i < pens.size(); ++i) {
    const ButtonBarRow& p = pens[i];
    // The column stops growing at index 9: pen 3 belongs at 24 + 84 = 108, while pens 9 to 13 all
    // belong at 24 + 252 = 276.
    EXPECT_DOUBLE_EQ(p.x, 24 + 28 * double(std::min<size_t>(i, 9))) << i;
    EXPECT_DOUBLE_EQ(p.y, 272) << i;
    EXPECT_EQ(p.selected, i == 4) << i;
    EXPECT_EQ(p.overImage, "pen_on");
    EXPECT_EQ(p.width, 28);
    EXPECT_TRUE(p.onPress);
  }
  EXPECT_EQ(pens[0].defaultImage, "pen1");
  EXPECT_EQ(pens[12].defaultImage, "pen13");
  EXPECT_EQ(pens[13].defaultImage, "eraser");
  // An unset setColor differs from one that holds false: the eraser must have none, while pen13
  // must hold an explicit false, which an empty optional would not equal.
  EXPECT_FALSE(pens[13].setColor.has_value());
  EXPECT_EQ(pens[12].setColor, false);
  EXPECT_FLOAT_EQ(pens[0].color.r, 253.0f / 255);
  EXPECT_FLOAT_EQ(pens[0].color.b, 253.0f / 255);
  EXPECT_FLOAT_EQ(pens[5].color.r, 248.0f / 255);
  EXPECT_FLOAT_EQ(pens[5].color.g, 19.0f / 255);
  EXPECT_FLOAT_EQ(pens[12].color.g, 0);
  EXPECT_EQ(pens[13].color.a, 1);
  // Moving Bottom and asking again shows that the position is worked out on each call and not kept
  // from the first one: 320 - 24 = 296.
  Bottom = 320;
  EXPECT_DOUBLE_EQ(pencilList()[0].y, 296);
}

TEST(ItemLists, StickersWheelsAndTemplates) {
  ASSERT_EQ(wheelsList().size(), 8u);
  EXPECT_EQ(wheelsList()[7].name, "icon_wheel8");
  EXPECT_EQ(wheelsList()[7].tiedName, "wheel8");
  ASSERT_EQ(pastersList().size(), 14u);
  for (int i = 1; i <= 14; ++i) {
    const PasterItem& p = pastersList()[size_t(i - 1)];
    EXPECT_EQ(p.name, "icon_paster" + std::to_string(i));
    EXPECT_EQ(p.tiedName, "paster" + std::to_string(i));
    // Numbers 1 to 4 are the stickers drawn as single still pictures, so they carry no animation
    // name; 5 to 14 have pose sheets.
    if (i <= 4)
      EXPECT_FALSE(p.animationName.has_value()) << i;
    else
      EXPECT_EQ(p.animationName, "ani_paster" + std::to_string(i));
  }
  ASSERT_EQ(trainList().size(), 12u);
  for (int k = 1; k <= 12; ++k) {
    const TrainItem& t = trainList()[size_t(k - 1)];
    EXPECT_EQ(t.name, "t" + std::to_string(k));
    EXPECT_EQ(t.tiedName, "g" + std::to_string(k));
    EXPECT_EQ(t.maskName, "g" + std::to_string(k) + "_m");
  }
  const TrainItem& t10 = trainList()[9];
  EXPECT_DOUBLE_EQ(t10.w1OffsetX, -0.065);
  EXPECT_DOUBLE_EQ(t10.w2OffsetX, -0.02);
  EXPECT_DOUBLE_EQ(trainList()[8].maskScale, 0.9775);
  EXPECT_DOUBLE_EQ(trainList()[5].offsetX, 7);
  EXPECT_DOUBLE_EQ(trainList()[4].offsetY, 34);
}

}  // namespace
