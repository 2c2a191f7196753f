// The three folders the game reads and writes: resources, documents and temporary files.
#pragma once

#include <string>

namespace eng {

enum class Folder { Resource, Documents, Temporary };

// Full path of a file in a folder; names are joined as given, never interpreted by a shell.
std::string pathFor(const std::string& name, Folder folder = Folder::Resource);
std::string folderPath(Folder folder);
void setFolderPath(Folder folder, const std::string& path);
bool fileExists(const std::string& fullPath);

}  // namespace eng
