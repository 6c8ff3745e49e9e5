// What the view centre picks and what the player offers for it: the context buttons, the main
// hint and the lighting for every kind of target with empty hands and with a closed, an open and
// an emptied box; lit controls going dark one per frame; the slot marker for an open box.
#include <gtest/gtest.h>

#include "src/tutorial/TutorialManager.h"

#include <functional>
#include <map>
#include <set>

#include "src/customers/Checkout.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/HighlightManager.h"
#include "src/floor/TrashItem.h"
#include "tests/game/player/PlayerFixture.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

// Points the view at one target after another and checks what the player offers for it: buttons,
// hint, outline and slot marker. SetUp lays out a box, a piece of trash, a filled and an empty
// slot, and records for each target where to stand, where to look and what the view should hit. A
// test stands at such a spot, which runs one frame, and reads the HUD and the player at once. The
// player remembers targets from frame to frame, so a test looks away first when it needs a fresh
// start.
enum class Hands { Empty, ClosedBox, OpenBox, OpenEmptyBox };

class TargetingTest : public grocer::testing::PlayerTest {
 protected:
  // One place to stand and what should come of it. A null expectHit means that the view must hit
  // nothing, and a null light leaves the outline unchecked.
  struct Spot {
    engine::Vec3 feet;
    engine::Vec3 look;
    engine::SceneNode* expectHit;
    HighlightControl* light;  // lit with empty hands (or, for the bin, while carrying)
  };

  void SetUp() override {
    PlayerTest::SetUp();
    // Past the tutorial every context button is in play (the move button waits for step 15).
    Game::Scripts::TutorialManager::SetCurrentStep(Game::Scripts::TutorialManager::kCompleteTutorial);
    // The level is above kTrashFromLevel just for the SpawnTrash call and is back at 1 before a
    // frame runs, so the tests play in a level 1 store that has trash in it.
    PlayerDataPref::userData().storeLevel = MyStore::kTrashFromLevel + 1;
    MyStore::Current()->SpawnTrash({-4, 0, 10});
    PlayerDataPref::userData().storeLevel = 1;
    trash = MyStore::Current()->trashes.back().get();
    target = Box("CannedBeans", {-2, 0, 8});
    // The spots below copy the box's and the trash's positions once, so both must have come to
    // rest first. A test that moves either of them has to work out a new look point.
    Step(30);
    filled = ShelfById(1).packs[1].get();
    Fill(*filled, "CannedBeans", 1);
    empty = ShelfById(2).packs[1].get();
    engine::Scene& s = scene();
    // The view hits the Counter child while the outline sits on its parent, the checkout, so this
    // spot takes its two nodes from different levels.
    auto* checkout = s.Find("Store/Checkouts/Checkout1");
    spots = {
        {"nothing", {{0, 0, 6}, {0, 4, 7}, nullptr, nullptr}},
        {"box",
         {{-2, 0, 6.6f},
          target->node().position() + engine::Vec3(0, 0.2f, 0),
          &target->node(),
          target->GetComponent<HighlightControl>()}},
        {"computer", {{8, 0, 3.8f}, {8, 0.6f, 2.4f}, s.Find("Store/Computer"), nullptr}},
        {"bin", {{8.5f, 0, 12.3f}, {8.5f, 0.5f, 13.7f}, s.Find("Store/RecycleBin"), nullptr}},
        {"sign",
         {{3, 0, 1.2f},
          {3, 2.2f, -0.25f},
          s.Find("Store/StoreSign"),
          s.Find("Store/StoreSign")->GetComponent<HighlightControl>()}},
        {"counter",
         {{-4.5f, 0, 3},
          {-5.6f, 0.6f, 3},
          s.Find("Store/Checkouts/Checkout1/Counter"),
          checkout->GetComponent<HighlightControl>()}},
        {"empty slot", {{5, 0, 8.8f}, FrontOf(*empty), &empty->node(), nullptr}},
        {"filled slot", {{2, 0, 8.8f}, FrontOf(*filled), &filled->node(), nullptr}},
        {"trash",
         {{-4, 0, 9},
          trash->node().position() + engine::Vec3(0, 0.04f, 0),
          &trash->node(),
          trash->GetComponent<HighlightControl>()}},
    };
  }

  // Empty returns at once and puts nothing down, so it cannot free hands that already hold a box.
  // The new box lands at (-6, 0, 12), away from the target box at (-2, 0, 8), which keeps its
  // place for the other spots.
  void TakeInHand(Hands hands) {
    if (hands == Hands::Empty) return;
    CardBox* box = Box("CannedBeans", {-6, 0, 12});
    Step(30);
    Carry(*box, {-6, 0, 10.6f}, hands != Hands::ClosedBox);
    // The box is emptied after it has been opened in the hands. Each unit leaves the box's list
    // before the pool gets it back, and the loop ends because RemoveItem lowers UnitCount.
    if (hands == Hands::OpenEmptyBox) {
      while (box->UnitCount() > 0) {
        ProductItem* unit = box->listItems.back().get();
        box->RemoveItem(unit);
        PoolingController::Instance()->RemoveProduct(unit);
      }
    }
  }

  /// Context buttons shown now, by short name.
  std::set<std::string> ShownButtons() {
    // The result is compared as a whole set, so a button shown too many fails a case just as a
    // missing one does. Buttons not listed here, such as btnRestoreItem, go unchecked, and a new
    // context button has to be added to be covered.
    const std::pair<const char*, engine::Ref<engine::SceneNode>*> all[] = {{"computer", &hud().btnComputer},
                                                                           {"pickUp", &hud().btnPickUp},
                                                                           {"checkout", &hud().btnCheckout},
                                                                           {"throw", &hud().btnThrow},
                                                                           {"open", &hud().btnOpen},
                                                                           {"close", &hud().btnClose},
                                                                           {"setPrice", &hud().btnSetPr},
                                                                           {"place", &hud().btnPlace},
                                                                           {"pickTrash", &hud().btnPickTrash},
                                                                           {"openStore", &hud().btnOpenStore},
                                                                           {"closeStore", &hud().btnCloseStore},
                                                                           {"throwTrash", &hud().btnThrowTrash},
                                                                           {"move", &hud().btnMove}};
    std::set<std::string> out;
    for (const auto& [name, widget] : all)
      if (Shown(*widget)) out.insert(name);
    return out;
  }

  std::map<std::string, Spot> spots;
  CardBox* target = nullptr;
  TrashItem* trash = nullptr;
  DisplayPack* filled = nullptr;
  DisplayPack* empty = nullptr;
};

// The button names must match the short names in ShownButtons, and the spot must be a key of
// spots, since at() throws for an unknown one.
struct Case {
  Hands hands;
  const char* spot;
  std::set<std::string> buttons;
  const char* hint;  // main line key; "" hidden
};

TEST_F(TargetingTest, ButtonsHintsAndLightsFollowTheTargetAndTheHands) {
  using S = std::set<std::string>;
  // The rows are grouped by hands, with Empty first because TakeInHand cannot empty them again. A
  // box in the hands takes over the hint and the offer: the trash gives pickTrash to empty hands
  // but just throw and open to a closed box. Place needs an open box with units in it, so the
  // emptied box at the empty slot loses that button.
  const Case cases[] = {
      {Hands::Empty, "nothing", {}, ""},
      {Hands::Empty, "box", {"pickUp"}, "_tapPickup"},
      {Hands::Empty, "computer", {"computer"}, "_tapLaptop"},
      {Hands::Empty, "bin", {}, ""},
      {Hands::Empty, "sign", {"openStore"}, "_open"},
      {Hands::Empty, "counter", {"checkout"}, "_tapCheckOut"},
      {Hands::Empty, "empty slot", {"move"}, "_holdToMove"},
      {Hands::Empty, "filled slot", {"setPrice"}, "_tapSetPrice"},
      {Hands::Empty, "trash", {"pickTrash"}, ""},
      {Hands::ClosedBox, "nothing", S{"throw", "open"}, "_boxItems"},
      {Hands::ClosedBox, "box", S{"throw", "open"}, "_boxItems"},
      {Hands::ClosedBox, "computer", S{"throw", "open"}, "_boxItems"},
      {Hands::ClosedBox, "bin", S{"throw", "open", "throwTrash"}, "_boxItems"},
      {Hands::ClosedBox, "sign", S{"throw", "open"}, "_boxItems"},
      {Hands::ClosedBox, "counter", S{"throw", "open"}, "_boxItems"},
      {Hands::ClosedBox, "empty slot", S{"throw", "open"}, "_boxItems"},
      {Hands::ClosedBox, "trash", S{"throw", "open"}, "_boxItems"},
      {Hands::OpenBox, "nothing", S{"throw", "close"}, "_boxItems"},
      {Hands::OpenBox, "empty slot", S{"throw", "close", "place"}, "_boxItems"},
      {Hands::OpenBox, "filled slot", S{"throw", "close", "place"}, "_boxItems"},
      {Hands::OpenBox, "bin", S{"throw", "close", "throwTrash"}, "_boxItems"},
      {Hands::OpenBox, "box", S{"throw", "close"}, "_boxItems"},
      {Hands::OpenEmptyBox, "empty slot", S{"throw", "close"}, "_boxItems"},
      {Hands::OpenEmptyBox, "bin", S{"throw", "close", "throwTrash"}, "_boxItems"},
  };
  Hands holding = Hands::Empty;
  for (const Case& c : cases) {
    // A box is fetched only where the hands change, so all rows of a group share one box.
    if (c.hands != holding) {
      TakeInHand(c.hands);
      holding = c.hands;
    }
    const Spot& spot = spots.at(c.spot);
    const std::string label = std::string(c.spot) + " with hands " + std::to_string(static_cast<int>(c.hands));
    // Every case starts from a frame without a target, which forgets the remembered ones.
    LookAway();
    Stand(spot.feet, spot.look);
    // The target is expected with full hands too: carrying changes what is offered and lit, not
    // what the view hits.
    EXPECT_EQ(player().highlightObj.get(), spot.expectHit) << label;
    EXPECT_EQ(ShownButtons(), c.buttons) << label;
    EXPECT_EQ(hud().mainMessKey, c.hint) << label;
    if (spot.light) {
      const bool carrying = c.hands != Hands::Empty;
      EXPECT_EQ(spot.light->isShow, !carrying) << label << ": lit only with empty hands";
    }
  }
}

TEST_F(TargetingTest, TheBinLightsWhileCarryingAndTheSlotMarkerShowsForAnOpenBox) {
  // The scene's bin has no outline of its own; give the check one.
  engine::SceneNode* binNode = scene().Find("Store/RecycleBin");
  // Added before the first look at the bin, so the check with empty hands and the one while
  // carrying read the same control.
  auto* binLight = binNode->AddComponent<HighlightControl>();
  const Spot& slot = spots.at("empty slot");
  engine::SceneNode* cube = empty->cube.get();
  ASSERT_TRUE(cube);

  Stand(spots.at("bin").feet, spots.at("bin").look);
  EXPECT_FALSE(binLight->isShow) << "empty hands";
  Stand(slot.feet, slot.look);
  EXPECT_FALSE(cube->activeSelf()) << "no box, no marker";

  TakeInHand(Hands::ClosedBox);
  Stand(slot.feet, slot.look);
  EXPECT_FALSE(cube->activeSelf()) << "a closed box shows no marker";
  player().OpenBox();
  // The view has not moved since the closed box was checked, so the marker has to follow the
  // opening itself and not a change of target.
  Step(2);
  EXPECT_TRUE(cube->activeSelf()) << "an open box marks where its units go";
  LookAway();
  EXPECT_FALSE(cube->activeSelf()) << "leaving the slot hides the marker";
  Stand(spots.at("bin").feet, spots.at("bin").look);
  EXPECT_TRUE(binLight->isShow) << "the bin lights for a carried box";
}

TEST_F(TargetingTest, LitControlsGoDarkOnePerFrameOnceNothingIsTargeted) {
  // With the feet at x = -3.5 and z = 6.6, the boxes at x = -3.5, -4.5 and -2 are about 1.4, 1.7
  // and 2.1 units away. Turning the view is enough to go from one to the next, with no free frame
  // between them.
  CardBox* a = Box("CannedBeans", {-3.5f, 0, 8});
  CardBox* b = Box("CannedBeans", {-4.5f, 0, 8});
  Step(30);
  auto* la = a->GetComponent<HighlightControl>();
  auto* lb = b->GetComponent<HighlightControl>();
  auto* lt = target->GetComponent<HighlightControl>();
  const engine::Vec3 up(0, 0.2f, 0);
  const engine::Vec3 feet(-3.5f, 0, 6.6f);
  // Straight from one box to the next: the previous one goes dark but stays listed.
  Stand(feet, a->node().position() + up);
  Stand(feet, b->node().position() + up);
  Stand(feet, target->node().position() + up);
  EXPECT_FALSE(la->isShow);
  EXPECT_FALSE(lb->isShow);
  EXPECT_TRUE(lt->isShow);
  ASSERT_EQ(player().listHighlight.size(), 3u);

  // LookAway runs one frame, and one frame without a target releases one control. The list goes
  // from 3 to 2, then to 1 and to 0 with the two steps below, and the box looked at last stays lit
  // until its own turn comes.
  LookAway();
  EXPECT_EQ(player().listHighlight.size(), 2u);
  EXPECT_TRUE(lt->isShow) << "the oldest goes first";
  Step();
  EXPECT_EQ(player().listHighlight.size(), 1u);
  EXPECT_TRUE(lt->isShow);
  Step();
  EXPECT_TRUE(player().listHighlight.empty());
  EXPECT_FALSE(lt->isShow) << "released on the third frame without a target";

  Stand(feet, a->node().position() + up);
  EXPECT_TRUE(la->isShow) << "released controls light again";
  // No free frame lies between these two looks, so the first box is still listed when the view
  // returns to it. Being listed is what keeps it dark: a moment ago, with the list empty, the same
  // look lit it.
  Stand(feet, target->node().position() + up);
  Stand(feet, a->node().position() + up);
  EXPECT_FALSE(la->isShow) << "switched off by the change of target and still listed: not lit again";
  EXPECT_FALSE(lt->isShow);
}

TEST_F(TargetingTest, ACounterInUseIsNotOfferedAndTheFirstCounterReachedIsKept) {
  auto* first = scene().Find("Store/Checkouts/Checkout1")->GetComponent<Checkout>();
  auto* second = scene().Find("Store/Checkouts/Checkout2")->GetComponent<Checkout>();
  const Spot& counter = spots.at("counter");
  // The state is set before the view leaves and returns, so the counter is already in use on the
  // frame that targets it again.
  for (auto busy : {Checkout::STATE::GET_PRODUCT, Checkout::STATE::AUTO}) {
    first->state = busy;
    LookAway();
    Stand(counter.feet, counter.look);
    EXPECT_FALSE(Shown(hud().btnCheckout)) << static_cast<int>(busy);
    EXPECT_FALSE(first->GetComponent<HighlightControl>()->isShow);
  }
  first->state = Checkout::STATE::NONE;
  // A counter set busy by hand never saw the player leave it: put the HUD back as leaving does.
  hud().ActiveBtnLeaveCheckout(false);
  LookAway();
  Stand(counter.feet, counter.look);
  EXPECT_EQ(player().checkoutTable.get(), first);
  // Straight on to the second counter: the first stays remembered until the view is free.
  Stand({-4.5f, 0, 7}, {-6.0f, 0.6f, 7});
  EXPECT_EQ(player().checkoutTable.get(), first);
  LookAway();
  EXPECT_FALSE(player().checkoutTable);
  // The same place and view as before the free frame now give the second counter, so the
  // remembered one was the sole difference.
  Stand({-4.5f, 0, 7}, {-6.0f, 0.6f, 7});
  EXPECT_EQ(player().checkoutTable.get(), second);

  // Taking the counter: the player stops targeting and the main line stays dark.
  ASSERT_TRUE(in.ui().Press(*hud().btnCheckout));
  EXPECT_EQ(player().state, Player::STATE::CHECK_OUT);
  // A hint is written by hand to show that the line is cleared on every frame at the counter;
  // clearing it once on arrival would leave this key standing.
  hud().mainMessKey = "_tapPickup";
  Step();
  EXPECT_EQ(hud().mainMessKey, "") << "hidden every frame at the counter";
  // Leaving is not instant, so the player gets up to a second to be idle again.
  gm().OnLeaveCheckOutClick();
  EXPECT_TRUE(StepUntil([&] { return player().state == Player::STATE::IDLE; }, 60));
}

TEST_F(TargetingTest, TappingTheTargetActsLikeItsButton) {
  const Spot& box = spots.at("box");
  Stand(box.feet, box.look);
  // The fixture sets the screen to 1280 x 720, so (640, 360) is its middle, where the view points.
  // Press and release fall in different frames so that the game sees both.
  in.input().InjectPointerDown(3, {640, 360});
  Step();
  in.input().InjectPointerUp(3, {640, 360});
  Step();
  EXPECT_EQ(player().targetCardbox.get(), target) << "a tap on the targeted box picks it up";
  player().Throw();
  // The hands must be free before the trash is tried, because a carried box takes the trash's
  // offer away.
  StepUntil([&] { return !target->isPicked; }, 10);

  const Spot& trashSpot = spots.at("trash");
  LookAway();
  Stand(trashSpot.feet, trashSpot.look);
  ASSERT_EQ(player().trashItem.get(), trash);
  // A tap beside the target does nothing.
  in.input().InjectPointerDown(3, {100, 100});
  Step();
  in.input().InjectPointerUp(3, {100, 100});
  EXPECT_TRUE(trash->node().activeInHierarchy());
  in.input().InjectPointerDown(3, {640, 360});
  Step();
  in.input().InjectPointerUp(3, {640, 360});
  Step();
  EXPECT_TRUE(MyStore::Current()->trashes.empty()) << "tapped trash is picked up";
}

}  // namespace
