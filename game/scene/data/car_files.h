// The files of one saved car, read from its record only when the names are the designer's own.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// True for `prefix` followed by one or more digits and nothing else ("train_1766500000").
bool isPlainCarName(const std::string& name, const std::string& prefix);

struct CarFiles {
  std::optional<std::string> train;  // train.name: base of the whole-car picture and thumbnail
  std::optional<std::string> head;   // head.saveName: base of the body picture
  std::optional<std::string> shape;  // train.GridShapesFile: the shape file
  bool unsafe = false;    // a name is there but is not a plain name (a path, "..", anything else)
  bool complete = false;  // all three names are there and plain
  // The documents files the car owns; names that are not plain never appear.
  std::vector<std::string> files() const;
};
CarFiles carFilesOf(const nlohmann::json& record);
