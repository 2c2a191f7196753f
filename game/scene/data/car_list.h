// The saved car list "car_list.data" as every screen reads it: damaged lists keep what they can,
// and copies of one record are one car.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The records of a list text that does not decode whole: every element that is complete and
// decodes to a record, in order; one line for each element left out. nullopt when the text is
// not a list at all.
std::optional<nlohmann::json> keptCarRecords(const std::string& text);

// The stored list (an empty one is created when missing). A damaged list is set aside and its
// readable records take its place; records equal to an earlier one are merged into it, with one
// line, and the merged list is stored. nullopt only when there is no store.
std::optional<nlohmann::json> loadCarList();
