// Catalogue rows of the screens, buttons, overlays and effects: folder, kind and button sound.
#include <optional>

#include "game/scene/helper/image_rows.h"
#include "game/scene/helper/sound_ids.h"

namespace {

// Fills one map from picture key to catalogue row, giving each key a folder, a kind and, where a
// press should be heard, a sound id. uiImageRows sends its rows through put; image makes the plain
// picture rows and image2 adds a fixed size to such a row. The key doubles as the file name, so
// renaming one means renaming the picture too. imageRows then adds the vehicle rows with emplace,
// which keeps the row made here when both halves use the same key.
const char* kLoading = "assets/images/scene/loading/";
const char* kBrush = "assets/images/draw_images/";
const char* kDraw = "assets/images/scene/draw/";
const char* kPen = "assets/images/drawUI/pen/";
const char* kCommon = "assets/images/scene/common/";
const char* kHome = "assets/images/scene/home/";
const char* kPlayBkg = "assets/images/scene/playBkg/";
const char* kPlay = "assets/images/scene/play/";
const char* kStatus = "assets/images/scene/status/";
const char* kLevel = "assets/images/scene/level/";
const char* kGallery = "assets/images/scene/gallery/";
const char* kCourse = "assets/images/scene/course/";
const char* kParent = "assets/images/scene/parentUI/";
const char* kNumber = "assets/images/scene/parentUI/number/";
const char* kEffect = "assets/images/scene/effect/";

// Button sounds, by what the press means to the child.
constexpr int kTap = 1;      // an ordinary button
constexpr int kGo = 3;       // going on: start, next, save
constexpr int kBack = 2;     // going home
constexpr int kPage = 6;     // turning to another panel
constexpr int kAgain = 7;    // trying again
constexpr int kTool = 8;     // sticker tools, one id each (8 to 11)
// Same number as sound_id::kDelete, just as kTap and kPage match kTap and kPageTurn there. These
// are separate constants, so renumbering a sound means changing both places and the row in the
// sound list.
constexpr int kDelete = 36;  // throwing something away
constexpr int kPause = 15;
constexpr int kMusicOn = 4;
constexpr int kMusicOff = 5;
constexpr int kTurn = 51;
constexpr int kParents = 22;

// With no sound given, tiedAudioId stays nullopt, which marks a silent picture; 0 would not do, as
// it counts as an id and the sound list has no row for it.
ImageEntry image(const char* path, std::optional<int> sound = std::nullopt) {
  ImageEntry e;
  e.type = ImageKind::Image;
  e.path = path;
  e.tiedAudioId = sound;
  return e;
}

// Starts from image so that folder and sound are filled in the same way, then switches the kind; w
// and h are in logical units.
ImageEntry image2(const char* path, double w, double h, std::optional<int> sound = std::nullopt) {
  ImageEntry e = image(path, sound);
  e.type = ImageKind::Image2;
  e.w = w;
  e.h = h;
  return e;
}

}  // namespace

std::map<std::string, ImageEntry> uiImageRows() {
  std::map<std::string, ImageEntry> rows;
  // Assigns rather than emplaces: a key put twice keeps its last row, without any warning.
  auto put = [&rows](const std::string& key, ImageEntry e) { rows[key] = std::move(e); };

  // The one drawn shape among these rows: it has no folder, and its fillColor is left unset.
  ImageEntry test;
  test.type = ImageKind::ShapeRect;
  test.width = 30;
  test.height = 30;
  test.size = 6;
  put("test", test);

  // Start-up.
  put("loading_bkg", image(kLoading));
  put("loading", image(kLoading));
  put("logo", image(kLoading));

  // Brush dabs: the canvas reads their width for the dab size.
  put("brushColor", image2(kBrush, 32, 32));
  put("brushCrayon", image2(kBrush, 18, 18));
  put("brushEraser", image2(kBrush, 16, 16));
  put("brushMarker", image2(kBrush, 16, 16));

  // Designer.
  for (const char* key : {"draw_bkg", "fence", "lamp", "twig", "size_item", "skeleton", "floor"}) {
    put(key, image(kDraw));
  }
  put("draw_home", image(kDraw, kBack));
  // The two keys ending in 1 take the page sound, 6, where draw_home and draw_next take 2 and 3.
  put("draw_home1", image(kDraw, kPage));
  put("draw_next", image(kDraw, kGo));
  put("draw_next1", image(kDraw, kPage));
  // The tool ids count up from kTool = 8: the bigger tool plays 8, the smaller 9 and the rotation
  // 10.
  put("control_scale_big", image(kDraw, kTool));
  put("control_scale_small", image(kDraw, kTool + 1));
  put("control_rota", image(kDraw, kTool + 2));
  // Leaves the run of tool ids for 36, so removing a sticker plays "delete" at half volume instead
  // of the tools' "button_4".
  put("control_delete", image(kDraw, kDelete));
  // Both ends count, pen1 to pen13, and each number needs its own file in the pen folder.
  for (int i = 1; i <= 13; ++i) put("pen" + std::to_string(i), image(kPen));
  put("eraser", image(kPen));
  put("pen_on", image(kPen));

  // Shared by the menus.
  put("item_frame", image(kCommon, kTap));
  put("scene_bkg", image(kCommon));
  put("menu_moon", image(kCommon));
  put("bkg_frame", image(kCommon));
  put("pumpkin", image(kCommon));
  put("dot_white", image(kCommon));
  put("dot_black", image(kCommon));
  put("scene_home", image(kCommon, kTap));
  // Its file lies in the course folder, unlike the rest of this group.
  put("free_frame", image(kCourse, kTap));

  // Home screen.
  for (const char* key : {"cover_rope", "cover_title", "cover_floor", "cover_house"}) {
    put(key, image(kHome));
  }
  put("cover_start", image(kHome, kGo));
  // Uses the shared id, as level_gallery does below, so both ways into the gallery sound alike.
  put("cover_gallery", image(kHome, sound_id::kGallery));
  put("cover_parent", image(kHome, kParents));

  // Driving: backdrop, frame and buttons.
  for (const char* key : {"scene_fast_bkg", "scene_mid_bkg", "scene_far_bkg", "moon"}) {
    put(key, image(kPlayBkg));
  }
  put("play_frame", image(kPlay));
  put("pause_pause", image(kPlay, kPause));
  // Ids 4 and 5 both lead to "button_1" in the sound list, so the two music buttons sound the same
  // until a row there changes.
  put("closeMusic1", image(kPlay, kMusicOn));
  put("closeMusic2", image(kPlay, kMusicOff));
  put("turn", image(kPlay, kTurn));
  // Carries no tied sound; the horn has its own id, sound_id::kHorn, for code that plays it by
  // name.
  put("horn", image(kPlay));

  // Result overlays.
  put("win_frame", image(kStatus));
  put("win_home", image(kStatus, kBack));
  put("win_restart", image(kStatus, kAgain));
  put("win_next", image(kStatus, kGo));
  put("star_frame", image(kStatus));
  put("stars", image(kStatus));
  put("fail_death", image(kStatus));
  put("fail_replay", image(kStatus, kAgain));
  put("pause_bar", image(kStatus));
  put("pause_replay", image(kStatus, kAgain));
  put("pause_home", image(kStatus, kBack));
  put("pause_resume", image(kStatus, kGo));

  // Level select.
  put("tombstone", image(kLevel, kTap));
  put("level_star_frame", image(kLevel));
  put("level_star", image(kLevel));
  put("select_lock", image(kLevel));
  put("level_gallery", image(kLevel, sound_id::kGallery));

  // Gallery.
  put("gallery_trash", image(kGallery, kTap));
  put("gallery_delete", image(kGallery, kTap));
  put("gallery_camera", image(kGallery, kTap));
  // The only gallery key with the throwing-away sound; gallery_trash and gallery_delete above give
  // the plain tap.
  put("item_trash", image(kGallery, kDelete));
  put("item_camera", image(kGallery, kTap));

  // Parental gate: digits share one height; the "1" is the narrow one.
  put("calc_base", image(kParent));
  put("delete", image(kParent, kTap));
  put("calc_numBase", image(kParent));
  put("calc_add", image2(kNumber, 24, 30));
  put("calc_equivalent", image2(kNumber, 24, 15));
  put("calc_num1", image2(kNumber, 7, 25, kTap));
  // Starts at 2 because calc_num1 has its own width, 7 instead of 16. Digits carry the tap, while
  // the plus and equals pictures stay silent.
  for (int i = 2; i <= 9; ++i) put("calc_num" + std::to_string(i), image2(kNumber, 16, 25, kTap));

  // Parents' corner.
  put("parents_board", image(kParent));
  for (const char* key : {"parents_music_on", "parents_music_off", "parents_sound_on",
                          "parents_sound_off", "parents_volume_down", "parents_volume_up",
                          "parents_web", "parents_restart", "parents_restart_yes"}) {
    put(key, image(kParent, kTap));
  }
  // The lit and dim volume pictures have no sound, unlike the volume buttons in the loop above.
  put("parents_volume_lit", image(kParent));
  put("parents_volume_dim", image(kParent));

  // Film grain, scratches, vignette and confetti.
  for (const char* key : {"screenSnow", "line1", "line2", "line3", "frontBlack"}) {
    put(key, image(kEffect));
  }
  for (int i = 1; i <= 6; ++i) put("coloured" + std::to_string(i), image(kEffect));
  return rows;
}
