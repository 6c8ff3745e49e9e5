#pragma once
// The player's economy: money, energy, store level and experience, owned licences and sections.
// Every charge and gain in the game goes through these operations, which keep the day's revenue
// and the level and day counters in step and tell the HUD through the three callbacks.
#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/SectionSOData.h"

namespace Game::Scripts {

class UserData {
 public:
  static constexpr int kExpPerSale = 100;

  std::vector<const LicenseSOData*> storeLicense;
  std::vector<const SectionSOData*> storeSection;
  int storeLevel = 0;
  int storeExp = 0;
  /// Kept in the record, always 0.
  int totalExp = 0;
  float money = 0;
  int energy = 0;
  /// Kept in the record, never changed; the day number lives in the end-of-day record.
  int day = 0;
  /// "free", or "iap" once the player has completed an in-app purchase.
  std::string USER_TYPE;

  /// After money or energy changed.
  engine::ListenerList<> updateResource;
  /// After cash was added, with the amount.
  engine::ListenerList<float> addCash;
  /// After every experience gain.
  engine::ListenerList<> updateStoreLevel;

  /// The stored record ("userData"), or a new player when there is none or it cannot be read.
  /// Values a broken record holds that would create value or break the level rules are repaired
  /// (logged). Nothing is written until the next save.
  static UserData Load();
  /// A new player: the tuning record's start values, the catalogue's first licence and section.
  static UserData New();
  /// Experience needed to leave level L: 250 L (L + 1), saturating instead of overflowing.
  static int ExpToLeave(int level);

  bool CanSpend(float aMoney) const;
  /// Takes the money when there is enough; false and no change otherwise. Negative or
  /// non-finite amounts are refused (they would pay the player).
  bool Spend(float aMoney);
  /// Adds any amount, negative included; non-finite amounts are refused (logged).
  void AddCash(float value);
  /// Adds any amount of energy, negative included.
  void AddE(int value);
  bool CanSpendEnergy(int aEnergy) const;
  /// Takes the energy when there is enough; false and no change otherwise. Negative amounts are
  /// refused.
  bool SpendEnergy(int aEnergy);
  /// The experience of one sale.
  void AddStoreExp();
  /// Adds experience; at most one level is gained per call.
  void AddStoreExp(int exp);
  /// Experience needed to leave the current level.
  int GetExpMAX() const;
  void AddLicenses(const LicenseSOData* licenses);

  template <class V>
  void VisitFields(V& v) {
    v("storeLicense", storeLicense);
    v("storeSection", storeSection);
    v("storeLevel", storeLevel);
    v("storeExp", storeExp);
    v("totalExp", totalExp);
    v("money", money);
    v("energy", energy);
    v("day", day);
    v("USER_TYPE", USER_TYPE);
  }

 private:
  void Repair();
};

}  // namespace Game::Scripts
