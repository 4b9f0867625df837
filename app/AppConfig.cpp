/*
 * Turns the command line, the environment and a JSON config file into one checked AppConfig.
 * LoadConfig gathers the arguments into a map first, since they may name the config file, then
 * merges the kKeys settings as strings, weakest source first, and only afterwards converts and
 * checks the merged values. Options outside kKeys are read straight from the argument map. The
 * first problem ends the work with a message in ConfigResult::error, so config may be half filled
 * whenever error is set.
 */
#include "app/AppConfig.h"

#include "engine/platform/Device.h"

#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace velmora {

namespace {

// One setting by its names in the three sources.
struct Key {
  const char* flag;  // without the leading "--"
  const char* json;
  const char* env;
};

// An entry here is recognised in all three sources at once, but LoadConfig must still copy its
// merged value into AppConfig. The flag name is also the key in LoadConfig's maps.
const Key kKeys[] = {
    {"api-base", "api_base", "VELMORA_API_BASE"},
    {"asset-base", "asset_base", "VELMORA_ASSET_BASE"},
    {"sister-base", "sister_base", "VELMORA_SISTER_BASE"},
    {"faq-link", "faq_link", "VELMORA_FAQ_LINK"},
    {"data-dir", "data_dir", "VELMORA_DATA_DIR"},
    {"content", "content_dir", "VELMORA_CONTENT_DIR"},
    {"lang", "lang", "VELMORA_LANG"},
    {"log-file", "log_file", "VELMORA_LOG_FILE"},
    {"window", "window", "VELMORA_WINDOW"},
    {"fullscreen", "fullscreen", "VELMORA_FULLSCREEN"},
};

// These refuse a value. "autoplay" stands in neither this list nor the next because its value is
// optional; LoadConfig handles it by name.
const char* kSwitches[] = {"headless", "help", "autoplay-strict"};
const char* kValueFlags[] = {"screenshot",  "frames", "exit-on-scene",
                             "max-seconds", "config", "contact-sheet"};

// Accepts the text only if the number fills it completely: "12" passes, while "", " 12", "+12",
// "12px" and a number too large for T fail. With "12px" out has already become 12, so callers must
// not use it after false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
  return err == std::errc() && end == text.data() + text.size();
}

// Reads "2,1,3" as {2, 1, 3}. One bad item, such as the empty one in "2,,1" or a number below 1,
// rejects the whole list; empty text gives an empty list, not a failure.
std::optional<std::vector<int>> ParseAnswers(const std::string& text) {
  std::vector<int> answers;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    int n = 0;
    if (!ParseNumber(item, n) || n < 1) return std::nullopt;
    answers.push_back(n);
  }
  return answers;
}

}  // namespace

std::optional<std::string> NormalizeBase(const std::string& url) {
  bool web = url.starts_with("http://") || url.starts_with("https://");
  if (!web) return std::nullopt;
  size_t host = url.find("://") + 3;
  if (host >= url.size() || url[host] == '/') return std::nullopt;
  // Refuses spaces and control characters. The cast matters where char is signed: bytes of UTF-8
  // text above 127 would otherwise be negative and count as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ') return std::nullopt;
  return url.back() == '/' ? url : url + "/";
}

// Written by hand, not built from the tables above: a new option or a changed default, such as the
// 120 frames, has to be entered here too.
std::string UsageText() {
  return R"(Usage: velmora [options]

Plays Velmora in a window. With no game API base configured, the reference server runs inside
the program on 127.0.0.1 with the sample content, and every base points at it.

Options (each also read from config.json in the XDG config folder and from the environment):
  --api-base URL       game API base               (api_base,    VELMORA_API_BASE)
  --asset-base URL     fallback asset server base  (asset_base,  VELMORA_ASSET_BASE)
  --sister-base URL    sister service base         (sister_base, VELMORA_SISTER_BASE)
  --faq-link URL       the notice board's FAQ page (faq_link,    VELMORA_FAQ_LINK)
  --data-dir DIR       player data folder          (data_dir,    VELMORA_DATA_DIR)
  --content DIR        built sample content for the embedded server
                                                   (content_dir, VELMORA_CONTENT_DIR)
  --lang CODE          language instead of the system's, e.g. ko or en
                                                   (lang,        VELMORA_LANG)
  --log-file FILE      log file                    (log_file,    VELMORA_LOG_FILE)
  --window WxH         window size, e.g. 540x960   (window,      VELMORA_WINDOW)
  --fullscreen on|off  start in full screen        (fullscreen,  VELMORA_FULLSCREEN)
  --config FILE        read this config file instead (VELMORA_CONFIG)
  --headless           no window and no sound: print what a player would see to stdout
  --autoplay[=N,N,..]  touch on by itself and pick answers: the listed ones in order, then
                       always the first
  --autoplay-strict    with --autoplay: exit with code 5 when a screen had to be left as
                       stuck or the time limit came before the play was over
  --exit-on-scene NAME end the run when the scene NAME opens
  --max-seconds S      end a headless or screenshot run after S seconds of game time
  --screenshot FILE    render without a display and write the frame as a PNG file
  --frames N           frames to run before the screenshot (default 120)
  --contact-sheet DIR  play offscreen by itself and keep one PNG of every screen, panel and
                       popup once settled, with DIR/index.html; checks that no text leaves its
                       box or runs into another, prints each fault and exits 6 if any
  --help               this text

Flags override the environment, which overrides the config file. Diagnostics go to stderr and
to the log file in the XDG state folder; in headless mode stdout carries only the transcript.
)";
}

ConfigResult LoadConfig(const std::vector<std::string>& args, const Environment& env) {
  ConfigResult result;
  AppConfig& c = result.config;
  XdgDirs dirs = FindXdgDirs(env);

  // Command line first into a map, so the config file it names is known before anything else.
  std::map<std::string, std::string> flags;
  // Counts by index because an option may also consume the argument after it.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) {
      result.error = "unexpected argument: " + arg;
      return result;
    }
    std::string name = arg.substr(2), value;
    bool hasValue = false;
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    bool known = false, takesValue = false;
    for (const Key& k : kKeys)
      known = known || name == k.flag, takesValue = takesValue || name == k.flag;
    for (const char* f : kValueFlags)
      known = known || name == f, takesValue = takesValue || name == f;
    for (const char* f : kSwitches) known = known || name == f;
    if (name == "autoplay") known = true;
    if (!known) {
      result.error = "unknown option: --" + name;
      return result;
    }
    if (takesValue && !hasValue) {
      if (i + 1 >= args.size()) {
        result.error = "--" + name + " needs a value";
        return result;
      }
      // The next argument is taken as the value whatever it looks like, even when it starts with
      // "--".
      value = args[++i];
      hasValue = true;
    }
    // Since autoplay's value must be attached with "=", "--autoplay 2,1" leaves "2,1" to the next
    // turn, which reports it as an unexpected argument.
    if (!takesValue && hasValue && name != "autoplay") {
      result.error = "--" + name + " takes no value";
      return result;
    }
    // An option given twice keeps its last value.
    flags[name] = hasValue ? value : std::string("\x01");  // \x01: a switch without a value
  }

  std::map<std::string, std::string> values;  // by flag name, lowest precedence first
  std::filesystem::path configFile = dirs.config / "config.json";
  bool configNamed = false;
  // Remembers whether the user chose the file: a missing default file is normal, a missing named
  // one is an error.
  if (auto e = env("VELMORA_CONFIG"); e && !e->empty()) configFile = *e, configNamed = true;
  if (flags.count("config")) configFile = flags["config"], configNamed = true;
  if (std::ifstream in(configFile); in) {
    // The false turns exceptions off; broken JSON then comes back as a discarded value, tested
    // next.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      result.error = "the config file " + configFile.string() + " is not a JSON object";
      return result;
    }
    for (const Key& k : kKeys) {
      if (!json.contains(k.json)) continue;
      const auto& v = json[k.json];
      // Even on/off and size settings are strings: "fullscreen": true is refused, "fullscreen":
      // "on" is accepted.
      if (!v.is_string()) {
        result.error = std::string("the config file's \"") + k.json + "\" must be a string";
        return result;
      }
      values[k.flag] = v.get<std::string>();
    }
    result.notes.push_back("settings from " + configFile.string());
  } else if (configNamed) {
    result.error = "cannot read the config file " + configFile.string();
    return result;
  }
  // An empty variable counts as unset and leaves the config file's value in place.
  for (const Key& k : kKeys)
    if (auto e = env(k.env); e && !e->empty()) values[k.flag] = *e;
  // Unlike the environment, an empty flag does override: "--api-base=" wipes a base set in the
  // file or the environment, and the check below then leaves apiBase empty.
  for (const Key& k : kKeys)
    if (flags.count(k.flag)) values[k.flag] = flags[k.flag];

  for (auto [name, target] : {std::pair{"api-base", &c.apiBase},
                              {"asset-base", &c.assetBase},
                              {"sister-base", &c.sisterBase}}) {
    if (!values.count(name) || values[name].empty()) continue;
    auto base = NormalizeBase(values[name]);
    if (!base) {
      result.error = std::string("--") + name + " must be an http or https URL";
      return result;
    }
    *target = *base;
  }
  if (values.count("faq-link") && !values["faq-link"].empty()) {
    // Opened in the browser: an http or https page only.
    if (!engine::IsWebLink(values["faq-link"])) {
      result.error = "--faq-link must be an http or https URL";
      return result;
    }
    c.faqLink = values["faq-link"];
  }
  c.dataDir = values.count("data-dir") && !values["data-dir"].empty() ? values["data-dir"]
                                                                      : dirs.data.string();
  c.logFile = values.count("log-file") && !values["log-file"].empty()
                  ? std::filesystem::path(values["log-file"])
                  : dirs.state / "velmora.log";
  if (values.count("content")) c.contentDir = values["content"];
  if (values.count("lang")) c.lang = values["lang"];
  if (values.count("window") && !values["window"].empty()) {
    const std::string& w = values["window"];
    size_t x = w.find('x');
    // "540x960" splits at index 3 into "540" and "960". The limits are 90 to 16384 wide and 160 to
    // 16384 high; the lower ones also catch zero and negative sizes.
    if (x == std::string::npos || !ParseNumber(w.substr(0, x), c.windowWidth) ||
        !ParseNumber(w.substr(x + 1), c.windowHeight) || c.windowWidth < 90 ||
        c.windowHeight < 160 || c.windowWidth > 16384 || c.windowHeight > 16384) {
      result.error = "--window must look like 540x960";
      return result;
    }
  }

  if (values.count("fullscreen") && !values["fullscreen"].empty()) {
    const std::string& f = values["fullscreen"];
    if (f != "on" && f != "off") {
      result.error = "--fullscreen must be on or off";
      return result;
    }
    c.fullScreen = f == "on";
  }
  // Recorded even when no file was there to read.
  c.configFile = configFile;

  c.help = flags.count("help") > 0;
  c.headless = flags.count("headless") > 0;
  if (flags.count("screenshot")) c.screenshot = flags["screenshot"];
  // Has to come before the --autoplay-strict check, which accepts a contact sheet run only because
  // autoplay is already on here.
  if (flags.count("contact-sheet")) {
    c.contactSheet = flags["contact-sheet"];
    c.autoplay = true;
  }
  if (flags.count("frames") && (!ParseNumber(flags["frames"], c.frames) || c.frames < 1)) {
    result.error = "--frames must be a whole number of at least 1";
    return result;
  }
  if (flags.count("autoplay")) {
    c.autoplay = true;
    // A bare --autoplay carries the marker and leaves answers empty.
    if (flags["autoplay"] != "\x01") {
      auto answers = ParseAnswers(flags["autoplay"]);
      if (!answers) {
        result.error = "--autoplay takes answer numbers such as --autoplay=2,1,3";
        return result;
      }
      c.answers = *answers;
    }
  }
  c.autoplayStrict = flags.count("autoplay-strict") > 0;
  if (c.autoplayStrict && !c.autoplay) {
    result.error = "--autoplay-strict goes with --autoplay";
    return result;
  }
  if (flags.count("exit-on-scene")) c.exitOnScene = flags["exit-on-scene"];
  // Written as !(x > 0) rather than x <= 0 so that "nan", which from_chars can read as a double,
  // is refused too.
  if (flags.count("max-seconds") &&
      (!ParseNumber(flags["max-seconds"], c.maxSeconds) || !(c.maxSeconds > 0))) {
    result.error = "--max-seconds must be a positive number";
    return result;
  }
  // Headless, screenshot and contact sheet runs exclude one another; this check and the next cover
  // the three pairs.
  if ((c.headless || !c.screenshot.empty()) && !c.contactSheet.empty()) {
    result.error = "--contact-sheet goes with neither --headless nor --screenshot";
    return result;
  }
  if (c.headless && !c.screenshot.empty()) {
    result.error = "--headless and --screenshot do not go together";
    return result;
  }
  return result;
}

}  // namespace velmora
