// What differs by platform (desktop, browser): who drives the frames, where the documents are kept,
// how a web address is opened.
#pragma once

#include <functional>
#include <string>

namespace eng::platform {

// Runs `start` once, when the platform's stored documents are in place, then `frame` with the
// wall-clock time in ms since the loop began, once a display frame, until `frame` returns false.
// The desktop paces its own loop and returns; the browser calls back on its frames and never
// returns.
void runFrames(const std::function<void()>& start, const std::function<bool(double)>& frame);

// The game wrote or removed files in its documents folder; the browser copies them to its
// persistent storage.
void documentsWritten();

// How many times the documents did not reach persistent storage; the desktop's always do.
unsigned documentsNotKept();

// A picture was added to the photo library; the browser downloads it.
void photoAdded(const std::string& fullPath);

// Opens an http(s) address (already checked) in the user's browser.
bool openAddress(const std::string& url);

}  // namespace eng::platform
