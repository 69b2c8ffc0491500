// Writes the page of a web build:  node tools/web/stamp_page.js WEB_BUILD_DIR
// index.html from tools/web/index.html with the build's files, their sizes and a content hash of
// the whole page (the build's id) filled in; sw.js, the service worker, with the same id and the
// list of files it keeps; the manifest and the icons (tools/web/make_icons.py)
// copied beside it; a .gz of every file that compresses.
'use strict';
const crypto = require('crypto');
const zlib = require('zlib');
const fs = require('fs');
const path = require('path');

const source = __dirname;
const out = path.resolve(process.argv[2] || '.');
// What the page downloads itself, counted on its loading bar.
const downloads = ['digdrop.js', 'digdrop.wasm', 'digdrop.data'];
// Copied from tools/web: source name -> name in the build.
const copies = {
  'page_options.js': 'page_options.js',
  'page_store.js': 'page_store.js',
  'manifest.webmanifest': 'manifest.webmanifest',
  'icons/favicon.ico': 'favicon.ico',
  'icons/icon-192.png': 'icons/icon-192.png',
  'icons/icon-512.png': 'icons/icon-512.png',
  'icons/icon-maskable-512.png': 'icons/icon-maskable-512.png',
  'icons/apple-touch-icon.png': 'icons/apple-touch-icon.png',
};

// Writes NAME into the build with its /*DD_BUILD*/ mark replaced by `build`.
function stamp(name, text, build) {
  const marked = /\/\*DD_BUILD\*\/.*?\/\*DD_BUILD\*\//;
  if (!marked.test(text)) throw new Error(`tools/web/${name} has no /*DD_BUILD*/ mark`);
  fs.writeFileSync(path.join(out, name), text.replace(marked, JSON.stringify(build)));
}

function main() {
  const hash = crypto.createHash('sha256');
  const files = {};
  for (const name of downloads) {
    const data = fs.readFileSync(path.join(out, name));
    files[name] = data.length;
    hash.update(name).update(data);
  }
  fs.mkdirSync(path.join(out, 'icons'), { recursive: true });
  for (const [from, to] of Object.entries(copies)) {
    const data = fs.readFileSync(path.join(source, from));
    fs.writeFileSync(path.join(out, to), data);
    hash.update(to).update(data);
  }
  const template = fs.readFileSync(path.join(source, 'index.html'), 'utf8');
  hash.update(template);
  const worker = fs.readFileSync(path.join(source, 'sw.js'), 'utf8');
  hash.update(worker);
  const id = hash.digest('hex').slice(0, 12);
  // The service worker keeps every file of the page, under the names the page asks for.
  const cached = ['./', 'index.html', ...downloads, ...Object.values(copies)];
  stamp('index.html', template, { id, files });
  stamp('sw.js', worker, { id, files: cached });
  // Served compressed where the browser takes it (tools/web/serve.js); pictures are already.
  let plain = 0, packed = 0;
  for (const name of ['index.html', 'sw.js', 'manifest.webmanifest', 'page_options.js', 'page_store.js', ...downloads]) {
    const data = fs.readFileSync(path.join(out, name));
    const gz = zlib.gzipSync(data, { level: 9 });
    fs.writeFileSync(path.join(out, name + '.gz'), gz);
    plain += data.length;
    packed += gz.length;
  }
  console.log(`web page: build ${id}, ${(plain / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB compressed`);
}

try {
  main();
} catch (e) {
  console.error(`digdrop web page: ${e.message}`);
  process.exit(1);
}
