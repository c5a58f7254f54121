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
  // With `drawn` it plays in the window in real time instead, as a player would see it.
  var drawn = query.has('drawn');
  if (walkthrough && /^[A-Za-z0-9_.-]+$/.test(walkthrough) && walkthrough.indexOf('..') < 0) {
    if (!drawn) args.push('--headless');
    args.push('--walkthrough', walkthrough);
  } else {
    walkthrough = null;
    args.push('--data-dir', '/data');
  }
  var scene = query.get('scene');
  if (scene && /^[A-Za-z0-9_]+$/.test(scene)) args.push('--scene', scene);
  // Another services configuration, a JSON file of the page's own site (a plain relative path).
  var services = query.get('services');
  if (services && !/^[A-Za-z0-9_][A-Za-z0-9_.\/-]*\.json$/.test(services) || /\.\./.test(services || ''))
    services = null;
  if (services) args.push('--services', '/services.json');
  Module['arguments'] = args;

  // Each line with the time it came (milliseconds since the epoch).
  page.logAt = [];
  Module['print'] = function (text) { page.log.push(text); page.logAt.push(Date.now()); console.log(text); };
  Module['printErr'] = function (text) { page.log.push(text); page.logAt.push(Date.now()); console.warn(text); };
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
  if (walkthrough && !drawn) {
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

  // Copies the files to IndexedDB; writes during a copy are taken by one more copy after it. A
  // write waiting to count as kept (keyholeWhenStored) is answered by the first copy that starts
  // after it; a failure no write waited for is reported by the next write (keyholeStoreFailed).
  var again = false, waiters = [], copying = [];
  function persist() {
    if (page.store.pending) { again = true; return; }
    page.store.pending = true;
    copying = waiters;
    waiters = [];
    var started = performance.now();
    FS.syncfs(false, function (error) {
      page.store.pending = false;
      page.store.lastSaveMs = performance.now() - started;
      var told = copying;
      copying = [];
      if (error) {
        page.store.failed = String(error);
        if (!told.length) Module['keyholeStoreFailed'] = true;
      } else {
        page.store.failed = null;
        page.store.synced += 1;
        page.store.syncedAt = Date.now();
      }
      told.forEach(function (id) { Module['_keyhole_store_copied'](id, error ? 1 : 0); });
      if (again || waiters.length) { again = false; persist(); }
    });
  }
  Module['keyholeWhenStored'] = function (id) {
    waiters.push(id);
    if (!page.store.pending) persist();
    else again = true;
  };
  Module['keyholePersist'] = persist;
  // Leaving while a copy runs would lose it; the browser asks the player first.
  window.addEventListener('beforeunload', function (event) {
    if (page.store.pending || again || waiters.length) { event.preventDefault(); event.returnValue = ''; }
  });

  Module['preRun'] = Module['preRun'] || [];
  if (services) Module['preRun'].push(function () {
    addRunDependency('keyhole-services');
    fetch(services, { cache: 'no-store' }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile('/services.json', new Uint8Array(bytes));
    }).catch(function (error) {
      Module['printErr']('keyhole: cannot read the services file ' + services + ': ' + error);
    }).finally(function () { removeRunDependency('keyhole-services'); });
  });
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
  // Bytes: the heap as grown, allocated in it, the texture cache and its budget, pictures waiting.
  page.memory = function () {
    var n = Module.ccall('keyhole_memory', 'string', [], []).split(' ').map(Number);
    return { heap: n[0], inUse: n[1], cached: n[2], budget: n[3], waiting: n[4] };
  };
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
