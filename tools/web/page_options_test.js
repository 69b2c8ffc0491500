// The page's query words (page_options.js):  node --test tools/web/page_options_test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { ddQueryArguments } = require('./page_options');

const own = ['--data-dir', '/data', '--size', '540x960'];

test('a player\'s page passes no query word, whatever the link says', () => {
  const link = '?report&seed=3&autoplay&fixed-step&ads=nofill&edit=2&data-dir=/tmp&content=/&' +
               'scene=lvl%201&screenshot=/data/x.png&script=/data/prefs.sqlite&size=1x1';
  const refused = [];
  assert.deepStrictEqual(ddQueryArguments(link, false, own, refused), own);
  assert.strictEqual(refused.length, 12);
});

test('the test page passes its words with the values they may have, and nothing else', () => {
  const cases = [
    ['?report&seed=3&ads=nofill', [...own, '--report', '--seed', '3', '--ads', 'nofill'], []],
    ['?autoplay&fixed-step', [...own, '--autoplay', '--fixed-step'], []],
    ['?edit=7', ['edit', 'lvl 7', ...own], []],
    // A level number, never a path or a scene name.
    ['?edit=../prefs&edit=lvl%201&edit=0', own, ['edit', 'edit', 'edit']],
    // A word without its value, a value where none goes, a value of another kind.
    ['?seed&report=1&ads=--script&seed=1e9', own, ['seed', 'report', 'ads', 'seed']],
    // A word once: the game refuses repeats.
    ['?seed=1&seed=2', [...own, '--seed', '1'], ['seed']],
    // Never from an address, not even on the test page.
    ['?data-dir=/tmp&content=/&scene=Loader&screenshot=/a.png&script=/tmp/s.txt&--script=/x&__proto__&constructor',
     own, ['data-dir', 'content', 'scene', 'screenshot', 'script', '--script', '__proto__', 'constructor']],
  ];
  for (const [search, args, refusedWords] of cases) {
    const refused = [];
    assert.deepStrictEqual(ddQueryArguments(search, true, own, refused), args, search);
    assert.deepStrictEqual(refused, refusedWords, search);
  }
});
