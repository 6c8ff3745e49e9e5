// Saved records from a broken or tampered store: names the catalogue lacks, negative or absurd
// numbers, wrong types. None may crash, create value or lose the rest of the record; and
// catalogue references survive a round trip by their instanceID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/CardBoxData.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/SavedRecord.h"
#include "tests/game/core/CoreTest.h"
#include "tests/game/core/StoreFixture.h"

using namespace Game::Scripts;

namespace {

// Feeds damaged records to the ordinary loading code and checks both what is left of them and what
// is logged. Apart from the catalogue reference test, each test plants its text with SetString,
// then opens a log capture, then loads, so the errors it finds belong to the load. The repairs
// follow a pattern: a number out of range is moved to a limit or a default, a reference to nothing
// is cleared or its line dropped, and the neighbours stay as saved.
class SavedInputTest : public grocer::testing::CoreTest {};

// Every kind of catalogue reference a record can hold.
struct References {
  const ProductSOData* product = nullptr;
  const ProductSOData* furniture = nullptr;
  std::vector<const LicenseSOData*> licences;
  const SectionSOData* section = nullptr;
  const CashierSOData* cashier = nullptr;
  // One visitor function serves both writing and reading, and the order of the calls is the order
  // of the members in the text compared below. The pointers refer to catalogue entries and do not
  // own them.
  template <class V>
  void VisitFields(V& v) {
    v("product", product);
    v("furniture", furniture);
    v("licences", licences);
    v("section", section);
    v("cashier", cashier);
  }
};

TEST_F(SavedInputTest, CatalogueReferencesRoundTripByInstanceId) {
  const ItemDataList& c = catalogue();
  // Indexes count from zero while ids start at 101, 201 and 301, so listLicense[2] is 103 and
  // listSection[3] is 204. The licences are put in reverse to show that list order is kept.
  References refs{&Product("ColaCan"),
                  &Product("Freezer"),
                  {c.listLicense[2], c.listLicense[0]},
                  c.listSection[3],
                  c.listCashier[1]};
  const std::string text = engine::ToJson(refs).Dump();
  EXPECT_EQ(text, R"({"product":{"instanceID":1031},"furniture":{"instanceID":2006},)"
                  R"("licences":[{"instanceID":103},{"instanceID":101}],"section":{"instanceID":204},)"
                  R"("cashier":{"instanceID":302}})");
  References back;
  ASSERT_TRUE(engine::FromJsonText(text, back));
  // Pointers are compared, so reading must return the catalogue's own entry and not an equal copy.
  EXPECT_EQ(back.product, refs.product);
  EXPECT_EQ(back.furniture, refs.furniture);
  EXPECT_EQ(back.licences, refs.licences);
  EXPECT_EQ(back.section, refs.section);
  EXPECT_EQ(back.cashier, refs.cashier);

  // Scene files name entries by asset name; 0 and null are no entry.
  References named;
  ASSERT_TRUE(engine::FromJsonText(
      R"({"product":"ColaCan","furniture":"Freezer","licences":["LicenseDairyFridge"],"section":{"instanceID":0},"cashier":null})",
      named));
  EXPECT_EQ(named.product, refs.product);
  EXPECT_EQ(named.furniture, refs.furniture);
  EXPECT_EQ(named.licences, std::vector<const LicenseSOData*>{c.listLicense[2]});
  EXPECT_EQ(named.section, nullptr);
  EXPECT_EQ(named.cashier, nullptr);
  // A reference to nothing is written as instanceID 0, a form that reads back as nothing without
  // an error.
  EXPECT_EQ(engine::ToJson(named).Dump().find(R"("section":{"instanceID":0})") != std::string::npos, true);

  // Unknown ids, an id of another kind and names of the wrong list resolve to nothing, with errors.
  References bad;
  std::vector<std::string> errors;
  // Each member fails in its own way: 999999 is unknown, 101 is a licence's id, ColaCan is a
  // product's name, "x" is not a number and "Anna" is not an asset name. The call returns false
  // but still fills in the whole struct.
  EXPECT_FALSE(engine::FromJsonText(
      R"({"product":{"instanceID":999999},"furniture":{"instanceID":101},"licences":["ColaCan"],"section":{"instanceID":"x"},"cashier":"Anna"})",
      bad, engine::MissingMember::Zero, "test", &errors));
  EXPECT_EQ(bad.product, nullptr);
  EXPECT_EQ(bad.furniture, nullptr);
  // The unresolved element stays in the list as null. Dropping such entries is left to the record
  // that owns the list, as the player record does below.
  EXPECT_EQ(bad.licences, std::vector<const LicenseSOData*>{nullptr});
  EXPECT_EQ(bad.section, nullptr);
  EXPECT_EQ(bad.cashier, nullptr);  // the asset is "CashierAnna"; "Anna" is its cashierName
  EXPECT_EQ(errors.size(), 5u);
}

TEST_F(SavedInputTest, ShelfSlotsNamingNoProductOrAbsurdNumbersAreRepaired) {
  // Seven names and seven counts, but six prices, so the last slot has no price at all. Each slot
  // of the first shelf carries a different problem, and the second shelf is valid.
  prefs().SetString("ShelfData", R"({"list":[
    {"id":7,"itemName":["Ghost","Spaghetti","Spaghetti","Spaghetti","Spaghetti","Freezer",""],
     "itemNumber":[5,-4,100000,3,2,1,9],"tagPrice":[1,1.2,1.2,1e30,-5,1],"place":0},
    {"id":8,"itemName":["BottledWater"],"itemNumber":[3],"tagPrice":[0.6],"place":"Fridge","position":[1,2,3]}]})");
  grocer::testing::LogCapture log;
  GameDataManager& data = grocer::testing::StartStore(*engine);
  ASSERT_EQ(data.ShelfDatas.list.size(), 2u);
  const ShelfData& s = *data.ShelfDatas.list[0];
  const ProductSOData& pasta = Product("Spaghetti");
  EXPECT_EQ(s.itemName, (std::vector<std::string>{"", "Spaghetti", "Spaghetti", "Spaghetti", "Spaghetti", "", ""}));
  // Ghost, Freezer and the nameless slot lose their units. For Spaghetti, -4 becomes 0 and 100000
  // becomes the most a slot can take, while 3 and 2 stay.
  EXPECT_EQ(s.itemNumber, (std::vector<int>{0, 0, pasta.MaxUnitsInSlot(), 3, 2, 0, 0}));
  // A price that is too high drops to the maximum, but a negative one returns to the catalogue
  // price, not to 0. The slot with -4 units keeps its tag of 1.2.
  EXPECT_EQ(s.tagPrice, (std::vector<float>{0, 1.2f, 1.2f, pasta.MaxTagPrice(), pasta.GetPrice(), 0, 0}));
  for (const char* fragment : {"\"Ghost\"", "-4 units", "100000 units", "above the maximum", "negative price",
                               "\"Freezer\"", "different lengths", "holds units of no product"})
    EXPECT_TRUE(log.Contains(fragment)) << fragment;
  // The other record loads as saved; its fixture kind was written by name.
  EXPECT_EQ(data.ShelfDatas.list[1]->itemNumber, std::vector<int>{3});
  // The position was saved as a plain array of three numbers, which is accepted as well as the x,
  // y, z object.
  EXPECT_EQ(data.ShelfDatas.list[1]->position, engine::Vec3(1, 2, 3));
  EXPECT_EQ(data.ShelfDatas.list[1]->place, DISPLAY_POSITION::Fridge);
}

TEST_F(SavedInputTest, PlayerRecordCannotStartBrokenOrRich) {
  prefs().SetString("userData", R"({"storeLicense":[{"instanceID":77777},{"instanceID":104}],
    "storeLevel":-3,"storeExp":-50,"money":"lots","energy":12,"USER_TYPE":"iap"})");
  grocer::testing::LogCapture log;
  const UserData& u = PlayerDataPref::userData();
  // The unknown licence is removed entirely, leaving no null behind, and 104 is kept.
  EXPECT_EQ(u.storeLicense, std::vector<const LicenseSOData*>{catalogue().listLicense[3]});
  // The record has no storeSection, and a store without one gets the first section of the
  // catalogue.
  EXPECT_EQ(u.storeSection, std::vector<const SectionSOData*>{catalogue().listSection[0]});
  EXPECT_EQ(u.storeLevel, 1);
  EXPECT_EQ(u.storeExp, 0);
  // An unreadable amount becomes 0 and not the 40 a new game starts with, so a damaged record
  // hands out no money.
  EXPECT_EQ(u.money, 0);
  EXPECT_EQ(u.energy, 12);
  EXPECT_EQ(u.USER_TYPE, "iap");
  for (const char* fragment : {"77777", "expected a number", "no section", "below 1", "negative experience"})
    EXPECT_TRUE(log.Contains(fragment)) << fragment;
}

TEST_F(SavedInputTest, DeliveryDropsLinesItCannotDeliver) {
  prefs().SetString("DeliveryData", R"({"currentTime":1e9,"cardItems":[
    {"item":{"instanceID":424242},"count":3},{"item":{"instanceID":1011},"count":-2},
    {"item":{"instanceID":1016},"count":5000},{"item":{"instanceID":2001},"count":1}]})");
  grocer::testing::LogCapture log;
  const auto delivery = PlayerDataPref::LoadDelivery();
  ASSERT_TRUE(delivery);
  ASSERT_EQ(delivery->cardItems.size(), 2u);
  EXPECT_EQ(delivery->cardItems[0].item, &Product("WhiteBread"));
  EXPECT_EQ(delivery->cardItems[0].count, PlayerDataPref::kMaxPackagesPerLine);
  EXPECT_EQ(delivery->cardItems[1].item, &Product("ShelfA"));
  // The time is limited to the delivery time of the first line that survives, so the unknown item
  // ahead of it in the saved text plays no part.
  EXPECT_FLOAT_EQ(delivery->currentTime, Product("WhiteBread").deliveryTime);
  EXPECT_EQ(log.errors().size(), 5u);
  // Loading does not use the record up: a second call still finds it. Once the key is deleted the
  // result is nullopt, which is distinct from a delivery with no lines.
  EXPECT_FALSE(PlayerDataPref::LoadDelivery() == std::nullopt);
  prefs().DeleteKey("DeliveryData");
  EXPECT_EQ(PlayerDataPref::LoadDelivery(), std::nullopt);
}

TEST_F(SavedInputTest, CardBoxesKeepWithinTheirContent) {
  prefs().SetString("SaveCardBoard", R"({"listData":[
    {"boxType":5,"BoxName":"Box15x15x15","itemName":"ColaCan","itemNumber":999,"isOpen":true},
    {"BoxName":"Box8x8x8","itemName":"Ghost","itemNumber":4},
    {"BoxName":"Box40x26x26","itemName":"Rack","itemNumber":3,"itemType":1},
    {"BoxName":"Box15x15x15","itemName":"ColaCan","itemNumber":-1,"isReward":true,"rewardTime":500},
    {"BoxName":"Box20x20x10","itemName":"Apples","itemNumber":5,"rotation":{"x":0,"y":0,"z":0,"w":0}}]})");
  grocer::testing::LogCapture log;
  ListCardBoardData boxes = ListCardBoardData::Load();
  ASSERT_EQ(boxes.listData.size(), 5u);
  EXPECT_EQ(boxes.listData[0].itemNumber, 24);
  EXPECT_TRUE(boxes.listData[0].isOpen);
  EXPECT_EQ(boxes.listData[1].itemName, "");
  EXPECT_EQ(boxes.listData[1].itemNumber, 0);
  EXPECT_EQ(boxes.listData[2].itemNumber, 0);
  EXPECT_EQ(boxes.listData[3].itemNumber, 0);
  EXPECT_FLOAT_EQ(boxes.listData[3].rewardTime, CardBoxData::kMaxRewardTime);
  EXPECT_EQ(boxes.listData[4].itemNumber, 5);
  // The first four boxes have no rotation and the fifth has all zeros, which is no rotation
  // either; all become the identity. Quat takes w first, while the saved text puts it last.
  for (const auto& box : boxes.listData) EXPECT_EQ(box.rotation, engine::Quat(1, 0, 0, 0));  // none saved
  EXPECT_EQ(log.errors().size(), 5u);

  ListCardBoardData::Save(boxes.listData);
  const std::string saved = prefs().GetString("SaveCardBoard");
  // rfind with position 0 looks only at the start of the text, so a result of 0 means that the
  // saved text begins with this box.
  EXPECT_EQ(saved.rfind(R"({"listData":[{"boxType":0,"BoxName":"Box15x15x15","position":{"x":0.0,"y":0.0,"z":0.0},)"
                        R"("rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"itemName":"ColaCan","itemNumber":24,)"
                        R"("isOpen":true,"itemType":0,"isReward":false,"rewardTime":0.0,"isNewBox":false},)",
                        0),
            0u);
  EXPECT_EQ(saved.find(R"("boxType":5)"), std::string::npos);
}

TEST_F(SavedInputTest, CashierRecordsStayOnePerPersonaAndWithinADay) {
  // The second record has no name and the third repeats Anna, so both are dropped. Anna's first
  // record wins and keeps table 1; Ben stays with time 0 and table 0.
  prefs().SetString("CashierData", R"({"datas":[{"cashierName":"Anna","timeLeft":1e30,"checkoutTableId":1},
    {"cashierName":"","timeLeft":0.5},{"cashierName":"Anna","timeLeft":0.2,"checkoutTableId":2},
    {"cashierName":"Ben","timeLeft":-3,"checkoutTableId":"two"}]})");
  grocer::testing::LogCapture log;
  GameDataManager& data = grocer::testing::StartStore(*engine);
  ASSERT_EQ(data.CashierDatas.datas.size(), 2u);
  EXPECT_EQ(data.CashierDatas.datas[0]->cashierName, "Anna");
  EXPECT_EQ(data.CashierDatas.datas[0]->checkoutTableId, 1);
  EXPECT_FLOAT_EQ(data.CashierDatas.datas[0]->timeLeft, 24);
  EXPECT_FLOAT_EQ(data.CashierDatas.datas[1]->timeLeft, 0);
  EXPECT_EQ(data.CashierDatas.datas[1]->checkoutTableId, 0);
  EXPECT_EQ(log.errors().size(), 5u);
}

// A list of `count` copies of `element`, as a saved record's array.
std::string Repeated(const std::string& element, size_t count) {
  // The comma goes before every element but the first, so three copies of a give a,a,a. A count of
  // 0 gives an empty string, which still makes a valid array between brackets.
  std::string out;
  for (size_t i = 0; i < count; ++i) out += (i ? "," : "") + element;
  return out;
}

TEST_F(SavedInputTest, CountsAndPositionsStayWithinWhatAStoreHolds) {
  const std::string trash = R"({"id":0,"position":{"x":1,"y":0,"z":2},"eulerAngles":{"x":0,"y":0,"z":0}})";
  // The stray item is placed first, so loading meets it before the limit is reached. The list must
  // still come out at exactly kMaxTrash, so a dropped item uses up no place.
  const std::string far = R"({"id":0,"position":{"x":1e30,"y":0,"z":2},"eulerAngles":{"x":0,"y":0,"z":0}})";
  prefs().SetString("TrashData", R"({"trashDatas":[)" + far + "," + Repeated(trash, 100'000) + "]}");
  const std::string box = R"({"BoxName":"Box15x15x15","position":{"x":0,"y":0.5,"z":-2},"itemName":""})";
  const std::string lostBox = R"({"BoxName":"Box15x15x15","position":{"x":0,"y":-1e9,"z":-2},"itemName":""})";
  prefs().SetString("SaveCardBoard", R"({"listData":[)" + lostBox + "," + Repeated(box, 10'000) + "]}");
  prefs().SetString("DeliveryData", R"({"currentTime":5,"cardItems":[)" +
                                        Repeated(R"({"item":{"instanceID":1011},"count":999})", 1000) + "]}");
  grocer::testing::LogCapture log;
  EXPECT_EQ(PlayerDataPref::LoadTrashData().trashDatas.size(), PlayerDataPref::kMaxTrash);
  EXPECT_EQ(ListCardBoardData::Load().listData.size(), ListCardBoardData::kMaxBoxes);
  const auto delivery = PlayerDataPref::LoadDelivery();
  ASSERT_TRUE(delivery);
  size_t packages = 0;
  // The queue asks for 1000 x 999 = 999,000 packages. A negative count would turn into a huge
  // size_t here and fail the limit below.
  for (const auto& line : delivery->cardItems) packages += static_cast<size_t>(line.count);
  EXPECT_LE(packages, ListCardBoardData::kMaxBoxes);
  // An empty queue would also satisfy the limit above, so this makes sure that cutting does not
  // discard everything.
  EXPECT_FALSE(delivery->cardItems.empty()) << "the head of the queue is kept";
  // One line for each cut, one for each kind of thing outside the world, one per lowered line.
  size_t cuts = 0;
  // The expected 5 is three lists cut short (trash, boxes, delivery) plus two kinds of stray
  // object (trash, box). Messages about lowered counts do not contain the word and are not
  // counted.
  for (const auto& e : log.errors())
    if (e.find("dropped") != std::string::npos) ++cuts;
  EXPECT_EQ(cuts, 5u);
}

}  // namespace
