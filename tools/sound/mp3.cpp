// MP3 encoding through LAME.
#include "mp3.h"

#include <lame/lame.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace snd {
namespace {

// How much of the loop's far side the encoder sees beyond each seam.
constexpr int kLoopContext = 1152;

// CRC-16 with the reflected 0x8005 polynomial, as the LAME tag uses for itself.
uint16_t tagCrc(const unsigned char* data, size_t n) {
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

// Adds extra samples to the encoder delay and padding that the LAME tag announces.
bool widenTagTrim(std::vector<unsigned char>& tag, int extra) {
  // Searches for the marker because its offset depends on the frame's header and side information.
  size_t xing = 0;
  for (; xing + 4 < tag.size(); ++xing) {
    if (!std::memcmp(&tag[xing], "Info", 4) || !std::memcmp(&tag[xing], "Xing", 4)) break;
  }
  // Also catches a search that found nothing, since xing then stops within four bytes of the end.
  if (xing + 8 >= tag.size()) return false;
  const unsigned flags = tag[xing + 7];
  // Each flag bit announces an optional field before the LAME part; with all four set it starts
  // 120 bytes after the marker.
  size_t ext = xing + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) +
               (flags & 8 ? 4 : 0);
  if (ext + 36 > tag.size() || std::memcmp(&tag[ext], "LAME", 4)) return false;
  const size_t crcAt = ext + 34;
  // A matching checksum confirms that the offsets are right before anything is changed.
  if (tagCrc(tag.data(), crcAt) != ((tag[crcAt] << 8) | tag[crcAt + 1])) return false;
  unsigned char* trim = &tag[ext + 21];
  // Delay and padding are 12 bits each, packed into three bytes. 24 03 00 means 576 and 768;
  // adding 1152 gives 1728 and 1920, stored as 6C 07 80.
  const int delay = ((trim[0] << 4) | (trim[1] >> 4)) + extra;
  const int padding = (((trim[1] & 0x0F) << 8) | trim[2]) + extra;
  if (delay > 0xFFF || padding > 0xFFF) return false;
  trim[0] = static_cast<unsigned char>(delay >> 4);
  trim[1] = static_cast<unsigned char>(((delay & 0x0F) << 4) | (padding >> 8));
  trim[2] = static_cast<unsigned char>(padding & 0xFF);
  // The trim bytes lie inside the checksummed range, so the checksum must be renewed after them.
  const uint16_t crc = tagCrc(tag.data(), crcAt);
  tag[crcAt] = static_cast<unsigned char>(crc >> 8);
  tag[crcAt + 1] = static_cast<unsigned char>(crc & 0xFF);
  return true;
}

}  // namespace

// Encodes the whole buffer in memory and opens the file only once the tag is complete, so an
// encoding failure leaves an existing file untouched. For a loop, real audio from across the seam
// surrounds the signal, and the tag tells the decoder to cut it off again.
bool writeMp3(const std::string& path, const Buffer& source, int vbrQuality, bool loop) {
  Buffer pcm;
  if (loop && !source.empty()) {
    const long n = static_cast<long>(source.size());
    pcm.reserve(source.size() + 2 * kLoopContext);
    // The double remainder keeps the index in range for negative i and for loops shorter than the
    // context: with n = 1000, i = -1152 reads sample 848.
    for (long i = -kLoopContext; i < n + kLoopContext; ++i)
      pcm.push_back(source[((i % n) + n) % n]);
  } else {
    pcm = source;
  }
  lame_global_flags* lame = lame_init();
  if (!lame) return false;
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, kRate);
  lame_set_out_samplerate(lame, kRate);
  lame_set_mode(lame, MONO);
  lame_set_VBR(lame, vbr_default);
  lame_set_VBR_quality(lame, static_cast<float>(vbrQuality));
  lame_set_quality(lame, 2);
  lame_set_bWriteVbrTag(lame, 1);
  // An ID3 tag in front would shift the placeholder frame, which is overwritten below from byte 0.
  lame_set_write_id3tag_automatic(lame, 0);
  if (lame_init_params(lame) < 0) {
    std::fprintf(stderr, "sound_gen: LAME refused its settings for %s\n", path.c_str());
    lame_close(lame);
    return false;
  }

  std::vector<unsigned char> out;
  std::vector<unsigned char> chunk;
  const size_t block = 8192;
  for (size_t at = 0; at < pcm.size(); at += block) {
    const int n = static_cast<int>(std::min(block, pcm.size() - at));
    // LAME's documented worst case for n samples; the flush needs the constant part alone.
    chunk.resize(static_cast<size_t>(1.25 * n + 7200));
    const int got = lame_encode_buffer_ieee_float(lame, pcm.data() + at, nullptr, n, chunk.data(),
                                                  static_cast<int>(chunk.size()));
    if (got < 0) {
      std::fprintf(stderr, "sound_gen: LAME failed (%d) on %s\n", got, path.c_str());
      lame_close(lame);
      return false;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
  }
  chunk.resize(7200);
  // Flushing must precede fetching the tag, which describes the finished stream.
  const int tail = lame_encode_flush(lame, chunk.data(), static_cast<int>(chunk.size()));
  if (tail > 0) out.insert(out.end(), chunk.begin(), chunk.begin() + tail);

  // The first frame LAME wrote is a placeholder for the tag, which is only known now.
  std::vector<unsigned char> tag(4096);
  // The tag comes from the encoder's state, so it has to be fetched before lame_close.
  const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
  lame_close(lame);
  tag.resize(tagSize);
  // A tag longer than the stream would make the copy below run past the end of out.
  if (tagSize == 0 || tagSize > out.size()) {
    std::fprintf(stderr, "sound_gen: no LAME tag for %s\n", path.c_str());
    return false;
  }
  if (loop && !widenTagTrim(tag, kLoopContext)) {
    std::fprintf(stderr, "sound_gen: cannot set the loop trim of %s\n", path.c_str());
    return false;
  }
  std::copy(tag.begin(), tag.begin() + tagSize, out.begin());

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "sound_gen: cannot write %s\n", path.c_str());
    return false;
  }
  // Buffered data may only reach the disk on closing, so success needs both the full write and a
  // clean fclose.
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace snd
