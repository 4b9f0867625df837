// The browser build played in the distribution's headless Chromium, as a phone player would:
// velmora-server serves /play/, the page runs in a phone's viewport with touch, the player
// signs in, plays the prologue to its question with touches, answers it, plays on to the
// first episode, and reloads the page. Run by scripts/web-test (VELMORA_* below).
const test = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const server = process.env.VELMORA_SERVER;
const content = process.env.VELMORA_CONTENT;
const play = process.env.VELMORA_PLAY;
const chromium = process.env.VELMORA_CHROMIUM || "/usr/bin/chromium";
const shots = process.env.VELMORA_SHOTS || os.tmpdir();

const kPhone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/126.0 Mobile Safari/537.36",
};

function startServer(db) {
  return new Promise((resolve, reject) => {
    const child = spawn(server, ["serve", "--content", content, "--play", play, "--db", db,
      "--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
    const log = { out: "", err: "" };
    child.stderr.on("data", (d) => { log.err += d; });
    child.stdout.on("data", (d) => {
      log.out += d;
      const m = log.out.match(/listening on (http:\/\/[^\s]+)/);
      if (m) resolve({ child, base: m[1], log });
    });
    child.on("exit", (code) => reject(new Error(`velmora-server exited ${code}: ${log.err}`)));
  });
}

// What the game says it shows (its transcript) arrives on the page's console.
class Transcript {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    this.diagnostics = [];
    page.on("console", (m) => {
      if (m.type() !== "log") {
        this.diagnostics.push(m.text());
        return;
      }
      this.lines.push(m.text());
      this.waiters = this.waiters.filter((w) => !w());
    });
  }
  find(pattern, from = 0) {
    for (let i = from; i < this.lines.length; ++i) {
      const m = this.lines[i].match(pattern);
      if (m) return m;
    }
    return null;
  }
  until(pattern, seconds, from = 0) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no "${pattern}" within ${seconds} s; ` +
        `last lines:\n${this.lines.slice(-15).join("\n")}\nlast diagnostics:\n` +
        this.diagnostics.slice(-10).join("\n"))), seconds * 1000);
      const check = () => {
        const m = this.find(pattern, from);
        if (m) { clearTimeout(timer); resolve(m); }
        return !!m;
      };
      if (!check()) this.waiters.push(check);
    });
  }
}

// Where a touch lands on the control (button, toggle, field) that reads `label`, in page
// pixels, or null.
async function controlPoint(page, label) {
  return page.evaluate((text) => {
    if (!window.Module || !Module.calledRun || !Module._velmora_control_point) return null;
    const bytes = Module.lengthBytesUTF8(text) + 1;
    const name = Module._malloc(bytes);
    const xy = Module._malloc(8);
    Module.stringToUTF8(text, name, bytes);
    const found = Module._velmora_control_point(name, xy);
    const point = found ? { x: Module.HEAPF32[xy >> 2], y: Module.HEAPF32[(xy >> 2) + 1] } : null;
    Module._free(name);
    Module._free(xy);
    return point;
  }, label);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Touches the first of the labelled buttons that is on screen; the label touched, or null.
async function touchFirst(page, labels) {
  for (const label of labels) {
    const p = await controlPoint(page, label);
    if (p) {
      await page.touchscreen.tap(p.x, p.y);
      return label;
    }
  }
  return null;
}

// Touches labelled buttons (in order of preference) until the pattern shows.
async function touchUntil(page, transcript, labels, pattern, seconds, from = 0) {
  const deadline = Date.now() + seconds * 1000;
  while (!transcript.find(pattern, from)) {
    if (Date.now() > deadline)
      throw new Error(`no "${pattern}" within ${seconds} s of touching; last lines:\n` +
        transcript.lines.slice(-15).join("\n"));
    await touchFirst(page, labels);
    await sleep(250);
  }
  return transcript.find(pattern, from);
}

async function storyTouch(page) {
  // The story's full-screen touch button covers the canvas: a touch in its middle advances.
  await page.touchscreen.tap(195, 422);
}

async function uidOf(page) {
  return page.evaluate(() => JSON.parse(Module.FS.readFile("/data/velmora_id.json",
    { encoding: "utf8" })).uid);
}

// A screenshot that is not one colour: the game drew its screen.
function distinctColours(shot) {
  const png = Buffer.from(shot);
  // Decodes the PNG's pixel rows just enough to count colours (8-bit RGB or RGBA, no
  // interlace, as Chromium writes them).
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const len = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const colours = new Set();
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = prev[x];
      const c = x >= channels ? prev[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = v & 0xff;
    }
    for (let x = 0; x < width; x += 7)
      colours.add(line.readUIntBE(x * channels, 3));
    prev = line;
  }
  return colours.size;
}

test("a phone plays the prologue in the browser and comes back as the same player",
  { timeout: 300000 }, async (t) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "velmora-web-"));
    const db = path.join(dir, "velmora.db");
    const srv = await startServer(db);
    const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root has none
    const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
      userDataDir: path.join(dir, "profile") });
    t.after(async () => {
      await browser.close();
      srv.child.kill("SIGTERM");
      fs.rmSync(dir, { recursive: true, force: true });  // the browser profile and the database
    });
    const page = await browser.newPage();
    await page.emulate(kPhone);
    const transcript = new Transcript(page);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));

    let uid;
    await t.test("the page starts the game on the phone's screen", async () => {
      await page.goto(`${srv.base}/play/`);
      await transcript.until(/^scene Init$/, 60);
      const size = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return { css: c.clientWidth + "x" + c.clientHeight, pixels: c.width + "x" + c.height };
      });
      assert.equal(size.css, "390x844");
      assert.equal(size.pixels, "1170x2532");  // drawn at the device pixel ratio
    });

    await t.test("signing in and signing up bring the main screen", async () => {
      await touchUntil(page, transcript, ["Google 계정으로 로그인"], /^popup 회원가입 \| /, 60);
      const field = await controlPoint(page, "서명");
      assert.ok(field, "no name field on the sign-up box");
      await page.touchscreen.tap(field.x, field.y);
      await page.keyboard.type("Mina");
      for (const label of ["이용약관에 동의합니다", "개인정보 처리방침에 동의합니다", "서명하기"]) {
        assert.ok(await touchFirst(page, [label]), `no "${label}" on the sign-up box`);
        await sleep(300);
      }
      await transcript.until(/^scene Main$/, 60);
      uid = await uidOf(page);
      assert.match(uid, /^[0-9a-f]{32}$/);
    });

    let question;
    await t.test("touches play the prologue to its question", async () => {
      await touchUntil(page, transcript, ["닫기", "확인", "프롤로그"], /^scene Story$/, 60);
      const from = transcript.lines.length;
      const deadline = Date.now() + 120000;
      while (!transcript.find(/^choice 1 \| (.*)$/, from)) {
        assert.ok(Date.now() < deadline, "the question did not come: " +
          transcript.lines.slice(-10).join("\n"));
        await storyTouch(page);
        await sleep(150);
      }
      question = transcript.find(/^choice 1 \| (.*)$/, from)[1];
      const shot = await page.screenshot({ path: path.join(shots, "web-question.png") });
      assert.ok(distinctColours(shot) > 20, "the screen is blank");
    });

    await t.test("a touch on an answer answers it, and the story goes on to the first episode",
      async () => {
        const from = transcript.lines.length;
        const p = await controlPoint(page, question);
        assert.ok(p, `no answer reading "${question}" on screen`);
        await page.touchscreen.tap(p.x, p.y);
        await transcript.until(/^chose 1$/, 10, from);
        // On to the prologue's end: the preview opens the next episode, which starts on a new
        // story screen and is kept in the automatic save slot on the server.
        const deadline = Date.now() + 60000;
        while (!transcript.find(/^scene Story$/, from)) {
          if (Date.now() > deadline) {
            await page.screenshot({ path: path.join(shots, "web-stuck.png") });
            assert.fail("the first episode did not open: " + transcript.lines.slice(-10).join("\n"));
          }
          if (!(await touchFirst(page, ["스토리 진행", "확인"]))) await storyTouch(page);
          await sleep(150);
        }
        let player = "";
        for (let i = 0; i < 40 && !/^ {2}slot -1: main\//m.test(player); ++i) {
          await sleep(250);
          player = execFileSync(server, ["show-player", "--db", db, uid]).toString();
        }
        assert.match(player, new RegExp(`^uid: +${uid}$`, "m"));
        assert.match(player, /^ {2}slot -1: main\//m);
      });

    await t.test("a reload continues as the same player", async () => {
      const signups = (srv.log.err.match(/signup\.php/g) || []).length;
      const from = transcript.lines.length;
      await page.reload();
      await transcript.until(/^scene Init$/, 60, from);
      await touchUntil(page, transcript, ["Google 계정으로 로그인"], /^scene Main$/, 90, from);
      assert.equal(await uidOf(page), uid);
      assert.equal((srv.log.err.match(/signup\.php/g) || []).length, signups,
        "the reloaded page signed up as a new player");
      const shot = await page.screenshot({ path: path.join(shots, "web-main.png") });
      assert.ok(distinctColours(shot) > 20, "the screen is blank");
      assert.deepEqual(errors, []);
    });
  });
