// The browser build in headless Chromium, driven through its DevTools protocol: the page reaches
// home, a touch opens the template picker, a finger stroke paints in the designer, a saved car
// survives a reload, and a browser that refuses storage still plays and says so.
// Usage: node browser_test.mjs WEB_DIR SHOT_DIR
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const webDir = path.resolve(process.argv[2] || 'build/web');
const shotDir = path.resolve(process.argv[3] || 'build/web-test');
fs.mkdirSync(shotDir, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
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

async function touchTap(cdp, p) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await sleep(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function touchStroke(cdp, points) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...points[0], id: 1 }] });
  for (const p of points.slice(1)) {
    await sleep(20);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...p, id: 1 }] });
  }
  await sleep(20);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function tapNode(page, cdp, viewport, name) {
  const tree = await dump(page);
  const node = find(tree, name);
  if (!node) return false;
  const c = centre(node);
  await touchTap(cdp, toPage(tree, viewport, c.x, c.y));
  return true;
}

const viewport = { width: 1280, height: 720 };
const browser = await chromium.launch({
  executablePath: process.env.GRUMBCAR_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
try {
  const context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);

  const t0 = Date.now();
  await page.goto(url);
  let tree = await waitFor(page, inScene('scene.home'), 90000);
  if (check(tree, 'the page reaches the home screen', `after ${Date.now() - t0} ms`)) {
    console.log(`# home after ${Date.now() - t0} ms`);
    await sleep(1500);  // the cover cars drive in
    await page.screenshot({ path: path.join(shotDir, 'home.png') });
  }

  const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const soundBefore = await sound();
  check(await tapNode(page, cdp, viewport, 'drawEntry'), 'home shows its start button');
  await sleep(300);
  const soundAfter = await sound();
  console.log(`# sound before the first touch: ${soundBefore}, after: ${soundAfter}`);
  check(soundAfter === 'running', 'sound runs after the first touch', `${soundBefore} -> ${soundAfter}`);
  tree = await waitFor(page, inScene('scene.course'), 15000);
  check(tree, 'a touch on the start button opens the template picker');

  await sleep(800);
  check(await tapNode(page, cdp, viewport, 'course_cell1'), 'the picker shows its first template');
  tree = await waitFor(page, (t) => t.scene === 'scene.draw' && find(t, 'headCanvas'), 15000);
  check(tree, 'a touch on a template opens the designer');
  await sleep(3500);  // the designer's opening animation
  tree = await dump(page);
  const before = find(tree, 'headCanvas');
  check(before && !before.fields.isDrawed, 'the designer opens on an empty body');

  // Strokes across the body, as a finger paints it; a busy machine may still be playing the
  // designer's opening, so the strokes go again (up to three times) until paint shows.
  let painted = null;
  for (let attempt = 0; attempt < 3 && !(painted && painted.fields.isDrawed === true); ++attempt) {
    tree = await dump(page);
    for (let y = 70; y <= 150; y += 16) {
      const pts = [];
      for (let x = 150; x <= 330; x += 10) pts.push(toPage(tree, viewport, x, y));
      await touchStroke(cdp, pts);
      await sleep(60);
    }
    await sleep(500);
    painted = find(await dump(page), 'headCanvas');
  }
  check(painted && painted.fields.isDrawed === true, 'a finger stroke on the designer paints the body',
        JSON.stringify(painted && painted.fields));
  await page.screenshot({ path: path.join(shotDir, 'designer.png') });

  // Next through wheels, stickers and the confirmation saves the car and opens level select; each
  // tap is repeated until the designer shows its next panel.
  const step = (t) => {
    const views = [];
    (function walk(n) { if (n.fields && 'containerIndex' in n.fields) views.push(n); (n.children || []).forEach(walk); })(t);
    return t.scene === 'scene.draw' && views.length ? views[0].fields.containerIndex : -1;
  };
  for (let i = 0; i < 8; ++i) {
    tree = await dump(page);
    if (tree.scene !== 'scene.draw') break;
    const next = findAll(tree, 'draw_next').concat(findAll(tree, 'draw_next1')).find((n) => n.isVisible);
    if (!next) { await sleep(300); continue; }
    const at = step(tree);
    const c = centre(next);
    await touchTap(cdp, toPage(tree, viewport, c.x, c.y));
    await waitFor(page, (t) => step(t) !== at, 3000);
    await sleep(400);
  }
  tree = await waitFor(page, inScene('scene.level'), 15000);
  check(tree, 'saving the car opens level select');
  const kept = await page.waitForFunction(() => Module.grumbcarSyncs > 0 && !Module.grumbcarSyncing,
                                          null, { timeout: 10000 }).then(() => true, () => false);
  check(kept, 'the saved car is copied to the browser\'s storage');

  await page.reload();
  tree = await waitFor(page, inScene('scene.home'), 90000);
  check(tree, 'after a reload the page reaches home again');
  const list = await page.evaluate(() => JSON.parse(Module.FS.readFile('/documents/car_list.data', { encoding: 'utf8' })));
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
  check(errors.length === 0, 'no script errors on the page', errors.join(' | '));
  await context.close();

  // Private browsing: storage refused, the game plays anyway and says so once.
  const closed = await browser.newContext({ viewport, hasTouch: true });
  await closed.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
    window.opened = [];
    window.open = (...args) => { window.opened.push(args); return null; };
  });
  const p2 = await closed.newPage();
  await p2.goto(url);
  tree = await waitFor(p2, inScene('scene.home'), 90000);
  check(tree, 'with storage refused the game still reaches home');
  const note = await p2.evaluate(() => getComputedStyle(document.getElementById('kept')).opacity);
  check(note === '1', 'with storage refused the page says cars will not be kept');

  // The parents' gate: its sum keyed in by touch opens the maker's site in a new tab.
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
    const opened = await p2.waitForFunction(() => window.opened.length > 0, null, { timeout: 5000 })
      .then(() => p2.evaluate(() => window.opened), () => []);
    check(none === 0 && opened.length === 1 && /^https?:\/\//.test(opened[0][0]) && opened[0][1] === '_blank',
          'the right answer opens the site in a new tab', JSON.stringify(opened));
  }
  await closed.close();
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
