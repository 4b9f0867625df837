/*
 * Runs the boot chain from the server config to the "Main" scene. Boot awaits its checks one after
 * another, and a step that returns false or nullopt ends the chain after doing its own reporting.
 * The tester check, the player update and the version log run beside it as separate tasks. A new
 * player leaves the chain for the sign-up form, and SignUp rejoins it at GetLastName, which starts
 * HandOver. HandOver waits for the tester check, the puppet download and the intro before the
 * scene changes.
 */
#include "game/startup/InitManager.h"

#include <charconv>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/assets/Puppet_Down.h"
#include "game/common/Platform.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"
#include "game/startup/Init_UIManager.h"
#include "game/startup/LoginManager.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

// A decimal such as "1.5"; nullopt unless the whole text is one.
std::optional<double> ParseDecimal(const std::string& text) {
  double value = 0;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, value, std::chars_format::fixed);
  // The end test rejects trailing text: "1.5" gives 1.5, but "1.5b" stops at the "b" and gives
  // nullopt. Empty text fails through the error code.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

// The asset base a config reply may give: an absolute http(s) URL ending in "/".
bool UsableAssetBase(const std::string& url) {
  return (url.starts_with("http://") || url.starts_with("https://")) && url.size() > 8 &&
         url.back() == '/';
}

// The gid key must be present but may be JSON null, which CheckFUID reads as the text "null". The
// other two members must be there as values.
bool HasUserMembers(const nlohmann::json& record) {
  return Member(record, "last_name") && Member(record, "fuid") && record.contains("gid") &&
         (record["gid"].is_null() || Member(record, "gid"));
}

// The uid list of an admin-list reply: the first record's "content", one uid per line.
std::optional<std::vector<std::string>> UidList(const Reply& reply) {
  auto record = FirstRecord(reply);
  if (!record) return std::nullopt;
  auto content = Member(*record, "content");
  if (!content) return std::nullopt;
  return SplitLines(*content);
}

// The puppet download reports to this screen's loading line and bar while it is up, and
// waits for the tester check of the boot that handed over (or for that boot to be gone).
Puppet_Down::Watch PuppetWatch(engine::Ref<Init_UIManager> ui) {
  // The callbacks hold their own Ref to the screen and test it on each call, because a download
  // can still report after the screen has gone.
  Puppet_Down::Watch watch;
  watch.loading = [ui](const std::string& text) {
    if (ui) ui->LoadingTextChange(text);
  };
  watch.bundleIn = [ui] {
    if (!ui || !ui->loadingBar) return;
    engine::Slider& bar = *ui->loadingBar;
    // Ten bundles at 10 each move the bar by 100 in total, which is why ReLoading puts it back to
    // 0 first.
    bar.SetValue(bar.value() + 10);
  };
  return watch;
}

}  // namespace

void InitManager::PostErrorLog(std::string errorLog) {
  // The qualified name reaches the free function; without it, lookup would stop at this member of
  // the same name.
  game::PostErrorLog(*this, std::move(errorLog));
}

void InitManager::InitStart() {
  if (ui && ui->loading) ui->loading->SetActive(true);
  Log::Info(Cat("uid ", UidForLog(ServerTool::GetUID())));
  // From here on ReLoading may restart the boot; before sign-in it only logs and returns.
  chainStarted_ = true;
  StartTask(Boot());
}

void InitManager::ReLoading() {
  if (!chainStarted_) {
    Log::Info("reload before sign-in: the boot starts once signed in");
    return;
  }
  if (ui && ui->loadingBar) ui->loadingBar->SetValue(0);
  // The puppet download runs its tasks on another behaviour, so this object's StopAllTasks does
  // not reach them. Both sets are stopped before the new Boot starts, or two chains would run side
  // by side.
  if (Puppet_Down::ins) {
    Puppet_Down::ins->UnloadBundle();
    Puppet_Down::ins->StopAllTasks();
  }
  StopAllTasks();
  StartTask(Boot());
}

void InitManager::Loading(const std::string& text) {
  if (ui) ui->LoadingTextChange(text);
}

// Only a refusal is posted to the error log here. A failed request also ends the step, but any
// message for it is up to the caller.
bool InitManager::GoesOn(const Reply& reply, std::string refusalLog) {
  if (reply.Succeeded()) return true;
  if (reply.Refused()) PostErrorLog(std::move(refusalLog));
  return false;
}

engine::Task<> InitManager::Boot() {
  if (!co_await GetConfig()) co_return;
  if (!co_await CheckConfigNetwork()) co_return;
  if (!co_await GetBlackUser()) co_return;
  if (!co_await CheckNetwork()) co_return;
  // The tester check goes out beside the player read; the puppet download waits for it.
  StartTask(CheckAdmin());
  // The record is empty for a new player as well as after an error. In the first case the sign-up
  // form is already showing, and SignUp carries on from there.
  auto userRecord = co_await GetUserData();
  if (!userRecord) co_return;
  CheckFUID(*userRecord);
  if (!co_await CheckVersion()) co_return;
  GetLastName(*userRecord);
}

engine::Task<bool> InitManager::GetConfig() {
  Loading(Tr("boot.loadingConfig"));
  Reply reply = co_await ApiGet(app(), "get_config.php");
  // A failed request still ends the boot on the next line, but assetUrl is left holding the
  // fallback base.
  if (reply.Failed()) ServerTool::assetUrl = ServerTool::settings().fallbackAssetBase;
  if (!GoesOn(reply, "GetConfig Fail! : " + reply.url)) co_return false;
  auto record = FirstRecord(reply, "config");
  // A reply without a config record stops the boot, whereas a record with a missing or unusable
  // asset_url only switches to the fallback base.
  if (!record) co_return false;
  std::string configured = Member(*record, "asset_url").value_or("");
  if (UsableAssetBase(configured)) {
    ServerTool::assetUrl = configured;
  } else {
    Log::Warning("config asset_url is not a usable base; the fallback asset base serves");
    ServerTool::assetUrl = ServerTool::settings().fallbackAssetBase;
  }
  Loading(Tr("boot.checkingConfig"));
  co_return true;
}

engine::Task<bool> InitManager::CheckConfigNetwork() {
  // The configured base once, then the fallback base while this screen's retries last.
  for (;;) {
    Loading(Tr("boot.checkingServer"));
    Reply reply = co_await UrlGet(app(), ServerTool::assetUrl);
    Log::Info(Cat("CheckConfigNetwork Data : ", reply.text.substr(0, 200)));
    if (!reply.Failed()) co_return true;  // the probe does not read the body
    PostErrorLog(ServerTool::assetUrl + " 연결안됨");
    // With CheckCount at 0, the configured base is probed once and the fallback three times, at
    // counts 1, 2 and 3, before the loop gives up. The count is not reset here, so a reload gets
    // only the retries that are left.
    if (CheckCount >= 3) break;
    ServerTool::assetUrl = ServerTool::settings().fallbackAssetBase;
    ++CheckCount;
  }
  PostErrorLog("모든 서버 연결안됨");
  PopupManager::Keep(Tr("boot.network.title"), Tr("boot.network.poor"));
  co_return false;
}

engine::Task<bool> InitManager::GetBlackUser() {
  Loading(Tr("boot.checkingBlocked"));
  Reply reply = co_await ApiGet(app(), "get_script_test.php?mode=blackuser");
  if (!GoesOn(reply, "GetBlackUser Fail! : " + reply.url)) co_return false;
  auto uids = UidList(reply);
  if (!uids) co_return false;
  const std::string uid = ServerTool::GetUID();
  bool blocked = false;
  for (auto& line : *uids) {
    // The scan goes on after a match so that BlackUserArr receives the whole list. The comparison
    // must come first, since the next line moves the text out.
    blocked = blocked || line == uid;
    BlackUserArr.push_back(std::move(line));
  }
  if (blocked) {
    Log::Warning("this uid is blocked");
    PopupManager::Keep(Tr("boot.blocked.title"), Tr("boot.blocked.message"));
    StopAllTasks();  // also the error logs on their way
    co_return false;
  }
  co_return true;
}

engine::Task<bool> InitManager::CheckNetwork() {
  Loading(Tr("boot.checkingNetwork"));
  Reply reply = co_await UrlGet(app(), ServerTool::dataURL);
  // The popup is for a server that could not be reached; a refusal shows none and is posted by
  // GoesOn instead.
  if (reply.Failed()) PopupManager::Keep(Tr("boot.network.title"), Tr("boot.network.poor"));
  co_return GoesOn(reply, "CheckNetwork Fail! : " + reply.url);
}

engine::Task<std::optional<nlohmann::json>> InitManager::GetUserData() {
  Loading(Tr("boot.loadingPlayer"));
  // (Fields are built before the co_await: a GCC 12 coroutine bug rejects them inline.)
  engine::FormFields query = {{"uid", ServerTool::GetUID()}, {"service", ServerTool::service}};
  Reply reply = co_await ApiGet(app(), "getuser.php", std::move(query));
  // A refusal is the server's way of saying this uid has no player yet, so it must be told apart
  // from a failed request, which must not open the sign-up form.
  if (reply.Refused()) {
    Log::Info("new player: sign-up form");
    if (ui && ui->signUpBox) ui->ShowBox(ui->signUpBox.get());
    co_return std::nullopt;
  }
  if (reply.Failed()) co_return std::nullopt;
  auto record = FirstRecord(reply);
  if (!record || !HasUserMembers(*record)) co_return std::nullopt;
  co_return record;
}

void InitManager::CheckFUID(const nlohmann::json& userRecord) {
  // Both sides use the text "null" for a missing value. A JSON null gid on the server therefore
  // matches a client without a login object, and no update is sent for it.
  const std::string serverFuid = Member(userRecord, "fuid").value_or("");
  const std::string serverGid = userRecord.contains("gid") && userRecord["gid"].is_null()
                                    ? std::string("null")
                                    : Member(userRecord, "gid").value_or("");
  const std::string fuid = login ? login->GetFUID() : "null";
  const std::string gid = login ? login->GetEmail() : "null";
  if (serverFuid == fuid && serverGid == gid) return;
  Log::Info("FUID / GID 가 일치 하지 않음");
  // Not awaited: the boot goes on with the record it has, and a failed update does not stop it.
  StartTask(UpdateUserData());
}

engine::Task<> InitManager::UpdateUserData() {
  Loading(Tr("boot.updatingPlayer"));
  engine::FormFields form = {{"mode", "setFuid"},
                             {"uid", ServerTool::GetUID()},
                             {"fuid", login ? login->GetFUID() : "null"},
                             {"gid", login ? login->GetEmail() : "null"}};
  Reply reply = co_await ApiPost(app(), "getuser.php", std::move(form));
  // not interface text: the error log's words
  if (!GoesOn(reply, "유저정보 fuid Fail! : " + reply.url)) co_return;
  Log::Info(Cat(reply.text, " 유저정보 업데이트 완료"));
}

engine::Task<> InitManager::CheckAdmin() {
  // Cleared so that a failure from an earlier boot does not wake HandOver before this reply is in.
  adminCheckFailed_ = false;
  Reply reply = co_await ApiGet(app(), "get_script_test.php?mode=testuid");
  // Without the list the tree the puppets come from is not known: the boot stops short here.
  adminCheckFailed_ = true;
  if (!GoesOn(reply, "CheckAdmin Fail!")) co_return;
  auto uids = UidList(reply);
  if (!uids) co_return;
  // The flag was raised ahead of the tests, so each early return above leaves it set and HandOver
  // stops waiting. There is no co_await between raising and clearing it.
  adminCheckFailed_ = false;
  const std::string uid = ServerTool::GetUID();
  for (const auto& line : *uids)
    if (line == uid) {
      ServerTool::isAdmin = true;
      break;
    }
  // Set after isAdmin, because HandOver starts the download on this flag and the tester result
  // decides the asset tree.
  isAdminCheckEnd = true;
  Log::Info(Cat("isAdmin ", ServerTool::isAdmin, " isAdminCheckEnd ", isAdminCheckEnd));
}

engine::Task<bool> InitManager::CheckVersion() {
  Loading(Tr("boot.checkingVersion"));
  Reply reply = co_await ApiGet(app(), "init.php");
  if (!GoesOn(reply, "CheckVersion Fail : " + reply.url)) co_return false;
  auto json = reply.Json();
  if (!json) co_return false;
  auto update = Member(*json, "update");
  auto server = update ? ParseDecimal(*update) : std::nullopt;
  auto local = ParseDecimal(ServerTool::version);
  // Versions compare as decimals, not part by part: "1.10" reads as 1.1 and so is older than
  // "1.9". If either side is no decimal, the boot stops.
  if (!server || !local) co_return false;
  // Sent before the comparison, so a client that is about to be told to update reports its version
  // too.
  StartTask(UpdateLogVersion());
  if (*server > *local) {
    Log::Info(Cat("update required: ", *update, " > ", ServerTool::version));
    if (ui && ui->upDatePopUp) ui->ShowBox(ui->upDatePopUp.get());
    co_return false;
  }
  co_return true;
}

engine::Task<> InitManager::UpdateLogVersion() {
  engine::FormFields form = {{"uid", ServerTool::GetUID()},
                             {"mode", "updateVersion"},
                             {"service", ServerTool::service},
                             {"version", ServerTool::version}};
  Reply reply = co_await ApiPost(app(), "getuser.php", std::move(form));
  if (!GoesOn(reply, "UpdateLogVersion Fail! : " + reply.url)) co_return;
  Log::Info(Cat("version log: ", reply.text));
}

void InitManager::SubmitClick() {
  if (!ui) return;
  // A toggle that is missing counts as not agreed. Agreement is tested before the name, so with
  // both lacking the player sees the agreement message.
  const bool agreed =
      ui->serviceTgl && ui->serviceTgl->isOn() && ui->privacyTgl && ui->privacyTgl->isOn();
  if (!agreed) {
    // The sign-up's title over the message, like the missing-signature one (the message alone
    // as a title left the popup with an empty body).
    ui->PopUpTextChange(Tr("signup.title"), Tr("signup.agreeFirst"));
    ui->ShowBox(ui->popUp.get());
    return;
  }
  const std::string name = ui->getNameTxt ? ui->getNameTxt->text() : std::string();
  if (name.empty()) {
    ui->PopUpTextChange(Tr("signup.title"), Tr("signup.signFirst"));
    ui->ShowBox(ui->popUp.get());
    return;
  }
  // Blocks a second sign-up while the first is under way. SignUp enables the button again on
  // failure, and GetLastName does so on success.
  if (ui->submitBtn) ui->submitBtn->interactable = false;
  StartTask(SignUp(name));
}

// The name is taken by value because SubmitClick returns, and its local string is gone, while the
// request is still pending.
engine::Task<> InitManager::SignUp(std::string name) {
  engine::FormFields form = {{"uid", ServerTool::GetUID()},
                             {"fuid", login ? login->GetFUID() : "null"},
                             {"gid", login ? login->GetEmail() : "null"},
                             {"service", ServerTool::service},
                             {"coin", "30"},
                             {"last_name", name},
                             {"version", ServerTool::version}};
  Reply reply = co_await ApiPost(app(), "signup.php", std::move(form));
  if (reply.Refused()) {
    PostErrorLog("회원가입 오류 : " + reply.url);
    Log::Warning("회원가입 오류");
  }
  auto record = reply.Succeeded() ? FirstRecord(reply) : std::nullopt;
  // last_name is required because GetLastName would otherwise store an empty user name and hand
  // over to the lobby.
  if (!record || !Member(*record, "last_name")) {
    EnableSubmit();  // the player may try again
    co_return;
  }
  GetLastName(*record);
}

void InitManager::EnableSubmit() {
  if (ui && ui->submitBtn) ui->submitBtn->interactable = true;
}

// The common end of both paths, the boot of a known player and a finished sign-up. HandOver runs
// as its own task, so this returns at once.
void InitManager::GetLastName(const nlohmann::json& userRecord) {
  Loading(Tr("boot.loadingName"));
  ServerTool::userName = Member(userRecord, "last_name").value_or("");
  Log::Info(Cat("userName ", ServerTool::userName));
  if (ui && ui->signUpBox) ui->signUpBox->SetActive(false);
  StartTask(HandOver());
  EnableSubmit();
}

// The boot's tail: the tester check (sent beside the player read) says which asset tree the
// puppets come from; "Main" opens once all ten puppet bundles are in and the intro has ended.
// A bundle that fails has put up its error; the reload button starts the boot again.
engine::Task<> InitManager::HandOver() {
  engine::Ref<Puppet_Down> puppets = Puppet_Down::ins.get();
  if (!puppets) co_return;
  // Set before the first wait so the download has this screen's callbacks from its start.
  puppets->watch = PuppetWatch(ui);
  Log::Info("isAdminCheck 시작");
  Loading(Tr("boot.puppets.checkingTester"));
  engine::Until checked([this] { return isAdminCheckEnd || adminCheckFailed_; });
  co_await checked;
  // The wait also ends when the check failed; without a tester result the download must not start.
  if (!isAdminCheckEnd) co_return;
  Loading(Tr("boot.puppets.testerChecked"));
  // Tested again because the puppet object may have been destroyed during the wait.
  if (!puppets || !co_await puppets->Download()) co_return;
  co_await WaitIntro();
}

engine::Task<> InitManager::WaitIntro() {
  Log::Info("Wait Intro");
  // A missing screen or intro object counts as ended, so the wait cannot hang on something that is
  // not there.
  engine::Until introEnded(
      [this] { return !ui || !ui->introMovie || !ui->introMovie->activeSelf(); });
  co_await introEnded;
  Log::Info("Wait End");
  // Keeps a second hand-over, such as one after a reload, from requesting the scene twice.
  if (mainRequested_) co_return;
  mainRequested_ = true;
  app().scenes().Load("Main");
}

void InitManager::VersionUpdate() {
  OpenLink(app(), ServerTool::settings().storePage);
}

void InitManager::Exit() {
  QuitApp(app());
}

}  // namespace game
