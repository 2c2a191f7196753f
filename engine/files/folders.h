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
// Call after writing or removing files in the documents folder: the browser build copies the
// folder to its persistent storage then; the desktop's files are already on disk.
void documentsWritten();
// How many times the documents did not reach persistent storage (a browser that refused its
// storage, a copy that failed or went unanswered): the game tells the grown-up when it grows.
// Always 0 on the desktop.
unsigned documentsNotKept();

}  // namespace eng
