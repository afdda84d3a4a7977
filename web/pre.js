// Runs inside the game's module before main(): the data directory is the browser's IndexedDB,
// loaded before the game starts and written back after every durable write (the game calls
// xiuxianPersist after the frame that wrote), and whenever the page is hidden or left, so that a
// closed tab or a locked phone loses nothing.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('xiuxian-save');
  FS.syncfs(true, function (error) {
    if (error) xiuxianStorageProblem('loading', error);
    removeRunDependency('xiuxian-save');
  });
});

var xiuxianSyncing = false;
var xiuxianSyncAgain = false;

function xiuxianStorageProblem(what, error) {
  var text = 'storage ' + what + ' failed: ' + (error && error.message ? error.message : String(error));
  console.error('xiuxian: ' + text);
  if (typeof Module['onStorageProblem'] === 'function') Module['onStorageProblem'](text);
}

// Copies the data directory to IndexedDB; a request while one copy runs makes one more after it.
function xiuxianPersist() {
  if (xiuxianSyncing) {
    xiuxianSyncAgain = true;
    return;
  }
  xiuxianSyncing = true;
  FS.syncfs(false, function (error) {
    xiuxianSyncing = false;
    if (error) xiuxianStorageProblem('saving', error);
    if (xiuxianSyncAgain) {
      xiuxianSyncAgain = false;
      xiuxianPersist();
    }
  });
}
globalThis.xiuxianPersist = xiuxianPersist;

if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', xiuxianPersist);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') xiuxianPersist();
  });
}
