// The browser side: frames from the browser, the documents folder kept in IndexedDB, addresses
// opened in a new tab, and the page's window into the running game.
#include <emscripten.h>

#include <string>

#include "engine/files/folders.h"
#include "engine/headless/headless.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"

// The documents folder and its copy in IndexedDB (dist/web/documents_web.js).
extern "C" {
void grumbcar_web_mount_documents(const char* dir);
int grumbcar_web_documents_state();
void grumbcar_web_keep_documents();
unsigned grumbcar_web_documents_not_kept();
}

// clang-format off
// With noopener the browser hands back no window, so a blocked tab cannot be told from an open one.
EM_JS(void, grumbcar_web_open, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});
// The photo is offered to the browser as a download of its PNG.
EM_JS(void, grumbcar_web_download, (const char* file), {
  var path = UTF8ToString(file);
  try {
    var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/png'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = path.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  } catch (e) {
    console.log('grumbcar: the photo could not be handed to the browser: ' + e);
  }
});
// clang-format on

namespace eng::platform {
namespace {

constexpr const char* kDocuments = "/documents";

struct Loop {
  std::function<void()> start;
  std::function<bool(double)> frame;
  bool started = false;
  double t0 = 0;
};

Loop& loop() {
  static Loop* l = new Loop;  // the browser calls back long after runFrames has returned to it
  return *l;
}

void tick() {
  Loop& l = loop();
  if (!l.started) {
    if (grumbcar_web_documents_state() == 0) return;
    l.started = true;
    l.start();
    l.t0 = emscripten_get_now();
  }
  if (!l.frame(emscripten_get_now() - l.t0)) emscripten_cancel_main_loop();
}

}  // namespace

void runFrames(const std::function<void()>& start, const std::function<bool(double)>& frame) {
  Loop& l = loop();
  l.start = start;
  l.frame = frame;
  setFolderPath(Folder::Documents, kDocuments);
  grumbcar_web_mount_documents(kDocuments);
  emscripten_set_main_loop(tick, 0, 1);
}

void documentsWritten() { grumbcar_web_keep_documents(); }

unsigned documentsNotKept() { return grumbcar_web_documents_not_kept(); }

void photoAdded(const std::string& fullPath) { grumbcar_web_download(fullPath.c_str()); }

bool openAddress(const std::string& url) {
  grumbcar_web_open(url.c_str());
  return true;
}

}  // namespace eng::platform

namespace eng {
void keepLoadedLibraries() {}
}  // namespace eng

// The page and its tests ask the game where it is: the display tree as JSON, with the scene's name.
extern "C" EMSCRIPTEN_KEEPALIVE const char* grumbcar_web_dump() {
  static std::string text;
  text = eng::dumpTree().dump();
  return text.c_str();
}
