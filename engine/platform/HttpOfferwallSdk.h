#pragma once
// The desktop's offerwall: the offerwall service over HTTP (offers, completion, points,
// withdrawal; see server/Offerwall.h for the wire), with the offer list drawn as a panel of the
// game's own canvas ("OfferwallView", above the popup layer). Completing an offer there stands
// for doing it at the advertiser: the service records it and credits its points. Replies are
// taken over in HttpClient::Poll, on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/OfferwallSdk.h"

namespace engine {

class App;
class Object;

class HttpOfferwallSdk : public OfferwallSdk {
 public:
  // base: the service's API folder, ending in "/" (".../offerwall/api/"); appKey names the app
  // to the service.
  HttpOfferwallSdk(App& app, std::string base, std::string appKey);
  ~HttpOfferwallSdk() override;

  void SetUserName(const std::string& userName) override { user_ = userName; }
  void SetLanguage(const std::string& code) override { korean_ = code == "ko"; }
  void QueryPoints(const std::string& handler) override;
  void WithdrawPoints(long long points, const std::string& description,
                      const std::string& handler) override;
  void ShowOfferwallPopup(const std::string& title, int listType, const std::string& handler,
                          int templateStyle) override;
  void QueryPublishState(const std::string& handler) override;
  bool IsOfferViewVisible() const override;
  void OnBackPressed() override;
  Object* OfferView() const override;

  // Called by the view when it goes away, however it was closed.
  void ViewClosed();

 private:
  struct Offer {
    std::string id, title;
    long long points = 0;
    bool done = false;
  };
  void Send(std::shared_ptr<HttpCall> call, std::function<void(const HttpResponse&)> onReply);
  void LoadOffers();
  void ShowOffers(const std::vector<Offer>& offers);
  void Complete(const std::string& offer);
  Object* EnsureView();

  App& app_;
  std::string base_, appKey_, user_;
  bool korean_ = true;       // the offer list's own words: Korean, else English
  std::string viewHandler_;  // the handler of the open offer list
  bool viewOpen_ = false;
  Ref<Object> view_, list_, heading_;
  std::vector<std::shared_ptr<HttpCall>> calls_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
