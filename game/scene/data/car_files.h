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
// The files of `record` that no record of the list `others` names: all that deleting it may
// take away, so a car sharing its files with another never loses them.
std::vector<std::string> filesNamedOnlyBy(const nlohmann::json& record,
                                          const nlohmann::json& others);

// Car number `trainID` (from 1, oldest first) of the stored list and its shape file read afresh,
// as the driving scene builds a car: nullopt when there is no such car. `shape` is null when the
// file is missing or damaged, or is named by anything but the designer's plain name.
struct StoredCar {
  nlohmann::json record, shape;
};
std::optional<StoredCar> readStoredCar(int trainID);

// True when the documents folder holds `file` as a picture the game shows. Otherwise false, and
// one line "WHO: picture FILE left out: WHY" unless the file is simply missing and `quietMissing`.
bool documentPicture(const std::string& file, const std::string& who, bool quietMissing = false);
// Removes a car's file from the documents folder when it is a plain file; a link, folder or pipe
// of that name is left where it is, with one line from WHO.
void removeCarFile(const std::string& file, const std::string& who);
