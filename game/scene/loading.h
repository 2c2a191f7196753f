// The loading cover raised over a screen while a heavy one is built, and the maker's logo page.
#pragma once

#include "engine/display/display_object.h"

struct LoadingOverlay {
  eng::GroupPtr view;         // the cover, built on first use
  eng::ObjectPtr loadingCar;  // the "loading" picture of the cover
  eng::GroupPtr logo;         // the logo page

  eng::GroupPtr createLoadingPage();
  void setVisible(bool visible);
  eng::GroupPtr createFirstLoadingPage();
};

// The one shared overlay module.
LoadingOverlay& loadingOverlay();
