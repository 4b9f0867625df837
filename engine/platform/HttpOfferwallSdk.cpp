/*
 * Runs an offerwall against an HTTP service and draws its offer list as a canvas panel. Each
 * request goes through Send, which keeps the call alive and drops its reply once the SDK is gone;
 * replies then either queue an event for the game or redraw the list. Opening the list builds or
 * reuses one hidden view and loads the offers, and completing an offer loads them again. Closing
 * works by deactivating the view, whose watch component reports back so that the Close event is
 * queued.
 */
#include "engine/platform/HttpOfferwallSdk.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr int kViewSortingOrder = 200;  // above the game's popup layer
constexpr double kRequestSeconds = 20;

// Shared by all the requests here: 20 seconds, and a reply body of at most 1 << 20 bytes (1 MiB).
HttpOptions Options() {
  HttpOptions options;
  options.timeoutSeconds = kRequestSeconds;
  options.maxBodyBytes = 1 << 20;
  return options;
}

// The view tells the SDK when it goes away, so every way of closing it (its button, the back
// key through the game's popup stack, a scene rule) ends in one Close callback.
class OfferwallViewWatch : public Behaviour {
 public:
  // The view is kept across scene loads and is not destroyed by the SDK's destructor, so the raw
  // pointer may be used only while the weak flag has not expired.
  explicit OfferwallViewWatch(HttpOfferwallSdk* sdk, std::weak_ptr<bool> alive)
      : sdk_(sdk), alive_(std::move(alive)) {}

 protected:
  void OnDisable() override {
    if (!alive_.expired()) sdk_->ViewClosed();
  }

 private:
  HttpOfferwallSdk* sdk_;
  std::weak_ptr<bool> alive_;
};

Object* Panel(Object* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
              Color color) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<RectTransform>().Place(anchor, position, size);
  o->AddComponent<Image>().color = color;
  return o;
}

Text& Label(Object* parent, std::string name, std::string text, Vec2 anchor, Vec2 position,
            Vec2 size, int fontSize, Color color) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<RectTransform>().Place(anchor, position, size);
  auto& label = o->AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = color;
  return label;
}

// The label is a child object named "Text"; ShowOfferwallPopup finds the close button's caption by
// that name, so renaming it would leave the caption empty.
Button& PushButton(Object* parent, std::string name, std::string label, Vec2 anchor, Vec2 position,
                   Vec2 size) {
  Object* o = Panel(parent, std::move(name), anchor, position, size, Color::Rgb(214, 48, 49));
  Label(o, "Text", std::move(label), {0.5f, 0.5f}, {0, 0}, size, 26, Color::White());
  return o->AddComponent<Button>();
}

}  // namespace

HttpOfferwallSdk::HttpOfferwallSdk(App& app, std::string base, std::string appKey)
    : app_(app), base_(std::move(base)), appKey_(std::move(appKey)) {}

// The flag goes first: a reply callback or a view watch that runs from here on finds it expired
// and leaves the half-destroyed SDK alone.
HttpOfferwallSdk::~HttpOfferwallSdk() {
  alive_.reset();
  for (auto& call : calls_) call->Cancel();
}

// Starts tracking the call and wraps its reply handler. Failures are logged here, yet onReply
// still runs for them, so each handler must decide what a failed response means.
void HttpOfferwallSdk::Send(std::shared_ptr<HttpCall> call,
                            std::function<void(const HttpResponse&)> onReply) {
  // Finished calls are let go at the next request rather than in their own callback, where the
  // call would be destroyed while still running it.
  std::erase_if(calls_, [](const std::shared_ptr<HttpCall>& c) { return c->Done(); });
  std::weak_ptr<bool> alive = alive_;
  // A raw pointer, because a shared one held by the call's own callback would make the call own
  // itself. It stays valid through the entry in calls_.
  HttpCall* raw = call.get();
  call->OnDone([alive, raw, onReply = std::move(onReply)] {
    if (alive.expired()) return;
    const HttpResponse& response = raw->Response();
    if (response.Failed()) Log::Warning(Cat("offerwall: ", response.errorText));
    onReply(response);
  });
  calls_.push_back(std::move(call));
}

// An event is queued only for a readable number. After a failed request or a bad reply the handler
// hears nothing.
void HttpOfferwallSdk::QueryPoints(const std::string& handler) {
  auto call = app_.http().Get(base_ + "points", {{"app", appKey_}, {"user", user_}}, Options());
  Send(call, [this, handler](const HttpResponse& response) {
    if (response.Failed()) return;
    auto json = ParseJson(response.body);
    auto points = json ? MemberText(*json, "points") : std::nullopt;
    long long value = 0;
    // std::stoll throws on text that is no number and on overflow; a missing member is thrown as
    // well, so one catch serves all three.
    try {
      if (!points) throw std::invalid_argument("no points");
      value = std::stoll(*points);
    } catch (const std::exception&) {
      Log::Warning("offerwall: the points reply is not a number");
      return;
    }
    Queue({OfferwallEvent::Kind::QueryPoint, handler, value});
  });
}

// Unlike QueryPoints, this queues an event for failed and malformed replies too, with 0 points, so
// the handler learns that nothing was confirmed as withdrawn.
void HttpOfferwallSdk::WithdrawPoints(long long points, const std::string& description,
                                      const std::string& handler) {
  auto call = app_.http().Post(base_ + "withdraw",
                               {{"app", appKey_},
                                {"user", user_},
                                {"points", std::to_string(points)},
                                {"description", description}},
                               Options());
  Send(call, [this, handler](const HttpResponse& response) {
    long long withdrawn = 0;
    if (!response.Failed()) {
      auto json = ParseJson(response.body);
      auto value = json ? MemberText(*json, "points") : std::nullopt;
      // Digits only and at most 11 of them: "99999999999" passes, "-5" and "" do not. Whatever
      // passes fits a long long, so std::stoll cannot throw.
      if (value && !value->empty() && value->find_first_not_of("0123456789") == std::string::npos &&
          value->size() < 12)
        withdrawn = std::stoll(*value);
    }
    Queue({OfferwallEvent::Kind::WithdrawPoints, handler, withdrawn});
  });
}

// The handler is not used: the reply goes to the log and no event is queued.
void HttpOfferwallSdk::QueryPublishState(const std::string&) {
  auto call = app_.http().Get(base_ + "publish", {{"app", appKey_}}, Options());
  Send(call, [](const HttpResponse& response) {
    if (!response.Failed()) Log::Info(Cat("offerwall publish state: ", response.body));
  });
}

// Returns the existing view, or builds a hidden one and remembers its list and heading for later
// calls. The texts stay empty because ShowOfferwallPopup fills them in at each opening, when title
// and language are known.
Object* HttpOfferwallSdk::EnsureView() {
  if (Object* view = view_.get()) return view;
  Object* root = app_.CreateObject("OfferwallView");
  app_.DontDestroyOnLoad(root);
  root->AddComponent<RectTransform>().Stretch();
  root->AddComponent<Canvas>().sortingOrder = kViewSortingOrder;
  root->AddComponent<Image>().color = Color::Rgb(0, 0, 0, 0.6f);
  Object* frame =
      Panel(root, "frame", {0.5f, 0.5f}, {0, 0}, {640, 1000}, Color::Rgb(255, 250, 250));
  Text& heading =
      Label(frame, "heading", "", {0.5f, 0}, {0, 60}, {600, 70}, 36, Color::Rgb(180, 30, 40));
  Object* list = frame->CreateChild("Offers");
  list->AddComponent<RectTransform>().Place({0.5f, 0}, {0, 130}, {600, 700});
  list->GetComponent<RectTransform>()->pivot = {0.5f, 0};
  auto& layout = list->AddComponent<LayoutGroup>();
  layout.spacing = 16;
  layout.fitContent = false;
  auto& close = PushButton(frame, "close", "", {0.5f, 1}, {0, -70}, {240, 80});
  close.onClick.AddListener([this] { OnBackPressed(); });
  root->AddComponent<OfferwallViewWatch>(this, alive_);
  // Should this trigger the watch, ViewClosed ignores it as long as viewOpen_ is false.
  root->SetActive(false);
  view_ = root;
  list_ = list;
  heading_ = &heading.object();
  return root;
}

// The list type and template style are ignored; the same list is shown for any values.
void HttpOfferwallSdk::ShowOfferwallPopup(const std::string& title, int, const std::string& handler,
                                          int) {
  Object* view = EnsureView();
  if (Object* heading = heading_.get()) heading->GetComponent<Text>()->text = title;
  if (Object* close = view->Find("frame/close/Text"))
    close->GetComponent<Text>()->text = korean_ ? "닫기" : "Close";
  viewHandler_ = handler;
  // Set before LoadOffers, since ShowOffers drops its rows while the view counts as closed.
  viewOpen_ = true;
  view->SetActive(true);
  LoadOffers();
}

// A failed or malformed reply leaves the vector empty, so the player sees the "no offers" text
// instead of a stale list.
void HttpOfferwallSdk::LoadOffers() {
  auto call = app_.http().Get(base_ + "offers", {{"app", appKey_}, {"user", user_}}, Options());
  Send(call, [this](const HttpResponse& response) {
    std::vector<Offer> offers;
    auto json = response.Failed() ? std::nullopt : ParseJson(response.body);
    if (json && json->is_object() && json->contains("offers") && (*json)["offers"].is_array()) {
      for (const auto& record : (*json)["offers"]) {
        Offer offer;
        offer.id = MemberText(record, "id").value_or("");
        offer.title = MemberText(record, "title").value_or("");
        std::string points = MemberText(record, "points").value_or("0");
        // The same limit as for withdrawals: "250" gives 250, while "", "-5" or a 12-digit text
        // gives 0 and the offer is still listed.
        offer.points = points.size() < 12 &&
                               points.find_first_not_of("0123456789") == std::string::npos &&
                               !points.empty()
                           ? std::stoll(points)
                           : 0;
        offer.done = record.is_object() && record.contains("done") && record["done"] == true;
        // The id names the offer's row and is what Complete sends, so an offer without one could
        // not be joined.
        if (!offer.id.empty()) offers.push_back(std::move(offer));
      }
    }
    ShowOffers(offers);
  });
}

void HttpOfferwallSdk::ShowOffers(const std::vector<Offer>& offers) {
  Object* list = list_.get();
  // The reply may arrive after the player has closed the list.
  if (!list || !viewOpen_) return;
  for (const auto& row : list->children()) Destroy(row.get());
  if (offers.empty()) {
    Label(list, "empty",
          korean_ ? "지금은 참여할 수 있는 광고가 없습니다."
                  : "There are no offers to join right now.",
          {0.5f, 0}, {0, 0}, {600, 90}, 26, Color::Rgb(60, 40, 50));
    app_.transcript().Write("offer", "none");
  }
  for (const auto& offer : offers) {
    // The row carries the offer's id as its name, which is how Complete finds it again.
    Object* row = Panel(list, offer.id, {0.5f, 0}, {0, 0}, {600, 110}, Color::Rgb(250, 228, 228));
    Label(row, "title", offer.title, {0, 0.5f}, {200, 0}, {380, 90}, 26, Color::Rgb(60, 40, 50))
        .alignment = TextAnchor::MiddleLeft;
    Label(row, "points", Cat("+", offer.points, "P"), {1, 0.5f}, {-230, 0}, {100, 90}, 26,
          Color::Rgb(180, 30, 40));
    auto& join = PushButton(
        row, "join", offer.done ? (korean_ ? "완료" : "Done") : (korean_ ? "참여하기" : "Join"),
        {1, 0.5f}, {-90, 0}, {150, 80});
    join.interactable = !offer.done;
    // Copied for the listener, which runs long after the offers vector is gone.
    std::string id = offer.id;
    join.onClick.AddListener([this, id] { Complete(id); });
    app_.transcript().Write(
        "offer", Cat(offer.title, " | ", offer.points, " | ", offer.done ? "done" : "open"));
  }
}

// Turns off the clicked row's button, then reports the offer as completed.
void HttpOfferwallSdk::Complete(const std::string& offer) {
  if (Object* list = list_.get())
    if (Object* row = list->Find(offer))
      if (auto* join = row->Find("join") ? row->Find("join")->GetComponent<Button>() : nullptr)
        join->interactable = false;  // one completion at a time
  auto call = app_.http().Post(base_ + "complete",
                               {{"app", appKey_}, {"user", user_}, {"offer", offer}}, Options());
  // The list is reloaded whether or not the completion succeeded, so the service's answer decides
  // if the row shows as done or can be joined again.
  Send(call, [this](const HttpResponse&) { LoadOffers(); });
}

bool HttpOfferwallSdk::IsOfferViewVisible() const {
  Object* view = view_.get();
  return view && view->activeSelf();
}

// The close button's listener comes here too.
void HttpOfferwallSdk::OnBackPressed() {
  if (Object* view = view_.get()) view->SetActive(false);  // the watch reports the close
}

Object* HttpOfferwallSdk::OfferView() const {
  return view_.get();
}

// viewOpen_ limits each opening to one Close event, even if the view is disabled again later.
void HttpOfferwallSdk::ViewClosed() {
  if (!viewOpen_) return;
  viewOpen_ = false;
  Queue({OfferwallEvent::Kind::Close, viewHandler_, 0, 0, 0});
}

}  // namespace engine
