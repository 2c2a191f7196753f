// The step sequencer behind the music loops.
#include "music.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace snd {

// Reads the name left to right: a letter, an optional # or b, then m and 7 in that order.
// Appending "3" puts the root in octave 3, so "F#m" gives F#3 with {0, 3, 7} and "E7" gives E3
// with {0, 4, 7, 10}. The third must stay at index 1, where degree() and renderSong look for it.
Chord parseChord(const std::string& name) {
  std::string root = name.substr(0, 1);
  size_t i = 1;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) root += name[i++];
  Chord c{noteNumber(root + "3"), {0, 4, 7}};
  if (c.root < 0) {
    std::fprintf(stderr, "sound_gen: bad chord %s\n", name.c_str());
    std::exit(1);
  }
  std::string rest = name.substr(i);
  if (!rest.empty() && rest[0] == 'm') c.intervals = {0, 3, 7}, rest = rest.substr(1);
  if (rest == "7") c.intervals.push_back(10);
  return c;
}

namespace {

struct Timeline {
  double eighth;  // samples per eighth
  // Rounds the absolute position instead of adding up rounded eighths, so errors do not build up.
  // At 110 bpm and 44100 Hz an eighth is 12027.27 samples, and bar 1 starts at 96218 rather than 8
  // × 12027 = 96216.
  long at(double eighths) const { return std::lround(eighths * eighth); }
};

// Degree of a chord: 1 root, 3 third, 5 fifth, 7 seventh (minor seventh on any chord), 8 octave.
int degree(const Chord& c, char d) {
  switch (d) {
    case '1':
      return c.root;
    case '3':
      return c.root + c.intervals[1];
    case '5':
      return c.root + 7;
    case '7':
      return c.root + 10;
    case '8':
      return c.root + 12;
  }
  return -1;
}

void renderLine(Buffer& out, const Line& line, const Timeline& tl, int bars, Noise& human) {
  struct Note {
    int midi;  // -1 for a rest
    double at, len;
  };
  std::vector<Note> notes;
  std::istringstream in(line.notes);
  std::string token;
  double length = 0;
  while (in >> token) {
    const size_t colon = token.find(':');
    const std::string pitch = token.substr(0, colon);
    const double len = colon == std::string::npos ? 1 : std::atof(token.c_str() + colon + 1);
    const int midi = pitch == "r" ? -1 : noteNumber(pitch);
    if (pitch != "r" && midi < 0) {
      std::fprintf(stderr, "sound_gen: bad note %s\n", token.c_str());
      std::exit(1);
    }
    notes.push_back({midi, length, len});
    length += len;
  }
  const double total = bars * 8;
  // The line must fit the song a whole number of times: 16 eighths fill 8 bars (64) four times,
  // while 12 would leave 4 over. Rejecting a zero length also keeps the repeat loop below from
  // standing still.
  if (length <= 0 || std::fmod(total, length) != 0) {
    std::fprintf(stderr, "sound_gen: a line of %g eighths does not fill %d bars\n", length, bars);
    std::exit(1);
  }
  // A line shorter than the song repeats until the song ends.
  for (double start = 0; start < total; start += length) {
    for (const auto& n : notes) {
      const double pos = start + n.at;
      // The window tests where a note starts, so one that begins in lastBar may ring beyond it.
      // The default lastBar of 1 << 20 still fits an int after the + 1 and × 8.
      if (n.midi < 0 || pos < line.firstBar * 8 || pos >= (line.lastBar + 1) * 8) continue;
      const double vel = line.gain * (0.92 + 0.08 * human.unit());
      const double hz = midiHz(n.midi + 12 * line.octave);
      Buffer note = renderNote(line.voice, hz, n.len * tl.eighth / kRate * 0.92, vel, 0);
      mixInto(out, note, tl.at(pos), 1.0, true);
    }
  }
}

void renderPatterns(Buffer& out, const std::vector<Pattern>& patterns, const Song& song,
                    const Timeline& tl, int octave, bool melodic, Noise& human) {
  for (const auto& p : patterns) {
    for (int bar = 0; bar < static_cast<int>(song.chords.size()); ++bar) {
      if (bar < p.firstBar || bar > p.lastBar) continue;
      const Chord chord = parseChord(song.chords[bar]);
      for (int step = 0; step < 8 && step < static_cast<int>(p.steps.size()); ++step) {
        const char s = p.steps[step];
        if (s == '.' || s == ' ') continue;
        double hz = 0;
        double vel = p.gain * (0.9 + 0.1 * human.unit());
        if (melodic) {
          const int midi = degree(chord, s);
          // A '-' ends up here, since the note before it has already counted it in its length.
          if (midi < 0) continue;
          hz = midiHz(midi + 12 * octave);
        } else if (s == 'o') {
          vel *= 0.55;
        }
        // Each '-' holds the note for one more eighth, at most to the bar's end: "1---5---" is two
        // notes of four eighths. In a shorter pattern the index stops at size(), where std::string
        // yields a null character that ends the count.
        int len = 1;
        while (melodic && step + len < 8 && p.steps[step + len] == '-') ++len;
        const uint32_t seed = static_cast<uint32_t>(song.seed * 7919 + bar * 8 + step + 1);
        Buffer note = renderNote(p.voice, hz, len * tl.eighth / kRate * 0.85, vel, seed);
        mixInto(out, note, tl.at(bar * 8 + step), 1.0, true);
      }
    }
  }
}

}  // namespace

Buffer renderSong(const Song& song) {
  const Timeline tl{kRate * 60.0 / song.bpm / 2.0};
  const int bars = static_cast<int>(song.chords.size());
  Buffer out(static_cast<size_t>(tl.at(bars * 8)), 0.f);
  Noise human(song.seed);

  // All the lines and patterns draw from the one generator in this order, so moving a call or
  // adding a note shifts the velocities of what follows.
  for (const auto& line : song.lines) renderLine(out, line, tl, bars, human);
  renderPatterns(out, song.bass, song, tl, -1, true, human);
  renderPatterns(out, song.arpeggio, song, tl, 1, true, human);
  renderPatterns(out, song.drums, song, tl, 0, false, human);

  for (int bar = 0; bar < bars; ++bar) {
    const Chord chord = parseChord(song.chords[bar]);
    const double gate = 8 * tl.eighth / kRate * 0.98;
    if (song.padGain > 0) {
      for (int iv : chord.intervals) {
        int midi = chord.root + iv;
        // Folds high chord tones down an octave to keep the pad low: F3, A3, C4 become F3, A2, C3.
        if (midi > noteNumber("G#3")) midi -= 12;
        Buffer note = renderNote(Voice::Pad, midiHz(midi), gate, song.padGain, 0);
        mixInto(out, note, tl.at(bar * 8), 1.0, true);
      }
    }
    if (song.oohGain > 0 && bar >= song.oohFirstBar) {
      for (int iv : {chord.intervals[1], 7}) {
        Buffer note = renderNote(Voice::Ooh, midiHz(chord.root + 12 + iv), gate, song.oohGain, 0);
        mixInto(out, note, tl.at(bar * 8), 1.0, true);
      }
    }
  }
  return out;
}

}  // namespace snd
