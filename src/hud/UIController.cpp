/*
 * Pushes player data, the store name, hints and button states into the scene's widgets and opens
 * the popups they lead to. OnEnable subscribes to the user data, the language and the desktop
 * settings, so changes there refresh the counters, the name or the palette; OnDisable drops the
 * same subscriptions. Start wires the two add buttons and does a first refresh, since the
 * listeners hear only later changes. Widget references may be empty and are checked before use.
 * The pointing hints share one hand, which ShowHand moves from widget to widget.
 */
#include "src/hud/UIController.h"

#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "src/computer/Cart.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/FurnitureView.h"
#include "src/computer/LicensesView.h"
#include "src/computer/ManagementView.h"
#include "src/computer/ProductView.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/computer/UIStoreController.h"
#include "src/core/AdBreaks.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/BoxInfo.h"
#include "src/hud/CleanStoreUI.h"
#include "src/hud/DailyRevPanel.h"
#include "src/hud/EarnMoney.h"
#include "src/hud/GameMessage.h"
#include "src/hud/HudPlayer.h"
#include "src/hud/SuggestPanel.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::MainUI {

using Tern_Library::Common::TweenHelper;
using Tern_Library::NET::ConstValue;

namespace {

void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

void Switch(const engine::Ref<engine::SceneNode>& widget, bool status) {
  if (auto* n = widget.get()) n->SetActive(status);
}

HudPlayer* ThePlayer() {
  return HudPlayer::Current();
}

}  // namespace

// ---- counters and name -----------------------------------------------------------------------

void UIController::UpdateUI() {
  // The amounts are read afresh from the user data, so a caller changes the data first and then
  // refreshes.
  const UserData& user = PlayerDataPref::userData();
  if (auto* t = textPlayerCash.get()) t->text = CommonHelper::ConvertMoney(user.money);
  if (auto* t = textPlayerEnergy.get()) t->text = std::to_string(user.energy);
}

void UIController::UpdateStoreLevel() {
  const UserData& user = PlayerDataPref::userData();
  if (auto* t = textStoreLevel.get()) t->OnChangeArguments(std::to_string(user.storeLevel));
  if (auto* fill = storeLevelProcess.get()) {
    const int max = user.GetExpMAX();
    // The casts keep the fraction: 30 of 120 experience fills 0.25, where integer division would
    // give 0. A maximum of 0 or less shows an empty bar instead of dividing by it.
    fill->SetFillAmount(max > 0 ? static_cast<float>(user.storeExp) / static_cast<float>(max) : 0);
  }
}

std::string UIController::ShownStoreName() {
  std::string name = PlayerDataPref::StoreName();
  // kUnnamedStore is a marker in the saved data, not a text to show. It is translated on each
  // call, so the result follows the current language.
  if (name != PlayerDataPref::kUnnamedStore) return name;
  return engine().RequireService<engine::Localization>().Get("_unnamedStore");
}

// Runs at Start, after a rename and on a language change, and writes the same name to each label
// in the list.
void UIController::LoadStoreName() {
  const std::string name = ShownStoreName();
  for (const auto& r : storeName)
    if (auto* t = r.get()) t->text = name;
}

// ---- messages --------------------------------------------------------------------------------

void UIController::ShowMessage(const std::string& mess, const engine::Colour& aColor) {
  engine::LogInfo("message {}", mess);
  // Recorded before the checks below, so the list also holds messages that were never drawn:
  // repeats, and those sent while no parent or template is set.
  recentMessages.push_back({mess, aColor});
  while (recentMessages.size() > kRecentMessages) recentMessages.pop_front();
  engine::SceneNode* parent = messageParent.get();
  if (!parent || messageTemplate.empty()) return;
  // A refusal repeated while its message still shows (a tap on a full line every frame) would
  // stack copies of one line down the screen.
  for (size_t i = 0; i < parent->childCount(); ++i) {
    const engine::SceneNode* shown = parent->child(i);
    const auto* message = shown->GetComponent<GameMessage>();
    // Only a live, active copy with the same key blocks a new one. A copy already marked for
    // destruction does not count, so the message can appear again straight away.
    if (message && !shown->pendingDestroy() && shown->activeSelf() && message->key() == mess) return;
  }
  engine::SceneNode* copy = engine::SceneBuilder::Instantiate(engine(), scene(), messageTemplate, parent);
  if (!copy) return;
  if (auto* message = copy->GetComponent<GameMessage>()) {
    // Marks the copy as a floating message, as opposed to the single `mainMess` line, before its
    // text is set.
    message->isMain = false;
    message->InitMessage(mess, aColor);
  } else {
    engine::LogError("{}: the message template \"{}\" has no GameMessage", node().path(), messageTemplate);
    // Without a GameMessage the copy would stay under the parent with no text set, so it is
    // removed again.
    scene().Destroy(copy);
  }
}

void UIController::ShowMainMess(const std::string& constValue) {
  // Ignored while a player exists and is not idle. With no player at all the hint is still shown.
  if (HudPlayer* p = ThePlayer(); p && !p->Idle()) return;
  // The key is kept even when the scene has no `mainMess` line, so `mainMessKey` tells what was
  // asked for.
  mainMessKey = constValue;
  if (auto* line = mainMess.get()) line->InitMessage(constValue, {1, 1, 1, 1});
}

void UIController::HideMainMess() {
  mainMessKey.clear();
  if (auto* line = mainMess.get()) line->node().SetActive(false);
}

void UIController::ShowReticle(bool visible, bool onTarget) {
  engine::Image* dot = reticle.get();
  if (!dot) return;
  dot->node().SetActive(visible);
  if (!visible) return;
  // A ring of light when something answers a click, a faint dot over empty floor.
  dot->colour = onTarget ? engine::Colour(1, 0.85f, 0.25f, 1) : engine::Colour(1, 1, 1, 0.55f);
  const float size = onTarget ? 18.0f : 10.0f;
  if (auto* rect = dot->GetComponent<engine::RectTransform>()) rect->sizeDelta = {size, size};
  // Half the side length turns the square image into a circle: a size of 18 gives a radius of 9.
  dot->cornerRadius = size * 0.5f;
}

// ---- queue -----------------------------------------------------------------------------------

void UIController::ShowWaitingPanel() {
  // A panel destroyed while it waited is passed over, so the queue never stalls on it.
  while (!waitingShowPanel.empty()) {
    engine::Ref<Panel> next = waitingShowPanel.front();
    // Taken off the queue before Show, so that a nested call from the panel would move on to the
    // next entry rather than show this one twice.
    waitingShowPanel.erase(waitingShowPanel.begin());
    if (Panel* panel = next.get()) {
      panel->Show();
      return;
    }
  }
}

// ---- popups ----------------------------------------------------------------------------------

void UIController::ShowSetNamePopup() {
  engine::CanvasGroup* popup = setNamePopup.get();
  if (!popup) return;
  // Prefills the name as the player reads it, and without raising the field's change event.
  if (auto* field = setNameField.get()) field->SetTextWithoutNotify(ShownStoreName());
  popup->interactable = true;
  popup->blocksRaycasts = true;
  popup->node().SetActive(true);
  // A fade-out left over from HideSetName would otherwise compete with the new fade for the same
  // alpha.
  engine().tweens().KillTarget(popup);
  TweenHelper::TweenChangeAlphaCanvasGroup(*popup, 0, 1, 0.2f, true);
  CommonHelper::ShowObject(adsIcon);
  CommonHelper::ShowObject(setNameClose);
}

void UIController::ConfirmSetName() {
  const std::string name = setNameField ? setNameField->text() : std::string();
  // Counts decoded characters, not bytes: "Café" takes 5 bytes in UTF-8 but has length 4. Lengths
  // 1 and 15 pass; 0 and 16 are refused.
  const size_t length = engine::DecodeUtf8(name).size();
  if (length < 1 || length > kMaxStoreName) {
    ShowMessage("_validName", red);
    return;
  }
  AdBreaks* ads = AdBreaks::Current();
  if (!ads) return;
  engine::Ref<UIController> self(this);
  // `name` is captured by value, so later typing in the field does not alter what is saved. The
  // name is stored even if the HUD has gone by then; only the popup and the labels need it.
  ads->CallRewardAds(ConstValue::Reward::ReNameStore, [self, name] {
    PlayerDataPref::SetStoreName(name);
    if (UIController* hud = self.get()) {
      // HideSetName also plays the click sound, here as well as when the player closes the popup.
      hud->HideSetName();
      hud->LoadStoreName();
    }
  });
}

void UIController::HideSetName() {
  Click();
  engine::CanvasGroup* popup = setNamePopup.get();
  if (!popup) return;
  // Clicks stop landing on the popup as soon as the fade starts, while its node stays active until
  // the fade completes.
  popup->blocksRaycasts = false;
  engine().tweens().KillTarget(popup);
  engine::Ref<engine::CanvasGroup> target(popup);
  TweenHelper::TweenChangeAlphaCanvasGroup(*popup, 0, 0.2f, true).OnComplete([target] {
    if (auto* p = target.get()) p->node().SetActive(false);
  });
}

void UIController::OnSettingClick() {
  Click();
  // The ad request comes before the panel check, so it is made even in a scene without a settings
  // panel.
  if (auto* ads = AdBreaks::Current()) ads->CallInterAds(ConstValue::Inter::BtnSetting);
  engine::CanvasGroup* panel = settingPanel.get();
  if (!panel) return;
  panel->node().SetActive(true);
  engine().tweens().KillTarget(panel);
  TweenHelper::TweenChangeAlphaCanvasGroup(*panel, 0, 1, 0.2f, true);
}

void UIController::OnComputerClick() {
  if (auto* ads = AdBreaks::Current()) ads->CallInterAds(ConstValue::Inter::BtnOpenComputer);
  HideMainMess();
  ActiveBtnComputer(false);
  if (auto* computer = uIStoreController.get()) computer->ActiveComputer();
  // LoadStep comes last, after the computer has been activated, so that the tutorial finds it
  // open.
  if (auto* tutorial = TutorialManager::instance()) tutorial->LoadStep();
}

void UIController::OpenShop() {
  OnComputerClick();
}

void UIController::OpenShopFor(const std::string& location) {
  // Opens the shop tab directly with type BUY. Unlike OnComputerClick it requests no ad and leaves
  // the hint line and the tutorial alone.
  if (auto* computer = uIStoreController.get())
    computer->ActiveComputer(UIComputer::UIStoreController::kShopTab, location,
                             UIComputer::UIStoreController::Type::BUY);
}

void UIController::ShowSetPriceView() {
  // The tutorial is told about the click before the view opens, and also when no price is
  // targeted.
  if (auto* tutorial = TutorialManager::instance()) tutorial->OnSetPriceClick();
  Click();
  if (HudPlayer* p = ThePlayer())
    if (auto* view = setPriceView.get()) view->Init(p->TargetedPrice());
}

// For callers that already know the price label; it plays no click and does not notify the
// tutorial.
void UIController::ShowSetPriceView(GamePlay::DisplayPriceControl* targetPrice) {
  if (auto* view = setPriceView.get()) view->Init(targetPrice);
}

void UIController::ShowEndDayPanel() {
  if (auto* tutorial = TutorialManager::instance()) tutorial->EndDayClick();
  // The button goes away even if the scene has no day report, in which case only an error is
  // logged.
  ActiveBtnEndDay(false);
  if (auto* report = dailyRevPanel.get())
    report->Show();
  else
    engine::LogError("{}: no day report to show", node().path());
}

// ---- context buttons -------------------------------------------------------------------------

bool UIController::Shown(const engine::Ref<engine::SceneNode>& widget) {
  // Looks at the widget's own active flag; whether a parent group is hidden plays no part.
  const auto* n = widget.get();
  return n && n->activeSelf();
}

void UIController::ActiveBtnEndDay(bool status) {
  endDayShown = status;
  Switch(btnEndDay, status);
}

void UIController::ActiveBtnLeaveCheckout(bool status) {
  leaveCheckoutShown = status;
  Switch(btnLeave, status);
  // The leave button and the default set take turns: showing one hides the other.
  Switch(defaultButton, !status);
}

void UIController::ActiveBtnCheckout(bool status) {
  checkoutShown = status;
  Switch(btnCheckout, status);
  // Switching the button on also asks for its hint, which ShowMainMess drops while the player is
  // busy. Switching it off leaves the hint line as it is; clearing that takes HideMainMess. The
  // computer, pick-up and set-price buttons work the same way.
  if (status) ShowMainMess("_tapCheckOut");
}

void UIController::ActiveMoveShelf(bool status) {
  moveShelfShown = status;
  Switch(moveSheflGroup, status);
}

void UIController::ActiveBtnComputer(bool status) {
  Switch(btnComputer, status);
  if (status) ShowMainMess("_tapLaptop");
}

void UIController::ActiveBtnPickUp(bool status) {
  Switch(btnPickUp, status);
  if (status) ShowMainMess("_tapPickup");
}

void UIController::ActiveBtnSetPrice(bool status) {
  Switch(btnSetPr, status);
  if (status) ShowMainMess("_tapSetPrice");
}

void UIController::ActiveBtnStore(bool active, int currentStatus) {
  // StoreStatus::STATUS: OPEN = 0, CLOSE = 1.
  const bool closed = currentStatus == 1;
  // With `active` set, status 1 shows the open button and the "_open" hint, and other values show
  // the close button and "_close". With `active` false both buttons are hidden and the hint is
  // left alone.
  Switch(btnOpenStore, active && closed);
  Switch(btnCloseStore, active && !closed);
  if (active) ShowMainMess(closed ? "_open" : "_close");
}

void UIController::ActiveBtnMove(bool status) {
  // Returns before either branch, so up to step 14 hiding the button does not end a hold either.
  if (TutorialManager::currentStep() <= kLastStepWithoutMove) return;
  Switch(btnMove, status);
  if (status) {
    ShowMainMess("_holdToMove");
    return;
  }
  // A hidden button can no longer report its release, so the release is passed to the player here.
  if (HudPlayer* p = ThePlayer()) p->MoveShelfOnUp();
}

void UIController::ActiveBtnBoxPlayer(bool status) {
  // The three buttons are switched together, because each of them needs a box in the player's
  // hands.
  Switch(btnDropBox, status);
  Switch(btnThrow, status);
  Switch(btnRestoreItem, status);
}

void UIController::ActiveBtnOpen(bool status) {
  Switch(btnOpen, status);
}
void UIController::ActiveBtnClose(bool status) {
  Switch(btnClose, status);
}
void UIController::ActiveBtnPlace(bool status) {
  Switch(btnPlace, status);
}
void UIController::ActiveBtnThrowTrash(bool status) {
  Switch(btnThrowTrash, status);
}
void UIController::ActiveBtnBusiness(bool status) {
  Switch(btnBusiness, status);
}
void UIController::ActiveBtnPickTrash(bool status) {
  Switch(btnPickTrash, status);
}
void UIController::ActiveBtnSetName(bool) {}

// The returned handle belongs to the button group's tween and is empty when there is no such
// group; the joystick fades on a tween of its own.
engine::TweenHandle UIController::FadeButtonGroup(float value, float duration) {
  if (auto* j = joy.get()) {
    engine().tweens().KillTarget(j);
    TweenHelper::TweenChangeAlphaCanvasGroup(*j, value, duration);
  }
  engine::CanvasGroup* buttons = buttonGroup.get();
  if (!buttons) return {};
  // Input follows the target value, not the running fade: a fade to 1 accepts clicks from its
  // start, and a fade to 0 or 0.5 refuses them at once.
  buttons->interactable = value == 1;
  buttons->blocksRaycasts = value == 1;
  engine().tweens().KillTarget(buttons);
  return TweenHelper::TweenChangeAlphaCanvasGroup(*buttons, value, duration);
}

void UIController::ShowSuggestEnergy(const std::string& position) {
  // Noted even when no panel is set, so a request can be observed without one.
  suggestionShown = "out_of_energy_" + position;
  if (auto* panel = suggestPanel.get()) panel->ShowEnergy(position);
}

void UIController::ShowSuggestCash(const std::string& position) {
  if (auto* panel = suggestPanel.get()) panel->ShowCash(position);
}

engine::Colour UIController::ToneColour(Tone tone) const {
  switch (tone) {
    // Reads the current members rather than fixed colours, so the result follows ApplyPalette.
    // Tone::Bad, like a value not listed here, ends at red.
    case Tone::Good:
      return green;
    case Tone::Open:
      return greenDark;
    case Tone::Bad:
      break;
  }
  return red;
}

// ---- hints -----------------------------------------------------------------------------------

void UIController::ShowHand(engine::SceneNode* parent, float, float rotateZ) {
  engine::SceneNode* hand = tutorialHand.get();
  // A null `parent` leaves the hand where it is and does not hide it, so the callers below can
  // pass on a failed lookup without a check of their own.
  if (!hand || !parent) return;
  hand->SetParent(parent, false);
  // Puts the hand after its siblings in child order, so that it is drawn over them.
  hand->SetAsLastSibling();
  // Rotation, scale and position are set anew on each move, because the hand still carries the
  // values from its last parent.
  hand->SetRotation(engine::QuatFromEuler({0, 0, rotateZ}));
  hand->SetLocalScale(engine::Vec3(1.3f));
  hand->SetLocalPosition(engine::Vec3(0));
  if (auto* rect = hand->GetComponent<engine::RectTransform>()) {
    // Equal anchors at 0.5 with a zero offset centre the hand on the parent, whatever the parent's
    // size.
    rect->anchorMin = rect->anchorMax = engine::Vec2(0.5f);
    rect->anchoredPosition = engine::Vec2(0);
  }
  hand->SetActive(true);
}

namespace {
// Turns a possibly null component into a possibly null node, the form ShowHand accepts.
engine::SceneNode* NodeOf(const engine::Component* c) {
  return c ? &c->node() : nullptr;
}

// The first row's add-to-cart button of a store list, or null.
template <class View>
engine::SceneNode* FirstAddButton(const View* view) {
  // An empty list is ruled out first, since calling front() on it is undefined. A row without a
  // buy button also gives null.
  if (!view || view->listItems.empty()) return nullptr;
  const UIComputer::StoreItemView* row = view->listItems.front().get();
  return row ? NodeOf(row->btnBuy.get()) : nullptr;
}
}  // namespace

void UIController::ShowPickupTutorial() {
  ShowHand(btnPickUp.get(), 1, 0);
}
void UIController::ShowOpenBoxTutorial() {
  ShowHand(btnOpen.get(), 1, -40);
}
void UIController::ShowPlaceTutorial() {
  ShowHand(btnPlace.get(), 1, 0);
}
void UIController::ShowThrowTutorial() {
  ShowHand(btnThrowTrash.get(), 1, 0);
}
void UIController::ShowSetpriceTutorial() {
  ShowHand(btnSetPr.get(), 1, 0);
}
void UIController::ShowOpenStoreTutorial() {
  ShowHand(btnChangeBoardStore.get(), 1, 0);
}
void UIController::ShowCheckoutTutorial() {
  ShowHand(btnCheckout.get(), 1, 0);
}
void UIController::ShowLeaveCheckoutTutorial() {
  ShowHand(btnLeave.get(), 1, 0);
}
void UIController::ShowPCTutorial() {
  ShowHand(btnComputer.get(), 1, 0);
}
void UIController::ShowTutEndDay() {
  ShowHand(btnEndDay.get(), 1, 0);
}
void UIController::ShowTutSkipDelivery() {
  ShowHand(btnSkipDelivery.get(), 1, 0);
}

void UIController::ShowAddToCartTutorial() {
  // The button is looked up through computer, store view and list on each call, because rows can
  // change between hints. A gap anywhere in the chain ends as null in ShowHand.
  const auto* computer = uIStoreController.get();
  const auto* store = computer ? computer->storeView.get() : nullptr;
  ShowHand(FirstAddButton(store ? store->productView.get() : nullptr), 1, 0);
}

void UIController::ShowAddToCartFurniture() {
  const auto* computer = uIStoreController.get();
  const auto* store = computer ? computer->storeView.get() : nullptr;
  ShowHand(FirstAddButton(store ? store->furnitureView.get() : nullptr), 1, 0);
}

void UIController::ShowBuyTutorial() {
  const auto* computer = uIStoreController.get();
  const auto* store = computer ? computer->storeView.get() : nullptr;
  const auto* cart = store ? store->cart.get() : nullptr;
  ShowHand(cart ? NodeOf(cart->btnBuy.get()) : nullptr, 1, 0);
}

namespace {
// Finds a tab by the ad placement stored in its `value`, not by its position in the list. The
// first match wins, and empty entries are skipped.
engine::SceneNode* TabWith(const UIComputer::UIStoreController* computer, ConstValue::Inter value) {
  if (!computer) return nullptr;
  for (const auto& t : computer->storeToggle)
    if (const auto* tab = t.get(); tab && tab->value == value) return &tab->node();
  return nullptr;
}
}  // namespace

void UIController::ShowManagementTutorial() {
  ShowHand(TabWith(uIStoreController.get(), ConstValue::Inter::ComputerBtnManager), 1, 120);
}

void UIController::ShowStoreTabTutorial() {
  ShowHand(TabWith(uIStoreController.get(), ConstValue::Inter::ComputerBtnStore), 1, 120);
}

void UIController::ShowFurnitureTutorial() {
  const auto* computer = uIStoreController.get();
  const auto* store = computer ? computer->storeView.get() : nullptr;
  ShowHand(store ? NodeOf(store->furnitureTab.get()) : nullptr, 1, 120);
}

void UIController::ShowBuyLicenseTutorial() {
  const auto* computer = uIStoreController.get();
  // `managementView` is held as a plain node, so its ManagementView component has to be fetched
  // before the licence list can be reached.
  const engine::SceneNode* page = computer ? computer->managementView.get() : nullptr;
  const auto* management = page ? page->GetComponent<UIComputer::ManagementView>() : nullptr;
  const auto* licences = management ? management->licensesView.get() : nullptr;
  ShowHand(licences ? licences->FindFirstItem() : nullptr, 1, 0);
}

void UIController::ShowTutThrow() {
  // The flag lives in PlayerDataPref rather than in the HUD, so a newly created HUD does not
  // repeat the hint.
  if (PlayerDataPref::IsShowTutThrow()) return;
  ShowHand(btnThrow.get(), 1, 0);
  PlayerDataPref::SetIsShowTutThrow(true);
}

void UIController::ShowScrollTutorial() {
  CommonHelper::ShowObject(scrollHand);
}
void UIController::HideScrollTutorial() {
  CommonHelper::HideObject(scrollHand);
}

// ---- life cycle ------------------------------------------------------------------------------

void UIController::Start() {
  engine::Ref<UIController> self(this);
  // `location` is captured as a bare pointer, so it must outlive the listener; the string literals
  // passed below do.
  const auto wire = [this, self](const engine::Ref<engine::SceneNode>& button, const char* location) {
    engine::SceneNode* n = button.get();
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    // A reference that is empty or has no Button component is skipped, and the other button is
    // still wired.
    if (!b) return;
    b->onClick.AddListener(
        [self, location] {
          if (UIController* hud = self.get()) hud->OpenShopFor(location);
        },
        this);
  };
  wire(btnAddEnergy, "energy");
  wire(btnAddCash, "cash");
  UpdateStoreLevel();
  UpdateUI();
  LoadStoreName();
  ApplyPalette();
  // The offer is held back until at least one day has passed, and is skipped for players whose ads
  // are already removed.
  if (!Tern_Library::NET::AdsManager::IsRemoveAds() && PlayerDataPref::endDayData().passDay > 0)
    if (Panel* offer = removeAdsPopup.get()) offer->Show();
}

void UIController::OnEnable() {
  UserData& user = PlayerDataPref::userData();
  engine::Ref<UIController> self(this);
  // Each token is kept in a member because OnDisable needs it to remove exactly this listener.
  // Without that, every disable and enable would add another set, and one change would refresh the
  // HUD several times.
  resourceListener_ = user.updateResource.AddListener([self] {
    if (UIController* hud = self.get()) hud->UpdateUI();
  });
  levelListener_ = user.updateStoreLevel.AddListener([self] {
    if (UIController* hud = self.get()) hud->UpdateStoreLevel();
  });
  // Passes the amount on to the earnings display; the cash counter itself is refreshed through
  // updateResource.
  cashListener_ = user.addCash.AddListener([self](float value) {
    if (UIController* hud = self.get())
      if (EarnMoney* earn = hud->earnMoney.get()) earn->Init(value);
  });
  // An unnamed store reads its name in the player's language.
  languageListener_ = engine().RequireService<engine::Localization>().Subscribe([self] {
    if (UIController* hud = self.get()) hud->LoadStoreName();
  });
  settingsListener_ = engine::DesktopSettings::Of(engine()).onChanged.AddListener([self] {
    if (UIController* hud = self.get()) hud->ApplyPalette();
  });
}

void UIController::ApplyPalette() {
  // The scene's colours are saved on the first call only. Without the flag, a second call with the
  // colour-blind setting on would save the orange as the scene's red, and switching back would no
  // longer restore it.
  if (!paletteKept_) {
    sceneRed_ = red;
    sceneGreen_ = green;
    sceneGreenDark_ = greenDark;
    paletteKept_ = true;
  }
  if (engine::DesktopSettings::Of(engine()).values().colourBlind) {
    red = engine::Colour(0.90f, 0.60f, 0.0f, 1);
    green = engine::Colour(0.35f, 0.72f, 0.92f, 1);
    greenDark = engine::Colour(0.0f, 0.40f, 0.70f, 1);
  } else {
    red = sceneRed_;
    green = sceneGreen_;
    greenDark = sceneGreenDark_;
  }
  // The store status is told to show its colour again, and that must come after the members above
  // have changed.
  if (GamePlay::StoreStatus* status = GamePlay::StoreStatus::Current()) status->ShowStatusColour();
}

void UIController::OnDisable() {
  UserData& user = PlayerDataPref::userData();
  user.updateResource.RemoveListener(resourceListener_);
  user.updateStoreLevel.RemoveListener(levelListener_);
  user.addCash.RemoveListener(cashListener_);
  engine().RequireService<engine::Localization>().Unsubscribe(languageListener_);
  // Looked up with a null check, unlike in OnEnable, so a missing settings service simply means
  // there is nothing to remove.
  if (auto* settings = engine().Service<engine::DesktopSettings>())
    settings->onChanged.RemoveListener(settingsListener_);
}

void UIController::SetLocalized(engine::Label* label, const std::string& key, int argument) {
  if (!label) return;
  // The method is static, so it reaches the localisation service through the label's own engine.
  label->text = label->engine().RequireService<engine::Localization>().Format(key, argument);
}

void UIController::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("OnComputerClick", &UIController::OnComputerClick);
  r.RegisterMethod("OpenShop", &UIController::OpenShop);
  r.RegisterMethod("OnSettingClick", &UIController::OnSettingClick);
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  r.RegisterMethod("ShowSetPriceView", static_cast<void (UIController::*)()>(&UIController::ShowSetPriceView));
  r.RegisterMethod("ShowSetNamePopup", &UIController::ShowSetNamePopup);
  r.RegisterMethod("ConfirmSetName", &UIController::ConfirmSetName);
  r.RegisterMethod("HideSetName", &UIController::HideSetName);
}

void UIController::ShowBoxInfo(const GamePlay::CardBox* box) {
  if (auto* info = boxInfo.get()) info->Show(box);
}

void UIController::HideBoxInfo() {
  if (auto* info = boxInfo.get()) info->Hide();
}

void UIController::LoadTextItemInBox(int countItem) {
  // Written directly rather than through ShowMainMess, whose idle check would drop the line while
  // the player is busy carrying a box.
  mainMessKey = "_boxItems";
  if (auto* line = mainMess.get()) line->LoadTextItemInBox(countItem);
}

void UIController::UpdateCleanStoreUI() {
  if (auto* gauge = cleanStoreUI.get()) gauge->UpdateUI();
}

}  // namespace Game::Scripts::MainUI
