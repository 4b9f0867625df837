/*
 * Keeps costume orders as flags and ids when they are given, and turns them into parameter writes
 * in LateUpdate, where exactly one of three branches runs per frame. The branches are linked by
 * the before_* fields: a branch that shows an item stores its parameter there, and Revert uses
 * what is stored once and empties it, so the frames after that write nothing. An order therefore
 * has no visible effect until the next LateUpdate.
 */
#include "game/puppet/MasterLastUpdate.h"

#include <cctype>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "game/puppet/MasterSetting.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void MasterLastUpdate::FindModel() {
  master = object().GetComponent<MasterSetting>();
  _model = object().GetComponent<engine::LivePuppet>();
}

MasterLastUpdate::Parameter MasterLastUpdate::Find(const std::string& id) const {
  if (id.empty() || !_model || !_model->HasModel()) return std::nullopt;
  return _model->model().Data().FindParameter(id);
}

void MasterLastUpdate::Set(const Parameter& parameter, float value) {
  if (!parameter || !_model || !_model->HasModel()) return;
  // The index may have been stored in an earlier frame, so it is checked against the model that is
  // present now.
  if (*parameter < 0 || *parameter >= _model->model().ParameterCount()) return;
  _model->model().SetParameterValue(*parameter, value);
}

bool MasterLastUpdate::FindId(const std::string& str) const {
  return Find(str).has_value();
}

std::string MasterLastUpdate::FirstOutfit() const {
  // For model A this gives "A_1_p"; without a MasterSetting it is just "_1_p".
  return (master ? master->Letter() : std::string()) + "_1_p";
}

void MasterLastUpdate::ChangeCostume(const std::string& str) {
  // "A_2" becomes "A_2_p".
  ParameterID = str + "_p";
  change = true;
}

void MasterLastUpdate::OriginCostume(const std::string&) {
  // The before_* fields are left alone on purpose: Revert needs them in the next frame to know
  // what is still on.
  change = acc_h = acc_f = viewer = false;
}

void MasterLastUpdate::ViewrSetting(const std::string& str) {
  curCh = str;
  viewer = true;
}

void MasterLastUpdate::ChangeCostume_myvell(const std::string& str) {
  Log::Info(Cat("cur is ", str));
  // Unlike ChangeCostume, this takes the complete parameter id and appends nothing.
  ParameterID = str;
  change = true;
}

void MasterLastUpdate::ChangeAccessroy_hair_myvell(const std::string& str) {
  accId_h = str;
  // Ends a costume order, but viewer keeps its value, so the next frame runs the viewer branch if
  // that is on and Revert otherwise.
  change = false;
  acc_h = true;
  acc_f = false;
}

void MasterLastUpdate::ChangeAccessroy_face_myvell(const std::string& str) {
  accId_f = str;
  change = false;
  acc_h = false;
  acc_f = true;
}

void MasterLastUpdate::ChangeOrigin_myvell(const std::string& hair, const std::string& face) {
  before_hair = Find(hair);
  before_face = Find(face);
  acc_off = change = acc_h = acc_f = viewer = false;
}

void MasterLastUpdate::Acc_off(const std::string& hair, const std::string& face) {
  before_hair = Find(hair);
  before_face = Find(face);
  change = acc_h = acc_f = false;
  acc_off = true;
}

void MasterLastUpdate::LateUpdate() {
  if (change)
    ApplyChange();
  else if (viewer)
    ApplyViewer();
  else
    Revert();
}

void MasterLastUpdate::ApplyChange() {
  costume = Find(ParameterID);
  if (!costume) {
    // Scripts may name the outfit in lower case ("a_2"); the models answer to upper case.
    ParameterID = Upper(ParameterID);
    costume = Find(ParameterID);
  }
  // While an order stays in force, before_costume and costume are the same parameter from the
  // second frame on. Clearing after the write below would turn the outfit off again.
  Set(before_costume, 0);
  if (ParameterID != FirstOutfit()) Set(FirstOutfit(), 1);
  Set(costume, 1);
  before_costume = costume;
}

void MasterLastUpdate::ApplyViewer() {
  // Only the saved keys are read, every frame; tried-on items play no part here. An empty key
  // skips its kind and leaves those parameters untouched.
  const engine::Prefs& prefs = app().prefs();
  std::string clothes = prefs.GetString("clothes_" + curCh);
  std::string hair = prefs.GetString("hair_" + curCh);
  std::string face = prefs.GetString("face_" + curCh);
  if (!clothes.empty()) {
    costume = Find(clothes);
    Set(FirstOutfit(), 1);
    Set(costume, 1);
    // Stored so that Revert can turn the outfit off once viewer mode ends.
    before_costume = costume;
  }
  if (!hair.empty()) {
    acc2 = Find(hair);
    Set(acc2, 1);
    before_hair = acc2;
  }
  if (!face.empty()) {
    acce = Find(face);
    Set(acce, 1);
    before_face = acce;
  }
}

void MasterLastUpdate::Revert() {
  if (before_costume) {
    Set(FirstOutfit(), 0);
    Set(before_costume, 0);
    // Emptied so that the two zeros are written in one frame only.
    before_costume.reset();
  }
  if (before_hair) {
    Set(before_hair, 1);
    before_hair.reset();
  }
  if (before_face) {
    Set(before_face, 1);
    before_face.reset();
  }
}

}  // namespace game
