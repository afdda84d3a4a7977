// The browser build played on an emulated phone (Pixel 5, touch) in Debian's Chromium, headless:
// the consent scene, the title, a new life, explores and a card tapped with the finger, then a
// reload, and the life is still in the list. No error may reach the console. Pages are served
// from 127.0.0.1 only. A picture of the phone's view is kept.
//   node web/test/phone-test.mjs SITE_DIR SHOT.png
import { chromium, devices } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const site = path.resolve(process.argv[2] || 'build/web');
const shot = process.argv[3] || 'build/web-test/phone.png';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const file = path.join(site, name === '/' ? 'index.html' : name);
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const errors = [];
let failed = false;
const deadline = setTimeout(() => { console.error('phone test: over its time'); process.exit(1); }, 240000);

function step(text) { console.log(`phone test: ${text}`); }

try {
  const context = await browser.newContext({ ...devices['Pixel 5'] });
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));

  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 120000 });

  // Where a target of the driver's naming is, in the page's pixels, once the game shows it.
  async function where(target, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      const point = await page.evaluate((t) => {
        const answer = Module.ccall('xiuxian_press_point', 'string', ['string'], [t]);
        if (!answer) return null;
        const [x, y] = answer.split(' ').map(Number);
        const r = document.getElementById('canvas').getBoundingClientRect();
        const scale = Math.min(r.width / 1080, r.height / 1920);
        return { x: r.left + (r.width - 1080 * scale) / 2 + x * scale, y: r.top + (r.height - 1920 * scale) / 2 + y * scale };
      }, target);
      if (point) return point;
      if (Date.now() > end) throw new Error(`nothing to press for "${target}"`);
      await page.waitForTimeout(100);
    }
  }
  async function tap(target) {
    const p = await where(target);
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(400);
  }
  async function texts() {
    const tree = JSON.parse(await page.evaluate(() => Module.ccall('xiuxian_tree', 'string', [], [])));
    const out = [];
    const walk = (o) => { if (o.text) out.push(o.text); (o.children || []).forEach(walk); };
    tree.forEach(walk);
    return out;
  }

  await where('同意');
  step(`consent scene after ${Date.now() - started} ms`);
  await tap('同意');
  await where('UI/首页/首页/0');
  step(`interactive title after ${Date.now() - started} ms`);
  await tap('UI/首页/首页/0');
  await page.waitForTimeout(500);
  await tap('开始');
  for (let i = 0; i < 3; ++i) await tap('探索');
  // One card of the board, whichever it is (a tap saves the life).
  let tapped = false;
  for (let k = 0; k < 15 && !tapped; ++k) {
    for (const name of ['普通牌子', '敌人牌子', '秘境牌子', '商人牌子']) {
      try {
        const p = await where(`翻牌区域/#${k}/${name}`, 300);
        await page.touchscreen.tap(p.x, p.y);
        tapped = true;
        break;
      } catch (e) { /* not this one */ }
    }
  }
  if (!tapped) throw new Error('no card on the board to tap');
  await page.waitForTimeout(1500);
  const shown = await texts();
  const before = shown.filter((t) => /\d+年\d+月|\d+岁/.test(t));
  step(`played; ${before.slice(0, 2).join(' | ')}; ${shown.find((t) => t.startsWith('版本')) || ''}`);
  // Frame time on the home board, as the page sees it.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => { times.push(t); if (times.length < 61) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  step(`home board frames: median ${gaps[30].toFixed(1)} ms, worst ${gaps[gaps.length - 1].toFixed(1)} ms`);

  // A gift code typed on the phone's keyboard (the page's hidden text box takes it).
  await tap('设置');
  await page.waitForTimeout(500);
  // A text field is no button: it is found by name in the widget tree.
  const field = await page.evaluate(() => {
    const find = (o) => (o.name === '礼包码输入框' && o.active ? o : (o.children || []).map(find).find(Boolean));
    const hit = JSON.parse(Module.ccall('xiuxian_tree', 'string', [], [])).map(find).find(Boolean);
    if (!hit) return null;
    const [x, y, w, h] = hit.rect;
    const r = document.getElementById('canvas').getBoundingClientRect();
    const scale = Math.min(r.width / 1080, r.height / 1920);
    return { x: r.left + (r.width - 1080 * scale) / 2 + (x + w / 2) * scale, y: r.top + (r.height - 1920 * scale) / 2 + (y + h / 2) * scale };
  });
  if (!field) throw new Error('no gift-code field on the settings screen');
  await page.touchscreen.tap(field.x, field.y);
  await page.waitForTimeout(300);
  await page.keyboard.type('kwpt35');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('51');
  await tap('兑换');
  await page.waitForTimeout(300);
  const answer = await page.evaluate(() => {
    const find = (o) => (o.name === '礼包码输入框' && o.active ? o : (o.children || []).map(find).find(Boolean));
    const field = JSON.parse(Module.ccall('xiuxian_tree', 'string', [], [])).map(find).find(Boolean);
    const out = [];
    const walk = (o) => { if (o.text) out.push(o.text); (o.children || []).forEach(walk); };
    if (field) walk(field);
    return out.join(' | ');
  });
  // The field shows the code's answer: a gift's message, never the code itself or the refusal.
  if (!answer || answer.includes('kwpt') || answer.includes('请输入正确的礼包码'))
    throw new Error(`the typed gift code was not taken: ${answer}`);
  step(`a gift code typed by keyboard: ${answer.replace(/\n/g, ' ')}`);
  await tap('3');
  await page.waitForTimeout(1000);  // the tap's save reaches IndexedDB

  await page.reload();
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 120000 });
  // The consent given before the reload is kept with the saves: the game opens on the title.
  await where('UI/首页/首页/1');
  if ((await texts()).includes('用户协议与隐私政策')) throw new Error('after the reload the consent is asked again');
  step('after the reload the title comes without the consent');
  // "加入群聊" in a browser opens the group's page in a new tab; window.open stands in here, so
  // that the test reaches no network.
  await page.evaluate(() => {
    window.xiuxianOpenedForTest = [];
    window.open = (url) => { window.xiuxianOpenedForTest.push(url); return {}; };
  });
  await tap('UI/首页/首页/2');
  const tabs = await page.evaluate(() => window.xiuxianOpenedForTest);
  if (tabs.length !== 1 || !tabs[0].startsWith('https://')) throw new Error(`加入群聊 opened ${JSON.stringify(tabs)}`);
  step(`加入群聊 opens ${tabs[0].split('?')[0]} in a new tab`);
  await tap('UI/首页/首页/1');
  await page.waitForTimeout(800);
  const rows = (await texts()).filter((t) => t.includes('财富:') && t.includes('年龄'));
  if (rows.length !== 1) throw new Error(`after the reload the list holds ${rows.length} lives`);
  step(`after the reload the life is listed: ${rows[0].replace(/\n/g, ' ')}`);
  // The browser's storage refusing a copy is told in the game like a failed save.
  await page.evaluate(() => xiuxianPersist && globalThis.xiuxianStorageProblemForTest('保存失败', new Error('QuotaExceededError')));
  await page.waitForTimeout(300);
  const banner = (await texts()).find((t) => t.startsWith('存档失败：'));
  if (!banner || !banner.includes('QuotaExceededError')) throw new Error(`a storage failure was not told: ${banner}`);
  step(`a storage failure is told: ${banner}`);
  const told = errors.filter((e) => e.includes('xiuxian: storage'));
  errors.splice(0, errors.length, ...errors.filter((e) => !told.includes(e)));
  fs.mkdirSync(path.dirname(shot), { recursive: true });
  await page.screenshot({ path: shot });
  step(`picture: ${shot}`);
  if (errors.length) throw new Error(`console errors:\n${errors.join('\n')}`);
} catch (e) {
  failed = true;
  console.error(`phone test failed: ${e.message}`);
} finally {
  clearTimeout(deadline);
  await browser.close();
  server.close();
}
console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
process.exit(failed ? 1 : 0);
