// The page's accessibility: axe-core's rules in each state the user meets
// (the main page in both colour schemes and on a phone, the value prompt
// with a short and a long prompt, the error box), and the contrast of the
// focus ring and of the dialogs' title bars.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, test } from 'node:test';

import { kEngine, launchBrowser, openPage, useSharedPage } from './browser.mjs';
import { dismissErrorBox, errorBox, waitForPrompt } from './support.mjs';

const kAxeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// A prompt long enough to wrap in the prompt's label, at any width.
const kLongPrompt = 'デ－タ（前の値より大きな数値、または終わりを示す下限より小さな数値）= '.repeat(3);

// Each audited state is photographed into this folder when it is set.
const kScreenshots = process.env.TAVRIX_SCREENSHOTS;

let page;
let server;
useSharedPage((opened) => ({ page, server } = opened), { recover: true });

// axe-core's violations on the page as it is now: each rule's id with the
// elements it found, which is what a failure needs to show.
async function axeViolations() {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(kAxeSource);
  return page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.map((rule) => ({
      id: rule.id,
      nodes: rule.nodes.map((node) => node.target.join(' ')),
    }));
  });
}

// Chromium emulates the preference on the shared page, through its own
// protocol. Firefox and WebKit take it from their start only: there the dark
// scheme is the page in a browser started dark, in the shared page's place
// until the light scheme is asked for again.
let darkBrowser = null;
let lightPage = null;
async function setColourScheme(value) {
  if (kEngine === 'chromium') {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value }]);
  } else if (value === 'dark') {
    darkBrowser = await launchBrowser({ colorScheme: 'dark' });
    lightPage = page;
    page = await openPage(darkBrowser, server.url);
  } else if (darkBrowser) {
    await darkBrowser.close();
    darkBrowser = null;
    page = lightPage;
  }
}

async function openPrompt() {
  await page.focus('#go-button');
  await page.keyboard.press('Enter');
  await waitForPrompt(page, '');
}

// Cancels the prompt and dismisses the error box the cancelled run shows.
async function cancelRun() {
  await page.keyboard.press('Escape');
  await errorBox(page);
  await dismissErrorBox(page);
}

async function showLongPrompt() {
  await openPrompt();
  // The label shows whatever prompt a run gives; this one is longer than the
  // core's own, so that the label wraps.
  await page.evaluate((text) => {
    document.getElementById('value-prompt-label').textContent = text;
  }, kLongPrompt);
  const wraps = await page.$eval(
    '#value-prompt-label',
    (label) => label.getBoundingClientRect().height > 2 * parseFloat(getComputedStyle(label).fontSize),
  );
  assert.ok(wraps, 'the long prompt takes more than one line');
}

// Each state: how to get there and back to the main page.
const kStates = [
  { name: 'the main page', shot: 'main-light', enter: async () => {}, leave: async () => {} },
  {
    name: 'the main page in dark mode',
    shot: 'main-dark',
    enter: () => setColourScheme('dark'),
    leave: () => setColourScheme('light'),
  },
  {
    name: 'the main page on a 360-pixel phone',
    shot: 'phone-360',
    enter: () => page.setViewport({ width: 360, height: 640 }),
    leave: () => page.setViewport({ width: 800, height: 600 }),
  },
  { name: 'the value prompt', shot: 'prompt', enter: openPrompt, leave: cancelRun },
  { name: 'the value prompt with a long prompt', shot: 'prompt-long', enter: showLongPrompt, leave: cancelRun },
  {
    name: 'the value prompt with a long prompt on a 360-pixel phone',
    shot: 'prompt-long-phone-360',
    enter: async () => {
      await page.setViewport({ width: 360, height: 640 });
      await showLongPrompt();
    },
    leave: async () => {
      await cancelRun();
      await page.setViewport({ width: 800, height: 600 });
    },
  },
  {
    name: 'the error box',
    shot: 'error-box',
    enter: async () => {
      await openPrompt();
      await page.keyboard.press('Escape');
      await errorBox(page);
    },
    leave: () => dismissErrorBox(page),
  },
];

describe('axe-core finds no violations', () => {
  for (const { name, shot, options, enter, leave } of kStates) {
    test(name, options ?? {}, async () => {
      await enter();
      if (kScreenshots) await page.screenshot({ path: path.join(kScreenshots, `${kEngine}-${shot}.png`) });
      const violations = await axeViolations();
      await leave();
      assert.deepEqual(violations, []);
    });
  }
});

// Contrast ratios (WCAG 2) of what the page shows now: the focus ring of the
// focused button against the button's face it rings and against what lies
// around the button, and each dialog's caption against its title bar. Every
// colour is read as the browser draws it, through a canvas, so that any
// colour syntax and any translucency come out as plain sRGB.
function measureContrast() {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const paint = (colours) => {
    context.fillStyle = '#fff';
    context.fillRect(0, 0, 1, 1);
    for (const colour of colours) {
      context.fillStyle = colour;
      context.fillRect(0, 0, 1, 1);
    }
    return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  };
  const backgrounds = (element) => {
    const chain = [];
    for (let e = element; e; e = e.parentElement) chain.unshift(getComputedStyle(e).backgroundColor);
    return chain;
  };
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((c) => {
      const s = c / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const ratio = (a, b) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return Math.round(((light + 0.05) / (dark + 0.05)) * 100) / 100;
  };

  const figures = {};
  const focused = document.activeElement;
  if (focused.matches(':focus-visible') && getComputedStyle(focused).outlineStyle !== 'none') {
    const name = focused.id || focused.textContent;
    const around = backgrounds(focused.parentElement);
    const ring = paint([...around, getComputedStyle(focused).outlineColor]);
    figures[`focus ring of ${name} on its face`] = ratio(ring, paint(backgrounds(focused)));
    figures[`focus ring of ${name} around it`] = ratio(ring, paint(around));
  }
  for (const dialog of document.querySelectorAll('dialog')) {
    const bar = dialog.querySelector('.title-bar');
    const caption = dialog.querySelector('.caption');
    const background = backgrounds(bar);
    figures[`caption of #${dialog.id}`] = ratio(paint([...background, getComputedStyle(caption).color]), paint(background));
  }
  return figures;
}

// Each figure's threshold: a focus ring is a graphical object (3:1), a
// caption normal-sized text (4.5:1).
function assertContrast(figures, scheme) {
  for (const [what, figure] of Object.entries(figures)) {
    const threshold = what.startsWith('focus ring') ? 3 : 4.5;
    assert.ok(figure >= threshold, `${scheme}: ${what} ${figure}:1, below ${threshold}:1`);
  }
}

async function contrastInEachState(scheme) {
  const figures = {};
  await page.focus('#memo1');
  await page.keyboard.press('Tab');
  Object.assign(figures, await page.evaluate(measureContrast));
  await openPrompt();
  await page.keyboard.press('Tab'); // to OK
  Object.assign(figures, await page.evaluate(measureContrast));
  await cancelRun();
  assert.equal(Object.keys(figures).filter((what) => what.startsWith('focus ring')).length, 4, JSON.stringify(figures));
  console.log(`contrast, ${scheme}: ${JSON.stringify(figures)}`);
  assertContrast(figures, scheme);
}

describe('the focus ring and the title bars stand out', () => {
  test('in the light scheme', () => contrastInEachState('light'));

  test('in the dark scheme', async () => {
    await setColourScheme('dark');
    try {
      await contrastInEachState('dark');
    } finally {
      await setColourScheme('light');
    }
  });
});

// In the page: the manifest's icons as the browser loads them, each with its
// size and, for a maskable one, whether everything outside the central circle
// of 80% of its size (the safe zone) is one opaque background colour while
// the picture shows inside it.
async function inspectIcons() {
  const manifestUrl = new URL(document.querySelector('link[rel="manifest"]').href);
  const manifest = await (await fetch(manifestUrl)).json();
  const inspect = async (icon) => {
    const url = new URL(icon.src, manifestUrl);
    const response = await fetch(url);
    const image = await createImageBitmap(await response.blob());
    const shown = { src: icon.src, type: response.headers.get('content-type'), size: `${image.width}x${image.height}` };
    if (icon.purpose !== 'maskable') return shown;
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
    const pixel = (x, y) => data.slice(4 * (y * width + x), 4 * (y * width + x) + 4).join(',');
    const background = pixel(0, 0);
    let outsideDiffers = 0;
    let insideDiffers = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const inSafeZone = Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) <= 0.4 * width;
        if (pixel(x, y) === background) continue;
        if (inSafeZone) ++insideDiffers;
        else ++outsideDiffers;
      }
    }
    return { ...shown, opaqueBackground: background.endsWith(',255'), outsideDiffers, pictureShown: insideDiffers > 0 };
  };
  return { icons: await Promise.all(manifest.icons.map(inspect)), manifest };
}

describe('the installed app', () => {
  test('the manifest icons are PNGs of the sizes they claim; a maskable one keeps its picture in the safe zone', async () => {
    const { icons, manifest } = await page.evaluate(inspectIcons);
    for (const [i, icon] of icons.entries()) {
      assert.equal(icon.type, 'image/png', icon.src);
      assert.equal(icon.size, manifest.icons[i].sizes, icon.src);
    }
    const maskable = icons.filter((icon) => 'outsideDiffers' in icon);
    assert.ok(maskable.some((icon) => icon.size === '512x512'), 'a maskable icon of 512 pixels');
    for (const icon of maskable) {
      assert.deepEqual(
        [icon.opaqueBackground, icon.outsideDiffers, icon.pictureShown],
        [true, 0, true],
        `${icon.src}: an opaque full-bleed background, nothing else outside the safe zone, the picture inside`,
      );
    }
  });

  // The theme colour given for the scheme in force, and the page's own
  // background, both as the browser draws them.
  const themeAndPage = () =>
    page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 1;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      const drawn = (colour) => {
        context.fillStyle = colour;
        context.fillRect(0, 0, 1, 1);
        return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
      };
      const themes = [...document.querySelectorAll('meta[name="theme-color"]')];
      const inForce = themes.filter((meta) => matchMedia(meta.media).matches);
      return {
        media: themes.map((meta) => meta.media).sort(),
        theme: inForce.map((meta) => drawn(meta.content)),
        page: [drawn(getComputedStyle(document.documentElement).backgroundColor)],
      };
    });

  // The light page takes the system's face colour, which each engine draws
  // a shade of its own; the theme colour is the window program's, and may
  // differ from it by a few steps of each channel, not more.
  const kShadeSteps = 8;
  const assertTheme = ({ media, theme, page: background }, scheme) => {
    assert.deepEqual(media, ['(prefers-color-scheme: dark)', '(prefers-color-scheme: light)']);
    assert.equal(theme.length, 1, `one theme colour in force in the ${scheme} scheme`);
    const steps = Math.max(...theme[0].map((c, i) => Math.abs(c - background[0][i])));
    assert.ok(steps <= kShadeSteps, `${scheme}: theme ${theme[0]} against the page's ${background[0]}`);
  };

  test('the light theme colour is the page colour, and the manifest holds it', async () => {
    assertTheme(await themeAndPage(), 'light');
    const { manifest } = await page.evaluate(inspectIcons);
    const light = await page.$eval('meta[name="theme-color"][media*="light"]', (meta) => meta.content);
    assert.equal(manifest.theme_color, light);
  });

  test('the dark theme colour is the page colour', async () => {
    await setColourScheme('dark');
    try {
      assertTheme(await themeAndPage(), 'dark');
    } finally {
      await setColourScheme('light');
    }
  });
});
