// The web build in headless Chromium (Debian's chromium-headless-shell, WebGL 2 on SwiftShader):
//   node tools/web/browser_check.js WEB_BUILD_DIR NATIVE_MENU_PNG NATIVE_CLAIMED_PNG [OUT_DIR]
// 1. the page loads and shows the menu; its screenshot matches the native offscreen render tile
//    by tile (a missing button or text shows in its tiles), and the canvas has the device's pixels;
// 2. a tap takes the welcome gift, and the menu it uncovers (PLAY and the rest) matches the native
//    render of the same moment tile by tile; the back gesture opens and closes the exit dialog; no log line
//    reaches the console as a warning; Chromium finds the page installable; the bot wins lvl 1
//    in the page (the win is saved to IndexedDB), and the hidden page survives;
// 3. opened again, PLAY (the bot's) starts "lvl 2": the progress was kept;
// 4. a rewarded video on the store page pays out (the page's ads see the browser's network);
// 5. every file of the download failing once: the page names them, and RETRY reaches the menu;
// 6. offline: a repeat visit sends under 5 % of the first, the network off still plays, a new
//    build takes over in the background and says "updated" on the next start;
// 7. the canvas fills phone shapes and a wide window, the turn card, full screen on a touch;
// 8. reminders only from the settings page, shown when due at the next start;
// 9. the won card waits for the copy to IndexedDB: a tab closed the moment it shows keeps the win;
// 10. two tabs: the second shows "Dig Drop is open in another tab" until PLAY HERE takes over (the
//    first, hidden, saves and stops); each buys a skin in turn, both orders, then a tab whose page
//    is busy is taken over after 2 s; IndexedDB keeps every purchase and the coins they cost;
// 11. a player's page (not marked as a test page) passes no query word to the game;
// 12. the screen is kept awake from the start and again after the page comes back into view; SHARE
//    copies the page's address where there is no share sheet, and hands it to one where there is.
// The check's pages are test pages (page_options.js): marked before they load, and only there
// do the query words it uses, and the scripted sessions it hands over, reach the game.
// Each runs in a fresh browser profile; DD_WEB_STEPS=first,reward,retry,offline,fit,reminders,tabs,players,habits
// picks some. Prints the time to the first menu frame; exits 1 on the first failed step.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

const [webDir, nativePng, nativeClaimedPng, outDir = webDir] = process.argv.slice(2);
const browserPath = process.env.DD_CHROMIUM || '/usr/bin/chromium-headless-shell';
// A phone-like view: a 540 x 960 portrait page at twice the pixels, with a touch screen.
const size = { width: 540, height: 960 };
const pixelRatio = 2;
// The first launch's welcome gift: its CLAIM button's centre as a fraction of the portrait canvas.
const claimButton = { x: 0.5, y: 0.645 };
// Mean difference per channel (0-255) allowed between the page and the native render, over the
// whole canvas and in each tile of a 20 x 20 grid: both draw the same frame with different
// rasterisers (SwiftShader vs llvmpipe) and font hinting, which moves edges by a pixel, while a
// widget that is missing or moved changes whole tiles.
const maxMeanDifference = 6;
const tiles = 20;
const maxTileDifference = 40;
const settleSeconds = 6;
const claimedSettleSeconds = 3;
// Every page run asks for no ad fills: ads come on the wall clock, which the native render (as
// fast as it can go) does not wait for, so the screens would differ by an ad.

function fail(message) {
  console.error(`web check: ${message}`);
  process.exit(1);
}

// Collects the game's report lines ("scene lvl 1") from the page's console.
function watchReport(page) {
  const lines = [];
  const loud = [];  // the game's log lines that reached the console as warnings or errors
  page.on('console', (m) => {
    lines.push(m.text());
    if ((m.type() === 'warning' || m.type() === 'error') && /^\[(DEBUG|INFO|WARN|ERROR)\] /.test(m.text()))
      loud.push(m.text());
  });
  page.on('pageerror', (e) => lines.push(`pageerror ${e.message}`));
  return {
    lines,
    loud,
    async waitFor(line, seconds) {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        if (lines.some((l) => l === line || l.startsWith(line + ' '))) return;
        const error = lines.find((l) => l.startsWith('pageerror') || l.startsWith('Dig Drop stopped'));
        if (error) fail(`the page failed while waiting for "${line}": ${error}`);
        await new Promise((r) => setTimeout(r, 50));
      }
      fail(`no "${line}" within ${seconds} s; the page said:\n${lines.slice(-20).join('\n')}`);
    },
  };
}

// Polls an async condition in the page (waitForFunction takes a promise for a truthy value).
async function waitInPage(page, condition, arg, seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await page.evaluate(condition, arg)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  fail(`no ${what} within ${seconds} s`);
}

// A test page of `context`; `script(reloaded)` gives the scripted session the game plays, if any.
async function testPage(context, script) {
  const page = await context.newPage();
  await page.addInitScript((sessions) => {
    const reloaded = performance.getEntriesByType('navigation').some((n) => n.type === 'reload');
    const text = reloaded ? sessions.reloaded : sessions.first;
    window.ddTestPage = text ? { script: text } : {};
  }, { first: script ? script(false) : null, reloaded: script ? script(true) : null });
  return page;
}

// Copies to IndexedDB take `ms` longer (from the next one on), as on a slow device: a win shown
// before its copy finished would be lost by a tab closed at once.
async function slowCopies(page, ms) {
  await page.addInitScript((delay) => {
    const wait = setInterval(() => {
      if (!window.Module || !Module.IDBFS) return;
      clearInterval(wait);
      const reconcile = Module.IDBFS.reconcile;
      Module.IDBFS.reconcile = (src, dst, done) => setTimeout(() => reconcile(src, dst, done), delay);
    }, 1);
  }, ms);
}

// The player switches to another tab: the game saves at once (no frames run while hidden) and
// the page copies its files to IndexedDB.
async function hide(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// Two animation frames: the frame drawn after the scene became current is on the canvas.
const nextFrames = (page) => page.evaluate(() => new Promise((r) =>
  requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now())))));

// The mean difference per channel over the canvas and in its worst tile ({mean, tile: {x, y, w, h,
// mean}}), or a string saying why the pictures cannot be compared.
async function difference(page, pngA, pngB) {
  return page.evaluate(async ([a, b, n]) => {
    const load = async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height) return `sizes ${x.width}x${x.height} and ${y.width}x${y.height}`;
    const sums = new Float64Array(n * n);
    const counts = new Float64Array(n * n);
    let sum = 0;
    for (let py = 0; py < x.height; ++py) {
      const row = Math.floor((py * n) / x.height) * n;
      for (let px = 0; px < x.width; ++px) {
        const i = (py * x.width + px) * 4;
        let d = 0;
        for (let k = 0; k < 3; ++k) d += Math.abs(x.data[i + k] - y.data[i + k]);
        const t = row + Math.floor((px * n) / x.width);
        sums[t] += d;
        counts[t] += 3;
        sum += d;
      }
    }
    let worst = 0;
    for (let t = 1; t < n * n; ++t) if (sums[t] / counts[t] > sums[worst] / counts[worst]) worst = t;
    const [w, h] = [x.width / n, x.height / n];
    return {
      mean: sum / (x.width * x.height * 3),
      tile: { x: Math.round((worst % n) * w), y: Math.round(Math.floor(worst / n) * h), w: Math.round(w), h: Math.round(h),
              mean: sums[worst] / counts[worst] },
    };
  }, [pngA.toString('base64'), pngB.toString('base64'), tiles]);
}

// The canvas now against a native render of the same moment: over the whole canvas and per tile.
async function compareWithNative(page, canvas, name, nativeFile) {
  const png = await canvas.screenshot();
  fs.writeFileSync(path.join(outDir, name), png);
  const diff = await difference(page, png, fs.readFileSync(nativeFile));
  if (typeof diff === 'string') fail(`${name} and the native render differ in ${diff}`);
  const { tile } = diff;
  const where = `the ${tile.w}x${tile.h} tile at (${tile.x}, ${tile.y})`;
  console.log(`web check: ${name} differs from the native render by ${diff.mean.toFixed(2)} per channel, ` +
              `at most ${tile.mean.toFixed(2)} in a tile (${where})`);
  if (diff.mean > maxMeanDifference)
    fail(`${name} too far from the native render (${diff.mean.toFixed(2)} > ${maxMeanDifference})`);
  if (tile.mean > maxTileDifference)
    fail(`${name} differs from the native render in ${where} by ${tile.mean.toFixed(2)} per channel ` +
         `(> ${maxTileDifference}); compare it with ${path.basename(nativeFile)} there`);
}

// A context whose pages are test pages: the query words the check uses reach the game there.
async function testContext(browser, options) {
  const context = await browser.newContext(options);
  await context.addInitScript(() => { if (!window.ddTestPage) window.ddTestPage = {}; });
  return context;
}
const phoneContext = (browser) => testContext(browser, { viewport: size, deviceScaleFactor: pixelRatio, hasTouch: true });

// Each of the game's files fails once: the page says which, RETRY asks for them again, and the
// loading bar counts every file (held back, the .wasm keeps it at the other two's share).
async function recoverFromFailedDownloads(browser, url) {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const report = watchReport(page);
  const files = ['digdrop.js', 'digdrop.wasm', 'digdrop.data'];
  const aborted = new Set();
  let releaseWasm;
  const wasmHeld = new Promise((resolve) => { releaseWasm = resolve; });
  await page.route(/\/digdrop\.(js|wasm|data)$/, async (route) => {
    const name = path.basename(new URL(route.request().url()).pathname);
    if (!aborted.has(name)) {
      aborted.add(name);
      await route.abort('connectionreset');
      return;
    }
    if (name === 'digdrop.wasm') await wasmHeld;
    await route.continue();
  });
  await page.goto(`${url}?report&seed=1&ads=nofill`);
  await page.locator('#retry').waitFor({ state: 'visible', timeout: 30000 });
  const said = await page.locator('#error').textContent();
  const unnamed = files.filter((f) => !said.includes(f));
  if (unnamed.length) fail(`the download error does not name ${unnamed.join(', ')}: "${said}"`);
  await page.locator('#retry').tap();
  const bytes = files.map((f) => fs.statSync(path.join(webDir, f)).size);
  const share = (100 * (bytes[0] + bytes[2])) / (bytes[0] + bytes[1] + bytes[2]);
  await page.waitForFunction((want) => Math.abs(parseFloat(document.getElementById('fill').style.width) - want) < 0.2,
                             share, { timeout: 30000 });
  releaseWasm();
  await report.waitFor('scene Loader', 60);
  console.log(`web check: every file failed once; the page said so ("${said}"), RETRY reached the menu ` +
              `and the bar waited at ${share.toFixed(1)} % for the held-back .wasm`);
  await context.close();
}

// The page is an installable app by Chromium's own criteria: the manifest parses without errors,
// nothing stands in the way of installing, and every icon it names is a PNG of its stated size.
async function checkInstallable(page) {
  const cdp = await page.context().newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  if (!manifest.data) fail('the page has no web app manifest');
  if (manifest.errors.length) fail(`the manifest has errors: ${JSON.stringify(manifest.errors)}`);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
  const icons = JSON.parse(manifest.data).icons;
  const links = await page.evaluate(() => [...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]')]
    .map((l) => ({ src: l.getAttribute('href'), sizes: l.getAttribute('sizes') || '180x180' })));
  for (const icon of [...icons, ...links]) {
    const size = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return `${img.naturalWidth}x${img.naturalHeight}`;
    }, icon.src);
    if (size !== icon.sizes) fail(`the icon ${icon.src} is ${size}, not ${icon.sizes}`);
  }
  const purposes = icons.map((i) => i.purpose).join(' ');
  if (!purposes.includes('maskable')) fail('the manifest has no maskable icon');
  console.log(`web check: installable (manifest without errors, ${icons.length + links.length} icons of their stated sizes)`);
}

// Installed and offline: the first visit's service worker takes control and keeps the build; a
// repeat visit transfers almost nothing; with the network off the page still starts and the bot
// wins lvl 1; a new build on the same address fills its cache in the background and shows on the
// start after, with the "updated" note.
async function playOfflineAndUpdate(browser, url, server) {
  const context = await phoneContext(browser);
  const open = async (query) => {
    const page = await context.newPage();
    const report = watchReport(page);
    await page.goto(`${url}?report&seed=1&ads=nofill${query}`);
    return { page, report };
  };
  let before = server.bytesSent();
  let { page, report } = await open('');
  await report.waitFor('scene Loader', 60);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  const first = server.bytesSent() - before;
  await page.close();

  before = server.bytesSent();
  ({ page, report } = await open(''));
  await report.waitFor('scene Loader', 60);
  await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
  const repeat = server.bytesSent() - before;
  await page.close();
  console.log(`web check: first visit ${(first / 1e6).toFixed(2)} MB sent, a repeat visit ${(repeat / 1e3).toFixed(1)} kB ` +
              `(${((100 * repeat) / first).toFixed(2)} %)`);
  if (repeat > 0.05 * first) fail('a repeat visit sent 5 % of the first or more');
  // What went out compressed: the game's files, each smaller than it is.
  const plain = ['digdrop.js', 'digdrop.wasm', 'digdrop.data'].reduce((sum, f) => sum + fs.statSync(path.join(webDir, f)).size, 0);
  if (first > 0.5 * plain) fail(`the first visit sent ${first} bytes for ${plain} bytes of files: not compressed?`);

  await context.setOffline(true);
  ({ page, report } = await open('&autoplay&fixed-step'));
  await report.waitFor('scene lvl 1', 60);
  await report.waitFor('level 1 won', 90);
  await page.close();
  await context.setOffline(false);
  console.log('web check: with the network off the page starts and the bot wins lvl 1');

  // The same build under another id stands for a new build.
  const next = fs.mkdtempSync(path.join(require('os').tmpdir(), 'digdrop-next-'));
  const oldId = JSON.parse(fs.readFileSync(path.join(webDir, 'index.html'), 'utf8')
    .match(/const ddBuild = (\{.*?\});/)[1]).id;
  const newId = oldId.split('').reverse().join('');
  fs.cpSync(webDir, next, { recursive: true, filter: (f) => {
    // Relative, so a checkout under a folder named check copies too.
    const rel = path.relative(webDir, f);
    return !rel.split(path.sep).includes('check') && !rel.endsWith('.a');
  } });
  for (const name of ['index.html', 'sw.js']) {
    const file = path.join(next, name);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(oldId, newId));
    fs.rmSync(`${file}.gz`);  // served as it stands
  }
  server.setRoot(next);
  try {
    ({ page, report } = await open(''));
    await report.waitFor('scene Loader', 60);
    const shown = await page.evaluate(() => ddBuild.id);
    if (shown !== oldId) fail(`the page changed build while running (${shown})`);
    await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
    await waitInPage(page, async (id) => {
      const reg = await navigator.serviceWorker.getRegistration();
      const keys = await caches.keys();
      return !reg.installing && !reg.waiting && reg.active.state === 'activated' &&
             keys.length === 1 && keys[0] === `digdrop-${id}`;
    }, newId, 60, 'the new build\'s worker in charge with its cache alone');
    await page.close();
    ({ page, report } = await open(''));
    await report.waitFor('scene Loader', 60);
    const now = await page.evaluate(() => [ddBuild.id, document.getElementById('toast').hidden,
                                           document.getElementById('toast').textContent]);
    if (now[0] !== newId) fail(`the start after the update still runs build ${now[0]}`);
    if (now[1] || !/updated/.test(now[2])) fail(`no "updated" note on the start after the update (${now[2]})`);
    console.log(`web check: a new build filled its cache in the background and started next time ("${now[2]}")`);
  } finally {
    server.setRoot(webDir);
    fs.rmSync(next, { recursive: true, force: true });
  }
  await context.close();
}

// The page draws at most twice the CSS pixels (index.html, ddPixelRatio).
const maxPixelRatio = 2;
// Reminders show only once the player turned them on from the settings page: nothing asks at
// start, the press asks the browser's permission; the series the game schedules is kept, and at a
// start after the first one fell due (the page's clock moved on 73 hours) the page shows it. A
// headless browser shows no notifications (its permission stays "denied"), so the check stands in
// for the browser's permission and display: it answers "granted" and records what is shown.
async function showReminders(browser, url) {
  const context = await phoneContext(browser);
  const steps = ['ads watch', 'wait 10', 'press CLAIM', 'wait 1', 'press SETTINGS', 'wait 1', 'press REMINDERS OFF', 'wait 2'];
  const askable = (page) => page.addInitScript(() => {
    let state = 'default';
    window.ddPermissionAsks = 0;
    Object.defineProperty(Notification, 'permission', { get: () => state });
    Notification.requestPermission = () => { window.ddPermissionAsks += 1; state = 'granted'; return Promise.resolve(state); };
  });
  let { page, report } = await openScripted(context, url, steps.join('\n') + '\n', 'ads=nofill', askable);
  await report.waitFor('scene Loader', 60);
  if (await page.evaluate(() => window.ddPermissionAsks) !== 0) fail('the page asked for the notification permission at start');
  await waitInPage(page, () => localStorage.getItem('digdrop-reminders-allowed') === 'on' &&
                                (JSON.parse(localStorage.getItem('digdrop-reminders')) || []).length > 0,
                   null, 60, 'reminders turned on with a series kept');
  const asks = await page.evaluate(() => window.ddPermissionAsks);
  if (asks !== 1) fail(`turning the reminders on asked for the permission ${asks} times, not once`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  const series = await page.evaluate(() => JSON.parse(localStorage.getItem('digdrop-reminders')));
  const listed = (await page.evaluate(() => window.ddListReminders())).split('\n');
  if (listed[0] !== 'id\tdue\tdelay\ttitle\tmessage' || listed.length !== series.length + 1 ||
      !listed.slice(1).every((line, i) => line.split('\t')[3] === series[i].title && /^\d+\t\d{4}-\d\d-\d\dT[\d:]+Z\t\+\d+h\t/.test(line)))
    fail(`the page lists its reminders as ${JSON.stringify(listed.slice(0, 3))}`);
  await page.close();

  page = await context.newPage();
  await page.addInitScript(() => {
    const now = Date.now.bind(Date);
    Date.now = () => now() + 73 * 3600 * 1000;
    Object.defineProperty(Notification, 'permission', { get: () => 'granted' });
    window.ddShown = [];
    ServiceWorkerRegistration.prototype.showNotification = function (title, options) {
      window.ddShown.push(`${title}: ${options.body}`);
      return Promise.resolve();
    };
  });
  report = watchReport(page);
  await page.goto(`${url}?report&seed=1&ads=nofill`);
  await waitInPage(page, () => window.ddShown.length > 0, null, 60, 'reminder shown');
  const shown = await page.evaluate(() => window.ddShown);
  if (shown.length !== 1 || !shown[0].startsWith(series[0].title)) fail(`the start showed ${JSON.stringify(shown)}`);
  console.log(`web check: reminders turned on from the settings page (one permission request, none at start); ` +
              `${series.length} kept and listed ("${listed[1]}"), and 73 hours on the next start shows "${shown[0]}"`);
  await context.close();
}

// Phone shapes (portrait CSS pixels and pixel ratio): 20:9, 19.5:9, 18:9 with a fractional ratio.
const phones = [{ width: 360, height: 800, ratio: 3 }, { width: 390, height: 844, ratio: 3 },
                { width: 412, height: 824, ratio: 2.625 }];

// The canvas fills the whole view on every phone shape; on the 390 x 844 phone, turned sideways
// the page shows the turn card, and turned back it fits again with the same picture as before. A
// landscape window without touch (a tablet keyboard, a desktop) keeps the game's landscape layout.
async function fitEveryScreen(browser, url) {
  const canvasBox = (page) => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const b = c.getBoundingClientRect();
    return { x: b.x, y: b.y, width: b.width, height: b.height, pixels: [c.width, c.height],
             turn: !document.getElementById('turn').hidden };
  });
  const fills = (box, view, ratio, where) => {
    if (box.x !== 0 || box.y !== 0 || box.width !== view.width || box.height !== view.height)
      fail(`${where}: the canvas covers ${JSON.stringify(box)}, not the whole ${view.width}x${view.height} view`);
    const want = [Math.floor(view.width * ratio), Math.floor(view.height * ratio)];
    if (box.pixels[0] !== want[0] || box.pixels[1] !== want[1])
      fail(`${where}: the canvas has ${box.pixels.join('x')} pixels, not ${want.join('x')}`);
  };
  for (const phone of phones) {
    const view = { width: phone.width, height: phone.height };
    const context = await testContext(browser, { viewport: view, deviceScaleFactor: phone.ratio, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const report = watchReport(page);
    await page.goto(`${url}?report&seed=1&ads=nofill`);
    await report.waitFor('scene Loader', 60);
    await page.waitForTimeout(settleSeconds * 1000);
    const shape = `${phone.width}x${phone.height}`;
    const drawn = Math.min(phone.ratio, maxPixelRatio);
    let box = await canvasBox(page);
    fills(box, view, drawn, shape);
    if (box.turn) fail(`${shape}: the turn card shows in portrait`);
    const before = await page.screenshot({ path: path.join(outDir, `phone-${shape}.png`) });
    if (phone === phones[0]) {
      // The first run asked for full screen: the first touch gets it from the browser.
      await page.touchscreen.tap(4, 4);
      await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 10000 });
      console.log(`web check: ${shape}: the first touch takes the page full screen, as the game's first run asked`);
    }
    if (phone.width === 390) {
      await page.setViewportSize({ width: phone.height, height: phone.width });
      await page.waitForFunction(() => !document.getElementById('turn').hidden, null, { timeout: 10000 });
      await page.screenshot({ path: path.join(outDir, `phone-${shape}-sideways.png`) });
      await page.setViewportSize(view);
      await page.waitForFunction(([w, h]) => document.getElementById('turn').hidden &&
        document.getElementById('canvas').width === w && document.getElementById('canvas').height === h,
        [Math.floor(view.width * drawn), Math.floor(view.height * drawn)], { timeout: 10000 });
      await nextFrames(page);
      fills(await canvasBox(page), view, drawn, `${shape} turned back`);
      const after = await page.screenshot();
      const diff = await difference(page, before, after);
      if (typeof diff === 'string' || diff.mean > maxMeanDifference || diff.tile.mean > maxTileDifference)
        fail(`${shape}: turned back, the page differs from before (${JSON.stringify(diff)})`);
      console.log(`web check: ${shape} turned sideways shows the turn card; upright again it fits as before ` +
                  `(${diff.mean.toFixed(2)} per channel, at most ${diff.tile.mean.toFixed(2)} in a tile)`);
    }
    await context.close();
  }
  const wide = { width: 1024, height: 768 };
  const context = await testContext(browser, { viewport: wide, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const report = watchReport(page);
  await page.goto(`${url}?report&seed=1&ads=nofill`);
  await report.waitFor('scene Loader', 60);
  const box = await canvasBox(page);
  fills(box, wide, 1, 'a 1024x768 window');
  if (box.turn) fail('a 1024x768 window without touch shows the turn card');
  await context.close();
  console.log(`web check: the canvas fills ${phones.map((p) => `${p.width}x${p.height}`).join(', ')} and a 1024x768 window, ` +
              `drawn at ${maxPixelRatio} pixels per CSS pixel at most`);
}

// Runs a scripted session (README "Scripted sessions") in the page: handed over as the test
// page's script, which the page writes into its file system before the game starts.
async function openScripted(context, url, steps, query, prepare = async () => {}) {
  const page = await context.newPage();
  await prepare(page);
  await page.addInitScript((text) => { window.ddTestPage = { script: text }; }, steps);
  const report = watchReport(page);
  await page.goto(`${url}?report&seed=1&${query}`);
  return { page, report };
}

// On a fresh install, a rewarded video watched to its end on the store's SHAPES page unlocks the
// Cone: the page's ad requests see the browser's network.
async function watchRewardedVideo(browser, url) {
  const context = await phoneContext(browser);
  const steps = ['ads watch', 'wait 10', 'press CLAIM', 'wait 1', 'press SHAPES', 'wait 1', 'press Cone', 'wait 30'];
  const { page, report } = await openScripted(context, url, steps.join('\n') + '\n', 'ads=fill');
  await report.waitFor('ad rewarded rewarded', 90);
  console.log('web check: a rewarded video watched on the SHAPES page pays out in the page');
  await page.close();
  await context.close();
}

// The first launch, the bot's win of lvl 1 and the progress kept on IndexedDB.
async function firstLaunchAndProgress(browser, url) {
  const context = await phoneContext(browser);
  let page = await context.newPage();
  let report = watchReport(page);

  await page.goto(`${url}?report&seed=1&ads=nofill`);
  await report.waitFor('scene Loader', 60);
  const shown = await nextFrames(page);
  const started = await page.evaluate(() => window.ddStarted);
  console.log(`web check: first menu frame ${(shown / 1000).toFixed(2)} s after navigation ` +
              `(${((shown - started) / 1000).toFixed(2)} s after the files loaded)`);
  // The menu once its opening animations have settled (a first launch opens the welcome gift),
  // against the native render of the same moment (check.sh: 360 frames at 60 a second; the gift
  // opens once the launch ad has had its turn, about 4 s in).
  await page.waitForTimeout(settleSeconds * 1000);
  const canvas = page.locator('#canvas');
  await compareWithNative(page, canvas, 'web-menu.png', nativePng);
  const pixels = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  if (pixels[0] !== size.width * pixelRatio || pixels[1] !== size.height * pixelRatio)
    fail(`the canvas has ${pixels[0]}x${pixels[1]} pixels, not the view's ${pixelRatio}x`);

  // A tap on the gift's CLAIM takes it (touch reaches the game's buttons).
  {
    const box = await canvas.boundingBox();
    await page.touchscreen.tap(box.x + box.width * claimButton.x, box.y + box.height * claimButton.y);
    await report.waitFor('popup WelcomeGiftPage close', 20);
    console.log('web check: a tap on CLAIM takes the welcome gift');
    await page.waitForTimeout(claimedSettleSeconds * 1000);
    await compareWithNative(page, canvas, 'web-menu-claimed.png', nativeClaimedPng);
  }
  // After that first touch, the phone's back gesture (a step back in the page's history) is the
  // game's back key: it opens the exit dialog, and the next one closes it.
  await page.evaluate(() => history.back());
  await report.waitFor('popup ExitPopUp open', 20);
  await page.evaluate(() => history.back());
  await report.waitFor('popup ExitPopUp close', 20);
  console.log('web check: the back gesture opens the exit dialog, and again closes it');
  if (report.loud.length) fail(`routine log lines reached the console as warnings or errors:\n${report.loud.slice(0, 5).join('\n')}`);
  await checkInstallable(page);

  // The bot plays lvl 1 at fixed steps and wins it, with copies to IndexedDB slowed down; the
  // tab is closed the moment the won card shows, and the win is kept all the same.
  await page.close();
  page = await context.newPage();
  await slowCopies(page, 400);
  report = watchReport(page);
  await page.goto(`${url}?report&seed=1&ads=nofill&autoplay&fixed-step`);
  await report.waitFor('scene lvl 1', 30);
  await report.waitFor('level 1 won', 90);
  await report.waitFor('panel won', 10);
  await page.close();
  noSaveErrors(report, 'winning lvl 1');
  console.log('web check: the won card showed after the copy to IndexedDB; the tab was closed at once');

  // Opened again, the game goes on where it was: the bot's PLAY starts lvl 2.
  page = await context.newPage();
  report = watchReport(page);
  await page.goto(`${url}?report&seed=1&ads=nofill&autoplay&fixed-step`);
  await report.waitFor('scene lvl 2', 60);
  // (Had the win been lost, the bot would win lvl 1 again first.)
  const firstLevel = report.lines.find((l) => l.startsWith('scene lvl'));
  if (firstLevel !== 'scene lvl 2') fail(`opened again, PLAY started "${firstLevel}": the win of lvl 1 was lost`);
  noSaveErrors(report, 'playing lvl 2');
  console.log('web check: opened again, PLAY goes on with lvl 2 (progress kept)');
  await context.close();
}

// Every copy to IndexedDB went through.
function noSaveErrors(report, when) {
  const error = report.lines.find((l) => l.includes('cannot save the preferences'));
  if (error) fail(`a copy to IndexedDB failed while ${when}: ${error}`);
}

// The card of a tab that does not play, or null when it is not shown.
const otherTabCard = (page) => page.evaluate(() => {
  const card = document.getElementById('other-tab');
  return card && getComputedStyle(card).display !== 'none' ? card.innerText.replace(/\s+/g, ' ').trim() : null;
});

async function waitForCard(page, shown, what) {
  const end = Date.now() + 20000;
  while (Date.now() < end) {
    const card = await otherTabCard(page);
    if (shown ? card === 'Dig Drop is open in another tab PLAY HERE' : card === null) return;
    await page.waitForTimeout(50);
  }
  fail(`${what}: the other-tab card is ${JSON.stringify(await otherTabCard(page))}`);
}

// The stored preferences as IndexedDB holds them (the page's copy of /data/prefs.sqlite), read
// with SQLite: key -> value.
async function storedPrefs(page, outDir, name) {
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.sqlite');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
    };
  }));
  if (!bytes) fail('IndexedDB holds no /data/prefs.sqlite');
  const file = path.join(outDir, name);
  fs.writeFileSync(file, Buffer.from(bytes));
  const rows = execFileSync('python3', ['-c',
    'import json, sqlite3, sys; print(json.dumps(dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs"))))',
    file]);
  return JSON.parse(rows);
}

// Two tabs of the game: one plays, the other waits behind its card until PLAY HERE. Tab A buys
// Cone; B takes over and buys Cube; A takes back (a reload) and buys Diamond. IndexedDB keeps all
// three and the coins they cost.
async function twoTabs(browser, url, outDir) {
  const context = await browser.newContext({ viewport: size, deviceScaleFactor: 1, hasTouch: true });
  // A first start opens the welcome gift; later ones the menu ad.
  const buy = (skin, first) => (first ? 'wait 10\npress CLAIM\nwait 1\n' : 'wait 6\npress Close\nwait 1\n') +
    `press SKINS\nwait 1\npress ${skin}\nwait 1\nwait 86400\n`;
  const address = `${url}?report&seed=1&ads=nofill`;
  const a = await testPage(context, (reloaded) => reloaded ? buy('Diamond', false) : buy('Cone', true));
  let aReport = watchReport(a);
  await a.goto(address);
  await aReport.waitFor('coins 43000', 60);  // 50000 + the welcome gift's 1000 - Cone's 8000

  const b = await testPage(context, (reloaded) => buy(reloaded ? 'Cone' : 'Cube', false));
  const bReport = watchReport(b);
  await b.goto(address);
  await waitForCard(b, true, 'a second tab');
  await b.waitForTimeout(1000);
  if (bReport.lines.some((l) => l.startsWith('seed '))) fail('the second tab started its game while the first plays');
  console.log('web check: a second tab shows "Dig Drop is open in another tab" and waits');

  // The player goes to tab B and takes over: A saves, stops and shows the card; B reads what A kept.
  await hide(a);
  await b.click('#play-here');
  await waitForCard(a, true, 'the tab taken over');
  await bReport.waitFor('coins 31000', 60);  // Cube's 12000 off what A left
  await waitForCard(b, false, 'the tab that took over');
  console.log('web check: PLAY HERE took over; the first tab stopped; Cube bought on what Cone left');

  // And back to A, which starts again from IndexedDB.
  aReport = watchReport(a);
  await a.click('#play-here');
  await aReport.waitFor('coins 15000', 60);  // Diamond's 16000 off what B left
  await waitForCard(b, true, 'the tab taken back from');
  await a.waitForFunction(() => Module.ddPersistSaved && Module.ddPersistSaved(), null, { timeout: 10000 });
  const prefs = await storedPrefs(a, outDir, 'two-tabs-prefs.sqlite');
  for (const skin of ['Cone', 'Cube', 'Diamond'])
    if (prefs[skin + 'IsUnlocked'] !== 1) fail(`${skin}, bought in one of two tabs, is lost: ${JSON.stringify(prefs)}`);
  if (prefs.Money !== 15000) fail(`two tabs left ${prefs.Money} coins, not 15000`);
  noSaveErrors(aReport, 'taking a tab back');
  noSaveErrors(bReport, 'taking over a tab');
  console.log('web check: every skin bought in either tab is kept in IndexedDB (Cone, Cube, Diamond; 15000 coins)');

  // A tab that does not answer (its page busy for 5 s) is taken over after 2 s all the same.
  const bAgain = watchReport(b);
  const busy = a.evaluate(() => { const end = Date.now() + 5000; while (Date.now() < end); });
  const asked = Date.now();
  await b.click('#play-here');
  await bAgain.waitFor('digdrop: the other tab did not answer; playing here', 30);
  const took = (Date.now() - asked) / 1000;  // the reload, then the 2 s wait
  await bAgain.waitFor('seed 1', 30);
  // Nothing left is affordable: B selects Cone, bought in A, which must still be owned here.
  await bAgain.waitFor('shop SKINS Ball=OWNED Cone=OWNED/SELECTED', 60);
  await busy;
  await waitForCard(a, true, 'the tab that did not answer');
  await b.waitForFunction(() => Module.ddPersistSaved && Module.ddPersistSaved(), null, { timeout: 10000 });
  await b.waitForTimeout(1000);  // what A might still do after its page is free again
  const after = await storedPrefs(b, outDir, 'two-tabs-prefs.sqlite');
  if (after.Selected !== 'Cone' || after.DiamondIsUnlocked !== 1 || after.Money !== 15000)
    fail(`the tab taken over without an answer undid a purchase: ${JSON.stringify(after)}`);
  noSaveErrors(bAgain, 'taking over a tab that did not answer');
  console.log(`web check: a tab that did not answer was taken over after ${took.toFixed(1)} s; every purchase kept`);
  await context.close();
}

// A player's page takes no option from its address, whatever the link says.
async function playersPage(browser, url) {
  const context = await browser.newContext({ viewport: size });
  const page = await context.newPage();
  const report = watchReport(page);
  await page.goto(`${url}?report&seed=1&autoplay&script=/tmp/x.txt&data-dir=/tmp&content=/&scene=lvl%201&screenshot=/data/x.png`);
  await report.waitFor("digdrop: the address's words are not for the game: report, seed, autoplay, script, data-dir, content, scene, screenshot", 60);
  await report.waitFor('[INFO] seed', 60);
  await page.waitForTimeout(2000);
  const reached = report.lines.filter((l) => /^(seed|scene) /.test(l) || l.includes('/tmp/x.txt'));
  if (reached.length > 0) fail(`a link's words reached the game on a player's page:\n${reached.join('\n')}`);
  console.log("web check: a player's page passes none of a link's words to the game");
  await context.close();
}

// The wake lock and SHARE. Headless Chromium refuses a real screen wake lock even with the
// permission granted, and has no share sheet on Linux: a stand-in lock records what the page asks
// for (and is let go as the browser lets one go when a page is hidden), and a stand-in share sheet
// what it is handed. The clipboard is the browser's own.
async function wakeLockAndShare(browser, url) {
  const context = await phoneContext(browser);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  const page = await testPage(context);
  await page.addInitScript(() => {
    const locks = window.ddWakeLocks = [];
    const request = (type) => {
      const lock = new EventTarget();
      Object.assign(lock, { type, released: false });
      lock.release = async () => {
        if (lock.released) return;
        lock.released = true;
        lock.dispatchEvent(new Event('release'));
      };
      locks.push(lock);
      return Promise.resolve(lock);
    };
    Object.defineProperty(navigator, 'wakeLock', { value: { request }, configurable: true });
  });
  const report = watchReport(page);
  await page.goto(`${url}?report&seed=1&ads=nofill`);
  await report.waitFor('scene Loader', 60);
  const held = () => page.evaluate(() => ddWakeLocks.map((l) => `${l.type}:${l.released ? 'let go' : 'held'}`).join(' '));
  await waitInPage(page, () => ddWakeLocks.length === 1 && !ddWakeLocks[0].released, null, 10, 'a screen wake lock at start');
  // Hidden, the browser lets the lock go; back in view the page takes a new one.
  await hide(page);
  await page.evaluate(() => ddWakeLocks[0].release());
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitInPage(page, () => ddWakeLocks.length === 2 && !ddWakeLocks[1].released, null, 10, 'the wake lock taken again');
  const locks = await held();
  if (locks !== 'screen:let go screen:held') fail(`the wake locks asked for: ${locks}`);
  console.log('web check: the screen is kept awake from the start, and again when the page is back in view');

  // SHARE without a share sheet: the address is copied, and a note says so.
  const address = url;  // the page's address without its query words
  await page.evaluate(() => Module.ddShare('Dig Drop: carve the sand, drop the balls'));
  await waitInPage(page, (a) => document.getElementById('toast').textContent === 'Link copied: ' + a &&
                   !document.getElementById('toast').hidden, address, 10, 'the "Link copied" note');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  if (copied !== address) fail(`SHARE copied "${copied}", not the page's address ${address}`);
  // With a share sheet it gets the title, the game's text and the address.
  const shared = await page.evaluate(async () => {
    let given = null;
    navigator.share = async (data) => { given = data; };
    Module.ddShare('Dig Drop: carve the sand, drop the balls');
    await new Promise((r) => setTimeout(r, 100));
    return given;
  });
  if (!shared || shared.url !== address || shared.title !== 'Dig Drop' || shared.text !== 'Dig Drop: carve the sand, drop the balls')
    fail(`the share sheet was handed ${JSON.stringify(shared)}`);
  console.log(`web check: SHARE copies ${address} without a share sheet (with a note) and hands it to one`);
  await context.close();
}

async function main() {
  if (!fs.existsSync(path.join(webDir, 'digdrop.wasm'))) fail(`no web build in ${webDir}`);
  const server = await serve(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  const steps = { first: firstLaunchAndProgress, reward: watchRewardedVideo, retry: recoverFromFailedDownloads,
                  offline: playOfflineAndUpdate, fit: fitEveryScreen, reminders: showReminders,
                  tabs: (b, u) => twoTabs(b, u, outDir), players: playersPage, habits: wakeLockAndShare };
  // DD_WEB_STEPS=reward,retry runs only those (while working on one).
  const only = (process.env.DD_WEB_STEPS || '').split(',').filter(Boolean);
  try {
    for (const [name, step] of Object.entries(steps))
      if (only.length === 0 || only.includes(name)) await step(browser, url, server);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => fail(e.stack || String(e)));
