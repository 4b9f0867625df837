/*
 * Turns the command line into a running server or a single administrative action on the database.
 * RunCli parses the arguments, merges in a config file, and passes the result to Serve, Admin or
 * OperatorCommand by command name. Serve blocks until a signal sets the shared stop flag; the
 * other two check their arguments, open the store, act once and return. Exit codes are shared: 0
 * for success, 1 when the work could not be done, 2 when the input was wrong. Normal output goes
 * to out, complaints and prompts to err.
 */
#include "server/Cli.h"

#include <sys/resource.h>

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <istream>
#include <map>
#include <ostream>
#include <thread>

#include "server/ConfigFile.h"
#include "server/Database.h"
#include "server/Limits.h"
#include "server/PlayFiles.h"
#include "server/Printable.h"
#include "server/Server.h"
#include "server/Validate.h"
#include "server/admin/Operators.h"

namespace server {

namespace {

// Set by the signal handler and polled by Serve. Nothing sets it back to false, so a later Serve
// in the same process would stop at once.
std::atomic<bool> stopRequested{false};

// Does no more than set the flag, since little else may be done inside a signal handler; Serve
// does the actual stopping.
void OnSignal(int) {
  stopRequested = true;
}

// Goes to out for help and to err after a usage mistake. A new valued option has to be added here,
// in the list in Parse and, if a config file may set it, in the map there.
const char* kUsage =
    "usage:\n"
    "  velmora-server [serve] --content DIR [--db FILE|URL] [--port N] [--host ADDR]\n"
    "                 [--asset-url URL] [--public-url URL] [--update VERSION]\n"
    "                 [--refund-after SECONDS] [--admin-port N] [--admin-host ADDR]\n"
    "                 [--play DIR] [--quiet] [--config FILE]\n"
    "  velmora-server grant-coins [--db FILE] UID N\n"
    "  velmora-server block [--db FILE] UID\n"
    "  velmora-server unblock [--db FILE] UID\n"
    "  velmora-server add-tester [--db FILE] UID\n"
    "  velmora-server remove-tester [--db FILE] UID\n"
    "  velmora-server show-player [--db FILE] UID\n"
    "  velmora-server add-operator [--db FILE] NAME\n"
    "  velmora-server remove-operator [--db FILE] NAME\n"
    "An admin command refuses a database file that does not exist (a mistyped --db); with\n"
    "--create it makes a new, empty one.\n"
    "The database defaults to velmora.db in the working folder; a postgresql:// URL\n"
    "(e.g. postgresql:///velmora?host=/run/postgresql) puts it on PostgreSQL, shared by any\n"
    "number of server processes. serve writes one access log line per request on stderr\n"
    "(--quiet: none), gives back a spend that no purchase claimed within --refund-after\n"
    "seconds (600), and on SIGTERM or SIGINT stops taking connections, finishes the\n"
    "requests under way and exits. --admin-port serves the operators' console (/admin/)\n"
    "and the metrics (/metrics) on a port of their own, on 127.0.0.1 unless --admin-host\n"
    "says otherwise; add-operator asks for the new operator's password on the terminal (or\n"
    "reads one line from standard input). Every command also takes --config FILE: lines of\n"
    "\"name = value\" with the option names (content, db, port, host, asset-url, public-url,\n"
    "update, refund-after, admin-port, admin-host, play, quiet = true); options on the\n"
    "command line win. --public-url is the base the clients reach this server at\n"
    "(http://HOST:PORT), used for the URLs replies carry; by default the listening address.\n"
    "--play DIR serves the game for the browser (scripts/web builds it in build/web/play)\n"
    "under /play/.\n";

// Keys of both option maps keep their leading "--", so Option can look up one name in either. When
// error is not empty, the other members may be half filled and must not be used.
struct Parsed {
  std::string command = "serve";
  std::map<std::string, std::string> options;      // from the command line
  std::map<std::string, std::string> fileOptions;  // from --config FILE
  std::vector<std::string> positional;
  bool quiet = false;
  bool create = false;  // an admin command may make a new database
  std::string error;
};

// Reads the arguments from left to right, then the config file if one was named. The first mistake
// ends the parse with error set.
Parsed Parse(const std::vector<std::string>& args) {
  Parsed p;
  size_t i = 0;
  // Only a first argument without "--" is the command: "--port 9000" alone leaves the command at
  // serve and i at 0.
  if (!args.empty() && args[0].rfind("--", 0) != 0) p.command = args[i++];
  static const char* valued[] = {"--content",      "--db",         "--port",       "--host",
                                 "--asset-url",    "--public-url", "--update",     "--config",
                                 "--refund-after", "--admin-port", "--admin-host", "--play"};
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--create") {
      p.create = true;
      continue;
    }
    if (a == "--quiet" || a == "--log") {  // --log: the access log, now on by default
      // The later of the two flags wins.
      p.quiet = a == "--quiet";
      continue;
    }
    bool known = false;
    // The whole argument must equal the name, so a value is given as "--port 9000"; "--port=9000"
    // ends as an unknown option.
    for (const char* name : valued) known = known || a == name;
    if (known) {
      if (i + 1 >= args.size()) {
        p.error = a + " needs a value";
        return p;
      }
      // Takes the next argument as it stands, even if it begins with "--". When an option is
      // repeated, the last value stays.
      p.options[a] = args[++i];
    } else if (a.rfind("--", 0) == 0 && a != "--") {
      p.error = "unknown option " + a;
      return p;
    } else {
      // A single dash does not make an option, so in "grant-coins UID -5" the "-5" arrives here
      // and can be parsed as a negative amount.
      p.positional.push_back(a);
    }
  }
  // Done after the loop, so it makes no difference where --config stands among the arguments.
  if (auto config = p.options.find("--config"); config != p.options.end()) {
    // name -> whether it takes a value
    static const std::map<std::string, bool> known = {
        {"content", true},   {"db", true},         {"port", true},       {"host", true},
        {"asset-url", true}, {"public-url", true}, {"update", true},     {"refund-after", true},
        {"quiet", false},    {"admin-port", true}, {"admin-host", true}, {"play", true}};
    ConfigFile file = ReadConfigFile(config->second, known);
    if (!file.error.empty()) {
      p.error = file.error;
      return p;
    }
    for (const auto& [name, value] : file.values) {
      if (name == "quiet") {
        if (value != "true" && value != "false") {
          p.error = config->second + ": quiet is true or false";
          return p;
        }
        p.quiet = p.quiet || value == "true";
      } else {
        // The file writes "port" where the command line has "--port"; the prefix makes the keys
        // alike. The values stay in their own map so that Option can rank them below the command
        // line.
        p.fileOptions["--" + name] = value;
      }
    }
    // Admin and OperatorCommand accept no option but --db and count what is left in this map, so
    // --config has to go. Erasing also ends the iterator's life, so it comes after the last use of
    // config.
    p.options.erase("--config");
  }
  return p;
}

// The command line's value, else the config file's, else fallback.
std::string Option(const Parsed& p, const std::string& name, const std::string& fallback) {
  // An option given with an empty value still counts as given and hides both the file's value and
  // the fallback.
  if (auto it = p.options.find(name); it != p.options.end()) return it->second;
  if (auto it = p.fileOptions.find(name); it != p.fileOptions.end()) return it->second;
  return fallback;
}

// Every open connection takes a descriptor: the usual soft limit of 1024 would refuse a crowd
// of them (and the database files with them) long before the workers run out.
void TakeEveryOpenFileAllowed(std::ostream& err) {
  rlimit limit{};
  // Nothing to do when the limit cannot be read or the soft limit already equals the hard one.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  const rlim_t wanted = limit.rlim_max;
  limit.rlim_cur = wanted;
  // A failure is only reported; the server still starts with the old limit.
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
    err << "velmora-server: cannot raise the open-file limit to " << wanted << "\n";
}

// Returns 2 for bad options, 1 when the server cannot start, and 0 after a requested stop.
int Serve(const Parsed& p, std::ostream& out, std::ostream& err) {
  Config config;
  config.contentDir = Option(p, "--content", "");
  config.dbPath = Option(p, "--db", "velmora.db");
  config.host = Option(p, "--host", "127.0.0.1");
  config.assetUrl = Option(p, "--asset-url", "");
  config.publicUrl = Option(p, "--public-url", "");
  config.update = Option(p, "--update", "");
  config.playDir = Option(p, "--play", "");
  if (!p.quiet) {
    // With --quiet the callback stays unset.
    config.accessLog = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  }
  config.journalCapacity = 1000;  // a long run keeps only the newest requests
  // The upper bound is 30 days, 2592000 seconds. Text that is no number in range leaves refund
  // empty and ends in the usage message below.
  auto refund = ParseInt(Option(p, "--refund-after", "600"), 0, 86400 * 30);
  if (refund) config.unclaimedSpendRefund = std::chrono::seconds(*refund);
  auto port = ParseInt(Option(p, "--port", "8080"), 0, 65535);
  // Serve takes no positional arguments, so a stray word is refused, not ignored. Port 0 passes
  // the range check.
  if (config.contentDir.empty() || !port || !refund || !p.positional.empty()) {
    err << kUsage;
    return 2;
  }
  config.port = static_cast<int>(*port);
  // Without this option the Config defaults for the admin port and host stay untouched, and
  // --admin-host alone has no effect.
  std::string adminPort = Option(p, "--admin-port", "");
  if (!adminPort.empty()) {
    auto parsed = ParseInt(adminPort, 0, 65535);
    if (!parsed) {
      err << "velmora-server: --admin-port is a port number\n";
      return 2;
    }
    config.adminPort = static_cast<int>(*parsed);
    config.adminHost = Option(p, "--admin-host", "127.0.0.1");
  }
  // Comes before the server is built and started, so the raised limit already holds when
  // connections arrive.
  TakeEveryOpenFileAllowed(err);
  Server srv(config);
  if (!srv.Start()) {
    err << "velmora-server: " << srv.Error() << "\n";
    return 1;
  }
  out << "velmora-server listening on " << srv.BaseUrl() << "\n"
      << "  game API:    " << srv.ApiUrl() << "\n"
      << "  assets:      " << srv.AssetUrl() << "\n"
      << "  sister API:  " << srv.SisterUrl() << "quenwick/api/get_freecoin.php\n";
  if (!config.playDir.empty()) out << "  play:        " << srv.BaseUrl() << kPlayPath << "\n";
  if (srv.AdminPort() >= 0) {
    // The 7 characters cut off below are the length of "/admin/", which leaves the base that
    // "/metrics" is added to. A change to the console's path must change this number too.
    std::string admin = srv.AdminUrl();
    out << "  console:     " << admin << "\n"
        << "  metrics:     " << admin.substr(0, admin.size() - 7) << "/metrics\n";
  }
  // The loop below may wait for days, so without the flush a reader on a pipe might not see the
  // addresses.
  out.flush();
  // Installed only after a successful start; until then a signal ends the process in the default
  // way.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Runs on this thread once the loop sees the flag, up to about 100 ms after the signal.
  srv.Stop();
  out << "velmora-server stopped\n";
  return 0;
}

// One admin command on an open store.
int RunAdmin(Store& store, const Parsed& p, std::ostream& out, std::ostream& err) {
  // Admin has already checked the number of arguments and the uid, so indexing is in range here,
  // including positional[1] for grant-coins.
  const std::string& uid = p.positional[0];
  if (p.command == "grant-coins") {
    // A negative amount takes coins away.
    auto amount = ParseInt(p.positional[1], -kMaxCoins, kMaxCoins);
    if (!amount) {
      err << "velmora-server: not a whole number of coins: " << Printable(p.positional[1]) << "\n";
      return 2;
    }
    switch (store.GrantCoins(uid, *amount, "admin grant")) {
      case WriteResult::Ok:
        out << uid << ": " << *store.Coins(uid) << " coins\n";
        return 0;
      case WriteResult::NoPlayer:
        err << "velmora-server: no player " << uid << "\n";
        return 1;
      case WriteResult::Refused:
        err << "velmora-server: the balance of " << uid << " would leave 0 to " << kMaxCoins
            << "\n";
        return 1;
    }
    // Reached for any result without a case above, which then counts as a failure.
    return 1;
  }
  if (p.command == "show-player") {
    auto text = store.Describe(uid);
    if (!text) {
      err << "velmora-server: no player " << uid << "\n";
      return 1;
    }
    out << *text;
    return 0;
  }
  // Two choices cover the four list commands: "unblock" gives Blocked and no add, "add-tester"
  // gives Testers and add. Any other command would land on the tester list, so a new one needs its
  // branch above this line.
  UidList list =
      p.command == "block" || p.command == "unblock" ? UidList::Blocked : UidList::Testers;
  bool add = p.command == "block" || p.command == "add-tester";
  if (add) {
    store.AddToList(list, uid);
  } else {
    store.RemoveFromList(list, uid);
  }
  out << uid << (add ? " added to the " : " removed from the ")
      << (list == UidList::Blocked ? "blocked" : "tester") << " list\n";
  return 0;
}

// The database an admin command works on; nothing (after saying why) when it cannot open, or
// when a file database is missing and --create was not given.
std::unique_ptr<Store> OpenForCommand(const Parsed& p, std::ostream& err) {
  std::string location = Option(p, "--db", "velmora.db");
  std::error_code ec;
  // The form of exists with an error code does not throw; a path that cannot be examined counts as
  // missing. A PostgreSQL location is not a file and skips the test.
  if (!IsPostgresLocation(location) && !std::filesystem::exists(location, ec) && !p.create) {
    err << "velmora-server: no database at " << Printable(location)
        << " (--create makes a new one)\n";
    return nullptr;
  }
  auto opened = Store::Open(location);
  if (!opened) {
    err << "velmora-server: " << opened.error() << "\n";
    return nullptr;
  }
  // Hands the store over to the caller, who closes it by letting the pointer go.
  return std::move(*opened);
}

// A password typed on the terminal without echo, twice; or one line of standard input when it
// is not a terminal (a script's). Nothing when the two differ or the input ends.
std::optional<std::string> ReadPassword(std::istream& in, std::ostream& err,
                                        const std::string& name) {
  // Echo may be changed only when the input really is the process's terminal. A stream passed in
  // by a caller is read as plain input, even if standard input is a terminal.
  bool terminal = &in == &std::cin && isatty(STDIN_FILENO) == 1;
  auto line = [&](const char* prompt) -> std::optional<std::string> {
    termios old{};
    if (terminal) {
      err << prompt << std::flush;
      // The old settings are saved first, so that exactly these can be put back after the read.
      tcgetattr(STDIN_FILENO, &old);
      termios quiet = old;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string text;
    // The outcome is kept, not acted on at once, because returning here would leave the terminal
    // without echo.
    bool ok = static_cast<bool>(std::getline(in, text));
    if (terminal) {
      tcsetattr(STDIN_FILENO, TCSANOW, &old);
      // The user's Enter was not echoed, so the line break is written here.
      err << "\n";
    }
    if (!ok) return std::nullopt;
    // Input with CRLF line ends leaves a "\r" that would otherwise become part of the password.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
  };
  auto first = line(("Password for " + name + ": ").c_str());
  // A script's single line is final; only a person typing blind is asked twice.
  if (!first || !terminal) return first;
  auto again = line("The same password again: ");
  if (!again || *again != *first) {
    err << "velmora-server: the two passwords differ\n";
    return std::nullopt;
  }
  return first;
}

// Adds or removes a console operator. Like Admin, it checks the arguments before it touches the
// database.
int OperatorCommand(const Parsed& p, std::istream& in, std::ostream& out, std::ostream& err) {
  // The map may hold --db and nothing else: with --port alone the size is 1 but 0 is expected, so
  // the command is refused. Options from a config file are not counted, so one file can serve all
  // commands.
  bool onlyDb = p.options.size() == (p.options.count("--db") != 0 ? 1u : 0u);
  if (p.positional.size() != 1 || !onlyDb) {
    err << kUsage;
    return 2;
  }
  const std::string& name = p.positional[0];
  if (!admin::IsValidOperatorName(name)) {
    err << "velmora-server: an operator's name is 1 to 32 letters, digits, '.', '_' or '-'\n";
    return 2;
  }
  // Opened before the password is asked for, so a wrong --db shows up before anyone types.
  auto store = OpenForCommand(p, err);
  if (!store) return 1;
  admin::Operators operators(store->database());
  const std::string by = "(command line)";
  try {
    if (p.command == "remove-operator") {
      if (!operators.Remove(name, by)) {
        err << "velmora-server: no operator " << name << "\n";
        return 1;
      }
      out << "operator " << name << " removed\n";
      return 0;
    }
    // The reason has already been written to err where there is one; an ended input gives nothing
    // but the exit code.
    auto password = ReadPassword(in, err, name);
    if (!password) return 1;
    switch (operators.Add(name, *password, by)) {
      case admin::Operators::Added::Ok:
        out << "operator " << name << " added\n";
        return 0;
      case admin::Operators::Added::Exists:
        err << "velmora-server: an operator " << name << " exists already\n";
        return 1;
      case admin::Operators::Added::Invalid:
        err << "velmora-server: a password is 10 to 256 bytes\n";
        return 2;
    }
  } catch (const StorageError& e) {
    // Goes on to the return of 1 below, the same code Admin gives for a database error.
    err << "velmora-server: database error: " << e.what() << "\n";
  }
  return 1;
}

int Admin(const Parsed& p, std::ostream& out, std::ostream& err) {
  // grant-coins takes a uid and an amount, the other commands a uid alone.
  size_t wanted = p.command == "grant-coins" ? 2 : 1;
  bool onlyDb = p.options.size() == (p.options.count("--db") != 0 ? 1u : 0u);
  if (p.positional.size() != wanted || !onlyDb) {
    err << kUsage;
    return 2;
  }
  const std::string& uid = p.positional[0];
  // Checked before the store is opened, so with --create a mistyped uid does not leave a new
  // database behind.
  if (!IsValidUid(uid)) {
    err << "velmora-server: not a valid uid: " << Printable(uid) << "\n";
    return 2;
  }
  auto store = OpenForCommand(p, err);
  if (!store) return 1;
  // A StorageError from any command in RunAdmin ends here as a message and exit code 1, not as an
  // uncaught exception.
  try {
    return RunAdmin(*store, p, out, err);
  } catch (const StorageError& e) {
    err << "velmora-server: database error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

// The form for ordinary use, reading from the process's own standard input.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunCli(args, std::cin, out, err);
}

// Takes the input stream as an argument, so a caller can supply the password line; only the
// operator commands read from it.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
  Parsed p = Parse(args);
  // Tested before the command, because after a mistake the parse stopped early and the rest of p
  // is incomplete.
  if (!p.error.empty()) {
    err << "velmora-server: " << Printable(p.error) << "\n" << kUsage;
    return 2;
  }
  if (p.command == "serve") return Serve(p, out, err);
  // These names must match the ones RunAdmin tells apart, since it has no branch for an unknown
  // command.
  if (p.command == "grant-coins" || p.command == "block" || p.command == "unblock" ||
      p.command == "add-tester" || p.command == "remove-tester" || p.command == "show-player") {
    return Admin(p, out, err);
  }
  if (p.command == "add-operator" || p.command == "remove-operator") {
    return OperatorCommand(p, in, out, err);
  }
  if (p.command == "help" || p.command == "--help") {
    out << kUsage;
    return 0;
  }
  err << "velmora-server: unknown command " << Printable(p.command) << "\n" << kUsage;
  return 2;
}

}  // namespace server
