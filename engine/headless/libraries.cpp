// Keeps the libraries a headless run loaded (the GL driver among them) for the rest of the process.
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#include "engine/headless/headless.h"

namespace eng {

void keepLoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  // RTLD_NOLOAD only marks what is already there; the handle is never closed on purpose.
  for (const auto& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace eng
