#pragma once
// The static front for every stored entry of the game: typed accessors of the single entries and
// lazy loaders and savers of the records. Records are loaded on first access, changed in place
// and written back by the next full save.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/CardItem.h"
#include "src/core/CustomProperty.h"
#include "src/core/DeliveryData.h"
#include "src/core/EndDayData.h"
#include "src/core/TrashData.h"
#include "src/core/UserData.h"

namespace Game::Scripts {

class PlayerDataPref {
 public:
  // Keys of the records.
  static constexpr const char* kUserData = "userData";
  static constexpr const char* kEndDayData = "EndDayData";
  static constexpr const char* kLevelProperty = "LevelProperty";
  static constexpr const char* kTimeProperty = "TimeProperty";
  static constexpr const char* kTrashData = "TrashData";
  static constexpr const char* kDeliveryData = "DeliveryData";
  /// A saved order line with more packages than this is lowered to it (the cart's lines hold
  /// far fewer).
  static constexpr int kMaxPackagesPerLine = 100;
  /// A saved delivery keeps at most this many lines, and as many packages as a store holds
  /// boxes.
  static constexpr size_t kMaxDeliveryLines = 100;
  /// More trash than a store floor holds: a saved list is cut to this many.
  static constexpr size_t kMaxTrash = 500;

  // Single entries. The flags of "FirstOpen", "Reviewed", "MusicIsOn" and "FxIsOn" are stored as
  // 1 - flag; "WorkerHire", "IsX2Time" and "isShowTutThrow" store the flag (1 for true, any other
  // number reads false).
  static std::string StoreName();
  static void SetStoreName(std::string_view name);
  /// The first opening has been reported.
  static bool FirstOpen();
  static void SetFirstOpen(bool reported);
  /// The player has rated the game.
  static bool Reviewed();
  static void SetReviewed(bool reviewed);
  /// Music on; on while the entry is absent.
  static bool Music();
  static void SetMusic(bool on);
  /// Sound effects on; on while the entry is absent.
  static bool FxValue();
  static void SetFxValue(bool on);
  /// The cashier-hiring service has been bought.
  static bool WorkerHire();
  static void SetWorkerHire(bool hired);
  /// Current tutorial step; the tuning record's tutorialStep while absent.
  static int PlayerTutorialStep();
  static void SetPlayerTutorialStep(int step);
  static float TutorialProgress();
  static void SetTutorialProgress(float progress);
  /// The throw-box hint has been shown.
  static bool IsShowTutThrow();
  static void SetIsShowTutThrow(bool shown);
  static float PlayerSensitivity();
  static void SetPlayerSensitivity(float sensitivity);
  /// Chosen language (a localisation language value); -1 until chosen.
  static int Language();
  static void SetLanguage(int language);
  /// Next onboarding funnel step to report.
  static int DropTracking();
  static void SetDropTracking(int step);
  /// The highest tutorial step whose end was reported ("TutorialStepReported", -1 for none): a
  /// step repeated after a restart rule is reported once.
  static int TutorialStepReported();
  static void SetTutorialStepReported(int step);
  /// Last shelf id handed out.
  static int ShelfCount();
  static void SetShelfCount(int count);
  /// Money at the end of the previous day, rounded to cents (half to even).
  static float YesterdayBalance();
  static void SetYesterdayBalance(float balance);
  /// The day whose tax was last taken (-1: none yet), and what was taken then; saved with the
  /// money so a report shown again after a restart does not tax twice.
  static int TaxDay();
  static float TaxTaken();
  static void SetTaxTaken(int day, float amount);
  static bool IsX2Time();
  static void SetIsX2Time(bool running);
  /// Seconds of double-speed boost left.
  static int CurrentX2Time();
  static void SetCurrentX2Time(int seconds);
  /// The engine's quality level; not stored by the game.
  static int Quality();
  static void SetQuality(int level);

  // In-memory records, loaded on first access; assign through the reference to replace one.
  static UserData& userData();
  static EndDayData& endDayData();
  /// Counters since the current level began.
  static CustomProperty& levelProperty();
  /// Counters since the current day began.
  static CustomProperty& timeProperty();
  /// Counters of the checkout visit in progress; never stored.
  static CustomProperty& checkoutProperty();
  static TrashDataList& trashDataList();

  /// Reloads the player record from storage, replacing the one in memory (its callbacks start
  /// empty).
  static void LoadUserData();
  /// Writes "userData", the level and day counters (each followed by a flush), the end-of-day
  /// record and the trash list, in that order.
  static void SaveUserData();
  /// The stored end-of-day record; when there is none (or it cannot be read) a new one for day 0
  /// at 08:00 is written at once and flushed.
  static EndDayData LoadDayData();
  static void SaveDay();
  /// The stored trash list, or an empty one; pieces outside the world are dropped and at most
  /// kMaxTrash kept (logged).
  static TrashDataList LoadTrashData();
  static void SaveTrashData();
  /// The pending delivery, or nothing when none is stored. Lines naming an item the catalogue
  /// lacks or with no packages are dropped, and the countdown never exceeds the head item's
  /// delivery time (all logged).
  static std::optional<DeliveryData> LoadDelivery();
  static void SaveDelivery(const std::vector<CardItem>& items, float currentTime);

  /// One served customer: the day's total and the level, day and checkout counters.
  static void AddCustomer();
  static void SpendEnergy(int energy);
  static void SpendMoney(float money);
  static void EarnMoney(float money);
  static void EarnEnergy(int energy);
};

}  // namespace Game::Scripts
