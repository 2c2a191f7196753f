// Channels without sound: every play, pass, loop, fade and pause is tracked against frame time,
// so headless runs and silent machines behave the same from one run to the next.
#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "engine/audio/backend.h"

namespace eng::audio {
namespace {

// What a pass lasts when the file's length cannot be read from it.
constexpr double kUnknownLengthMs = 1000;

// One channel's state. Idle means active is false and sound is null, which is what clear brings
// about; volume is the one field clear leaves as it was, since start sets it for each new play.
struct Channel {
  SoundHandle sound;
  bool active = false, paused = false;
  double pos = 0;
  int loopsLeft = 0;
  double remaining = -1;  // duration still allowed; < 0: no limit
  double volume = 1;
  double fadeMs = 0, fadeElapsed = 0, fadeFrom = 1, fadeTo = 1;
  bool stopAfterFade = false;

  // Moves in a straight line from fadeFrom to fadeTo: a 1000 ms fade-in that is 250 ms along gives
  // 0.25. With no fade running it gives fadeTo, so fadeTo must hold the resting level.
  double gain() const {
    if (fadeMs <= 0) return fadeTo;
    double t = std::min(1.0, fadeElapsed / fadeMs);
    return fadeFrom + (fadeTo - fadeFrom) * t;
  }
  void clear() {
    sound.reset();
    active = paused = false;
    pos = 0;
    loopsLeft = 0;
    remaining = -1;
    fadeMs = fadeElapsed = 0;
    fadeFrom = fadeTo = 1;
    stopAfterFade = false;
  }
};

class VirtualBackend : public Backend {
 public:
  const char* name() const override { return "virtual"; }

  SoundHandle load(const std::string& path, bool stream) override {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    auto s = std::make_shared<Sound>();
    s->path = path;
    s->stream = stream;
    double len = probeLengthMs(path);
    s->lengthMs = len > 0 ? len : kUnknownLengthMs;
    return s;
  }

  void start(int ch, const SoundHandle& s, const PlayOptions& o, double volume) override {
    Channel& c = at(ch);
    c.clear();
    c.sound = s;
    c.active = true;
    c.loopsLeft = o.loops < 0 ? -1 : o.loops;
    // Any negative duration becomes -1, no limit, while 0 is a limit already used up and leaves
    // the channel idle at the end of this method.
    c.remaining = o.durationMs >= 0 ? o.durationMs : -1;
    c.volume = volume;
    if (o.fadeinMs > 0) {
      c.fadeMs = o.fadeinMs;
      c.fadeFrom = 0;
      c.fadeTo = 1;
    }
    if (c.remaining == 0) c.clear();
  }

  void stop(int ch) override { at(ch).clear(); }
  void pause(int ch) override {
    if (at(ch).active) at(ch).paused = true;
  }
  void resume(int ch) override { at(ch).paused = false; }

  void fadeOut(int ch, double ms) override {
    Channel& c = at(ch);
    if (!c.active) return;
    if (ms <= 0) {
      c.clear();
      return;
    }
    // Read the present gain before the fade fields change, so a fade-out that cuts into a fade-in
    // goes on from the level reached (0.4, say) instead of jumping to 1.
    c.fadeFrom = c.gain();
    c.fadeTo = 0;
    c.fadeMs = ms;
    c.fadeElapsed = 0;
    c.stopAfterFade = true;
  }

  void setVolume(int ch, double volume) override { at(ch).volume = volume; }
  bool active(int ch) override { return at(ch).active; }
  bool paused(int ch) override { return at(ch).active && at(ch).paused; }

  void update(double dtMs) override {
    if (dtMs <= 0) return;
    for (Channel& c : channels_) {
      // A paused channel skips everything below, so its position, its fade and its remaining
      // duration all stand still.
      if (!c.active || c.paused) continue;
      if (c.fadeMs > 0) {
        c.fadeElapsed += dtMs;
        if (c.fadeElapsed >= c.fadeMs) {
          if (c.stopAfterFade) {
            c.clear();
            continue;
          }
          c.fadeFrom = c.fadeTo;
          c.fadeMs = c.fadeElapsed = 0;
        }
      }
      if (c.remaining >= 0) {
        c.remaining -= dtMs;
        // Clearing at 0 or below also keeps a spent limit from staying negative, which would read
        // as no limit on the next update.
        if (c.remaining <= 0) {
          c.clear();
          continue;
        }
      }
      double len = c.sound->lengthMs > 0 ? c.sound->lengthMs : kUnknownLengthMs;
      c.pos += dtMs;
      // One long frame can cover several passes, hence a loop. With len 1000, pos 900, loopsLeft 1
      // and dtMs 1200, pos becomes 2100, one loop is spent leaving 1100, and the next turn ends
      // the sound. A loopsLeft of -1 is never counted down.
      while (c.pos >= len) {
        if (c.loopsLeft == 0) {
          c.clear();
          break;
        }
        if (c.loopsLeft > 0) --c.loopsLeft;
        c.pos -= len;
      }
    }
  }

  ChannelInfo info(int ch) override {
    const Channel& c = at(ch);
    ChannelInfo i;
    i.active = c.active;
    i.paused = c.active && c.paused;
    i.sound = c.sound;
    i.volume = c.volume;
    i.fadeGain = c.active ? c.gain() : 1;
    i.fadingOut = c.active && c.stopAfterFade;
    i.positionMs = c.active ? c.pos : -1;
    i.loopsLeft = c.loopsLeft;
    return i;
  }

 private:
  // Channels are numbered from 1, and ch must lie in 1..kChannels because the index is not checked
  // here.
  Channel& at(int ch) { return channels_[size_t(ch - 1)]; }
  std::array<Channel, kChannels> channels_;
};

}  // namespace

std::unique_ptr<Backend> newVirtualBackend() { return std::make_unique<VirtualBackend>(); }

}  // namespace eng::audio
