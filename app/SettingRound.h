#pragma once
// The settings panel's round for --autoplay, once on the main screen, the way a player trying
// the settings would: a new name for 12 coins, English from the language list, the text speed
// and volumes saved, the panel closed. Each call does one thing; false once it is done.
#include <string>
#include <utility>

namespace engine {
class App;
}

namespace velmora {

// The new name the round gives: a name in the script of the language in force.
inline const char* AutoplayNewName(bool global) {
  return global ? "Lena" : "레나";
}

class SettingRound {
 public:
  explicit SettingRound(std::string language = "en") : language_(std::move(language)) {}
  bool Act(engine::App& app);
  bool Done() const { return step_ == Step::Done; }

 private:
  enum class Step { Open, Name, Confirm, Language, Choose, CloseLanguage, Save, Close, Done };
  std::string language_;  // the language code to choose
  Step step_ = Step::Open;
  int waits_ = 0;
};

}  // namespace velmora
