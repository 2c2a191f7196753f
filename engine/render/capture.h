// Captures: a part of the display tree as pixels at full device resolution, as PNG or as a picture.
#pragma once

#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

// The object and its children as drawn now, cut to its content bounds, at device pixels
// (metrics().scale per logical unit); nullptr when it has no area or drawing fails.
std::shared_ptr<PixelImage> capturePixels(DisplayObject& o);

// Writes the capture as a PNG file (full path); false and one console line on failure.
bool saveToPNG(DisplayObject& o, const std::string& fullPath);

// A new picture holding the capture, sized to the object's content bounds and placed on the
// stage's top level at the bounds' centre; nullptr when there is nothing to capture.
std::shared_ptr<Image> captureImage(DisplayObject& o);

// The photo library: on desktop "Grumbcar" in the desktop's pictures folder (userPicturesFolder).
std::string photoLibraryFolder();
// Saves pixels into the photo library as "Grumbcar YYYY-MM-DD HH-MM-SS.png" (a number is added
// when that name is taken), creating the folder; returns the file's path, "" on failure.
std::string saveToPhotoLibrary(const PixelImage& img);
// Call once a picture is complete in the photo library: the browser build hands it to the browser
// as a download (its files live in memory only); on desktop it is already in the folder.
void photoAdded(const std::string& fullPath);

}  // namespace eng
