// The game's one custom class of level nodes, and attaching it to a node while it is built.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/norvale/helpers/nv_plist.h"

class nvClass {
 public:
  std::string showtime, hidetime, rollSpeed, shanx, sudu, zyou, time;

  static std::shared_ptr<nvClass> customClassInstance() { return std::make_shared<nvClass>(); }
  std::string className() const { return "nvClass"; }
  // Sets the properties whose keys the dictionary holds; the others keep their values.
  void setPropertiesFromDictionary(const NVDictionary& d);
  nlohmann::json properties() const;
};

// A new instance for "nvClass"; nothing for any other name.
std::shared_ptr<nvClass> nv_customClassInstanceWithName(const std::string& className);

// The two fields every node with a custom class carries.
struct NVCustomClassFields {
  std::string nvUserClassName;
  std::shared_ptr<nvClass> nvUserCustomInfo;
};

// Reads the node dictionary's "CustomClassInfo", when it has one, into the node's fields.
void nv_attachCustomClass(NVCustomClassFields& node, const NVDictionary& nodeInfo);
