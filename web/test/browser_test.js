// Plays the browser build in headless Chromium as a phone would: touches only, a portrait
// page, the save kept across a reload and across a closed browser.
//   node web/test/browser_test.js SITE_DIR [SHOTS_DIR]
// Prints one line per check and "N passed, N failed"; exits 1 when a check failed.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const shots = path.resolve(process.argv[3] || path.join(os.tmpdir(), 'monstile-web'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Time to the first screen that fails the run: far above the measured figure, so a slow shared
// machine passes, and a page that hangs does not.
const kFirstScreenLimitMs = 10000;

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--mute-audio'],
  });
}

// The running game's answers (see src/app/WebMain.cpp).
const ask = (page, fn, ...args) =>
  page.evaluate((f, a) => Module.ccall(f, 'string', a.map(() => 'string'), a), fn, args);
const screen = (page) => page.evaluate(() => (window.Module && Module.calledRun
  ? Module.ccall('monstile_screen', 'string', [], []) : ''));

async function waitFor(page, what, test, ms = 8000) {
  const until = Date.now() + ms;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const waitForScreen = (page, name) =>
  waitFor(page, `screen ${name}`, async () => (await screen(page)) === name);

// Canvas pixels to page (CSS) pixels.
async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const b = c.getBoundingClientRect();
    return { k: b.width / c.width, left: b.left, top: b.top };
  });
  return { x: r.left + x * r.k, y: r.top + y * r.k, k: r.k };
}

async function tap(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await sleep(60);
  await page.touchscreen.touchEnd();
  await sleep(60);
}

// The hub offers the stage left in progress: the pages after the stage's abandon it first.
async function declineOffer(page, byMouse = false) {
  const shown = await waitFor(page, 'the offer', async () =>
    (await ask(page, 'monstile_find', 'Resume_offer')).startsWith('1'), 1500).catch(() => false);
  if (!shown) return;
  if (byMouse) await page.mouse.click(...Object.values(await objectAt(page, 'Resume_decline')));
  else await tapObject(page, 'Resume_decline');
  await waitFor(page, 'the offer gone', async () =>
    (await ask(page, 'monstile_find', 'Resume_offer')).startsWith('0'), 3000);
}

async function tapObject(page, name) {
  const found = await ask(page, 'monstile_find', name);
  if (!found) throw new Error(`no object ${name}`);
  const [active, cx, cy] = found.split(' ').map(Number);
  if (!active) throw new Error(`${name} is not shown`);
  const p = await toPage(page, cx, cy);
  await tap(page, p.x, p.y);
}

// An object's place on the page, for a mouse.
async function objectAt(page, name) {
  const found = await ask(page, 'monstile_find', name);
  if (!found) throw new Error(`no object ${name}`);
  const [, cx, cy] = found.split(' ').map(Number);
  const p = await toPage(page, cx, cy);
  return { x: p.x, y: p.y };
}

async function swipe(page, dx, dy) {
  const [cx, cy, ppu] = (await ask(page, 'monstile_swipe_centre')).split(' ').map(Number);
  const a = await toPage(page, cx, cy);
  const reach = ppu * a.k * 1.2; // past the 0.3 units that a tap may wander
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= 4; i++) {
    await sleep(16);
    await page.touchscreen.touchMove(a.x + (dx * reach * i) / 4, a.y + (dy * reach * i) / 4);
  }
  await sleep(16);
  await page.touchscreen.touchEnd();
}

async function saved(page) {
  await waitFor(page, 'the save written back', () =>
    page.evaluate(() => Module._monstile_save_pending() === 0));
}

async function open(browser, query, viewport = phone) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport(viewport);
  const start = Date.now();
  await page.goto(`${base}/${query || ''}`);
  await page.waitForFunction(() => window.monstileFirstScreen, { timeout: 30000 });
  const firstScreen = await page.evaluate(() => window.monstileFirstScreen);
  return { page, errors, firstScreen, wall: Date.now() - start };
}

let base = '';

// The share of the wall clock the page's main thread was busy while a screen stood still: a
// standing screen must let a phone's core sleep.
const kStandingMs = 10000;
const kMostBusy = 0.03;
async function busyWhileStanding(page) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  const from = Date.now();
  await sleep(kStandingMs);
  const share = (await busy() - before) / ((Date.now() - from) / 1000);
  await cdp.detach();
  return share;
}

function head(url, accept) {
  return new Promise((ok, fail) => {
    http.request(url, { method: 'HEAD', headers: { 'Accept-Encoding': accept } }, (res) => {
      res.resume();
      ok({ status: res.statusCode, encoding: res.headers['content-encoding'],
           type: res.headers['content-type'] });
    }).on('error', fail).end();
  });
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'monstile-chromium-'));
  const server = await new Promise((ok) => serve(site, 0, ok));
  base = `http://127.0.0.1:${server.address().port}`;
  let browser = await launch(profile);
  try {
    // What a phone downloads first, as served (compressed where a twin is there).
    let bytes = 0;
    for (const f of ['index.html', 'monstile-data.js', 'monstile.js', 'monstile.wasm',
                     'monstile.data', 'icon-192.png']) {
      const gz = path.join(site, `${f}.gz`);
      bytes += fs.statSync(fs.existsSync(gz) ? gz : path.join(site, f)).size;
    }
    check('the first download is under 5 MB', bytes < 5e6, `${(bytes / 1e6).toFixed(2)} MB`);
    // The server sends the gzip twin to a browser that takes it, and the file itself otherwise.
    for (const [file, accept, encoding, type] of [
      ['monstile.wasm', 'gzip, deflate, br', 'gzip', 'application/wasm'],
      ['monstile.data', 'gzip', 'gzip', 'application/octet-stream'],
      ['monstile.wasm', 'identity', undefined, 'application/wasm'],
      ['index.html', 'gzip', undefined, 'text/html; charset=utf-8'],
      ['manifest.webmanifest', 'gzip', undefined, 'application/manifest+json'],
      ['icon-512.png', 'gzip', undefined, 'image/png'],
    ]) {
      const h = await head(`${base}/${file}`, accept);
      check(`${file} asked with "${accept}" comes ${encoding || 'as it is'}`,
            h.status === 200 && h.encoding === encoding && h.type === type,
            `${h.status} ${h.encoding || '-'} ${h.type}`);
    }

    // What a phone needs to keep the game on its home screen.
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    const icons = (manifest.icons || []).filter((i) => fs.existsSync(path.join(site, i.src)));
    check('the manifest names the game, full screen, with its icons',
          manifest.name === '魔物方塊 Monstile' && manifest.display === 'fullscreen' &&
          icons.length === manifest.icons.length && icons.some((i) => i.sizes === '512x512'),
          `${manifest.name}, ${manifest.display}, ${icons.length} icons`);

    // The splash, from a fresh profile: no save yet.
    let { page, errors, firstScreen } = await open(browser, '');
    check('the splash is the first screen', (await screen(page)) === 'Logo');
    check(`the first screen stands within ${kFirstScreenLimitMs / 1000} s of loading`,
          firstScreen < kFirstScreenLimitMs, `${Math.round(firstScreen)} ms`);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, document.documentElement.scrollWidth,
              document.documentElement.scrollHeight];
    });
    check('the canvas fills the page at the screen\'s pixels, without scrolling',
          size[0] === 780 && size[1] === 1688 && size[2] <= 390 && size[3] <= 844,
          size.join(' '));
    const gestures = await page.evaluate(() => [
      getComputedStyle(document.getElementById('canvas')).touchAction,
      getComputedStyle(document.body).overflow,
      document.querySelector('meta[name=viewport]').content.includes('user-scalable=no'),
    ].join(' '));
    check('no browser gesture takes a swipe, no zoom, no scroll', gestures === 'none hidden true',
          gestures);
    await sleep(3000); // the eggs hop, the logo fades in
    await page.screenshot({ path: path.join(shots, 'splash.png') });

    // A tap skips the splash: the title, and the sound woken by that first touch. Headless
    // Chromium lets sound start unasked; a phone holds it until a touch, as this does.
    const held = await page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return 'none';
      await ctx.suspend();
      return ctx.state;
    });
    check('the sound waits for a touch', held === 'suspended', held);
    await tap(page, 195, 422);
    await waitForScreen(page, 'Title');
    check('a tap on the splash opens the title', true);
    const sound = await page.evaluate(() =>
      (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    check('the sound runs after the first touch', sound === 'running', sound);
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'title.png') });

    // A button by touch: English, kept in the save.
    await tapObject(page, 'Language_en');
    await waitFor(page, 'the language set', () =>
      page.evaluate(() => Module.ccall('monstile_get', 'number', ['string'], ['Language']) === 3));
    check('the language button sets English', true);
    await saved(page);

    // The save outlives a reload, and a closed browser.
    await page.reload();
    await page.waitForFunction(() => window.monstileFirstScreen, { timeout: 30000 });
    let language = await page.evaluate(() =>
      Module.ccall('monstile_get', 'number', ['string'], ['Language']));
    check('the language is kept across a reload', language === 3, `Language=${language}`);
    check('the page ran without errors', errors.length === 0, errors.join('; '));
    await browser.close();
    browser = await launch(profile);
    ({ page, errors } = await open(browser, ''));
    language = await page.evaluate(() =>
      Module.ccall('monstile_get', 'number', ['string'], ['Language']));
    check('the language is kept after the browser was closed', language === 3,
          `Language=${language}`);

    // Kept on the phone: with no network, the page starts from its cache and plays.
    const kept = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      return reg.active ? (await caches.keys()).join(' ') : '';
    });
    const version = /const VERSION = '([0-9a-f]+)'/.exec(
      fs.readFileSync(path.join(site, 'sw.js'), 'utf8'));
    check('the build\'s files are kept in a cache named by the build',
          version && kept === `monstile-${version[1]}`, kept || 'no worker');
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => window.monstileFirstScreen, { timeout: 30000 });
    await waitForScreen(page, 'Logo');
    await tap(page, 195, 422);
    await waitForScreen(page, 'Title');
    check('offline, a reload starts the game and reaches the title', true);
    await page.setOfflineMode(false);
    await page.close();

    // Two tabs on one site: the second waits while the first owns the save; handed over either
    // way, each takes the save as the other left it.
    const languageOf = async (p) =>
      p.evaluate(() => Module.ccall('monstile_get', 'number', ['string'], ['Language']));
    const choose = async (p, button, value) => {
      await tapObject(p, button);
      await waitFor(p, `Language ${value}`, async () => (await languageOf(p)) === value);
      await saved(p);
    };
    const waiting = async (p) => waitFor(p, 'the tab\'s offer to play here', () => p.evaluate(() => {
      const b = document.getElementById('here');
      const r = b.getBoundingClientRect();
      return getComputedStyle(b).display !== 'none' && r.width >= 44 && r.height >= 44
        ? `${document.getElementById('elsewhere').textContent}|${r.left + r.width / 2}|${r.top + r.height / 2}`
        : '';
    }), 10000);
    const playHere = async (p) => {
      const [, x, y] = (await waiting(p)).split('|');
      await tap(p, Number(x), Number(y));
      await p.waitForFunction(() => window.monstileFirstScreen, { timeout: 30000 });
      await waitForScreen(p, 'Logo');
      await tap(p, 195, 422);
      await waitForScreen(p, 'Title');
    };
    const first = (await open(browser, '')).page;
    await waitForScreen(first, 'Logo');
    await tap(first, 195, 422);
    await waitForScreen(first, 'Title');
    const second = await browser.newPage();
    await second.setViewport(phone);
    await second.goto(`${base}/`);
    const offer = (await waiting(second)).split('|')[0];
    check('a second tab says the game is open elsewhere, with a button to play here',
          offer !== '' && await second.evaluate(() => !Module.calledRun), offer);
    // A hidden tab gets no frames: each is brought to the front as a player would.
    await first.bringToFront();
    await choose(first, 'Language_tw', 1);
    await second.bringToFront();
    await playHere(second);
    check('played here, the second tab has the first one\'s last write', (await languageOf(second)) === 1,
          `Language=${await languageOf(second)}`);
    await waiting(first);
    check('the first tab stood down and offers to play there again', true);
    await choose(second, 'Language_en', 3);
    await first.bringToFront();
    await playHere(first);
    check('handed back, the first tab has the second one\'s last write', (await languageOf(first)) === 3,
          `Language=${await languageOf(first)}`);
    await first.close();
    await second.close();

    // A stage: swipes by touch move the tiles.
    ({ page, errors } = await open(browser, '?screen=Play_1&seed=11'));
    await waitForScreen(page, 'Play_1');
    await sleep(800);
    // The first target stage: its card holds the board until it is tapped away.
    await tapObject(page, 'News_ok');
    await sleep(200);
    const before = await ask(page, 'monstile_board');
    let after = before;
    for (const [dx, dy] of [[-1, 0], [0, 1], [1, 0], [0, -1]]) {
      await swipe(page, dx, dy);
      await sleep(400);
      after = await ask(page, 'monstile_board');
      if (after !== before) break;
    }
    check('a swipe on the board moves its tiles', before !== '' && after !== before,
          `${before} -> ${after}`);
    await sleep(600);
    await page.screenshot({ path: path.join(shots, 'stage.png') });

    // The About button opens the game's own page in a tab of its own, in the chosen language.
    const tab = new Promise((ok) => browser.once('targetcreated', (t) => ok(t)));
    await tapObject(page, 'maker_page');
    const about = await Promise.race([tab, sleep(5000).then(() => null)]);
    const aboutUrl = about ? about.url() : '';
    check('the About button opens the game\'s page in a new tab',
          aboutUrl === `${base}/site/index.html#en`, aboutUrl || 'no tab');
    if (about) {
      const aboutPage = await about.page();
      await aboutPage.waitForFunction(() => document.readyState === 'complete', { timeout: 8000 });
      const title = await aboutPage.evaluate(() => document.title);
      const icon = await aboutPage.evaluate(() => document.querySelector('header img').naturalWidth);
      check('the page shows itself in English with its icon', title === 'Monstile' && icon > 0,
            `${title}, icon ${icon}`);
      await aboutPage.close();
    }

    // A phone with a notch and a home bar: the stage draws its buttons inside the rest.
    const insets = await page.target().createCDPSession();
    const setInsets = async (top, bottom) => {
      await insets.send('Emulation.setSafeAreaInsetsOverride',
                        { insets: { top, bottom, left: 0, right: 0 } });
      await page.evaluate(() => window.dispatchEvent(new Event('resize')));
      await sleep(400);
    };
    const lowest = async () => Number((await ask(page, 'monstile_find', 'back_main')).split(' ')[2]);
    const plain = await lowest();
    const notched = await setInsets(47, 34).then(lowest).catch(() => NaN);
    check('under a notch and a home bar, the stage\'s buttons rise clear of the home bar',
          notched < plain - 34 * 2 + 1, `lowest button at ${plain} then ${notched}`);
    await setInsets(0, 0);
    await insets.detach();

    // The phone turned on its side: the canvas follows the page's new shape, the stage
    // arranges itself for it and keeps its board; and back again.
    const standing = await ask(page, 'monstile_board');
    const retryUpright = await ask(page, 'monstile_find', 'retry');
    await page.setViewport({ ...phone, width: 844, height: 390 });
    const turned = await waitFor(page, 'the canvas turned', () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width === 1688 && c.height === 780 ? `${c.width}x${c.height}` : '';
    }), 3000).catch(() => '');
    check('the canvas follows the page turned on its side', turned !== '', turned);
    await sleep(300);
    const retrySideways = await ask(page, 'monstile_find', 'retry');
    check('turned on its side, the stage is arranged for a wide screen and keeps its board',
          (await ask(page, 'monstile_board')) === standing && retrySideways !== retryUpright,
          `retry at ${retryUpright} then ${retrySideways}`);
    await page.screenshot({ path: path.join(shots, 'stage-turned.png') });
    await page.setViewport(phone);
    await sleep(500);
    check('turned upright again, it stands as it did, with its board',
          (await ask(page, 'monstile_board')) === standing &&
          (await ask(page, 'monstile_find', 'retry')) === retryUpright,
          await ask(page, 'monstile_find', 'retry'));
    check('the stage ran without errors', errors.length === 0, errors.join('; '));

    // Reloaded mid-stage, the game offers the stage at the title's start, and Continue brings
    // back the same board and steps.
    await sleep(1500); // the move's strikes land
    const keptBoard = await ask(page, 'monstile_board');
    const keptSteps = await ask(page, 'monstile_text', 'Step_text');
    await page.goto(`${base}/`);
    await page.waitForFunction(() => window.monstileFirstScreen, { timeout: 30000 });
    await waitForScreen(page, 'Logo');
    await tap(page, 195, 422);
    await waitForScreen(page, 'Title');
    await sleep(2500); // the title's words fade in
    await tap(page, 195, 560);
    const offered = await waitFor(page, 'the offer', async () =>
      (await ask(page, 'monstile_find', 'Resume_offer')).startsWith('1'), 4000).catch(() => false);
    await page.screenshot({ path: path.join(shots, 'resume-offer.png') });
    if (offered) await tapObject(page, 'Resume_continue');
    await waitForScreen(page, 'Play_1').catch(() => {});
    await sleep(300);
    const resumedBoard = await ask(page, 'monstile_board');
    const resumedSteps = await ask(page, 'monstile_text', 'Step_text');
    check('reloaded mid-stage, the title offers the stage and Continue brings back its board and steps',
          offered && resumedBoard === keptBoard && resumedSteps === keptSteps,
          `${keptBoard} ${keptSteps} -> ${resumedBoard} ${resumedSteps}`);
    await page.close();

    // Every screen left standing on the phone: the page idles as the native window does.
    for (const [name, query, card] of [
      ['title', '?screen=Title', null], ['hub', '?screen=Main', null],
      ['stage', '?screen=Play_1&seed=11', 'News_ok'], ['story', '?screen=Story', null],
      ['endless mode', '?screen=Play_limit&seed=11', null]]) {
      ({ page, errors } = await open(browser, query));
      await waitFor(page, `the ${name}`, async () => (await screen(page)) !== 'Logo' &&
                    (await screen(page)) !== '');
      await sleep(2500); // its opening fades and cards settle
      if (card && (await ask(page, 'monstile_find', card)).startsWith('1')) {
        await tapObject(page, card);
      }
      // Until the screen stands still (a story's line typed), or, where something always
      // moves (the title's blinking prompt), for a few seconds.
      await waitFor(page, 'the screen at rest', () =>
        page.evaluate(() => Module._monstile_resting() === 1), 4000).catch(() => {});
      // And a little longer, for the browser's own work on a page just opened (compiling, caching).
      await sleep(2000);
      const share = await busyWhileStanding(page);
      check(`the ${name} standing keeps the main thread ${kMostBusy * 100}% busy at most`,
            share <= kMostBusy, `${(share * 100).toFixed(1)}% over ${kStandingMs / 1000} s`);
      check(`the ${name} ran without errors`, errors.length === 0, errors.join('; '));
      await page.close();
    }

    // The hub on a desktop window.
    ({ page, errors } = await open(browser, '?screen=Main',
                                   { width: 1280, height: 720, deviceScaleFactor: 1 }));
    await waitForScreen(page, 'Main');
    await sleep(1500);
    await page.screenshot({ path: path.join(shots, 'hub.png') });
    check('the hub opens at 1280x720', true);
    await declineOffer(page, true);
    // A browser that can buzz the phone shows the vibration switch beside the sound switches.
    await page.mouse.click(...Object.values(await objectAt(page, 'Sound_button')));
    await sleep(400);
    await page.mouse.click(...Object.values(await objectAt(page, 'vib_mute')));
    await waitFor(page, 'the vibration switched off', () => page.evaluate(() =>
      Module.ccall('monstile_get', 'number', ['string'], ['Vibration_off']) === 1), 3000)
      .then(() => check('the vibration switch turns the buzz off, kept in the save', true))
      .catch(() => check('the vibration switch turns the buzz off, kept in the save', false));
    await page.close();

    // The hub on a phone held on its side, played by touch: the welcome taken, the tasks
    // opened from the bar and shut by their close.
    ({ page, errors } = await open(browser, '?screen=Main', { ...phone, width: 844, height: 390 }));
    await waitForScreen(page, 'Main');
    await sleep(1500);
    await declineOffer(page);
    if ((await ask(page, 'monstile_find', 'Close_mask')).startsWith('1')) {
      await tapObject(page, 'Close_mask');
      await sleep(600);
    }
    await tapObject(page, 'Task_button');
    const opened = await waitFor(page, 'the tasks open', async () =>
      (await ask(page, 'monstile_find', 'Task_panel')).startsWith('1'), 3000).catch(() => false);
    await page.screenshot({ path: path.join(shots, 'hub-sideways-tasks.png') });
    await tapObject(page, 'Task_panel_close');
    const shut = await waitFor(page, 'the tasks shut', async () =>
      (await ask(page, 'monstile_find', 'Task_panel')).startsWith('0'), 3000).catch(() => false);
    check('on its side, the hub\'s tasks open and shut by touch', opened && shut,
          await ask(page, 'monstile_find', 'Task_panel_close'));
    check('the hub on its side ran without errors', errors.length === 0, errors.join('; '));
    await page.close();
  } catch (e) {
    check('the journey ran to its end', false, e.message);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`screenshots in ${shots}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
