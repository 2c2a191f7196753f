// The generator's instruments: each renders one note, release tail included, into its own buffer.
#pragma once

#include "dsp.h"

namespace snd {

enum class Voice {
  Celesta,  // music-box bell: the menu's lead
  Marimba,  // soft wooden bars: the driving leads
  Pizz,     // plucked bass
  Pad,      // slow, dark, detuned chord bed
  Harp,     // light pluck for arpeggios
  Ooh,      // soft vowel-like choir tone
  Kick,     // padded low thump
  Shaker,   // short brushed noise
  Tock,     // woodblock tick
};

// hz is ignored by the unpitched voices; velocity 0..1; gate in seconds.
Buffer renderNote(Voice voice, double hz, double gate, double velocity, uint32_t seed);

// Sum of sine partials with their own amplitudes and exponential decay times.
struct Partial {
  double ratio, amp, decay;
};
Buffer additive(double hz, const std::vector<Partial>& partials, double length, double attack);

}  // namespace snd
