// Building blocks of the sound generator.
#include "dsp.h"

#include <algorithm>

namespace snd {

// Converts times and note names, makes noise and envelopes, and filters, mixes, levels and trims
// mono buffers in place. Noise, Svf, OnePole and Room carry state from one sample to the next, so
// each signal needs its own object, fed in order. The low outputs of both filters stay at zero
// until set() has supplied coefficients. Buffer-wide helpers either run a process once, or run it
// over a loop twice so that the state at the seam is already settled.
int samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

int noteNumber(const std::string& name) {
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int n = kSteps[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    n++, i++;
  else if (name[i] == 'b')
    n--, i++;
  // One octave digit is required. "Bb3" gives step 11 - 1 = 10 and 12 * 4 + 10 = 58; "Cb4" has
  // step -1 and correctly lands on 59, the B below.
  if (i >= name.size() || name[i] < '0' || name[i] > '9') return -1;
  int octave = name[i] - '0';
  return 12 * (octave + 1) + n;
}

float Noise::next() { return static_cast<float>(unit() * 2.0 - 1.0); }

double Noise::unit() {
  // A zero state would stay zero for good, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Keeps the top 24 bits and divides by 2^24, so the result stays below 1.
  return (state_ >> 8) * (1.0 / 16777216.0);
}

double Adsr::at(double t, double gate) const {
  auto held = [&](double u) {
    if (u < 0) return 0.0;
    if (u < attack) return u / attack;
    double v = u - attack;
    return sustain + (1.0 - sustain) * std::exp(-v / std::max(decay, 1e-4));
  };
  if (t < gate) return held(t);
  // The release falls from wherever the envelope stood at the gate, so a note let go during its
  // attack does not jump: attack 0.01 and gate 0.005 release from 0.5.
  double level = held(gate);
  double r = t - gate;
  return r >= release ? 0.0 : level * (1.0 - r / release);
}

void Svf::set(double hz, double q) {
  // Staying below half the sample rate keeps the tangent finite and positive.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  g_ = std::tan(kPi * hz / kRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

Svf::Out Svf::tick(double x) {
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Both integrator states are updated only after v1 and v2 have been computed from the old ones.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

void OnePole::set(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }

double OnePole::low(double x) {
  z_ += a_ * (x - z_);
  return z_;
}

// Sizes from 0 to 1 give a feedback of 0.7 to 0.98; it must stay below 1 or the combs would never
// die away.
Room::Room(double size, double damping) : feedback_(0.7 + 0.28 * size), damping_(damping) {
  for (int len : {1116, 1188, 1277, 1356, 1422, 1491}) combs_.push_back({Buffer(len, 0.f)});
  for (int len : {556, 441, 341}) passes_.push_back({Buffer(len, 0.f)});
}

double Room::tick(double x) {
  double sum = 0;
  for (auto& c : combs_) {
    double out = c.line[c.pos];
    c.store = out * (1 - damping_) + c.store * damping_;
    c.line[c.pos] = static_cast<float>(x * 0.015 + c.store * feedback_);
    c.pos = (c.pos + 1) % c.line.size();
    sum += out;
  }
  for (auto& a : passes_) {
    double delayed = a.line[a.pos];
    a.line[a.pos] = static_cast<float>(sum + delayed * 0.5);
    a.pos = (a.pos + 1) % a.line.size();
    sum = delayed - sum;
  }
  return sum;
}

void mixInto(Buffer& dst, const Buffer& src, long offset, double gain, bool wrap) {
  const long n = static_cast<long>(dst.size());
  if (n == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    long j = offset + static_cast<long>(i);
    if (wrap) {
      // The remainder of a negative number is negative in C++: with n = 100, position -3 becomes
      // 97.
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    dst[j] += static_cast<float>(src[i] * gain);
  }
}

void processLoop(Buffer& loop, const std::function<double(double, size_t)>& process) {
  for (size_t i = 0; i < loop.size(); ++i) process(loop[i], i);
  for (size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<float>(process(loop[i], i));
}

void processOnce(Buffer& buf, const std::function<double(double, size_t)>& process) {
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<float>(process(buf[i], i));
}

void addRoom(Buffer& buf, double size, double damping, double wet, bool loop) {
  Room room(size, damping);
  if (loop) {
    Buffer dry = buf;
    // This pass only fills the delay lines, so the second starts with the loop's own tail ringing.
    for (float v : dry) room.tick(v);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += static_cast<float>(wet * room.tick(dry[i]));
    return;
  }
  // The added silence gives the reverb time to ring out: size 0.3 adds 1.25 s, or 55125 samples.
  size_t tail = static_cast<size_t>(samples(0.8 + 1.5 * size));
  buf.resize(buf.size() + tail, 0.f);
  for (auto& v : buf) v += static_cast<float>(wet * room.tick(v));
}

double peakDb(const Buffer& buf) {
  // The floor makes an empty or silent buffer read -180 dB instead of minus infinity; rmsDb has
  // the same floor.
  double p = 1e-9;
  for (float v : buf) p = std::max(p, static_cast<double>(std::fabs(v)));
  return 20 * std::log10(p);
}

double rmsDb(const Buffer& buf) {
  double s = 0;
  for (float v : buf) s += static_cast<double>(v) * v;
  return 10 * std::log10(std::max(s / std::max<size_t>(buf.size(), 1), 1e-18));
}

void gainDb(Buffer& buf, double db) {
  const double g = std::pow(10.0, db / 20.0);
  for (auto& v : buf) v = static_cast<float>(v * g);
}

void normalizePeak(Buffer& buf, double db) { gainDb(buf, db - peakDb(buf)); }

void fadeOut(Buffer& buf, double seconds) {
  const size_t n = std::min(buf.size(), static_cast<size_t>(samples(seconds)));
  for (size_t i = 0; i < n; ++i) {
    // u stays strictly between 0 and 1: three samples get gains of about 0.85, 0.5 and 0.15.
    double u = static_cast<double>(i + 1) / (n + 1);
    buf[buf.size() - n + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * u));
  }
}

void trimSilence(Buffer& buf, double thresholdDb) {
  const double limit = std::pow(10.0, thresholdDb / 20.0);
  // Ends one past the last sample that reaches the limit; a wholly quiet buffer becomes empty.
  size_t end = buf.size();
  while (end > 0 && std::fabs(buf[end - 1]) < limit) --end;
  buf.resize(end);
}

}  // namespace snd
