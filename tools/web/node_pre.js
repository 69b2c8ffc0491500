// Emscripten 3.1.6 loads the .wasm with fetch() whenever fetch exists; node 18+ has one that
// cannot read a file path. Node programs read it from disk instead (this file is a module scope).
var fetch = undefined;
