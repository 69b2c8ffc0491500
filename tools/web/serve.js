// Serves the web build on 127.0.0.1:  node tools/web/serve.js DIR [PORT]   (PORT 0: any free one)
// Prints "serving http://127.0.0.1:PORT/" once it listens. A file with a prebuilt NAME.gz beside it
// goes out compressed to a browser that takes gzip; every answer carries an ETag, and a request
// that names the current one gets 304 and no body. For the checks, the returned server counts the
// bytes it has sent (server.bytesSent()) and can switch to another folder (server.setRoot(dir): a
// new build on the same address). `pages` adds pages held in memory, by path (the bench's blank page).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.ico': 'image/x-icon',
                '.webmanifest': 'application/manifest+json' };

// The file to send for a request: the .gz beside it when the browser takes gzip.
function pick(file, acceptEncoding) {
  const gz = file + '.gz';
  if (/\bgzip\b/.test(acceptEncoding || '') && fs.existsSync(gz)) return { file: gz, encoding: 'gzip' };
  return { file, encoding: null };
}

function serve(root, port, pages = {}) {
  root = path.resolve(root);
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    if (Object.prototype.hasOwnProperty.call(pages, name)) {
      res.writeHead(200, { 'Content-Type': types['.html'], 'Cache-Control': 'no-cache' }).end(pages[name]);
      return;
    }
    const file = path.join(root, path.normalize(name));
    // Only files inside root, and only the page's own kinds.
    if (!file.startsWith(root + path.sep) || !types[path.extname(file)]) {
      res.writeHead(404).end();
      return;
    }
    const sent = pick(file, req.headers['accept-encoding']);
    fs.stat(sent.file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${sent.encoding ? '-gz' : ''}"`;
      const headers = { 'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-cache', ETag: etag,
                        Vary: 'Accept-Encoding' };
      if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
      const known = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (known.includes(etag)) {
        res.writeHead(304, headers).end();
        return;
      }
      fs.readFile(sent.file, (readErr, data) => {
        if (readErr) {
          res.writeHead(404).end();
          return;
        }
        res.writeHead(200, { ...headers, 'Content-Length': data.length });
        res.end(req.method === 'HEAD' ? undefined : data);
      });
    });
  });
  server.on('connection', (socket) => sockets.add(socket));
  server.bytesSent = () => [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0);
  server.setRoot = (dir) => { root = path.resolve(dir); };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (require.main === module) {
  serve(process.argv[2] || '.', Number(process.argv[3] || 8080)).then(
    (server) => console.log(`serving http://127.0.0.1:${server.address().port}/`),
    (err) => {
      console.error(`digdrop web: cannot serve: ${err.message}`);
      process.exit(1);
    });
}
module.exports = { serve };
