// The ids of the sound catalogue (game/scene/helper/sound_list.cpp) that code plays by name.
#pragma once

namespace sound_id {

constexpr int kTap = 1;          // the common button tap
constexpr int kPageTurn = 6;     // a page of a list turns
constexpr int kProp = 13;        // a wheel, sticker or prop is picked
constexpr int kPaint = 21;       // the brush moves on the canvas
constexpr int kMenuMusic = 29;   // music of the menus and the covers
constexpr int kNightMusic = 31;  // music of the night courses
constexpr int kGallery = 33;     // the gallery's cover button
constexpr int kDelete = 36;      // a car is thrown away
constexpr int kCourseMusic = 41;
constexpr int kEngine = 52;  // the car's engine at rest
constexpr int kDrive = 53;   // the car's engine driving
constexpr int kFail = 55;
constexpr int kWin = 56;
constexpr int kStar = 57;
constexpr int kHorn = 58;
constexpr int kBat = 59;

}  // namespace sound_id
