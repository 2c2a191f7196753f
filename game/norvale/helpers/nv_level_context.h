// What loading and building a level reads: its folders, the image variants in force and the
// sprite-sheet documents already read. The loader takes one and the nodes it builds keep it, so
// levels of two folders, or of two variant maps, can live in one process without mixing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/norvale/helpers/nv_settings.h"

class PXDocumentLoader;
// Picture path -> the folder it is drawn from (nothing: found in none).
using NVPictureFolders = std::unordered_map<std::string, std::optional<std::string>>;

struct NVLevelContext {
  NorvaleSettingsTable settings;
  // The folder of the level's images and sprite-sheet documents; empty: the app's resource folder.
  // The loader sets it on its own copy to the folder it reads the level from.
  std::string resourceDir;
  // Sprite-sheet documents by full path; contexts holding the same one read each document once.
  std::shared_ptr<PXDocumentLoader> documents;
  // While a document's nodes are built: where each sheet picture was found (a document's sprites
  // share a few sheets, and each look costs a few file-system calls).
  std::shared_ptr<NVPictureFolders> pictureFolders;

  // The game's settings, this folder, and a store of its own.
  explicit NVLevelContext(std::string folder = "");
  // resourceDir, or the app's resource folder when it is empty.
  std::string folder() const;
};
using NVLevelContextPtr = std::shared_ptr<NVLevelContext>;

// The sprite-sheet documents of the engine's run: read once, forgotten when the run ends.
std::shared_ptr<PXDocumentLoader> nv_runDocuments();

// Where a sheet image named by a document is loaded from, relative to the level's folder.
std::string imageFileWithFolder(const NVLevelContext& context, const std::string& imageFile);
