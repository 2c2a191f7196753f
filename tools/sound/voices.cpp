// The generator's instruments.
#include "voices.h"

#include <algorithm>

namespace snd {

namespace {

// sin(w·i + phase) for i = 0, 1, 2...: a rotation a sample instead of a sine, which would take
// most of the generator's time; the rotation stays within 1e-9 of the sine over the longest note.
class Phasor {
 public:
  // Holds the sine and cosine of the current angle and of the step w, so next() needs only
  // multiplications and additions.
  Phasor(double w, double phase)
      : s_(std::sin(phase)), c_(std::cos(phase)), sw_(std::sin(w)), cw_(std::cos(w)) {}
  double next() {
    // The value is taken before the rotation, so the first sample is sin(phase) itself.
    const double out = s_;
    // Angle-addition step. The new sine waits in a local because the cosine update below still
    // needs the old one.
    const double s = s_ * cw_ + c_ * sw_;
    c_ = c_ * cw_ - s_ * sw_;
    s_ = s;
    return out;
  }

 private:
  double s_, c_, sw_, cw_;
};

}  // namespace

// Adds up one decaying sine per partial, then shapes the start of the sum with a single shared
// attack. Times are in seconds.
Buffer additive(double hz, const std::vector<Partial>& partials, double length, double attack) {
  Buffer out(static_cast<size_t>(samples(length)), 0.f);
  const int attackN = std::max(1, samples(attack));
  for (const auto& p : partials) {
    const double f = hz * p.ratio;
    // Partials near or above half the sample rate would fold back as false lower tones, so they
    // are dropped. At 44.1 kHz the limit is 19845 Hz, and the marimba's 9.2 partial vanishes for
    // notes above about 2157 Hz.
    if (f >= kRate * 0.45) continue;
    const double w = kTwoPi * f / kRate;
    // Per-sample factor that multiplies up to 1/e over decay seconds: a partial with decay 0.9 is
    // at about 37% after 0.9 s.
    const double fall = std::exp(-1.0 / (p.decay * kRate));
    double env = p.amp;
    Phasor sine(w, 0);
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] += static_cast<float>(env * sine.next());
      env *= fall;
    }
  }
  for (int i = 0; i < attackN && i < static_cast<int>(out.size()); ++i) {
    double u = static_cast<double>(i) / attackN;
    // Smoothstep from 0 to 1, flat at both ends, so the attack joins the sustained part without a
    // corner.
    out[i] *= static_cast<float>(u * u * (3 - 2 * u));
  }
  return out;
}

namespace {

// Gentle end so that a note cut at its gate never clicks.
void releaseAt(Buffer& b, double gate, double release) {
  const size_t start = std::min(b.size(), static_cast<size_t>(samples(gate)));
  const size_t n = static_cast<size_t>(samples(release));
  for (size_t i = start; i < b.size(); ++i) {
    double u = static_cast<double>(i - start) / std::max<size_t>(n, 1);
    b[i] *= u >= 1 ? 0.f : static_cast<float>(0.5 + 0.5 * std::cos(kPi * u));
  }
  // Drops the silence after the fade; the min keeps resize from lengthening a buffer that ends
  // sooner.
  b.resize(std::min(b.size(), start + n));
}

Buffer celesta(double hz, double gate, double vel) {
  // Leaves room for the release below: a gate of 0.5 renders 1.7 s and fades from 1.4 to 1.7.
  const double len = std::min(gate + 1.2, 2.4);
  Buffer b = additive(
      hz, {{1, 1.0, 0.9}, {2, 0.28, 0.35}, {3, 0.09, 0.2}, {4.2, 0.05, 0.08}, {0.5, 0.06, 0.5}},
      len, 0.004);
  releaseAt(b, gate + 0.9, 0.3);
  for (auto& v : b) v *= static_cast<float>(vel);
  return b;
}

Buffer marimba(double hz, double gate, double vel) {
  const double len = std::min(gate + 0.5, 1.4);
  Buffer b = additive(hz, {{1, 1.0, 0.45}, {3.93, 0.18, 0.06}, {9.2, 0.04, 0.02}}, len, 0.003);
  releaseAt(b, gate + 0.3, 0.2);
  for (auto& v : b) v *= static_cast<float>(vel);
  return b;
}

Buffer pizz(double hz, double gate, double vel) {
  std::vector<Partial> ps;
  // Higher harmonics start weaker and die sooner: the second has amplitude 0.33 and decay 0.25 s.
  for (int k = 1; k <= 7; ++k) ps.push_back({double(k), 1.0 / std::pow(k, 1.6), 0.5 / k});
  Buffer b = additive(hz, ps, gate + 0.12, 0.006);
  releaseAt(b, gate, 0.1);
  for (auto& v : b) v *= static_cast<float>(vel);
  return b;
}

Buffer harp(double hz, double gate, double vel) {
  Buffer b = additive(hz, {{1, 1.0, 0.6}, {2, 0.35, 0.25}, {3, 0.12, 0.12}, {4, 0.05, 0.06}},
                      std::min(gate + 0.6, 1.5), 0.003);
  releaseAt(b, gate + 0.4, 0.2);
  for (auto& v : b) v *= static_cast<float>(vel);
  return b;
}

// Detuned soft saws through a low-pass whose cutoff breathes with the envelope.
Buffer pad(double hz, double gate, double vel, bool vowel) {
  Adsr env{vowel ? 0.12 : 0.35, 0.6, 0.8, vowel ? 0.35 : 0.7};
  Buffer b(static_cast<size_t>(samples(env.length(gate))), 0.f);
  // Relative offsets whose slow beating thickens the tone: at 440 Hz the copies lie at 438.24, 440
  // and 441.98 Hz.
  const double detune[] = {-0.004, 0.0, 0.0045};
  for (double d : detune) {
    const double f = hz * (1 + d);
    // High notes get fewer harmonics, keeping each below 0.4 of the sample rate: at 44.1 kHz a
    // 3000 Hz copy gets five.
    const int harmonics = std::min(6, static_cast<int>(kRate * 0.4 / f));
    for (int k = 1; k <= harmonics; ++k) {
      const double amp = 1.0 / (k * k);
      const double w = kTwoPi * f * k / kRate;
      // A different starting phase for each harmonic keeps them from all rising from zero
      // together.
      Phasor sine(w, k);
      for (size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(amp * sine.next());
    }
  }
  Svf lp, f1, f2;
  lp.set(hz * 3.0, 0.6);
  f1.set(700, 4.0);
  f2.set(1100, 4.0);
  const double vib = kTwoPi * 5.0 / kRate;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double x = b[i];
    double y;
    if (vowel) {
      double wob = 1 + 0.004 * std::sin(vib * i);
      // The two bands stay at 700 and 1100 Hz whatever the note, which gives the vowel colour,
      // while the low-pass follows the pitch. The wobble changes the level entering the first
      // band, not the pitch.
      y = 0.6 * f1.tick(x * wob).band + 0.35 * f2.tick(x).band + 0.15 * lp.tick(x).low;
    } else {
      y = lp.tick(x).low;
    }
    b[i] = static_cast<float>(y * env.at(t, gate) * vel * 0.33);
  }
  return b;
}

Buffer kick(double vel) {
  Buffer b(static_cast<size_t>(samples(0.22)), 0.f);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 48 + 70 * std::exp(-t / 0.03);
    // The frequency falls from 118 Hz towards 48, so phase is accumulated sample by sample;
    // multiplying the current frequency by t would give the wrong pitch during the sweep.
    phase += kTwoPi * f / kRate;
    double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.07);
    b[i] = static_cast<float>(std::sin(phase) * env * vel);
  }
  return b;
}

Buffer shaker(double vel, uint32_t seed) {
  Noise n(seed);
  Svf hp;
  hp.set(6500, 0.7);
  Buffer b(static_cast<size_t>(samples(0.07)), 0.f);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / 0.008) * std::exp(-t / 0.018);
    // Takes the band output, so the noise is centred on 6500 Hz.
    b[i] = static_cast<float>(hp.tick(n.next()).band * env * vel * 0.7);
  }
  return b;
}

Buffer tock(double hz, double vel, uint32_t seed) {
  Buffer b = additive(hz, {{1, 1.0, 0.035}, {2.7, 0.35, 0.015}}, 0.12, 0.0015);
  Noise n(seed);
  Svf bp;
  bp.set(hz * 2, 2.0);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The noise needs its own 1.5 ms ramp because additive has already applied its attack to the
    // tone.
    b[i] += static_cast<float>(bp.tick(n.next()).band * 0.5 * std::min(1.0, t / 0.0015) *
                               std::exp(-t / 0.006));
    b[i] *= static_cast<float>(vel);
  }
  return b;
}

}  // namespace

// Kick, shaker and tock have fixed lengths and ignore gate; seed reaches only the shaker and tock.
Buffer renderNote(Voice voice, double hz, double gate, double velocity, uint32_t seed) {
  switch (voice) {
    case Voice::Celesta:
      return celesta(hz, gate, velocity);
    case Voice::Marimba:
      return marimba(hz, gate, velocity);
    case Voice::Pizz:
      return pizz(hz, gate, velocity);
    case Voice::Pad:
      return pad(hz, gate, velocity, false);
    case Voice::Harp:
      return harp(hz, gate, velocity);
    case Voice::Ooh:
      return pad(hz, gate, velocity, true);
    case Voice::Kick:
      return kick(velocity);
    case Voice::Shaker:
      return shaker(velocity, seed);
    case Voice::Tock:
      // A tock without a positive pitch falls back to 900 Hz.
      return tock(hz > 0 ? hz : 900, velocity, seed);
  }
  // Reached only by a value outside the enum, which yields an empty buffer.
  return {};
}

}  // namespace snd
