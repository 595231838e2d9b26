// A headless Chromium driven over the DevTools protocol with node's own WebSocket (node 20,
// --experimental-websocket): no package needed. Records the page's console errors and uncaught
// exceptions, sends trusted mouse and touch input, and takes screenshots.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';

export class Browser {
  static async launch({ width, height, port, flags = [], autoplay = true }) {
    const profile = mkdtempSync(join(tmpdir(), 'streakline-chromium-'));
    const child = spawn('chromium', [
      '--headless=new', '--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
      ...(autoplay ? ['--autoplay-policy=no-user-gesture-required'] : []), `--remote-debugging-port=${port}`,
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, '--no-first-run',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding', ...flags, 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    child.stderr.on('data', (chunk) => { log += chunk; });
    const browser = new Browser(child, profile, () => log);
    await browser.connect(port);
    await browser.send('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: 1, mobile: false });
    return browser;
  }

  constructor(child, profile, log) {
    this.child = child;
    this.profile = profile;
    this.log = log;
    this.nextId = 1;
    this.waiting = new Map();
    this.errors = [];
    this.consoleLines = [];
  }

  async connect(port) {
    let target;
    for (let attempt = 0; attempt < 100 && !target; ++attempt) {
      try {
        const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        target = list.find((entry) => entry.type === 'page');
      } catch {
        await delay(100);
      }
    }
    if (!target)
      throw new Error(`chromium did not open its DevTools port ${port}: ${this.log()}`);
    this.socket = new WebSocket(target.webSocketDebuggerUrl);
    await new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = () => reject(new Error('cannot reach chromium over DevTools'));
    });
    this.socket.onmessage = (message) => this.receive(JSON.parse(message.data));
    this.socket.onclose = () => {
      for (const { reject } of this.waiting.values())
        reject(new Error('chromium closed the DevTools connection'));
      this.waiting.clear();
    };
    await this.send('Runtime.enable');
    await this.send('Page.enable');
  }

  receive(message) {
    if (message.id && this.waiting.has(message.id)) {
      const { resolve, reject } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error)
        reject(new Error(`${message.error.message} ${message.error.data || ''}`));
      else
        resolve(message.result);
      return;
    }
    if (message.method === 'Runtime.consoleAPICalled') {
      const text = message.params.args.map((arg) => arg.value ?? arg.description ?? '').join(' ');
      this.consoleLines.push(`${message.params.type}: ${text}`);
      if (message.params.type === 'error')
        this.errors.push(`console error: ${text}`);
    } else if (message.method === 'Runtime.exceptionThrown') {
      const details = message.params.exceptionDetails;
      this.errors.push(`exception: ${details.exception?.description ?? details.text}`);
    }
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails)
      throw new Error(`page code failed: ${expression}: ${result.exceptionDetails.exception?.description}`);
    return result.result.value;
  }

  // Waits until the page expression is true, failing with `what` after `seconds`.
  async waitFor(expression, what, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      try {
        if (await this.evaluate(expression))
          return;
      } catch {
        // the page is between documents; ask again
      }
      await delay(100);
    }
    throw new Error(`timed out after ${seconds} s waiting for ${what}`);
  }

  async open(url) {
    await this.send('Page.navigate', { url });
  }

  // Returns once the new page's document is there (the old one is marked, and gone).
  async reload() {
    await this.evaluate('window.streaklineOldPage = true');
    await this.send('Page.reload', { ignoreCache: false });
    await this.waitFor("!window.streaklineOldPage && document.readyState !== 'loading'", 'the page to reload', 30);
  }

  async click(x, y) {
    // The game's button event takes the position of the last move: move there first.
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  }

  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    try {
      await this.send('Browser.close');
    } catch {
      // already gone
    }
    this.child.kill();
    await new Promise((resolve) => (this.child.exitCode !== null ? resolve() : this.child.once('exit', resolve)));
    // Its helper processes may still be writing the profile as the browser goes.
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}
