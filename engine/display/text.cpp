// Text measuring through the runtime's font cache; drawing lives in the renderer.
#include <SDL_ttf.h>

#include <cmath>
#include <set>
#include <sstream>

#include "engine/display/display_object.h"
#include "engine/files/folders.h"
#include "engine/runtime/internal.h"

namespace eng {

// Opens fonts on demand, one per file and pixel size, and measures text with them. Text::measure
// asks the run's Fonts cache for a font and sets the object's width and height from it; closeAll
// empties the cache and forgets the system font, so the next get() chooses again.
static const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TTF_Font* Fonts::get(const std::string& font, int px) {
  px = std::max(px, 1);
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  if (systemFont.empty()) {
    std::string own = pathFor("fonts/system.ttf", Folder::Resource);
    systemFont = fileExists(own) ? own : kDejaVu;
  }
  std::string file = font.empty() ? systemFont : pathFor(font, Folder::Resource);
  auto key = std::make_pair(file, px);
  auto it = open.find(key);
  if (it != open.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), px);
  if (!f && file != systemFont) {
    print("Font not found: " + font + ", using the system font");
    // The recursion ends after one level, since an empty name resolves to systemFont itself.
    f = get("", px);
  }
  // Failures are stored too, even null, so a missing font is looked for and reported once per size
  // until closeAll.
  open[key] = f;
  return f;
}

void Fonts::closeAll() {
  std::set<TTF_Font*> closed;  // a missing font's entry shares the system font
  for (auto& kv : open) {
    if (kv.second && TTF_WasInit() && closed.insert(kv.second).second) TTF_CloseFont(kv.second);
  }
  open.clear();
  systemFont.clear();
}

void Text::measure() {
  TTF_Font* f = rt().fonts.get(font, static_cast<int>(std::lround(fontSize)));
  if (!f) {
    width = 0;
    height = 0;
    return;
  }
  int lines = 0, widest = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
    widest = std::max(widest, w);
    ++lines;
  }
  // Empty text yields no lines from getline but still takes one line's height.
  if (lines == 0) lines = 1;
  width = widest;
  height = lines == 1 ? TTF_FontHeight(f) : lines * TTF_FontLineSkip(f);
}

}  // namespace eng
