// The page's side of the game (joined to the emscripten output): its arguments from the address
// and the viewport, the store in IndexedDB held by one tab at a time, and what a test reads.
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var page = (window.keyhole = window.keyhole || {});
  page.log = [];
  page.store = { locked: false, synced: 0, pending: false, failed: null, lastSaveMs: null };
  page.exitCode = null;

  // The game's screen is the viewport in device pixels: the canvas is sharp at any pixel ratio.
  function screenSize() {
    var ratio = window.devicePixelRatio || 1;
    var w = Math.round(window.innerWidth * ratio), h = Math.round(window.innerHeight * ratio);
    var cap = 4096;  // a big desktop browser does not need more
    var scale = Math.min(1, cap / Math.max(w, h));
    return [Math.max(1, Math.round(w * scale)), Math.max(1, Math.round(h * scale))];
  }
  var size = screenSize();
  var args = ['--content', '/content', '--screen', size[0] + 'x' + size[1]];
  var walkthrough = query.get('walkthrough');
  // Only a walkthrough's own name, looked up in the content's walkthroughs/.
  // It plays as fast as it goes on the game's virtual clock, without drawing, as a headless run
  // does; the page shows its verdict.
  if (walkthrough && /^[A-Za-z0-9_.-]+$/.test(walkthrough) && walkthrough.indexOf('..') < 0) {
    args.push('--headless', '--walkthrough', walkthrough);
  } else {
    walkthrough = null;
    args.push('--data-dir', '/data');
  }
  var scene = query.get('scene');
  if (scene && /^[A-Za-z0-9_]+$/.test(scene)) args.push('--scene', scene);
  Module['arguments'] = args;

  Module['print'] = function (text) { page.log.push(text); console.log(text); };
  Module['printErr'] = function (text) { page.log.push(text); console.warn(text); };
  Module['canvas'] = document.getElementById('canvas');

  // The run has ended (a walkthrough's verdict, or the game quit): the page says so, as a page
  // cannot close itself.
  Module['keyholeExit'] = function (code) {
    page.exitCode = code;
    var done = document.getElementById('ended');
    if (!done) return;
    if (walkthrough)
      done.textContent = 'Walkthrough ' + walkthrough + (code === 0 ? ' passed.' : ' failed: ' +
        (page.log.filter(function (l) { return l.indexOf('walkthrough: ') >= 0; }).pop() || 'exit ' + code));
    done.hidden = false;
  };
  // A run without a window (a walkthrough) ends when main returns with its verdict; the page
  // paints its status first.
  if (walkthrough) {
    Module['noInitialRun'] = true;
    Module['onRuntimeInitialized'] = function () {
      Module['setStatus']('Playing walkthrough ' + walkthrough + '…');
      setTimeout(function () {
        var code = callMain(args);
        Module['setStatus']('');
        Module['keyholeExit'](code);
      }, 50);
    };
  }

  // Copies the files to IndexedDB; writes during a copy are taken by one more copy after it.
  var again = false;
  function persist() {
    if (page.store.pending) { again = true; return; }
    page.store.pending = true;
    var started = performance.now();
    FS.syncfs(false, function (error) {
      page.store.pending = false;
      page.store.lastSaveMs = performance.now() - started;
      if (error) {
        page.store.failed = String(error);
        Module['keyholeStoreFailed'] = true;
      } else {
        page.store.failed = null;
        Module['keyholeStoreFailed'] = false;
        page.store.synced += 1;
      }
      if (again) { again = false; persist(); }
    });
  }
  Module['keyholePersist'] = persist;
  // Leaving while a copy runs would lose it; the browser asks the player first.
  window.addEventListener('beforeunload', function (event) {
    if (page.store.pending || again) { event.preventDefault(); event.returnValue = ''; }
  });

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('keyhole-store');
    function load() {
      FS.syncfs(true, function (error) {
        if (error) Module['printErr']('keyhole: cannot read the saved game from the browser: ' + error);
        removeRunDependency('keyhole-store');
      });
    }
    // One tab writes the store; a second one plays without saving (the game says so).
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('keyhole-store', { ifAvailable: true }, function (lock) {
        page.store.locked = Module['keyholeStoreLocked'] = !!lock;
        load();
        // Held for the page's life.
        if (lock) return new Promise(function () {});
      });
    } else {
      page.store.locked = Module['keyholeStoreLocked'] = true;
      load();
    }
  });

  // Browsers start sound only after a gesture: the first tap resumes the audio context.
  function resumeSound() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // The canvas keeps the screen's shape inside the viewport (bars when the shape changes).
  function fit() {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.width || !canvas.height) return;
    var vw = window.innerWidth, vh = window.innerHeight;
    var scale = Math.min(vw / canvas.width, vh / canvas.height);
    canvas.style.setProperty('--w', canvas.width * scale + 'px');
    canvas.style.setProperty('--h', canvas.height * scale + 'px');
  }
  page.fit = fit;

  // What a test asks the running game (engine/frontend/PageProbeWeb.cpp), in page terms.
  page.scene = function () { return Module.ccall('keyhole_scene', 'string', [], []); };
  page.expect = function (key, value) {
    return Module.ccall('keyhole_expect', 'string', ['string', 'string'], [key, String(value)]);
  };
  // The middle of an object in the page's CSS pixels, or null.
  page.where = function (path) {
    var text = Module.ccall('keyhole_where', 'string', ['string'], [path]);
    if (!text) return null;
    var xy = text.split(' ').map(Number), canvas = Module['canvas'];
    var rect = canvas.getBoundingClientRect();
    return { x: rect.left + xy[0] / canvas.width * rect.width,
             y: rect.top + (1 - xy[1] / canvas.height) * rect.height };
  };
  window.addEventListener('resize', fit);
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(fit);
  new MutationObserver(fit).observe(Module['canvas'], { attributes: true, attributeFilter: ['width', 'height'] });
})();
