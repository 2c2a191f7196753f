// The pause overlay: replay, home and resume on a bar over a greyed screen.
#pragma once

#include <functional>
#include <memory>

#include "engine/display/display_object.h"
#include "game/scene/helper/ui.h"

struct PauseOverlay {
  eng::GroupPtr pauseGroup;       // nullptr once the overlay has gone
  eng::GroupPtr pauseScaleGroup;  // the part that grows out of the screen centre
  ButtonPtr replay, home, resume;
  void remove();
};

// Builds the overlay into `view`, its scale group shrunk to the centre for the caller to grow.
std::shared_ptr<PauseOverlay> createPause(eng::Group& view, std::function<void()> resume,
                                          std::function<void()> home,
                                          std::function<void()> restart);
