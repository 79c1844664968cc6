// The browser build in a real browser: Debian's chromium, headless with SwiftShader's WebGL 2,
// loads the page from a local server on 127.0.0.1 and is driven over the DevTools protocol.
//   1. the first frames come, and a screenshot of the canvas is portrait, not blank, many-coloured;
//   2. a finger on the second choice previews it and a mouse click on the buy button buys it;
//   3. ?autoplay=1&levels=1 lets the built-in player finish a level ("LevelComplete" in the console);
//   4. a reload resumes on the next level: the saved level number came back from IndexedDB;
//   5. a damaged store file in IndexedDB is moved aside with an error line and the game starts fresh;
//   6. hiding the page pauses the game: the quit time is stored and reaches IndexedDB;
//   7. on an emulated phone (390x844 at a pixel ratio of 3, touch, a 4x slower CPU, 9 Mbit/s with
//      150 ms round trips) from a cold start: the first frame's time and the bytes downloaded are
//      reported (the bytes must stay under 1.5 MB), with a screenshot beside SCREENSHOT.png;
//   8. frames per second at pixel ratios 1, 2 and 3 in the paint view and on a street of 30
//      houses (a store the native game's built-in player filled), at a lot and from above
//      (every house in view), reported; the phone's
//      safe-area insets (a notch and a home indicator) keep the buy button clear of them;
//   9. the manifest and the service worker are there, a new build's worker replaces the old one,
//      and with the server gone a reload plays a level.
// On the way: the audio context starts on the first touch (the autoplay rule is on) and stops
// while the page is hidden; the browser killed 200 ms after a purchase keeps it (and how long
// after a purchase it is still lost is reported); a second tab refuses to play until asked, and
// then takes over with the first tab's progress; a stored file without its timestamp is moved
// aside and said.
// Every DevTools request and every wait has a deadline and says what it waited for.
// Usage: node tests/web/browser_test.js BUILD_WEB_OUTPUT_DIR SCREENSHOT.png NATIVE_TINTTOWN
// Needs NODE_PATH with Debian's node modules (ws). Exits 0 when every check passes.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

const [siteDir, shotPath, nativeGame] = process.argv.slice(2);
if (!siteDir || !shotPath || !nativeGame || !fs.existsSync(path.join(siteDir, 'tinttown.html')) ||
    !fs.existsSync(nativeGame)) {
  console.error('usage: node browser_test.js BUILD_WEB_OUTPUT_DIR SCREENSHOT.png NATIVE_TINTTOWN ' +
                '(the dir holds tinttown.html; the native game fills a street for the frame rates)');
  process.exit(2);
}
const levelTimeout = Number(process.env.TINTTOWN_WEB_LEVEL_TIMEOUT || 600) * 1000;
const children = [];
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tinttown-chromium-'));
const profiles = [profile];

function fail(message) {
  console.error('FAIL: ' + message);
  finish(1);
}
let finishing = false;
async function finish(code) {
  if (finishing) return;
  finishing = true;
  // The browser still writes its profile while it goes: wait for it before removing it.
  await withDeadline(Promise.all(children.map((c) => new Promise((resolve) => {
    if (c.exitCode !== null || c.signalCode !== null) return resolve();
    c.once('exit', resolve);
    c.kill('SIGKILL');
  }))), 15000, 'exit of the browser and the server').catch((e) => console.error('note: ' + e.message));
  // Helper processes of the browser may still write into it; a profile left in /tmp must not
  // turn the verdict.
  for (const dir of profiles) {
    try {
      fs.rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
    } catch (e) {
      console.error('note: could not remove ' + dir + ': ' + e.code);
    }
  }
  process.exit(code);
}

// Resolves with the first match of `re` in the child's stream.
function waitForLine(stream, re, what) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('no ' + what + ' within 30 s')), 30000);
    stream.once('close', () => { clearTimeout(timer); reject(new Error('no ' + what + ': the program ended first')); });
    stream.on('data', (chunk) => {
      text += chunk.toString();
      const m = text.match(re);
      if (m) { clearTimeout(timer); resolve(m); }
    });
  });
}

// What the server serves: a copy of the page's files, so that a new build can be put in its place.
const served = fs.mkdtempSync(path.join(os.tmpdir(), 'tinttown-site-'));
profiles.push(served);
for (const name of fs.readdirSync(siteDir)) {
  if (/^(tinttown\.|sw\.js|manifest\.webmanifest)/.test(name)) fs.copyFileSync(path.join(siteDir, name), path.join(served, name));
}
fs.cpSync(path.join(siteDir, 'icons'), path.join(served, 'icons'), { recursive: true });

async function startServer() {
  // The build's own server: the compressed twins go out as such, as a web host serves them.
  const server = spawn('python3', ['-u', path.join(__dirname, '..', '..', 'scripts', 'web_serve.py'), served, '0'],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  children.push(server);
  const m = await waitForLine(server.stdout, /port (\d+)/, 'server address');
  return 'http://127.0.0.1:' + m[1] + '/tinttown.html';
}

// The browser obeys the autoplay rule of a phone: sound only after a gesture.
async function startBrowser(dir = profile, flags = []) {
  const browser = spawn('chromium', [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0', '--user-data-dir=' + dir, '--window-size=540,960',
    '--no-first-run', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--autoplay-policy=document-user-activation-required', ...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  children.push(browser);
  const m = await waitForLine(browser.stderr, /DevTools listening on (ws:\S+)/, 'DevTools address');
  return { process: browser, ws: m[1] };
}

// Kills the browser as a crash would (no chance to save) and waits until it is gone.
function killBrowser(browser) {
  return withDeadline(new Promise((resolve) => {
    if (browser.process.exitCode !== null || browser.process.signalCode !== null) return resolve();
    browser.process.once('exit', resolve);
    browser.process.kill('SIGKILL');
  }), 10000, 'the killed browser to exit');
}

// `promise`, or a failure naming `what` after `ms`.
function withDeadline(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((resolve, reject) => { timer = setTimeout(() => reject(new Error('no ' + what + ' within ' + ms / 1000 + ' s')), ms); }),
  ]);
}

// A small DevTools client on one page session.
class Page {
  constructor(ws, sessionId) {
    this.ws = ws; this.sessionId = sessionId; this.nextId = 1; this.pending = new Map();
    this.lines = []; this.times = []; this.waiters = []; this.listeners = [];
  }
  static async open(wsUrl) {
    const ws = new WebSocket(wsUrl, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
    await withDeadline(new Promise((res, rej) => { ws.once('open', res); ws.once('error', rej); }), 30000,
                       'DevTools connection to ' + wsUrl);
    const page = new Page(ws, undefined);
    ws.on('message', (data) => page.onMessage(JSON.parse(data.toString())));
    const { targetId } = await page.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await page.send('Target.attachToTarget', { targetId, flatten: true });
    page.sessionId = sessionId;
    page.targetId = targetId;
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    return page;
  }
  // Every request has a deadline: a browser that stops answering fails the run with the request's name.
  send(method, params = {}, ms = 60000) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (this.sessionId && !method.startsWith('Target.')) message.sessionId = this.sessionId;
    this.ws.send(JSON.stringify(message));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error('DevTools request ' + method + ' unanswered within ' + ms / 1000 + ' s'));
      }, ms);
      this.pending.set(id, { resolve: (r) => { clearTimeout(timer); resolve(r); },
                             reject: (e) => { clearTimeout(timer); reject(e); }, method });
    });
  }
  onMessage(m) {
    if (m.id && this.pending.has(m.id)) {
      const p = this.pending.get(m.id);
      this.pending.delete(m.id);
      if (m.error) p.reject(new Error(p.method + ': ' + m.error.message)); else p.resolve(m.result);
      return;
    }
    for (const l of this.listeners) l(m);
    if (m.method === 'Runtime.consoleAPICalled') {
      this.addLine(m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' '),
                   m.params.timestamp);
    } else if (m.method === 'Runtime.exceptionThrown') {
      const d = m.params.exceptionDetails;
      this.addLine('EXCEPTION ' + (d.exception && d.exception.description ? d.exception.description : d.text));
    }
  }
  addLine(line, time = Date.now()) {
    if (process.env.TINTTOWN_WEB_VERBOSE) console.log('  console: ' + line);
    this.lines.push(line);
    this.times.push(time);
    if (line.startsWith('EXCEPTION')) fail('the page threw: ' + line);
    for (const w of this.waiters.slice()) if (this.check(w)) this.waiters.splice(this.waiters.indexOf(w), 1);
  }
  check(w) {
    for (let i = w.from; i < this.lines.length; ++i) {
      const m = this.lines[i].match(w.re);
      if (m) { clearTimeout(w.timer); m.time = this.times[i]; w.resolve(m); return true; }
    }
    return false;
  }
  // Like waitFor, but a line that does not come within `ms` is an answer (null), not a failure.
  lineWithin(re, ms, from = this.lines.length) {
    return new Promise((resolve) => {
      const w = { re, from, resolve };
      w.timer = setTimeout(() => {
        const i = this.waiters.indexOf(w);
        if (i >= 0) this.waiters.splice(i, 1);
        resolve(null);
      }, ms);
      if (!this.check(w)) this.waiters.push(w);
    });
  }
  // The first console line from now on (or since `from`) that matches.
  waitFor(re, ms, from = this.lines.length) {
    return new Promise((resolve) => {
      const w = { re, from, resolve };
      w.timer = setTimeout(() => fail('no console line matching ' + re + ' within ' + ms / 1000 + ' s; last lines:\n  ' +
                                      this.lines.slice(-15).join('\n  ')), ms);
      if (!this.check(w)) this.waiters.push(w);
    });
  }
  async evaluate(expression, ms = 60000) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, ms);
    if (r.exceptionDetails) fail('evaluating ' + expression + ': ' + r.exceptionDetails.text);
    return r.result.value;
  }
  async navigate(url) {
    const from = this.lines.length;
    await this.send('Page.navigate', { url });
    return from;
  }
  // Polls `expression` until it is truthy; fails naming `what` after `ms`.
  async until(expression, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
      const v = await this.evaluate(expression);
      if (v) return v;
      if (Date.now() > end) fail('no ' + what + ' within ' + ms / 1000 + ' s');
      await sleep(100);
    }
  }
  close() {
    this.ws.close();
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Counts the canvas's colours from the drawn frame (the context keeps its drawing buffer).
const kCanvasFacts = `(() => {
  const c = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = c.width; copy.height = c.height;
  const g = copy.getContext('2d');
  g.drawImage(c, 0, 0);
  const px = g.getImageData(0, 0, copy.width, copy.height).data;
  const counts = new Map();
  for (let i = 0; i < px.length; i += 4) {
    const key = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let most = 0;
  for (const n of counts.values()) most = Math.max(most, n);
  const r = c.getBoundingClientRect();
  return { width: c.width, height: c.height, colours: counts.size, mostShare: most / (px.length / 4),
           rect: { x: r.x, y: r.y, width: r.width, height: r.height } };
})()`;

// Overwrites the stored prefs file in the data dir's IndexedDB database with bytes that are no
// SQLite database; resolves to 'damaged' or a reason.
const kDamageStore = `new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onerror = () => resolve('cannot open the database: ' + open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('no file store');
    const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
    const get = store.get('/data/prefs.sqlite3');
    get.onsuccess = () => {
      const entry = get.result;
      if (!entry) return resolve('no stored prefs file');
      entry.contents = new TextEncoder().encode('this is not a database '.repeat(200));
      entry.timestamp = new Date();
      const put = store.put(entry, '/data/prefs.sqlite3');
      put.onsuccess = () => resolve('damaged');
      put.onerror = () => resolve('cannot write: ' + put.error);
    };
  };
})`;

const kQuitTimeKey = 'APPLICATION_QUIT_PAUSE_TIME';

// Puts the bytes of a store file (base64) in place of the stored prefs file in IndexedDB, its
// journal files gone; resolves to 'stored' or a reason.
function storeFile(base64) {
  return `new Promise((resolve) => {
    const bytes = Uint8Array.from(atob(${JSON.stringify(base64)}), (c) => c.charCodeAt(0));
    const open = indexedDB.open('/data');
    open.onerror = () => resolve('cannot open the database: ' + open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve('no file store');
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      for (const journal of ['-wal', '-shm', '-journal']) store.delete('/data/prefs.sqlite3' + journal);
      store.put({ timestamp: new Date(), mode: 33188, contents: bytes }, '/data/prefs.sqlite3');
      tx.oncomplete = () => resolve('stored');
      tx.onerror = () => resolve('cannot write: ' + tx.error);
    };
  })`;
}

// A street of `houses` houses as the game stores it: the native game's built-in player plays
// that many levels headless in a scratch data dir; the store file's bytes, base64.
function filledStreet(houses) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tinttown-street-'));
  profiles.push(dir);
  const run = require('child_process').spawnSync(nativeGame, ['--headless', '--autoplay', '--levels', String(houses),
    '--seed', '1', '--data-dir', dir], { encoding: 'utf8', timeout: 120000 });
  if (run.status !== 0) fail('the native game did not fill a street of ' + houses + ' houses: ' + (run.stderr || run.error));
  return fs.readFileSync(path.join(dir, 'prefs.sqlite3')).toString('base64');
}

// Whether the stored prefs files in IndexedDB (the database and its write-ahead log) hold `text`
// (SQLite keeps keys as plain bytes).
function storedFileHas(text) {
  return `new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const names = ['/data/prefs.sqlite3', '/data/prefs.sqlite3-wal'];
      let left = names.length, found = false;
      for (const name of names) {
        const get = store.get(name);
        get.onerror = () => { if (--left === 0) resolve(found); };
        get.onsuccess = () => {
          const bytes = get.result && get.result.contents;
          if (bytes && new TextDecoder('latin1').decode(bytes).includes(${JSON.stringify(text)})) found = true;
          if (--left === 0) resolve(found);
        };
      }
    };
  })`;
}

// The page's visibility as the browser reports it, then the event a tab switch sends.
function setHidden(hidden) {
  return `(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
    document.dispatchEvent(new Event('visibilitychange'));
    return true;
  })()`;
}

// The level-1 house's saved choices, key by key ("1_<facade>_<object>").
const kHouseKeys = `(() => {
  const out = {};
  for (let f = 0; f < 4; ++f)
    for (let o = 0; o < 16; ++o)
      out['1_' + f + '_' + o] = Module.ccall('tinttown_web_pref_int', 'number', ['string', 'number'], ['1_' + f + '_' + o, -1]);
  return out;
})()`;
const chosen = (keys) => Object.keys(keys).filter((k) => keys[k] >= 0).sort().map((k) => k + '=' + keys[k]).join(' ');

// Drops the timestamp of the stored prefs file in IndexedDB; resolves to 'undated' or a reason.
const kUndateStore = `new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onerror = () => resolve('cannot open the database: ' + open.error);
  open.onsuccess = () => {
    const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
    const get = store.get('/data/prefs.sqlite3');
    get.onsuccess = () => {
      const entry = get.result;
      if (!entry) return resolve('no stored prefs file');
      delete entry.timestamp;
      const put = store.put(entry, '/data/prefs.sqlite3');
      put.onsuccess = () => resolve('undated');
      put.onerror = () => resolve('cannot write: ' + put.error);
    };
  };
})`;

async function main() {
  const url = await startServer();
  let browser = await startBrowser();
  let page = await Page.open(browser.ws);

  // 1. First frames and the screenshot.
  let from = await page.navigate(url);
  const first = await page.waitFor(/First frame drawn after (\d+) ms/, 60000, from);
  await page.waitFor(/LogEvent LevelStarted: 1\b/, 60000, from);
  await sleep(4000);  // the house has risen and the camera framed its first object
  const facts = await page.evaluate(kCanvasFacts);
  const shot = await page.send('Page.captureScreenshot', { format: 'png', clip: { ...facts.rect, scale: 1 } });
  fs.mkdirSync(path.dirname(path.resolve(shotPath)), { recursive: true });
  fs.writeFileSync(shotPath, Buffer.from(shot.data, 'base64'));
  console.log('first frame after ' + first[1] + ' ms; canvas ' + facts.width + 'x' + facts.height + ', ' +
              facts.colours + ' colours; screenshot ' + shotPath);
  if (!(facts.height > facts.width)) fail('the canvas is not portrait: ' + facts.width + 'x' + facts.height);
  if (facts.mostShare > 0.9) fail('the canvas is nearly blank: one colour covers ' + Math.round(facts.mostShare * 100) + '%');
  if (facts.colours < 64) fail('the canvas has only ' + facts.colours + ' colours');
  // A clean start: sound through Web Audio, and no error line.
  const startLines = page.lines.slice(from);
  if (startLines.some((l) => /No sound:/.test(l))) fail('the game started silent: ' + startLines.find((l) => /No sound:/.test(l)));
  if (startLines.some((l) => l.startsWith('[error]'))) fail('an error at the start: ' + startLines.find((l) => l.startsWith('[error]')));

  // 2. Touch and mouse reach the game's input: a finger taps the second choice (the walls' brick),
  // the mouse clicks the buy button that appears below the choices. Places are fractions of the
  // canvas, whose shape is always 9:16. The first tap is also the first gesture: the audio context,
  // held by the autoplay rule until now, runs after it, and stops while the page is hidden.
  const at = (fx, fy) => ({ x: facts.rect.x + fx * facts.rect.width, y: facts.rect.y + fy * facts.rect.height });
  const slot = at(0.32, 0.80);
  const buy = at(0.5, 0.945);
  const audioState = "Module.tinttownAudioState()";
  const before = await page.evaluate(audioState);
  if (before !== 'suspended') fail('before any gesture the audio context is ' + before + ', not suspended (is the autoplay rule on?)');
  const tap = async (point) => {
    await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(100);
    await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  await tap(slot);
  await page.until(audioState + " === 'running'", 5000, 'running audio context after the first tap (it stayed ' + before + ')');
  await page.evaluate(setHidden(true));
  await page.until(audioState + " === 'suspended'", 5000, 'suspended audio context in a hidden page');
  await page.evaluate(setHidden(false));
  await page.until(audioState + " === 'running'", 5000, 'running audio context once the page is shown again');
  console.log('the first tap started the sound; hiding the page stopped it and showing it again resumed it');
  const keysBefore = await page.evaluate(kHouseKeys);
  // Tried again until it lands: on a slow machine the panel and the button take longer to come.
  from = page.lines.length;
  const purchased = () => page.lines.slice(from).some((l) => /customization_bough/.test(l));
  for (let attempt = 0; attempt < 20 && !purchased(); ++attempt) {
    if (attempt > 0) await tap(slot);
    await sleep(1000);  // the preview and the buy button's entrance
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      if (purchased()) break;
      await page.send('Input.dispatchMouseEvent', { type, ...buy, button: type === 'mouseMoved' ? 'none' : 'left', clickCount: 1 });
      await sleep(50);
    }
    await sleep(80);
  }
  const bought = await page.waitFor(/LogEvent customization_bough: customization:(\S+)/, 10000, from);
  console.log('touch previewed and the mouse bought ' + bought[1].replace('</color>', ''));

  // 3a. The browser dies 200 ms after the purchase: the purchase is kept. First how long after the
  // purchase it was at risk: until the copy that began after it had landed in IndexedDB.
  await sleep(Math.max(0, bought.time + 120 - Date.now()));
  const copies = await page.evaluate('({ origin: performance.timeOrigin, copies: Module.tinttown.copies })');
  const landed = copies.copies.find((c) => c.ended >= 0 && copies.origin + c.started >= bought.time - 2);
  await sleep(Math.max(0, bought.time + 200 - Date.now()));
  const killedAfter = Math.round(Date.now() - bought.time);
  await killBrowser(browser);
  if (!landed) fail("no copy to IndexedDB had landed " + killedAfter + ' ms after the purchase');
  const atRisk = copies.origin + landed.ended - bought.time;
  console.log('a purchase is lost by a crash for ' + atRisk.toFixed(1) + ' ms after it (its copy took ' +
              (landed.ended - landed.started).toFixed(1) + ' ms)');
  const keysBought = await (async () => {
    browser = await startBrowser();
    page = await Page.open(browser.ws);
    from = await page.navigate(url);
    await page.waitFor(/LogEvent LevelStarted: 1\b/, 60000, from);
    return page.evaluate(kHouseKeys);
  })();
  if (chosen(keysBought) === chosen(keysBefore))
    fail('the browser killed ' + killedAfter + ' ms after the purchase lost it: the house still holds ' +
         (chosen(keysBefore) || 'no choices'));
  console.log('killed ' + killedAfter + ' ms after the purchase, the browser kept it: ' + chosen(keysBought));

  // 3b. A second tab of the same origin does not play (and writes nothing) while the first does;
  // asked to play there, it makes the first stop and save, and goes on with its progress.
  const second = await Page.open(browser.ws);
  const secondFrom = await second.navigate(url);
  await second.until("(() => { const b = document.getElementById('elsewhere'); return b && !b.hidden && " +
                     "/Tinttown is open in another tab/.test(b.textContent); })()", 20000, '"Tinttown is open in another tab" in the second tab');
  await sleep(2000);
  if (second.lines.slice(secondFrom).some((l) => /LevelStarted/.test(l))) fail('the second tab started the game too');
  if (await second.evaluate('Module.calledRun === true')) fail('the second tab ran the game');
  const firstFrom = page.lines.length;
  await second.evaluate("document.getElementById('play-here').click(), true");
  await page.waitFor(/Another tab plays Tinttown now/, 10000, firstFrom);
  await second.waitFor(/LogEvent LevelStarted: 1\b/, 60000, secondFrom);
  const keysSecond = await second.evaluate(kHouseKeys);
  if (chosen(keysSecond) !== chosen(keysBought))
    fail('the second tab took over with ' + (chosen(keysSecond) || 'no choices') + ', not ' + chosen(keysBought));
  if (!(await page.evaluate("!document.getElementById('elsewhere').hidden"))) fail('the first tab does not say that another tab plays');
  await second.send('Target.closeTarget', { targetId: second.targetId });
  second.close();
  console.log('a second tab waited, then took over with ' + chosen(keysSecond));

  // 3c. One level played by the built-in player through the page.
  const started = Date.now();
  from = await page.navigate(url + '?autoplay=1&levels=1');
  await page.waitFor(/LogEvent LevelStarted: 1\b/, 60000, from);
  await page.waitFor(/LogEvent LevelComplete: 1\b/, levelTimeout, from);
  console.log('level 1 complete after ' + Math.round((Date.now() - started) / 1000) + ' s');
  await sleep(500);

  // 4. A reload resumes on level 2.
  from = await page.navigate(url);
  const resumed = await page.waitFor(/LogEvent LevelStarted: (\d+)/, 60000, from);
  if (resumed[1] !== '2') fail('after the reload the game started level ' + resumed[1] + ', not 2');
  console.log('reload resumed on level ' + resumed[1]);

  // 5. The saved store file damaged behind the game's back: from a page of the same origin (the
  // server's folder listing), so the game is not running meanwhile. First its bytes, then its
  // timestamp.
  await page.navigate(url.replace(/tinttown\.html$/, ''));
  await sleep(1000);
  const damaged = await page.evaluate(kDamageStore);
  if (damaged !== 'damaged') fail('could not damage the stored file: ' + damaged);
  from = await page.navigate(url);
  await page.waitFor(/PrefStore: the store file \/data\/prefs\.sqlite3 is damaged .*moved it to/, 60000, from);
  const fresh = await page.waitFor(/LogEvent LevelStarted: (\d+)/, 60000, from);
  if (fresh[1] !== '1') fail('after the damaged store the game started level ' + fresh[1] + ', not 1');
  const files = await page.evaluate("FS.readdir('/data').join(' ')");
  if (!/prefs\.sqlite3\.damaged-\d{8}-\d{6}/.test(files)) fail('the damaged file was not kept aside: ' + files);
  console.log('a damaged store was moved aside and the game started fresh');
  await sleep(500);
  await page.navigate(url.replace(/tinttown\.html$/, ''));
  await sleep(1000);
  const undated = await page.evaluate(kUndateStore);
  if (undated !== 'undated') fail('could not drop the stored file\'s timestamp: ' + undated);
  from = await page.navigate(url);
  await page.waitFor(/the stored file \/data\/prefs\.sqlite3 has no timestamp, so it is damaged; moved it to \/data\/prefs\.sqlite3\.damaged-\d{8}-\d{6}/, 60000, from);
  await page.waitFor(/LogEvent LevelStarted: 1\b/, 60000, from);
  const kept = await page.evaluate("FS.readdir('/data').filter((n) => /^prefs\\.sqlite3\\.damaged-/.test(n)).length");
  if (!(kept >= 2)) fail('the undated file was not kept aside beside the first: ' + kept + ' damaged files');
  console.log('a stored file without its timestamp was moved aside and said');

  // 6. The page hidden (as the browser reports it to the page): the pause stores the quit time of
  // that moment and it reaches IndexedDB at once; while hidden the game stands still, so no later
  // quit time is stored. The stored text is the local time as "MM/DD/YYYY HH:MM:SS".
  const two = (n) => String(n).padStart(2, '0');
  const stamp = (ms) => {
    const d = new Date(ms);
    return two(d.getMonth() + 1) + '/' + two(d.getDate()) + '/' + d.getFullYear() + ' ' + two(d.getHours()) + ':' +
           two(d.getMinutes()) + ':' + two(d.getSeconds());
  };
  const storedAny = (times) => page.evaluate(`Promise.all(${JSON.stringify(times.map(stamp))}.map((t) => ${storedFileHas('@').replace(/"@"/, 't')})).then((r) => r.some(Boolean))`);
  await sleep(1500);
  const hiddenAt = Date.now();
  await page.evaluate(setHidden(true));
  const around = [0, 1000].map((d) => hiddenAt + d);
  let stored = false;
  for (let i = 0; i < 20 && !stored; ++i) {
    await sleep(100);
    stored = await storedAny(around);
  }
  if (!stored) fail('hiding the page did not store the quit time ' + stamp(hiddenAt) + ' in IndexedDB within 2 s');
  await sleep(3500);
  const later = [2000, 3000, 4000].map((d) => hiddenAt + d);
  if (await storedAny(later)) fail('the hidden page went on storing quit times: the game did not pause');
  await page.evaluate(setHidden(false));
  console.log('hiding the page stored the quit time of that moment and paused the game');

  // 7. A phone from a cold start: its own browser profile, so nothing is cached. The first
  // browser's page plays on meanwhile unless sent away: it would share the machine's CPU.
  await page.navigate('about:blank');
  profiles.push(fs.mkdtempSync(path.join(os.tmpdir(), 'tinttown-phone-')));
  const phoneBrowser = await startBrowser(profiles[profiles.length - 1]);
  const phone = await Page.open(phoneBrowser.ws);
  const phoneMetrics = (ratio) => ({ width: 390, height: 844, deviceScaleFactor: ratio, mobile: true });
  await phone.send('Emulation.setDeviceMetricsOverride', phoneMetrics(3));
  await phone.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await phone.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await phone.send('Network.enable');
  await phone.send('Network.setCacheDisabled', { cacheDisabled: true });
  await phone.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
  const received = new Map();
  phone.listeners.push((m) => {
    if (m.method === 'Network.responseReceived') received.set(m.params.requestId, { url: m.params.response.url, bytes: 0 });
    if (m.method === 'Network.loadingFinished' && received.has(m.params.requestId))
      received.get(m.params.requestId).bytes = m.params.encodedDataLength;
  });
  from = await phone.navigate(url);
  const phoneFirst = await phone.waitFor(/First frame drawn after (\d+) ms/, 120000, from);
  await phone.waitFor(/LogEvent LevelStarted: 1\b/, 120000, from);
  // Software GL multisampling 780x1688 pixels is mostly slower than 40 frames a second: the canvas
  // is then made again without it, and draws on. A quiet machine may draw it fast enough to keep it.
  const aaOff = await phone.lineWithin(/Antialiasing off: frames took (\d+) ms with it/, 20000, from);
  await sleep(3000);  // the house risen on the new canvas
  let total = 0;
  const parts = [];
  for (const r of received.values()) {
    total += r.bytes;
    parts.push(r.url.replace(/^.*\//, '') + ' ' + (r.bytes / 1024).toFixed(0) + ' KB');
  }
  // Where the time went: when each file had arrived and when main() began.
  const timeline = await phone.evaluate(`(() => {
    const out = performance.getEntriesByType('resource').filter((e) => /tinttown\\.(js|wasm|data)$/.test(e.name))
      .map((e) => e.name.replace(/^.*\\//, '') + ' ' + Math.round(e.responseEnd));
    if (Module.tinttownMainAt) out.push('main() ' + Math.round(Module.tinttownMainAt));
    return out.join(', ');
  })()`);
  const phoneFacts = await phone.evaluate(kCanvasFacts);
  const phoneShot = await phone.send('Page.captureScreenshot', { format: 'png' });
  const phoneShotPath = shotPath.replace(/(\.png)?$/, '-phone.png');
  fs.writeFileSync(phoneShotPath, Buffer.from(phoneShot.data, 'base64'));
  console.log('phone: first frame after ' + phoneFirst[1] + ' ms; ' + (total / 1024).toFixed(0) + ' KB downloaded (' +
              parts.join(', ') + '); arrived: ' + timeline + ' ms; canvas ' + phoneFacts.width + 'x' + phoneFacts.height + '; screenshot ' + phoneShotPath);
  console.log('phone: ' + (aaOff ? 'antialiasing turned off after frames of ' + aaOff[1] + ' ms'
                                  : 'antialiasing kept, its frames were quick enough') +
              '; the canvas has ' + phoneFacts.colours + ' colours');
  if (phoneFacts.colours < 64) fail('the phone\'s canvas has only ' + phoneFacts.colours + ' colours');
  if (total > 1.5 * 1024 * 1024) fail('the page downloads ' + (total / 1024).toFixed(0) + ' KB, over 1.5 MB');
  if (phoneFacts.width !== 780) fail('at a pixel ratio of 3 the drawing buffer is ' + phoneFacts.width + ' wide, not capped at 2 (780)');

  // 8. Frames per second by pixel ratio, in the paint view and the street (software GL, no throttle).
  await phone.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await phone.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const kFps = `new Promise((resolve) => {
    let n = 0; const t0 = performance.now();
    const step = () => { ++n; if (performance.now() - t0 < 3000) requestAnimationFrame(step); else resolve(n * 1000 / (performance.now() - t0)); };
    requestAnimationFrame(step);
  })`;
  const rows = [];
  // The page as the phone shows it, beside SCREENSHOT.png with the suffix `name`.
  const screenshot = async (on, name) => {
    const shot = await on.send('Page.captureScreenshot', { format: 'png' });
    const file = shotPath.replace(/(\.png)?$/, '-' + name + '.png');
    fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
    return file;
  };
  const measureFps = async (view, query, shotName) => {
    for (const [ratio, cap] of [[1, 2], [2, 2], [3, 2], [3, 3]]) {
      await phone.send('Emulation.setDeviceMetricsOverride', phoneMetrics(ratio));
      const measured = [];
      let buffer = '';
      for (const aa of [1, 0]) {
        from = await phone.navigate(url + (query ? query + '&' : '?') + 'pixelRatio=' + cap + '&antialias=' + aa);
        await phone.waitFor(/First frame drawn after/, 60000, from);
        await sleep(2500);
        measured.push((await phone.evaluate(kFps)).toFixed(1));
        buffer = await phone.evaluate("document.getElementById('canvas').width + 'x' + document.getElementById('canvas').height");
        if (shotName && ratio === 3 && cap === 2 && aa === 0) await screenshot(phone, shotName);
      }
      rows.push(view + ' ratio ' + ratio + (cap !== 2 ? ' uncapped' : '') + ' (' + buffer + '): ' + measured[0] +
                ' fps antialiased, ' + measured[1] + ' fps without');
    }
  };
  await measureFps('paint view', '');

  // The phone's safe-area insets (a notch above, the home indicator below) reach the scene
  // before it is made: the buy button stands clear of the bottom one.
  await phone.send('Emulation.setDeviceMetricsOverride', phoneMetrics(3));
  await phone.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  from = await phone.navigate(url + '?antialias=0');
  const safe = await phone.waitFor(/Safe area: (\d+),(\d+) (\d+)x(\d+) of (\d+)x(\d+)/, 60000, from);
  await phone.waitFor(/LogEvent LevelStarted: 1\b/, 60000, from);
  const inset = await phone.evaluate(kCanvasFacts);
  const rectOf = (name) => phone.evaluate(`Module.ccall('tinttown_web_ui_rect', 'string', ['string'], [${JSON.stringify(name)}])`);
  let buyRect = '';
  for (let attempt = 0; attempt < 20 && !buyRect; ++attempt) {
    const p = { x: inset.rect.x + 0.32 * inset.rect.width, y: inset.rect.y + 0.80 * inset.rect.height };
    await phone.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await sleep(100);
    await phone.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(1000);
    buyRect = await rectOf('BuyButton');
  }
  if (!buyRect) fail('no buy button came after tapping a choice on the phone with safe-area insets');
  const [, buyY, , buyHeight] = buyRect.split(' ').map(Number);
  const [safeBottom, safeHeight, bufferHeight] = [Number(safe[2]), Number(safe[4]), Number(safe[6])];
  if (!(safeBottom > 0) || !(safeBottom + safeHeight < bufferHeight))
    fail('the insets did not reach the game: its safe area is ' + safe[0]);
  if (!(buyY >= safeBottom)) fail('the buy button reaches ' + buyY + ' px from the bottom, into the inset of ' + safeBottom + ' px');
  if (!(buyY + buyHeight <= safeBottom + safeHeight)) fail('the buy button reaches above the safe area: ' + buyRect);
  console.log('phone with insets of 47 and 34 CSS pixels: ' + safe[0] + '; the buy button stands ' + buyY.toFixed(0) +
              ' px from the bottom, clear of the ' + safeBottom + ' px inset; screenshot ' + (await screenshot(phone, 'insets')));
  await phone.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  // The street as a player has it after some levels: the store of a filled street in place of
  // this one's (written from a page of the origin where the game is not running).
  const houses = 30;
  const street = filledStreet(houses);
  await phone.navigate(url.replace(/tinttown\.html$/, ''));
  await sleep(1000);
  const placed = await phone.evaluate(storeFile(street));
  if (placed !== 'stored') fail('could not store the filled street: ' + placed);
  from = await phone.navigate(url + '?city=1');
  await phone.waitFor(/First frame drawn after/, 60000, from);
  const occupied = await phone.evaluate("Module.ccall('tinttown_web_pref_int', 'number', ['string', 'number'], ['CITY_OCCUPIED_SPOTS', -1])");
  if (occupied !== houses) fail('the street stored in the browser has ' + occupied + ' houses, not ' + houses);
  await measureFps('street of ' + houses + ' houses', '?city=1', 'street');
  await measureFps('street of ' + houses + ' houses from above', '?overview=1', 'overview');
  console.log('frames per second:\n  ' + rows.join('\n  '));

  // 9. Installable and offline: the manifest with its icons, a service worker in charge, and a
  // level played with the server gone.
  from = await page.navigate(url);
  await page.waitFor(/LogEvent LevelStarted/, 60000, from);
  const manifest = await page.evaluate(`fetch('manifest.webmanifest').then((r) => r.json())`);
  const sizes = (manifest.icons || []).map((i) => i.sizes).join(' ');
  if (manifest.display !== 'standalone' || manifest.orientation !== 'portrait' || !/192x192/.test(sizes) || !/512x512/.test(sizes))
    fail('the manifest is not one of an installable portrait game: ' + JSON.stringify(manifest));
  await page.until('navigator.serviceWorker.controller !== null', 20000, 'service worker in charge of the page');
  // A browser without WebGL 2 says so on the page.
  profiles.push(fs.mkdtempSync(path.join(os.tmpdir(), 'tinttown-nogl-')));
  const noGl = await startBrowser(profiles[profiles.length - 1], ['--disable-webgl']);
  const plain = await Page.open(noGl.ws);
  await plain.navigate(url);
  const said = await plain.until(`(() => { const s = document.getElementById('status');
    return s && s.offsetHeight > 0 && /cannot start in this browser: this browser offers no WebGL 2/.test(s.textContent) && s.textContent; })()`,
    60000, 'readable message about the missing WebGL 2 on the page');
  console.log('without WebGL 2 the page says: ' + said);
  await killBrowser(noGl);
  // A new build served: its service worker takes over and the old build's cache goes.
  const oldCaches = await page.evaluate('caches.keys()');
  const sw = fs.readFileSync(path.join(served, 'sw.js'), 'utf8');
  const build = sw.match(/const BUILD = '([0-9a-f]+)'/);
  if (!build) fail('sw.js names no build');
  fs.writeFileSync(path.join(served, 'sw.js'), sw.replace(build[1], 'f'.repeat(build[1].length)));
  for (const twin of ['.gz', '.br']) fs.rmSync(path.join(served, 'sw.js' + twin), { force: true });
  await page.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true)');
  await page.until(`caches.keys().then((k) => k.length === 1 && k[0] === 'tinttown-${'f'.repeat(build[1].length)}')`, 30000,
                   'cache of the new build in place of ' + oldCaches.join(' '));
  console.log('a new build served: its service worker replaced ' + oldCaches.join(' '));
  const server = children[0];
  await withDeadline(new Promise((resolve) => { server.once('exit', resolve); server.kill('SIGKILL'); }), 10000, 'the server to stop');
  from = await page.navigate(url + '?autoplay=1&levels=1');
  await page.waitFor(/LogEvent LevelStarted: 1\b/, 60000, from);
  await page.waitFor(/LogEvent LevelComplete: 1\b/, levelTimeout, from);
  console.log('with the server gone the page started from its service worker and played level 1');
  finish(0);
}

main().catch((e) => fail(e.stack || String(e)));
