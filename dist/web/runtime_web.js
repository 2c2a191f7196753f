// Pieces of Emscripten's runtime that SDL's audio calls from its inline JavaScript.
mergeInto(LibraryManager.library, {
  grumbcar_web_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  grumbcar_web_runtime: function() {},
});
