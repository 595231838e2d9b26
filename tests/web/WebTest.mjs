// The browser game in a real headless Chromium: it loads without a console error and draws its HUD in
// either orientation and when turned; taps earn money; the buy button buys, with a short vibration; a
// reload continues the save; a race opens from a save one purchase short of the third trail and a finger
// there brings up the floating stick; the sound starts at the first touch and stops in a hidden tab;
// without WebGL the page says so. Prints the first frame's time and the main mode's frame rate, and keeps
// the screenshots.
// Usage: node --experimental-websocket tests/web/WebTest.mjs <site url> <screenshot folder> <DevTools port>
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { Browser } from './Browser.mjs';
import { decodePng, share } from './Png.mjs';

const [url, shotFolder, portText] = process.argv.slice(2);
if (!url || !shotFolder || !portText)
  throw new Error('usage: WebTest.mjs <site url> <screenshot folder> <DevTools port>');
const port = Number(portText);
mkdirSync(shotFolder, { recursive: true });

const savePath = '/saves/streakline/Saves/Player.json';
const gold = (r, g, b) => r > 200 && g > 140 && g < 230 && b < 90;
const bagBlue = (r, g, b) => b > 200 && r < 110 && g > 80 && g < 170;

const report = (browser) => browser.evaluate("JSON.parse(Module.ccall('streakline_report', 'string', [], []))");

async function started(browser) {
  await browser.waitFor("typeof Module !== 'undefined' && Module.firstFrameAt !== undefined", 'the first frame', 90);
  const message = await browser.evaluate("document.getElementById('message').textContent");
  if (message)
    throw new Error(`the page shows an error: ${message}`);
}

// Waits for the named element to show, then taps it where a player would.
async function tapElement(browser, name, how = 'click') {
  let at = '';
  const end = Date.now() + 30000;
  while (!(at = await browser.evaluate(`Module.ccall('streakline_element', 'string', ['string'], ['${name}'])`))) {
    if (Date.now() > end)
      throw new Error(`'${name}' never showed`);
    await delay(100);
  }
  const ratio = await browser.evaluate('window.devicePixelRatio');
  const [x, y] = at.split(' ').map((v) => Number(v) / ratio);
  await (how === 'touch' ? browser.tap(x, y) : browser.click(x, y));
}

async function waitForReport(browser, test, what, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await report(browser);
    if (test(last))
      return last;
    await delay(200);
  }
  throw new Error(`timed out waiting for ${what}; the game reports ${JSON.stringify(last)}`);
}

// As a hidden tab: the game saves and, with `saves`, waits for the page to write its storage back.
async function hidePage(browser, saves = true) {
  const flushed = await browser.evaluate('Module.savesFlushed || 0');
  await browser.evaluate(`Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange')); true`);
  if (saves)
    await browser.waitFor(`(Module.savesFlushed || 0) > ${flushed}`, 'the save to reach the browser storage', 30);
}

// Replaces the save in the browser storage with this progress, then loads the page again.
async function loadWithSave(browser, progress) {
  await browser.evaluate(`new Promise((resolve, reject) => {
    Module.pauseMainLoop();
    Module._streakline_page_hidden = undefined; // the page going away must not save over this one
    FS.mkdirTree('/saves/streakline/Saves');
    FS.writeFile('${savePath}', ${JSON.stringify(JSON.stringify(progress))});
    FS.syncfs(false, (error) => error ? reject(error) : resolve(true));
  })`);
  await browser.reload();
  await started(browser);
}

function checkHud(png, name) {
  const image = decodePng(png);
  const goldShare = share(image, [0, 0, 1, 1], gold);
  const blueShare = share(image, [0, 0, 1, 1], bagBlue);
  if (goldShare < 0.002 || blueShare < 0.002)
    throw new Error(`${name}: the HUD's colours are missing (gold ${goldShare}, blue ${blueShare})`);
}

const results = [];
let finished = false;
// A wait on something that never comes empties node's event loop without an error: say so and fail.
process.on('beforeExit', () => {
  if (finished)
    return;
  console.log([...results, 'FAILED: the test stopped, waiting on an answer that never came'].join('\n'));
  process.exit(1);
});
let current = null;
async function check(name, body) {
  try {
    await body();
    results.push(`ok: ${name}`);
  } catch (error) {
    results.push(`FAILED: ${name}: ${error.message}`);
    if (current)
      results.push(...current.consoleLines.map((line) => `  page ${line}`));
  }
}

async function session(width, height, body) {
  const browser = await Browser.launch({ width, height, port });
  current = browser;
  try {
    const loadStart = Date.now();
    await browser.open(url);
    await started(browser);
    const firstFrame = await browser.evaluate('Module.firstFrameAt');
    results.push(`info: ${width}x${height} first frame ${firstFrame.toFixed(0)} ms after the page began loading ` +
      `(${Date.now() - loadStart} ms seen from outside)`);
    await body(browser);
    if (browser.errors.length)
      throw new Error(browser.errors.join('; '));
  } catch (error) {
    results.push(`FAILED: ${width}x${height}: ${error.message}`);
    results.push(...browser.consoleLines.map((line) => `  page ${line}`));
  } finally {
    await browser.close();
  }
}

await session(1280, 720, async (browser) => {
  await check('the page loads with no console error and draws the HUD at 1280x720', async () => {
    await delay(1500);
    const png = await browser.screenshot();
    writeFileSync(join(shotFolder, 'web-1280x720.png'), png);
    checkHud(png, '1280x720');
    if (browser.errors.length)
      throw new Error(browser.errors.join('; '));
  });
  await check('taps earn money', async () => {
    const play = async (tapping, milliseconds) => {
      const end = Date.now() + milliseconds;
      while (Date.now() < end) {
        if (tapping)
          await browser.tap(width(0.3), height(0.45));
        await delay(100);
      }
    };
    // Money per game second; a tapping run is timed once the taps have brought the runner up to speed.
    const rate = async (tapping) => {
      if (tapping)
        await play(true, 1500);
      const before = await report(browser);
      await play(tapping, 3000);
      const after = await report(browser);
      return (after.progress.Money - before.progress.Money) / Math.max(1e-3, after.gameTime - before.gameTime);
    };
    const width = (share) => 1280 * share;
    const height = (share) => 720 * share;
    const idle = await rate(false);
    const tapped = await rate(true);
    results.push(`info: money per game second ${idle.toFixed(1)} idle, ${tapped.toFixed(1)} tapping`);
    if (!(tapped > idle * 1.3))
      throw new Error(`money per second ${tapped.toFixed(1)} tapping, ${idle.toFixed(1)} without`);
  });
  await check('the buy button buys (with a short vibration), and a reload continues the save', async () => {
    await loadWithSave(browser, { MapLevel: 1, LevelDistance: 10.0, TrailLevel: 1, SelectedTrail: 1,
      CharacterLevel: 1, SelectedCharacter: 1, Money: 1000 });
    await browser.evaluate('window.vibrations = []; navigator.vibrate = (ms) => window.vibrations.push(ms) > 0; true');
    await tapElement(browser, 'NextTrailBuyButton', 'touch');
    const bought = await waitForReport(browser, (r) => r.progress.TrailLevel === 2, 'the second trail');
    if (!(bought.progress.Money < 1000))
      throw new Error(`the purchase cost nothing: ${JSON.stringify(bought.progress)}`);
    const vibrations = await browser.evaluate('window.vibrations');
    if (!vibrations.includes(50))
      throw new Error(`the purchase did not vibrate the phone for 50 ms (vibrations: ${vibrations})`);
    await hidePage(browser);
    await browser.reload();
    await started(browser);
    const again = await waitForReport(browser, (r) => r.state === 'Main' && r.progress, 'the main mode');
    if (again.progress.TrailLevel !== 2 || again.progress.Money < bought.progress.Money)
      throw new Error(`the reload lost the purchase: ${JSON.stringify(again.progress)}`);
  });
  await check('a race opens from a save one purchase short of the third trail', async () => {
    await loadWithSave(browser, { MapLevel: 1, LevelDistance: 10.0, TrailLevel: 2, SelectedTrail: 2,
      CharacterLevel: 1, SelectedCharacter: 1, Money: 2300 });
    await tapElement(browser, 'NextTrailBuyButton');
    await waitForReport(browser, (r) => r.progress.TrailLevel === 3, 'the third trail');
    await tapElement(browser, 'CompetitionButton');
    await waitForReport(browser, (r) => r.state === 'Competition', 'the race');
    await delay(3000);
    writeFileSync(join(shotFolder, 'web-race-1280x720.png'), await browser.screenshot());
  });
  await check('a finger in the race brings the floating stick under it and pushes its knob', async () => {
    const element = async (name) => {
      const at = await browser.evaluate(`Module.ccall('streakline_element', 'string', ['string'], ['${name}'])`);
      return at ? at.split(' ').map(Number) : null;
    };
    // The countdown ends before the collection lets the stick steer.
    await delay(4000);
    await browser.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 900, y: 500 }] });
    await delay(300);
    await browser.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 900, y: 420 }] });
    await delay(300);
    const base = await element('JoystickBase');
    const knob = await element('JoystickKnob');
    await browser.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    if (!base || !knob)
      throw new Error('the stick does not show under the finger');
    if (Math.abs(base[0] - 900) > 40 || Math.abs(base[1] - 500) > 40 || !(knob[1] < base[1] - 20))
      throw new Error(`the stick's base is at ${base} and its knob at ${knob} for a finger from 900,500 to 900,420`);
  });
});

await session(720, 1280, async (browser) => {
  await check('the HUD draws upright at 720x1280 (and the main mode\'s frame rate is measured)', async () => {
    await delay(1500);
    const png = await browser.screenshot();
    writeFileSync(join(shotFolder, 'web-720x1280.png'), png);
    checkHud(png, '720x1280');
    const fps = await browser.evaluate(`new Promise((resolve) => {
      let frames = 0; const start = performance.now();
      const count = () => { frames += 1; if (performance.now() - start < 5000) requestAnimationFrame(count);
        else resolve(frames * 1000 / (performance.now() - start)); };
      requestAnimationFrame(count);
    })`);
    results.push(`info: 720x1280 main mode ${fps.toFixed(1)} frames per second`);
  });
  await check('turned on its side, the canvas fills the page and the HUD follows', async () => {
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await browser.waitFor('Module.canvas.width === window.innerWidth && Module.canvas.height === window.innerHeight',
      'the canvas to take the new size', 10);
    await delay(1000);
    const png = await browser.screenshot();
    writeFileSync(join(shotFolder, 'web-turned-1280x720.png'), png);
    checkHud(png, 'turned to 1280x720');
    const bag = await browser.evaluate("Module.ccall('streakline_element', 'string', ['string'], ['BagButton'])");
    const [x, y] = bag.split(' ').map(Number);
    if (!(x > 0 && x < 1280 / 2 && y > 720 / 2 && y < 720))
      throw new Error(`the bag button is at ${bag}, not in the lower left of 1280x720`);
  });
});

await check('the sound starts at the first touch and stops while the tab is hidden', async () => {
  const browser = await Browser.launch({ width: 1280, height: 720, port, autoplay: false });
  current = browser;
  try {
    await browser.open(url);
    await started(browser);
    const audio = "(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none')";
    await browser.waitFor(`${audio} !== 'none'`, 'the audio device', 30);
    const before = await browser.evaluate(audio);
    if (before !== 'suspended')
      throw new Error(`before any touch the sound is ${before}`);
    await browser.tap(400, 300);
    await browser.waitFor(`${audio} === 'running'`, 'the sound to start at the touch', 10);
    await hidePage(browser, false);
    await browser.waitFor(`${audio} === 'suspended'`, 'the sound to stop in a hidden tab', 10);
    if (browser.errors.length)
      throw new Error(browser.errors.join('; '));
  } finally {
    await browser.close();
  }
});

await check('without WebGL the page says so in one plain sentence', async () => {
  const browser = await Browser.launch({ width: 1280, height: 720, port, flags: ['--disable-3d-apis'] });
  current = browser;
  try {
    await browser.open(url);
    await browser.waitFor("document.getElementById('message').textContent !== ''", 'the message', 30);
    const message = await browser.evaluate("document.getElementById('message').textContent");
    if (!message.includes('WebGL 2'))
      throw new Error(`the page says: ${message}`);
  } finally {
    await browser.close();
  }
});

finished = true;
console.log(results.join('\n'));
if (results.some((line) => line.startsWith('FAILED')))
  process.exit(1);
