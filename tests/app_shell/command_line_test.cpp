// The program as a desktop user meets it on the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// Runs the built program through a shell and checks its exit status and what it prints. `runGame`
// joins the error stream to the normal output, so the test can look for usage text and error
// messages in the same string.
struct Output {
  int status = -1;
  std::string text;
};

Output runGame(const std::string& args) {
  Output out;
  const std::string command = std::string(GRUMBCAR_BIN_DIR) + "/grumbcar " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[512];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.text.append(buf, n);
  const int status = pclose(pipe);
  // A program ended by a signal has no exit code; -1 then matches none of the expected values.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace

TEST(CommandLine, HelpPrintsTheUsageAndVersionTheVersion) {
  const Output help = runGame("--help");
  EXPECT_EQ(help.status, 0) << help.text;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // check.
  EXPECT_EQ(help.text.rfind("Usage: grumbcar", 0), 0u) << help.text;
  for (const char* option :
       {"--docs", "--window", "--fullscreen", "--parents-site", "--headless", "--version"})
    EXPECT_NE(help.text.find(option), std::string::npos) << option;

  const Output version = runGame("--version");
  EXPECT_EQ(version.status, 0) << version.text;
  EXPECT_EQ(version.text, std::string("grumbcar ") + GRUMBCAR_VERSION_TEXT + "\n");

  const Output wrong = runGame("--no-such-option");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.text.find("unknown option --no-such-option"), std::string::npos) << wrong.text;
}
