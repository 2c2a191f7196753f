// The browser build's numbers: page load to the home screen, the driving screen's frame time in
// headless Chromium (WebGL through SwiftShader) and the same course driven by the desktop build's
// headless run, and the size of the static folder.
// Usage: node bench.mjs WEB_DIR DESKTOP_GRUMBCAR RES_DIR OUT_DIR
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const [webDir, desktop, resDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
fs.mkdirSync(outDir, { recursive: true });
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  const file = path.join(webDir, name === '/' ? 'index.html' : path.basename(name));
  if (!fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));

const dump = (page) => page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun
  ? JSON.parse(Module.UTF8ToString(Module._grumbcar_web_dump())) : null)).catch(() => null);
function find(n, name) {
  if (!n) return null;
  if (n.name === name) return n;
  for (const c of n.children || []) { const h = find(c, name); if (h) return h; }
  return null;
}
async function waitScene(page, scene, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const t = await dump(page);
    if (t && t.scene === scene) return t;
    await sleep(50);
  }
  throw new Error(`never reached ${scene}`);
}
const centre = (n) => [(n.bounds.xMin + n.bounds.xMax) / 2, (n.bounds.yMin + n.bounds.yMax) / 2];

// GRUMBCAR_BENCH_SIZE=WxH measures another window size (default 1280x720).
const [vw, vh] = (process.env.GRUMBCAR_BENCH_SIZE || '1280x720').split('x').map(Number);
const viewport = { width: vw, height: vh };
const browser = await chromium.launch({
  executablePath: process.env.GRUMBCAR_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const context = await browser.newContext({ viewport, hasTouch: true });
const page = await context.newPage();
const reports = [];
page.on('console', (m) => { if (m.text().startsWith('frame report')) reports.push(m.text()); });
const cdp = await context.newCDPSession(page);
// Each step is done in the browser and written down in content units for the desktop run.
const script = [];
let tree;
const toPage = (x, y) => ({ x: (x - tree.L) * viewport.width / tree.realW, y: (y - tree.Ceiling) * viewport.height / tree.realH });
async function tap(x, y) {
  script.push(`tap ${x} ${y}`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...toPage(x, y), id: 1 }] });
  await sleep(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function wait(ms) { script.push(`wait ${ms}`); await sleep(ms); }

const t0 = Date.now();
await page.goto(`http://127.0.0.1:${server.address().port}/?stats`);
tree = await waitScene(page, 'scene.home', 120000);
const loadMs = Date.now() - t0;
script.push('wait 4000');
await sleep(1000);
await tap(...centre(find(tree, 'drawEntry')));
tree = await waitScene(page, 'scene.course', 20000);
await wait(1500);
tree = await dump(page);
await tap(...centre(find(tree, 'course_cell1')));
await wait(4000);
tree = await dump(page);
for (let y = 70; y <= 150; y += 16) {
  script.push(`drag 1 150 ${y} 330 ${y} 300`, 'wait 100');
  const pts = [];
  for (let x = 150; x <= 330; x += 10) pts.push(toPage(x, y));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...pts[0], id: 1 }] });
  for (const p of pts.slice(1)) {
    await sleep(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...p, id: 1 }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(100);
}
for (let i = 0; i < 4; ++i) {
  tree = await dump(page);
  const n = find(tree, 'draw_next1') && find(tree, 'draw_next1').isVisible ? find(tree, 'draw_next1') : find(tree, 'draw_next');
  await tap(...centre(n));
  await wait(800);
}
tree = await waitScene(page, 'scene.level', 20000);
await wait(1500);
tree = await dump(page);
await tap(...centre(find(tree, 'level_cell1')));
tree = await waitScene(page, 'scene.playing', 30000);
await wait(3000);
// Full throttle for ten seconds; the frame report's lines of the last eight count.
script.push('key right down');
await page.keyboard.down('ArrowRight');
reports.length = 0;
const intervals = await page.evaluate(() => new Promise((ok) => {
  const out = [];
  let last = performance.now();
  const end = last + 8000;
  const step = (t) => { out.push(t - last); last = t; if (t < end) requestAnimationFrame(step); else ok(out); };
  requestAnimationFrame(step);
}));
script.push('wait 8000', 'key right up', 'quit');
await page.keyboard.up('ArrowRight');
await page.screenshot({ path: path.join(outDir, 'driving.png') });
await browser.close();
server.close();

const mean = (a) => a.reduce((s, v) => s + v, 0) / Math.max(a.length, 1);
const pct = (a, q) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(q * a.length))];
function summary(lines) {
  const rows = lines.map((l) => l.match(/([\d.]+) frames.*logic ([\d.]+) ms, physics ([\d.]+) ms, drawing ([\d.]+) ms, ([\d.]+) draw/))
    .filter(Boolean).map((m) => m.slice(1).map(Number));
  const col = (i) => mean(rows.map((r) => r[i])).toFixed(2);
  return rows.length ? `logic ${col(1)} ms, physics ${col(2)} ms, drawing ${col(3)} ms, ${col(4)} draw calls (${rows.length} reports)` : 'no frame report';
}
const size = fs.readdirSync(webDir).map((f) => fs.statSync(path.join(webDir, f)).size);
console.log(`page load to home: ${loadMs} ms`);
console.log(`static folder: ${(size.reduce((a, b) => a + b, 0) / 1048576).toFixed(1)} MB (${fs.readdirSync(webDir).map((f) => `${f} ${(fs.statSync(path.join(webDir, f)).size / 1048576).toFixed(2)} MB`).join(', ')})`);
console.log(`browser, driving level 1 at ${vw}x${vh}: frame interval mean ${mean(intervals).toFixed(2)} ms, 95th percentile ${pct(intervals, 0.95).toFixed(2)} ms, ${(1000 / mean(intervals)).toFixed(1)} fps`);
console.log(`browser frame report: ${summary(reports.slice(-8))}`);

const scriptFile = path.join(outDir, 'desktop_drive.txt');
fs.writeFileSync(scriptFile, script.join('\n') + '\n');
const docs = fs.mkdtempSync(path.join(outDir, 'docs-'));
const out = execFileSync(desktop, ['--headless', '--stats', '--window', `${vw}x${vh}`, '--docs', docs,
  '--resources', resDir, '--script', scriptFile], { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
fs.rmSync(docs, { recursive: true, force: true });
console.log(`desktop frame report (headless, virtual time): ${summary(out.split('\n').filter((l) => l.startsWith('frame report')).slice(-8))}`);
