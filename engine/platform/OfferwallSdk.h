#pragma once
// The offerwall advertising SDK as the game calls it: the user name, the point query and the
// withdrawal, the offer list shown as a popup, and callbacks addressed by the name of the
// handler object the game passes. Callbacks may be produced on any thread; the game takes them
// over on the main thread with TakeEvents() once per frame.
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Object;

struct OfferwallEvent {
  enum class Kind { QueryPoint, WithdrawPoints, PurchaseItem, Close };
  Kind kind = Kind::QueryPoint;
  std::string handler;  // the handler object's name given with the call
  long long point = 0;  // QueryPoint, WithdrawPoints, PurchaseItem (current points)
  long long seqId = 0;  // PurchaseItem
  int closeType = 0;    // Close
};

class OfferwallSdk {
 public:
  virtual ~OfferwallSdk() = default;

  virtual void SetUserName(const std::string& userName) = 0;
  // The language the SDK's own screens speak: "ko" Korean, any other code English.
  virtual void SetLanguage(const std::string& code) = 0;
  // QueryPoint with the user's points.
  virtual void QueryPoints(const std::string& handler) = 0;
  // WithdrawPoints with the points withdrawn (0 when the withdrawal was refused).
  virtual void WithdrawPoints(long long points, const std::string& description,
                              const std::string& handler) = 0;
  // Opens the offer list; Close when it is closed. listType -1: every kind of offer.
  virtual void ShowOfferwallPopup(const std::string& title, int listType,
                                  const std::string& handler, int templateStyle) = 0;
  virtual void QueryPublishState(const std::string& handler) = 0;
  virtual bool IsOfferViewVisible() const = 0;
  // A back press while the offer view is visible.
  virtual void OnBackPressed() = 0;
  // The offer list's object when the SDK shows it inside the game's canvas, else null.
  virtual Object* OfferView() const = 0;

  std::vector<OfferwallEvent> TakeEvents();

 protected:
  void Queue(OfferwallEvent event);

 private:
  std::mutex mutex_;
  std::vector<OfferwallEvent> events_;
};

}  // namespace engine
