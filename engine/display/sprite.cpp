// Frame-sequence sprites and the ticker that moves every playing sprite on once a frame.
#include "engine/display/sprite.h"

#include <cmath>

#include "engine/runtime/internal.h"  // Required for: rt (the ticker's list lives in the run)

namespace eng {

// Plays sprites by elapsed time. play() enters a sprite in the run's playingSprites list,
// tickSprites advances what still plays while closing gaps in that list, and advance() works out
// the entry from the time since its start and shows it. The list holds weak pointers, so it keeps
// no sprite alive. Stopping only clears playing_; the next tick drops the entry.
void tickSprites(double nowMs) {
  auto& list = rt().playingSprites;
  size_t keep = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    auto o = list[i].lock();
    if (!o || o->removed()) continue;
    auto* s = static_cast<Sprite*>(o.get());
    if (!s->isPlaying()) continue;  // play() enters it again
    list[keep++] = list[i];
    s->advance(nowMs);
  }
  list.resize(keep);
}

namespace {

void enter(const std::shared_ptr<DisplayObject>& o) {
  auto& list = rt().playingSprites;
  // pause() leaves the entry listed until the next tick, so a play() before then finds it here and
  // adds no duplicate.
  for (auto& w : list)
    if (w.lock() == o) return;
  list.push_back(o);
}

}  // namespace

Sprite::Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences)
    : Image(Kind::Sprite), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  show();
}

void Sprite::setSequence(const std::string& name) {
  for (size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name == name) {
      seq_ = i;
      break;
    }
  }
  index_ = 1;
  playing_ = false;
  show();
}

void Sprite::play() {
  if (removed_ || numFrames() == 0) return;
  playing_ = true;
  needStart_ = true;
  auto self = weak_from_this().lock();
  if (self) enter(self);
}

void Sprite::pause() { playing_ = false; }

void Sprite::setFrame(int i) {
  int n = numFrames();
  if (n == 0) return;
  index_ = std::clamp(i, 1, n);
  // Makes the next advance() restart its clock from this entry; the old startMs_ would pull the
  // sprite back to where time had taken it.
  needStart_ = true;
  show();
}

int Sprite::numFrames() const {
  return sequences_.empty() ? 0 : static_cast<int>(sequences_[seq_].frames.size());
}

int Sprite::sheetFrame() const {
  if (numFrames() == 0) return 1;
  return sequences_[seq_].frames[size_t(index_) - 1];
}

const std::string& Sprite::sequence() const {
  static const std::string none;
  return sequences_.empty() ? none : sequences_[seq_].name;
}

void Sprite::advance(double nowMs) {
  if (!playing_) return;
  int n = numFrames();
  if (n == 0) return;
  if (needStart_) {
    startMs_ = nowMs;
    startIndex_ = index_;
    needStart_ = false;
  }
  const SpriteSequence& s = sequences_[seq_];
  // A sequence without a time steps one entry per frame of the loop.
  double entryMs = s.time > 0 ? s.time / n : 1000.0 / 60.0;
  // With 4 entries over 400 ms, started at entry 3, 250 ms gives 2 steps, pos 4 and so entry 1.
  // The 1e-9 saves a step that rounding left just short of whole.
  long steps = static_cast<long>(std::floor((nowMs - startMs_) / entryMs + 1e-9));
  if (steps < 0) steps = 0;
  long pos = (startIndex_ - 1) + steps;
  if (s.loopCount > 0 && pos >= long(s.loopCount) * n) {
    index_ = n;
    playing_ = false;
  } else {
    index_ = static_cast<int>(pos % n) + 1;
  }
  show();
}

void Sprite::show() {
  if (!sheet_) return;
  if (!showSheetFrame(*this, *sheet_, sheetFrame())) showSheetFrame(*this, *sheet_, 1);
}

std::shared_ptr<Sprite> newSprite(const ImageSheetPtr& sheet, std::vector<SpriteSequence> sequences,
                                  Group* parent) {
  auto s = std::make_shared<Sprite>(sheet, std::move(sequences));
  if (parent) parent->insert(s);
  return s;
}

}  // namespace eng
