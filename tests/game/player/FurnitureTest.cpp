// Moving furniture: the one-second hold that lifts a piece, following the floor point looked at,
// turning, putting down on free floor, refusals where the footprint touches anything but floor,
// cancelling, selling, and new pieces unpacked from a box with ids that only grow.
#include <gtest/gtest.h>

#include "src/core/GameDataManager.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/PlacingMode.h"
#include "tests/game/player/PlayerFixture.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

// Calls the game manager's move, rotate, done, cancel and sell handlers directly instead of
// pressing buttons, and steps frames in between so the hold timer and the carried piece can catch
// up. AimAt makes a slot the player's target, and Lift builds on it to run the hold until decorObj
// is the wanted piece. While a piece is carried, decorObj, isPickup, the node's parent and
// moveShelfShown have to agree, so the tests check them together. Stand then steers the piece by
// the floor point it looks at, and a frame has to pass before position or outline is read.
class FurnitureTest : public grocer::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    TutorialManager::SetCurrentStep(TutorialManager::kCompleteTutorial);
  }
  // Stands the player 1.4 units out along the slot's own forward axis, feet at height 0, so it
  // works for a shelf turned any way. The final check makes sure this slot, not a neighbour, is
  // the target.
  void AimAt(DisplayPack& slot) {
    const engine::Vec3 front = FrontOf(slot);
    const engine::Vec3 feet = front + slot.node().TransformDirection({0, 0, 1.4f});
    Stand({feet.x, 0, feet.z}, front);
    ASSERT_EQ(player().targetDisplayPack.get(), &slot);
  }
  /// Holds the move button on an empty slot of `shelf` until the piece is lifted.
  void Lift(Shelf& shelf) {
    // Missing slots are skipped. The loop runs on without a break, so the last empty slot is the
    // one aimed at.
    DisplayPack* slot = nullptr;
    for (const auto& p : shelf.packs)
      if (p && !p->HaveProduct()) slot = p.get();
    ASSERT_TRUE(slot);
    AimAt(*slot);
    ASSERT_TRUE(Shown(hud().btnMove));
    gm().MoveShelfOnDown();
    // The hold takes about 60 frames, so 90 leaves half as much again before the lift counts as
    // failed.
    ASSERT_TRUE(StepUntil([&] { return player().decorObj.get() == &shelf; }, 90));
  }
  static float Angle(const engine::Quat& a, const engine::Vec3& euler) {
    return engine::AngleBetween(a, engine::QuatFromEuler(euler));
  }
  engine::Colour Outline(Shelf& s) { return s.highlightControl->colour; }
};

TEST_F(FurnitureTest, ALiftNeedsAFullSecondOfHolding) {
  Shelf& shelf = ShelfById(2);
  AimAt(*shelf.packs[1]);
  gm().MoveShelfOnDown();
  // 30 of 60 frames is half the hold, hence a fill of 0.5.
  Step(30);
  EXPECT_NEAR(hud().moveShelfProgress->fillAmount(), 0.5f, 0.05f);
  gm().MoveShelfOnUp();
  // 30 frames before the release and 60 after make 90, so a timer that kept running would have
  // lifted the piece by now.
  Step(60);
  EXPECT_FALSE(player().decorObj);
  EXPECT_FALSE(shelf.isPickup);
  EXPECT_EQ(hud().moveShelfProgress->fillAmount(), 0);

  // Looking away ends a running hold as the button hides.
  gm().MoveShelfOnDown();
  Step(20);
  LookAway();
  Step(60);
  EXPECT_FALSE(player().decorObj);

  AimAt(*shelf.packs[1]);
  gm().MoveShelfOnDown();
  // The checks at 58 and 62 frames bracket the 60-frame hold, with two frames of slack on either
  // side.
  Step(58);
  EXPECT_FALSE(player().decorObj);
  Step(4);
  ASSERT_EQ(player().decorObj.get(), &shelf);
  EXPECT_TRUE(shelf.isPickup);
  EXPECT_EQ(shelf.node().parent(), &player().node());
  EXPECT_FALSE(shelf.displayView->activeSelf());
  EXPECT_TRUE(shelf.placingMode->node().activeSelf());
  EXPECT_TRUE(shelf.highlightControl->isShow);
  EXPECT_TRUE(hud().moveShelfShown);
  EXPECT_EQ(hud().moveShelfProgress->fillAmount(), 0);
  Step();
  EXPECT_FALSE(Shown(hud().btnMove)) << "no move button while a piece is held";
  EXPECT_FALSE(Shown(hud().btnSetPr));
}

TEST_F(FurnitureTest, APieceFollowsTheLookTurnsAndIsPutDownOnFreeFloor) {
  Shelf& shelf = ShelfById(2);
  const engine::Vec3 home = shelf.node().position();
  const engine::Vec3 homeTurn = shelf.node().eulerAngles();
  Lift(shelf);
  // The piece hangs under the player's node and Stand turns the player, so the world rotation
  // checked below shows that the piece keeps its own heading plus 90 degrees.
  gm().OnRotateClick(90);
  Stand({5, 0, 8.75f}, {6.5f, 0, 7.5f});
  Step();
  EXPECT_NEAR(shelf.node().position().x, 6.5f, 0.05f);
  EXPECT_NEAR(shelf.node().position().z, 7.5f, 0.05f);
  // The look point sets only x and z; the height stays at pickUpPos, even after the piece is put
  // down.
  EXPECT_NEAR(shelf.node().position().y, shelf.pickUpPos, 1e-4);
  EXPECT_LT(Angle(shelf.node().rotation(), homeTurn + engine::Vec3(0, 90, 0)), 0.5f) << "held at the turned angle";
  EXPECT_TRUE(shelf.placingMode->canPlace);
  EXPECT_EQ(Outline(shelf), engine::Colour(0, 1, 0, 1));

  gm().OnDoneMoveClick();
  EXPECT_FALSE(player().decorObj);
  EXPECT_FALSE(shelf.isPickup);
  EXPECT_FALSE(hud().moveShelfShown);
  EXPECT_EQ(shelf.node().parent(), &MyStore::Current()->node());
  EXPECT_NEAR(glm::distance(shelf.node().position(), engine::Vec3(6.5f, shelf.pickUpPos, 7.5f)), 0, 0.05f);
  EXPECT_LT(Angle(shelf.node().rotation(), homeTurn + engine::Vec3(0, 90, 0)), 0.5f) << "the turn stays";
  EXPECT_TRUE(shelf.displayView->activeSelf());
  EXPECT_FALSE(shelf.placingMode->node().activeSelf());
  EXPECT_FALSE(shelf.highlightControl->isShow);
  EXPECT_EQ(player().furnitureMoves, 1);
  // A refused piece would be back at its starting place, so this distance tells a real put-down
  // from a return.
  EXPECT_GT(glm::distance(shelf.node().position(), home), 2.0f);
  Step(10);
  EXPECT_NEAR(shelf.node().position().x, 6.5f, 0.05f) << "stands where it was put";
}

TEST_F(FurnitureTest, AFootprintTouchingAnythingButFloorSendsThePieceBack) {
  struct Blocked {
    const char* what;
    engine::Vec3 feet;
    engine::Vec3 look;
  };
  const Blocked cases[] = {
      {"a section wall", {8.3f, 0, 7}, {9.8f, 0, 7}},
      {"another shelf", {2, 0, 8.2f}, {2, 0, 10.05f}},
      {"the sidewalk", {0, 0, 1.9f}, {0, 0, 0.2f}},
  };
  Shelf& shelf = ShelfById(2);
  const engine::Vec3 home = shelf.node().position();
  // Refusals keep the turn, so it adds up over the cases: 90, 180, then 270 degrees from the
  // start. The cancel at the end takes off 45, leaving 225.
  engine::Vec3 turn = shelf.node().eulerAngles();
  for (const Blocked& c : cases) {
    Lift(shelf);
    gm().OnRotateClick(90);
    turn += engine::Vec3(0, 90, 0);
    Stand(c.feet, c.look);
    Step();
    // Proves the piece really hangs over the blocked spot, so the refusal below comes from that
    // obstacle.
    ASSERT_NEAR(glm::distance(shelf.node().position(), engine::Vec3(c.look.x, shelf.pickUpPos, c.look.z)), 0, 0.05f)
        << c.what;
    EXPECT_FALSE(shelf.placingMode->canPlace) << c.what;
    EXPECT_EQ(Outline(shelf), engine::Colour(1, 0, 0, 1)) << c.what;
    gm().OnDoneMoveClick();
    EXPECT_NEAR(glm::distance(shelf.node().position(), home), 0, 1e-3) << c.what << ": back where it was lifted";
    EXPECT_LT(Angle(shelf.node().rotation(), turn), 0.5f) << c.what << ": the turn stays";
    EXPECT_FALSE(shelf.isPickup) << c.what;
    EXPECT_TRUE(shelf.displayView->activeSelf()) << c.what;
    EXPECT_FALSE(player().decorObj) << c.what;
  }
  // Only a successful put-down counts as a move; three refusals leave the counter at zero.
  EXPECT_EQ(player().furnitureMoves, 0);

  // Cancelling does not consult the footprint: back home with the turn, from anywhere.
  Lift(shelf);
  gm().OnRotateClick(-45);
  Stand({5, 0, 8.75f}, {6.5f, 0, 7.5f});
  Step();
  gm().OnCancelShelf();
  EXPECT_NEAR(glm::distance(shelf.node().position(), home), 0, 1e-3);
  EXPECT_LT(Angle(shelf.node().rotation(), turn + engine::Vec3(0, -45, 0)), 0.5f);
  EXPECT_EQ(shelf.node().parent(), &MyStore::Current()->node());
}

TEST_F(FurnitureTest, SoldPiecesPayAndLeaveTheStoreAndNewPiecesGetFreshIds) {
  UserData& user = PlayerDataPref::userData();
  const float money = user.money;
  const float revenue = PlayerDataPref::endDayData().totalRev;
  Shelf& sold = ShelfById(1);
  // Copied before the sale, to be looked up in the store's list afterwards.
  const auto spot = sold.shopInteractionPoints.front();
  Lift(sold);
  gm().OnSellShelf();
  EXPECT_FLOAT_EQ(user.money, money + sold.sellPrice);
  EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalRev, revenue + sold.sellPrice);
  MyStore& store = *MyStore::Current();
  EXPECT_EQ(std::count(store.shopPoints.begin(), store.shopPoints.end(), spot), 0) << "no customer picks its spot";
  for (Shelf* s : store.Shelves()) EXPECT_NE(s, &sold);
  for (const auto& d : gm().gameDataManager->ShelfDatas.list) EXPECT_NE(d->id, 1);
  EXPECT_FALSE(sold.node().activeSelf());
  EXPECT_FALSE(player().decorObj);
  EXPECT_FALSE(hud().moveShelfShown);

  // Two pieces unpacked one after the other, the first sold in between.
  const int before = PlayerDataPref::ShelfCount();
  std::vector<int> ids;
  for (int round = 0; round < 2; ++round) {
    CardBox* box = Box("Rack", {-6, 0, 12});
    Step(30);
    Carry(*box, {-6, 0, 10.2f}, false);
    const engine::Vec3 created = player().node().TransformPoint({-2.5f, 0, 0.8f});
    gm().OnOpenClick();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(player().decorObj); }, 60));
    // Bound now because selling empties decorObj, while the piece is still examined afterwards.
    Shelf& piece = *player().decorObj;
    EXPECT_FALSE(player().targetCardbox) << "the furniture box left the hands";
    EXPECT_TRUE(piece.isPickup);
    EXPECT_TRUE(hud().moveShelfShown);
    ids.push_back(piece.id);
    if (round == 0) {
      gm().OnCancelShelf();
      EXPECT_NEAR(piece.node().position().x, created.x, 1e-3) << "a new piece cancelled stays where it was made";
      EXPECT_NEAR(piece.node().position().z, created.z, 1e-3);
      Lift(piece);
      gm().OnSellShelf();
    } else {
      Step(30);  // the emptied box is gone
      // Looks at the very spot where the box lay, which must be bare floor for the piece to be
      // accepted.
      Stand({-6, 0, 10.2f}, {-6, 0, 12});
      Step();
      gm().OnDoneMoveClick();
      EXPECT_FALSE(piece.isPickup);
      // The first round's cancel and sale added nothing; this put-down is the only move counted.
      EXPECT_EQ(player().furnitureMoves, 1);
      bool saved = false;
      for (const auto& d : gm().gameDataManager->ShelfDatas.list) saved |= d->id == piece.id;
      EXPECT_TRUE(saved) << "the new piece has its record";
    }
    Step(30);
  }
  EXPECT_EQ(ids, (std::vector<int>{before + 1, before + 2})) << "a sold id is never handed out again";
  EXPECT_EQ(PlayerDataPref::ShelfCount(), before + 2);
}

}  // namespace
