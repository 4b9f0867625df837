#include "game/shop/PurchaseRunner.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/common/PopupManager.h"
#include "game/common/UiText.h"
#include "game/shop/CoinPurchase.h"

namespace game {

using engine::Log;

PurchaseRunner* PurchaseRunner::OnPopupLayer() {
  PopupManager* layer = PopupManager::ins.get();  // the newest popup layer takes over
  return layer ? layer->object().GetComponent<PurchaseRunner>() : nullptr;
}

bool PurchaseRunner::Start(PurchaseOrder order, const engine::Behaviour* owner, Done done) {
  PurchaseRunner* runner = OnPopupLayer();
  if (!runner) {
    Log::Warning("no purchase runner: nothing bought");
    return false;
  }
  if (runner->running_) return false;  // a double tap, or a purchase elsewhere still running
  Job job{std::move(order), {}, owner != nullptr, std::move(done)};
  if (owner) job.owner = owner->GetLifetime();
  runner->Run(std::move(job));
  return true;
}

void PurchaseRunner::Run(Job job) {
  running_ = true;
  failed_.reset();
  if (failPopup && failPopup->activeSelf()) CloseMessage();  // a new attempt answers it
  StartTask(RunTask(std::move(job)));
}

engine::Task<> PurchaseRunner::RunTask(Job job) {
  PurchaseOrder order = job.order;
  PurchaseResult result = co_await Purchase(app(), std::move(order));
  running_ = false;
  Tell(job, result);
}

void PurchaseRunner::Tell(const Job& job, const PurchaseResult& result) {
  using Outcome = PurchaseOutcome;
  const bool ownerAlive = !job.hasOwner || !job.owner.expired();
  switch (result.outcome) {
    case Outcome::RecordFailed:
      failed_ = job;
      recordFailed_ = true;
      ShowMessage(Tr("purchase.recordFailed.title"), Tr("purchase.recordFailed.message"));
      break;
    case Outcome::SpendUnknown:
      failed_ = job;
      recordFailed_ = false;
      ShowMessage(Tr("purchase.spendUnknown.title"), Tr("purchase.spendUnknown.message"));
      break;
    case Outcome::RecordRefused:
      PopupManager::Keep(Tr("wardrobe.buy.failed"), Tr("purchase.refused.message"));
      CoinPurchase::Refresh();
      break;
    case Outcome::NotSaved:
      PopupManager::Keep(Tr("wardrobe.buy.failed"), Tr("purchase.notSaved.message"));
      break;
    case Outcome::Recorded:
      if (!ownerAlive) {
        // The screen that asked is gone: the player still learns the purchase went through.
        PopupManager::Keep(Tr("common.bought"), Tr("purchase.done.message"));
        CoinPurchase::Refresh();
      }
      break;
    default:
      break;
  }
  if (ownerAlive && job.done) job.done(result);
}

void PurchaseRunner::ShowMessage(const std::string& title, const std::string& content) {
  if (failTitle) failTitle->text = title;
  if (failContent) failContent->text = content;
  if (PopupManager* popups = PopupManager::ins.get())
    popups->ShowPopUP(failPopup.get());
  else if (failPopup)
    failPopup->SetActive(true);
}

void PurchaseRunner::CloseMessage() {
  if (PopupManager* popups = PopupManager::ins.get()) popups->HidePopUP(failPopup.get());
  if (failPopup) failPopup->SetActive(false);
}

void PurchaseRunner::RetryRecord() {
  CloseMessage();
  if (!failed_ || running_) return;
  Job job = std::move(*failed_);
  failed_.reset();
  // After a record that failed, the retry sends the record alone and never spends. After a
  // spend without an answer, a refused record shows nothing was spent: it buys afresh.
  job.order.retryOnly = recordFailed_;
  Run(std::move(job));
}

}  // namespace game
