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

// The phone's on-screen keyboard comes up only for a focused text box of the page: while the game's
// text field has the focus, a hidden box takes the typing. What is typed goes to the game as text,
// a deletion as Backspace. The box keeps one space so that a phone's deletion always has something
// to delete (and so says so); a real keyboard's keys other than text reach the game as before.
var xiuxianTextBox = null;
function xiuxianTextKeyboard(shown) {
  if (typeof document === 'undefined') return;
  if (!xiuxianTextBox) {
    var box = document.createElement('input');
    box.type = 'text';
    box.setAttribute('autocomplete', 'off');
    box.setAttribute('autocapitalize', 'off');
    box.setAttribute('autocorrect', 'off');
    box.setAttribute('aria-hidden', 'true');
    box.spellcheck = false;
    box.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                        'font-size:16px;background:transparent;color:transparent;';
    var reset = function () { box.value = ' '; box.setSelectionRange(1, 1); };
    box.addEventListener('keydown', function (e) {
      // A real keyboard's Backspace reaches the game as a key; the box must not delete as well.
      if (e.key === 'Backspace') e.preventDefault();
    });
    // Text comes from the box's input events alone, not from the key presses the game also hears.
    box.addEventListener('keypress', function (e) { e.stopPropagation(); });
    box.addEventListener('input', function () {
      var value = box.value;
      if (value.length === 0) Module.ccall('xiuxian_typed_backspace', null, [], []);
      else if (value.length > 1) Module.ccall('xiuxian_typed', null, ['string'], [value.slice(1)]);
      reset();
    });
    document.body.appendChild(box);
    xiuxianTextBox = box;
    reset();
  }
  if (shown) {
    xiuxianTextBox.focus({ preventScroll: true });
  } else {
    xiuxianTextBox.blur();
  }
}
globalThis.xiuxianTextKeyboard = xiuxianTextKeyboard;
