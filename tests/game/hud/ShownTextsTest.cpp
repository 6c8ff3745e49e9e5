// No text the player can see is a raw localisation key, an asset's or a catalogue entry's name,
// or a stand-in: every panel of the HUD is opened, in every language the localisation lists,
// and the texts shown on screen and on the store's signs are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/locale/Localization.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/hud/SuggestPanel.h"
#include "tests/support/HudScene.h"
#include "tests/support/ShownTexts.h"

using namespace Game::Scripts;

namespace {

class ShownTextsTest : public grocer::testing::HudTest {
 protected:
  /// Every node below `root`, shown or not.
  static void Collect(engine::SceneNode& root, std::vector<engine::SceneNode*>& out) {
    out.push_back(&root);
    for (size_t i = 0; i < root.childCount(); ++i) Collect(*root.child(i), out);
  }

  /// What is wrong with the texts shown now; `where` names the screen for the report.
  void Check(const std::string& where, std::vector<std::string>& problems) {
    Step(15);
    grocer::testing::FindRawTexts(scene(), engine->RequireService<engine::Localization>(), names_, where, problems);
  }

  std::set<std::string> names_ = grocer::testing::AssetNames();
};

TEST_F(ShownTextsTest, NoPanelShowsAKeyOrAnInternalName) {
  auto& locale = engine->RequireService<engine::Localization>();
  // A store of some progress, so the licence, section and level texts have something to say.
  user().storeLevel = 6;
  std::vector<std::string> problems;
  for (size_t language = 0; language < locale.languages().size(); ++language) {
    ASSERT_TRUE(locale.SelectLanguage(static_cast<int>(language)));
    const std::string code = locale.languages()[language].code + " ";
    Check(code + "main screen", problems);

    // The computer on each of its tabs and each tab's sub-tabs.
    hud().uIStoreController->ActiveComputer();
    Step(20);
    std::vector<engine::SceneNode*> computer;
    Collect(*Node("Computer"), computer);
    for (engine::SceneNode* n : computer) {
      if (!n->GetComponent<engine::Toggle>() || !n->activeInHierarchy()) continue;
      ui().Press(*n);
      Check(code + "computer " + n->name(), problems);
    }
    hud().uIStoreController->OnStopComputer();
    Step(20);

    // Each popup the HUD holds, shown on its own with whatever its template starts with.
    hud().suggestPanel->ShowCash("test");
    Check(code + "cash suggestion", problems);
    hud().suggestPanel->HideAll();
    hud().suggestPanel->ShowEnergy("test");
    Check(code + "energy suggestion", problems);
    hud().suggestPanel->HideAll();
    hud().ShowSetNamePopup();
    Check(code + "store name", problems);
    hud().HideSetName();
    for (const char* panel :
         {"DailyRevPanel", "LevelUpPanel", "RemoveAdsPopup", "ReviewPopup", "SetPriceView", "BoxInfo", "CleanStore"}) {
      engine::SceneNode* n = Node(panel);
      ASSERT_TRUE(n) << panel;
      std::vector<engine::SceneNode*> all;
      Collect(*n, all);
      std::vector<std::pair<engine::SceneNode*, bool>> was;
      for (engine::SceneNode* m : all) {
        was.emplace_back(m, m->activeSelf());
        m->SetActive(true);
      }
      Check(code + panel, problems);
      for (auto [m, active] : was) m->SetActive(active);
    }
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
