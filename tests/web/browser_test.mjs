// The browser build in headless Chromium, driven through its DevTools protocol: the first visit's
// size and time to home, the manifest and the service worker, a touch opens the template picker, a
// finger stroke paints in the designer, a saved car survives a reload, a store too full for the
// next car keeps the earlier one and says so, a store that does not answer is given up and the
// next save lands, settings survive a reload, the game plays offline once the server is gone,
// and a browser that refuses storage still plays and says so.
// Usage: node browser_test.mjs WEB_DIR SHOT_DIR
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const webDir = path.resolve(process.argv[2] || 'build/web');
const shotDir = path.resolve(process.argv[3] || 'build/web-test');
fs.mkdirSync(shotDir, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png' };
// A plain static server, as a family's would be: no compression of its own. It counts the bytes it
// sends and the files it did not have.
function serve(dir) {
  // nextBuild, when set, stands for a newer build: its service worker names another cache.
  const stats = { bytes: 0, missing: [], nextBuild: '' };
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      stats.missing.push(name);
      res.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    if (name === '/sw.js' && stats.nextBuild) {
      body = Buffer.from(body.toString().replace(/const build = '[^']*'/, `const build = '${stats.nextBuild}'`));
    }
    stats.bytes += body.length;
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': body.length });
    res.end(body);
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  server.stats = stats;
  server.stop = () => new Promise((ok) => { server.close(ok); sockets.forEach((s) => s.destroy()); });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) { passed++; console.log(`ok - ${what}`); }
  else { failed++; console.log(`not ok - ${what}${detail ? ': ' + detail : ''}`); }
  return ok;
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The game's display tree, with the scene's name and the screen's edges in content units.
async function dump(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module._grumbcar_web_dump || !Module.calledRun) return null;
    return JSON.parse(Module.UTF8ToString(Module._grumbcar_web_dump()));
  });
}
function find(node, name) {
  if (!node) return null;
  if (node.name === name) return node;
  for (const c of node.children || []) { const hit = find(c, name); if (hit) return hit; }
  return null;
}
function findAll(node, name, out = []) {
  if (!node) return out;
  if (node.name === name) out.push(node);
  for (const c of node.children || []) findAll(c, name, out);
  return out;
}
async function waitFor(page, test, ms) {
  const end = Date.now() + ms;
  let tree = null;
  while (Date.now() < end) {
    tree = await dump(page).catch(() => null);
    if (tree && test(tree)) return tree;
    await sleep(100);
  }
  return null;
}
const inScene = (name) => (t) => t.scene === name;

// Content units to page pixels: the canvas fills the page and the game letterboxes inside it.
function toPage(tree, viewport, x, y) {
  return { x: (x - tree.L) * viewport.width / tree.realW, y: (y - tree.Ceiling) * viewport.height / tree.realH };
}
function centre(node) {
  const b = node.bounds;
  return { x: (b.xMin + b.xMax) / 2, y: (b.yMin + b.yMax) / 2 };
}

// A touch the browser refuses while the page changes size (going fullscreen) is sent again.
async function touch(cdp, type, touchPoints) {
  for (let attempt = 0; ; ++attempt) {
    try {
      return await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    } catch (e) {
      if (attempt >= 3) throw e;
      await sleep(200);
    }
  }
}
async function touchTap(cdp, p) {
  await touch(cdp, 'touchStart', [{ x: p.x, y: p.y, id: 1 }]);
  await sleep(80);
  await touch(cdp, 'touchEnd', []);
}
async function touchStroke(cdp, points) {
  await touch(cdp, 'touchStart', [{ ...points[0], id: 1 }]);
  for (const p of points.slice(1)) {
    await sleep(20);
    await touch(cdp, 'touchMove', [{ ...p, id: 1 }]);
  }
  await sleep(20);
  await touch(cdp, 'touchEnd', []);
}
async function tapNode(page, cdp, viewport, name) {
  const tree = await dump(page);
  const node = findShown(tree, name);
  if (!node) return false;
  const c = centre(node);
  await touchTap(cdp, toPage(tree, viewport, c.x, c.y));
  return true;
}
// The first object of that name shown on screen: it and all its ancestors visible.
function findShown(node, name) {
  if (!node || node.isVisible === false) return null;
  if (node.name === name) return node;
  for (const c of node.children || []) { const hit = findShown(c, name); if (hit) return hit; }
  return null;
}

const viewport = { width: 1280, height: 720 };
const storageNote = (t) => findShown(t, 'storage_note') !== null;
const docsIdle = (page) => page.waitForFunction(() => Module.grumbcarDocs === 'kept' && !Module.grumbcarSyncing,
                                                null, { timeout: 15000 }).then(() => true, () => false);
const readDoc = (page, name) => page.evaluate((n) => {
  try { return JSON.parse(Module.FS.readFile('/documents/' + n, { encoding: 'utf8' })); } catch (e) { return null; }
}, name);

// From home: the start button, the first template, strokes across the body and the designer's
// steps up to the save, which opens level select.
async function makeCar(page, cdp) {
  // Home may still be fading in after a reload, when touches are not taken: tap again, as a child
  // would, until the picker opens.
  let picker = null;
  for (let attempt = 0; attempt < 4 && !picker; ++attempt) {
    await waitFor(page, (t) => findShown(t, 'drawEntry'), 10000);
    await tapNode(page, cdp, viewport, 'drawEntry');
    picker = await waitFor(page, inScene('scene.course'), 4000);
  }
  if (!picker) return 'no template picker';
  await sleep(800);
  await tapNode(page, cdp, viewport, 'course_cell1');
  if (!await waitFor(page, (t) => t.scene === 'scene.draw' && find(t, 'headCanvas'), 15000)) return 'no designer';
  await sleep(3500);  // the designer's opening animation
  // A busy machine may still be playing the designer's opening, so the strokes go again (up to
  // three times) until paint shows.
  let painted = null;
  for (let attempt = 0; attempt < 3 && !(painted && painted.fields.isDrawed === true); ++attempt) {
    const tree = await dump(page);
    for (let y = 70; y <= 150; y += 16) {
      const pts = [];
      for (let x = 150; x <= 330; x += 10) pts.push(toPage(tree, viewport, x, y));
      await touchStroke(cdp, pts);
      await sleep(60);
    }
    await sleep(500);
    painted = find(await dump(page), 'headCanvas');
  }
  if (!(painted && painted.fields.isDrawed === true)) return 'no paint: ' + JSON.stringify(painted && painted.fields);
  await page.screenshot({ path: path.join(shotDir, 'designer.png') });
  // Next through wheels, stickers and the confirmation; each tap is repeated until the designer
  // shows its next panel.
  const step = (t) => {
    const views = [];
    (function walk(n) { if (n.fields && 'containerIndex' in n.fields) views.push(n); (n.children || []).forEach(walk); })(t);
    return t.scene === 'scene.draw' && views.length ? views[0].fields.containerIndex : -1;
  };
  for (let i = 0; i < 8; ++i) {
    const tree = await dump(page);
    if (tree.scene !== 'scene.draw') break;
    const next = findAll(tree, 'draw_next').concat(findAll(tree, 'draw_next1')).find((n) => n.isVisible);
    if (!next) { await sleep(300); continue; }
    const at = step(tree);
    const c = centre(next);
    await touchTap(cdp, toPage(tree, viewport, c.x, c.y));
    await waitFor(page, (t) => step(t) !== at, 3000);
    await sleep(400);
  }
  return await waitFor(page, inScene('scene.level'), 15000) ? '' : 'the save did not open level select';
}

// From level select: level 1's tombstone opens the driving screen.
async function driveLevel1(page, cdp) {
  await waitFor(page, (t) => findShown(t, 'level_cell1'), 10000);
  await sleep(1000);
  await tapNode(page, cdp, viewport, 'level_cell1');
  return await waitFor(page, (t) => inScene('scene.playing')(t) && find(t, 'car'), 30000);
}
// The music switch of the driving screen: the shown button turns music off (closeMusic2) or on.
async function setMusic(page, cdp, on) {
  await tapNode(page, cdp, viewport, on ? 'closeMusic1' : 'closeMusic2');
  return await waitFor(page, (t) => findShown(t, on ? 'closeMusic2' : 'closeMusic1'), 3000) !== null;
}

function pngSize(file) {
  const b = fs.readFileSync(file);
  return b.subarray(1, 4).toString() === 'PNG' ? [b.readUInt32BE(16), b.readUInt32BE(20)] : null;
}

const browser = await chromium.launch({
  executablePath: process.env.GRUMBCAR_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-quic', '--no-first-run', '--disable-component-update', '--disable-sync'],
});
let server = await serve(webDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const url = origin + '/';
try {
  const context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: 1 });
  let page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  let cdp = await context.newCDPSession(page);

  // The first visit: what it costs until home shows, and until the offline copy is complete.
  const t0 = Date.now();
  await page.goto(url);
  const running = await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null,
                                             { timeout: 90000, polling: 20 }).then(() => Date.now() - t0, () => -1);
  let tree = await waitFor(page, inScene('scene.home'), 90000);
  const homeMs = Date.now() - t0, homeBytes = server.stats.bytes;
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
  if (check(tree, 'the page reaches the home screen', `after ${homeMs} ms`)) {
    console.log(`# first visit: the game runs after ${running} ms (its logo page shows), home after ${homeMs} ms, ` +
                `${mb(homeBytes)} transferred`);
    await sleep(1500);  // the cover cars drive in
    await page.screenshot({ path: path.join(shotDir, 'home.png') });
  }
  check(homeBytes <= 8e6, 'the first visit transfers at most 8 MB before home', `${homeBytes} bytes`);
  const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  check(controlled, 'the service worker controls the page');
  const cached = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('grumbcar-'));
    if (names.length !== 1) return names;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  check(['/', '/index.js.gz', '/index.wasm.gz', '/index.data.gz'].every((f) => cached.includes(f)),
        'one cache holds the page, the module and the resources', JSON.stringify(cached));
  console.log(`# first visit: ${mb(server.stats.bytes)} transferred in all`);
  check(server.stats.missing.length === 0, 'the page asks for no file the build lacks (favicon included)',
        server.stats.missing.join(', '));

  // The manifest a browser installs the game from.
  const manifestHref = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const manifest = await page.evaluate((u) => fetch(u).then((r) => r.json()), manifestHref).catch(() => null);
  const icons = (manifest && manifest.icons) || [];
  const iconOk = (size, purpose) => icons.some((i) => i.sizes === `${size}x${size}` && (i.purpose || 'any').split(' ').includes(purpose) &&
    JSON.stringify(pngSize(path.join(webDir, i.src))) === JSON.stringify([size, size]));
  check(manifest && manifest.name === 'Grumbcar' && manifest.display === 'fullscreen' &&
        /^landscape/.test(manifest.orientation) && manifest.start_url && iconOk(192, 'any') &&
        iconOk(512, 'any') && iconOk(512, 'maskable'),
        'the manifest names the game, fullscreen, landscape, and icons of 192, 512 and maskable', JSON.stringify(manifest));

  const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const soundBefore = await sound();
  check(await tapNode(page, cdp, viewport, 'drawEntry'), 'home shows its start button');
  await sleep(300);
  const soundAfter = await sound();
  console.log(`# sound before the first touch: ${soundBefore}, after: ${soundAfter}`);
  check(soundAfter === 'running', 'sound runs after the first touch', `${soundBefore} -> ${soundAfter}`);
  const fullscreen = await page.evaluate(() => document.fullscreenElement !== null);
  console.log(`# fullscreen after the first touch: ${fullscreen}`);
  tree = await waitFor(page, inScene('scene.course'), 15000);
  check(tree, 'a touch on the start button opens the template picker');
  const t1 = Date.now();
  await page.goto(url);
  await waitFor(page, inScene('scene.home'), 90000);
  console.log(`# next visit, from the cache: home after ${Date.now() - t1} ms, ${mb(server.stats.bytes - homeBytes)} transferred`);

  const made = await makeCar(page, cdp);
  check(made === '', 'a car painted in the designer is saved and opens level select', made);
  check(await docsIdle(page) && await page.evaluate(() => Module.grumbcarSyncs > 0),
        'the saved car is copied to the browser\'s storage');
  const persisted = await page.evaluate(() => Module.grumbcarPersisted);
  console.log(`# persistent storage granted: ${persisted}`);
  check(typeof persisted === 'boolean', 'the first save asks the browser to keep its storage');

  // Settings: music turned off on the driving screen is still off after a reload.
  tree = await driveLevel1(page, cdp);
  check(tree, 'level 1 opens from level select');
  await sleep(1500);
  check(await setMusic(page, cdp, false), 'the music button turns music off');
  check(await docsIdle(page) && (await readDoc(page, 'use.data') || {}).isMusic === false,
        'the setting is written through to the browser\'s storage');

  // A store that never answers: another holder keeps it busy; the game gives the copy up, says so,
  // and its next save, once the store is free again, lands.
  await page.evaluate(() => {
    Module.grumbcarWriteTimeoutMs = 1500;
    window.storeHeld = true;
    const open = indexedDB.open('/documents');
    open.onsuccess = () => {
      const store = open.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
      const hold = () => { if (window.storeHeld) store.get('/documents').onsuccess = hold; };
      hold();
    };
  });
  await sleep(300);
  const failedBefore = await page.evaluate(() => Module.grumbcarNotKept);
  await setMusic(page, cdp, true);
  tree = await waitFor(page, storageNote, 8000);
  check(tree && await page.evaluate((n) => Module.grumbcarNotKept > n && !Module.grumbcarSyncing, failedBefore),
        'a copy the store does not answer is given up and the note shows');
  if (tree) await page.screenshot({ path: path.join(shotDir, 'storage_note.png') });
  await page.evaluate(() => { window.storeHeld = false; });
  const syncsBefore = await page.evaluate(() => Module.grumbcarSyncs);
  await setMusic(page, cdp, false);
  const landed = await page.waitForFunction((n) => Module.grumbcarSyncs > n && !Module.grumbcarSyncing, syncsBefore,
                                            { timeout: 10000 }).then(() => true, () => false);
  check(landed, 'the next save after a dead copy lands');

  await page.reload();
  tree = await waitFor(page, inScene('scene.home'), 90000);
  check(tree, 'after a reload the page reaches home again');
  check((await readDoc(page, 'use.data') || {}).isMusic === false, 'music stays off after a reload');
  const list = await readDoc(page, 'car_list.data');
  check(Array.isArray(list) && list.length === 1, 'the reloaded game reads the saved car', JSON.stringify(list));
  await sleep(500);
  await tapNode(page, cdp, viewport, 'raceEntry');
  tree = await waitFor(page, (t) => inScene('scene.gallery')(t) && findAll(t, 'gallery_car').length > 0, 15000);
  check(tree && findAll(tree, 'gallery_car').length === 1, 'the gallery shows the saved car after the reload');
  if (tree) {
    await sleep(800);
    await page.screenshot({ path: path.join(shotDir, 'gallery.png') });
  }
  // The gallery's camera: the photo of a car reaches the browser as a downloaded PNG.
  if (tree && await tapNode(page, cdp, viewport, 'gallery_camera')) {
    await sleep(600);
    const download = page.waitForEvent('download', { timeout: 10000 }).catch(() => null);
    await tapNode(page, cdp, viewport, 'item_camera');
    const got = await download;
    const file = got ? await got.path().catch(() => null) : null;
    const png = file ? fs.readFileSync(file) : Buffer.alloc(0);
    check(got && /^Grumbcar .*\.png$/.test(got.suggestedFilename()) && png.length > 100 &&
          png.subarray(1, 4).toString() === 'PNG', 'a photo from the gallery is downloaded as a PNG',
          got ? got.suggestedFilename() : 'no download');
    await sleep(2500);
  } else {
    check(false, 'the gallery shows its camera button');
  }

  // The letterboxing follows the window: a taller window shows more above and below the content.
  await page.setViewportSize({ width: 960, height: 720 });
  tree = await waitFor(page, (t) => Math.abs(t.realH / t.realW - 720 / 960) < 0.01, 5000);
  check(tree, 'the picture follows the window when it changes shape');
  await page.setViewportSize(viewport);

  // A store too small for one more car: the note shows, the game keeps the car while the page is
  // open, and after a reload the earlier car is still there, whole.
  await page.goto(url);
  await waitFor(page, inScene('scene.home'), 90000);
  const usage = await page.evaluate(() => navigator.storage.estimate().then((e) => e.usage));
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: usage + 2048 });
  const failedAt = await page.evaluate(() => Module.grumbcarNotKept);
  const second = await makeCar(page, cdp);
  tree = await waitFor(page, storageNote, 10000);
  check(second === '' && tree && await page.evaluate((n) => Module.grumbcarNotKept > n, failedAt),
        'a car the full store cannot take shows the note', second);
  const inMemory = await readDoc(page, 'car_list.data');
  check(Array.isArray(inMemory) && inMemory.length === 2, 'the game keeps that car while the page is open',
        JSON.stringify(inMemory));
  await page.reload();
  tree = await waitFor(page, inScene('scene.home'), 90000);
  const kept = await readDoc(page, 'car_list.data');
  check(Array.isArray(kept) && kept.length === 1 && JSON.stringify(kept[0]) === JSON.stringify(list[0]),
        'the full store still holds the earlier car', JSON.stringify(kept));
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });

  // A newer build: its worker fills its own cache while the old build plays on; once the old
  // build's page is closed, the new build takes the next one and the old cache is gone.
  const cacheNames = (p) => p.evaluate(() => caches.keys().then((k) => k.filter((n) => n.startsWith('grumbcar-'))));
  const oldCaches = await cacheNames(page);
  server.stats.nextBuild = 'next-build-test';
  const installed = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    await reg.update();
    const worker = reg.installing || reg.waiting;
    if (!worker) return 'no new worker';
    if (worker.state !== 'installed') {
      await new Promise((ok) => worker.addEventListener('statechange', () => { if (worker.state !== 'installing') ok(); }));
    }
    return worker.state;
  });
  const during = await cacheNames(page);
  await page.close();
  page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  cdp = await context.newCDPSession(page);
  await page.goto(url);
  tree = await waitFor(page, inScene('scene.home'), 90000);
  await page.waitForFunction(() => caches.keys().then((k) => k.filter((n) => n.startsWith('grumbcar-')).length === 1),
                             null, { timeout: 10000 }).catch(() => null);
  const after = await cacheNames(page);
  check(oldCaches.length === 1 && installed === 'installed' && during.length === 2 && tree &&
        JSON.stringify(after) === JSON.stringify(['grumbcar-next-build-test']),
        'a new build\'s worker fills its own cache and replaces the old one once the old page is closed',
        JSON.stringify({ oldCaches, installed, during, after }));

  // Offline: with the server gone the game still starts from its cache and plays level 1.
  await server.stop();
  await page.reload();
  tree = await waitFor(page, inScene('scene.home'), 90000);
  check(tree, 'offline, the page reaches home');
  await sleep(500);
  await tapNode(page, cdp, viewport, 'raceEntry');
  tree = await waitFor(page, (t) => inScene('scene.gallery')(t) && findShown(t, 'gallery_car'), 15000);
  await sleep(800);
  await tapNode(page, cdp, viewport, 'gallery_car');
  tree = await driveLevel1(page, cdp);
  let moved = false;
  if (tree) {
    await sleep(2500);
    const body = (t) => { let hit = null; (function walk(n) { if (!hit && n.fields && n.fields.typeName === 'car') hit = n; (n.children || []).forEach(walk); })(t); return hit; };
    const startX = body(await dump(page)).x;
    const right = toPage(tree, viewport, tree.R - 60, 200);
    // Held as a child holds it: until the car has gone a good way, or for ten seconds at most.
    await touch(cdp, 'touchStart', [{ ...right, id: 1 }]);
    let endX = startX;
    for (const end = Date.now() + 10000; Date.now() < end && endX < startX + 60;) {
      await sleep(250);
      endX = body(await dump(page)).x;
    }
    await touch(cdp, 'touchEnd', []);
    console.log(`# offline, level 1: the car drove from x ${startX.toFixed(0)} to ${endX.toFixed(0)}`);
    moved = endX >= startX + 60;
    await page.screenshot({ path: path.join(shotDir, 'offline_level1.png') });
  }
  check(moved, 'offline, level 1 plays: holding the right half drives the car forward');
  check(errors.length === 0, 'no script errors on the page', errors.join(' | '));
  await context.close();
  server = await serve(webDir);
  const url2 = `http://127.0.0.1:${server.address().port}/`;

  // Private browsing: storage refused, the game plays anyway and says so once.
  const closed = await browser.newContext({ viewport, hasTouch: true });
  await closed.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
    window.opened = [];
    window.open = (...args) => { window.opened.push(args); return null; };
  });
  const p2 = await closed.newPage();
  await p2.goto(url2);
  tree = await waitFor(p2, inScene('scene.home'), 90000);
  check(tree, 'with storage refused the game still reaches home');
  check(tree && storageNote(tree), 'with storage refused the game says cars will not be kept');

  // The parents' gate: its sum keyed in by touch opens the parents' corner, and from there the
  // maker's site in a new tab.
  const cdp2 = await closed.newCDPSession(p2);
  await sleep(1000);
  await tapNode(p2, cdp2, viewport, 'caution');
  tree = await waitFor(p2, (t) => find(t, 'calc_panel'), 5000);
  const digits = tree ? (find(tree, 'calc_panel').children || []).filter((c) => c.fields && 'digit' in c.fields)
    .map((c) => c.fields.digit) : [];
  if (check(digits.length === 2, 'the parents\' button opens the gate with a sum')) {
    const none = await p2.evaluate(() => window.opened.length);
    for (const d of String(digits[0] + digits[1])) {
      await tapNode(p2, cdp2, viewport, 'calc_key' + d);
      await sleep(150);
    }
    // The right answer opens the parents' corner; its web button opens the site.
    if (await waitFor(p2, (t) => find(t, 'parents_web'), 5000)) {
      await sleep(300);
      await tapNode(p2, cdp2, viewport, 'parents_web');
    }
    const opened = await p2.waitForFunction(() => window.opened.length > 0, null, { timeout: 5000 })
      .then(() => p2.evaluate(() => window.opened), () => []);
    check(none === 0 && opened.length === 1 && /^https?:\/\//.test(opened[0][0]) && opened[0][1] === '_blank',
          'the right answer and the corner\'s web button open the site in a new tab', JSON.stringify(opened));
  }
  await closed.close();
} finally {
  await browser.close();
  await server.stop();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
