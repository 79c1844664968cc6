// The page's side of the game, before main() and around it:
// - One tab at a time: the game runs only in the tab that holds the origin's Web Lock. Another
//   tab says "Tinttown is open in another tab" with a button to play there, which asks the tab
//   that plays to stop and save first (it hands the lock over once its last copy has landed), and
//   takes the lock by force only when that tab does not answer. A tab without the lock never
//   writes the browser's storage.
// - The data dir /data is mounted on IndexedDB and read back, so the game opens the saves of the
//   last visit. A stored entry without its timestamp is damage: it is moved aside and said, never
//   taken for a missing file. A browser without IndexedDB (a private window in some browsers)
//   keeps /data in memory: the game plays, and says that nothing will last.
// - Copies of /data to IndexedDB (Module.tinttownCopy), one at a time, the next as soon as the
//   previous ends; tinttown.copies keeps when each started and ended.
// - Sound: the audio context starts on the first touchend, pointerup, click or key (a touchstart
//   is no gesture to the browser), and stops while the page is hidden.
var tinttown = (Module.tinttown = {
  lockName: 'tinttown-game',
  holdsLock: false,
  started: false,   // main() may run (or ran): the saves were read back
  stopped: false,   // another tab has the game: nothing is written any more
  syncing: false,
  again: false,
  afterCopy: [],
  copies: [],       // the newest copies: { started, ended } in ms since the page's time origin
  audioWanted: false,
});

// ---- Copies to the browser's storage ----
Module.tinttownCopy = function (done) {
  if (done) tinttown.afterCopy.push(done);
  if (tinttown.stopped || !tinttown.mounted) {
    var waiting = tinttown.afterCopy.splice(0);
    waiting.forEach(function (f) { f(); });
    return;
  }
  if (tinttown.syncing) { tinttown.again = true; return; }
  tinttown.syncing = true;
  var copy = { started: performance.now(), ended: -1 };
  var waiting = tinttown.afterCopy.splice(0);
  FS.syncfs(false, function (err) {
    tinttown.syncing = false;
    copy.ended = performance.now();
    tinttown.copies.push(copy);
    if (tinttown.copies.length > 64) tinttown.copies.shift();
    if (err) Module.ccall('tinttown_web_sync_failed', null, ['string'], [String(err)]);
    waiting.forEach(function (f) { f(); });
    if (tinttown.again) { tinttown.again = false; Module.tinttownCopy(); }
  });
};

// Entries of the file store whose timestamp is not a date: IDBFS would skip them and the next
// copy would overwrite them. Each moves to "<path>.damaged-YYYYMMDD-HHMMSS" with a timestamp.
function tinttownMoveUndated(then) {
  IDBFS.getDB('/data', function (err, db) {
    if (err) return then();
    var moved = [];
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return then();
    }
    var store = tx.objectStore(IDBFS.DB_STORE_NAME);
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    var d = new Date();
    var stamp = '' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) +
                two(d.getMinutes()) + two(d.getSeconds());
    store.openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      var entry = cursor.value || {};
      var t = entry.timestamp;
      if (!(t instanceof Date) || isNaN(t.getTime())) {
        var path = String(cursor.primaryKey);
        if (entry.contents !== undefined) {
          var aside = path + '.damaged-' + stamp;
          store.put({ timestamp: new Date(), mode: entry.mode || 33188,
                      contents: entry.contents instanceof Uint8Array ? entry.contents : new Uint8Array(0) }, aside);
          cursor.delete();
          moved.push([path, aside]);
        } else {
          // A folder entry: nothing of value in it, it only needs a time.
          entry.timestamp = new Date();
          cursor.update(entry);
        }
      }
      cursor.continue();
    };
    tx.oncomplete = function () {
      moved.forEach(function (m) {
        console.error('[error] Browser storage: the stored file ' + m[0] + ' has no timestamp, so it is damaged; ' +
                      'moved it to ' + m[1] + ' and the game starts without it');
      });
      then();
    };
    tx.onerror = function (e) { e.preventDefault(); then(); };
  });
}

function tinttownReadSaves() {
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    console.error('No browser storage (' + e + '): this visit will not be saved');
    removeRunDependency('tinttown-saves');
    return;
  }
  tinttownMoveUndated(function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('Cannot read the saves from the browser storage: ' + err + '; the game starts fresh');
      else tinttown.mounted = true;
      removeRunDependency('tinttown-saves');
    });
  });
}

// ---- One tab at a time ----
function tinttownShowElsewhere(shown, text) {
  var box = document.getElementById('elsewhere');
  if (!box) return;
  box.hidden = !shown;
  if (text) document.getElementById('elsewhere-text').textContent = text;
  var status = document.getElementById('status');
  if (status && shown) status.style.display = 'none';
}

// The lock is held until the tab stops: the returned promise releases it.
function tinttownHold() {
  tinttown.holdsLock = true;
  tinttownShowElsewhere(false);
  if (!tinttown.started) {
    tinttown.started = true;
    tinttownReadSaves();
  }
  return new Promise(function (release) { tinttown.release = release; });
}

// The lock was taken from this tab by force: the other tab plays now, so this one stops at once
// without writing.
function tinttownLost() {
  if (!tinttown.holdsLock || tinttown.stopped) return;
  tinttown.stopped = true;
  tinttown.holdsLock = false;
  if (Module.calledRun) Module.ccall('tinttown_web_stop', null, [], []);
  tinttownShowElsewhere(true, 'Tinttown is open in another tab');
}

// Another tab asked to play: stop, save, then hand the lock over.
function tinttownYield() {
  if (!tinttown.holdsLock || tinttown.stopped) return;
  if (Module.calledRun) Module.ccall('tinttown_web_stop', null, [], []);
  Module.tinttownCopy(function () {
    tinttown.stopped = true;
    tinttown.holdsLock = false;
    if (tinttown.release) tinttown.release();
    tinttownShowElsewhere(true, 'Tinttown is open in another tab');
  });
}

function tinttownRequest(options) {
  navigator.locks.request(tinttown.lockName, options, function (lock) {
    if (!lock) {
      tinttownShowElsewhere(true, 'Tinttown is open in another tab');
      return;
    }
    if (tinttown.holdsLock || tinttown.stopped) return;  // granted twice (asked, then taken)
    return tinttownHold();
  }).catch(function (e) {
    if (e && e.name === 'AbortError') tinttownLost();
  });
}

Module.tinttownPlayHere = function () {
  if (tinttown.stopped || tinttown.started) {
    // This tab's game was stopped: a fresh page reads the other tab's saves.
    try { sessionStorage.setItem('tinttown-play-here', '1'); } catch (e) {}
    location.reload();
    return;
  }
  tinttownShowElsewhere(true, 'Waiting for the other tab to save…');
  tinttown.channel.postMessage('yield');
  tinttownRequest({});
  // A tab frozen in the background never answers: after a while the lock is taken.
  setTimeout(function () { if (!tinttown.holdsLock) tinttownRequest({ steal: true }); }, 5000);
};

// Before the code has arrived, not after: the packed resources are unpacked as soon as they are
// downloaded, and the saves read back and the lock asked for, while the code still downloads
// and compiles (the packer's own step would wait for the code). preInit runs once the file
// system stands, before the first run.
var tinttownEarly = (Module.preRun || []).splice(0);
Module.preInit = [function () {
  tinttownEarly.forEach(function (f) { f(); });
  tinttownStart();
}];
function tinttownStart() {
  FS.mkdir('/data');
  addRunDependency('tinttown-saves');
  if (!navigator.locks || typeof BroadcastChannel === 'undefined') {
    console.log('[info] This browser cannot tell its tabs apart (no Web Locks): two tabs would share the saves');
    tinttown.holdsLock = true;
    tinttown.started = true;
    tinttownReadSaves();
    return;
  }
  tinttown.channel = new BroadcastChannel('tinttown');
  tinttown.channel.onmessage = function (e) { if (e.data === 'yield') tinttownYield(); };
  var button = document.getElementById('play-here');
  if (button) button.onclick = function () { Module.tinttownPlayHere(); };
  var asked = false;
  try {
    asked = sessionStorage.getItem('tinttown-play-here') === '1';
    sessionStorage.removeItem('tinttown-play-here');
  } catch (e) {}
  if (asked) Module.tinttownPlayHere();
  else tinttownRequest({ ifAvailable: true });
}

// ---- Sound ----
function tinttownAudioContexts() {
  var out = [];
  if (typeof AL !== 'undefined' && AL.contexts) {
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx) out.push(c.audioCtx);
    }
  }
  return out;
}
Module.tinttownAudioState = function () {
  return tinttownAudioContexts().map(function (c) { return c.state; }).join(',') || 'none';
};
function tinttownResumeAudio() {
  if (document.hidden || tinttown.stopped) return;
  tinttown.audioWanted = true;
  tinttownAudioContexts().forEach(function (c) { if (c.state === 'suspended') c.resume(); });
}
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  document.addEventListener(type, tinttownResumeAudio, true);
});
document.addEventListener('visibilitychange', function () {
  if (document.hidden) {
    tinttownAudioContexts().forEach(function (c) { if (c.state === 'running') c.suspend(); });
  } else if (tinttown.audioWanted && !tinttown.stopped) {
    tinttownResumeAudio();
  }
});
