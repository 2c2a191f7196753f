// A small step sequencer for the three music loops: a chord per bar, written melodies, generated
// bass, pads, arpeggios and soft percussion, rendered into a buffer that loops without a seam.
#pragma once

#include <string>
#include <vector>

#include "dsp.h"
#include "voices.h"

namespace snd {

// A written line: "E5:2 G5:1 r:1 ..." — pitch (or r for a rest) and length in eighths. A line
// shorter than the song repeats; it sounds only from firstBar to lastBar, shifted by octaves.
struct Line {
  Voice voice;
  std::string notes;
  double gain;
  int firstBar = 0;
  int lastBar = 1 << 20;
  int octave = 0;
};

// A per-bar pattern of eight eighths: for the bass, chord degrees "1 3 5 8" or "." for silence;
// for a drum, "x" (hit), "o" (soft hit) or "."; the same pattern repeats every bar.
struct Pattern {
  Voice voice;
  std::string steps;
  double gain;
  int firstBar = 0;
  int lastBar = 1 << 20;
};

struct Song {
  double bpm;
  std::vector<std::string> chords;  // one a bar: "Am", "E7", "F#m", "Bb"
  std::vector<Line> lines;
  std::vector<Pattern> bass;      // played an octave or two below the chord
  std::vector<Pattern> arpeggio;  // chord tones an octave above the pad
  std::vector<Pattern> drums;
  double padGain = 0.0;
  double oohGain = 0.0;
  int oohFirstBar = 0;
  uint32_t seed = 1;
};

// The loop is exactly bars × 8 eighths long; notes that ring past the end wrap to the start.
Buffer renderSong(const Song& song);

// Chord root (MIDI, in octave 3) and its triad/seventh intervals.
struct Chord {
  int root;
  std::vector<int> intervals;
};
Chord parseChord(const std::string& name);

}  // namespace snd
