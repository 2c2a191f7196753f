// Runs the real game in-process with a script on the designer, and notes the designer's state
// each time the script presses the key "p".
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct DesignerRun {
  std::string dir;                    // scratch folder; the documents folder is dir/docs
  std::vector<nlohmann::json> notes;  // one per "key p"
  nlohmann::json carList() const;     // docs/car_list.data
  nlohmann::json file(const std::string& name) const;
  bool exists(const std::string& name) const;
};

struct DesignerOptions {
  int courseId = 1;
  int windowW = 960, windowH = 640;
  std::string platform;
  // Called in the scratch folder before the game starts (to prepare the documents folder).
  std::string docsSetup;
  bool keepDocs = false;  // go on from the documents of an earlier run of the same name
};

// The designer opens 3 s into the run; scripts start with "wait 3300".
DesignerRun runDesigner(const std::string& name, const std::string& script,
                        const DesignerOptions& opts = {});

// A line of `down`/`move`/`up` commands along the points, one move a frame.
std::string stroke(int id, const std::vector<std::pair<double, double>>& points);
