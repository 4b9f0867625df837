// The notices page: the notice text, the news (banner list, or "없다") and the update version.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/Validate.h"
#include "server/admin/Console.h"
#include "server/admin/Html.h"

namespace server::admin {

namespace {

// Writes a field the browser sends back without showing it. BannerForm uses it for the index and
// note pair, and NoticesPage for the news switch.
void Hidden(Html& h, const char* name, const std::string& value) {
  h << "<input type=\"hidden\" name=\"" << name << "\" value=\"" << value << "\">";
}

// Opens a form and leaves it open: the caller adds its own fields and the button and must write
// the closing form tag. The index counts from 0, and the note travels with it so that the board
// can tell whether the same banner still stands at that place.
void BannerForm(Html& h, const ConsoleSession& s, const char* action, size_t index,
                const std::string& note) {
  h << "<form method=\"post\" action=\"" << action << "\" class=\"inline\">";
  h.Csrf(s.csrf);
  Hidden(h, "index", std::to_string(index));
  Hidden(h, "note", note);
}

// Writes one row per banner, each with its own small forms for the link, the moves and the
// removal. The first column counts from 1 while the forms post the index from 0, so the third
// banner shows 3 and posts 2.
void BannerRows(Html& h, const ConsoleSession& s, const std::vector<NewsItem>& banners) {
  h << "<table id=\"banners\"><tr><th>#</th><th>Picture</th><th>Link</th><th></th></tr>";
  for (size_t i = 0; i < banners.size(); ++i) {
    const NewsItem& b = banners[i];
    h << "<tr><td>" << i + 1 << "</td><td><img class=\"banner\" alt=\"" << b.note
      << "\" src=\"/admin/banner-picture?name=" << UrlEncode(b.note) << "\"><br><span>" << b.note
      << "</span></td><td>";
    BannerForm(h, s, "/admin/banners/link", i, b.note);
    h << "<input type=\"text\" name=\"link\" size=\"40\" value=\"" << b.content << "\" required>"
      << "<button type=\"submit\">Save link</button></form></td><td>";
    // The first banner gets no Up button and the last no Down button, so a list of one shows
    // neither.
    if (i > 0) {
      BannerForm(h, s, "/admin/banners/move", i, b.note);
      h << "<input type=\"hidden\" name=\"dir\" value=\"up\"><button type=\"submit\">Up</button>"
        << "</form>";
    }
    if (i + 1 < banners.size()) {
      BannerForm(h, s, "/admin/banners/move", i, b.note);
      h << "<input type=\"hidden\" name=\"dir\" value=\"down\">"
        << "<button type=\"submit\">Down</button></form>";
    }
    BannerForm(h, s, "/admin/banners/remove", i, b.note);
    h << "<button type=\"submit\">Remove</button></form></td></tr>";
  }
  h << "</table>";
}

// An empty result makes NoticesAction skip every edit of an existing banner, and the request ends
// in the 400 page.
std::optional<size_t> IndexParam(const ConsoleRequest& r) {
  auto index = ParseInt(r.params.Get("index"), 0, 1000);
  if (!index) return std::nullopt;
  return static_cast<size_t>(*index);
}

}  // namespace

ConsoleReply NoticesPage(ConsoleParts& parts, const ConsoleRequest&, const ConsoleSession& s) {
  NoticeBoard& board = parts.notices;
  Html h;
  h << "<h2>Notice</h2><p class=\"muted\">What getNotice answers.</p>"
    << "<form method=\"post\" action=\"/admin/notices/notice\" class=\"box\" id=\"notice\">";
  h.Csrf(s.csrf);
  // maxlength counts characters, while the refusal in NoticesAction speaks of bytes: 3000 Hangul
  // syllables fit the field but take 9000 bytes in UTF-8.
  h << "<textarea name=\"text\" maxlength=\"8000\">" << board.Notice() << "</textarea>"
    << "<button type=\"submit\">Save notice</button></form>";

  // The switch and the list are separate values. With the switch on and an empty list the state
  // line still says there is no news, and with it off the banners stay listed below for editing.
  bool shown = board.NewsShown();
  auto banners = board.Banners();
  h << "<h2>News</h2><p id=\"news-state\">getNews answers: "
    << (shown && !banners.empty() ? "the banners below" : "\"없다\" (no news)") << "</p>"
    << "<form method=\"post\" action=\"/admin/notices/news\" class=\"box\">";
  h.Csrf(s.csrf);
  // Carries the state to change to, not the present one: while the news is shown it posts "0".
  // Sending the form twice therefore sets the same state again instead of switching back.
  Hidden(h, "shown", shown ? "0" : "1");
  h << "<button type=\"submit\">" << (shown ? "Show no news (\"없다\")" : "Show the banners")
    << "</button></form>";
  BannerRows(h, s, banners);
  // The multipart encoding is what makes the browser send the bytes of the file; NoticesAction
  // takes the picture from the raw request and the link from the parameters.
  h << "<form method=\"post\" action=\"/admin/banners/add\" enctype=\"multipart/form-data\" "
       "class=\"box\" id=\"add-banner\">";
  h.Csrf(s.csrf);
  h << "<label>Picture (PNG or JPEG, at most "
    << static_cast<int64_t>(NoticeBoard::kMaxPictureBytes / 1024)
    << " KiB) <input type=\"file\" name=\"picture\" accept=\"image/png,image/jpeg\" required>"
       "</label><label>Link <input type=\"text\" name=\"link\" size=\"40\" "
       "placeholder=\"https://\" required></label><button type=\"submit\">Add banner</button>"
       "</form>";

  h << "<h2>Update version</h2><p class=\"muted\">What init.php answers: an app older than this "
       "asks its player to update.</p>"
    << "<form method=\"post\" action=\"/admin/notices/update\" class=\"box\" id=\"update\">";
  h.Csrf(s.csrf);
  h << "<label>Version <input type=\"text\" name=\"version\" value=\"" << board.Update()
    << "\" required></label><button type=\"submit\">Save version</button></form>";
  ConsoleReply reply;
  reply.body = Document("Notices", s.operatorName, s.csrf, h);
  return reply;
}

// Picks the edit by path. Each branch sets done, and those that can fail also prepare a refusal
// text, which is used only when done is still false at the end.
ConsoleReply NoticesAction(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s) {
  NoticeBoard& board = parts.notices;
  const std::string& path = r.path;
  const std::string& by = s.operatorName;
  const std::string back = "/admin/notices";
  bool done = false;
  std::string refusal;
  if (path == "/admin/notices/notice") {
    // Browsers send a textarea's line breaks as CR LF; the game's notice keeps LF.
    std::string text;
    // Drops every CR, so "a\r\nb" becomes "a\nb". This happens before SetNotice sees the text, so
    // a line break counts there as one byte, not two.
    for (char c : r.params.Get("text")) {
      if (c != '\r') text += c;
    }
    done = board.SetNotice(by, text);
    refusal = "A notice is UTF-8 text of at most 8000 bytes.";
  } else if (path == "/admin/notices/update") {
    done = board.SetUpdate(by, std::string(Trim(r.params.Get("version"))));
    refusal = "A version is a decimal number such as 1.6.";
  } else if (path == "/admin/notices/news") {
    // Any value but "1" hides the news. SetNewsShown reports no result, so this branch has no
    // refusal.
    board.SetNewsShown(by, r.params.Get("shown") == "1");
    done = true;
  } else if (path == "/admin/banners/add") {
    // Without a file the bytes stay empty, and AddBanner refuses them like any other data that is
    // no picture. It returns the new picture's name, so an empty string means failure.
    bool has = r.raw.has_file("picture");
    std::string bytes = has ? r.raw.get_file_value("picture").content : std::string();
    done = !board.AddBanner(by, bytes, std::string(Trim(r.params.Get("link")))).empty();
    refusal = "A banner needs a PNG or JPEG picture of at most " +
              std::to_string(NoticeBoard::kMaxPictureBytes / 1024) +
              " KiB and an http or https link.";
  } else {
    // The edits of an existing banner share the index, the note and this refusal. A path that
    // matches none of them also lands here, leaves done false and gets the 400 page.
    auto index = IndexParam(r);
    std::string note = r.params.Get("note");
    refusal = "That banner is not there any more: the list changed meanwhile.";
    if (index && path == "/admin/banners/move") {
      // Any direction but "up" moves the banner down.
      done = board.MoveBanner(by, *index, note, r.params.Get("dir") == "up");
    } else if (index && path == "/admin/banners/link") {
      std::string link(Trim(r.params.Get("link")));
      done = board.SetBannerLink(by, *index, note, link);
      // SetBannerLink answers false both for a bad link and for a banner that is gone, so the link
      // is tested again here to choose the message.
      if (!IsBannerLink(link)) refusal = "A link starts with http:// or https://.";
    } else if (index && path == "/admin/banners/remove") {
      done = board.RemoveBanner(by, *index, note);
    }
  }
  if (!done) return ErrorPage(400, refusal, s, back);
  // Answering with a redirect makes the browser load the page anew, so reloading it does not send
  // the edit a second time.
  return ConsoleReply::SeeOther(back);
}

// Looks for uploads in the database and for other names in the asset tree. An upload name without
// a stored picture does not fall back to a file but ends in the 404 page. The plain name check has
// to come before the path is built, since joining an absolute name would discard the directories
// before it.
ConsoleReply BannerPicture(ConsoleParts& parts, const ConsoleRequest& r, const ConsoleSession& s) {
  std::string name = r.params.Get("name");
  ConsoleReply reply;
  if (NoticeBoard::IsUploadName(name)) {
    if (auto picture = parts.notices.UploadedPicture(name)) {
      reply.body = std::move(picture->bytes);
      reply.contentType = picture->type;
      return reply;
    }
  } else if (IsPlainFileName(name)) {
    // A banner of the content: its picture is a file of the asset tree.
    std::ifstream file(std::filesystem::path(parts.contentDir) / "asset" / "banner" / name,
                       std::ios::binary);
    std::ostringstream bytes;
    // Streaming an empty file sets the fail bit, so an empty file gets the 404 page just as a
    // missing one does.
    if (file && (bytes << file.rdbuf())) {
      reply.body = bytes.str();
      // Only the start of the PNG signature is tested; every other file is sent as JPEG.
      reply.contentType = reply.body.rfind("\x89PNG", 0) == 0 ? "image/png" : "image/jpeg";
      return reply;
    }
  }
  return ErrorPage(404, "No banner picture has that name.", s, "/admin/notices");
}

}  // namespace server::admin
