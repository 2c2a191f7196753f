// Custom-class properties of level nodes: texts, copied as the editor wrote them.
#include "game/norvale/custom_classes/nv_custom_classes.h"

// Carries seven texts from a node's dictionary into an nvClass and gives them back as JSON.
// nv_attachCustomClass is the way in: it looks up the class name, makes the instance, hangs it on
// the node and then fills it from the "ClassRepresentation" dictionary. A node without custom
// info, or with a class name the factory doesn't know, keeps its fields untouched.
void nvClass::setPropertiesFromDictionary(const NVDictionary& d) {
  const std::pair<const char*, std::string nvClass::*> keys[] = {
      {"shanx", &nvClass::shanx},         {"sudu", &nvClass::sudu},
      {"zyou", &nvClass::zyou},           {"time", &nvClass::time},
      {"rollSpeed", &nvClass::rollSpeed}, {"showtime", &nvClass::showtime},
      {"hidetime", &nvClass::hidetime}};
  // The key is tested first because stringForKey prints a line and returns an empty text for a
  // missing key, which would overwrite the present value.
  for (const auto& [key, field] : keys)
    if (d.objectForKey(key)) this->*field = d.stringForKey(key);
}

nlohmann::json nvClass::properties() const {
  return {{"showtime", showtime}, {"hidetime", hidetime}, {"rollSpeed", rollSpeed},
          {"shanx", shanx},       {"sudu", sudu},         {"zyou", zyou},
          {"time", time}};
}

std::shared_ptr<nvClass> nv_customClassInstanceWithName(const std::string& className) {
  if (className == "nvClass") return nvClass::customClassInstance();
  return nullptr;
}

void nv_attachCustomClass(NVCustomClassFields& node, const NVDictionary& nodeInfo) {
  auto o = nodeInfo.objectForKey("CustomClassInfo");
  if (!o || !o->dictValue()) return;
  auto info = o->dictValue();
  std::string name = info->stringForKey("ClassName");
  auto instance = nv_customClassInstanceWithName(name);
  if (!instance) return;
  node.nvUserClassName = name;
  node.nvUserCustomInfo = instance;
  // Filling comes last and is optional: without a readable representation the node still gets an
  // instance, with empty texts.
  auto rep = info->objectForKey("ClassRepresentation");
  if (rep && rep->dictValue()) instance->setPropertiesFromDictionary(*rep->dictValue());
}
