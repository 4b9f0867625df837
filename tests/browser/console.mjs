// The operators' console in a real browser: headless Chromium signs in, finds the player a
// headless game run signed up, grants coins, edits the notice and blocks the uid; the game's
// own requests (and a second game run) see each change.
//
//   node console.mjs --server velmora-server --game velmora --content DIR
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
for (const need of ['server', 'game', 'content']) {
  if (!args[need]) throw new Error(`--${need} is needed`);
}

const dir = mkdtempSync(join(tmpdir(), 'velmora-console-'));
const db = join(dir, 'game.db');
const password = 'a long test password';
let server;
let browser;
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

function chromiumPath() {
  if (process.env.VELMORA_CHROMIUM) return process.env.VELMORA_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

// The server's own lines say where each of its parts listens.
function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn(args.server, ['serve', '--content', args.content, '--db', db, '--port', '0',
                                 '--admin-port', '0', '--quiet'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const api = text.match(/game API: +(\S+)/);
      const console_ = text.match(/console: +(\S+)/);
      if (api && console_) resolve({ api: api[1], console: console_[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

// One headless game run to the main screen (or to its time limit); its transcript.
function playGame(api, data) {
  const run = spawnSync(args.game, ['--headless', '--autoplay', '--api-base', api, '--data-dir', data,
                                    '--exit-on-scene', 'Main', '--max-seconds', '60'],
                        { encoding: 'utf8', timeout: 120000 });
  return run.stdout;
}

async function get(url) {
  const res = await fetch(url);
  return res.text();
}

async function submit(page, selector) {
  await Promise.all([page.waitForNavigation(), page.click(selector)]);
}

try {
  const added = spawnSync(args.server, ['add-operator', '--create', '--db', db, 'support'], { input: `${password}\n`, encoding: 'utf8' });
  check(added.status === 0, `add-operator: ${added.stdout.trim()}`);
  const urls = await startServer();

  const data = join(dir, 'player');
  check(playGame(urls.api, data).includes('scene Main'), 'a new player signs up and reaches the main screen');
  const uid = JSON.parse(readFileSync(join(data, 'velmora_id.json'), 'utf8')).uid;
  const balanceRead = `${urls.api}getuser.php?mode=getCoinInfo&uid=${uid}&service=velmora`;
  const before = Number((await get(balanceRead)).trim());

  browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  const page = await browser.newPage();

  // Without a session every page leads to the sign-in form.
  await page.goto(`${urls.console}notices`);
  check(page.url().endsWith('/admin/login'), 'a page without a session leads to the sign-in form');

  await page.type('input[name=name]', 'support');
  await page.type('input[name=password]', 'not the password');
  await submit(page, 'button[type=submit]');
  check((await page.content()).includes('Wrong name or password.'), 'a wrong password is refused');

  await page.type('input[name=name]', 'support');
  await page.type('input[name=password]', password);
  await submit(page, 'button[type=submit]');
  check(page.url().endsWith('/admin/players'), 'the right password signs in');
  const cookies = await browser.cookies();
  const session = cookies.find((c) => c.name === '__Host-velmora-console');
  check(session && session.httpOnly && session.secure && session.sameSite === 'Strict',
        'the session cookie is HttpOnly, Secure and SameSite=Strict');

  // Find the player and grant coins.
  await page.type('input[name=q]', uid);
  await submit(page, 'form[action="/admin/players"] button');
  await submit(page, `#found a`);
  check(await page.$eval('#balance', (e) => e.textContent) === String(before), `the player page shows the balance ${before}`);
  await page.select('#coins select[name=direction]', 'grant');
  await page.type('#coins input[name=amount]', '25');
  await page.type('#coins input[name=reason]', 'apology for the outage');
  await submit(page, '#coins button');
  check(await page.$eval('#balance', (e) => e.textContent) === String(before + 25), 'the balance shows the grant');
  const newest = await page.$eval('#coin-log tr:nth-child(2)', (e) => e.textContent);
  check(newest.includes('+25') && newest.includes('apology for the outage'), `the coin log's newest row: ${newest}`);
  check((await get(balanceRead)).trim() === String(before + 25), "the game's balance read answers the new balance");

  // Edit the notice.
  const notice = '점검 안내: 오늘 22시 <b>서버 점검</b>';
  await page.goto(`${urls.console}notices`);
  await page.$eval('#notice textarea', (e) => { e.value = ''; });
  await page.type('#notice textarea', notice);
  await submit(page, '#notice button');
  check(await page.$eval('#notice textarea', (e) => e.value) === notice, 'the notices page shows the new notice');
  const answered = JSON.parse(await get(`${urls.api}get_script_test.php?mode=getNotice`));
  check(answered.data[0].content === notice, 'getNotice answers the new notice');

  // Block the uid: the game's boot refuses it.
  await page.goto(`${urls.console}lists`);
  await page.type('#add-blocked input[name=uid]', uid);
  await submit(page, '#add-blocked button');
  check((await page.$eval('#list-blocked', (e) => e.textContent)).includes(uid), 'the blocked list shows the uid');
  check(playGame(urls.api, data).includes('popup 이용 불가 | 이용이 불가한 계정입니다.'), 'the boot refuses the blocked uid');

  await page.goto(`${urls.console}audit`);
  const actions = await page.$$eval('#audit tr td:nth-child(3)', (cells) => cells.map((c) => c.textContent));
  check(JSON.stringify(actions.slice(0, 4)) === JSON.stringify(['block', 'set notice', 'grant coins', 'sign in']),
        `the audit log lists the actions, newest first: ${actions.slice(0, 4)}`);
} catch (e) {
  check(false, e.stack);
} finally {
  await browser?.close();
  server?.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
}
console.log(`${failures === 0 ? 'all passed' : `${failures} failed`}`);
process.exit(failures === 0 ? 0 : 1);
