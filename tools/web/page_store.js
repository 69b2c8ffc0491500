// The player's progress in the page. /data lives in memory over IndexedDB (Emscripten's IDBFS):
// - one tab plays at a time (a Web Lock). Each tab keeps its own copy of /data, and a copy wins
//   over IndexedDB wholesale, so a second tab would undo what the first one bought. A second tab
//   shows "Dig Drop is open in another tab" with PLAY HERE, which asks the playing tab to stop;
//   that tab ends its game as if closed, copies what it wrote, and lets go. A tab that does not
//   answer within 2 s is taken over anyway (the browser hands the lock over: it writes no more);
// - read from IndexedDB only once this tab may play, so it starts from what the last one kept;
//   a tab that stopped plays again only after a reload, never from its old copy;
// - copied back after every write (coalesced: one copy at a time, another follows if writes came
//   meanwhile), whenever the page is hidden or left, and when the game ends; never by a tab that
//   has let go.
'use strict';

const ddStore = (() => {
  const lockName = 'digdrop-play';
  const answerMs = 2000;
  const takeOverKey = 'digdrop-take-over';  // sessionStorage: this tab reloaded to play here
  let module = null;
  let begin = null;          // starts the game once /data is read
  let playing = false;       // this tab holds the lock and may write IndexedDB
  let started = false;       // /data was read in this page (at most once)
  let running = false;       // the game was started in this page
  let letGo = null;          // ends the hold on the lock
  let stopping = false;
  let syncing = false, syncAgain = false;
  const whenSaved = [];
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(lockName) : null;

  // ---- the copy to IndexedDB ----

  function saved() {
    return !syncing && !syncAgain;
  }

  function settle() {
    if (!saved()) return;
    for (const f of whenSaved.splice(0)) f();
  }

  function persist() {
    if (!playing || !module || !module.FS) return settle();
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('digdrop: cannot save the preferences:', err);
      if (syncAgain) {
        syncAgain = false;
        persist();
      } else {
        settle();
      }
    });
  }

  function afterSaved(f) {
    whenSaved.push(f);
    settle();
  }

  // ---- the card of a tab that does not play ----

  let card = null;
  function showCard(text, button) {
    if (!card) {
      card = document.createElement('div');
      card.id = 'other-tab';
      card.style.cssText = 'position:fixed;inset:0;z-index:10;flex-direction:column;' +
        'align-items:center;justify-content:center;gap:24px;padding:24px;text-align:center;' +
        'background:#1b1430f2;color:#f4e9d0;font:bold 22px sans-serif;';
      card.innerHTML = '<div id="other-tab-text"></div><button id="play-here" type="button" style="' +
        'font:bold 22px sans-serif;color:#1b1430;background:#f2b63c;border:0;border-radius:12px;' +
        'padding:14px 40px;">PLAY HERE</button>';
      document.body.appendChild(card);
      card.querySelector('#play-here').addEventListener('click', playHere);
    }
    card.querySelector('#other-tab-text').textContent = text;
    card.querySelector('#play-here').style.display = button ? '' : 'none';
    card.style.display = 'flex';
  }

  function playHere() {
    if (started) {
      // This page's copy of /data is stale now: start again from IndexedDB.
      try { sessionStorage.setItem(takeOverKey, '1'); } catch (e) { /* asks again after the reload */ }
      location.reload();
      return;
    }
    takeOver();
  }

  // ---- the lock ----

  // Holds the lock until the tab lets go; a stolen lock stops this tab at once.
  function hold() {
    return new Promise((resolve) => {
      letGo = resolve;
      playing = true;
      if (card) card.style.display = 'none';
      read();
    });
  }

  function lost(e) {
    if (e && e.name !== 'AbortError') console.error('digdrop: the play lock failed:', e);
    if (!playing) return;
    console.log('digdrop: another tab took over without waiting');
    playing = false;
    stopGame();
    showCard('Dig Drop is open in another tab', true);
  }

  function takeOver() {
    showCard('Waiting for the other tab…', false);
    const abort = new AbortController();
    let granted = false;
    navigator.locks.request(lockName, { signal: abort.signal }, () => {
      granted = true;
      clearTimeout(timer);
      return hold();
    }).catch((e) => { if (granted) lost(e); });
    const timer = setTimeout(() => {
      if (granted) return;
      abort.abort();
      console.log('digdrop: the other tab did not answer; playing here');
      navigator.locks.request(lockName, { steal: true }, () => hold()).catch(lost);
    }, answerMs);
    if (channel) channel.postMessage('stop');
  }

  // Another tab asked to play: end the game as if closed, copy what it wrote, let go.
  function handOver() {
    if (!playing || stopping) return;
    stopping = true;
    const finish = () => afterSaved(() => {
      playing = false;
      showCard('Dig Drop is open in another tab', true);
      if (letGo) letGo();
    });
    if (!running) return finish();
    stopGame(finish);
  }

  // The game ends at its next frame (a hidden page runs none: it saved when it was hidden).
  let gameEnded = null;
  function stopGame(then) {
    if (!module) return then && then();
    module.ddStopAsked = true;
    if (!then) return;
    if (document.visibilityState === 'hidden' || module.ddGameOver) return then();
    gameEnded = then;
    setTimeout(() => { if (gameEnded === then) { gameEnded = null; then(); } }, answerMs / 4);
  }

  function onGameEnded() {
    module.ddGameOver = true;
    persist();
    const then = gameEnded;
    gameEnded = null;
    if (then) return then();
    // A run that ended by itself (a script, --frames) lets another tab play.
    afterSaved(() => { if (playing && !stopping) { playing = false; if (letGo) letGo(); } });
  }

  // ---- start ----

  function read() {
    if (started) return;
    started = true;
    module.FS.mkdir('/data');
    module.FS.mount(module.IDBFS, {}, '/data');
    module.FS.syncfs(true, (err) => {
      if (err) console.error('digdrop: cannot read the saved preferences:', err);
      if (stopping || !playing) return;
      running = true;
      begin();
    });
  }

  // Reads /data once this tab may play, then calls `start`.
  function open(m, start) {
    module = m;
    begin = start;
    module.ddPersist = persist;
    module.ddPersistSaved = saved;
    module.ddGameEnded = onGameEnded;
    if (!navigator.locks) {
      console.log('digdrop: this browser has no Web Locks: a second tab may undo what this one keeps');
      playing = true;
      return read();
    }
    if (channel) channel.onmessage = (e) => { if (e.data === 'stop') handOver(); };
    let reloaded = false;
    try {
      reloaded = sessionStorage.getItem(takeOverKey) === '1';
      sessionStorage.removeItem(takeOverKey);
    } catch (e) { /* no session storage: ask as a new tab does */ }
    if (reloaded) return takeOver();
    navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
      if (!lock) {
        showCard('Dig Drop is open in another tab', true);
        return undefined;
      }
      return hold();
    }).catch(lost);
  }

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);

  return { open, persist, saved };
})();
