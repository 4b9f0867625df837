/*
 * Plays the game by itself and turns the screens it meets into numbered pictures, lists of text
 * faults and an HTML index. Run reads new transcript lines, names a screen through ScreenOfLine
 * and holds it as pending until TextsHash stops changing. Keep then takes the picture while the
 * renderer records where ink fell, and CheckInk judges that record. The shots gathered in shots_
 * are written out by WriteIndex once the play has ended. While a screen is pending neither
 * autoplay nor the tour acts, so no touch changes it before its picture is taken.
 */
#include "app/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>

#include "app/Autoplay.h"
#include "app/ContactSheetTour.h"
#include "app/Runner.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace {

// The same slack serves overlaps: two inks must share more than this in both width and height to
// count as a fault.
constexpr float kInkSlack = 1.5f;  // canvas units a glyph may stray (antialiasing, rounding)
constexpr int kSettleMinFrames = 30;
constexpr int kSettleStillFrames = 20;  // frames the texts must stay the same
// A screen whose texts never come to rest is kept anyway at this frame.
constexpr int kSettleMaxFrames = 400;

// The part of r that its clip lets through, or nullopt when none is left. Without a clip r comes
// back as it is, even when empty.
std::optional<engine::Rect> Within(const engine::Rect& r, const std::optional<engine::Rect>& clip) {
  if (!clip) return r;
  auto both = engine::Intersect(r, *clip);
  if (!both || both->width <= 0 || both->height <= 0) return std::nullopt;
  return both;
}

// Touching edges count as covered. One rect has to cover the whole alone; two that only do so
// together hide nothing here.
bool Covers(const engine::Rect& outer, const engine::Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// The words of a line up to the bar, or the first `count` words.
std::string Words(const std::string& line, size_t count) {
  std::string out;
  size_t at = 0;
  for (size_t i = 0; i < count && at < line.size(); ++i) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(at, end - at);
    // "panel coin shop" with a count of 3 gives "panel-coin-shop"; "panel news | x" stops at the
    // bar and gives "panel-news".
    if (word == "|") break;
    if (!out.empty()) out += '-';
    out += word;
    at = end + 1;
  }
  return out;
}

std::string Title(const std::string& line) {  // "popup TITLE | MESSAGE" -> TITLE
  size_t bar = line.find(" | ");
  // The title is cut from index 6 and substr throws on a shorter line, so the caller has to check
  // for the "popup " prefix first, as ScreenOfLine does.
  std::string title = line.substr(6, bar == std::string::npos ? std::string::npos : bar - 6);
  return title.empty() ? std::string("(untitled)") : title;
}

// Everything the texts of the frame show and where: a screen has settled once it stays put.
std::uint64_t TextsHash(engine::App& app) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  // Only active texts are mixed in, so an image that still moves or fades does not hold a screen
  // back.
  for (const engine::DrawEntry& e : engine::CollectDrawOrder(app)) {
    auto* text = e.object->GetComponent<engine::Text>();
    if (!text || !text->IsActiveAndEnabled()) continue;
    mix(std::hash<std::string>{}(text->text));
    // Positions are rounded to quarter units: 10.0 and 10.1 both give 40, so a tiny drift is not
    // movement. Casting y to 32 bits keeps a negative y from spreading its sign bits over x.
    mix(static_cast<std::uint64_t>(std::lround(e.rect.x * 4)) << 32 |
        static_cast<std::uint32_t>(std::lround(e.rect.y * 4)));
  }
  return h;
}

std::string FileName(size_t index, const std::string& scene, const std::string& screen) {
  std::string safe;
  // The unsigned char matters: the bytes of non-ASCII UTF-8 text are 0x80 and up and pass
  // unchanged, while as negative chars they would fall below 0x20 and become underscores.
  for (unsigned char c : scene + "-" + screen)
    safe += (c == '/' || c == ' ' || c == '|' || c == '<' || c == '>' || c < 0x20) ? '_' : c;
  char number[8];
  // Index 7 gives "07". The number also keeps the files apart when two popups share a scene and a
  // title.
  std::snprintf(number, sizeof number, "%02zu", index);
  return std::string(number) + "-" + safe + ".png";
}

// What tells two screens of one name apart: a popup's message (the same title asks to install
// an app and says the coins were given).
std::string DetailOfLine(const std::string& line) {
  if (!line.starts_with("popup ")) return {};
  size_t bar = line.find(" | ");
  return bar == std::string::npos ? std::string() : line.substr(bar + 3);
}

// Titles and drawn texts may hold markup characters, which must not open a tag or end an attribute
// in the index.
std::string Html(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string Describe(const engine::Rect& r) {
  return engine::Cat(std::lround(r.x), ",", std::lround(r.y), " ", std::lround(r.width), "x",
                     std::lround(r.height));
}

}  // namespace

// The first match wins, so the illustration test has to come before the general panel test, which
// would take further words into the name. An empty result makes Run pass over the line.
std::string ScreenOfLine(const std::string& line) {
  if (line.starts_with("scene ")) return Words(line, 2);
  if (line.starts_with("panel illustration")) return "panel-illustration";
  if (line.starts_with("panel ")) return Words(line, 3);
  if (line.starts_with("popup ")) return "popup-" + Title(line);
  if (line.starts_with("say ")) return "story-text";
  if (line.starts_with("choice ")) return "choice";
  if (line.starts_with("history ") && line != "history closed") return "history";
  if (line.starts_with("preview ")) return "preview";
  if (line.starts_with("ended ")) return "route-end";
  if (line.starts_with("tab ")) return "wardrobe-" + Words(line.substr(4), 1);
  if (line == "view off") return "view-mode";
  return {};
}

std::vector<InkFault> CheckInk(const std::string& screen,
                               const engine::SdlRenderer::InkRecord& record) {
  struct Seen {
    const engine::SdlRenderer::DrawnText* text;
    engine::Rect ink;
  };
  // Clipped and covered texts drop out first, so neither test below reports what the player cannot
  // see. The entries point into record.texts, which outlives them.
  std::vector<Seen> visible;
  for (const auto& t : record.texts) {
    auto shown = Within(t.ink, t.clip);
    if (!shown) continue;
    // Only the part left by the clip needs covering, and only by something drawn later; a cover
    // with a lower order lies beneath the text.
    bool hidden = std::any_of(record.covers.begin(), record.covers.end(), [&](const auto& c) {
      return c.order > t.order && Covers(c.rect, *shown);
    });
    if (!hidden) visible.push_back({&t, *shown});
  }
  using Kind = InkFault::Kind;
  std::vector<InkFault> faults;
  for (const Seen& s : visible) {
    // The ink compared here is already clipped, so what a list cuts away cannot count as leaving
    // the box.
    const engine::Rect& b = s.text->box;
    if (s.ink.x < b.x - kInkSlack || s.ink.y < b.y - kInkSlack ||
        s.ink.x + s.ink.width > b.x + b.width + kInkSlack ||
        s.ink.y + s.ink.height > b.y + b.height + kInkSlack)
      faults.push_back({Kind::Outside, screen, s.text->text, "", b, s.ink, {}});
    if (!s.text->brokenWord.empty())
      faults.push_back({Kind::BrokenWord, screen, s.text->text, s.text->brokenWord, b, s.ink, {}});
  }
  for (size_t i = 0; i < visible.size(); ++i) {
    // Starting at i + 1 reports each pair once and never pairs a text with itself.
    for (size_t j = i + 1; j < visible.size(); ++j) {
      auto both = engine::Intersect(visible[i].ink, visible[j].ink);
      // Shared ink of 40 by 1.2 units is let through; 40 by 3 is a fault.
      if (!both || both->width <= kInkSlack || both->height <= kInkSlack) continue;
      faults.push_back({Kind::Overlap, screen, visible[i].text->text, visible[j].text->text,
                        visible[i].text->box, visible[i].ink, visible[j].ink});
    }
  }
  return faults;
}

ContactSheet::ContactSheet(std::filesystem::path folder, std::ostream& out)
    : folder_(std::move(folder)), out_(out) {}

bool ContactSheet::Run(engine::App& app, Autoplay& autoplay, engine::SdlRenderer& renderer,
                       double maxSeconds) {
  std::error_code ec;
  // The error code keeps this from throwing. Without the folder WriteIndex cannot open its file
  // and returns false.
  std::filesystem::create_directories(folder_, ec);
  ContactSheetTour tour;
  std::set<std::string> kept;  // scene, screen and detail of each screen kept
  // The newlines keep the parts from running together, so that different splits of the same
  // letters give different keys.
  auto keyOf = [](const std::string& scene, const std::string& screen, const std::string& detail) {
    return scene + '\n' + screen + '\n' + detail;
  };
  size_t linesRead = 0;
  std::string scene, pending, pendingScene, pendingKey;
  int waited = 0, still = 0;
  std::uint64_t lastHash = 0;
  auto done = [&] { return autoplay.finished() || autoplay.gaveUp() || autoplay.stuckForGood(); };
  // The last screen met (the coin popup that ends the play) is kept before the run ends.
  while (!app.QuitRequested() && (!done() || !pending.empty()) && app.clock().time < maxSeconds) {
    // The player waits while a screen is being kept; the tour takes its turns between touches.
    if (pending.empty() && !(autoplay.idle() && tour.Act(app, autoplay))) autoplay.BeforeFrame(app);
    StepScriptedFrame(app, done);
    const auto& lines = app.transcript().Lines();
    // Fewer lines than were already read means the transcript has started over, so reading begins
    // again at its top.
    if (lines.size() < linesRead) linesRead = 0;
    for (; linesRead < lines.size(); ++linesRead) {
      const std::string& line = lines[linesRead];
      // Set before the screen is named, so that a scene's own line is filed under the new scene.
      if (line.starts_with("scene ")) scene = line.substr(6);
      std::string screen = ScreenOfLine(line);
      if (screen.empty()) continue;
      std::string key = keyOf(scene, screen, DetailOfLine(line));
      // A repeated line for the pending screen must not restart its wait.
      if (kept.contains(key) || key == pendingKey) continue;
      // A screen that gave way before it settled is left for the one that replaced it.
      pending = screen, pendingScene = scene, pendingKey = key, waited = still = 0;
    }
    // ScreenOfLine has no name for the title screen, so it is recognised from the objects shown,
    // and only while nothing else is pending.
    if (pending.empty() && !kept.contains(keyOf("Main", "title", "")) && IsBareMainScreen(app))
      pending = "title", pendingScene = "Main", pendingKey = keyOf("Main", "title", ""),
      waited = still = 0;
    if (pending.empty()) continue;
    std::uint64_t hash = TextsHash(app);
    still = hash == lastHash ? still + 1 : 0;
    lastHash = hash;
    // Texts that last change in frame 15 reach 20 still frames in frame 35, and the screen is kept
    // then. Texts that never change still wait for frame 30.
    if (++waited < kSettleMaxFrames && (waited < kSettleMinFrames || still < kSettleStillFrames))
      continue;
    kept.insert(pendingKey);
    // A picture that cannot be saved ends the run at once, before any index is written.
    if (!Keep(app, renderer, pendingScene, pending)) return false;
    pending.clear();
    pendingKey.clear();
  }
  for (const std::string& miss : tour.missed()) {
    out_ << "tour missed " << miss << "\n";
    ++missed_;
  }
  return WriteIndex();
}

bool ContactSheet::Keep(engine::App& app, engine::SdlRenderer& renderer, const std::string& scene,
                        const std::string& screen) {
  engine::SdlRenderer::InkRecord record;
  // The record is a local that the renderer holds by pointer, so it is taken back right after the
  // screenshot, before this method can return.
  renderer.RecordInk(&record);
  const std::string name = scene + "/" + screen;
  Shot shot{scene, screen, FileName(shots_.size() + 1, scene, screen), {}};
  bool ok = renderer.SaveScreenshot(app, folder_ / shot.file);
  renderer.RecordInk(nullptr);
  shot.faults = CheckInk(name, record);
  for (const InkFault& f : shot.faults) {
    switch (f.kind) {
      case InkFault::Kind::Outside:
        out_ << "ink outside " << name << " | " << f.text << " | box " << Describe(f.box)
             << " | ink " << Describe(f.ink) << "\n";
        break;
      case InkFault::Kind::Overlap:
        out_ << "ink overlap " << name << " | " << f.text << " | " << f.other << " | ink "
             << Describe(f.ink) << " and " << Describe(f.otherInk) << "\n";
        break;
      case InkFault::Kind::BrokenWord:
        out_ << "ink broken " << name << " | " << f.text << " | " << f.other << " | box "
             << Describe(f.box) << "\n";
        break;
    }
  }
  faults_ += static_cast<int>(shot.faults.size());
  out_ << "kept " << name << " " << shot.file << "\n";
  // Moved last, since the lines above still read the shot.
  shots_.push_back(std::move(shot));
  return ok;
}

bool ContactSheet::WriteIndex() const {
  std::ofstream html(folder_ / "index.html", std::ios::trunc);
  html << "<!doctype html><meta charset=\"utf-8\"><title>Velmora screens</title>\n"
          "<style>body{background:#2a1f2d;color:#faf4ec;font-family:sans-serif}"
          "h2{color:#d9b36c;font-weight:normal;border-bottom:1px solid #d9b36c}"
          "section{display:flex;flex-wrap:wrap;gap:16px}figure{margin:0;width:270px}"
          "img{width:270px;border:1px solid #d9b36c}.bad{color:#ffb0b0}</style>\n";
  // One section per scene, in the order the play first met it.
  std::vector<std::string> scenes;
  for (const Shot& s : shots_)
    if (std::find(scenes.begin(), scenes.end(), s.scene) == scenes.end()) scenes.push_back(s.scene);
  for (const std::string& scene : scenes) {
    int faults = 0;
    for (const Shot& s : shots_)
      if (s.scene == scene) faults += static_cast<int>(s.faults.size());
    html << "<h2>" << Html(scene) << (faults ? engine::Cat(" (", faults, " faults)") : "")
         << "</h2>\n<section>\n";
    for (const Shot& s : shots_) {
      if (s.scene != scene) continue;
      html << "<figure><img src=\"" << Html(s.file) << "\" alt=\"" << Html(s.screen)
           << "\"><figcaption>" << Html(s.screen);
      for (const InkFault& f : s.faults) {
        // For a broken word, other holds the word and text the whole text around it; for an
        // overlap they are the two texts.
        std::string what = f.kind == InkFault::Kind::Outside ? "outside: " + f.text
                           : f.kind == InkFault::Kind::Overlap
                               ? "overlap: " + f.text + " / " + f.other
                               : "broken: " + f.other + " in " + f.text;
        html << "<br><span class=\"bad\">" << Html(what) << "</span>";
      }
      html << "</figcaption></figure>\n";
    }
    html << "</section>\n";
  }
  // A failed open leaves the stream in error and later writes do not clear that, so one test at
  // the end reports it.
  return static_cast<bool>(html);
}

}  // namespace velmora
