// The game's sound effects, ambient loops and music, each rendered at its final level.
#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace snd {

enum class Kind {
  Effect,  // played once
  Loop,    // repeats seamlessly: its length is a whole number of every cycle in it
  Music,   // a streamed loop, quieter than the effects
};

struct SoundDef {
  std::string name;  // the file is NAME.mp3
  Kind kind;
  Buffer (*render)();
};

const std::vector<SoundDef>& soundTable();

}  // namespace snd
