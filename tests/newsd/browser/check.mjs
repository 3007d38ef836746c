// The console in a real browser: Debian's headless Chromium, driven through puppeteer-core,
// against a running mobbit-newsd. Run by tests/newsd/browser/run, which starts the server.
// Usage: node check.mjs BASE_URL NEWSD DB SHOTS_DIR PASSWORD
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const [base, newsd, db, shots, password] = process.argv.slice(2);
const feedUrl = `${base}/mobbit/02/widjet/rss.php?mode=rss`;
const scriptUrl = `${base}/mobbit/02/widjet/rss.php`;

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${error.stack || error}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}
function expectEqual(actual, expected, what) {
  expect(actual === expected, `${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// The item titles of a feed, as text (the feed escapes them as XML).
async function feedTitles() {
  const response = await fetch(feedUrl);
  const xml = await response.text();
  return [...xml.matchAll(/<item>[\s\S]*?<title>([\s\S]*?)<\/title>/g)].map((m) =>
    m[1].replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
      .replace(/&apos;/g, "'").replace(/&amp;/g, '&'));
}

mkdirSync(shots, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), 'admin-chromium-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const page = await browser.newPage();
// A phone's width: the console is used from phones too.
await page.setViewport({ width: 420, height: 860 });
const shot = (name) => page.screenshot({ path: join(shots, `${name}.png`), fullPage: true });

async function go(path) {
  return page.goto(`${base}${path}`, { waitUntil: 'load' });
}
async function submit(selector) {
  const [response] = await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(selector)]);
  return response;
}
async function signIn(word) {
  await go('/admin/login');
  await page.type('#password', word);
  return submit('form[action="/admin/login"] button');
}
async function fillItem({ category, title, link, date }) {
  if (category) await page.select('#category', category);
  await page.$eval('#title', (input, value) => { input.value = value; }, title);
  if (link !== undefined) await page.$eval('#link', (input, value) => { input.value = value; }, link);
  // A date input's typing order depends on the browser's locale; the value is what is posted.
  await page.$eval('#date', (input, value) => { input.value = value; }, date);
}
const listText = () => page.$eval('main', (main) => main.innerText);
const path = () => new URL(page.url()).pathname;

const notice = '<b>新作</b>発売イベント「春」& more';
const edited = `${notice}（変更）`;
const question = '好きな季節は？';
// The mascot posts its Shift-JIS bytes: 好きな季節は？ and 春です、"桜", 大好き
const postedQuestion = '%8DD%82%AB%82%C8%8BG%90%DF%82%CD%81H';
const postedAnswer = '%8Ft%82%C5%82%B7%81A%22%8D%F7%22%2C%20%91%E5%8DD%82%AB';
const answer = '春です、"桜", 大好き';

try {
  await check('without a session a page sends the browser to sign in, a post gets 401', async () => {
    await go('/admin/notices');
    expectEqual(path(), '/admin/login', 'page after /admin/notices');
    await shot('login');
    const post = await fetch(`${base}/admin/notices`, { method: 'POST', body: 'title=x',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, redirect: 'manual' });
    expectEqual(post.status, 401, 'status of a post without a session');
  });

  await check('a wrong password is refused', async () => {
    const response = await signIn(`${password}x`);
    expectEqual(response.status(), 401, 'status');
    expectEqual(path(), '/admin/login', 'page');
    expect((await listText()).includes('パスワードが違います'), 'no message for the wrong password');
    await shot('login-wrong-password');
  });

  await check('the right password signs in', async () => {
    await signIn(password);
    expectEqual(path(), '/admin/notices', 'page after signing in');
    const cookies = await page.cookies();
    const session = cookies.find((c) => c.name === 'mobbit_admin');
    expect(session && session.httpOnly && session.sameSite === 'Strict', 'session cookie flags');
    expectEqual(session.value.length, 64, 'session id length (hex of 256 bits)');
  });

  await check('a notice added with Japanese text is served by the news feed at once', async () => {
    await go('/admin/notices/new');
    await fillItem({ category: 'イベント', title: notice, link: 'https://mobbit.test/ev?a=1&b=2', date: '2026-12-01T10:00' });
    await shot('notice-form');
    await submit('form.card button[type=submit]');
    expectEqual(path(), '/admin/notices', 'page after saving');
    expect((await listText()).includes(notice), 'the list does not show the title as typed');
    await shot('notices');
    expect((await feedTitles()).includes(notice), 'the feed does not serve the new notice');
    const xml = await (await fetch(feedUrl)).text();
    expect(xml.includes('<category>イベント</category>'), 'the feed lacks the category');
  });

  await check('the notice is edited and then deleted, and the feed follows', async () => {
    await page.click(`.items a[href^="/admin/notices/"]`);
    await page.waitForSelector('#title');
    expectEqual(await page.$eval('#title', (input) => input.value), notice, 'title in the edit form');
    await fillItem({ title: edited, date: '2026-12-01T11:30' });
    await submit('form.card button[type=submit]');
    let titles = await feedTitles();
    expect(titles.includes(edited) && !titles.includes(notice), 'the feed does not show the edit');

    await page.click(`.items a[href^="/admin/notices/"]`);
    await page.waitForSelector('form.danger');
    await submit('form.danger button');
    expect(!(await listText()).includes(edited), 'the deleted notice is still listed');
    titles = await feedTitles();
    expect(!titles.includes(edited), 'the feed still serves the deleted notice');
  });

  await check('a question is added for the mascot to ask', async () => {
    await go('/admin/questions/new');
    await fillItem({ title: question, date: '2026-12-02T09:00' });
    await submit('form.card button[type=submit]');
    expect((await listText()).includes(question), 'question not listed');
    await shot('questions');
  });

  await check('an answer posted as the mascot does is found on the answers page and in the CSV', async () => {
    const posted = await fetch(scriptUrl, { method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: `mode=write&question=${postedQuestion}&answer=${postedAnswer}` });
    expectEqual(posted.status, 200, 'answer post status');

    await go('/admin/answers');
    await page.select('#question', question);
    await page.type('#text', '桜');
    await submit('form.filter button');
    const text = await listText();
    expect(text.includes(answer) && text.includes('1 件'), `the answer is not found: ${text}`);
    await shot('answers');

    // The page allows no scripts, so the export is fetched here with the browser's cookie.
    const href = await page.$eval('a[href^="/admin/answers.csv"]', (a) => a.getAttribute('href'));
    const cookie = (await page.cookies()).map((c) => `${c.name}=${c.value}`).join('; ');
    const response = await fetch(`${base}${href}`, { headers: { Cookie: cookie } });
    const csv = { status: response.status, type: response.headers.get('Content-Type'),
      bytes: Array.from(new Uint8Array(await response.arrayBuffer())) };
    expectEqual(csv.status, 200, 'CSV status');
    expect(csv.type.startsWith('text/csv'), `CSV type ${csv.type}`);
    expectEqual(csv.bytes.slice(0, 3).join(','), '239,187,191', 'byte order mark');
    const body = new TextDecoder('utf-8', { fatal: true }).decode(Uint8Array.from(csv.bytes.slice(3)));
    expect(body.includes(`"${question}","春です、""桜"", 大好き"`), `CSV row missing: ${body}`);
  });

  await check('a form posted without its CSRF token is refused and changes nothing', async () => {
    // A form as another page would post it: every field but the token.
    await go('/admin/notices');
    const status = (await Promise.all([
      page.waitForNavigation({ waitUntil: 'load' }),
      page.evaluate(() => {
        const form = document.createElement('form');
        form.method = 'post';
        form.action = '/admin/notices';
        for (const [name, value] of [['category', '告知'], ['title', 'forged'], ['date', '2026-12-03T10:00']]) {
          const input = document.createElement('input');
          input.name = name;
          input.value = value;
          form.append(input);
        }
        document.body.append(form);
        form.submit();
      }),
    ]))[0].status();
    expectEqual(status, 403, 'status');
    expect(!(await feedTitles()).includes('forged'), 'the forged notice was stored');
  });

  await check('the status page counts what the store holds', async () => {
    await go('/admin/status');
    expectEqual(await page.$eval('#count-questions', (dd) => dd.textContent), '1', 'questions');
    expectEqual(await page.$eval('#count-answers', (dd) => dd.textContent), '1', 'answers');
    await shot('status');
  });

  await check('signing out ends the session', async () => {
    await submit('form.logout button');
    expectEqual(path(), '/admin/login', 'page after signing out');
    await go('/admin/status');
    expectEqual(path(), '/admin/login', 'page after signing out and opening a page');
  });

  await check('a session unused for longer than the idle time has expired', async () => {
    const set = spawnSync(newsd, ['set-password', '--db', db, '--session-idle', '2'],
      { input: `${password}\n`, encoding: 'utf8' });
    expectEqual(set.status, 0, `set-password: ${set.stderr}`);
    await signIn(password);
    expectEqual(path(), '/admin/notices', 'page after signing in');
    await new Promise((resolve) => setTimeout(resolve, 3500));
    await go('/admin/answers');
    expectEqual(path(), '/admin/login', 'page opened after the idle time');
    expect((await listText()).includes('セッションが切れました'), 'no word of the expired session');
    await shot('session-expired');
  });
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`admin: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
