// The game's sounds: short soft interface sounds, seamless loops and the three music loops.
#include "effects.h"

#include <algorithm>

#include "music.h"
#include "voices.h"

namespace snd {
namespace {

constexpr double kEffectPeak = -4.5;
constexpr double kMusicRms = -27.0;
constexpr double kMusicPeakCap = -7.0;

// A sine whose pitch glides exponentially from f0 to f1, shaped by a quick attack and decay.
Buffer glide(double f0, double f1, double length, double attack, double decay,
             double secondHarmonic = 0.0) {
  Buffer b(static_cast<size_t>(samples(length)), 0.f);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = f0 * std::pow(f1 / f0, std::min(1.0, t / length));
    phase += kTwoPi * f / kRate;
    double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    b[i] = static_cast<float>(env * (std::sin(phase) + secondHarmonic * std::sin(2 * phase)));
  }
  fadeOut(b, 0.01);
  return b;
}

// Inharmonic partials of a small bell.
Buffer bell(double hz, double length, double decay) {
  return additive(hz,
                  {{1, 1.0, decay},
                   {2.0, 0.35, decay * 0.6},
                   {2.76, 0.25, decay * 0.4},
                   {5.4, 0.1, decay * 0.2},
                   {8.93, 0.04, decay * 0.1}},
                  length, 0.002);
}

Buffer noiseBurst(uint32_t seed, double length, double hz, double q, double attack, double decay) {
  Noise n(seed);
  Svf f;
  f.set(hz, q);
  Buffer b(static_cast<size_t>(samples(length)), 0.f);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    b[i] = static_cast<float>(f.tick(n.next()).band * env);
  }
  return b;
}

// Every effect ends the same way: a little room, the top end rounded off, silence trimmed.
Buffer finish(Buffer b, double room, double peak) {
  if (room > 0) addRoom(b, 0.3, 0.5, room, false);
  OnePole soft;
  soft.set(7000);
  processOnce(b, [&](double x, size_t) { return soft.low(x); });
  trimSilence(b, -70);
  fadeOut(b, 0.02);
  normalizePeak(b, peak);
  // A breath of silence in front keeps the codec's pre-echo of a sharp onset out of the first
  // sample, so starting the sound never steps.
  b.insert(b.begin(), static_cast<size_t>(samples(0.004)), 0.f);
  return b;
}

Buffer at(Buffer b, double seconds) {
  b.insert(b.begin(), static_cast<size_t>(samples(seconds)), 0.f);
  return b;
}

Buffer sum(std::initializer_list<std::pair<Buffer, double>> parts) {
  Buffer out;
  for (const auto& [b, g] : parts) {
    if (b.size() > out.size()) out.resize(b.size(), 0.f);
    mixInto(out, b, 0, g, false);
  }
  return out;
}

// Interface sounds: short, rounded, no sharp transients.

Buffer button1() { return finish(glide(660, 390, 0.12, 0.003, 0.04, 0.15), 0.25, kEffectPeak); }

Buffer button2() {
  return finish(sum({{renderNote(Voice::Marimba, midiHz(76), 0.08, 1, 0), 0.8},
                     {at(renderNote(Voice::Marimba, midiHz(83), 0.15, 1, 0), 0.075), 1.0}}),
                0.3, kEffectPeak);
}

Buffer button4() {
  return finish(sum({{renderNote(Voice::Tock, 1100, 0.05, 1, 41), 0.5},
                     {renderNote(Voice::Marimba, midiHz(79), 0.1, 1, 0), 0.8}}),
                0.2, kEffectPeak);
}

Buffer button5() {
  return finish(
      sum({{bell(midiHz(84), 0.7, 0.25), 1.0}, {at(bell(midiHz(91), 0.5, 0.15), 0.05), 0.4}}), 0.35,
      kEffectPeak);
}

Buffer button6() {
  // A camera: the shutter opens and closes, then a little bell says "got it".
  return finish(sum({{noiseBurst(61, 0.05, 2600, 1.5, 0.002, 0.008), 1.0},
                     {at(noiseBurst(62, 0.06, 1700, 1.5, 0.002, 0.012), 0.085), 0.9},
                     {at(bell(midiHz(88), 0.4, 0.12), 0.14), 0.25}}),
                0.2, kEffectPeak);
}

Buffer fanye() {
  // A page: a swish of air rising through the paper, then its soft landing.
  Noise n(71);
  Svf f;
  Buffer b(static_cast<size_t>(samples(0.42)), 0.f);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    f.set(500 * std::pow(7.0, std::min(1.0, t / 0.3)), 1.2);
    double env = std::sin(kPi * std::min(1.0, t / 0.32));
    env *= env;
    b[i] = static_cast<float>(f.tick(n.next()).band * env);
  }
  Buffer thump = at(glide(140, 90, 0.1, 0.004, 0.03), 0.3);
  return finish(sum({{b, 1.0}, {thump, 0.35}}), 0.15, kEffectPeak - 1);
}

Buffer props13() {
  return finish(sum({{glide(330, 980, 0.14, 0.004, 0.07, 0.2), 1.0},
                     {at(bell(midiHz(91), 0.3, 0.08), 0.1), 0.2}}),
                0.3, kEffectPeak);
}

Buffer deleteSound() {
  // A puff: a falling bloop wrapped in a breath of filtered noise.
  return finish(sum({{glide(820, 180, 0.26, 0.004, 0.09, 0.1), 1.0},
                     {noiseBurst(91, 0.3, 900, 0.8, 0.02, 0.07), 0.8}}),
                0.3, kEffectPeak);
}

Buffer props1() {
  Buffer out;
  const int notes[] = {84, 86, 88, 91, 93, 96};
  for (int i = 0; i < 6; ++i) {
    Buffer b = at(bell(midiHz(notes[i]), 0.6, 0.18), 0.055 * i);
    if (b.size() > out.size()) out.resize(b.size(), 0.f);
    mixInto(out, b, 0, 0.6 + 0.08 * i, false);
  }
  return finish(out, 0.45, kEffectPeak);
}

// A soft brassy voice: a saw whose low-pass opens with each note, with a slow vibrato.
Buffer wah(double hz, double length, double vibrato) {
  Buffer b(static_cast<size_t>(samples(length)), 0.f);
  Svf f;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double fm = hz * (1 + vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3));
    phase += fm / kRate;
    phase -= std::floor(phase);
    double saw = 0;
    for (int k = 1; k <= 12; ++k) saw += std::sin(kTwoPi * k * phase) / k;
    double open = std::sin(kPi * std::min(1.0, t / length));
    f.set(hz * (1.2 + 3.5 * open), 1.4);
    double env = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.06);
    b[i] = static_cast<float>(f.tick(saw).low * env);
  }
  return b;
}

Buffer fail2() {
  Buffer out;
  const double starts[] = {0, 0.34, 0.68, 1.02};
  const double lens[] = {0.3, 0.3, 0.3, 1.1};
  const int notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    Buffer b = at(wah(midiHz(notes[i] - 12), lens[i], i == 3 ? 0.012 : 0.0), starts[i]);
    if (b.size() > out.size()) out.resize(b.size(), 0.f);
    mixInto(out, b, 0, 1.0, false);
  }
  return finish(out, 0.3, kEffectPeak - 1.5);
}

Buffer winColor() {
  Buffer out;
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Buffer b = at(renderNote(Voice::Marimba, midiHz(notes[i]), 0.12, 1, 0), 0.11 * i);
    if (b.size() > out.size()) out.resize(b.size(), 0.f);
    mixInto(out, b, 0, 0.8, false);
  }
  for (int n : {72, 76, 79, 84}) {
    Buffer b = at(renderNote(Voice::Celesta, midiHz(n), 0.7, 1, 0), 0.46);
    if (b.size() > out.size()) out.resize(b.size(), 0.f);
    mixInto(out, b, 0, 0.45, false);
  }
  for (int i = 0; i < 5; ++i) {
    Buffer b = at(bell(midiHz(96 + (i % 3) * 2), 0.4, 0.1), 0.5 + 0.09 * i);
    if (b.size() > out.size()) out.resize(b.size(), 0.f);
    mixInto(out, b, 0, 0.18, false);
  }
  return finish(out, 0.4, kEffectPeak);
}

Buffer stars2() {
  return finish(sum({{bell(midiHz(88), 0.8, 0.3), 1.0},
                     {at(bell(midiHz(95), 0.6, 0.2), 0.06), 0.45},
                     {glide(1320, 2640, 0.08, 0.002, 0.03), 0.15}}),
                0.45, kEffectPeak);
}

Buffer trumpet() {
  // A toy car's two-tone horn, twice: "meep meep".
  auto beep = [](double length) {
    Buffer b(static_cast<size_t>(samples(length)), 0.f);
    Svf f;
    f.set(1800, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double x = 0;
      for (double hz : {466.16, 587.33}) {
        for (int k = 1; k <= 9; k += 2) x += std::sin(kTwoPi * hz * k * t) / k;
      }
      double env = std::min(1.0, t / 0.012) * std::min(1.0, (length - t) / 0.025);
      b[i] = static_cast<float>(f.tick(x).low * env);
    }
    return b;
  };
  return finish(sum({{beep(0.13), 1.0}, {at(beep(0.2), 0.19), 1.0}}), 0.2, kEffectPeak - 1.5);
}

// Loops. Every rhythm and pitch is a whole number of cycles per loop, and filters run over the
// loop twice, so the last sample leads into the first as smoothly as any other pair.

Buffer bat() {
  const size_t n = static_cast<size_t>(kRate);  // one second, eight wing beats
  Buffer b(n, 0.f);
  Noise noise(101);
  for (auto& v : b) v = noise.next();
  Svf f;
  f.set(420, 0.9);
  processLoop(b, [&](double x, size_t) { return f.tick(x).band; });
  for (size_t i = 0; i < n; ++i) {
    double beat = std::fmod(8.0 * i / n, 1.0);
    double flap = std::pow(std::sin(kPi * beat), 6.0);
    b[i] *= static_cast<float>(0.15 + flap);
  }
  for (double start : {0.22, 0.31, 0.68}) {
    Buffer chirp = glide(3400, 2600, 0.05, 0.004, 0.02);
    mixInto(b, chirp, samples(start), 0.05, true);
  }
  normalizePeak(b, -6);
  return b;
}

Buffer drawingMove() {
  // A pencil: grainy noise in the upper mids, loud mid-stroke and quiet where it turns.
  const size_t n = static_cast<size_t>(samples(1.2));  // six strokes
  Buffer b(n, 0.f);
  Noise noise(111);
  for (auto& v : b) v = noise.next();
  Svf f;
  f.set(3200, 0.8);
  OnePole hp;
  hp.set(900);
  OnePole lp;
  lp.set(6000);
  processLoop(b, [&](double x, size_t) { return lp.low(hp.high(f.tick(x).band)); });
  Buffer grain(n, 0.f);
  Noise g(112);
  for (auto& v : grain) v = g.next();
  OnePole slow;
  slow.set(40);
  processLoop(grain, [&](double x, size_t) { return slow.low(x); });
  for (size_t i = 0; i < n; ++i) {
    double phase = 6.0 * i / n;
    double stroke = std::fabs(std::sin(kPi * phase));
    double level = 0.25 + 0.75 * std::pow(stroke, 0.7);
    b[i] *= static_cast<float>(level * (1.0 + 2.0 * grain[i]));
  }
  normalizePeak(b, -8);
  return b;
}

Buffer drive() {
  // A toy car's engine: 50 Hz harmonics puttering ten times a second, one second long.
  const size_t n = static_cast<size_t>(kRate);
  Buffer b(n, 0.f);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double x = 0;
    for (int k = 1; k <= 14; ++k) x += std::sin(kTwoPi * 50 * k * t + 0.7 * k) / std::pow(k, 0.9);
    double putt = 0.7 + 0.3 * std::cos(kTwoPi * 10 * t);
    b[i] = static_cast<float>(x * putt);
  }
  Svf f;
  f.set(520, 0.8);
  processLoop(b, [&](double x, size_t) { return f.tick(x).low; });
  Buffer rumble(n, 0.f);
  Noise noise(121);
  for (auto& v : rumble) v = noise.next();
  Svf rf;
  rf.set(180, 0.7);
  processLoop(rumble, [&](double x, size_t) { return rf.tick(x).low; });
  mixInto(b, rumble, 0, 0.6, true);
  normalizePeak(b, -8);
  return b;
}

Buffer state() {
  // Night air: a slow breeze and distant crickets, eight seconds round.
  const size_t n = static_cast<size_t>(samples(8.0));
  Buffer b(n, 0.f);
  Noise noise(131);
  for (auto& v : b) v = noise.next();
  Svf f;
  OnePole dark;
  dark.set(2500);
  processLoop(b, [&](double x, size_t i) {
    double swell = 0.5 - 0.5 * std::cos(kTwoPi * 2.0 * i / n);
    f.set(300 + 500 * swell, 0.9);
    return dark.low(f.tick(x).band) * (0.35 + 0.65 * swell);
  });
  Noise place(132);
  for (int c = 0; c < 10; ++c) {
    double start = 0.35 + 0.8 * c + 0.3 * place.unit();
    double hz = 4100 + 300 * place.unit();
    for (int p = 0; p < 3; ++p) {
      Buffer chirp(static_cast<size_t>(samples(0.03)), 0.f);
      for (size_t i = 0; i < chirp.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        chirp[i] = static_cast<float>(std::sin(kTwoPi * hz * t) * std::sin(kPi * t / 0.03));
      }
      mixInto(b, chirp, samples(start + 0.045 * p), 0.08, true);
    }
  }
  addRoom(b, 0.6, 0.4, 0.5, true);
  normalizePeak(b, -10);
  return b;
}

Buffer music(const Song& song) {
  Buffer b = renderSong(song);
  addRoom(b, 0.55, 0.45, 1.2, true);
  gainDb(b, kMusicRms - rmsDb(b));
  if (peakDb(b) > kMusicPeakCap) normalizePeak(b, kMusicPeakCap);
  return b;
}

std::vector<std::string> twice(const std::vector<std::string>& chords) {
  std::vector<std::string> out = chords;
  out.insert(out.end(), chords.begin(), chords.end());
  return out;
}

// Menu music: A minor, a music box over a plucked bass and a ticking clock; the second time
// round the tune answers itself, a harp and a soft choir join and the bass walks.
Buffer cover() {
  Song s;
  s.bpm = 100;
  s.seed = 29;
  s.chords = twice(
      {"Am", "Am", "Dm", "E", "Am", "Am", "F", "E", "F", "G", "C", "Am", "Dm", "Am", "E", "E7"});
  const std::string secondHalf =
      "F5:3 E5:1 D5:2 C5:2  D5:3 C5:1 B4:2 G4:2  E5:2 G5:2 C6:2 B5:1 A5:1  A5:4 E5:4 "
      "F5:2 E5:1 D5:1 A4:2 D5:2  C5:2 B4:1 A4:1 E5:4  G#4:2 B4:2 D5:2 E5:2 "
      "D5:1 C5:1 B4:1 G#4:1 E4:2 r:2 ";
  const std::string tune =
      "A4:1 C5:1 E5:2 D5:1 C5:1 B4:2  C5:2 A4:2 E4:4  D5:1 F5:1 A5:2 G5:1 F5:1 E5:2 "
      "D5:2 B4:2 G#4:4  A4:1 C5:1 E5:2 D5:1 C5:1 B4:2  C5:1 D5:1 E5:2 A5:4 "
      "A5:1 G5:1 F5:2 E5:1 D5:1 C5:2  B4:2 C5:1 B4:1 G#4:4 " +
      secondHalf +
      "E5:2 A5:2 G5:1 E5:1 C5:2  B4:1 C5:1 D5:1 E5:1 A4:4  F5:2 A5:2 D6:2 C6:1 A5:1 "
      "B5:2 G#5:2 E5:4  C6:1 B5:1 A5:2 E5:1 D5:1 C5:2  E5:2 C5:1 D5:1 E5:4 "
      "F5:1 A5:1 C6:2 A5:1 G5:1 F5:2  E5:2 D5:1 C5:1 B4:4 " +
      secondHalf;
  s.lines = {{Voice::Celesta, tune, 0.5}, {Voice::Marimba, tune, 0.16, 24, 31, -1}};
  s.bass = {{Voice::Pizz, "1-5-8-5-", 0.55, 0, 15}, {Voice::Pizz, "1-3-5-8-", 0.55, 16, 31}};
  s.arpeggio = {{Voice::Harp, "1358358.", 0.12, 8, 15},
                {Voice::Harp, "8.5.3.5.", 0.09, 16, 23},
                {Voice::Harp, "1358358.", 0.12, 24, 31}};
  s.drums = {{Voice::Tock, "..x...x.", 0.1}};
  s.padGain = 0.16;
  s.oohGain = 0.07;
  s.oohFirstBar = 16;
  return music(s);
}

// Driving music: E minor, a bouncy marimba; a spooky choir joins, and the second time round a
// music box takes the first phrase alone before both carry the tune.
Buffer night() {
  Song s;
  s.bpm = 116;
  s.seed = 31;
  s.chords = twice(
      {"Em", "Em", "C", "B", "Em", "Em", "Am", "B", "C", "D", "G", "Em", "Am", "Em", "B", "B7"});
  const std::string tune =
      "E5:1 G5:1 B5:2 A5:1 G5:1 F#5:1 E5:1  G5:2 E5:2 B4:3 r:1 "
      "C5:1 E5:1 G5:2 F#5:1 E5:1 D5:1 E5:1  D#5:2 F#5:2 B4:3 r:1 "
      "E5:1 G5:1 B5:2 A5:1 G5:1 F#5:1 G5:1  A5:1 G5:1 F#5:1 E5:1 B5:4 "
      "C6:2 B5:1 A5:1 E5:2 A5:2  F#5:2 D#5:2 B4:4 "
      "G5:1 r:1 G5:1 A5:1 G5:2 E5:2  F#5:1 r:1 F#5:1 G5:1 F#5:2 D5:2 "
      "B4:1 D5:1 G5:2 F#5:1 G5:1 A5:2  B5:3 A5:1 G5:2 E5:2 "
      "A5:1 G5:1 E5:1 C5:1 E5:2 A5:2  G5:1 F#5:1 E5:1 B4:1 E5:4 "
      "D#5:2 F#5:2 A5:2 F#5:2  A5:1 F#5:1 D#5:1 B4:1 F#4:2 r:2";
  s.lines = {{Voice::Marimba, tune, 0.55, 0, 15},
             {Voice::Celesta, tune, 0.4, 16, 19},
             {Voice::Marimba, tune, 0.55, 20, 31},
             {Voice::Celesta, tune, 0.15, 20, 31}};
  s.bass = {{Voice::Pizz, "1.5.8.5.", 0.6}};
  s.arpeggio = {{Voice::Harp, "1.3.5.8.", 0.08, 24, 31}};
  s.drums = {{Voice::Kick, "x...x...", 0.35, 0, 15},
             {Voice::Kick, "x..ox...", 0.35, 16, 31},
             {Voice::Shaker, ".o.x.o.x", 0.12}};
  s.padGain = 0.1;
  s.oohGain = 0.1;
  s.oohFirstBar = 8;
  return music(s);
}

// The other driving music: G major, a walking bass and a music box joining the marimba.
Buffer normal() {
  Song s;
  s.bpm = 104;
  s.seed = 41;
  s.chords = {"G", "Em", "C", "D", "G", "Em", "Am", "D", "C", "D", "Bm", "Em", "C", "G", "D", "D7"};
  const std::string melody =
      "D5:2 G5:2 B5:2 A5:1 G5:1  E5:2 G5:2 B4:4  C5:1 E5:1 G5:2 E5:1 C5:1 E5:2  F#5:2 A5:2 D5:4 "
      "D5:1 G5:1 B5:2 A5:1 G5:1 D5:2  E5:1 F#5:1 G5:2 B5:2 G5:2  A5:2 C6:2 B5:1 A5:1 E5:2 "
      "F#5:2 E5:1 D5:1 A4:4  E5:3 D5:1 C5:2 E5:2  F#5:3 E5:1 D5:2 F#5:2 "
      "D5:2 F#5:2 B5:2 A5:1 F#5:1  G5:4 E5:4  E5:1 G5:1 C6:2 B5:1 A5:1 G5:2  B5:2 G5:2 D5:4 "
      "A5:2 F#5:2 D5:2 E5:1 F#5:1  C6:2 A5:1 F#5:1 D5:2 r:2";
  s.lines = {{Voice::Marimba, melody, 0.5}, {Voice::Celesta, melody, 0.18, 8}};
  s.bass = {{Voice::Pizz, "1-3-5-3-", 0.55}};
  s.drums = {{Voice::Tock, "..o...o.", 0.12}, {Voice::Shaker, "o.o.o.o.", 0.08}};
  s.padGain = 0.12;
  return music(s);
}

}  // namespace

const std::vector<SoundDef>& soundTable() {
  static const std::vector<SoundDef> table = {
      {"button_1", Kind::Effect, button1},   {"button_2", Kind::Effect, button2},
      {"button_4", Kind::Effect, button4},   {"button_5", Kind::Effect, button5},
      {"button_6", Kind::Effect, button6},   {"fanye", Kind::Effect, fanye},
      {"props_13", Kind::Effect, props13},   {"drawingMove", Kind::Loop, drawingMove},
      {"cover", Kind::Music, cover},         {"night", Kind::Music, night},
      {"normal", Kind::Music, normal},       {"delete", Kind::Effect, deleteSound},
      {"props_1", Kind::Effect, props1},     {"state", Kind::Loop, state},
      {"drive", Kind::Loop, drive},          {"fail2", Kind::Effect, fail2},
      {"win_color", Kind::Effect, winColor}, {"stars2", Kind::Effect, stars2},
      {"trumpet", Kind::Effect, trumpet},    {"bat", Kind::Loop, bat},
  };
  return table;
}

}  // namespace snd
