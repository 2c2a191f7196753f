// How a run of the real executable ends: by its script, cut short by --frames, stopped by a signal,
// or refused at start for a resources folder that is not the game's. Only the first ends with 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/stop_signals.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A headless game of its own, its output in a file: the test decides when to stop it.
struct Started {
  pid_t pid = -1;
  fs::path dir;
  std::string out() const {
    std::ifstream in(dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

Started startGame(const std::string& name, const std::string& script) {
  Started s;
  s.dir = fs::temp_directory_path() / ("grumbcar_stop_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(s.dir);
  fs::create_directories(s.dir / "docs");
  std::ofstream(s.dir / "script.txt") << script;
  const std::string bin = std::string(GRUMBCAR_BIN_DIR) + "/grumbcar";
  const std::string docs = (s.dir / "docs").string(), file = (s.dir / "script.txt").string();
  const std::string out = (s.dir / "out.txt").string();
  s.pid = ::fork();
  if (s.pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(bin.c_str(), bin.c_str(), "--headless", "--trace", "--renderer", "software", "--window",
            "480x320", "--docs", docs.c_str(), "--script", file.c_str(), nullptr);
    ::_exit(127);
  }
  return s;
}

// The game's exit status, or -1 when it was still running after `seconds` (it is then killed).
int statusWithin(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 1000;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

bool waitForLine(const Started& s, const std::string& part, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (s.out().find(part) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

TEST(Stopping, FramesThatEndARunBeforeItsScriptSaySoAndFail) {
  // Ten seconds of waits, but every tap takes a frame of its own besides: 600 frames are ten
  // seconds and no more, so they end the run a little before the script would have.
  std::string script;
  for (int i = 0; i < 10; ++i) script += "tap 470 310\nwait 1000\n";
  ScenarioRun cut = runScenario("cut", script, {"--frames", "600", "--window", "480x320"});
  EXPECT_EQ(cut.status, 4) << cut.out;
  EXPECT_EQ(count(cut.out, "grumbcar: --frames 600 ended the run at line "), 1u) << cut.out;
  EXPECT_EQ(count(cut.out, "before the script"), 1u) << cut.out;

  // Frames enough for the script, or a script that ends itself: a run that ended by itself.
  ScenarioRun whole = runScenario("whole", script, {"--frames", "900", "--window", "480x320"});
  EXPECT_EQ(whole.status, 0) << whole.out;
  ScenarioRun quit = runScenario("quit", "wait 500\nquit\nwait 60000\n", {"--frames", "120"});
  EXPECT_EQ(quit.status, 0) << quit.out;
  EXPECT_EQ(count(quit.out, "--frames"), 0u) << quit.out;
}

TEST(Stopping, AStopSignalEndsTheRunAtOnceAsAnExitAndItsStatusSaysSo) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    Started game = startGame("signal" + std::to_string(sig), "wait 3600000\n");
    ASSERT_TRUE(waitForLine(game, "scene: scene.home", 60)) << game.out();
    ASSERT_EQ(::kill(game.pid, sig), 0);
    EXPECT_EQ(statusWithin(game.pid, 10), 128 + sig) << game.out();
    // Ended as on exit: the settings were saved on the way out.
    EXPECT_TRUE(fs::exists(game.dir / "docs" / "use.data"));
    fs::remove_all(game.dir);
  }
}

TEST(Stopping, AGameStuckWritingToAPipeNobodyReadsStillEndsSoonAfterAStop) {
  // The smallest pipe, never read: a dump of the display tree fills it and the write waits for
  // ever, as under a harness that reads only once the game has ended.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
  const fs::path dir =
      fs::temp_directory_path() / ("grumbcar_stop_pipe_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "docs");
  std::ofstream(dir / "script.txt") << "wait 3000\ndump /dev/stdout\nwait 3600000\n";
  const std::string bin = std::string(GRUMBCAR_BIN_DIR) + "/grumbcar";
  const std::string docs = (dir / "docs").string(), script = (dir / "script.txt").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::execl(bin.c_str(), bin.c_str(), "--headless", "--trace", "--renderer", "software", "--window",
            "480x320", "--docs", docs.c_str(), "--script", script.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(fds[1]);
  // Full once what it holds stops growing: a small pipe takes less than its size of small writes.
  bool full = false;
  int last = -1;
  auto since = std::chrono::steady_clock::now();
  for (int i = 0; i < 1200 && !full; ++i) {
    int queued = 0;
    ::ioctl(fds[0], FIONREAD, &queued);
    const auto now = std::chrono::steady_clock::now();
    if (queued != last) since = now;
    last = queued;
    full = queued > 0 && i >= 80 && now - since > std::chrono::seconds(2);
    if (!full) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(full) << "the pipe never filled";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // Ended as on exit, or, should the orderly end itself be held up, by the alarm: never left.
  const int status = statusWithin(pid, eng::kStopGraceSeconds + 5);
  EXPECT_NE(status, -1) << "still running after the stop";
  EXPECT_TRUE(status == 128 + SIGTERM || status == 1000) << status;
  ::close(fds[0]);
  fs::remove_all(dir);
}

TEST(Stopping, AResourcesFolderThatIsNotTheGamesIsOneLineAndAFailingStatus) {
  const fs::path base = fs::temp_directory_path() / ("grumbcar_res_" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "empty");
  fs::create_directories(base / "fonts_only" / "fonts");
  for (const char* f : {"rounded_bold.ttf", "system.ttf", "nemo_nightmares.ttf"})
    fs::copy_file(fs::path(GRUMBCAR_RES_DIR) / "fonts" / f, base / "fonts_only" / "fonts" / f);
  for (const fs::path& res : {base / "empty", base / "fonts_only", base / "missing"}) {
    SCOPED_TRACE(res.string());
    ScenarioRun run =
        runScenario(res.filename().string(), "wait 1000\n", {"--resources", res.string()});
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_EQ(count(run.out, "\n"), 1u) << run.out;
    EXPECT_EQ(count(run.out, "grumbcar: the resources folder " + res.string() +
                                 " does not hold the game's pictures, sounds and fonts"),
              1u)
        << run.out;
    EXPECT_EQ(count(run.out, "sounds (sound/"), 1u) << run.out;
    EXPECT_EQ(count(run.out, "fonts (fonts/"), res.filename() == "fonts_only" ? 0u : 1u) << run.out;
  }
  fs::remove_all(base);
}
