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
    if (error) xiuxianStorageProblem('读取失败', error);
    removeRunDependency('xiuxian-save');
  });
});

var xiuxianSyncing = false;
var xiuxianSyncAgain = false;

// A problem is told in the game like a failed save, once the game runs (a problem while loading
// comes before it does, so it waits for the start).
var xiuxianPendingProblems = [];
function xiuxianStorageProblem(what, error) {
  var text = what + ': ' + (error && error.message ? error.message : String(error));
  console.error('xiuxian: storage ' + text);
  if (Module['calledRun']) Module.ccall('xiuxian_storage_problem', null, ['string'], [text]);
  else xiuxianPendingProblems.push(text);
}
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  xiuxianPendingProblems.forEach(function (text) { Module.ccall('xiuxian_storage_problem', null, ['string'], [text]); });
  xiuxianPendingProblems = [];
});

// Copies the data directory to IndexedDB; a request while one copy runs makes one more after it.
function xiuxianPersist() {
  if (xiuxianSyncing) {
    xiuxianSyncAgain = true;
    return;
  }
  xiuxianSyncing = true;
  FS.syncfs(false, function (error) {
    xiuxianSyncing = false;
    if (error) xiuxianStorageProblem('保存失败', error);
    if (xiuxianSyncAgain) {
      xiuxianSyncAgain = false;
      xiuxianPersist();
    }
  });
}
globalThis.xiuxianPersist = xiuxianPersist;
globalThis.xiuxianStorageProblemForTest = xiuxianStorageProblem;  // the phone test's way in

if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', xiuxianPersist);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') xiuxianPersist();
  });
}
