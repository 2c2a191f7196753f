// Frame-sequence sprites: pictures that step through frames of an image sheet over time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/media/image_sheet.h"

namespace eng {

struct SpriteSequence {
  std::string name;
  std::vector<int> frames;  // sheet frame numbers, from 1, in showing order
  double time = 0;          // ms for one pass through `frames`
  int loopCount = 0;        // passes before stopping on the last entry; 0 = for ever
};

// Advanced once a frame by the frame loop, after the enter-frame listeners.
class Sprite : public Image {
 public:
  Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);

  // Selects a sequence by name (unknown names keep the current one), shows its first entry, stops.
  void setSequence(const std::string& name);
  void play();
  void pause();
  // Shows entry i (from 1, clamped) of the current sequence; a playing sprite goes on from there.
  void setFrame(int i);
  bool isPlaying() const { return playing_; }
  int frame() const { return index_; }  // current entry of the sequence, from 1
  int numFrames() const;                // entries in the current sequence
  int sheetFrame() const;               // sheet frame number shown
  const std::string& sequence() const;
  const ImageSheetPtr& sheet() const { return sheet_; }
  const std::vector<SpriteSequence>& sequences() const { return sequences_; }

  // Moves the animation to time `nowMs` (called by the frame loop; tests may call it directly).
  void advance(double nowMs);

 private:
  void show();
  ImageSheetPtr sheet_;
  std::vector<SpriteSequence> sequences_;
  size_t seq_ = 0;
  int index_ = 1;
  bool playing_ = false;
  double startMs_ = 0;  // time at which entry 1 of pass 0 would have begun
  bool needStart_ = false;
  int startIndex_ = 1;
};

// A sprite at (0, 0) showing the first entry of its first sequence, not playing.
std::shared_ptr<Sprite> newSprite(const ImageSheetPtr& sheet, std::vector<SpriteSequence> sequences,
                                  Group* parent = nullptr);

}  // namespace eng
