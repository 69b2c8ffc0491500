// The page's figures in headless Chromium (WebGL 2 on SwiftShader: a slow software GPU, so drawing
// dominates as on a phone), on a 390 x 844 phone at ratio 3. Figures for docs/web.md, not a test:
//   node tools/web/bench.js WEB_BUILD_DIR [start|frames|all] [ROUNDS or SECONDS]
// - start (ROUNDS, default 10): the first menu frame after navigation, warm cache (the second
//   and later visits: the service worker answers), against a blank WebGL 2 page of the same
//   drawing-buffer size served by the same server, which clears once; the two in turn, in one
//   browser. Also where the game's time goes: files in, the runtime up, the game started.
// - frames (SECONDS, default 4): a frame of the menu against a frame of lvl 1 with the bot digging,
//   with the drawing buffer's ratio capped at 2 (the page's own) and at 3 (no cap), the two in
//   turn three times. A frame's time is the game's frame callback and the GPU finishing its
//   drawing; "code" is the callback alone (the GPU works on after it returns).
// Every frame's end is taken after a one-pixel read, which waits for the drawing.
'use strict';
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

const [webDir = 'build/web', what = 'all', amount] = process.argv.slice(2);
const phone = { width: 390, height: 844 };
const blankName = '/bench-blank-webgl2.html';

// Marks the page as a test page (its query words reach the game) and times every animation frame:
// frames[] holds each frame's start and end (after its drawing), and the frame that printed the
// line `watch` is kept as `seen`. Each frame also keeps when its callback returned, before the read.
function frameClock({ cap, watch }) {
  window.ddTestPage = {};
  window.ddMaxPixelRatio = cap;
  window.ddFrames = [];
  window.ddSeen = null;
  let printed = false;
  const log = console.log.bind(console);
  console.log = (...args) => {
    if (args[0] === watch) printed = true;
    log(...args);
  };
  const pixel = new Uint8Array(4);
  const next = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => next((t) => {
    const start = performance.now();
    callback(t);
    const called = performance.now();
    const canvas = document.getElementById('canvas');
    const gl = canvas && canvas.getContext('webgl2');
    if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    const end = performance.now();
    window.ddFrames.push([start, end, called]);
    if (printed && !window.ddSeen) window.ddSeen = { start, end, frame: window.ddFrames.length };
  });
}

// A WebGL 2 page that does the least a game does to show its first frame: a context on a canvas
// of the game's size, one clear, the drawing waited for.
const blankPage = `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<style>html, body { margin: 0; height: 100%; background: #2b2d42; } canvas { display: block; width: 100%; height: 100%; }</style>
</head><body><canvas id="canvas"></canvas><script>
const canvas = document.getElementById('canvas');
const ratio = Math.min(window.devicePixelRatio || 1, window.ddMaxPixelRatio || 2);
canvas.width = Math.round(canvas.clientWidth * ratio);
canvas.height = Math.round(canvas.clientHeight * ratio);
const gl = canvas.getContext('webgl2');
requestAnimationFrame(() => {
  gl.clearColor(0.17, 0.18, 0.26, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
  window.ddBlankShown = performance.now();
});
</script></body></html>`;

function phoneContext(browser) {
  return browser.newContext({ viewport: phone, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
}

async function waitFor(page, test, what, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(test);
    if (value) return value;
    if (Date.now() > end) throw new Error(`no ${what} within ${seconds} s`);
    await page.waitForTimeout(20);
  }
}

// One visit of the game's page: ms from navigation to the end of the first frame that drew the
// menu, and the page's own marks on the way (tools/web/index.html).
async function gameStart(context, url) {
  const page = await context.newPage();
  await page.addInitScript(frameClock, { cap: 2, watch: 'scene Loader' });
  await page.goto(`${url}?report&seed=1&ads=nofill`);
  const seen = await waitFor(page, () => window.ddSeen, 'menu frame');
  const marks = await page.evaluate(() => Object.fromEntries(
    performance.getEntriesByType('mark').filter((m) => m.name.startsWith('dd-')).map((m) => [m.name.slice(3), m.startTime])));
  const firstFrame = await page.evaluate(() => (window.ddFrames[0] || [0, 0])[1]);
  const controlled = await page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller));
  await page.close();
  return { shown: seen.end, frame: seen.frame, firstFrame, marks, controlled };
}

async function blankStart(context, url) {
  const page = await context.newPage();
  await page.addInitScript(() => { window.ddMaxPixelRatio = 2; });
  await page.goto(url + blankName.slice(1));
  const shown = await waitFor(page, () => window.ddBlankShown, 'blank frame');
  await page.close();
  return shown;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
};
const ms = (v) => v.toFixed(0);

async function benchStart(browser, url, rounds) {
  const game = await phoneContext(browser);
  const blank = await phoneContext(browser);
  // The first visits fill the caches (the service worker installs and takes over).
  await gameStart(game, url);
  await blankStart(blank, url);
  const rows = [];
  for (let i = 0; i < rounds; ++i) {
    const g = await gameStart(game, url);
    if (!g.controlled) throw new Error('the service worker does not control the page on a repeat visit');
    const b = await blankStart(blank, url);
    rows.push({ ...g, blank: b, ratio: g.shown / b });
  }
  await game.close();
  await blank.close();
  const m = (f) => median(rows.map(f));
  const mark = (name) => m((r) => (r.marks[name] === undefined ? NaN : r.marks[name]));
  console.log(`first menu frame, warm cache, ${rounds} rounds in turn (medians, ms after navigation):`);
  console.log('| blank WebGL 2 page | game: files in | runtime up | game started | first frame | menu frame | game / blank |');
  console.log('|---|---|---|---|---|---|---|');
  console.log(`| ${ms(m((r) => r.blank))} | ${ms(mark('files'))} | ${ms(mark('runtime'))} | ${ms(mark('main'))} | ` +
              `${ms(m((r) => r.firstFrame))} | ${ms(m((r) => r.shown))} (frame ${m((r) => r.frame)}) | ` +
              `${m((r) => r.ratio).toFixed(2)} |`);
  console.log(`rounds (game / blank ms): ${rows.map((r) => `${ms(r.shown)}/${ms(r.blank)}`).join(' ')}`);
}

// Frame times of the menu, or of lvl 1 with the bot digging (it claims the gift and presses PLAY).
async function frameTimes(browser, url, cap, scene, seconds) {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const watch = scene === 'level' ? 'scene lvl 1' : 'scene Loader';
  await page.addInitScript(frameClock, { cap, watch });
  await page.goto(`${url}?report&seed=1&ads=nofill${scene === 'level' ? '&autoplay' : ''}`);
  await waitFor(page, () => window.ddSeen, watch, 90);
  await page.waitForTimeout(1500);  // the first frames build caches
  const from = await page.evaluate(() => window.ddFrames.length);
  await page.waitForTimeout(seconds * 1000);
  const frames = await page.evaluate((n) => window.ddFrames.slice(n), from);
  const times = frames.map(([s, e]) => e - s);
  const code = frames.map(([s, , c]) => c - s).sort((a, b) => a - b);
  const pixels = await page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
  await context.close();
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  return { median: at(0.5), p90: at(0.9), code: code[Math.floor(code.length / 2)], frames: times.length, pixels };
}

// Menu and level in turn, three times for each cap: the host's load moves from minute to minute.
async function benchFrames(browser, url, seconds, rounds = 3) {
  console.log(`frame times, ${rounds} rounds of ${seconds} s each in turn (medians of the rounds' medians, ms):`);
  console.log('| pixel ratio | buffer | menu median / p90 (code) | level median / p90 (code) | level / menu |');
  console.log('|---|---|---|---|---|');
  for (const cap of [2, 3]) {
    const runs = { menu: [], level: [] };
    for (let i = 0; i < rounds; ++i)
      for (const scene of ['menu', 'level']) runs[scene].push(await frameTimes(browser, url, cap, scene, seconds));
    const sum = (list) => ({ median: median(list.map((f) => f.median)), p90: median(list.map((f) => f.p90)),
                             code: median(list.map((f) => f.code)), pixels: list[0].pixels });
    const menu = sum(runs.menu), level = sum(runs.level);
    const cell = (f) => `${f.median.toFixed(1)} / ${f.p90.toFixed(1)} (${f.code.toFixed(1)})`;
    const ratios = runs.level.map((l, i) => (l.median / runs.menu[i].median).toFixed(2)).join(', ');
    console.log(`| ${cap} | ${menu.pixels} | ${cell(menu)} | ${cell(level)} | ${(level.median / menu.median).toFixed(2)} (rounds ${ratios}) |`);
  }
}

async function main() {
  if (!['start', 'frames', 'all'].includes(what)) throw new Error(`unknown measurement '${what}' (start, frames or all)`);
  const server = await serve(webDir, 0, { [blankName]: blankPage });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.DD_CHROMIUM || '/usr/bin/chromium-headless-shell',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    if (what !== 'frames') await benchStart(browser, url, Number(amount || 10));
    if (what !== 'start') await benchFrames(browser, url, Number(amount || 4));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`web bench: ${e.stack || e}`);
  process.exit(1);
});
