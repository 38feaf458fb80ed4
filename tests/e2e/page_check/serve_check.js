// Drives `brackivo serve` in the system's chromium as players would, and prints what it found
// as one JSON object on standard output:
//   open    the pool before entries close: a player joins and enters a whole bracket by clicks
//           on the drawn bracket at 1280 px, another by taps at 390 px, a third with script
//           switched off (one round at a time, Back and Next), a fourth a few picks by the
//           keyboard alone (the bracket one stop of Tab, the arrow keys in it); each saves, the first changes an early pick and saves again; the
//           tie-breaker's guess typed where the page asks for it;
//           html-validate's messages and axe-core's violations on every page met; what a
//           player reaches of the pool besides their own bracket
//   closed  after entries close: what the join link shows, and a save refused
//
//   node serve_check.js MODULES CHROMIUM JOIN_LINK OUT_PREFIX open|closed
'use strict';
const path = require('path');
const fs = require('fs');

const [modules, chromiumPath, joinLink, outPrefix, mode] = process.argv.slice(2);
const need = (name) => require(path.join(modules, name));
const { chromium } = need('playwright-core');
const { HtmlValidate } = need('html-validate');
const axeSource = fs.readFileSync(path.join(modules, 'axe-core', 'axe.min.js'), 'utf8');
const validator = new HtmlValidate({ root: true, extends: ['html-validate:recommended'] });
const base = new URL(joinLink).origin;
// Where axe-core runs on a page shown without script.
let axePage = null;

// html-validate on the bytes as served (not the DOM the script changed), axe-core on the page.
async function check(page, report, what, withoutScript = false) {
  const response = await page.context().request.get(page.url());
  const validated = await validator.validateString(await response.text());
  for (const r of validated.results)
    for (const m of r.messages)
      report.validation.push(`${what} ${m.line}:${m.column} ${m.ruleId}: ${m.message}`);
  // A page without script is checked as it stands, in a page of the browser's own that runs
  // axe-core.
  let checked = page;
  if (withoutScript) {
    checked = await axePage.newPage();
    await checked.setContent(await page.content());
  }
  await checked.addScriptTag({ content: axeSource });
  const violations = await checked.evaluate(async () => {
    const r = await window.axe.run(document);
    return r.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.length})`);
  });
  if (checked !== page) await checked.close();
  for (const v of violations) report.axe.push(`${what} ${v}`);
}

async function join(page, name) {
  await page.goto(joinLink);
  await page.fill('#name', name);
  await Promise.all([page.waitForNavigation(), page.click('button[type=submit]')]);
  return page.url();
}

// Picks the first team of every game, round by round, by clicking (or tapping) it in the
// drawn bracket; `upTo` stops after that round.
async function pickAll(page, how, upTo = 6) {
  for (let round = 1; round <= upTo; round++) {
    const cells = page.locator(`#drawn .game[data-round="${round}"]`);
    const count = await cells.count();
    for (let i = 0; i < count; i++) {
      const team = cells.nth(i).locator('button.team').first();
      if (how === 'tap') await team.tap();
      else await team.click();
    }
  }
}

// What the drawn bracket and the form it fills hold now.
async function state(page) {
  return page.evaluate(() => ({
    pressed: document.querySelectorAll('#drawn button.team[aria-pressed="true"]').length,
    checked: document.querySelectorAll('fieldset[data-game] input:checked').length,
    champion: document.getElementById('champion').textContent,
    missing: document.getElementById('missing').textContent.trim(),
  }));
}

async function save(page) {
  await Promise.all([page.waitForNavigation(), page.click('button[name=save]')]);
  const notice = await page.locator('.notice').first().textContent().catch(() => '');
  const guess = page.locator('#tiebreak');
  return {
    notice: (notice || '').trim(),
    missing: (await page.locator('#missing').textContent()).trim(),
    guess: (await guess.count()) ? await guess.inputValue() : null,
  };
}

// The drawn bracket is one stop of Tab. Tab from the top of the page reaches its first team;
// then by the keyboard alone: Space picks it, Down and Enter the game's other team, Down and
// Space the next game's first team, Right goes along the line into the second round and Enter
// picks there, Left goes back, End and Home to the column's ends, Ctrl+End to the bracket's
// last team (the second semi-final's), and Right from there to the regional final on the
// right that sends it that team; on the right-hand side, whose rounds run right to left, Left
// goes on from a first-round team and Right back. Then Tab leaves the bracket for the
// tie-breaker and Save, and Shift+Tab comes back to the team last reached. What each key
// left, and whether focus shows.
async function byKeyboard(page) {
  const report = { steps: [], tabs_in: 0, tab_path: [] };
  await page.locator('h1').click();
  for (let i = 0; i < 20; i++) {
    await page.keyboard.press('Tab');
    report.tabs_in++;
    if (await page.evaluate(() => document.activeElement.matches('#drawn button.team'))) break;
  }
  const focused = () =>
    page.evaluate(() => {
      const b = document.activeElement;
      const game = b.closest('#drawn .game');
      return {
        game: game ? game.dataset.game : null,
        round: game ? game.dataset.round : null,
        side: game ? b.dataset.side : null,
        outline: getComputedStyle(b).outlineStyle,
        pressed: game
          ? Array.from(game.querySelectorAll('button.team')).map((t) => t.getAttribute('aria-pressed'))
          : null,
        stops: document.querySelectorAll('#drawn button.team[tabindex="0"]').length,
      };
    });
  report.first = await focused();
  const keys = ['Space', 'ArrowDown Enter', 'ArrowDown Space', 'ArrowRight', 'Enter', 'ArrowLeft',
    'End', 'Home', 'Control+End', 'ArrowRight', 'focus-15 ArrowLeft', 'ArrowRight'];
  for (const step of keys) {
    for (const key of step.split(' '))
      if (key.startsWith('focus-')) await page.focus(`#drawn .game[data-game="${key.slice(6)}"] button.team`);
      else await page.keyboard.press(key);
    report.steps.push({ keys: step, ...(await focused()) });
  }
  // The second round's first game now offers the teams picked by the keyboard in games 0 and 1.
  report.next_game_teams = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#drawn .game[data-round="2"]')[0].querySelectorAll('.name'))
      .map((n) => n.textContent),
  );
  // Out of the bracket by Tab, up to Save.
  for (let i = 0; i < 10; i++) {
    await page.keyboard.press('Tab');
    const at = await page.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.getAttribute('name') || e.tagName.toLowerCase();
    });
    report.tab_path.push(at);
    if (at === 'save') break;
  }
  for (let i = 0; i < report.tab_path.length; i++) await page.keyboard.press('Shift+Tab');
  report.back_in = await focused();
  return report;
}


async function open(browser, report) {
  // axe-core is added to the pages by the test, past their Content-Security-Policy.
  const args = { viewport: { width: 1280, height: 900 }, bypassCSP: true };
  // The page's own script runs under its Content-Security-Policy (allowed by its hash), and
  // nothing is refused.
  const strict = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const strictPage = await strict.newPage();
  strictPage.on('console', (m) => m.type() === 'error' && report.console.push(m.text()));
  await strictPage.goto(joinLink);
  await join(strictPage, 'Strict Player');
  report.script_ran = await strictPage.evaluate(() =>
    document.getElementById('entry').classList.contains('whole'),
  );
  await strict.close();

  // A player at a desk, by clicks.
  const desk = await browser.newContext(args);
  const page = await desk.newPage();
  await page.goto(joinLink);
  await check(page, report, 'join');
  const link = await join(page, 'Desk Player');
  report.private_link_shape = /\/p\/[0-9a-f]{32}$/.test(link);
  report.form_rounds_shown = await page.locator('section.round:visible').count();
  report.tiebreak_field = await page.locator('#tiebreak').count();
  report.at_start = await state(page);
  await check(page, report, 'entry');
  await pickAll(page, 'click');
  report.desk_picked = await state(page);
  if (report.tiebreak_field) await page.fill('#tiebreak', '141');
  report.desk_all_missing = (await page.locator('#missing').textContent()).trim();
  report.desk = await save(page);
  report.desk_after_save = await state(page);
  await check(page, report, 'saved');
  // The whole page in one window as tall as it, so that the bar of Save stands at its end.
  const tall = await page.evaluate(() => document.documentElement.scrollHeight);
  await page.setViewportSize({ width: 1280, height: tall });
  await page.screenshot({ path: `${outPrefix}-1280.png` });
  await page.setViewportSize({ width: 1280, height: 900 });
  // Changing the first game's pick clears the later picks that carried its team.
  await page.locator('#drawn .game[data-game="0"] button.team').nth(1).click();
  report.after_change = await state(page);
  report.after_change_final = await page
    .locator('#drawn .game[data-game="62"] button.team')
    .evaluateAll((bs) =>
      bs.map((b) => (b.getAttribute('aria-disabled') === 'true' ? '' : b.querySelector('.name').textContent)),
    );
  report.desk_changed = await save(page);
  // What else the player can reach before entries close.
  const reach = async (p) => (await desk.request.get(base + p)).status();
  report.reach = {
    standings: await reach('/standings'),
    guessed_link: await reach('/p/0123456789abcdef0123456789abcdef'),
    data_file: await reach('/PIKRAPLY.DAT'),
    own_entry: await reach('/entry'),
  };
  await desk.close();

  // A player with the keyboard alone.
  const keys = await browser.newContext(args);
  const keyPage = await keys.newPage();
  await join(keyPage, 'Key Player');
  report.keyboard = await byKeyboard(keyPage);
  report.keyboard_saved = await save(keyPage);
  await keys.close();

  // A player on a phone, by taps.
  const phone = await browser.newContext({
    viewport: { width: 390, height: 844 },
    hasTouch: true,
    isMobile: true,
    deviceScaleFactor: 2,
    bypassCSP: true,
  });
  const tapPage = await phone.newPage();
  await join(tapPage, 'Phone Player');
  report.phone_checked_at_start = await tapPage.locator('input:checked').count();
  // Back by the cookie, the page without the private link's notice (the screenshot shows no
  // link).
  await tapPage.goto(base + '/entry');
  await pickAll(tapPage, 'tap', 2);
  report.phone_scroll_width = await tapPage.evaluate(() => document.documentElement.scrollWidth);
  await tapPage.locator('#drawn .game[data-round="2"]').nth(3).scrollIntoViewIfNeeded();
  report.phone_save_in_view = await tapPage.locator('button[name=save]').isVisible();
  report.phone_missing_in_view = await tapPage.evaluate(() => {
    const r = document.getElementById('missing').getBoundingClientRect();
    return r.top >= 0 && r.bottom <= window.innerHeight;
  });
  await tapPage.evaluate(() => window.scrollTo(0, 0));
  await tapPage.screenshot({ path: `${outPrefix}-390.png`, fullPage: false });
  await pickAll(tapPage, 'tap');
  report.phone_picked = await state(tapPage);
  const phoneTall = await tapPage.evaluate(() => document.documentElement.scrollHeight);
  await tapPage.setViewportSize({ width: 390, height: phoneTall });
  await tapPage.screenshot({ path: `${outPrefix}-390-whole.png` });
  await tapPage.setViewportSize({ width: 390, height: 844 });
  await tapPage.locator('#drawn .four').screenshot({ path: `${outPrefix}-390-four.png` });
  if (report.tiebreak_field) await tapPage.fill('#tiebreak', '150');
  report.phone = await save(tapPage);
  await check(tapPage, report, 'phone');
  await phone.close();

  // Without script: one round at a time.
  const plain = await browser.newContext({ viewport: { width: 1280, height: 900 }, javaScriptEnabled: false, bypassCSP: true });
  const plainPage = await plain.newPage();
  await join(plainPage, 'No Script');
  await check(plainPage, report, 'noscript', true);
  report.noscript_rounds = [];
  for (let round = 1; round <= 6; round++) {
    const visible = plainPage.locator('section.round:not([hidden]) fieldset');
    const count = await visible.count();
    report.noscript_rounds.push(count);
    for (let i = 0; i < count; i++) await visible.nth(i).locator('input').first().check();
    if (round === 1) report.noscript_drawn_hidden = await plainPage.locator('#drawn').isHidden();
    if (round === 1 && report.tiebreak_field) await plainPage.fill('#tiebreak', '133');
    if (round < 6)
      await Promise.all([plainPage.waitForNavigation(), plainPage.click('button[name=go]:has-text("Next")')]);
  }
  // Back and Next again keep the picks.
  await Promise.all([plainPage.waitForNavigation(), plainPage.click('button[name=go]:has-text("Back")')]);
  report.noscript_back_round = await plainPage.locator('input[name=round]').getAttribute('value');
  report.noscript = await save(plainPage);
  await check(plainPage, report, 'noscript-saved', true);
  await plain.close();
}

async function closed(browser, report) {
  // The page's live script runs under its Content-Security-Policy: nothing is refused.
  const strict = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const strictPage = await strict.newPage();
  strictPage.on('console', (m) => m.type() === 'error' && report.console.push(m.text()));
  await strictPage.goto(joinLink);
  report.live_version = await strictPage.evaluate(() => document.documentElement.dataset.version || '');
  await strict.close();
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, bypassCSP: true });
  const page = await context.newPage();
  const response = await page.goto(joinLink);
  report.standings_status = response.status();
  report.standings_players = await page.locator('details.player').count();
  const text = await page.content();
  report.standings_names = ['Desk Player', 'Phone Player', 'No Script'].filter((n) => text.includes(n));
  await check(page, report, 'standings');
  await page.screenshot({ path: `${outPrefix}-standings.png` });
  const refused = await context.request.post(base + '/entry', {
    form: { save: '1', g0: 'x' },
    headers: { Origin: base },
  });
  report.save_after_close = refused.status();
  await context.close();
}

async function main() {
  const report = { validation: [], axe: [], console: [] };
  const args = [];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, args });
  axePage = await browser.newContext({ bypassCSP: true });
  try {
    if (mode === 'closed') await closed(browser, report);
    else await open(browser, report);
  } finally {
    await browser.close();
  }
  process.stdout.write(JSON.stringify(report) + '\n');
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack ? e.stack : e) + '\n');
  process.exit(1);
});
