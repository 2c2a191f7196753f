// The three pictures of a saved car, taken from the designer's display groups at full resolution.
#pragma once

#include <string>

#include "engine/display/display_object.h"
#include "game/scene/data/car_record.h"

// PNG bytes of pixels; empty when encoding fails.
std::string encodePNG(const eng::PixelImage& img);
// The pixels shrunk by `factor` (0..1), each texel the average of the texels it covers.
eng::PixelImage scaledPixels(const eng::PixelImage& img, double factor);

// The whole car, its thumbnail at 0.3 and the painted body; a picture that cannot be taken is
// left empty.
CarPictures takeCarPictures(eng::DisplayObject& carGroup, eng::DisplayObject& headPart);
