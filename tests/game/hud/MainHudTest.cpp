// The main HUD on the real scene: its counters, the context buttons and their hints, the move
// button's tutorial gate, messages, the store name and the queue of waiting panels.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/EarnMoney.h"
#include "src/hud/GameMessage.h"
#include "src/player/Player.h"
#include "src/tutorial/TutorialManager.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::MainUI;
using Player = Game::Scripts::GamePlay::Character::Player;

namespace {

// Each test works on the HUD in the scene the base fixture provides. It changes player data, calls
// a HUD method or taps a node, steps frames where a result takes time, then reads back label text,
// node visibility, the hint key or the last message.
class MainHudTest : public grocer::testing::HudTest {
 protected:
  Player& player() { return *gm().player; }
  std::string Text(const engine::Ref<engine::Label>& l) { return l ? l->text : "<none>"; }
};

TEST_F(MainHudTest, CountersShowMoneyEnergyLevelDayAndTime) {
  EXPECT_EQ(Text(hud().textPlayerCash), "$40.00");
  EXPECT_EQ(Text(hud().textPlayerEnergy), "100");
  EXPECT_EQ(hud().textStoreLevel->label()->text, "Level 1");
  EXPECT_EQ(Text(hud().textDay), "Day 0");
  EXPECT_EQ(Text(hud().textTime), "08 : 00");

  // 40 + 12.5 gives $52.50 and 100 - 7 gives 93. The labels are read with no Step between, so they
  // must change within these calls.
  user().AddCash(12.5f);
  user().SpendEnergy(7);
  EXPECT_EQ(Text(hud().textPlayerCash), "$52.50");
  EXPECT_EQ(Text(hud().textPlayerEnergy), "93");
  ASSERT_TRUE(Visible("Cash/EarnMoney"));
  // The popup carries the amount gained, not the new total.
  EXPECT_EQ(Text(hud().earnMoney->tmp), "$12.50");
  // Sixty steps make a second, so 70 lands just past the popup's time.
  Step(70);
  EXPECT_FALSE(Visible("Cash/EarnMoney")) << "the gain shows for a second";

  // The bar is the experience held divided by what the current level needs, so 125 must stay below
  // GetExpMAX() here.
  user().AddStoreExp(125);
  EXPECT_FLOAT_EQ(hud().storeLevelProcess->fillAmount(), 125.0f / static_cast<float>(user().GetExpMAX()));
  // With 125 already held, one more full requirement is sure to cross into level 2.
  user().AddStoreExp(user().GetExpMAX());
  EXPECT_EQ(hud().textStoreLevel->label()->text, "Level 2");

  // The day clock writes the time.
  gm().dayNightCycle->SetHour(13.5f);
  // A frame has to pass before the label is read. The half hour of 13.5 comes out as 30 minutes.
  Step();
  EXPECT_EQ(Text(hud().textTime), "13 : 30");
}

TEST_F(MainHudTest, ContextButtonsShowTheirWidgetsAndHints) {
  // The move button is held back early in the tutorial, so its row below would fail without this.
  TutorialManager::SetCurrentStep(TutorialManager::kCompleteTutorial);
  using Op = void (UIController::*)(bool);
  // A row pairs a switch method with the nodes under DefaultButtons it turns on and off, and with
  // the key it leaves in mainMessKey. An empty hint means the button brings up none.
  struct Case {
    Op op;
    std::vector<std::string> widgets;
    const char* hint;
  } cases[] = {
      {&UIController::ActiveBtnComputer, {"BtnComputer"}, "_tapLaptop"},
      {&UIController::ActiveBtnPickUp, {"BtnPickUp"}, "_tapPickup"},
      {&UIController::ActiveBtnCheckout, {"BtnCheckout"}, "_tapCheckOut"},
      {&UIController::ActiveBtnSetPrice, {"BtnSetPrice"}, "_tapSetPrice"},
      {&UIController::ActiveBtnMove, {"BtnMove"}, "_holdToMove"},
      {&UIController::ActiveBtnBoxPlayer, {"BtnDropBox", "BtnThrow", "BtnRestoreItem"}, ""},
      {&UIController::ActiveBtnOpen, {"BtnOpen"}, ""},
      {&UIController::ActiveBtnClose, {"BtnClose"}, ""},
      {&UIController::ActiveBtnPlace, {"BtnPlace"}, ""},
      {&UIController::ActiveBtnThrowTrash, {"BtnThrowTrash"}, ""},
      {&UIController::ActiveBtnBusiness, {"BtnBusiness"}, ""},
      {&UIController::ActiveBtnPickTrash, {"BtnPickTrash"}, ""},
      {&UIController::ActiveMoveShelf, {"MoveShelfGroup"}, ""},
  };
  for (const auto& c : cases) {
    // Start each row with no hint, so the key read below can only come from this row's call.
    hud().HideMainMess();
    (hud().*c.op)(true);
    // One method may own several nodes: ActiveBtnBoxPlayer switches three together, and all of
    // them must follow.
    for (const auto& w : c.widgets) EXPECT_TRUE(Visible("DefaultButtons/" + w)) << w;
    EXPECT_EQ(hud().mainMessKey, c.hint) << c.widgets[0];
    (hud().*c.op)(false);
    for (const auto& w : c.widgets) EXPECT_FALSE(Visible("DefaultButtons/" + w)) << w;
  }
  // The store sign's pair, by the sign's status (OPEN = 0, CLOSE = 1).
  hud().ActiveBtnStore(true, 1);
  // The button offers the opposite of the sign's state: a closed store (1) can be opened, an open
  // one (0) can be closed.
  EXPECT_TRUE(Visible("DefaultButtons/BtnOpenStore"));
  EXPECT_FALSE(Visible("DefaultButtons/BtnCloseStore"));
  EXPECT_EQ(hud().mainMessKey, "_open");
  hud().ActiveBtnStore(true, 0);
  EXPECT_FALSE(Visible("DefaultButtons/BtnOpenStore"));
  EXPECT_TRUE(Visible("DefaultButtons/BtnCloseStore"));
  EXPECT_EQ(hud().mainMessKey, "_close");
  hud().ActiveBtnStore(false, 0);
  EXPECT_FALSE(Visible("DefaultButtons/BtnCloseStore"));
  // The leave button replaces the normal set.
  hud().ActiveBtnLeaveCheckout(true);
  // BtnLeave sits outside DefaultButtons, so it stays visible while that whole group is hidden.
  EXPECT_TRUE(Visible("BtnLeave"));
  EXPECT_FALSE(Visible("DefaultButtons"));
  hud().ActiveBtnLeaveCheckout(false);
  EXPECT_TRUE(Visible("DefaultButtons"));
}

TEST_F(MainHudTest, TheMainHintShowsOnlyWhileThePlayerIsIdle) {
  const std::pair<Player::STATE, bool> cases[] = {
      {Player::STATE::IDLE, true}, {Player::STATE::LOCK, false}, {Player::STATE::CHECK_OUT, false}};
  for (const auto& [state, shown] : cases) {
    // Needed between rows: a hint already up survives a busy player, so the LOCK row would
    // otherwise still see the one from the IDLE row.
    hud().HideMainMess();
    player().state = state;
    hud().ActiveBtnPickUp(true);
    EXPECT_EQ(Visible("MainMess"), shown) << static_cast<int>(state);
    EXPECT_EQ(hud().mainMessKey, shown ? "_tapPickup" : "") << static_cast<int>(state);
  }
  // A hint already up stays while the player is busy; only an idle hint replaces it.
  player().state = Player::STATE::IDLE;
  hud().ActiveBtnPickUp(true);
  player().state = Player::STATE::LOCK;
  hud().ActiveBtnComputer(true);
  // The computer's hint was asked for while the player was locked, so the pick-up key must still
  // be in place, along with its localized text.
  EXPECT_EQ(hud().mainMess->key(), "_tapPickup");
  EXPECT_EQ(hud().mainMess->tmp->label()->text, "Tap to pick up the box");
}

TEST_F(MainHudTest, TheMoveButtonWaitsForTheTutorialAndHidingItEndsAHold) {
  // Steps 14 and 15 lie on either side of the gate: the button is offered from 15 on, and still
  // after the tutorial is complete.
  struct Case {
    int step;
    bool offered;
  } cases[] = {{0, false}, {14, false}, {15, true}, {TutorialManager::kCompleteTutorial, true}};
  for (const auto& c : cases) {
    TutorialManager::SetCurrentStep(c.step);
    hud().HideMainMess();
    hud().ActiveBtnMove(true);
    EXPECT_EQ(Visible("DefaultButtons/BtnMove"), c.offered) << "step " << c.step;
    EXPECT_EQ(hud().mainMessKey, c.offered ? "_holdToMove" : "") << "step " << c.step;

    // A hold in progress: hiding the button ends it, unless the button is out of play. The HUD
    // alone decides here: a locked player does not retarget (its hold routine still runs).
    player().state = Player::STATE::LOCK;
    player().MoveShelfOnDown();
    Step(10);
    // Proves the hold is really counting; otherwise the zero expected below could be met by a hold
    // that never began.
    ASSERT_GT(player().currentMoveShelfTime, 0);
    hud().ActiveBtnMove(false);
    Step(10);
    // Where the button was offered, hiding it drops the hold time to zero and it stays there for
    // ten frames. At steps 0 and 14 the same call leaves the hold alone, so the time is still
    // above zero.
    EXPECT_EQ(player().currentMoveShelfTime > 0, !c.offered) << "step " << c.step;
    // In the rows where the hold outlives the hide, this releases it before the next row starts
    // its own.
    player().MoveShelfOnUp();
    hud().ActiveBtnMove(false);
    player().state = Player::STATE::IDLE;
  }
}

TEST_F(MainHudTest, FloatingMessagesStackAndGoAfterFiveSeconds) {
  engine::SceneNode* messages = Node("Messages");
  ASSERT_TRUE(messages);
  // The container may already have children, so counts are relative and the new messages are read
  // from this index on, in the order they were shown.
  const size_t before = messages->childCount();
  hud().ShowMessage("_notEnoughEnergy", hud().red);
  hud().ShowMessage("_validName", hud().green);
  ASSERT_EQ(messages->childCount(), before + 2);
  auto* first = messages->child(before)->GetComponent<GameMessage>();
  auto* second = messages->child(before + 1)->GetComponent<GameMessage>();
  EXPECT_TRUE(first->node().activeSelf());
  EXPECT_TRUE(second->node().activeSelf());
  EXPECT_EQ(first->tmp->label()->text, "Not enough energy");
  EXPECT_EQ(first->tmp->label()->colour, engine::Colour(1, 0, 0, 1));
  EXPECT_EQ(second->key(), "_validName");
  EXPECT_EQ(second->tmp->label()->colour, engine::Colour(0, 1, 0, 1));
  // 240 frames are four seconds and both messages remain. The next 70 make 310, just past the 300
  // frames of five seconds.
  Step(4 * 60);
  EXPECT_EQ(messages->childCount(), before + 2);
  Step(70);
  EXPECT_EQ(messages->childCount(), before);
}

TEST_F(MainHudTest, StoreNamesOfOneToFifteenCharactersGoToTheRewardedVideo) {
  const std::string initial = PlayerDataPref::StoreName();
  EXPECT_EQ(Text(hud().storeName[0]), initial);
  ASSERT_TRUE(Tap("BtnSetName"));
  Step(20);
  ASSERT_TRUE(Visible("SetNamePopup"));
  // The message alone tells a valid name from an invalid one, as no video is ready. The lengths 0,
  // 15 and 16 test both limits. The accented name takes 17 bytes in UTF-8, so a check that counted
  // bytes would wrongly refuse it.
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {"", "_validName"},
      {"Corner Shop 123", "_rewardLoadFail"},  // 15: valid, but no video is ready
      {"Corner Shop 1234", "_validName"},      // 16
      {"Épicerie Gérard", "_rewardLoadFail"},  // 15 characters in more bytes
  };
  for (const auto& c : cases) {
    Type("SetNamePopup/Panel/NameField", c.name);
    ASSERT_TRUE(Tap("SetNamePopup/Panel/BtnConfirm"));
    EXPECT_EQ(LastMessage(), c.message) << "\"" << c.name << "\"";
    EXPECT_TRUE(Visible("SetNamePopup")) << "the popup stays open";
    // Even a valid name is not stored while the video it depends on cannot be shown.
    EXPECT_EQ(PlayerDataPref::StoreName(), initial);
  }
  ASSERT_TRUE(Tap("SetNamePopup/Panel/BtnClose"));
  Step(20);
  EXPECT_FALSE(Visible("SetNamePopup"));
}

// A panel that only counts its Show calls. It never closes itself: the test calls ShowWaitingPanel
// in its place.
class RecordingPanel : public Panel {
 public:
  /// With nothing to show it passes the queue on at once.
  bool hasSomething = true;
  int shows = 0;
  void Show() override {
    ++shows;
    // This re-enters the controller from inside its own call, so the queue must have dropped this
    // panel before showing it, or the same panel would come up again.
    if (!hasSomething) UIController::Instance()->ShowWaitingPanel();
  }
};

TEST_F(MainHudTest, WaitingPanelsShowOneAfterAnother) {
  hud().ShowWaitingPanel();  // an empty queue does nothing
  auto* a = NewNode("A")->AddComponent<RecordingPanel>();
  auto* empty = NewNode("Empty")->AddComponent<RecordingPanel>();
  auto* gone = NewNode("Gone")->AddComponent<RecordingPanel>();
  auto* b = NewNode("B")->AddComponent<RecordingPanel>();
  empty->hasSomething = false;
  hud().waitingShowPanel = {a, empty, gone, b};
  // Destroyed after being queued, so the queue is left holding a reference to a dead panel; the
  // step lets the destruction finish.
  scene().Destroy(&gone->node());
  Step();
  hud().ShowWaitingPanel();
  EXPECT_EQ(a->shows, 1);
  EXPECT_EQ(empty->shows, 0) << "the rest wait until the first closes";
  // Only the panel on show has left the queue; the destroyed one still counts among the three.
  EXPECT_EQ(hud().waitingShowPanel.size(), 3u);
  hud().ShowWaitingPanel();  // the first closes
  EXPECT_EQ(empty->shows, 1);
  // A single call gets this far: "Empty" is shown and passes on, "Gone" is dropped, and B is
  // shown, which leaves the queue empty.
  EXPECT_EQ(b->shows, 1) << "a panel with nothing to show passes on; a destroyed one is skipped";
  EXPECT_TRUE(hud().waitingShowPanel.empty());
  hud().ShowWaitingPanel();
  EXPECT_EQ(b->shows, 1);
}

TEST_F(MainHudTest, TheThrowHintShowsOnceInTheInstallationsLife) {
  hud().ShowTutThrow();
  EXPECT_EQ(hud().tutorialHand->parent(), Node("DefaultButtons/BtnThrow")) << "the hand sits on the throw button";
  EXPECT_TRUE(hud().tutorialHand->activeSelf());
  // Switched off by hand, so that a second showing would be noticed.
  hud().tutorialHand->SetActive(false);
  hud().ShowTutThrow();
  EXPECT_FALSE(hud().tutorialHand->activeSelf());
  EXPECT_TRUE(PlayerDataPref::IsShowTutThrow());
}

}  // namespace

namespace {

TEST_F(MainHudTest, FadedOutButtonsTakeNoTaps) {
  auto& ui = engine->RequireService<engine::UiEventSystem>();
  // 0.3 seconds is 18 frames, so after 30 the fade is over.
  hud().FadeButtonGroup(0, 0.3f);
  Step(30);
  EXPECT_FALSE(ui.Press("HUD/DefaultButtons/BtnChangeBoardStore"));
  // The sign's status confirms that the button's action did not run.
  EXPECT_EQ(gm().storeStatus->status, GamePlay::StoreStatus::STATUS::CLOSE);
  engine::TweenHandle back = hud().FadeButtonGroup(1, 0.3f);
  // Pressed with no Step since the fade-in began, so input must come back at its start, not at its
  // end. The handle still being active below confirms this.
  EXPECT_TRUE(ui.Press("HUD/DefaultButtons/BtnChangeBoardStore")) << "input returns with the fade";
  EXPECT_EQ(gm().storeStatus->status, GamePlay::StoreStatus::STATUS::OPEN);
  EXPECT_TRUE(back.IsActive());
  Step(30);
  EXPECT_FALSE(back.IsActive());
  // A hidden button takes nothing either.
  EXPECT_FALSE(ui.Press("HUD/DefaultButtons/BtnPickUp"));
}

}  // namespace
