// The win frame starts above the screen; the driving screen slides it down and reveals the stars.
#include "game/scene/status/win.h"

#include "engine/audio/audio.h"
#include "engine/files/folders.h"
#include "engine/runtime/runtime.h"
#include "game/globals.h"
#include "game/scene/data/car_files.h"
#include "game/scene/data/game.h"
#include "game/scene/helper/image.h"
#include "game/scene/status/overlay_parts.h"

namespace {

// Assembles the win screen: a frame with an optional car picture, three buttons and three stars,
// all in one group so that a single move carries them together. createWinScene places everything
// relative to the frame, which starts above the top edge, and leaves the buttons hidden and the
// stars tiny and transparent for a later reveal. The buttons share the armed flag, so one accepted
// release blocks the others until it is set again.
eng::ObjectPtr catalogued(const char* key, eng::Group& parent) {
  eng::ObjectPtr obj = Image ? Image->createImage(key) : nullptr;
  if (!obj) obj = eng::newGroup();
  parent.insert(obj);
  return obj;
}

}  // namespace

std::shared_ptr<WinOverlay> createWinScene(const std::optional<std::string>& carPicture,
                                           std::function<void()> home,
                                           std::function<void()> restart,
                                           std::function<void()> next) {
  auto win = std::make_shared<WinOverlay>();
  win->name = "winOverlay";
  // Alpha 0 makes the cover invisible but still hit-testable, so touches beside the frame stop
  // here.
  win->maskHit = newCover(0, *win);
  win->frameGroup = eng::newGroup(win.get());
  eng::Group& fg = *win->frameGroup;

  win->frame = catalogued("win_frame", fg);
  const double fw = widthOf(*win->frame), fh = heightOf(*win->frame);
  win->frame->x = centerX;
  // The frame's centre is 0.6 of its height above the top edge, so for fh = 300 its lower edge is
  // still 30 out of sight.
  win->frame->y = Ceiling - 0.6 * fh;
  const double fx = win->frame->x, fy = win->frame->y;

  if (carPicture && !carPicture->empty()) {
    const std::string file = *carPicture + ".png";
    const std::string folder = eng::folderPath(eng::Folder::Documents);
    // The picture is optional: if the lookup fails, carPicture stays unset and the frame is shown
    // without it.
    if (documentPicture(file, "Win")) {
      auto pic = eng::newImageRect(file, fw / 2, fh / 2, &fg);
      pic->folder = folder;
      pic->x = fx;
      pic->y = fy;
      win->carPicture = pic;
    }
  }

  std::weak_ptr<WinOverlay> weak = win;
  auto once = [weak](std::function<void()> act) {
    return [weak, act = std::move(act)] {
      // Holding w while act runs keeps the overlay and its buttons alive even when the restart
      // action removes it from the screen.
      auto w = weak.lock();
      if (!w || !w->armed) return;
      w->armed = false;
      act();
    };
  };
  win->win_home = pictureButton("win_home", 0.9, once([home] {
                                  startMenuMusic();
                                  if (home) home();
                                }));
  win->win_restart = pictureButton("win_restart", 0.9, once([weak, restart] {
                                     if (auto w = weak.lock()) w->removeSelf();
                                     if (Game) Game->isRestarted = true;
                                     if (restart) restart();
                                   }));
  win->win_next = pictureButton("win_next", 0.9, once([next] {
                                  eng::audio::stop(eng::audio::kMusicChannel);
                                  if (next) next();
                                }));
  const ButtonPtr buttons[] = {win->win_home, win->win_restart, win->win_next};
  for (int i = 0; i < 3; ++i) {
    fg.insert(buttons[i]);
    // For fw = 400 the buttons stand at -100, 0 and +100 from the frame's centre, on its lower
    // edge.
    buttons[i]->x = fx + (i - 1) * fw / 4;
    buttons[i]->y = fy + fh / 2;
    buttons[i]->isVisible = false;
  }

  const double d = fw * 0.6 / 4;
  const double rotations[] = {-10, 0, 10};
  const double grownScale[] = {1, 1.2, 1};
  for (int i = 0; i < 3; ++i) {
    eng::ObjectPtr slot = catalogued("star_frame", fg);
    // The smaller factor raises the middle slot: at height 50 and scale 1 its centre is 8 + 25 =
    // 33 below the frame's top, the outer ones 8 + 30 = 38.
    const double lift = i == 1 ? 0.5 : 0.6;
    slot->x = fx + (i - 1) * d;
    slot->y = fy - fh / 2 + 8 + lift * heightOf(*slot) * slot->yScale;
    slot->rotation = rotations[i];
    eng::ObjectPtr star = catalogued("stars", fg);
    star->x = slot->x;
    star->y = slot->y;
    star->rotation = rotations[i];
    // Keeps the full size for the reveal, because the star's own scale is about to be overwritten
    // with 0.01.
    star->fields["originScale"] = grownScale[i];
    star->xScale = star->yScale = 0.01;
    star->alpha = 0;
    win->starFrames.push_back(slot);
    win->starsList.push_back(star);
  }
  return win;
}
