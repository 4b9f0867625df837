#pragma once
// The boot controller of the start-up screen: once the sign-in has succeeded it runs the chain
// config -> asset probe -> blocked uids -> API probe -> player read (or sign-up) with the
// tester check beside it -> version -> name, then awaits the tester check, the puppet download
// and the intro's end and opens "Main". The chain is one coroutine, Boot(), that awaits each
// step and returns at the first one that does not go on; the reload button stops it and starts
// it again at the config step.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace game {

class Init_UIManager;
class LoginManager;
struct Reply;

class InitManager : public engine::Behaviour {
 public:
  // The screen's widgets and its sign-in; set by the scene builder.
  engine::Ref<Init_UIManager> ui;
  engine::Ref<LoginManager> login;

  bool isAdminCheckEnd = false;
  int CheckCount = 0;  // asset probe retries made by this screen; never reset
  std::vector<std::string> BlackUserArr;

  void InitStart();
  void ReLoading();
  void SubmitClick();
  void VersionUpdate();
  void Exit();
  // Stores the name of a user record (player read or sign-up) and starts the puppet download.
  void GetLastName(const nlohmann::json& userRecord);
  // Compares the server's linked account with the signed-in one; updates it when they differ.
  void CheckFUID(const nlohmann::json& userRecord);
  engine::Task<> UpdateUserData();
  void PostErrorLog(std::string errorLog);

 private:
  engine::Task<> Boot();
  // The steps of the chain; each says whether the boot goes on.
  engine::Task<bool> GetConfig();
  engine::Task<bool> CheckConfigNetwork();
  engine::Task<bool> GetBlackUser();
  engine::Task<bool> CheckNetwork();
  // The player's record; nothing when the chain stops here (a new player gets the sign-up form).
  engine::Task<std::optional<nlohmann::json>> GetUserData();
  engine::Task<bool> CheckVersion();
  // Beside the chain: they end only themselves.
  engine::Task<> CheckAdmin();
  engine::Task<> UpdateLogVersion();
  // The ending every step shares: true for a reply that succeeded; a failed request stops
  // quietly, a refused one posts `refusalLog` first.
  bool GoesOn(const Reply& reply, std::string refusalLog);
  void Loading(const std::string& text);
  engine::Task<> SignUp(std::string name);
  engine::Task<> HandOver();
  engine::Task<> WaitIntro();
  void EnableSubmit();

  bool chainStarted_ = false;
  bool mainRequested_ = false;
  bool adminCheckFailed_ = false;  // the tester list could not be had
};

}  // namespace game
