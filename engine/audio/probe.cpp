// Sound lengths read from MP3 frame headers or a WAV header, without a device or a decoder.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/backend.h"

namespace eng::audio {
namespace {

// Works out how long a sound lasts by adding up its frames or chunks, never decoding audio.
// probeLengthMs reads the whole file into memory and picks the WAV path by its RIFF and WAVE
// marks; everything else is tried as MP3. The MP3 path skips a leading ID3 tag, looks for a
// believable first frame, then hops from header to header counting samples. A negative result
// means that no length was found.
struct FrameHeader {
  int bytes = 0;
  int samples = 0;
  int sampleRate = 0;
  int sideInfo = 0;  // bytes of side information after the header (Layer III)
};

// Reads four bytes at p, so callers check that pos + 4 fits first. On false, out may be partly
// filled.
bool parseHeader(const uint8_t* p, FrameHeader& out) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
  int bitrateIndex = (p[2] >> 4) & 15;
  int rateIndex = (p[2] >> 2) & 3;
  int padding = (p[2] >> 1) & 1;
  bool mono = ((p[3] >> 6) & 3) == 3;
  // Turns away reserved values and the free-format bitrate, whose frame size the header does not
  // give.
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return false;
  static const int kBitrates[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG1 I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG1 II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG1 III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG2 I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG2 II, III
  };
  static const int kRates[3] = {44100, 48000, 32000};
  bool mpeg1 = version == 3;
  int table = mpeg1 ? (3 - layer) : (layer == 3 ? 3 : 4);
  int bitrate = kBitrates[table][bitrateIndex] * 1000;
  // MPEG2 halves the MPEG1 rates and 2.5 quarters them: 44100 becomes 22050 or 11025.
  int rate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
  if (layer == 3) {
    out.samples = 384;
    out.bytes = (12 * bitrate / rate + padding) * 4;
  } else if (layer == 2 || mpeg1) {
    out.samples = 1152;
    // 128 kbit/s at 44100 Hz gives 417 bytes, or 418 with padding.
    out.bytes = 144 * bitrate / rate + padding;
  } else {
    out.samples = 576;
    out.bytes = 72 * bitrate / rate + padding;
  }
  out.sampleRate = rate;
  out.sideInfo = layer != 1 ? 0 : (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  // A frame longer than its header also guarantees that the walk in mp3Length moves forward.
  return out.bytes > 4;
}

// The LAME extension after a Xing or Info tag stores the encoder's delay and padding in samples.
uint64_t encoderTrim(const std::vector<uint8_t>& d, size_t tag) {
  if (tag + 8 > d.size()) return 0;
  uint32_t flags = uint32_t(d[tag + 4]) << 24 | uint32_t(d[tag + 5]) << 16 |
                   uint32_t(d[tag + 6]) << 8 | uint32_t(d[tag + 7]);
  // Each flag bit announces an optional field before the extension; with all four set it starts
  // 120 bytes after the tag.
  size_t at = tag + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) +
              ((flags & 8) ? 4 : 0);
  if (at + 24 > d.size() || std::string(d.begin() + long(at), d.begin() + long(at) + 4) != "LAME")
    return 0;
  const uint8_t* t = &d[at + 21];
  // Two 12-bit numbers share three bytes: 24 04 50 in hex gives a delay of 576 and a padding of
  // 1104.
  uint64_t delay = (uint64_t(t[0]) << 4) | (t[1] >> 4);
  uint64_t padding = (uint64_t(t[1] & 0x0F) << 8) | t[2];
  return delay + padding;
}

double mp3Length(const std::vector<uint8_t>& d) {
  size_t pos = 0;
  if (d.size() >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3') {
    // ID3 sizes carry seven bits per byte, so the bytes 0 0 2 1 mean 257.
    size_t size = (size_t(d[6] & 0x7F) << 21) | (size_t(d[7] & 0x7F) << 14) |
                  (size_t(d[8] & 0x7F) << 7) | size_t(d[9] & 0x7F);
    pos = 10 + size + ((d[5] & 0x10) ? 10 : 0);
  }
  FrameHeader h;
  // Find the first frame whose successor also starts with a header, so stray sync bits in a tag
  // are not taken for audio.
  size_t limit = std::min(d.size(), pos + 65536);
  for (; pos + 4 <= limit; ++pos) {
    if (!parseHeader(&d[pos], h)) continue;
    size_t next = pos + size_t(h.bytes);
    FrameHeader h2;
    // A frame too close to the end of the file to have a successor is accepted on its own header.
    if (next + 4 > d.size() || parseHeader(&d[next], h2)) break;
  }
  if (pos + 4 > limit) return -1;

  // Whole samples per rate, so a file of whole milliseconds gives exactly that many.
  double seconds = 0;
  uint64_t samples = 0;
  uint64_t trimmed = 0;  // encoder delay and padding, which decoders drop
  int rate = 0;
  bool first = true;
  while (pos + 4 <= d.size() && parseHeader(&d[pos], h)) {
    // A last frame that is cut off is not counted.
    if (pos + size_t(h.bytes) > d.size()) break;
    bool tagFrame = false;
    if (first) {
      size_t tag = pos + 4 + size_t(h.sideInfo);
      if (tag + 4 <= d.size()) {
        std::string id(d.begin() + long(tag), d.begin() + long(tag) + 4);
        // A tag frame looks like audio but holds only information, so its samples stay out of the
        // total.
        tagFrame = id == "Xing" || id == "Info" || id == "VBRI";
        if (id == "Xing" || id == "Info") trimmed = encoderTrim(d, tag);
      }
      first = false;
    }
    if (!tagFrame) {
      // When the rate changes, the samples so far are turned into seconds at the old rate before
      // counting starts again.
      if (h.sampleRate != rate && samples > 0) {
        seconds += double(samples) / rate;
        samples = 0;
      }
      rate = h.sampleRate;
      samples += uint64_t(h.samples);
    }
    pos += size_t(h.bytes);
  }
  // The check keeps the unsigned subtraction from wrapping. 100 frames of 1152 samples less 1680
  // leave 113520, which at 48000 Hz is exactly 2365 ms.
  if (samples > trimmed) samples -= trimmed;
  double ms = seconds * 1000.0 + (samples > 0 ? double(samples) * 1000.0 / rate : 0);
  return ms > 0 ? ms : -1;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t i) {
  return uint32_t(d[i]) | uint32_t(d[i + 1]) << 8 | uint32_t(d[i + 2]) << 16 |
         uint32_t(d[i + 3]) << 24;
}

double wavLength(const std::vector<uint8_t>& d) {
  uint32_t byteRate = 0;
  // Chunks begin after the 12 bytes of RIFF, size and WAVE.
  for (size_t pos = 12; pos + 8 <= d.size();) {
    std::string id(d.begin() + long(pos), d.begin() + long(pos) + 4);
    uint32_t size = le32(d, pos + 4);
    // The byte rate sits 8 bytes into the chunk's body. It has to be known by the time the data
    // chunk turns up.
    if (id == "fmt " && pos + 20 <= d.size()) byteRate = le32(d, pos + 16);
    if (id == "data") {
      if (byteRate == 0) return -1;
      // A header may declare more data than the file holds, so only the bytes present count.
      uint64_t avail = d.size() - (pos + 8);
      return double(std::min<uint64_t>(size, avail)) * 1000.0 / byteRate;
    }
    // Chunks are padded to an even size: one of 5 bytes takes up 14 with its header.
    pos += 8 + size + (size & 1);
  }
  return -1;
}

}  // namespace

double probeLengthMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() >= 12 && std::string(d.begin(), d.begin() + 4) == "RIFF" &&
      std::string(d.begin() + 8, d.begin() + 12) == "WAVE")
    return wavLength(d);
  return mp3Length(d);
}

}  // namespace eng::audio
