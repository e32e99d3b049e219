// Saved progress in the browser: the game's data folder (/quorvel) lives in IndexedDB. It is loaded before
// the game starts, so the store opens on what was saved, and stored again after each save. A browser that
// refuses IndexedDB (some private windows) leaves the folder unwritable: the game then keeps its progress
// in memory and says so, as it does with a folder it cannot write on the desktop.

var quorvelStorage = {
  dir: '/quorvel',
  refused: false,
  syncing: false,
  again: false,

  // A refused storage is handled, not an error: a warning in the console, and a notice on the page.
  tell: function (text) {
    console.warn(text);
    Module.quorvelShow(text);
  },

  // The details go to the console; the player gets a plain sentence.
  refuse: function (reason) {
    this.refused = true;
    FS.chmod(this.dir, 0o555);
    console.warn('quorvel: the browser refused its storage (' + reason +
                 '); progress is kept only until the page closes');
    Module.quorvelShow('This browser keeps no data for this page: your progress lasts until you close it.');
  },

  // After each save of the game's store; saves that come while one is being stored are stored after it.
  saved: function () {
    if (this.refused) return;
    if (this.syncing) {
      this.again = true;
      return;
    }
    this.syncing = true;
    var self = this;
    FS.syncfs(false, function (error) {
      self.syncing = false;
      if (error) self.tell('quorvel: the browser did not store the saved progress (' + error + ')');
      if (self.again) {
        self.again = false;
        self.saved();
      }
    });
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Files::DefaultDataDir() is $XDG_DATA_HOME/quorvel; the cache stays in memory.
  ENV.XDG_DATA_HOME = '/';
  ENV.XDG_CACHE_HOME = '/tmp';
  FS.mkdir(quorvelStorage.dir);
  try {
    if (!window.indexedDB) throw new Error('IndexedDB is missing');
    FS.mount(IDBFS, {}, quorvelStorage.dir);
  } catch (e) {
    quorvelStorage.refuse(e.message || e);
    return;
  }
  addRunDependency('quorvel-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      FS.unmount(quorvelStorage.dir);
      quorvelStorage.refuse(error.message || error);
    }
    removeRunDependency('quorvel-storage');
  });
});
