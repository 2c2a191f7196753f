// The parents' corner, reached from home through the parents' gate: music and sound effects on or
// off, one volume, the maker's web site, and starting the levels again after a second question.
#pragma once

#include <memory>

#include "engine/display/display_object.h"
#include "game/scene/helper/ui.h"

struct ParentsCorner {
  eng::GroupPtr group;  // dimmer and panel
  eng::GroupPtr panel;  // centred on the screen
  ButtonPtr musicOnButton, musicOffButton, soundOnButton, soundOffButton;
  std::vector<eng::ObjectPtr> volumeSteps;  // lit up to the volume
  ButtonPtr restart;                        // asks the second question
  eng::ObjectPtr restartLabel;
  eng::GroupPtr confirm;  // the second question, in the place of the row while it is asked

  bool open() const { return group && !group->removed(); }
  void removeSelf();
  // Shows every switch and the volume as the settings hold them.
  void show();
  // The last row as the second question, or back as the row.
  void ask(bool asking);
};
using ParentsCornerPtr = std::shared_ptr<ParentsCorner>;

// Steps of the volume, from quietest to full.
inline constexpr int kVolumeSteps = 5;

// Builds the corner over the current screen.
ParentsCornerPtr createParentsCorner();

// What the corner's switches do, also for the scenario tests: each stores the setting at once.
void setMusic(bool on);  // starts or fades the menu music
void setSoundEffects(bool on);
void stepVolume(int by);  // by whole steps, kept within 1 .. kVolumeSteps
// Every level's stars go, so the child starts at level 1 again; cars and settings stay.
void startLevelsAgain();
