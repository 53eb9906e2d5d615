// Runs before the game starts: the page's address becomes the command line, and the save's
// folder is filled from the browser's database before the store opens it.
(function () {
  // ?screen=Play_1&seed=7&log opens that screen with that seed (the game's own options).
  var allowed = { screen: 1, seed: 1, log: 0, fps: 0, window: 1 };
  var args = Module['arguments'] || [];
  if (typeof location !== 'undefined') {
    new URLSearchParams(location.search).forEach(function (value, key) {
      if (!(key in allowed)) return;
      args.push('--' + key);
      if (allowed[key]) args.push(value);
    });
  }
  Module['arguments'] = args;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // Where the game keeps its save ($HOME/.local/share/monstile), kept in IndexedDB.
    var dir = '/home/web_user/.local/share/monstile';
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('monstile-save');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Monstile: the saved progress could not be read', err);
      Module['saveLoaded'] = !err;
      removeRunDependency('monstile-save');
    });
  });
})();
