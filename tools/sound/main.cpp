// sound_gen: renders every sound the game plays and writes each as OUTDIR/NAME.mp3.
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "effects.h"
#include "mp3.h"

// Renders and encodes each table entry on its own thread, then prints the levels in table order.
// The report waits for every thread to be joined, since it reads what they wrote. The exit status
// is 2 for wrong usage, 1 if a file failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_gen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const auto& table = snd::soundTable();
  std::vector<snd::Buffer> rendered(table.size());
  // Full-sized before the threads start, so each worker writes its own element without a lock. A
  // vector<bool> would pack neighbours into shared words.
  std::vector<int> ok(table.size(), 0);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < table.size(); ++i) {
    workers.emplace_back([&, i] {
      rendered[i] = table[i].render();
      const int quality = table[i].kind == snd::Kind::Music ? 6 : 4;
      ok[i] = snd::writeMp3((dir / (table[i].name + ".mp3")).string(), rendered[i], quality,
                            table[i].kind != snd::Kind::Effect);
    });
  }
  for (auto& w : workers) w.join();
  int failures = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    std::printf("%-12s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", table[i].name.c_str(),
                rendered[i].size() / double(snd::kRate), snd::peakDb(rendered[i]),
                snd::rmsDb(rendered[i]));
    failures += !ok[i];
  }
  return failures ? 1 : 0;
}
