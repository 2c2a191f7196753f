// Sound files written for the tests: MP3 frames of a known length, WAV and garbage.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

// MPEG-1 Layer III, 32 kHz, 128 kbit/s, mono: 576-byte frames of 36 ms each.
// With infoFrame, a leading tag frame; trim > 0 adds the encoder's delay + padding in samples.
inline std::vector<uint8_t> mp3Frames(int frames, bool infoFrame = false, bool id3 = false,
                                      int delay = 0, int padding = 0) {
  std::vector<uint8_t> d;
  if (id3) {
    // The last byte, 20, counts the zero bytes added next and not these ten, so a reader skips 30
    // bytes in all.
    const uint8_t tag[10] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    d.insert(d.end(), tag, tag + 10);
    d.insert(d.end(), 20, 0);
  }
  // The tag frame is extra: ten frames with it make 11 * 576 = 6336 bytes.
  for (int i = 0; i < frames + (infoFrame ? 1 : 0); ++i) {
    size_t at = d.size();
    d.resize(at + 576, 0);
    d[at] = 0xFF;
    d[at + 1] = 0xFB;
    d[at + 2] = 0x98;
    d[at + 3] = 0xC0;
    if (infoFrame && i == 0) {
      const char* id = "Info";
      // Past the 4-byte header and the 17 bytes of side information of a mono MPEG-1 frame.
      size_t tag = at + 4 + 17;
      for (int k = 0; k < 4; ++k) d[tag + size_t(k)] = uint8_t(id[k]);
      if (delay || padding) {
        const char* lame = "LAME3.100";
        for (int k = 0; k < 9; ++k) d[tag + 8 + size_t(k)] = uint8_t(lame[k]);
        // Two 12-bit numbers share three bytes: delay 576 and padding 1000 become 24 03 E8 in hex.
        // Both must stay below 4096 to fit.
        d[tag + 8 + 21] = uint8_t(delay >> 4);
        d[tag + 8 + 22] = uint8_t((delay & 15) << 4 | padding >> 8);
        d[tag + 8 + 23] = uint8_t(padding & 255);
      }
    }
  }
  return d;
}

// 8 kHz mono 16-bit PCM.
inline std::vector<uint8_t> wav(uint32_t dataBytes) {
  std::vector<uint8_t> d;
  // Lowest byte first, whatever the machine's own order.
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) d.push_back(uint8_t(v >> (8 * k)));
  };
  auto put16 = [&](uint16_t v) {
    d.push_back(uint8_t(v));
    d.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) { d.insert(d.end(), t, t + 4); };
  tag("RIFF");
  // 36 header bytes follow this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data chunk's
  // head.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(8000);
  // Bytes per second, 8000 samples of 2 bytes, so wav(16000) lasts one second.
  put32(16000);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  d.insert(d.end(), dataBytes, 0);
  return d;
}

inline void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::filesystem::path tempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("grumbcar_audio_" + name + "_" + std::to_string(::getpid()));
  // Clears what an earlier call with this name left; the process id keeps parallel runs apart.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace audiotest
