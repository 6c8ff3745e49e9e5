/*
 * Carries out the changes to the player's money, energy, experience and licences. A player comes
 * from Load, which reads the stored record and has Repair mend it, or from New when there is
 * nothing to read. The money and energy operations change the field before they invoke the
 * listeners, so a listener that reads the player sees the new value. They also pass the amount on
 * to PlayerDataPref, and money to EconomyAudit as well.
 */
#include "src/core/UserData.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "src/analytics/GameTracking.h"
#include "src/core/CustomConfig.h"
#include "src/core/EconomyAudit.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/SaturatingAdd.h"
#include "src/core/SavedRecord.h"
#include "src/hud/LevelUpPanel.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

// Without a catalogue, or with empty lists in it, the player starts with no licence or section;
// Repair supplies the first ones at a later load.
UserData UserData::New() {
  const CustomConfigValue& tuning = CustomConfig::customConfigValue();
  UserData user;
  user.storeLevel = tuning.levelStart;
  user.money = tuning.moneyStart;
  user.energy = tuning.energyStart;
  user.day = 1;
  user.USER_TYPE = "free";
  if (const ItemDataList* catalogue = ItemDataList::Instance()) {
    if (!catalogue->listLicense.empty()) user.storeLicense.push_back(catalogue->listLicense.front());
    if (!catalogue->listSection.empty()) user.storeSection.push_back(catalogue->listSection.front());
  }
  return user;
}

UserData UserData::Load() {
  UserData user;
  if (LoadRecord(PlayerDataPref::kUserData, user) != RecordStatus::Loaded) return New();
  user.Repair();
  return user;
}

void UserData::Repair() {
  auto problem = [](const std::string& message) { engine::LogError("saved userData: {}", message); };
  const size_t licences = storeLicense.size(), sections = storeSection.size();
  // Nulls go first, so that a list holding nothing else counts as empty below and gets the first
  // entry.
  std::erase(storeLicense, nullptr);
  std::erase(storeSection, nullptr);
  if (storeLicense.size() != licences) problem("dropped licences the catalogue lacks");
  if (storeSection.size() != sections) problem("dropped sections the catalogue lacks");
  // The first licence and section are owned from the start; without them nothing can be ordered
  // and the store has no floor.
  if (const ItemDataList* catalogue = ItemDataList::Instance()) {
    if (storeLicense.empty() && !catalogue->listLicense.empty()) {
      problem("owns no licence; given the first");
      storeLicense.push_back(catalogue->listLicense.front());
    }
    if (storeSection.empty() && !catalogue->listSection.empty()) {
      problem("owns no section; given the first");
      storeSection.push_back(catalogue->listSection.front());
    }
  }
  // A level below 1 needs no experience to leave, so every gain would be a level-up with its
  // rewards.
  if (storeLevel < 1) {
    problem("level " + std::to_string(storeLevel) + " is below 1; using 1");
    storeLevel = 1;
  }
  if (storeExp < 0) {
    problem("negative experience; using 0");
    storeExp = 0;
  }
  // NaN would fail every comparison in Spend, infinity would pass for any price, and AddCash could
  // mend neither, since it refuses a sum that is not finite.
  if (!std::isfinite(money)) {
    problem("money is not a number; using 0");
    money = 0;
  }
  if (USER_TYPE.empty()) USER_TYPE = "free";
}

// Level 1 gives 1 * 1000 / 2 = 500 and level 2 gives 2 * 1500 / 2 = 1500. From level 2931 on the
// result (2,148,423,000 there) no longer fits an int, so the maximum is returned.
int UserData::ExpToLeave(int level) {
  // Far beyond 2^31 experience either way; saturate before the product could overflow.
  if (level > 100000 || level < -100000) return std::numeric_limits<int>::max();
  const int64_t l = level;
  const int64_t need = l * (500 * l + 500) / 2;
  if (need > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(need);
}

bool UserData::CanSpend(float aMoney) const {
  return aMoney <= money;
}

bool UserData::Spend(float aMoney) {
  if (!std::isfinite(aMoney) || aMoney < 0) {
    engine::LogError("refused to spend {} dollars", aMoney);
    return false;
  }
  // Written as a negated <= so that a NaN balance refuses the purchase as well.
  if (!(aMoney <= money)) return false;
  money -= aMoney;
  EconomyAudit::Current().Charge(aMoney);
  PlayerDataPref::SpendMoney(aMoney);
  updateResource.Invoke();
  return true;
}

void UserData::AddCash(float value) {
  // The sum is tested as well as the amount, because two finite floats can add up to infinity.
  if (!std::isfinite(value) || !std::isfinite(money + value)) {
    engine::LogError("refused to add {} dollars to {}", value, money);
    return;
  }
  money += value;
  EconomyAudit::Current().Gain(value);
  PlayerDataPref::endDayData().totalRev += value;
  updateResource.Invoke();
  addCash.Invoke(value);
  PlayerDataPref::EarnMoney(value);
  if (TutorialManager* tutorial = TutorialManager::instance()) tutorial->LoadStep();
}

void UserData::AddE(int value) {
  energy = SaturatingAdd(energy, value);
  PlayerDataPref::EarnEnergy(value);
  updateResource.Invoke();
}

bool UserData::CanSpendEnergy(int aEnergy) const {
  return energy >= aEnergy;
}

bool UserData::SpendEnergy(int aEnergy) {
  if (aEnergy < 0) {
    engine::LogError("refused to spend {} energy", aEnergy);
    return false;
  }
  if (energy < aEnergy) return false;
  energy -= aEnergy;
  PlayerDataPref::SpendEnergy(aEnergy);
  updateResource.Invoke();
  return true;
}

void UserData::AddStoreExp() {
  AddStoreExp(kExpPerSale);
}

// At level 1 with 450 experience, a gain of 100 makes 550, which covers the 500 needed: the level
// becomes 2 and 50 stays. LevelEnd runs while the old level is still stored, LevelStart once the
// new level and the surplus are.
void UserData::AddStoreExp(int exp) {
  const int level = storeLevel;
  storeExp = SaturatingAdd(storeExp, exp);
  const int need = ExpToLeave(level);
  // One level per gain: surplus stays and is tested again at the next gain.
  if (storeExp >= need) {
    GameTracking::LevelEnd(level);
    storeLevel = SaturatingAdd(level, 1);
    storeExp = SaturatingAdd(storeExp, -static_cast<int64_t>(need));
    GameTracking::LevelStart();
    if (MainUI::LevelUpPanel* panel = MainUI::LevelUpPanel::instance()) panel->Show();
  }
  updateStoreLevel.Invoke();
}

int UserData::GetExpMAX() const {
  return ExpToLeave(storeLevel);
}

// The pointer is stored as it is, so the licence object must outlive this player.
void UserData::AddLicenses(const LicenseSOData* licenses) {
  if (!licenses) {
    engine::LogError("refused to add an empty licence");
    return;
  }
  storeLicense.push_back(licenses);
}

}  // namespace Game::Scripts
