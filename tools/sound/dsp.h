// Building blocks of the sound generator: mono buffers, pitch, noise, envelopes, filters, reverb.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

int samples(double seconds);
double midiHz(double midi);
// "C4", "F#5", "Bb3" to a MIDI note number (A4 = 69); -1 for anything else.
int noteNumber(const std::string& name);

// xorshift32: the same seed gives the same noise on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float next();   // uniform in [-1, 1)
  double unit();  // uniform in [0, 1)

 private:
  uint32_t state_;
};

// Linear attack, exponential-ish decay to the sustain level, linear release after the gate.
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
  double at(double t, double gate) const;
  double length(double gate) const { return gate + release; }
};

// Topology-preserving state-variable filter; cutoff may change every sample.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  void set(double hz, double q);
  Out tick(double x);

 private:
  double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  void set(double hz);
  double low(double x);
  double high(double x) { return x - low(x); }

 private:
  double a_ = 0, z_ = 0;
};

// A small Schroeder room: parallel damped combs into series allpasses, wet signal only.
class Room {
 public:
  explicit Room(double size, double damping);
  double tick(double x);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    double store = 0;
  };
  struct Allpass {
    std::vector<float> line;
    size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<Allpass> passes_;
  double feedback_, damping_;
};

// Adds src into dst at offset; with wrap, what runs past the end comes back at the start, so a
// note sounding across the seam of a loop continues seamlessly.
void mixInto(Buffer& dst, const Buffer& src, long offset, double gain, bool wrap);

// Runs a stateful per-sample process over a loop twice and keeps the second pass: the filter
// state at the seam then matches what an endlessly repeating loop would have.
void processLoop(Buffer& loop, const std::function<double(double, size_t)>& process);
void processOnce(Buffer& buf, const std::function<double(double, size_t)>& process);

// Adds a room's reverb; a loop gets its tail wrapped onto its start.
void addRoom(Buffer& buf, double size, double damping, double wet, bool loop);

double peakDb(const Buffer& buf);
double rmsDb(const Buffer& buf);
void gainDb(Buffer& buf, double db);
void normalizePeak(Buffer& buf, double db);
void fadeOut(Buffer& buf, double seconds);
void trimSilence(Buffer& buf, double thresholdDb);

}  // namespace snd
