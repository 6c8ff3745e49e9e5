#pragma once
// The HUD singleton of the gameplay scene: the player's money, energy, level, day and time, the
// store's name, the context buttons the player controller switches, hint and floating messages,
// the tutorial's pointing hands, the references to every HUD popup and the queue of panels that
// wait to be shown one after another.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "src/core/HudNotices.h"
#include "src/customers/CheckoutButtons.h"
#include "src/hud/Panel.h"
#include "src/tern_library/common/SingletonMono.h"

namespace engine {
class CanvasGroup;
class Image;
class InputField;
class Label;
}  // namespace engine

namespace Game::Scripts::GamePlay {
class DisplayPriceControl;
}

namespace Game::Scripts::GamePlay {
class CardBox;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::UIComputer {
class SetPriceView;
class UIStoreController;
}  // namespace Game::Scripts::UIComputer

namespace Game::Scripts::MainUI {

class BoxInfo;
class CheatPanel;
class CleanStoreUI;
class DailyRevPanel;
class LevelUpPanel;
class EarnMoney;
class GameMessage;
class HireCashierPopup;
class SuggestPanel;
class TextLocalizedChange;

class UIController : public Tern_Library::Common::SingletonMono<UIController>,
                     public HudNotices,
                     public GamePlay::CheckoutButtons {
 public:
  struct Message {
    std::string key;
    engine::Colour colour;
  };
  /// Messages kept for inspection; the oldest go first.
  static constexpr size_t kRecentMessages = 32;
  /// Store names take 1 to this many characters.
  static constexpr size_t kMaxStoreName = 15;
  /// The move button never shows up to this tutorial step.
  static constexpr int kLastStepWithoutMove = 14;

  /// The status colours (bad, good, good on a light ground). With the colour-blind setting they
  /// turn to orange and blues, which read apart without telling red from green.
  engine::Colour red{1, 0, 0, 1};
  engine::Colour green{0, 1, 0, 1};
  engine::Colour greenDark{0, 0.5f, 0, 1};

  // Store-name popup.
  engine::Ref<engine::CanvasGroup> setNamePopup;
  engine::Ref<engine::InputField> setNameField;
  /// The rewarded-ad marker on the confirm button.
  engine::Ref<engine::SceneNode> adsIcon;
  engine::Ref<engine::SceneNode> setNameClose;

  // Context buttons (the player controller switches most of them every idle frame).
  engine::Ref<engine::SceneNode> btnPickUp, btnRestoreItem, btnDropBox, btnThrow, btnCheckout, btnComputer, btnOpen,
      btnClose, btnOpenStore, btnCloseStore, btnPlace, btnSetPr, btnSetName, btnThrowTrash, btnBusiness, btnEndDay,
      btnChangeBoardStore, btnSkipDelivery, btnAddCash, btnAddEnergy, btnPickTrash, btnLeave, btnMove;

  // Groups.
  /// The move, turn and sell controls of furniture being moved.
  engine::Ref<engine::SceneNode> moveSheflGroup;
  /// The normal button set, hidden while the leave-checkout button shows.
  engine::Ref<engine::SceneNode> defaultButton;
  engine::Ref<engine::CanvasGroup> buttonGroup;
  engine::Ref<engine::CanvasGroup> joy;

  // Hints.
  engine::Ref<engine::SceneNode> tutorialHand;
  engine::Ref<engine::SceneNode> scrollHand;
  /// The dot at the screen centre where a click or a tap of the action buttons lands.
  engine::Ref<engine::Image> reticle;

  // Panels.
  engine::Ref<engine::CanvasGroup> settingPanel;
  /// The developer panel (only in a developer build or with --cheats).
  engine::Ref<CheatPanel> cheatPanel;
  engine::Ref<UIComputer::UIStoreController> uIStoreController;
  engine::Ref<UIComputer::SetPriceView> setPriceView;
  engine::Ref<EarnMoney> earnMoney;
  engine::Ref<SuggestPanel> suggestPanel;
  engine::Ref<CleanStoreUI> cleanStoreUI;
  engine::Ref<Panel> reviewPopup;
  engine::Ref<BoxInfo> boxInfo;
  engine::Ref<DailyRevPanel> dailyRevPanel;
  engine::Ref<LevelUpPanel> levelUpPanel;
  engine::Ref<Panel> removeAdsPopup;
  engine::Ref<HireCashierPopup> hireCashierPopup;

  /// Panels waiting to be shown, first in first out.
  std::vector<engine::Ref<Panel>> waitingShowPanel;

  // Counters.
  engine::Ref<engine::Image> storeLevelProcess;
  /// Filled by the player while the move button is held.
  engine::Ref<engine::Image> moveShelfProgress;
  /// Localised template of the day text; its one argument is the number of days passed.
  std::string textDayKey = "_day";
  engine::Ref<engine::Label> textDay;
  engine::Ref<engine::Label> textTime;
  engine::Ref<engine::Label> textPlayerCash;
  engine::Ref<engine::Label> textPlayerEnergy;
  /// One argument: the store level.
  engine::Ref<TextLocalizedChange> textStoreLevel;

  /// Texts that show the store's name.
  std::vector<engine::Ref<engine::Label>> storeName;

  // Messages.
  /// The template of a floating message, created under `messageParent`.
  std::string messageTemplate = "GameMessage";
  engine::Ref<engine::SceneNode> messageParent;
  /// The one main hint line.
  engine::Ref<GameMessage> mainMess;

  std::deque<Message> recentMessages;
  /// The main hint line's key while shown, else empty.
  std::string mainMessKey;

  // Context buttons, shown or not.
  bool endDayShown = false;
  bool leaveCheckoutShown = false;
  bool checkoutShown = false;
  bool moveShelfShown = false;

  /// Shows the centre reticle while the player walks the floor, brighter and larger when it rests
  /// on something the player can act on; hidden otherwise.
  void ShowReticle(bool visible, bool onTarget);

  // Counters and name.
  void UpdateUI();
  void UpdateStoreLevel();
  void LoadStoreName();
  /// The store's name as the player reads it: a store never named reads "_unnamedStore".
  std::string ShownStoreName();

  /// A floating message by localisation key; several may show at once.
  void ShowMessage(const std::string& mess, const engine::Colour& aColor);
  void ShowMessage(const std::string& key, Tone tone) override { ShowMessage(key, ToneColour(tone)); }
  /// green, red and greenDark.
  engine::Colour ToneColour(Tone tone) const override;
  /// The main hint line, in white; only while the player is idle.
  void ShowMainMess(const std::string& constValue);
  void HideMainMess();

  /// Shows the first waiting panel, if any, after taking it off the queue.
  void ShowWaitingPanel();

  // Popups.
  void ShowSetNamePopup();
  /// A name of 1 to 15 characters costs one rewarded video; others are refused with "_validName".
  void ConfirmSetName();
  void HideSetName();
  void OnSettingClick();
  void OpenShop();
  void OnComputerClick();
  /// The price popup for the price label the player looks at.
  void ShowSetPriceView();
  void ShowSetPriceView(GamePlay::DisplayPriceControl* targetPrice);
  /// The box-info panel for a targeted box (its empty form for a box without products).
  void ShowBoxInfo(const GamePlay::CardBox* box);
  void HideBoxInfo();
  /// The main line while a box is carried: the number of products in it ("_boxItems").
  void LoadTextItemInBox(int countItem);
  /// The clean-store gauge counts the loose boxes and the trash again.
  void UpdateCleanStoreUI();
  /// Hides the end-of-day button and opens the day report.
  void ShowEndDayPanel();

  // Context buttons.
  void ActiveBtnEndDay(bool status);
  void ActiveBtnLeaveCheckout(bool status) override;
  void ActiveBtnCheckout(bool status) override;
  void ActiveMoveShelf(bool status);
  void ActiveBtnComputer(bool status);
  void ActiveBtnPickUp(bool status);
  void ActiveBtnSetPrice(bool status);
  /// The open-store button while the store is closed, the close-store button while it is open.
  void ActiveBtnStore(bool active, int currentStatus);
  /// Ignored up to tutorial step 14; hiding it ends a running hold.
  void ActiveBtnMove(bool status);
  /// Drop, throw and put-back together, while a box is carried.
  void ActiveBtnBoxPlayer(bool status);
  void ActiveBtnOpen(bool status);
  void ActiveBtnClose(bool status);
  void ActiveBtnPlace(bool status);
  void ActiveBtnThrowTrash(bool status);
  void ActiveBtnBusiness(bool status);
  void ActiveBtnPickTrash(bool status);
  /// The player offers it while looking at the board; the HUD ignores it.
  void ActiveBtnSetName(bool status);
  /// Fades the buttons and the joystick to `value`; the buttons take input only at exactly 1.
  engine::TweenHandle FadeButtonGroup(float value, float duration);
  /// Whether a context widget is shown (tests, autoplay).
  static bool Shown(const engine::Ref<engine::SceneNode>& widget);

  // Hints.
  /// Puts the pointing hand on `parent` (the scale argument is kept for callers; the hand keeps
  /// its own size).
  void ShowHand(engine::SceneNode* parent, float scale, float rotateZ);
  void ShowPickupTutorial();
  void ShowOpenBoxTutorial();
  void ShowPlaceTutorial();
  void ShowThrowTutorial();
  void ShowSetpriceTutorial();
  void ShowOpenStoreTutorial();
  void ShowCheckoutTutorial();
  void ShowLeaveCheckoutTutorial();
  void ShowPCTutorial();
  void ShowAddToCartTutorial();
  void ShowBuyTutorial();
  void ShowManagementTutorial();
  void ShowStoreTabTutorial();
  void ShowFurnitureTutorial();
  /// The buy button of the licence row the licence list picks.
  void ShowBuyLicenseTutorial();
  void ShowAddToCartFurniture();
  void ShowTutEndDay();
  void ShowTutSkipDelivery();
  /// Only the first time ever.
  void ShowTutThrow();
  void ShowScrollTutorial();
  void HideScrollTutorial();

  /// The out-of-energy suggestion for the caller's `position` ("skip_delivery").
  void ShowSuggestEnergy(const std::string& position) override;
  /// The out-of-cash suggestion for the caller's `position`.
  void ShowSuggestCash(const std::string& position) override;
  /// The suggestion last asked for ("out_of_energy_<position>"), for tests and the autoplay.
  std::string suggestionShown;
  /// Sets a HUD text to a localised key with up to one argument.
  static void SetLocalized(engine::Label* label, const std::string& key, int argument);
  /// Registers the methods the HUD's buttons call; part of the component table.
  static void RegisterMethods();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    SingletonMono::VisitFields(v);
    v("red", red);
    v("green", green);
    v("greenDark", greenDark);
    v("setNamePopup", setNamePopup);
    v("setNameField", setNameField);
    v("adsIcon", adsIcon);
    v("setNameClose", setNameClose);
    v("btnPickUp", btnPickUp);
    v("btnRestoreItem", btnRestoreItem);
    v("btnDropBox", btnDropBox);
    v("btnThrow", btnThrow);
    v("btnCheckout", btnCheckout);
    v("btnComputer", btnComputer);
    v("btnOpen", btnOpen);
    v("btnClose", btnClose);
    v("btnOpenStore", btnOpenStore);
    v("btnCloseStore", btnCloseStore);
    v("btnPlace", btnPlace);
    v("btnSetPr", btnSetPr);
    v("btnSetName", btnSetName);
    v("btnThrowTrash", btnThrowTrash);
    v("btnBusiness", btnBusiness);
    v("btnEndDay", btnEndDay);
    v("btnChangeBoardStore", btnChangeBoardStore);
    v("btnSkipDelivery", btnSkipDelivery);
    v("btnAddCash", btnAddCash);
    v("btnAddEnergy", btnAddEnergy);
    v("btnPickTrash", btnPickTrash);
    v("btnLeave", btnLeave);
    v("btnMove", btnMove);
    v("moveSheflGroup", moveSheflGroup);
    v("defaultButton", defaultButton);
    v("buttonGroup", buttonGroup);
    v("joy", joy);
    v("tutorialHand", tutorialHand);
    v("scrollHand", scrollHand);
    v("reticle", reticle);
    v("settingPanel", settingPanel);
    v("cheatPanel", cheatPanel);
    v("uIStoreController", uIStoreController);
    v("setPriceView", setPriceView);
    v("earnMoney", earnMoney);
    v("suggestPanel", suggestPanel);
    v("cleanStoreUI", cleanStoreUI);
    v("reviewPopup", reviewPopup);
    v("boxInfo", boxInfo);
    v("dailyRevPanel", dailyRevPanel);
    v("levelUpPanel", levelUpPanel);
    v("removeAdsPopup", removeAdsPopup);
    v("hireCashierPopup", hireCashierPopup);
    v("storeLevelProcess", storeLevelProcess);
    v("moveShelfProgress", moveShelfProgress);
    v("textDayKey", textDayKey);
    v("textDay", textDay);
    v("textTime", textTime);
    v("textPlayerCash", textPlayerCash);
    v("textPlayerEnergy", textPlayerEnergy);
    v("textStoreLevel", textStoreLevel);
    v("storeName", storeName);
    v("messageTemplate", messageTemplate);
    v("messageParent", messageParent);
    v("mainMess", mainMess);
  }

 private:
  /// The computer on its shop tab for a purchase visit from `location`.
  void OpenShopFor(const std::string& location);
  /// The status colours for the colour-blind setting; the scene's own are kept to go back to.
  void ApplyPalette();
  int resourceListener_ = 0;
  int levelListener_ = 0;
  int cashListener_ = 0;
  int languageListener_ = 0;
  int settingsListener_ = 0;
  bool paletteKept_ = false;
  engine::Colour sceneRed_, sceneGreen_, sceneGreenDark_;
};

}  // namespace Game::Scripts::MainUI
