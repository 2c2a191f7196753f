// The documents folder kept in IndexedDB, in the layout Emscripten's IDBFS uses (one database
// named after the folder, one entry a path), so the cars an earlier build kept are read back.
// Each copy is one transaction: it lands whole or not at all, so a full store keeps every car it
// already held. A copy that fails or does not answer in time is given up (the folder in memory
// keeps everything) and its changes go with the next save; a new copy never waits for a dead one.
mergeInto(LibraryManager.library, {
  $grumbcarDocuments__deps: ['$FS', '$MEMFS'],
  $grumbcarDocuments: {
    version: 21,
    storeName: 'FILE_DATA',
    dir: '',
    db: null,
    // What IndexedDB holds, path to the signature of the file in memory it was copied from.
    held: {},
    copying: null,
    again: false,
    scheduled: false,
    askedToPersist: false,

    // The page and the browser test read how storage stands on Module.
    settle: function(state) {
      if (Module.grumbcarDocs !== 'loading') return;
      Module.grumbcarDocs = state;
      if (state === 'refused') Module.grumbcarNotKept++;
    },

    signature: function(node) {
      return node.id + ':' + node.timestamp + ':' + node.usedBytes;
    },

    // Every file and folder under dir, path to {node, folder}.
    walk: function(dir, out) {
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var node = FS.lookupPath(path).node;
        var folder = FS.isDir(node.mode);
        if (!folder && !FS.isFile(node.mode)) return;
        out[path] = {node: node, folder: folder};
        if (folder) grumbcarDocuments.walk(path, out);
      });
      return out;
    },

    load: function() {
      var self = grumbcarDocuments;
      var request = indexedDB.open(self.dir, self.version);
      request.onupgradeneeded = function() {
        var db = request.result;
        var store = db.objectStoreNames.contains(self.storeName)
                        ? request.transaction.objectStore(self.storeName)
                        : db.createObjectStore(self.storeName);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onerror = function() { self.refuse(request.error); };
      request.onblocked = function() { self.refuse('another page holds the store'); };
      request.onsuccess = function() {
        self.db = request.result;
        self.db.onversionchange = function() { self.db.close(); };
        var tx = self.db.transaction([self.storeName], 'readonly');
        var read = tx.objectStore(self.storeName).openCursor();
        var entries = [];
        read.onsuccess = function() {
          var cursor = read.result;
          if (!cursor) return;
          entries.push([cursor.key, cursor.value]);
          cursor.continue();
        };
        tx.onabort = tx.onerror = function() { self.refuse(tx.error); };
        tx.oncomplete = function() {
          if (Module.grumbcarDocs !== 'loading') return;
          // Folders first, so each file finds its folder.
          entries.sort(function(a, b) { return a[0].length - b[0].length; });
          entries.forEach(function(e) {
            var path = e[0], value = e[1];
            if (typeof path !== 'string' || path.indexOf(self.dir + '/') !== 0 || !value) return;
            try {
              if (FS.isDir(value.mode)) {
                FS.mkdirTree(path);
              } else if (FS.isFile(value.mode) && value.contents) {
                FS.writeFile(path, new Uint8Array(value.contents));
              }
            } catch (err) {
              console.log('grumbcar: a stored document could not be read back: ' + path + ': ' + err);
            }
          });
          var found = self.walk(self.dir, {});
          for (var path in found) self.held[path] = self.signature(found[path].node);
          self.settle('kept');
        };
      };
    },

    refuse: function(why) {
      if (Module.grumbcarDocs !== 'loading') return;
      console.log('grumbcar: the browser keeps no documents: ' + why);
      grumbcarDocuments.settle('refused');
    },

    askToPersist: function() {
      var self = grumbcarDocuments;
      if (self.askedToPersist || !navigator.storage || !navigator.storage.persist) return;
      self.askedToPersist = true;
      navigator.storage.persist().then(function(granted) {
        Module.grumbcarPersisted = granted;
      }, function() {
        Module.grumbcarPersisted = false;
      });
    },

    // One save writes several files (a car's pictures, its shape, the list): they are copied
    // together once the game's frame is over, so the store takes the whole save or none of it.
    keep: function() {
      var self = grumbcarDocuments;
      if (Module.grumbcarDocs !== 'kept' || self.scheduled) return;
      self.askToPersist();
      self.scheduled = true;
      Module.grumbcarSyncing = true;
      setTimeout(function() {
        self.scheduled = false;
        self.copy();
      }, 0);
    },

    copy: function() {
      var self = grumbcarDocuments;
      if (self.copying) {
        self.again = true;
        return;
      }
      self.again = false;
      var found = self.walk(self.dir, {});
      var puts = [], removals = [];
      for (var path in found) {
        var sig = self.signature(found[path].node);
        if (self.held[path] !== sig) puts.push([path, found[path], sig]);
      }
      for (var path in self.held) {
        if (!(path in found)) removals.push(path);
      }
      if (!puts.length && !removals.length) {
        Module.grumbcarSyncing = false;
        return;
      }

      var copy = {};
      var finish = function(err) {
        if (self.copying !== copy) return;
        clearTimeout(copy.timer);
        self.copying = null;
        Module.grumbcarSyncing = false;
        if (err) {
          Module.grumbcarNotKept++;
          console.log('grumbcar: could not keep the documents: ' + err);
        } else {
          puts.forEach(function(p) { self.held[p[0]] = p[2]; });
          removals.forEach(function(path) { delete self.held[path]; });
          Module.grumbcarSyncs++;
        }
        if (self.again) self.copy();
      };
      self.copying = copy;
      Module.grumbcarSyncing = true;
      try {
        copy.tx = self.db.transaction([self.storeName], 'readwrite');
        var store = copy.tx.objectStore(self.storeName);
        puts.forEach(function(p) {
          var node = p[1].node;
          var value = {timestamp: new Date(node.timestamp), mode: node.mode};
          if (!p[1].folder) value.contents = MEMFS.getFileDataAsTypedArray(node).slice();
          store.put(value, p[0]);
        });
        removals.forEach(function(path) { store.delete(path); });
      } catch (e) {
        finish(e);
        return;
      }
      copy.tx.oncomplete = function() { finish(null); };
      copy.tx.onabort = copy.tx.onerror = function() {
        finish(copy.tx.error || 'the copy was abandoned');
      };
      copy.timer = setTimeout(function() {
        finish('the browser did not answer in ' + Module.grumbcarWriteTimeoutMs + ' ms');
        // Abandoned, it no longer holds the store for the next copy.
        try { copy.tx.abort(); } catch (e) {}
      }, Module.grumbcarWriteTimeoutMs);
    },
  },

  grumbcar_web_mount_documents__deps: ['$grumbcarDocuments'],
  grumbcar_web_mount_documents: function(dirPtr) {
    var self = grumbcarDocuments;
    self.dir = UTF8ToString(dirPtr);
    Module.grumbcarDocs = 'loading';
    Module.grumbcarSyncs = 0;
    Module.grumbcarSyncing = false;
    Module.grumbcarNotKept = 0;
    if (!Module.grumbcarWriteTimeoutMs) Module.grumbcarWriteTimeoutMs = 10000;
    // A store that never answers counts as refused: the child gets a game rather than a wait;
    // nothing is written to it then, so whatever it holds is still there next time.
    setTimeout(function() { self.refuse('no answer in 15 s'); }, 15000);
    try {
      FS.mkdirTree(self.dir);
      self.load();
    } catch (e) {
      self.refuse(e);
    }
  },

  grumbcar_web_documents_state: function() {
    return Module.grumbcarDocs === 'kept' ? 1 : Module.grumbcarDocs === 'refused' ? 2 : 0;
  },

  grumbcar_web_keep_documents__deps: ['$grumbcarDocuments'],
  grumbcar_web_keep_documents: function() {
    grumbcarDocuments.keep();
  },

  grumbcar_web_documents_not_kept: function() {
    return Module.grumbcarNotKept || 0;
  },
});
