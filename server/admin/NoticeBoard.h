#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/Content.h"
#include "server/Store.h"

namespace server::admin {

// What the game shows that operators decide from the console: the notice text, the banner
// list and whether there is news at all, and the newest app version. Each value is the
// content's (or the server's setting) until an operator changes it; from then on it is the
// database's, so every server process on one database answers the same.
class NoticeBoard {
 public:
  // update: the version the server was started with.
  NoticeBoard(Store& store, const ContentData& content, std::string update)
      : store_(store), content_(content), update_(std::move(update)) {}

  std::string Notice();
  std::string Update();
  // False: the news is "없다", whatever the banner list holds.
  bool NewsShown();
  std::vector<NewsItem> Banners();

  struct Picture {
    std::string type;  // "image/png" or "image/jpeg"
    std::string bytes;
  };
  // A picture uploaded through the console, by the name the banner list gives it.
  std::optional<Picture> UploadedPicture(const std::string& name);
  // Whether name is one an upload gets (the asset tree is asked for the others).
  static bool IsUploadName(const std::string& name);

  // Edits, each recorded in the audit log in its own transaction; false when the value is
  // not acceptable (nothing changes then).
  bool SetNotice(const std::string& by, const std::string& text);
  bool SetUpdate(const std::string& by, const std::string& version);
  void SetNewsShown(const std::string& by, bool shown);
  // Adds a banner at the end of the list with a new picture; "" when the picture is not a PNG
  // or JPEG of at most kMaxPictureBytes, or the link is not http(s). Else the picture's name.
  std::string AddBanner(const std::string& by, const std::string& bytes, const std::string& link);
  // The banner at index, named by its picture so that a list changed meanwhile is not edited
  // at the wrong place. False when it is not there (or the link is not http(s)).
  bool MoveBanner(const std::string& by, size_t index, const std::string& note, bool up);
  bool SetBannerLink(const std::string& by, size_t index, const std::string& note,
                     const std::string& link);
  bool RemoveBanner(const std::string& by, size_t index, const std::string& note);

  static constexpr size_t kMaxPictureBytes = 768 * 1024;

 private:
  std::optional<std::string> Setting(Connection& conn, const std::string& name);
  // Runs edit on the live banner list inside a write transaction, then stores and audits it.
  bool EditBanners(const std::string& by, const std::string& action,
                   const std::function<bool(std::vector<NewsItem>&, Connection&)>& edit);
  std::vector<NewsItem> BannersIn(Connection& conn);
  void Put(Connection& conn, const std::string& name, const std::string& value);

  Store& store_;
  const ContentData& content_;
  std::string update_;
};

// Whether link is an http or https address of printable text, as banners may carry.
bool IsBannerLink(const std::string& link);

}  // namespace server::admin
