// The browser build's figures in the distribution's headless Chromium, as a phone (390 x 844,
// pixel ratio 3, touch): the bytes a first load of /play/ transfers (compressed, as sent), and
// the time from navigation to the first frame drawn and to the main screen. The main screen is
// timed for a returning player who touches what a player must (the intro, the sign-in button)
// as soon as it shows. Each figure is the median (and the slowest) of --runs loads, each in a
// fresh browser profile except the returning player's. Run by bench/web/run.
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const runs = Number((process.argv.find((a) => a.startsWith("--runs=")) || "--runs=5").slice(7));
const server = process.env.VELMORA_SERVER;
const chromium = process.env.VELMORA_CHROMIUM || "/usr/bin/chromium";
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function startServer(db) {
  return new Promise((resolve, reject) => {
    const child = spawn(server, ["serve", "--content", process.env.VELMORA_CONTENT, "--play",
      process.env.VELMORA_PLAY, "--db", db, "--port", "0", "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/[^\s]+)/);
      if (m) resolve({ child, base: m[1] });
    });
    child.on("exit", (code) => reject(new Error(`velmora-server exited ${code}`)));
  });
}

async function launch(profile) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
}

// Page times (ms from navigation start) of the console lines that mark the moments.
const kMarks = `
  window.__velmoraMarks = {};
  for (const name of ["log", "warn"]) {
    const write = console[name].bind(console);
    console[name] = (text, ...rest) => {
      const t = String(text);
      if (t.includes("render: first frame drawn")) window.__velmoraMarks.frame ??= performance.now();
      if (t === "scene Main") window.__velmoraMarks.main ??= performance.now();
      write(text, ...rest);
    };
  }`;

async function touchLabel(page, label) {
  return page.evaluate((text) => {
    if (!window.Module || !Module.calledRun || !Module._velmora_control_point) return false;
    const bytes = Module.lengthBytesUTF8(text) + 1, name = Module._malloc(bytes), xy = Module._malloc(8);
    Module.stringToUTF8(text, name, bytes);
    const found = Module._velmora_control_point(name, xy);
    const p = found ? [Module.HEAPF32[xy >> 2], Module.HEAPF32[(xy >> 2) + 1]] : null;
    Module._free(name);
    Module._free(xy);
    return p;
  }, label).then(async (p) => {
    if (p) await page.touchscreen.tap(p[0], p[1]);
    return !!p;
  });
}

// One load: bytes transferred and the marks; `player` plays a returning player's touches.
async function load(browser, url, player) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  await page.evaluateOnNewDocument(kMarks);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: player === "first" });
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  await page.goto(url);
  const deadline = Date.now() + 60000;
  let marks = {};
  while (Date.now() < deadline) {
    marks = await page.evaluate(() => window.__velmoraMarks || {});
    if (marks.frame && (player !== "returning" || marks.main)) break;
    if (player === "returning") {
      // The intro gives way to a touch; then the sign-in button.
      if (!(await touchLabel(page, "Google 계정으로 로그인"))) await page.touchscreen.tap(195, 422);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
  // Everything of the first load is in: the page's own requests have all finished.
  await new Promise((r) => setTimeout(r, 300));
  await page.close();
  return { bytes, frame: marks.frame, main: marks.main };
}

function summary(values) {
  const sorted = values.filter((v) => v !== undefined).sort((a, b) => a - b);
  if (!sorted.length) return "n/a";
  return `${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms (slowest ${sorted[sorted.length - 1].toFixed(0)})`;
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "velmora-web-bench-"));
  const srv = await startServer(path.join(dir, "velmora.db"));
  const url = `${srv.base}/play/`;
  try {
    const first = [];
    for (let i = 0; i < runs; ++i) {
      const browser = await launch(path.join(dir, `first-${i}`));
      first.push(await load(browser, url, "first"));
      await browser.close();
    }
    // A returning player: signed up on a first visit, then timed on the later ones.
    const browser = await launch(path.join(dir, "returning"));
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
    await page.evaluateOnNewDocument(kMarks);
    await page.goto(url);
    await signUp(page);
    await page.close();
    const returning = [];
    for (let i = 0; i < runs; ++i) returning.push(await load(browser, url, "returning"));
    await browser.close();

    const kb = (b) => (b / 1024).toFixed(0) + " KiB";
    console.log(`web: download on first load (compressed, everything /play/ serves): ${kb(first[0].bytes)}`);
    console.log(`web: navigation to first frame, first load:      ${summary(first.map((r) => r.frame))}`);
    console.log(`web: navigation to first frame, returning player: ${summary(returning.map((r) => r.frame))}`);
    console.log(`web: navigation to main screen, returning player: ${summary(returning.map((r) => r.main))}`);
  } finally {
    srv.child.kill("SIGTERM");
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });

// The first visit's sign-in and sign-up, as the browser test does them, until the main screen.
async function signUp(page) {
  const deadline = Date.now() + 60000;
  while (Date.now() < deadline) {
    const marks = await page.evaluate(() => window.__velmoraMarks || {});
    if (marks.main) return;
    if (await touchLabel(page, "서명")) {
      await page.keyboard.type("Bench");
      for (const label of ["이용약관에 동의합니다", "개인정보 처리방침에 동의합니다", "서명하기"]) {
        await touchLabel(page, label);
        await new Promise((r) => setTimeout(r, 300));
      }
    } else if (!(await touchLabel(page, "Google 계정으로 로그인"))) {
      await page.touchscreen.tap(195, 422);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("the bench's player could not sign up");
}
