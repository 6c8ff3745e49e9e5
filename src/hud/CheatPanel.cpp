/*
 * Turns the text typed into the panel's fields into changes to the time scale and the player's
 * data. Each handler with a field parses it through Typed and does nothing when that returns
 * false, so an empty or missing field changes nothing. Awake switches the whole node off unless
 * the developer tools option is set.
 */
#include "src/hud/CheatPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/InputField.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/UserData.h"

namespace Game::Scripts::MainUI {

namespace {

// The typed text, or nothing when the field is empty; text that is no number counts as 0.
template <class T>
bool Typed(const engine::Ref<engine::InputField>& field, T& out) {
  // False means there was nothing to read and leaves out untouched; true means out holds a usable
  // number, possibly the fallback 0.
  const engine::InputField* f = field.get();
  if (!f || f->text().empty()) return false;
  const std::string& text = f->text();
  out = 0;
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must span the whole text: "12" gives 12, while "12a", or "2.5" read as an int,
  // stops early and gives 0. A value too large for T also gives 0.
  if (error == std::errc() && end == text.data() + text.size()) out = value;
  // from_chars accepts "inf" and "nan" for floating types, which must not reach the cash or the
  // time scale.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) out = 0;
  return true;
}

}  // namespace

void CheatPanel::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("ToggleContent", &CheatPanel::ToggleContent);
  r.RegisterMethod("SetTimeScale", &CheatPanel::SetTimeScale);
  r.RegisterMethod("AddCash", &CheatPanel::AddCash);
  r.RegisterMethod("AddEnergy", &CheatPanel::AddEnergy);
  r.RegisterMethod("SetLevel", &CheatPanel::SetLevel);
  r.RegisterMethod("AddExp", &CheatPanel::AddExp);
}

void CheatPanel::Awake() {
  if (!engine().options().developerTools) node().SetActive(false);
}

void CheatPanel::ToggleContent() {
  if (engine::SceneNode* c = content.get()) c->SetActive(!c->activeSelf());
}

void CheatPanel::SetTimeScale() {
  float scale = 0;
  if (Typed(timeScaleValue, scale)) engine().time().SetTimeScale(scale);
}

void CheatPanel::AddCash() {
  float cash = 0;
  if (Typed(cashValue, cash)) PlayerDataPref::userData().AddCash(cash);
}

void CheatPanel::AddEnergy() {
  int energy = 0;
  if (Typed(energyValue, energy)) PlayerDataPref::userData().AddE(energy);
}

void CheatPanel::SetLevel() {
  int level = 0;
  if (!Typed(levelValue, level)) return;
  UserData& user = PlayerDataPref::userData();
  user.storeLevel = std::max(level, 1);  // the levels start at 1
  user.storeExp = 0;
  // The fields are written directly, without AddStoreExp, so the listeners have to be told of the
  // new level here.
  user.updateStoreLevel.Invoke();
}

void CheatPanel::AddExp() {
  PlayerDataPref::userData().AddStoreExp(kAddExp);
}

}  // namespace Game::Scripts::MainUI
