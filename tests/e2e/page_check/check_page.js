// Checks one standings page in the system's chromium, as a reader on a desktop and on a phone
// would meet it, and prints what it found as one JSON object on standard output:
//   validation  html-validate's messages (its recommended rules)
//   widths      per viewport width: the page's and the widest element's width, the ranking's
//               rows as shown, rank cells that wrap, the smallest text, axe-core's violations
//               with the players' brackets folded and unfolded, whether a ranking link
//               unfolds its player's bracket; a full-page screenshot of each, one of the
//               ranking, one of the results' first region and one of a player's bracket
//   print       the pages a printout takes, how many of them the players' brackets take, and
//               how many of those brackets show (the printout is kept beside the screenshots);
//               the pages the results take in it, and printed alone, and whether every page
//               of the results printed alone is landscape
//
//   node check_page.js MODULES CHROMIUM PAGE.html OUT_PREFIX
//
// MODULES is the node_modules folder that `npm ci` made from this folder's package-lock.json.
'use strict';
const path = require('path');
const fs = require('fs');

const [modules, chromiumPath, pagePath, outPrefix] = process.argv.slice(2);
const need = (name) => require(path.join(modules, name));
const { chromium } = need('playwright-core');
const { HtmlValidate } = need('html-validate');
const axeSource = fs.readFileSync(path.join(modules, 'axe-core', 'axe.min.js'), 'utf8');

async function axe(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) => ({
    id: v.id,
    impact: v.impact,
    help: v.help,
    nodes: v.nodes.slice(0, 5).map((n) => n.target.join(' ')),
  }));
}

// What a reader sees of the layout: nothing wider than the viewport, no rank broken over two
// lines, no text too small to read.
function layout() {
  const width = document.documentElement.clientWidth;
  let widest = 0;
  let widestWhat = '';
  for (const e of document.querySelectorAll('body *')) {
    if (e.closest('.sr')) continue;
    const r = e.getBoundingClientRect();
    if (r.width > 0 && r.right > widest) {
      widest = r.right;
      widestWhat = e.tagName.toLowerCase() + '.' + e.className;
    }
  }
  const lines = (e) => {
    const range = document.createRange();
    range.selectNodeContents(e);
    const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
    return tops.size;
  };
  const wrapped = [...document.querySelectorAll('.ranks td.num')]
    .filter((e) => lines(e) > 1)
    .map((e) => e.textContent);
  let smallest = 100;
  for (const e of document.querySelectorAll('body *')) {
    if (e.closest('.sr') || !e.offsetParent) continue;
    const own = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
    if (own) smallest = Math.min(smallest, parseFloat(getComputedStyle(e).fontSize));
  }
  // Games whose text does not fit their box.
  // Text outside its box (the text for screen readers alone aside).
  const spills = (e) => {
    const box = e.getBoundingClientRect();
    const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
      if (t.parentElement.closest('.sr')) continue;
      const range = document.createRange();
      range.selectNodeContents(t);
      for (const r of range.getClientRects())
        if (r.width > 1 && (r.right > box.right + 1 || r.left < box.left - 1)) return true;
    }
    return false;
  };
  const clipped = [...document.querySelectorAll('.game, .pick, .team .name')]
    .filter((e) => e.offsetParent && spills(e))
    .map((e) => e.textContent)
    .slice(0, 5);
  const rows = [...document.querySelectorAll('.ranks tbody tr')].map((tr) =>
    [...tr.children].map((c) => c.innerText.trim()),
  );
  return {
    viewport: width,
    scroll_width: document.documentElement.scrollWidth,
    widest: Math.ceil(widest),
    widest_element: widestWhat,
    wrapped_ranks: wrapped,
    smallest_text: smallest,
    clipped,
    rows,
    players: document.querySelectorAll('details.player').length,
  };
}

function pdfPages(buffer) {
  return (buffer.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
}

// Whether every page's media box is wider than it is tall.
function pdfLandscape(buffer) {
  const boxes = [...buffer.toString('latin1').matchAll(/\/MediaBox\s*\[([^\]]*)\]/g)];
  return (
    boxes.length > 0 &&
    boxes.every((b) => {
      const [x0, y0, x1, y1] = b[1].trim().split(/\s+/).map(Number);
      return x1 - x0 > y1 - y0;
    })
  );
}

async function main() {
  const report = { validation: [], widths: {}, print: {} };
  const validator = new HtmlValidate({ root: true, extends: ['html-validate:recommended'] });
  const validated = await validator.validateFile(pagePath);
  for (const r of validated.results)
    for (const m of r.messages)
      report.validation.push(`${m.line}:${m.column} ${m.ruleId}: ${m.message}`);

  const args = [];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, args });
  try {
    const url = 'file://' + path.resolve(pagePath);
    for (const width of [1280, 390]) {
      const context = await browser.newContext({ viewport: { width, height: 900 } });
      const page = await context.newPage();
      await page.goto(url);
      const seen = await page.evaluate(layout);
      await page.screenshot({ path: `${outPrefix}-${width}.png`, fullPage: true });
      await page.locator('table.ranks').screenshot({ path: `${outPrefix}-${width}-ranking.png` });
      await page
        .locator('.bracket .region')
        .first()
        .screenshot({ path: `${outPrefix}-${width}-region.png` });
      seen.axe_folded = await axe(page);
      // A ranking link goes to the player's bracket and unfolds it.
      const link = page.locator('.ranks tbody a').first();
      const target = (await link.getAttribute('href')).slice(1);
      await link.click();
      seen.link_unfolds = await page.evaluate(
        (id) => document.getElementById(id).closest('details').open,
        target,
      );
      await page.screenshot({ path: `${outPrefix}-${width}-player.png` });
      await page.evaluate(() => document.querySelectorAll('details').forEach((d) => (d.open = true)));
      seen.unfolded = await page.evaluate(layout);
      seen.axe_unfolded = await axe(page);
      report.widths[width] = seen;
      await context.close();
    }

    // Printed: the page as served (every bracket folded), then without the players' brackets and
    // their heading; the difference is what the brackets take.
    const page = await browser.newPage();
    await page.goto(url);
    await page.emulateMedia({ media: 'print' });
    // The paper as the page asks for it (landscape); A4 where it names no size.
    const options = { format: 'A4', preferCSSPageSize: true };
    const pdf = await page.pdf(options);
    fs.writeFileSync(`${outPrefix}-print.pdf`, pdf);
    const whole = pdfPages(pdf);
    // Printed, every player's bracket shows, folded or not.
    const shown = await page.evaluate(
      () =>
        [...document.querySelectorAll('.player-bracket')].filter(
          (e) => e.getBoundingClientRect().height > 100,
        ).length,
    );
    const players = await page.evaluate(() => {
      const all = document.querySelectorAll('details.player');
      all.forEach((d) => d.remove());
      document.querySelectorAll('#brackets, .legend').forEach((e) => e.remove());
      return all.length;
    });
    const rest = pdfPages(await page.pdf(options));
    // Then without the results: the difference is what the results take of the printout.
    await page.evaluate(() => document.querySelector('.results').remove());
    const results_pages = rest - pdfPages(await page.pdf(options));
    report.print = {
      pages: whole,
      player_pages: whole - rest,
      players,
      brackets_shown: shown,
      results_pages,
    };
    await page.close();

    // The results alone, as a reader prints just that part of the page.
    const alone = await browser.newPage();
    await alone.goto(url);
    await alone.emulateMedia({ media: 'print' });
    await alone.evaluate(() => {
      for (const e of [...document.body.querySelectorAll('header, main > *')])
        if (!e.matches('.results')) e.remove();
    });
    const results = await alone.pdf(options);
    fs.writeFileSync(`${outPrefix}-results.pdf`, results);
    report.print.results_alone = pdfPages(results);
    report.print.results_landscape = pdfLandscape(results);
    await alone.close();
  } finally {
    await browser.close();
  }
  process.stdout.write(JSON.stringify(report) + '\n');
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack ? e.stack : e) + '\n');
  process.exit(1);
});
