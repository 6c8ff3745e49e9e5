// Saved entries and records: what a fresh install writes and in which order, their exact forms,
// the single entries and their stored flags, the records kept by identity, a restart that reads
// everything back, and records that cannot be read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/SceneBuilder.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "src/coordinator/GameComponents.h"
#include "src/core/CustomConfig.h"
#include "src/core/PlayerDataPref.h"
#include "tests/game/core/CoreTest.h"
#include "tests/game/core/StoreFixture.h"

using namespace Game::Scripts;
using grocer::testing::StartStore;

namespace {

// Drives the save code through a running engine: tests change live game records, save them and
// compare the resulting entries as exact text, so key names, field order and number format are all
// held fixed. The restart and damaged-record tests build further engines, and let one finish
// before the next reads what it left. A write passes through two stages, first the entries seen
// through prefs() and then those its backend has received, and several checks depend on telling
// the two apart.
class PersistenceTest : public grocer::testing::CoreTest {
 protected:
  // The fallback text is not a valid record, so an entry that was never written cannot pass for
  // one saved as an empty string.
  std::string Text(const char* key) { return prefs().GetString(key, "<absent>"); }
};

TEST_F(PersistenceTest, FreshInstallFullSaveOrderAndForms) {
  // A fresh install starts the store, then saves the whole game (the box list is written before,
  // by the box registry).
  GameDataManager& data = StartStore(*engine);
  data.Save();
  // The log is compared as a whole list, so order and repeats both count. EndDayData appears
  // twice: once when Init finds no day record and installs one, and again as part of Save.
  EXPECT_EQ(prefs().writeLog(),
            (std::vector<std::string>{"ShelfCount", "EndDayData",  // installed by Init
                                      "IsX2Time", "CurrentX2Time", "DeliveryData", "userData", "LevelProperty",
                                      "TimeProperty", "EndDayData", "TrashData", "ShelfData", "CashierData"}));
  // A float keeps its decimal point (money 40.0) and an integer has none (energy 100). Catalogue
  // entries are written as their instanceID alone.
  EXPECT_EQ(Text("userData"),
            R"({"storeLicense":[{"instanceID":101}],"storeSection":[{"instanceID":201}],"storeLevel":1,)"
            R"("storeExp":0,"totalExp":0,"money":40.0,"energy":100,"day":1,"USER_TYPE":"free"})");
  EXPECT_EQ(Text("EndDayData"), R"({"passDay":0,"time":8.0,"totalCustomers":0,"totalSpending":0.0,"totalRev":0.0})");
  EXPECT_EQ(Text("DeliveryData"), R"({"currentTime":0.0,"cardItems":[]})");
  EXPECT_EQ(
      Text("LevelProperty"),
      R"({"play_time":0.0,"cash_earn":0.0,"cash_spend":0.0,"energy_earn":0,"energy_spend":0,"customer_number":0})");
  EXPECT_EQ(Text("TrashData"), R"({"trashDatas":[]})");
  EXPECT_EQ(Text("CashierData"), R"({"datas":[]})");
  EXPECT_EQ(prefs().GetInt("ShelfCount"), 2);
  // The stored value is 0, so the fallback is -1; with a fallback of 0 an entry that was never
  // written would pass.
  EXPECT_EQ(prefs().GetInt("IsX2Time", -1), 0);
  EXPECT_EQ(prefs().GetInt("CurrentX2Time", -1), 0);
  ASSERT_EQ(data.ShelfDatas.list.size(), 2u);
  // The starting text gives the prices as 0 and they come out as 0.0, so the shelves were parsed
  // and written anew. Each shelf keeps its own slot count, three for the first and four for the
  // second.
  EXPECT_EQ(Text("ShelfData"),
            R"({"list":[{"id":1,"itemName":["","",""],"itemNumber":[0,0,0],"tagPrice":[0.0,0.0,0.0],)"
            R"("position":{"x":-2.0,"y":0.0,"z":3.0},"eulerAngles":{"x":0.0,"y":90.0,"z":0.0},"place":6},)"
            R"({"id":2,"itemName":["","","",""],"itemNumber":[0,0,0,0],"tagPrice":[0.0,0.0,0.0,0.0],)"
            R"("position":{"x":2.0,"y":0.0,"z":3.0},"eulerAngles":{"x":0.0,"y":270.0,"z":0.0},"place":0}]})");

  // The counters are flushed as they are saved; what follows waits for the platform's flush.
  const auto& stored = static_cast<engine::MemoryPrefBackend&>(prefs().backend()).stored;
  // No Flush has been called here, so the backend holds just what was committed during the save
  // itself. The cast relies on the test engine running on the in-memory backend.
  EXPECT_TRUE(stored.count("TimeProperty"));
  EXPECT_FALSE(stored.count("ShelfData"));
}

using Entries = std::map<std::string, engine::PrefValue, std::less<>>;

// Everything stored, after the platform's flush.
Entries Flushed(engine::Engine& e) {
  // LoadAll reads the backend, which lacks entries still waiting for a flush, so flushing has to
  // come first.
  e.prefs().Flush();
  return e.prefs().backend().LoadAll();
}

// Everything in the database file, read by a connection of its own.
Entries OnDisk(const std::filesystem::path& dir) {
  // The backend is a temporary that closes at the end of the statement. It sees what has been
  // committed to the file, so callers must quit or flush the engine before calling this.
  return engine::SqlitePrefBackend(dir / "prefs.sqlite3").LoadAll();
}

// Two engines run one after the other on the same directory. The first fills the records with
// values that differ from the defaults; the second loads them and saves again without playing,
// after which the file must be identical.
TEST_F(PersistenceTest, RestartReadsEverythingBackUnchanged) {
  grocer::testing::TempDir dir;
  auto options = grocer::testing::TestEngineOptions();
  options.dataDir = dir.path();
  {
    // The inner scope destroys the first engine before the file is read and before the second
    // engine opens it.
    engine::Engine run(options);
    GameDataManager& data = StartStore(run);
    UserData& user = PlayerDataPref::userData();
    user.AddCash(12.5f);
    // Enough experience to lift the store from level 1 to level 2, which is checked after the
    // restart.
    user.AddStoreExp(650);
    user.AddLicenses(ItemDataList::Instance()->listLicense[1]);
    PlayerDataPref::AddCustomer();
    PlayerDataPref::endDayData().time = 13.25f;
    PlayerDataPref::trashDataList().trashDatas.push_back(
        std::make_shared<TrashData>(TrashData{2, {1, 0, 4}, {0, 45, 0}}));
    auto& shelf = *data.ShelfDatas.list[1];
    // The three lists run in parallel by slot, so name, units and price are set at the same index.
    // Units in a slot without a name would be cleared on loading, and the final comparison would
    // then fail.
    shelf.itemName[0] = "BottledWater";
    shelf.itemNumber[0] = 17;
    shelf.tagPrice[0] = 0.79f;
    data.AddCashierData({"Anna", 0.25f, 1});
    // Two lines holding three packages in all; the check after the restart counts the lines, hence
    // 2.
    GamePlay::DeliveryManager::instance()->SetupADelivery(
        {{ItemDataList::Instance()->GetItemDataByName("WholeMilk"), 2},
         {ItemDataList::Instance()->GetItemDataByName("Rack"), 1}});
    GamePlay::DeliveryManager::instance()->targetTime = 7.5f;
    data.Save();
    run.Quit();
  }
  // Taken before the second engine starts, so nothing that engine writes can slip into the
  // reference copy.
  const Entries first = OnDisk(dir.path());
  engine::Engine second(options);
  GameDataManager& data = StartStore(second);
  // These checks show that the records really reached the live game. Comparing the files alone
  // would also pass if the second run had left them untouched.
  EXPECT_EQ(PlayerDataPref::userData().storeLevel, 2);
  EXPECT_EQ(GamePlay::DeliveryManager::instance()->listDeliveryItems.size(), 2u);
  data.Save();
  second.prefs().Flush();
  // The maps compare keys, stored types and values, so an entry gained, lost or turned from int to
  // float fails as well.
  EXPECT_EQ(OnDisk(dir.path()), first);
  EXPECT_EQ(std::get<int>(first.at("ShelfCount")), 2);
}

TEST_F(PersistenceTest, SingleEntriesAndTheirStoredFlags) {
  // Absent entries read as their defaults.
  EXPECT_EQ(PlayerDataPref::StoreName(), "^_^");
  // FirstOpen and Reviewed store 0 for true, just as Music does, yet with no entry they read as
  // false while Music reads as true. The default therefore cannot be one shared value for all
  // flags.
  EXPECT_FALSE(PlayerDataPref::FirstOpen());
  EXPECT_FALSE(PlayerDataPref::Reviewed());
  EXPECT_TRUE(PlayerDataPref::Music());
  EXPECT_TRUE(PlayerDataPref::FxValue());
  EXPECT_FALSE(PlayerDataPref::WorkerHire());
  EXPECT_EQ(PlayerDataPref::PlayerTutorialStep(), 0);
  EXPECT_FLOAT_EQ(PlayerDataPref::PlayerSensitivity(), 0.5f);
  EXPECT_EQ(PlayerDataPref::Language(), -1);
  EXPECT_EQ(PlayerDataPref::DropTracking(), 1);
  EXPECT_EQ(PlayerDataPref::ShelfCount(), 0);
  EXPECT_FLOAT_EQ(PlayerDataPref::YesterdayBalance(), 40);

  // Plain function pointers are enough because the accessors need no object. storedForTrue records
  // the polarity, which differs between flags and must stay as it is for existing saves to keep
  // their meaning.
  struct Flag {
    const char* key;
    void (*set)(bool);
    bool (*get)();
    int storedForTrue;
  };
  const std::vector<Flag> flags = {
      {"MusicIsOn", PlayerDataPref::SetMusic, PlayerDataPref::Music, 0},
      {"FxIsOn", PlayerDataPref::SetFxValue, PlayerDataPref::FxValue, 0},
      {"FirstOpen", PlayerDataPref::SetFirstOpen, PlayerDataPref::FirstOpen, 0},
      {"Reviewed", PlayerDataPref::SetReviewed, PlayerDataPref::Reviewed, 0},
      {"WorkerHire", PlayerDataPref::SetWorkerHire, PlayerDataPref::WorkerHire, 1},
      {"IsX2Time", PlayerDataPref::SetIsX2Time, PlayerDataPref::IsX2Time, 1},
      {"isShowTutThrow", PlayerDataPref::SetIsShowTutThrow, PlayerDataPref::IsShowTutThrow, 1},
  };
  // For MusicIsOn, true stores 0 and false stores 1 - 0 = 1; for WorkerHire, true stores 1 and
  // false stores 0. The fallback of -1 matches neither.
  for (const Flag& f : flags) {
    f.set(true);
    EXPECT_EQ(prefs().GetInt(f.key, -1), f.storedForTrue) << f.key;
    EXPECT_TRUE(f.get()) << f.key;
    f.set(false);
    EXPECT_EQ(prefs().GetInt(f.key, -1), 1 - f.storedForTrue) << f.key;
    EXPECT_FALSE(f.get()) << f.key;
    // A getter has to compare with the exact value stored for true. Testing for nonzero would read
    // 2 as true for WorkerHire, and testing for "not 1" would do so for MusicIsOn.
    prefs().SetInt(f.key, 2);  // neither stored value reads as set
    EXPECT_FALSE(f.get()) << f.key;
  }

  // Written past the accessor, so the shortening to two decimals has to happen when the balance is
  // read: 12.345 comes back as 12.34, not 12.35.
  prefs().SetFloat("YesterdayBalance", 12.345f);
  EXPECT_FLOAT_EQ(PlayerDataPref::YesterdayBalance(), 12.34f);
  // EXPECT_FLOAT_EQ allows a few units in the last place; this demands the very float that the
  // literal 12.34 gives.
  EXPECT_EQ(PlayerDataPref::YesterdayBalance(), 12.34f);
  // No step has been stored in this test, so the applied document decides what is read: 5 now,
  // where it was 0 above.
  CustomConfig::ApplyDocument(R"({"tutorialStep": 5})");
  EXPECT_EQ(PlayerDataPref::PlayerTutorialStep(), 5);
  PlayerDataPref::SetQuality(0);
  EXPECT_EQ(engine->device().qualityLevel, 0);
}

TEST_F(PersistenceTest, CounterRecordIsSavedUnderItsOwnKey) {
  prefs().SetString("LevelProperty", R"({"play_time":12.5,"cash_earn":3.0,"customer_number":2})");
  // The SetString above is logged too and has to be cleared, or the list compared below would hold
  // LevelProperty twice.
  prefs().ClearWriteLog();
  CustomProperty& level = PlayerDataPref::levelProperty();
  EXPECT_FLOAT_EQ(level.play_time, 12.5f);
  EXPECT_EQ(level.energy_spend, 0);  // missing members read as zero
  EXPECT_EQ(level.key(), "LevelProperty");
  level.customer_number += 1;
  level.Save();
  PlayerDataPref::checkoutProperty().Save();  // the checkout counters are never stored
  // A single entry proves two things: loading the record wrote nothing, and the checkout record's
  // Save wrote nothing.
  EXPECT_EQ(prefs().writeLog(), std::vector<std::string>{"LevelProperty"});
  EXPECT_EQ(
      Text("LevelProperty"),
      R"({"play_time":12.5,"cash_earn":3.0,"cash_spend":0.0,"energy_earn":0,"energy_spend":0,"customer_number":3})");
  // Reset clears the counters but must leave the key alone, or the next Save would no longer go to
  // LevelProperty.
  level.Reset();
  EXPECT_EQ(level.customer_number, 0);
  EXPECT_EQ(level.key(), "LevelProperty");
}

TEST_F(PersistenceTest, DayRecordIsInstalledOnceAsDayZeroAtEight) {
  // The load itself has a side effect here: finding no record, it writes the default one, which is
  // why the key exists right after it.
  const EndDayData day = PlayerDataPref::LoadDayData();
  EXPECT_EQ(day.passDay, 0);
  EXPECT_FLOAT_EQ(day.time, 8);
  EXPECT_TRUE(prefs().HasKey("EndDayData"));
  // Written with the game's next whole save, not committed alone.
  EXPECT_FALSE(static_cast<engine::MemoryPrefBackend&>(prefs().backend()).stored.count("EndDayData"));
  prefs().SetString("EndDayData", R"({"passDay":4,"time":21.5})");
  prefs().ClearWriteLog();
  // A record that exists is read without being written again, so the log stays empty.
  EXPECT_EQ(PlayerDataPref::LoadDayData().passDay, 4);
  EXPECT_TRUE(prefs().writeLog().empty());
}

TEST_F(PersistenceTest, CashiersWithTheSameNameShareOneRecord) {
  GameDataManager& data = StartStore(*engine);
  auto first = data.AddCashierData({"Anna", 0.5f, 1});
  auto second = data.AddCashierData({"Anna", 0.3f, 2});
  // This compares the pointers, not the contents: the second call returns the record already held
  // for Anna and ignores the new values, so her time stays 0.5 and her table stays 1.
  EXPECT_EQ(first, second);
  EXPECT_FLOAT_EQ(second->timeLeft, 0.5f);
  auto ben = data.AddCashierData({"Ben", 0.5f, 2});
  first->timeLeft = 0.1f;  // kept and changed in place by its holder
  data.SaveCashier();
  EXPECT_EQ(Text("CashierData"), R"({"datas":[{"cashierName":"Anna","timeLeft":0.1,"checkoutTableId":1},)"
                                 R"({"cashierName":"Ben","timeLeft":0.5,"checkoutTableId":2}]})");
  data.RemoveCashier(first.get());
  // The test's own shared pointer keeps the record alive after its removal from the list, so the
  // address passed the second time is still valid.
  data.RemoveCashier(first.get());  // gone already: nothing happens
  ASSERT_EQ(data.CashierDatas.datas.size(), 1u);
  EXPECT_EQ(data.CashierDatas.datas[0], ben);
}

TEST_F(PersistenceTest, SceneGivesTheStartingStoreAsTextOrInline) {
  // The scene names its component by type, so the types have to be registered before the builder
  // runs.
  RegisterGameComponents();
  // defaultShelf is given as an inline object and defaultCashier as a string holding JSON; Init
  // has to accept both. The shelf's place is given by name instead of number.
  const auto doc = engine::Json::Parse(R"({"nodes": [{"name": "GameData", "components": [{"type": "GameDataManager",
      "fields": {"defaultShelf": {"list": [{"id": 1, "itemName": ["Popcorn"], "itemNumber": [4], "tagPrice": [1.5],
                                            "place": "ShelfA"}]},
                 "defaultCashier": "{\"datas\": [{\"cashierName\": \"Emma\", \"timeLeft\": 0.5}]}"}}]}]})");
  ASSERT_TRUE(doc);
  engine::SceneBuilder builder(*engine, scene(), *doc, "test scene");
  ASSERT_TRUE(builder.Finish());
  auto* data = scene().FindComponent<GameDataManager>();
  ASSERT_NE(data, nullptr);
  data->Init();
  ASSERT_EQ(data->ShelfDatas.list.size(), 1u);
  EXPECT_EQ(data->ShelfDatas.list[0]->itemNumber, std::vector<int>{4});
  EXPECT_EQ(data->ShelfDatas.list[0]->place, DISPLAY_POSITION::ShelfA);
  ASSERT_EQ(data->CashierDatas.datas.size(), 1u);
  EXPECT_EQ(data->CashierDatas.datas[0]->cashierName, "Emma");
}

// A save with something in every record.
void Restore(engine::PrefStore& prefs, const Entries& entries) {
  // A value holds exactly one of the three types, so one branch runs for each entry and the entry
  // goes back under its original type.
  for (const auto& [key, value] : entries) {
    if (auto* i = std::get_if<int>(&value)) prefs.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&value)) prefs.SetString(key, *t);
  }
}

// Each change here makes one or more of the isDefault checks below false. AddCash(60), for
// instance, moves money off 40 and cash_earn off 0. A record added to the cases needs a matching
// change here, or it will look lost in every run.
Entries LivedInSave() {
  engine::Engine run(grocer::testing::TestEngineOptions());
  GameDataManager& data = StartStore(run);
  PlayerDataPref::userData().AddCash(60);
  PlayerDataPref::AddCustomer();
  PlayerDataPref::endDayData().passDay = 3;
  PlayerDataPref::trashDataList().trashDatas.push_back(std::make_shared<TrashData>(TrashData{1, {1, 0, 1}, {}}));
  data.ShelfDatas.list[0]->itemName[0] = "Spaghetti";
  data.ShelfDatas.list[0]->itemNumber[0] = 4;
  data.ShelfDatas.list[0]->tagPrice[0] = 1.2f;
  data.AddCashierData({"Carla", 0.5f, 1});
  GamePlay::DeliveryManager::instance()->SetupADelivery({{ItemDataList::Instance()->GetItemDataByName("Apples"), 1}});
  data.Save();
  return Flushed(run);
}

TEST_F(PersistenceTest, UnreadableRecordFallsBackAloneAndIsLogged) {
  const auto good = LivedInSave();
  // isDefault receives the manager because shelves and cashiers live in it, while the other
  // records are reached through static accessors.
  struct Case {
    const char* key;
    std::function<bool(GameDataManager&)> isDefault;
  };
  const std::vector<Case> cases = {
      {"userData", [](GameDataManager&) { return PlayerDataPref::userData().money == 40; }},
      {"EndDayData", [](GameDataManager&) { return PlayerDataPref::endDayData().passDay == 0; }},
      {"LevelProperty", [](GameDataManager&) { return PlayerDataPref::levelProperty().customer_number == 0; }},
      {"TimeProperty", [](GameDataManager&) { return PlayerDataPref::timeProperty().cash_earn == 0; }},
      {"TrashData", [](GameDataManager&) { return PlayerDataPref::trashDataList().trashDatas.empty(); }},
      {"DeliveryData",
       [](GameDataManager&) { return GamePlay::DeliveryManager::instance()->listDeliveryItems.empty(); }},
      {"ShelfData", [](GameDataManager& d) { return d.ShelfDatas.list[0]->itemName[0].empty(); }},
      {"CashierData", [](GameDataManager& d) { return d.CashierDatas.datas.empty(); }},
  };
  for (const Case& c : cases) {
    // The first text breaks off and is not JSON at all; the second parses but is an array where a
    // record must be an object. With eight records that makes sixteen separate runs.
    for (const char* corrupt : {"{\"list\": [", "[1, 2, 3]"}) {
      engine::Engine run(grocer::testing::TestEngineOptions());
      Restore(run.prefs(), good);
      run.prefs().SetString(c.key, corrupt);
      // Capturing has to begin before the store starts, since starting it loads records and logs
      // those it cannot read.
      grocer::testing::LogCapture log;
      GameDataManager& data = StartStore(run);
      EXPECT_TRUE(c.isDefault(data)) << c.key;
      for (const Case& other : cases) {
        // One side is made a std::string so that the text is compared and not the two pointers.
        if (std::string(other.key) != c.key) {
          EXPECT_FALSE(other.isDefault(data)) << c.key << " lost " << other.key;
        }
      }
      EXPECT_TRUE(log.Contains(c.key)) << c.key;
      data.Save();
      const auto after = Flushed(run);
      // The damaged key is left out because the save replaces it with defaults. Every other entry
      // must match the good save exactly, and at() throws if one has vanished.
      for (const auto& [key, value] : good) {
        if (key != c.key) {
          EXPECT_EQ(after.at(key), value) << c.key << " changed " << key;
        }
      }
    }
  }
}

}  // namespace
