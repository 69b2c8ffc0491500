// What of the page's address reaches the game. Anyone can send a link, so no link may choose the
// game's folders, files, scenes or screenshots: a player's page passes no query word at all.
// The browser check marks its pages as test pages before they load (window.ddTestPage, set by
// an init script, which no address can do); only there do the words below pass, each with the
// value it may have. The test page may also hand the game a scripted session as text (written to
// /tmp before the game starts): the script never comes from the address.
'use strict';

// word -> the value it takes (null: none).
const ddTestQueryWords = new Map([
  ['report', null],
  ['autoplay', null],
  ['fixed-step', null],
  ['seed', /^[0-9]{1,19}$/],
  ['ads', /^(fill|nofill|flaky)$/],
  ['edit', /^[1-9][0-9]{0,3}$/],  // a level number, never a path
]);

// The game's arguments from the address's query `search`, around the page's own (`own`: its data
// folder and size); what is left out goes to `refused`.
function ddQueryArguments(search, testPage, own = [], refused = []) {
  const command = [], args = [];
  const seen = new Set();
  for (const [key, value] of new URLSearchParams(search)) {
    const rule = testPage ? ddTestQueryWords.get(key) : undefined;
    const fits = rule === null ? value === '' : rule !== undefined && rule.test(value);
    if (!fits || seen.has(key)) {
      refused.push(key);
      continue;
    }
    seen.add(key);
    // The level editor is a command of its own, on a level named by its number.
    if (key === 'edit') command.push('edit', 'lvl ' + value);
    else args.push('--' + key, ...(rule === null ? [] : [value]));
  }
  return [...command, ...own, ...args];
}

// The arguments of this page's game, with the page's own (`own`).
function ddPageArguments(FS, own) {
  const test = typeof window === 'object' && typeof window.ddTestPage === 'object' && window.ddTestPage !== null
    ? window.ddTestPage : null;
  const refused = [];
  const args = ddQueryArguments(location.search, test !== null, own, refused);
  if (refused.length > 0) console.log('digdrop: the address\'s words are not for the game: ' + refused.join(', '));
  if (test && typeof test.script === 'string') {
    FS.writeFile('/tmp/session.txt', test.script);
    args.push('--script', '/tmp/session.txt');
  }
  return args;
}

if (typeof module === 'object') module.exports = { ddQueryArguments, ddTestQueryWords };
