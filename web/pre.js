// Before main(): the data dir /data is mounted on IndexedDB and read back, so the game opens
// the saves of the last visit. A browser without IndexedDB (a private window in some browsers)
// keeps /data in memory: the game plays, and says that nothing will last.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    console.error('No browser storage (' + e + '): this visit will not be saved');
    return;
  }
  addRunDependency('tinttown-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('Cannot read the saves from the browser storage: ' + err + '; the game starts fresh');
    removeRunDependency('tinttown-saves');
  });
});
