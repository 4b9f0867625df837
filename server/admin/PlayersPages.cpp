// The players' pages: search, one player's file, and the actions on a player.
#include "server/Limits.h"
#include "server/Validate.h"
#include "server/admin/AuditLog.h"
#include "server/admin/Console.h"
#include "server/admin/Html.h"
#include "server/admin/PlayerFile.h"

namespace server::admin {

namespace {

// Bytes, not characters: a Hangul syllable takes three bytes in UTF-8, so a reason of 67 of them
// is 201 bytes and PlayerCoins refuses it, although the form's maxlength counts characters and
// lets it through.
constexpr size_t kMaxReasonBytes = 200;

// A valid uid may hold characters such as : and @, so it is encoded before it joins the query
// string.
std::string PlayerLink(const std::string& uid) {
  return "/admin/player?uid=" + UrlEncode(uid);
}

// Wraps a finished body in the console's frame, which takes the operator's name and the form token
// from the session. Refusals go through ErrorPage instead.
ConsoleReply Page(const std::string& title, const ConsoleSession& s, const Html& body) {
  ConsoleReply reply;
  reply.body = Document(title, s.operatorName, s.csrf, body);
  return reply;
}

// A search changes nothing, so it is a GET without a form token and its address can be reloaded or
// kept. The query is written back into the field for the operator to refine.
void SearchForm(Html& h, const std::string& query) {
  h << "<form method=\"get\" action=\"/admin/players\" class=\"box\"><label>Uid or name "
    << "<input type=\"text\" name=\"q\" value=\"" << query << "\" required></label>"
    << "<button type=\"submit\">Find</button></form>";
}

// A button that puts uid on a list or takes it off.
void ListButton(Html& h, const ConsoleSession& s, const std::string& uid, const char* list, bool on,
                const char* label, const char* back) {
  // Here on is the state the button asks for, not the present one: for a blocked player Summary
  // passes false with the label Unblock, and the form posts on=0. PlayerList reads these field
  // names, and BackTo reads back to choose the page shown afterwards.
  h << "<form method=\"post\" action=\"/admin/player/list\" class=\"inline\">";
  h.Csrf(s.csrf);
  h << "<input type=\"hidden\" name=\"uid\" value=\"" << uid << "\">"
    << "<input type=\"hidden\" name=\"list\" value=\"" << list << "\">"
    << "<input type=\"hidden\" name=\"on\" value=\"" << (on ? "1" : "0") << "\">"
    << "<input type=\"hidden\" name=\"back\" value=\"" << back << "\">"
    << "<button type=\"submit\">" << label << "</button></form>";
}

// The class follows the state as well as the text, so a set flag can be styled apart from a
// cleared one.
void Flag(Html& h, bool on, const char* yes, const char* no) {
  h << "<span class=\"flag" << (on ? " on" : "") << "\">" << (on ? yes : no) << "</span>";
}

void Summary(Html& h, const PlayerFile& f, const ConsoleSession& s) {
  const Player& p = f.player;
  h << "<table class=\"summary\"><tr><th>Uid</th><td id=\"uid\">" << p.uid << "</td></tr>"
    << "<tr><th>Name</th><td id=\"name\">" << p.lastName << "</td></tr>"
    << "<tr><th>Balance</th><td id=\"balance\">" << p.coins << "</td></tr>"
    << "<tr><th>Save slots</th><td>" << p.slots << "</td></tr>"
    << "<tr><th>Account</th><td>" << p.fuid << " " << (p.gid ? *p.gid : std::string())
    << "</td></tr>"
    << "<tr><th>App version</th><td>" << p.version << "</td></tr>"
    << "<tr><th>Since</th><td>" << p.createdAt << "</td></tr>"
    << "<tr><th>Standing</th><td id=\"standing\">";
  Flag(h, f.blocked, "blocked", "not blocked");
  h << " ";
  Flag(h, f.tester, "tester", "not a tester");
  h << " ";
  // Each button asks for the opposite of the flag shown beside it, so the label and the negated
  // flag have to change together.
  ListButton(h, s, p.uid, "blocked", !f.blocked, f.blocked ? "Unblock" : "Block", "player");
  ListButton(h, s, p.uid, "testers", !f.tester, f.tester ? "Remove from testers" : "Make tester",
             "player");
  h << "</td></tr></table>";

  // The amount is a positive number and the select carries the direction; PlayerCoins turns the
  // two into a signed change. It checks the bounds and the reason again, because a post need not
  // come from this form.
  h << "<form method=\"post\" action=\"/admin/player/coins\" class=\"box\" id=\"coins\">";
  h.Csrf(s.csrf);
  h << "<input type=\"hidden\" name=\"uid\" value=\"" << p.uid << "\">"
    << "<label><select name=\"direction\"><option value=\"grant\">Grant</option>"
    << "<option value=\"take\">Take</option></select></label>"
    << "<label><input type=\"number\" name=\"amount\" min=\"1\" max=\"" << kMaxCoins
    << "\" required> coins</label>"
    << "<label>Reason <input type=\"text\" name=\"reason\" maxlength=\"200\" required></label>"
    << "<button type=\"submit\">Apply</button></form>";
}

// Writes the player's history as one table per kind, in the order the rows arrive; an empty list
// leaves just its header row. Withdrawals come as a separate argument because the offerwall
// supplies them, not the player file.
void Sections(Html& h, const PlayerFile& f, const std::vector<Offerwall::Withdrawal>& withdrawals) {
  h << "<h2>Coin log</h2><table id=\"coin-log\"><tr><th>When</th><th>Change</th>"
    << "<th>Balance</th><th>Reason</th></tr>";
  for (const auto& c : f.coinLog) {
    // A negative number brings its own minus, so a sign is added just for gains: 12 shows as +12,
    // -12 as -12 and 0 as 0.
    h << "<tr><td>" << c.at << "</td><td class=\"num\">" << (c.delta > 0 ? "+" : "") << c.delta
      << "</td><td class=\"num\">" << c.balance << "</td><td>" << c.reason << "</td></tr>";
  }
  h << "</table><h2>Opened episodes</h2><table><tr><th>Story</th><th>Route</th><th>Episode</th>"
    << "<th>Language</th><th>When</th></tr>";
  for (const auto& e : f.opened) {
    h << "<tr><td>" << e.story << "</td><td>" << e.ch << "</td><td>" << e.ep << "</td><td>"
      << e.lang << "</td><td>" << e.at << "</td></tr>";
  }
  h << "</table><h2>Saves</h2><table><tr><th>Slot</th><th>Where</th><th>Line</th>"
    << "<th>Route</th><th>Place</th><th>Saved</th></tr>";
  for (const auto& r : f.saves) {
    // A negative slot index marks the automatic save, which has no number to show; slots from 0 up
    // are shown as stored.
    h << "<tr><td>" << (r.slotIndex < 0 ? std::string("auto") : std::to_string(r.slotIndex))
      << "</td><td>" << r.story << " " << r.ch << "/" << r.ep << " " << r.title << "</td><td>"
      << r.location << "</td><td>" << r.chName << "</td><td>" << r.curPlace << "</td><td>"
      << r.saveTime << "</td></tr>";
  }
  h << "</table><h2>Gallery</h2><table><tr><th>Route</th><th>Illustration</th><th>When</th></tr>";
  for (const auto& g : f.gallery) {
    h << "<tr><td>" << g.ch << "</td><td>" << g.name << "</td><td>" << g.at << "</td></tr>";
  }
  h << "</table><h2>Wardrobe</h2><table><tr><th>Character</th><th>Category</th><th>Item</th>"
    << "<th>Price</th><th>When</th></tr>";
  for (const auto& w : f.wardrobe) {
    h << "<tr><td>" << w.ch << "</td><td>" << w.category << "</td><td>" << w.item
      << "</td><td class=\"num\">" << w.price << "</td><td>" << w.at << "</td></tr>";
  }
  h << "</table><h2>Free rewards</h2><table><tr><th>App</th><th>Coins</th><th>When</th></tr>";
  for (const auto& r : f.rewards) {
    h << "<tr><td>" << r.item << "</td><td class=\"num\">" << r.coins << "</td><td>" << r.at
      << "</td></tr>";
  }
  h << "</table><h2>Offerwall withdrawals</h2><table><tr><th>Points</th><th>Description</th>"
    << "<th>State</th><th>When</th></tr>";
  for (const auto& w : withdrawals) {
    h << "<tr><td class=\"num\">" << static_cast<int64_t>(w.points) << "</td><td>" << w.description
      << "</td><td>" << w.state << "</td><td>" << w.at << "</td></tr>";
  }
  h << "</table>";
}

ConsoleReply BackTo(const ConsoleRequest& r, const std::string& uid) {
  // The parameter is compared with one word and never used as an address itself, so the redirect
  // stays inside the console. Any other value, or none, leads to the player's page, and uid must
  // already be valid for that link.
  return ConsoleReply::SeeOther(r.params.Get("back") == "lists" ? "/admin/lists" : PlayerLink(uid));
}

}  // namespace

ConsoleReply PlayersPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s) {
  // Trimming comes before the empty test, so a query of blanks shows the bare form, like a first
  // visit, instead of searching for spaces.
  std::string query(Trim(r.params.Get("q")));
  Html h;
  SearchForm(h, query);
  if (!query.empty()) {
    auto found = FindPlayers(parts.store, query, 50);
    if (found.empty()) {
      h << "<p class=\"muted\">No player has that uid or a name with it.</p>";
    } else {
      h << "<table id=\"found\"><tr><th>Uid</th><th>Name</th><th>Balance</th><th>Since</th></tr>";
      for (const auto& p : found) {
        h << "<tr><td><a href=\"" << PlayerLink(p.uid) << "\">" << p.uid << "</a></td><td>"
          << p.lastName << "</td><td class=\"num\">" << p.coins << "</td><td>" << p.createdAt
          << "</td></tr>";
      }
      h << "</table>";
    }
  }
  return Page("Players", s, h);
}

ConsoleReply PlayerPage(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s) {
  std::string uid = r.params.Get("uid");
  // The store is asked only for a well-formed uid. A malformed uid and an unknown one both end as
  // an empty file and get the same 404.
  auto file = IsValidUid(uid) ? ReadPlayerFile(parts.store, uid) : std::nullopt;
  if (!file) return ErrorPage(404, "No player has the uid " + uid + ".", s, "/admin/players");
  Html h;
  Summary(h, *file, s);
  Sections(h, *file, parts.offerwall.Withdrawals(uid));
  return Page("Player " + file->player.lastName, s, h);
}

// Checks the whole form first, then lets the store change the balance and write the audit row
// through a callback, and counts the metrics last. A refusal at any step returns an error page
// before the later steps run.
ConsoleReply PlayerCoins(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s) {
  std::string uid = r.params.Get("uid");
  std::string direction = r.params.Get("direction");
  // Empty unless the text is a number from 1 to kMaxCoins. The sign is never taken from the form,
  // and negating a value in this range cannot overflow.
  auto amount = ParseInt(r.params.Get("amount"), 1, kMaxCoins);
  std::string reason(Trim(r.params.Get("reason")));
  // Worked out before the checks so that the error pages and the final redirect share one target;
  // a uid that fails validation falls back to the search page.
  std::string back = IsValidUid(uid) ? PlayerLink(uid) : "/admin/players";
  if (!IsValidUid(uid) || (direction != "grant" && direction != "take") || !amount) {
    return ErrorPage(400, "Give a number of coins from 1 to " + std::to_string(kMaxCoins) + ".", s,
                     back);
  }
  // Control characters are refused to keep the reason on one line, since it goes into both the
  // coin log and the audit log.
  if (reason.empty() || !IsCleanText(reason, kMaxReasonBytes, ControlChars::Refused)) {
    return ErrorPage(400, "Give a reason of one line (at most 200 bytes).", s, back);
  }
  bool grant = direction == "grant";
  // An amount of 30 becomes 30 for a grant and -30 for a take.
  int64_t delta = grant ? *amount : -*amount;
  // The coin log's reason names the operator, while the audit row keeps the name and the bare
  // reason in separate fields. The callback writes that row over the connection GrantCoins hands
  // it, with the balances from before and after the change. It captures locals by reference, so it
  // must run before this method returns.
  WriteResult result = parts.store.GrantCoins(
      uid, delta, "operator " + s.operatorName + ": " + reason,
      [&](Connection& conn, int64_t before, int64_t after) {
        RecordAudit(conn, {0, "", s.operatorName, grant ? "grant coins" : "take coins", uid,
                           std::to_string(before), std::to_string(after), reason});
      });
  if (result == WriteResult::NoPlayer) return ErrorPage(404, "No player has that uid.", s, back);
  // With a balance of 10, taking 30 would lead to -20, so the change is refused as a conflict with
  // the present balance rather than as a malformed form.
  if (result == WriteResult::Refused) {
    return ErrorPage(
        409, "Not done: the balance would leave 0 to " + std::to_string(kMaxCoins) + ".", s, back);
  }
  // Reached only after both refusals have returned, so a change that was not made is not counted.
  // Takes have a counter of their own and pass the positive amount, not delta.
  if (grant) {
    parts.metrics.CountCoinsGranted("operator", *amount);
  } else {
    parts.metrics.CountCoinsTaken(*amount);
  }
  // Redirecting after the post means that reloading the player's page does not apply the coins a
  // second time.
  return ConsoleReply::SeeOther(back);
}

// Serves the buttons of ListButton and the add forms of ListsPage alike; both post uid, list, on
// and back.
ConsoleReply PlayerList(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s) {
  // Trimmed because on the lists page the uid is typed or pasted by hand.
  std::string uid(Trim(r.params.Get("uid")));
  std::string list = r.params.Get("list");
  // Anything but 1, a missing field included, means removal.
  bool on = r.params.Get("on") == "1";
  if (!IsValidUid(uid) || (list != "blocked" && list != "testers")) {
    return ErrorPage(400, "Not a valid uid: letters, digits and . _ - : @, at most 128.", s,
                     r.params.Get("back") == "lists" ? "/admin/lists" : "/admin/players");
  }
  // The check above left two possible names, so not blocked means testers from here on.
  bool blocked = list == "blocked";
  UidList which = blocked ? UidList::Blocked : UidList::Testers;
  const char* yes = blocked ? "blocked" : "tester";
  const char* no = blocked ? "not blocked" : "not a tester";
  const char* action = blocked ? (on ? "block" : "unblock") : (on ? "add tester" : "remove tester");
  // One callback serves adding and removing: the store reports membership before and after, and
  // the row words it for the chosen list, such as "not blocked" to "blocked".
  auto witness = [&](Connection& conn, bool wasIn, bool isIn) {
    RecordAudit(conn, {0, "", s.operatorName, action, uid, wasIn ? yes : no, isIn ? yes : no, ""});
  };
  if (on) {
    parts.store.AddToList(which, uid, witness);
  } else {
    parts.store.RemoveFromList(which, uid, witness);
  }
  return BackTo(r, uid);
}

ConsoleReply ListsPage(ConsoleParts& parts, const ConsoleRequest&, const ConsoleSession& s) {
  Html h;
  h << "<p class=\"muted\">The game's boot refuses a blocked uid; a tester's uid gets the test "
       "assets, scripts and wardrobe. A uid may be listed before it has a player.</p>";
  // Ties together what one list is called in each place: list must be a name PlayerList accepts,
  // and which must be the same list in the store, or the buttons would change another list than
  // the one shown.
  struct Section {
    const char* title;
    const char* list;
    UidList which;
    const char* remove;
  };
  for (const Section& section : {Section{"Blocked", "blocked", UidList::Blocked, "Unblock"},
                                 Section{"Testers", "testers", UidList::Testers, "Remove"}}) {
    h << "<h2>" << section.title << "</h2><table id=\"list-" << section.list
      << "\"><tr><th>Uid</th><th></th></tr>";
    for (const auto& uid : parts.store.ListUids(section.which)) {
      // A uid listed ahead of its player still gets a link; it leads to the 404 of PlayerPage
      // until the player exists.
      h << "<tr><td><a href=\"" << PlayerLink(uid) << "\">" << uid << "</a></td><td>";
      // Every uid in this table is on the list, so the button always asks for removal, and "lists"
      // brings the operator back here.
      ListButton(h, s, uid, section.list, false, section.remove, "lists");
      h << "</td></tr>";
    }
    // Posts the same fields as ListButton, but with a visible uid field and on fixed to 1.
    h << "</table><form method=\"post\" action=\"/admin/player/list\" class=\"box\" id=\"add-"
      << section.list << "\">";
    h.Csrf(s.csrf);
    h << "<input type=\"hidden\" name=\"list\" value=\"" << section.list << "\">"
      << "<input type=\"hidden\" name=\"on\" value=\"1\">"
      << "<input type=\"hidden\" name=\"back\" value=\"lists\">"
      << "<label>Uid <input type=\"text\" name=\"uid\" required></label>"
      << "<button type=\"submit\">Add</button></form>";
  }
  return Page("Blocked and testers", s, h);
}

}  // namespace server::admin
