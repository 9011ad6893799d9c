// Checks the example crate's generated documentation in headless Chromium, as
// a reader meets it: the line naming the C function on each page, the search
// box, and the summaries in the crate's item list.
//
// Usage: node docs_test.mjs DOC_DIR SCREENSHOT_PNG
import assert from 'node:assert/strict';
import { launchChromium } from './browser.mjs';
import { serve } from './static_server.mjs';

const MANUAL = 'https://www.tavrix.org/docs/manmaster/man3/';
const CRATE = 'tavrix_example/';

// Every annotated item of the example crate: its page, its C NAME, and the
// paragraphs of its own doc comment as rendered.
const ITEMS = [
  {
    page: 'fn.absolute.html',
    name: 'abs',
    own: [
      'Returns the absolute value of n.',
      'None for i32::MIN, whose absolute value does not fit in an i32 (C leaves that case undefined).',
    ],
  },
  {
    page: 'fn.strlen.html',
    name: 'strlen',
    own: ['Returns the length of s in bytes, without its terminating NUL.'],
  },
  {
    page: 'fn.to_upper.html',
    name: 'toupper',
    own: ['Converts an ASCII letter to upper case; other bytes come back unchanged.'],
  },
  {
    page: 'fn.is_digit.html',
    name: 'isdigit',
    own: ['Tells whether c is a decimal digit, 0 to 9.'],
  },
  { page: 'fn.process_id.html', name: 'getpid', own: [] },
  {
    page: 'fn.keyword_named.html',
    name: 'r#type',
    own: [
      'Shows a C name that is a Rust keyword, such as type: it is written as the raw identifier r#type, and the r# stays in the name.',
    ],
  },
  { page: 'struct.Text.html', method: 'len', name: 'strlen', own: ['Its length in bytes.'] },
  {
    page: 'struct.Text.html',
    method: 'is_empty',
    name: 'strlen',
    own: ['True when it holds no byte.'],
  },
];

// Queries typed into the search box, and the results each must list: the
// page reached and the alias shown beside it (none when NAME is the item's
// own name).
const SEARCHES = [
  { query: 'getpid', results: [{ page: 'fn.process_id.html', alias: 'getpid' }] },
  { query: 'abs', results: [{ page: 'fn.absolute.html', alias: 'abs' }] },
  { query: 'r#type', results: [{ page: 'fn.keyword_named.html', alias: 'r#type' }] },
  {
    query: 'strlen',
    results: [
      { page: 'fn.strlen.html', alias: null },
      { page: 'struct.Text.html#method.len', alias: 'strlen' },
      { page: 'struct.Text.html#method.is_empty', alias: 'strlen' },
    ],
  },
];

const SCREENSHOT_PAGE = 'fn.absolute.html';

function label(item) {
  return item.method ? `${item.page}#method.${item.method}` : item.page;
}

function docblockSelector(item) {
  return item.method
    ? `details.method-toggle:has(> summary > section[id="method.${item.method}"]) > .docblock`
    : '#main-content > details.top-doc > .docblock';
}

// What the reader sees of a docblock: each block's text, and the parts of
// the last paragraph that make up its link.
async function readDocblock(page, selector) {
  const block = page.locator(selector);
  await block.waitFor({ state: 'visible' });
  return block.evaluate((el) => {
    const blocks = [...el.children].map((child) => ({
      tag: child.tagName.toLowerCase(),
      text: child.innerText.replace(/\s+/g, ' ').trim(),
    }));
    const last = el.lastElementChild;
    const links = [...last.querySelectorAll('a')].map((a) => {
      const code = a.firstElementChild;
      const box = a.getBoundingClientRect();
      return {
        href: a.getAttribute('href'),
        text: a.textContent,
        children: [...a.children].map((c) => c.tagName.toLowerCase()),
        code: code && code.textContent,
        codeFont: code && getComputedStyle(code).fontFamily,
        shown: box.width > 0 && box.height > 0,
      };
    });
    return { blocks, links, lineFont: getComputedStyle(last).fontFamily };
  });
}

async function checkItemPage(browser, base, item) {
  const page = await browser.context.newPage();
  try {
    await page.goto(base + CRATE + item.page);
    const { blocks, links, lineFont } = await readDocblock(page, docblockSelector(item));
    const line = `This corresponds to ${item.name}.`;
    assert.deepEqual(
      blocks,
      [...item.own, line].map((text) => ({ tag: 'p', text })),
      'own paragraphs, then the added line as a paragraph of its own',
    );
    assert.equal(links.length, 1, 'one link in the added line');
    const [link] = links;
    assert.equal(link.href, `${MANUAL}${item.name}.html`, 'link target');
    assert.equal(link.text, item.name, 'link label');
    assert.deepEqual(link.children, ['code'], 'the label is inline code');
    assert.equal(link.code, item.name, 'code text');
    assert.match(link.codeFont, /monospace/, 'code font');
    assert.notEqual(link.codeFont, lineFont, 'code font differs from the line');
    assert.ok(link.shown, 'the link is rendered');
  } finally {
    await page.close();
  }
}

// Follows the link as a reader would; the manual site is answered locally.
async function checkLinkOpensManual(browser, base, item) {
  const target = `${MANUAL}${item.name}.html`;
  const page = await browser.context.newPage();
  try {
    await page.route(`${MANUAL}**`, (route) =>
      route.fulfill({ contentType: 'text/html', body: '<title>manual page</title>' }),
    );
    await page.goto(base + CRATE + item.page);
    await page.locator(docblockSelector(item)).getByRole('link', { name: item.name }).click();
    await page.waitForURL(target);
    assert.equal(await page.title(), 'manual page');
  } finally {
    await page.close();
  }
}

// The rows of the crate's item list, as name -> summary text.
async function readItemList(page) {
  return page.locator('#main-content dl.item-table').evaluateAll((tables) => {
    const rows = {};
    for (const table of tables) {
      for (const dt of table.querySelectorAll(':scope > dt')) {
        const href = dt.querySelector('a').getAttribute('href');
        const dd = dt.nextElementSibling;
        rows[href] = dd && dd.tagName === 'DD' ? dd.innerText.replace(/\s+/g, ' ').trim() : '';
      }
    }
    return rows;
  });
}

async function checkSummaries(browser, base) {
  const page = await browser.context.newPage();
  try {
    await page.goto(base + CRATE + 'index.html');
    const rows = await readItemList(page);
    for (const item of ITEMS.filter((i) => !i.method)) {
      const first = item.own[0] ?? `This corresponds to ${item.name}.`;
      assert.equal(rows[item.page], first, `summary of ${item.page}`);
    }
  } finally {
    await page.close();
  }
}

async function searchResults(page, base, query, expected) {
  await page.locator('#search-button').click();
  const input = page.locator('input.search-input');
  await input.waitFor({ state: 'visible' });
  await input.pressSequentially(query);
  const wanted = expected.map((r) => new URL(CRATE + r.page, base).href);
  const handle = await page.waitForFunction(
    ({ query, wanted }) => {
      if (new URLSearchParams(location.search).get('search') !== query) return false;
      const list = document.querySelector('#search .search-results.active');
      if (!list) return false;
      const shown = [...list.querySelectorAll(':scope > a')].map((a) => ({
        href: a.href,
        alias: a.querySelector('.alias b')?.textContent ?? null,
      }));
      return wanted.every((href) => shown.some((s) => s.href === href)) && shown;
    },
    { query, wanted },
  );
  return handle.jsonValue();
}

async function checkSearch(browser, base, search) {
  const page = await browser.context.newPage();
  try {
    await page.goto(base + CRATE + 'index.html');
    let shown;
    try {
      shown = await searchResults(page, base, search.query, search.results);
    } catch (error) {
      const listed = await page
        .locator('#search .search-results.active > a')
        .evaluateAll((links) => links.map((a) => a.getAttribute('href')))
        .catch(() => []);
      throw new Error(`results list [${listed.join(', ')}], not every expected item`, {
        cause: error,
      });
    }
    for (const result of search.results) {
      const href = new URL(CRATE + result.page, base).href;
      const row = shown.find((s) => s.href === href);
      assert.equal(row.alias, result.alias, `alias shown for ${result.page}`);
    }
  } finally {
    await page.close();
  }
}

async function checkChromiumFlags(browser) {
  const page = await browser.context.newPage();
  try {
    await page.goto('chrome://version');
    const commandLine = ` ${await page.locator('#command_line').innerText()} `;
    assert.ok(
      commandLine.includes(` --user-data-dir=${browser.profile} `),
      `fresh profile ${browser.profile} in: ${commandLine}`,
    );
    assert.ok(commandLine.includes(' --disable-background-networking '), 'background networking off');
    assert.equal(commandLine.includes(' --no-sandbox '), browser.asRoot, '--no-sandbox exactly as root');
  } finally {
    await page.close();
  }
}

async function writeScreenshot(browser, base, file) {
  const page = await browser.context.newPage();
  try {
    await page.goto(base + CRATE + SCREENSHOT_PAGE);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: file, fullPage: true });
  } finally {
    await page.close();
  }
}

async function main() {
  const [docDir, screenshot] = process.argv.slice(2);
  if (!docDir || !screenshot) throw new Error('usage: node docs_test.mjs DOC_DIR SCREENSHOT_PNG');

  const server = await serve(docDir);
  let browser;
  try {
    browser = await launchChromium();
    const base = server.url;
    const checks = [
      ['Chromium: fresh profile, no background networking, sandbox unless root', () =>
        checkChromiumFlags(browser)],
      ...ITEMS.map((item) => [`page ${label(item)}: "This corresponds to ${item.name}."`, () =>
        checkItemPage(browser, base, item)]),
      [`page ${ITEMS[0].page}: the link opens ${ITEMS[0].name}'s manual page`, () =>
        checkLinkOpensManual(browser, base, ITEMS[0])],
      ['item list: each function keeps its own first line as summary', () =>
        checkSummaries(browser, base)],
      ...SEARCHES.map((search) => [`search "${search.query}" lists its items`, () =>
        checkSearch(browser, base, search)]),
      [`screenshot of ${SCREENSHOT_PAGE} written to ${screenshot}`, () =>
        writeScreenshot(browser, base, screenshot)],
    ];
    let passed = 0;
    let failed = 0;
    for (const [title, run] of checks) {
      try {
        await run();
        passed += 1;
        console.log(`ok   ${title}`);
      } catch (error) {
        failed += 1;
        console.log(`FAIL ${title}\n     ${String(error.message).replace(/\n/g, '\n     ')}`);
      }
    }
    console.log(`${passed} passed, ${failed} failed`);
    return failed === 0;
  } finally {
    await browser?.close();
    await server.close();
  }
}

main().then(
  (ok) => process.exit(ok ? 0 : 1),
  (error) => {
    console.log(`error: ${error.message}`);
    console.log('0 passed, 1 failed');
    process.exit(1);
  },
);
