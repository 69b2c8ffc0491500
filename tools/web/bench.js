// What a frame costs in the page, menu against a level, with the drawing buffer's pixel ratio
// capped at 2 (the page's own) and not capped, on a 390 x 844 phone at ratio 3 in headless
// Chromium (WebGL 2 on SwiftShader: a slow software GPU, so drawing dominates as on a phone):
//   node tools/web/bench.js WEB_BUILD_DIR [SECONDS]
// A frame's time is the game's frame callback and the GPU finishing its drawing (a one-pixel read
// after each animation frame waits for it), median and 90th percentile. A figure for docs/web.md, not a test.
'use strict';
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

const [webDir = 'build/web', seconds = '4'] = process.argv.slice(2);
const phone = { width: 390, height: 844 };
const scenes = { menu: 'Loader', level: 'lvl 1' };

async function measure(browser, url, cap, scene) {
  const context = await browser.newContext({ viewport: phone, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.addInitScript((c) => {
    window.ddMaxPixelRatio = c;
    window.ddFrameTimes = [];
    const pixel = new Uint8Array(4);
    const next = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => next((t) => {
      const start = performance.now();
      callback(t);
      const gl = document.getElementById('canvas').getContext('webgl2');
      if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);  // waits for the drawing
      window.ddFrameTimes.push(performance.now() - start);
    });
  }, cap);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  // The level starts at once and its bot digs, so balls move and sand is cut while measuring.
  const query = scene === 'level' ? '&scene=lvl%201&autoplay' : '';
  await page.goto(`${url}?report&seed=1&ads=nofill${query}`);
  const end = Date.now() + 60000;
  while (!lines.includes(`scene ${scenes[scene]}`)) {
    if (Date.now() > end) throw new Error(`no scene ${scenes[scene]}: ${lines.slice(-5).join(' | ')}`);
    await page.waitForTimeout(100);
  }
  await page.waitForTimeout(1500);  // the first frames build caches
  const from = await page.evaluate(() => window.ddFrameTimes.length);
  await page.waitForTimeout(Number(seconds) * 1000);
  const gaps = await page.evaluate((n) => window.ddFrameTimes.slice(n), from);
  const pixels = await page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
  await context.close();
  gaps.sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
  return { median: at(0.5), p90: at(0.9), frames: gaps.length, pixels };
}

async function main() {
  const server = await serve(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: process.env.DD_CHROMIUM || '/usr/bin/chromium-headless-shell',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    console.log('| pixel ratio | buffer | menu median / p90 (ms) | level median / p90 (ms) | level / menu |');
    console.log('|---|---|---|---|---|');
    for (const cap of [3, 2]) {
      const menu = await measure(browser, url, cap, 'menu');
      const level = await measure(browser, url, cap, 'level');
      console.log(`| ${cap} | ${menu.pixels} | ${menu.median.toFixed(1)} / ${menu.p90.toFixed(1)} | ` +
                  `${level.median.toFixed(1)} / ${level.p90.toFixed(1)} | ${(level.median / menu.median).toFixed(2)} |`);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`web bench: ${e.stack || e}`);
  process.exit(1);
});
