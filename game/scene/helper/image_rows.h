// The two halves of the picture catalogue's rows: screens and widgets, and the vehicle parts.
#pragma once

#include <map>
#include <string>

#include "game/scene/helper/image_entry.h"

// Rows of the screens, buttons, overlays and effects (image_rows_ui.cpp).
std::map<std::string, ImageEntry> uiImageRows();
// Rows of templates, wheels, stickers and their icons (image_rows_vehicles.cpp).
std::map<std::string, ImageEntry> vehicleImageRows();
