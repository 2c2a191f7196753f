// Scenario runs go through the real executable, exactly as QA runs it.
#include "scenario.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

nlohmann::json ScenarioRun::dump(const std::string& file) const {
  std::ifstream in(fs::path(dir) / file);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

ScenarioRun runScenario(const std::string& name, const std::string& script,
                        const std::vector<std::string>& extraArgs) {
  ScenarioRun run;
  fs::path dir =
      fs::temp_directory_path() / ("grumbcar_scenario_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "docs");
  run.dir = dir.string();
  std::ofstream(dir / "script.txt") << script;
  std::string cmd =
      std::string("cd '") + dir.string() + "' && '" + GRUMBCAR_BIN_DIR +
      "/grumbcar' --headless --trace --renderer software --docs docs --script script.txt";
  for (const auto& a : extraArgs) cmd += " '" + a + "'";
  cmd += " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
  int st = ::pclose(p);
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return run;
}

const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
  if (node.is_object() && node.value("name", "") == name) return &node;
  if (node.is_object() && node.contains("children")) {
    for (const auto& c : node["children"]) {
      if (const nlohmann::json* hit = findNode(c, name)) return hit;
    }
  }
  return nullptr;
}
