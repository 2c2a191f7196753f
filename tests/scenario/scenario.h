// Runs the real game headless with a script and reads back what it printed and dumped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct ScenarioRun {
  int status = -1;
  std::string out;  // standard output (the trace)
  std::string dir;  // scratch folder holding docs/, the script and the dumps
  nlohmann::json dump(const std::string& file) const;
};

// Writes `script` to a file and runs grumbcar --headless --trace --docs <dir>/docs with it.
ScenarioRun runScenario(const std::string& name, const std::string& script,
                        const std::vector<std::string>& extraArgs = {});

// Depth-first search of a dumped display tree for the first node with this name.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name);
