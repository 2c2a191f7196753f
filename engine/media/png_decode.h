// PNG bytes into pixels, with the decoder's own complaints kept off the console.
#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// Decodes a whole PNG file's bytes into a surface the caller frees; nullptr when the decoder
// refuses them, and then `why` says why in a few words. Nothing is printed.
SDL_Surface* decodePngBytes(const std::string& bytes, std::string* why);

}  // namespace eng
