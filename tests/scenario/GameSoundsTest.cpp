// What a player hears, through the headless device. At the counter: a beep for every product
// scanned, a click for taking the card or the cash, a beep for every key typed a moment apart,
// a buzz for a wrong amount, coins and notes as the change is laid out, and the till when the
// sale is done. Customers are brought to the counter with a known basket until one has paid by
// card and one in cash. At the start: the music plays in its channel, and a switch saved off
// mutes its channel from the first frame until it is switched on again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/MemoryAudioDevice.h"
#include "engine/locale/NumberFormat.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "tests/support/CustomerScene.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;
using Tern_Library::Audio::AudioManager;
using Tern_Library::Audio::AudioPlayer;

class GameSoundsTest : public grocer::testing::CustomerSceneTest {
 protected:
  engine::MemoryAudioDevice& device() {
    return dynamic_cast<engine::MemoryAudioDevice&>(engine->RequireService<engine::AudioService>().device());
  }
  /// The clips heard since recording started, the music left out.
  std::vector<std::string> Effects() {
    std::vector<std::string> names;
    for (const auto& h : device().heard())
      if (h.clip != "store_theme") names.push_back(h.clip);
    return names;
  }
  size_t SoundingFrames() {
    size_t n = 0;
    for (float x : device().recorded()) n += x != 0;
    return n;
  }

  Customer* Arrive(Checkout& c) {
    Customer* customer = CustomerAtCounter(c, {{"Spaghetti", 2}, {"PotatoChips", 1}});
    EXPECT_TRUE(StepUntil(
        [&] { return c.isReadyCheckout && customer->status == Customer::STATUS::PAY && !c.waitingProduct.empty(); },
        600));
    Step(20);
    return customer;
  }
  /// Presses keypad keys as a person does, a few frames apart.
  void TypeSlowly(const std::string& digits, std::vector<std::string>& expected) {
    for (char ch : digits) {
      Type(std::string(1, ch));
      expected.push_back("keypad");
      Step(6);
    }
  }
};

TEST_F(GameSoundsTest, AScanACardSaleAndACashSalePlayTheirClipsInOrder) {
  Load();
  PlayerDataPref::userData().storeLevel = 5;
  Checkout& c = checkout(2);
  EnterCheckout(c);
  bool card = false;
  bool cash = false;
  for (int served = 0; served < 12 && !(card && cash); ++served) {
    Customer* customer = Arrive(c);
    device().StartRecording(30);
    std::vector<std::string> expected;
    ASSERT_TRUE(ScanAll(c));
    expected.insert(expected.end(), 3, "keypad");
    ASSERT_TRUE(TapWorld(Middle(*PayObject(c))));
    expected.push_back("click");
    Step(6);
    if (customer->payType == Customer::PAY_TYPE::CREDIT) {
      card = true;
      TypeSlowly("9", expected);
      PressUi("HUD/CashOutMainUI/Credit/Confirm");
      expected.push_back("checkout_fail");
      Step(6);
      PressUi("HUD/CashOutMainUI/Credit/KeyDelete");
      expected.push_back("keypad");
      Step(6);
      TypeSlowly(engine::NumberFormat::TwoDecimals(c.totalPrice), expected);
      PressUi("HUD/CashOutMainUI/Credit/Confirm");
    } else {
      cash = true;
      if (c.changeCash > 0) {
        PressUi("HUD/CashOutMainUI/Cash/Confirm");  // no change laid out yet
        expected.push_back("checkout_fail");
        Step(6);
      }
      // Largest first, as LayOutChange lays it out: notes rustle, coins clink.
      long cents = std::lround(c.changeCash * 100.0f);
      for (int value : {10000, 5000, 2000, 1000, 500, 100, 50, 25, 10, 5, 1})
        for (; cents >= value; cents -= value) expected.push_back(value >= 80 ? "money" : "coin");
      LayOutChange(c.changeCash);
      PressUi("HUD/CashOutMainUI/Cash/Confirm");
    }
    expected.push_back("checkout_success");
    Step(3);
    EXPECT_EQ(customer->status, Customer::STATUS::PAY_DONE);
    EXPECT_EQ(Effects(), expected) << (customer->payType == Customer::PAY_TYPE::CREDIT ? "by card" : "in cash");
    device().StopRecording();
  }
  EXPECT_TRUE(card && cash) << "both ways of paying came up";
}

TEST_F(GameSoundsTest, TheMusicStartsWithTheStoreAndASwitchSavedOffMutesItsChannelFromTheStart) {
  PlayerDataPref::SetMusic(false);
  device().StartRecording(10);
  Load();
  AudioPlayer* player = AudioPlayer::Ins();
  ASSERT_TRUE(player);
  const auto* music = player->setting->GetAudioType("MUSIC");
  ASSERT_EQ(music->listCurrentAud.size(), 1u);
  EXPECT_EQ(music->listCurrentAud[0]->NameClip(), "store_theme");
  float db = 0;
  ASSERT_TRUE(engine->RequireService<engine::AudioService>().Mixer("Main")->GetFloat("V_MUSIC", db));
  EXPECT_EQ(db, -80);
  Step(60);
  EXPECT_EQ(SoundingFrames(), 0u) << "not one sample of music";

  // The settings switch it on: heard at once.
  PlayerDataPref::SetMusic(true);
  player->ChangeVol("MUSIC", PlayerDataPref::Music() ? 1 : 0);
  Step(2);
  EXPECT_GT(SoundingFrames(), 0u);
  ASSERT_TRUE(engine->RequireService<engine::AudioService>().Mixer("Main")->GetFloat("V_MUSIC", db));
  EXPECT_EQ(db, 0);
}

}  // namespace
