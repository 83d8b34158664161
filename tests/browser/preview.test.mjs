// The preview page of `scenario-tool serve`, in Debian's chromium driven by
// playwright-core: what it draws, what hovering and clicking show, how fast a
// save reaches it, and what the server refuses.
// Environment: SCENARIO_TOOL (the built executable), SCENARIO_DIR (the
// embedded scenario's folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const tool = process.env.SCENARIO_TOOL;
const scenarioDir = process.env.SCENARIO_DIR;
assert.ok(tool && scenarioDir, 'SCENARIO_TOOL and SCENARIO_DIR must be set');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brevanto-preview-'));
const servers = [];
let context;

// A text of the scenario folder as the build reads it: Windows-1252, CR LF.
function sourceBytes(utf8) {
  const text = utf8.replace(/\r?\n/g, '\r\n');
  for (const ch of text) assert.ok(ch.codePointAt(0) < 256, `not in Windows-1252: ${ch}`);
  return Buffer.from(text, 'latin1');
}

function writeAtomically(file, bytes) {
  fs.writeFileSync(`${file}.tmp`, bytes);
  fs.renameSync(`${file}.tmp`, file);
}

// Starts `serve` and resolves with its address once it listens.
function serve(dir, name, code, extra = []) {
  const child = spawn(tool, ['serve', '--dir', dir, '--name', name, '--code', code, '--port', '0', ...extra]);
  servers.push(child);
  let out = '';
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ url: m[0], port: Number(m[1]), child });
    });
    child.stderr.on('data', (d) => { out += d; });
    child.on('exit', (status) => reject(new Error(`serve ended with ${status}: ${out}`)));
  });
}

function run(args) {
  return new Promise((resolve) => {
    const child = spawn(tool, args);
    let err = '';
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (status) => resolve({ status, err }));
  });
}

// A request exactly as written, bypassing any client's clean-up of the path.
function rawGet(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nConnection: close\r\n\r\n`);
    });
    let reply = '';
    socket.on('data', (d) => { reply += d; });
    socket.on('end', () => resolve(Number(reply.split(' ')[1])));
    socket.on('error', reject);
  });
}

const embedded = { dir: path.join(work, 'embedded'), name: 'Brevanto', code: 'L47100' };
embedded.line = path.join(embedded.dir, 'Brevanto_linea.txt');
embedded.service = path.join(embedded.dir, 'Brevanto_L47100-.txt');
const lineText = fs.readFileSync(path.join(scenarioDir, 'linea.txt'), 'utf8');
const serviceText = fs.readFileSync(path.join(scenarioDir, 'treno.txt'), 'utf8');

before(async () => {
  fs.mkdirSync(embedded.dir);
  fs.writeFileSync(embedded.line, sourceBytes(lineText));
  fs.writeFileSync(embedded.service, sourceBytes(serviceText));
  embedded.server = await serve(embedded.dir, embedded.name, embedded.code);
  context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(work, 'profile-')), {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1400, height: 900 },
  });
});

after(async () => {
  if (context) await context.close();
  for (const child of servers) child.kill('SIGTERM');
  fs.rmSync(work, { recursive: true, force: true });
});

// A page of a server, with every console error and page error collected.
async function open(url) {
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(String(e)));
  await page.goto(url);
  await page.waitForFunction(() => window.previewShown);
  return page;
}

async function shownVersion(page) {
  return page.evaluate(() => window.previewShown.version);
}

// Saves, then waits for the page to show a later version; the time from the
// save to the page's update, in milliseconds.
async function saveAndWait(page, file, bytes) {
  const before = await shownVersion(page);
  const saved = Date.now();
  writeAtomically(file, bytes);
  await page.waitForFunction((v) => window.previewShown.version > v, before, { timeout: 10000 });
  const shown = await page.evaluate(() => window.previewShown);
  const s = shown.steps;
  const step = (a, b) => Math.round(b - a);
  console.log(`  save to event ${step(saved, s.told)} ms, state ${step(s.told, s.state)} ms, ` +
    `picture ${step(s.state, s.picture)} ms, drawn ${step(s.picture, s.drawn)} ms, ` +
    `lists ${step(s.drawn, shown.at)} ms`);
  return shown.at - saved;
}

test('the page draws the plan, the strips and the objects, with no console error', async () => {
  const page = await open(embedded.server.url);
  const svg = page.locator('#plan svg');
  await svg.waitFor();
  for (const lane of ['speed limit', 'gradient', 'adhesion', 'curvature']) {
    assert.ok(await svg.locator('text', { hasText: lane }).count() >= 1, lane);
  }
  assert.ok(await svg.locator('g.object').count() > 20);
  assert.ok(await svg.locator('g.object title', { hasText: /^signal at \d+ m, cell \d+/ }).count() > 5);
  assert.match(await page.locator('#stations').innerText(), /Milano - Certosa, station, stop at km 15/);
  assert.match(await page.locator('#diagnostics').innerText(), /no errors and no warnings/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('hovering an object shows what it is, the FILE:LINE that put it there and its values by name', async () => {
  const page = await open(embedded.server.url);
  const signal = page.locator('#plan g.object', { has: page.locator('title', { hasText: /^signal/ }) }).first();
  await signal.hover();
  const tip = page.locator('#tooltip');
  await tip.waitFor({ state: 'visible' });
  assert.match(await tip.innerText(), /^signal at \d+ m, cell \d+, Brevanto_L47100-\.txt:\d+/);
  // Then the entry's values, by name and meaning.
  await tip.locator('li', { hasText: /^posizione \d+ m: where the signal stands$/ }).waitFor();
  const text = await tip.innerText();
  assert.match(text, /\nsegnale \(Brevanto_L47100-\.txt:\d+\): a signal\n/);
  for (const name of ['sx', 's1', 's2', 's3', 'rapp', 'dx', 'd1', 'd2', 'd3', 'tempo']) {
    assert.match(text, new RegExp(`\\n${name} -?\\d+: `), name);
  }
  // A click keeps them in the side panel, linked to what explain says.
  await signal.click();
  const link = page.locator('#object a');
  await link.waitFor();
  assert.equal(await link.getAttribute('href'), '/explain?entry=segnale');
  const explained = await page.evaluate(async (href) => (await fetch(href)).text(), '/explain?entry=segnale');
  assert.match(explained, /^segnale: a signal\n[\s\S]*\n {2}11\. tempo \(/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('pan and zoom keep 60 frames a second on the embedded scenario', async () => {
  const page = await open(embedded.server.url);
  const plan = page.locator('#plan');
  const box = await plan.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.evaluate(() => {
    window.frames_ = [];
    const tick = (t) => { window.frames_.push(t); if (window.frames_.length < 400) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const started = Date.now();
  for (let i = 0; Date.now() - started < 1500; ++i) {
    await page.mouse.wheel(0, i % 20 < 10 ? -120 : 120);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + (i % 7) * 10, box.y + box.height / 2 + (i % 5) * 6);
    await page.mouse.up();
  }
  const frames = await page.evaluate(() => window.frames_);
  const span = frames[frames.length - 1] - frames[0];
  const fps = ((frames.length - 1) * 1000) / span;
  const longest = Math.max(...frames.slice(1).map((t, i) => t - frames[i]));
  console.log(`pan and zoom: ${fps.toFixed(1)} frames a second, longest frame ${longest.toFixed(1)} ms`);
  // 60 on a quiet machine; the bound leaves room for a busy one.
  assert.ok(fps >= 40, `${fps} frames a second`);
  assert.notEqual(await page.locator('#plan svg').getAttribute('viewBox'), null);
  await page.close();
});

test('a save updates the open page within a second, without a reload', async () => {
  const page = await open(embedded.server.url);
  await page.evaluate(() => { window.notReloaded = true; });
  const renamed = serviceText.replace('Milano - Certosa', 'Milano - Certosa Nuova');
  const took = await saveAndWait(page, embedded.service, sourceBytes(renamed));
  assert.ok(await page.locator('#plan svg text', { hasText: 'Milano - Certosa Nuova' }).count() >= 1);
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  console.log(`embedded scenario: save to update ${took} ms`);
  assert.ok(took < 1000, `${took} ms`);
  writeAtomically(embedded.service, sourceBytes(serviceText));
  await page.close();
});

test('a mistake shows its diagnostic; clicking it shows the source lines', async () => {
  const page = await open(embedded.server.url);
  const broken = lineText.replace('curvas5,  3500,  300', 'curvas,  3500,  300');
  await saveAndWait(page, embedded.line, sourceBytes(broken));
  const item = page.locator('#diagnostics li.error');
  await item.waitFor();
  assert.match(await item.innerText(), /\/Brevanto_linea\.txt:11:1: error: curve keyword without class digit.*\(code 103\)\n +11 \| curvas, {2}3500/);
  await item.click();
  const here = page.locator('#source .here');
  await here.waitFor();
  assert.match(await here.innerText(), /^\s+11 \| curvas, {2}3500, {2}300/);
  assert.match(await page.locator('#source').innerText(), /10 \| \[curve\]/);
  // The picture of what was compiled says where the reading stopped.
  const banner = page.locator('#plan svg g.rejection');
  await banner.waitFor();
  assert.match(await banner.locator('title').textContent(),
    /Brevanto_linea\.txt:11: curve keyword without class digit/);
  writeAtomically(embedded.line, sourceBytes(lineText));
  await page.waitForFunction(() => document.querySelector('#diagnostics li.none'));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('no request reaches a file: dot segments and absolute paths get 404', async () => {
  const { port } = embedded.server;
  for (const target of ['/../etc/passwd', '/..%2f..%2fetc/passwd', '/%2e%2e/%2e%2e/etc/passwd',
    '//etc/passwd', '/etc/passwd', 'http://127.0.0.1/etc/passwd', '/Brevanto_linea.txt',
    '/source/../../etc/passwd', '/app.js/../../x']) {
    assert.equal(await rawGet(port, target), 404, target);
  }
  assert.equal(await rawGet(port, '/app.js'), 200);
  assert.equal(await rawGet(port, '/source/line?from=1&to=3'), 200);
});

test('the server listens on the loopback address only', async () => {
  const refused = await run(['serve', '--dir', embedded.dir, '--name', 'Brevanto', '--code', 'L47100',
    '--bind', '0.0.0.0']);
  assert.equal(refused.status, 64);
  assert.match(refused.err, /serve listens on 127\.0\.0\.1 only/);
  // Every other address of this machine refuses the connection.
  const others = Object.values(os.networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
  for (const address of others) {
    const outcome = await new Promise((resolve) => {
      const s = net.connect(embedded.server.port, address, () => { s.destroy(); resolve('connected'); });
      s.on('error', (e) => resolve(e.code));
    });
    assert.equal(outcome, 'ECONNREFUSED', address);
  }
});

test('save to update for the largest generated scenario', async () => {
  const dir = path.join(work, 'large');
  fs.mkdirSync(dir);
  assert.equal((await run(['generate', '--dir', dir, '--name', 'Grande', '--code', 'G1'])).status, 0);
  const server = await serve(dir, 'Grande', 'G1');
  const page = await open(server.url);
  const line = path.join(dir, 'Grande_linea.txt');
  const original = fs.readFileSync(line);
  const times = [];
  for (let i = 0; i < 5; ++i) {
    // The same line description with one more comment line each time.
    times.push(await saveAndWait(page, line, Buffer.concat([original, Buffer.from(`-[ ${i} ]\r\n`)])));
  }
  times.sort((a, b) => a - b);
  console.log(`largest generated scenario: save to update ${times.join(', ')} ms (median ${times[2]} ms)`);
  assert.ok(times[2] < 5000, `${times[2]} ms`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('an interrupt or termination ends the server with status 0', async () => {
  for (const signal of ['SIGINT', 'SIGTERM']) {
    const { child } = await serve(embedded.dir, embedded.name, embedded.code);
    const ended = new Promise((resolve) => {
      child.on('exit', (status, by) => resolve({ status, by }));
      setTimeout(() => resolve('still running after 5 s'), 5000).unref();
    });
    child.kill(signal);
    assert.deepEqual(await ended, { status: 0, by: null }, signal);
  }
});
