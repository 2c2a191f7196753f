// The level context: folders, image variants and the sprite-sheet documents of the run.
#include "game/norvale/helpers/nv_level_context.h"

#include "engine/files/folders.h"        // Required for: the app's resource folder
#include "engine/runtime/frame_hooks.h"  // Required for: onShutdown
#include "game/norvale/helpers/nv_plist.h"
#include "game/norvale/helpers/px_document_loader.h"

NVLevelContext::NVLevelContext(std::string folder)
    : resourceDir(std::move(folder)), documents(std::make_shared<PXDocumentLoader>()) {}

std::string NVLevelContext::folder() const {
  return resourceDir.empty() ? eng::folderPath(eng::Folder::Resource) : resourceDir;
}

std::shared_ptr<PXDocumentLoader> nv_runDocuments() {
  static std::shared_ptr<PXDocumentLoader> documents;
  if (!documents) {
    documents = std::make_shared<PXDocumentLoader>();
    // The next run may read another resource folder; its documents are read anew.
    eng::onShutdown([] { documents.reset(); });
  }
  return documents;
}

std::string imageFileWithFolder(const NVLevelContext& context, const std::string& imageFile) {
  const NorvaleSettingsTable& s = context.settings;
  if (!s.imagesSubfolder) return imageFile;
  std::string base = imageFile.size() > 4 ? imageFile.substr(0, imageFile.size() - 4) : "";
  const auto& variants = *s.imagesSubfolder;
  auto it = variants.find(base);
  std::string suffix;
  if (it != variants.end())
    suffix = it->second;
  else
    nv_print("Norvale: no image variant for " + base + "; the plain image is used");
  return s.imagesSubfolder1 + "/" + base + suffix + ".png";
}
