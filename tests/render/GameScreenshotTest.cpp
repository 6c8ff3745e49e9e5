// The game as a player first sees it: `grocer --seconds 5 --screenshot` draws the stocked store
// and the HUD's counters over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "engine/render/ImageFile.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GrocerRun.h"

namespace {

// Pixels of a rectangle with a brightness above (light) and below (dark) the given levels.
struct Contrast {
  int light = 0, dark = 0;
};
Contrast Measure(const engine::Bitmap& image, int x0, int y0, int x1, int y1) {
  Contrast c;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
      if (luma > 200) ++c.light;
      if (luma < 70) ++c.dark;
    }
  return c;
}

TEST(GameScreenshotTest, TheStoreAndTheHudAreDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
  grocer::testing::TempDir dir;
  {
    // A save whose shelves hold products, as after the first stocking.
    engine::PrefStore prefs(std::make_unique<engine::SqlitePrefBackend>(dir.path() / "data" / "prefs.sqlite3"));
    prefs.SetString("ShelfData",
                    R"({"list":[{"id":1,"itemName":["CornFlakes","PastaSauce","BottledWater"],"itemNumber":[6,6,6],)"
                    R"("tagPrice":[2.5,3.0,1.0],"position":{"x":2,"y":0,"z":10.5},"eulerAngles":{"x":0,"y":180,"z":0},)"
                    R"("place":6},{"id":2,"itemName":["CannedBeans","ChocolateBar","DishSoap","ButterCookies"],)"
                    R"("itemNumber":[6,8,4,6],"tagPrice":[1.2,0.99,2.49,1.75],"position":{"x":5,"y":0,"z":10.5},)"
                    R"("eulerAngles":{"x":0,"y":180,"z":0},"place":0}]})");
    prefs.SetInt("ShelfCount", 2);
    prefs.SetInt("PlayerTutorialStep", 24);
    ASSERT_TRUE(prefs.Flush());
  }
  const auto shot = dir.path() / "shot.png";
  const auto run = grocer::testing::RunGrocer("--skip-boot --seconds 5 --max-fps 0 --data-dir " +
                                              (dir.path() / "data").string() + " --screenshot " + shot.string());
  ASSERT_EQ(run.status, 0);
  std::string error;
  auto image = engine::ImageFile::ReadPng(shot, error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 1280);
  ASSERT_EQ(image->height, 720);

  // Not blank: a drawn store has many colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < image->height; y += 4)
    for (int x = 0; x < image->width; x += 4) {
      const uint8_t* p = image->Pixel(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  EXPECT_GT(colours.size(), 200u);

  // The counters' panels at the top left: dark panels with light text on them.
  const Contrast counters = Measure(*image, 10, 60, 380, 115);
  EXPECT_GT(counters.dark, 2000) << "the money and energy panels";
  EXPECT_GT(counters.light, 150) << "their text";
  // The shelves in the middle of the view are lit, not sky or void.
  const Contrast store = Measure(*image, 700, 350, 1200, 520);
  EXPECT_GT(store.light + store.dark, 0);
  EXPECT_LT(store.light, (500 * 170) * 9 / 10) << "not a white-out";
}

}  // namespace
