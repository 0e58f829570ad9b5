// WebKit (WebKitGTK's WebKitWebDriver driving WebKitGTK's own MiniBrowser in
// automation mode, the browser WebKit's own WebDriver tests use) behind the
// part of puppeteer's page interface the page's tests use, over
// selenium-webdriver. One browser is one WebDriver session; each page is one
// of its windows.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { By, Key, Origin, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';

import { localePath } from './support.mjs';

const kDriver = process.env.TAVRIX_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
// Installed with the WebKitGTK library, in the folder of its architecture.
const kMiniBrowser =
  process.env.TAVRIX_MINIBROWSER ??
  readdirSync('/usr/lib')
    .map((folder) => `/usr/lib/${folder}/webkit2gtk-4.1/MiniBrowser`)
    .find((file) => existsSync(file));

// puppeteer's key names as WebDriver's key codes; a single character is itself.
const kKeys = {
  Enter: Key.ENTER,
  Escape: Key.ESCAPE,
  Tab: Key.TAB,
  Space: Key.SPACE,
  ' ': Key.SPACE,
  Backspace: Key.BACK_SPACE,
  Delete: Key.DELETE,
  Home: Key.HOME,
  End: Key.END,
  ArrowLeft: Key.ARROW_LEFT,
  ArrowRight: Key.ARROW_RIGHT,
  ArrowUp: Key.ARROW_UP,
  ArrowDown: Key.ARROW_DOWN,
  Shift: Key.SHIFT,
  Control: Key.CONTROL,
  Alt: Key.ALT,
  Meta: Key.META,
};

function webDriverKey(name) {
  if (kKeys[name]) return kKeys[name];
  if ([...name].length === 1) return name;
  throw new Error(`no WebDriver key for '${name}'`);
}

// A function given as source runs in the page with its arguments; the
// driver waits for a promise it returns.
const callSource = (fn) => `return (${fn.toString()}).apply(null, arguments);`;

// The browser's own bar holds its buttons and address at their roomy
// default sizes, wider than a 360-pixel phone; a GTK style sheet of the
// tests' own (in a configuration folder of their own) packs them tight, so
// that the window can be as narrow as a phone. The page is drawn by WebKit,
// which takes nothing from it.
let configFolder = null;
function browserConfigFolder() {
  if (!configFolder) {
    configFolder = mkdtempSync(path.join(os.tmpdir(), 'tavrix-webkit-'));
    process.on('exit', () => rmSync(configFolder, { recursive: true, force: true }));
    mkdirSync(path.join(configFolder, 'gtk-3.0'));
    writeFileSync(
      path.join(configFolder, 'gtk-3.0', 'gtk.css'),
      'button, entry { min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; }\n',
    );
  }
  return configFolder;
}

async function freePort() {
  const probe = createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

async function waitForDriver(url, driverProcess) {
  for (let i = 0; i < 200; ++i) {
    if (driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${driverProcess.exitCode}`);
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch {
      // Not listening yet.
    }
    await sleep(50);
  }
  throw new Error('WebKitWebDriver did not start');
}

// One start of the driver and its browser, given up after timeoutMs. The
// browser takes its language from the locale it runs in (compiled for the
// tests, as this machine may have none), and prefers the dark scheme when
// asked to.
async function startSession({ language, colorScheme }, timeoutMs) {
  const port = await freePort();
  const url = `http://127.0.0.1:${port}`;
  const locale = `${language.replace('-', '_')}.UTF-8`;
  // The driver and its browser form one process group, stopped together.
  const driverProcess = spawn(kDriver, [`--port=${port}`], {
    // The language's locale, the style sheet above, and GTK's own simple
    // input, not the X input method it picks for a Japanese locale, which no
    // X server of the tests' has.
    env: {
      ...process.env,
      LC_ALL: locale,
      LOCPATH: localePath(locale),
      XDG_CONFIG_HOME: browserConfigFolder(),
      GTK_IM_MODULE: 'gtk-im-context-simple',
    },
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  // The browser's own warnings are kept back; the end of them is told when
  // it cannot start.
  let log = '';
  driverProcess.stderr.on('data', (data) => {
    log = (log + data).slice(-4000);
  });
  // The pipe is closed too, so that it keeps no test process alive.
  const stop = () => {
    driverProcess.stderr.destroy();
    try {
      process.kill(-driverProcess.pid);
    } catch {
      // Ended already.
    }
  };
  let timer;
  const timeout = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`no session after ${timeoutMs} ms`)), timeoutMs);
  });
  try {
    const capabilities = {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {
        binary: kMiniBrowser,
        // Scripts may open windows, as in the other engines' automation.
        args: [
          '--automation',
          '--javascript-can-open-windows-automatically=true',
          ...(colorScheme === 'dark' ? ['--dark-mode'] : []),
        ],
      },
    };
    const driver = await Promise.race([
      waitForDriver(url, driverProcess).then(async () => {
        const session = WebDriver.createSession(new Executor(new HttpClient(url)), capabilities);
        await session.getSession();
        return session;
      }),
      timeout,
    ]);
    // Once started, the driver's output is not needed: nothing of it may
    // keep a test process alive, and the whole group goes with the process.
    driverProcess.stderr.destroy();
    driverProcess.unref();
    process.once('exit', stop);
    return { driver, stop };
  } catch (error) {
    stop();
    error.message += `\nWebKitWebDriver's output ends:\n${log}`;
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

// language: the browser's language, a tag such as ja-JP; colorScheme:
// 'light' or 'dark', the scheme it prefers.
export async function launchWebKit({ language = 'ja-JP', colorScheme = 'light' } = {}) {
  const options = { language, colorScheme };
  const { driver, stop } = await startSession(options, 30000);
  return new WebKitBrowser(driver, stop, options);
}

class WebKitBrowser {
  constructor(driver, stop, options) {
    this.driver = driver;
    this.options = options;
    this.stop = stop;
    this.current = null;
    // A window no page uses yet: the one the browser starts with, and the
    // one left when a page closes the last window.
    this.spareWindow = undefined;
    this.queue = Promise.resolve();
  }

  // The driver's commands one at a time: the session has one current
  // window, and some tests drive two pages at once, so a page's command must
  // run in its own window, not in one that another page's command chose
  // meanwhile.
  serial(action) {
    const run = this.queue.then(action);
    this.queue = run.catch(() => {});
    return run;
  }

  inWindow(handle, action) {
    return this.serial(async () => {
      await this.use(handle);
      return action();
    });
  }

  newPage() {
    return this.serial(() => this.openWindow());
  }

  async openWindow() {
    let handle = this.spareWindow;
    if (handle === undefined) {
      handle = await this.driver.getWindowHandle();
    } else if (handle === null) {
      await this.driver.switchTo().newWindow('tab');
      handle = await this.driver.getWindowHandle();
    }
    this.spareWindow = null;
    await this.use(handle);
    return new WebKitPage(this, handle);
  }

  // Closing the last window would end the session: a blank window is left
  // in its place for the next page.
  closeWindow(handle) {
    return this.serial(() => this.closeLastOrAny(handle));
  }

  async closeLastOrAny(handle) {
    await this.use(handle);
    const last = (await this.driver.getAllWindowHandles()).length === 1;
    if (last) {
      await this.driver.switchTo().newWindow('tab');
      this.spareWindow = await this.driver.getWindowHandle();
      await this.driver.switchTo().window(handle);
    }
    await this.driver.close();
    this.current = null;
    if (last) await this.use(this.spareWindow);
  }

  // The page of a window the page opened itself (window.open), once there.
  async pageOpenedBy(action) {
    const handles = () => this.serial(() => this.driver.getAllWindowHandles());
    const before = new Set(await handles());
    await action();
    for (let i = 0; i < 100; ++i) {
      const added = (await handles()).find((handle) => !before.has(handle));
      if (added) return new WebKitPage(this, added);
      await sleep(50);
    }
    throw new Error('no window was opened');
  }

  async use(handle) {
    if (this.current === handle) return;
    await this.driver.switchTo().window(handle);
    this.current = handle;
  }

  // The driver is stopped even when the session has ended already (its last
  // window closed) or no longer answers.
  async close() {
    await Promise.race([this.driver.quit().catch(() => {}), sleep(10000)]);
    this.stop();
  }
}

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.driver = browser.driver;
    this.handle = handle;
    this.keyboard = new WebKitKeyboard(this);
    this.mouse = {
      click: (x, y) =>
        this.run(() =>
          this.driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).click().perform(),
        ),
    };
  }

  // A driver command in this page's window.
  run(action) {
    return this.browser.inWindow(this.handle, action);
  }

  async goto(url) {
    await this.run(() => this.driver.get(url));
  }

  async reload() {
    await this.run(() => this.driver.navigate().refresh());
  }

  close() {
    return this.browser.closeWindow(this.handle);
  }

  // Resolves once the window is gone (closed by the page itself); fails
  // after timeoutMs.
  async closed(timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    while ((await this.browser.serial(() => this.driver.getAllWindowHandles())).includes(this.handle)) {
      if (Date.now() > deadline) throw new Error(`the page's window was not closed within ${timeoutMs} ms`);
      await sleep(50);
    }
  }

  // The window is sized so that its viewport is width by height.
  async setViewport({ width, height }) {
    const window = this.driver.manage().window();
    // A browser's bars may change with the window's width: the frame around
    // the viewport is measured again after each change.
    let inner;
    for (let i = 0; i < 8; ++i) {
      inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      const outer = await this.run(() => window.getRect());
      await this.run(() =>
        window.setRect({
          width: Math.max(width, outer.width + width - inner[0]),
          height: Math.max(height, outer.height + height - inner[1]),
        }),
      );
      await sleep(100);
    }
    throw new Error(`the viewport cannot be made ${width} x ${height}: it stays ${inner.join(' x ')}`);
  }

  // A function is called with args and its value returned; a text is the
  // body of a script the driver runs with args as its arguments, which gives
  // back what it returns (a library's source, say, gives nothing back).
  evaluate(fn, ...args) {
    return this.run(() => this.driver.executeScript(typeof fn === 'string' ? fn : callSource(fn), ...args));
  }

  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return { jsonValue: async () => value };
      if (Date.now() > deadline) throw new Error(`waitForFunction timed out after ${timeout} ms: ${fn}`);
      await sleep(50);
    }
  }

  async waitForSelector(selector, { timeout = 30000 } = {}) {
    await this.waitForFunction((s) => document.querySelector(s) !== null, { timeout }, selector);
    return new WebKitElement(this, [selector]);
  }

  $eval(selector, fn, ...args) {
    return new WebKitElement(this, [selector]).evaluate(fn, ...args);
  }

  async focus(selector) {
    await this.$eval(selector, (element) => element.focus());
  }

  async click(selector) {
    await this.run(() => this.driver.findElement(By.css(selector)).click());
  }

  async screenshot({ path }) {
    await writeFile(path, Buffer.from(await this.run(() => this.driver.takeScreenshot()), 'base64'));
  }
}

// An element found by a chain of selectors, each within the one before.
class WebKitElement {
  constructor(page, selectors) {
    this.page = page;
    this.selectors = selectors;
  }

  // The element's lookup and the function go to the driver as one script's
  // source: nothing is run from a string inside the page, which the page's
  // policy forbids.
  evaluate(fn, ...args) {
    const body = `const [selectors, rest] = arguments;
let element = document;
for (const selector of selectors) {
  element = element.querySelector(selector);
  if (!element) throw new Error('no element for ' + selector);
}
return (${fn.toString()})(element, ...rest);`;
    return this.page.evaluate(body, this.selectors, args);
  }

  $eval(selector, fn, ...args) {
    return new WebKitElement(this.page, [...this.selectors, selector]).evaluate(fn, ...args);
  }
}

// Keys go through WebDriver's actions, whose keyboard keeps a key held down
// from one call to the next until it is let go.
class WebKitKeyboard {
  constructor(page) {
    this.page = page;
  }

  async perform(build) {
    await this.page.run(() => build(this.page.driver.actions()).perform());
  }

  type(text) {
    return this.perform((actions) => actions.sendKeys(...[...text]));
  }

  press(name) {
    const key = webDriverKey(name);
    return this.perform((actions) => actions.keyDown(key).keyUp(key));
  }

  down(name) {
    return this.perform((actions) => actions.keyDown(webDriverKey(name)));
  }

  up(name) {
    return this.perform((actions) => actions.keyUp(webDriverKey(name)));
  }

  // The text inserted at the caret in one step, as a paste or an input
  // method's result is.
  sendCharacter(text) {
    return this.page.evaluate((t) => document.execCommand('insertText', false, t), text);
  }
}
