// Node programs of the web build (digdrop-node.js, the tests), run in the same module scope.

// Emscripten 3.1.6 loads the .wasm with fetch() whenever fetch exists; node 18+ has one that
// cannot read a file path, so the .wasm is read from disk instead.
var fetch = undefined;

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  // The real environment (HOME, XDG_DATA_HOME, TMPDIR) instead of Emscripten's made-up one.
  Object.assign(ENV, process.env);
  // getpid() is 42 in every such process, so names made from it collide between tests running
  // side by side: each process gets a temporary folder of its own.
  var fs = require('fs');
  var tmp = fs.mkdtempSync(require('path').join(require('os').tmpdir(), 'digdrop-node-'));
  ENV['TMPDIR'] = tmp;
  process.on('exit', function () { fs.rmSync(tmp, { recursive: true, force: true }); });
});
