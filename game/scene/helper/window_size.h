// The desktop window as the settings remember it (full screen or not, and its size), and the
// screen laid out again when the window changes size.
#pragma once

#include <string>

// What the command line asked for, read before start-up: --fullscreen, and whether --window gave
// a size (which then wins over the remembered one).
struct WindowRequest {
  bool fullscreen = false;
  bool sizeGiven = false;
};
void setWindowRequest(const WindowRequest& request);

// At start-up, once the settings are loaded: the remembered size and full screen, unless the
// command line said otherwise. Nothing in headless runs, whose window is the test's.
void applyRememberedWindow();

// On SystemEvent::Resize: the new metrics into the game's, the choice of full screen stored at
// once and the window's size kept for the next save; a menu screen is built again for the new
// shape. The designer and the driving screen keep the child's painting and run as they are.
void windowResized();

// The screens that are built again after a resize.
bool rebuiltOnResize(const std::string& scene);
