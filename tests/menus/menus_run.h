// Runs the real game headless on a documents folder the test fills first.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct MenuRun {
  int status = -1;
  std::string out;            // the trace
  std::filesystem::path dir;  // holds docs/, the script and the dumps
  std::filesystem::path docs() const { return dir / "docs"; }
  nlohmann::json dump(const std::string& file) const;
};

using DocsSetup = std::function<void(const std::filesystem::path& docs)>;

MenuRun runMenus(const std::string& name, const std::string& script, const DocsSetup& setup = {},
                 const std::vector<std::string>& extraArgs = {});

// The first node of a dumped tree with this name, depth first; nullptr when there is none.
const nlohmann::json* node(const nlohmann::json& tree, const std::string& name);
// Every node with this name.
std::vector<const nlohmann::json*> nodes(const nlohmann::json& tree, const std::string& name);
// Whether the node and all its ancestors are visible.
bool shown(const nlohmann::json& tree, const std::string& name);
// The centre of a node's bounds, as "x y" for a script line.
std::string at(const nlohmann::json& n);

// A saved car as the designer writes it, with its pictures and shape file in `docs`.
nlohmann::json writeCar(const std::filesystem::path& docs, long t);
void writeJson(const std::filesystem::path& file, const nlohmann::json& v);
nlohmann::json readJson(const std::filesystem::path& file);

// Waits through the logo page to the home screen.
constexpr const char* kToHome = "wait 2900\n";
