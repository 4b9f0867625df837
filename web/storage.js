// Runs before the game starts: the player's data folder (uid, device id, preferences, read
// lines, picture caches) is IndexedDB's, read back into the page's memory before main().
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("velmora-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("velmora: the player's files could not be read back: " + err);
    removeRunDependency("velmora-data");
  });
});
