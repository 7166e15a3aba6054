// The browser build in a real browser: Debian's chromium, headless, driven through
// puppeteer-core (which never brings a browser of its own). Serves build-web/ from a
// loopback port, the promotion server from another (so the feeds are read across origins),
// and checks:
//   - the size to download once (compressed) is within budget;
//   - tools/demo.script played in the page on the fixed clock gives the desktop's trace,
//     event for event, log lines aside (the desktop run with --as-page);
//   - real touch events (CDP): a tap on play, a finger holding the shampoo while a second
//     finger rests, the shampoo rubbed on the puppy, the shower dragged to it; the first
//     frame within 3 s of the page load, 30 frames a second in the spa with its emitters on;
//   - the page, reloaded with its server stopped, starts from the service worker's cache and
//     keeps its settings (IndexedDB);
//   - screenshots at 1024 x 768 (pixel ratio 2) and 844 x 390.
// usage: node page-test.mjs --page build-web --binary build/tailwaggers --root . --out DIR
// Exit status 77 (skipped) when chromium or the desktop binary is missing.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const arg = (name, dflt) => {
  const i = process.argv.indexOf("--" + name);
  return i > 0 ? process.argv[i + 1] : dflt;
};
const root = path.resolve(arg("root", "."));
const pageDir = path.resolve(arg("page", path.join(root, "build-web")));
const binary = path.resolve(arg("binary", path.join(root, "build/tailwaggers")));
const out = path.resolve(arg("out", fs.mkdtempSync(path.join(os.tmpdir(), "tw-page-"))));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
fs.mkdirSync(out, { recursive: true });

if (!fs.existsSync(chromium)) { console.log(`skipped: no ${chromium}`); process.exit(77); }
for (const f of ["index.html", "tailwaggers.js", "tailwaggers.wasm", "tailwaggers.data", "sw.js"])
  if (!fs.existsSync(path.join(pageDir, f))) { console.error(`no ${f} in ${pageDir}: scripts/build-web`); process.exit(1); }

const failures = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// --- the size budget ---
const budget = 6 * 1024 * 1024;
let total = 0;
for (const f of fs.readdirSync(pageDir, { recursive: true })) {
  const p = path.join(pageDir, f);
  if (!fs.statSync(p).isFile() || !/\.(html|js|wasm|data|webmanifest|png)$/.test(f) || f.startsWith("deps") ||
      f.startsWith("game") || f.startsWith("headers")) continue;
  const gz = zlib.gzipSync(fs.readFileSync(p), { level: 9 }).length;
  figures[`gzip ${f}`] = gz;
  total += gz;
}
figures["download once (gzip)"] = total;
check(total <= budget, `download once: ${(total / 1048576).toFixed(2)} MB compressed (budget 6 MB)`);

// --- servers: the page, and the promotion server on another origin ---
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
                ".png": "image/png", ".script": "text/plain" };
function servePage() {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (p === "/") p = "/index.html";
    const file = p === "/demo.script" ? path.join(root, "tools/demo.script") : path.join(pageDir, path.normalize(p));
    if (!file.startsWith(pageDir) && p !== "/demo.script") { res.writeHead(403); return res.end(); }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); return res.end("not here"); }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-cache" });
      res.end(body);
    });
  });
  server.keepAliveTimeout = 1;
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}
function startPromo() {
  const p = spawn("python3", [path.join(root, "tools/promo-server"), "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((ok, bad) => {
    p.stdout.once("data", (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+/.exec(String(d));
      m ? ok({ proc: p, url: m[0] }) : bad(new Error("promo-server said " + d));
    });
  });
}

const readTrace = (page) => page.evaluate(() => {
  try { return FS.readFile("/trace.jsonl", { encoding: "utf8" }); } catch (e) { return ""; }
});
const events = (text) => text.split("\n").filter(Boolean).map((l) => JSON.parse(l));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(page, fn, arg, ms, what) {
  try { await page.waitForFunction(fn, { timeout: ms, polling: 100 }, arg); return true; }
  catch (e) { check(false, `${what} (not within ${ms / 1000} s)`); return false; }
}
async function traceHas(page, test, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (events(await readTrace(page)).some(test)) return true;
    await sleep(150);
  }
  check(false, `${what} (not within ${ms / 1000} s)`);
  return false;
}

// Where a node is on the page, in CSS pixels: the game draws its 960 x 640 canvas in the
// largest 3:2 area of the viewport, centred.
async function nodePoint(page, name) {
  const p = await page.evaluate((n) => {
    if (!Module.ccall("tw_find_node", "number", ["string"], [n])) return null;
    return { x: Module.ccall("tw_found_x", "number", [], []), y: Module.ccall("tw_found_y", "number", [], []),
             w: innerWidth, h: innerHeight };
  }, name);
  if (!p) throw new Error(`no node ${name} on screen`);
  const s = Math.min(p.w / 960, p.h / 640);
  return { x: (p.w - 960 * s) / 2 + p.x * s, y: (p.h - 640 * s) / 2 + (640 - p.y) * s };
}

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"],
});
const pageServer = await servePage();
const base = `http://127.0.0.1:${pageServer.address().port}`;
const promo = await startPromo();
let status = 0;
try {
  // --- the demo, against the desktop's trace ---
  {
    const data = fs.mkdtempSync(path.join(out, "desktop-"));
    const run = spawnSync(binary, ["--headless", "--render", "--as-page", "--script", path.join(root, "tools/demo.script"),
      "--trace", path.join(data, "trace.jsonl"), "--data-dir", path.join(data, "data"), "--promo-base", promo.url],
      { cwd: data, env: { ...process.env, SDL_AUDIODRIVER: "dummy", LP_NUM_THREADS: "1" } });
    check(run.status === 0, `desktop demo ends with status 0 (${run.status})`);
    const desk = events(fs.readFileSync(path.join(data, "trace.jsonl"), "utf8")).filter((e) => e.ev !== "log");

    const ctx = await browser.createBrowserContext();
    const page = await ctx.newPage();
    await page.setViewport({ width: 960, height: 640 });
    const started = Date.now();
    await page.goto(`${base}/index.html?script=demo.script&promo-base=${encodeURIComponent(promo.url)}`);
    await until(page, () => window.twDone !== undefined, null, 180000, "the demo ends in the page");
    figures["demo in the page (s)"] = (Date.now() - started) / 1000;
    const done = await page.evaluate(() => window.twDone);
    check(done === 0, `page demo ends with status 0 (${done})`);
    const web = events(await readTrace(page)).filter((e) => e.ev !== "log");
    fs.writeFileSync(path.join(out, "page-demo-trace.jsonl"), web.map((e) => JSON.stringify(e)).join("\n") + "\n");
    // The data folder's place differs (a temporary folder, the page's /data/): paths stored
    // in settings are compared below it.
    const deskData = path.join(data, "data") + "/";
    const norm = (e) => JSON.stringify(e).split(deskData).join("<data>/").split('"/data/').join('"<data>/');
    let first = -1;
    for (let i = 0; i < Math.max(desk.length, web.length); ++i)
      if (norm(desk[i]) !== norm(web[i])) { first = i; break; }
    check(first < 0 && desk.length > 100,
      `demo trace equals the desktop's: ${web.length} events against ${desk.length}` +
      (first < 0 ? "" : `; first difference at ${first}: desktop ${JSON.stringify(desk[first])}, page ${JSON.stringify(web[first])}`));
    await ctx.close();
  }

  // --- play with real touches, on a tablet ---
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isLandscape: true });
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const tap = async (p) => { await touch("touchStart", [{ ...p, id: 1 }]); await sleep(60); await touch("touchEnd", []); };
  const url = `${base}/index.html?trace=1&promo-base=${encodeURIComponent(promo.url)}`;
  await page.goto(url);
  if (await until(page, () => window.twStats && window.twStats.firstFrameMs !== null, null, 10000, "a first frame")) {
    const ms = await page.evaluate(() => window.twStats.firstFrameMs);
    figures["first frame after page load (ms)"] = Math.round(ms);
    check(ms <= 3000, `first frame ${Math.round(ms)} ms after the page load (at most 3000)`);
  }
  await traceHas(page, (e) => e.ev === "scene" && e.name === "MainMenu", 15000, "the main menu");
  await sleep(1500);
  await page.screenshot({ path: path.join(out, "tablet-menu-cookie-banner.png") });
  await tap(await nodePoint(page, "cookiesOkBtn"));
  await traceHas(page, (e) => e.ev === "setting" && e.key === "cookiesShow", 5000, "the cookie banner answers a tap");
  await sleep(1500);
  await page.screenshot({ path: path.join(out, "tablet-menu.png") });
  await tap(await nodePoint(page, "playBtn"));
  check(await traceHas(page, (e) => e.ev === "scene" && e.name === "GamePlaySceneSelection", 8000, "a tap on play"),
        "a tap on play leads to the selection");
  await sleep(4500);
  await tap(await nodePoint(page, "cross"));  // the big banner
  // The selection lets touches in at its next two-second poll of the banner.
  await sleep(3500);
  await tap(await nodePoint(page, "spa"));
  await traceHas(page, (e) => e.ev === "scene" && e.name === "GamePlaySceneSpa", 8000, "the spa");
  // The loading overlay takes every touch for its 2.2 s: the banner's cross answers after it.
  await sleep(3000);
  await tap(await nodePoint(page, "cross"));
  await sleep(6000);

  // One finger holds the shampoo, a second rests beside the tub; the first rubs the puppy.
  const marks = events(await readTrace(page)).length;
  const shampoo = await nodePoint(page, "shampo");
  const dog = await nodePoint(page, "dummy");
  const rest = { x: 60, y: 300, id: 2 };
  await touch("touchStart", [{ ...shampoo, id: 1 }]);
  await sleep(100);
  await touch("touchStart", [{ ...shampoo, id: 1 }, rest]);
  const steps = 12;
  for (let i = 1; i <= steps; ++i) {
    await touch("touchMove", [{ x: shampoo.x + (dog.x - shampoo.x) * i / steps, y: shampoo.y + (dog.y - shampoo.y) * i / steps, id: 1 }, rest]);
    await sleep(35);
  }
  // A finger moves at most once a frame: the bar fills after a few seconds of rubbing.
  // The first three seconds are also the frame-rate measurement: nothing else talks to
  // the page meanwhile.
  const rub = async (id, at, others, seconds, measure, mark) => {
    const startAt = Date.now();
    let k = 0, before = null, after = null, finished = false;
    if (measure) before = await page.evaluate(() => ({ ...window.twStats, at: performance.now() }));
    let checked = Date.now();
    while (Date.now() - startAt < seconds * 1000 && !finished) {
      const dx = [-40, -15, 15, 40][k % 4];
      await touch("touchMove", [{ x: at.x + dx, y: at.y + (k % 2 ? 12 : -12), id }, ...others]);
      ++k;
      await sleep(20);
      if (measure && !after && Date.now() - startAt >= 3000)
        after = await page.evaluate(() => ({ ...window.twStats, at: performance.now() }));
      if (Date.now() - startAt > 3000 && Date.now() - checked > 1000) {
        checked = Date.now();
        finished = events(await readTrace(page)).some((e, i) => i >= mark && e.ev === "effect" &&
                                                                  e.file === "sounds/completion.mp3");
      }
    }
    return { before, after, finished };
  };
  const r1 = await rub(1, dog, [rest], 25, true, marks);
  const done = r1.finished;
  const before = r1.before, after = r1.after;
  await page.screenshot({ path: path.join(out, "tablet-spa.png") });
  await touch("touchEnd", [rest]);
  await touch("touchEnd", []);
  const all = events(await readTrace(page));
  check(all.some((e, i) => i >= marks && e.ev === "effect" && e.file === "sounds/tool/drop.mp3"),
        "the finger on the shampoo picks it up while a second finger rests");
  check(done, "the shampoo rubbed on the puppy finishes its step");
  const secs = (after.at - before.at) / 1000;
  const fps = (after.drawnFrames - before.drawnFrames) / secs;
  figures["spa with emitters: frames drawn per second"] = Number(fps.toFixed(1));
  figures["spa with emitters: game frames per second"] = Number(((after.gameFrames - before.gameFrames) / secs).toFixed(1));
  check(fps >= 30 - 1 / secs, `${fps.toFixed(1)} frames a second over ${secs.toFixed(1)} s in the spa with its emitters running`);

  // The shower, dragged to the puppy with one finger.
  await sleep(4000);
  const marks2 = events(await readTrace(page)).length;
  const shower = await nodePoint(page, "shower");
  await touch("touchStart", [{ ...shower, id: 3 }]);
  for (let i = 1; i <= steps; ++i) {
    await touch("touchMove", [{ x: shower.x + (dog.x - shower.x) * i / steps, y: shower.y + (dog.y - shower.y) * i / steps, id: 3 }]);
    await sleep(35);
  }
  const showered = (await rub(3, dog, [], 25, false, marks2)).finished;
  await touch("touchEnd", []);
  check(showered, "the shower dragged to the puppy finishes its step");

  // --- offline: the server stops, the page reloads from the cache ---
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await until(page, async () => {
    const names = await caches.keys();
    const mine = names.filter((n) => n.startsWith("tailwaggers-"));
    if (mine.length !== 1) return false;
    return (await (await caches.open(mine[0])).keys()).length >= 8;
  }, null, 20000, "the service worker's cache filled");
  await page.evaluate(() => window.twSyncStorage && window.twSyncStorage());
  await sleep(500);
  await new Promise((ok) => { pageServer.close(ok); pageServer.closeAllConnections(); });
  await page.reload();
  const offline = await page.waitForFunction(() => window.twStats && window.twStats.firstFrameMs !== null,
                                             { timeout: 15000 }).then(() => true, () => false);
  check(offline, "with its server stopped the page starts again from the cache");
  if (offline) {
    await traceHas(page, (e) => e.ev === "scene" && e.name === "MainMenu", 15000, "the main menu offline");
    const kept = await page.evaluate(() => {
      try { return FS.readFile("/data/settings.json", { encoding: "utf8" }); } catch (e) { return ""; }
    });
    check(/cookiesShow/.test(kept), "the settings of the first visit are still there (IndexedDB)");
    await sleep(1500);
    await page.screenshot({ path: path.join(out, "tablet-menu-offline.png") });
    fs.writeFileSync(path.join(out, "page-play-trace.jsonl"), await readTrace(page));
  }

  // --- a phone ---
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isLandscape: true });
  await sleep(1500);
  await page.screenshot({ path: path.join(out, "phone-menu.png") });
  await ctx.close();
} catch (e) {
  check(false, "the page test ran to its end: " + (e.stack || e));
} finally {
  promo.proc.kill();
  pageServer.close();
  await browser.close();
}
fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log("figures: " + JSON.stringify(figures, null, 2));
console.log(`screenshots and figures in ${out}`);
console.log(`${failures.length ? "FAILED" : "passed"}: ${failures.length} of the checks failed`);
process.exit(failures.length ? 1 : status);
