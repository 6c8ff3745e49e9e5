// No text the player can see is a raw localisation key, an asset's or a catalogue entry's name,
// or a stand-in: every panel of the HUD is opened, in every language the localisation lists,
// and the texts shown on screen and on the store's signs are read.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/locale/Localization.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/hud/SuggestPanel.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;

namespace {

/// The names of every asset file: catalogue entries, templates, sprites, sounds.
std::set<std::string> AssetNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GROCER_TEST_ASSET_DIR))
    if (entry.is_regular_file()) names.insert(entry.path().stem().string());
  return names;
}

/// "LicenseEverydayBasics", "Box15x15x15": capitals or digits inside one word.
bool IsJoinedUp(const std::string& text) {
  if (text.find(' ') != std::string::npos) return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (std::islower(static_cast<unsigned char>(text[i - 1])) &&
        (std::isupper(static_cast<unsigned char>(text[i])) || std::isdigit(static_cast<unsigned char>(text[i]))))
      return true;
  return false;
}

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
    auto& locale = engine->RequireService<engine::Localization>();
    scene().ForEachNode([&](engine::SceneNode& n) {
      auto* label = n.GetComponent<engine::Label>();
      if (!label || !n.activeInHierarchy() || label->text.empty()) return;
      const std::string& text = label->text;
      const bool key = (text.front() == '_' && text.find(' ') == std::string::npos) || locale.Has(text);
      // A product may be called what its file is ("Spaghetti"); a joined-up name never is a text.
      const bool asset = names_.count(text) > 0 && IsJoinedUp(text);
      const bool standIn = text.find("^_^") != std::string::npos;
      if (key || asset || standIn) problems.push_back(where + ": " + n.path() + " shows \"" + text + "\"");
    });
  }

  std::set<std::string> names_ = AssetNames();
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
