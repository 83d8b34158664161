// The preview page: shows the server's picture of the scenario, lets the
// reader pan and zoom it, lists the diagnostics and updates itself whenever
// the server says that a save made a new version.
'use strict';

const page = {
  state: null,       // the server's /state.json
  stretch: null,     // {from, to} in metres, or null for the whole line
  box: null,         // the SVG's viewBox: {x, y, w, h}
  full: null,        // the SVG's own size: {w, h}
  loading: null,     // the version being loaded
};

const $ = (id) => document.getElementById(id);

function setStatus(text, isError) {
  $('status').textContent = text;
  $('status').classList.toggle('error', Boolean(isError));
}

async function fetchText(url) {
  const res = await fetch(url, { cache: 'no-store' });
  if (!res.ok) throw new Error(`${url}: ${res.status} ${(await res.text()).trim()}`);
  return res.text();
}

function planUrl() {
  if (!page.stretch) return '/plan.svg';
  return `/plan.svg?from=${Math.round(page.stretch.from)}&to=${Math.round(page.stretch.to)}`;
}

// --- the picture, its pan and zoom -----------------------------------------

function applyBox() {
  const svg = $('plan').querySelector('svg');
  if (!svg || !page.box) return;
  const b = page.box;
  svg.setAttribute('viewBox', `${b.x} ${b.y} ${b.w} ${b.h}`);
}

let frameRequested = false;
function scheduleBox() {
  if (frameRequested) return;
  frameRequested = true;
  requestAnimationFrame(() => {
    frameRequested = false;
    applyBox();
  });
}

function resetBox() {
  if (!page.full) return;
  page.box = { x: 0, y: 0, w: page.full.w, h: page.full.h };
  scheduleBox();
}

function zoom(factor, cx, cy) {
  const b = page.box;
  if (!b) return;
  const w = Math.min(Math.max(b.w * factor, page.full.w / 200), page.full.w * 4);
  const f = w / b.w;
  const px = cx === undefined ? b.x + b.w / 2 : cx;
  const py = cy === undefined ? b.y + b.h / 2 : cy;
  page.box = { x: px - (px - b.x) * f, y: py - (py - b.y) * f, w: b.w * f, h: b.h * f };
  scheduleBox();
}

function pan(dx, dy) {
  if (!page.box) return;
  page.box.x += dx;
  page.box.y += dy;
  scheduleBox();
}

// Picture units per screen pixel.
function unitsPerPixel() {
  const rect = $('plan').getBoundingClientRect();
  return Math.max(page.box.w / rect.width, page.box.h / rect.height);
}

function toPicture(clientX, clientY) {
  const rect = $('plan').getBoundingClientRect();
  const u = unitsPerPixel();
  // The box is centred in the element (preserveAspectRatio xMidYMid meet).
  const offX = (rect.width * u - page.box.w) / 2, offY = (rect.height * u - page.box.h) / 2;
  return { x: page.box.x - offX + (clientX - rect.left) * u, y: page.box.y - offY + (clientY - rect.top) * u };
}

function installPanZoom() {
  const plan = $('plan');
  let drag = null;
  plan.addEventListener('wheel', (e) => {
    e.preventDefault();
    const p = toPicture(e.clientX, e.clientY);
    zoom(e.deltaY > 0 ? 1.2 : 1 / 1.2, p.x, p.y);
  }, { passive: false });
  plan.addEventListener('pointerdown', (e) => {
    drag = { x: e.clientX, y: e.clientY };
    plan.classList.add('dragging');
    plan.setPointerCapture(e.pointerId);
  });
  plan.addEventListener('pointermove', (e) => {
    if (!drag || !page.box) return;
    const u = unitsPerPixel();
    pan(-(e.clientX - drag.x) * u, -(e.clientY - drag.y) * u);
    drag = { x: e.clientX, y: e.clientY };
  });
  const end = () => { drag = null; plan.classList.remove('dragging'); };
  plan.addEventListener('pointerup', end);
  plan.addEventListener('pointercancel', end);
  plan.addEventListener('keydown', (e) => {
    const step = page.box ? page.box.w / 10 : 0;
    const keys = {
      '+': () => zoom(1 / 1.25), '=': () => zoom(1 / 1.25), '-': () => zoom(1.25),
      ArrowLeft: () => pan(-step, 0), ArrowRight: () => pan(step, 0),
      ArrowUp: () => pan(0, -step), ArrowDown: () => pan(0, step), '0': resetBox,
    };
    if (keys[e.key]) {
      e.preventDefault();
      keys[e.key]();
    }
  });
}

// --- the objects: what each is, and the entry that put it there -------------

// The entry of the object in a cell with its values by name (the server's
// /object), once per version and cell; null when no entry put it there.
const objects = new Map();
async function objectOf(cell) {
  const key = `${page.state.version}:${cell}`;
  if (!objects.has(key)) {
    objects.set(key, fetch(`/object?cell=${cell}`, { cache: 'no-store' })
      .then((res) => (res.ok ? res.json() : null)).catch(() => null));
  }
  return objects.get(key);
}

function explainUrl(entry) {
  return `/explain?entry=${encodeURIComponent(entry)}`;
}

// "posizione 1400 m: where the signal stands", one line a value.
function valueLines(object) {
  return object.values.map((v) => {
    const unit = v.unit && typeof v.value === 'number' ? ` ${v.unit}` : '';
    return `${v.name} ${v.value}${unit}: ${v.meaning}`;
  });
}

function objectHeading(object) {
  const file = page.state.sources[object.source].file;
  return `${object.entry} (${file}:${object.line}): ${object.meaning}`;
}

// What an object is, shown while the pointer is over it: its SVG title, then
// its entry's values by name and meaning.
function installTooltip() {
  const tip = $('tooltip');
  let over = null;
  $('plan').addEventListener('mouseover', (e) => {
    const g = e.target.closest && e.target.closest('g.object');
    if (!g || g === over) return;
    over = g;
    tip.replaceChildren(g.querySelector('title').textContent);
    tip.hidden = false;
    objectOf(g.dataset.cell).then((object) => {
      if (over !== g || !object) return;
      const list = document.createElement('ul');
      list.replaceChildren(...valueLines(object).map((text) => {
        const li = document.createElement('li');
        li.textContent = text;
        return li;
      }));
      const heading = document.createElement('div');
      heading.className = 'entry';
      heading.textContent = objectHeading(object);
      tip.append(heading, list);
    });
  });
  $('plan').addEventListener('mousemove', (e) => {
    tip.style.left = `${e.clientX + 14}px`;
    tip.style.top = `${e.clientY + 14}px`;
  });
  $('plan').addEventListener('mouseout', (e) => {
    const g = e.target.closest && e.target.closest('g.object');
    if (g && !g.contains(e.relatedTarget)) {
      tip.hidden = true;
      over = null;
    }
  });
  // A press and release on an object without dragging keeps it (the drag's
  // pointer capture makes the plan the target of the click itself).
  let pressed = null;
  $('plan').addEventListener('pointerdown', (e) => {
    const g = e.target.closest && e.target.closest('g.object');
    pressed = g ? { g, x: e.clientX, y: e.clientY } : null;
  });
  $('plan').addEventListener('pointerup', (e) => {
    if (!pressed || Math.hypot(e.clientX - pressed.x, e.clientY - pressed.y) > 4) return;
    showObject(pressed.g).catch((err) => setStatus(String(err), true));
    pressed = null;
  });
}

// The object clicked, kept in the side panel with a link to what its entry
// and values mean.
async function showObject(g) {
  const panel = $('object');
  const object = await objectOf(g.dataset.cell);
  const title = document.createElement('p');
  title.textContent = g.querySelector('title').textContent;
  const parts = [title];
  if (object) {
    const heading = document.createElement('p');
    heading.textContent = objectHeading(object);
    const table = document.createElement('table');
    table.replaceChildren(...object.values.map((v) => {
      const row = document.createElement('tr');
      for (const text of [v.name, `${v.value}${v.unit && typeof v.value === 'number' ? ` ${v.unit}` : ''}`, v.meaning]) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
      return row;
    }));
    const link = document.createElement('a');
    link.href = explainUrl(object.entry);
    link.target = '_blank';
    link.textContent = `what ${object.entry} and each of its values mean`;
    parts.push(heading, table, link);
  }
  panel.replaceChildren(...parts);
  panel.hidden = false;
}

async function drawPlan(steps = {}) {
  const holder = $('plan');
  if (!page.state.drawable) {
    holder.textContent = 'The build made no track to draw: see the diagnostics.';
    page.full = null;
    page.box = null;
    return;
  }
  const text = await fetchText(planUrl());
  steps.picture = now();
  const svg = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
  const full = { w: Number(svg.getAttribute('width')), h: Number(svg.getAttribute('height')) };
  // The same stretch keeps the reader's pan and zoom across a save.
  const keep = page.box && page.full && page.full.w === full.w && page.full.h === full.h;
  page.full = full;
  if (!keep) page.box = { x: 0, y: 0, w: full.w, h: full.h };
  svg.setAttribute('preserveAspectRatio', 'xMidYMid meet');
  holder.replaceChildren(document.importNode(svg, true));
  applyBox();
  steps.drawn = now();
}

// --- the lists ---------------------------------------------------------------

function km(metres) {
  return (metres / 1000).toFixed(metres % 1000 === 0 ? 0 : 2);
}

function drawStations() {
  const list = $('stations');
  list.replaceChildren(...page.state.stations.map((s) => {
    const li = document.createElement('li');
    li.textContent = `${s.name}, station, stop at km ${km(s.stop)} (${km(s.from)} to ${km(s.to)})`;
    return li;
  }));
}

async function showSource(d) {
  const pre = $('source');
  if (!d.source || d.line < 1) {
    pre.hidden = true;
    return;
  }
  const first = Math.max(1, d.line - 3);
  const body = JSON.parse(await fetchText(`/source/${d.source}?from=${first}&to=${d.line + 3}`));
  pre.replaceChildren(...body.lines.map((text, i) => {
    const n = body.first + i;
    const span = document.createElement('span');
    span.textContent = `${String(n).padStart(6)} | ${text}\n`;
    if (n === d.line) span.className = 'here';
    return span;
  }));
  pre.hidden = false;
}

async function showDiagnostic(d) {
  await showSource(d);
  if (d.metre === null || d.metre === undefined || !page.state.drawable) return;
  const end = page.state.track_end;
  const from = Math.max(0, d.metre - 1500), to = Math.min(end, d.metre + 1500);
  if (to <= from) return;
  page.stretch = { from, to };
  showStretchInputs();
  page.box = null;
  await drawPlan();
}

function drawDiagnostics() {
  const list = $('diagnostics');
  const items = page.state.diagnostics.map((d) => {
    const li = document.createElement('li');
    li.className = d.severity;
    li.tabIndex = 0;
    li.textContent = d.text;
    const open = () => showDiagnostic(d).catch((e) => setStatus(String(e), true));
    li.addEventListener('click', open);
    li.addEventListener('keydown', (e) => { if (e.key === 'Enter') open(); });
    return li;
  });
  if (items.length === 0) {
    const li = document.createElement('li');
    li.className = 'none';
    li.textContent = 'no errors and no warnings';
    items.push(li);
  }
  list.replaceChildren(...items);
}

function showStretchInputs() {
  const s = page.stretch || page.state.view;
  if (!s) return;
  $('from').value = (s.from / 1000).toFixed(1);
  $('to').value = (s.to / 1000).toFixed(1);
}

// --- loading and updates -------------------------------------------------------

const now = () => performance.timeOrigin + performance.now();

async function load(told) {
  const steps = { told: told || now() };
  const state = JSON.parse(await fetchText('/state.json'));
  steps.state = now();
  page.loading = state.version;
  page.state = state;
  document.title = `${state.name} ${state.code}: preview`;
  $('title').textContent = `${state.name} ${state.code}`;
  await drawPlan(steps);
  drawDiagnostics();
  drawStations();
  if (!page.stretch) showStretchInputs();
  const errors = state.diagnostics.filter((d) => d.severity === 'error').length;
  const warnings = state.diagnostics.length - errors;
  setStatus(`version ${state.version}: ${errors} error(s), ${warnings} warning(s)`, errors > 0);
  // For the tests and anyone curious: which version is on screen since when.
  window.previewShown = { version: state.version, at: now(), steps };
}

function listen() {
  const events = new EventSource('/events');
  events.addEventListener('state', (e) => {
    const version = Number(e.data);
    if (page.state && version <= page.state.version) return;
    load(now()).catch((err) => setStatus(String(err), true));
  });
  events.onerror = () => setStatus('the server is not answering; showing the last version', true);
}

function installRange() {
  $('range').addEventListener('submit', (e) => {
    e.preventDefault();
    const from = Number($('from').value) * 1000, to = Number($('to').value) * 1000;
    if (!(to > from)) {
      setStatus('the stretch must end beyond its start', true);
      return;
    }
    page.stretch = { from, to };
    page.box = null;
    drawPlan().catch((err) => setStatus(String(err), true));
  });
  $('whole').addEventListener('click', () => {
    page.stretch = null;
    page.box = null;
    showStretchInputs();
    drawPlan().catch((err) => setStatus(String(err), true));
  });
}

installPanZoom();
installTooltip();
installRange();
load().then(listen).catch((err) => setStatus(String(err), true));
