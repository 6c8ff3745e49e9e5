#pragma once
// The HUD singleton of the gameplay scene.
//
// Unfinished: only what the coordinator, the day clock, the store and the floor need exists yet:
// messages (kept in `recentMessages` until the floating-message widget comes), the main hint
// line, the context buttons as shown/hidden states (with their widgets switched when the scene
// wires them), the day and time texts, the status colours and the queue of waiting panels. The
// counters, popups, pointing hands and the widgets themselves come with the HUD work.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "src/hud/Panel.h"
#include "src/tern_library/common/SingletonMono.h"

namespace engine {
class Label;
}

namespace Game::Scripts::MainUI {

class UIController : public Tern_Library::Common::SingletonMono<UIController> {
 public:
  struct Message {
    std::string key;
    engine::Colour colour;
  };
  /// Messages kept for inspection; the oldest go first.
  static constexpr size_t kRecentMessages = 32;

  engine::Colour red{1, 0, 0, 1};
  engine::Colour green{0, 1, 0, 1};
  engine::Colour greenDark{0, 0.5f, 0, 1};

  /// Localised template of the day text; its one argument is the number of days passed.
  std::string textDayKey = "_day";
  engine::Ref<engine::Label> textDay;
  engine::Ref<engine::Label> textTime;
  engine::Ref<engine::Label> mainMess;
  engine::Ref<engine::SceneNode> btnEndDay;
  engine::Ref<engine::SceneNode> btnLeave;
  engine::Ref<engine::SceneNode> defaultButton;
  // Context buttons the player controller switches (wired in the scene).
  engine::Ref<engine::SceneNode> btnPickUp, btnRestoreItem, btnDropBox, btnThrow, btnCheckout, btnComputer, btnOpen,
      btnClose, btnOpenStore, btnCloseStore, btnPlace, btnSetPr, btnThrowTrash, btnBusiness, btnPickTrash, btnMove;
  engine::Ref<engine::SceneNode> moveSheflGroup;
  engine::Ref<Panel> reviewPopup;

  /// Panels waiting to be shown, first in first out.
  std::vector<engine::Ref<Panel>> waitingShowPanel;
  std::deque<Message> recentMessages;
  /// The main hint line's key while shown, else empty.
  std::string mainMessKey;

  // Context buttons, shown or not.
  bool endDayShown = false;
  bool leaveCheckoutShown = false;
  bool checkoutShown = false;
  bool moveShelfShown = false;

  /// A floating message by localisation key.
  void ShowMessage(const std::string& mess, const engine::Colour& aColor);
  /// The main hint line; only while the player is idle.
  void ShowMainMess(const std::string& constValue);
  void HideMainMess();
  void ActiveBtnEndDay(bool status);
  void ActiveBtnLeaveCheckout(bool status);
  void ActiveBtnCheckout(bool status);
  void ActiveMoveShelf(bool status);
  void ActiveBtnComputer(bool status);
  void ActiveBtnPickUp(bool status);
  void ActiveBtnSetPrice(bool status);
  /// The open-store button while the store is closed, the close-store button while it is open.
  void ActiveBtnStore(bool active, int currentStatus);
  void ActiveBtnMove(bool status);
  /// Drop, throw and put-back together, while a box is carried.
  void ActiveBtnBoxPlayer(bool status);
  void ActiveBtnOpen(bool status);
  void ActiveBtnClose(bool status);
  void ActiveBtnPlace(bool status);
  void ActiveBtnThrowTrash(bool status);
  void ActiveBtnBusiness(bool status);
  void ActiveBtnPickTrash(bool status);
  void ActiveBtnSetName(bool status);
  /// Whether a context widget is shown (tests, autoplay).
  static bool Shown(const engine::Ref<engine::SceneNode>& widget);
  /// The out-of-energy suggestion for the caller's `position` ("skip_delivery"); until the
  /// suggestion panel comes with the popups work it is only kept in `suggestionShown`.
  void ShowSuggestEnergy(const std::string& position);
  std::string suggestionShown;
  /// Hides the end-of-day button and opens the day report.
  void ShowEndDayPanel();
  /// Shows the first waiting panel, if any, after taking it off the queue.
  void ShowWaitingPanel();
  /// Sets a HUD text to a localised key with up to one argument.
  static void SetLocalized(engine::Label* label, const std::string& key, int argument);

  template <class V>
  void VisitFields(V& v) {
    SingletonMono::VisitFields(v);
    v("red", red);
    v("green", green);
    v("greenDark", greenDark);
    v("textDayKey", textDayKey);
    v("textDay", textDay);
    v("textTime", textTime);
    v("mainMess", mainMess);
    v("btnEndDay", btnEndDay);
    v("btnLeave", btnLeave);
    v("defaultButton", defaultButton);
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
    v("btnThrowTrash", btnThrowTrash);
    v("btnBusiness", btnBusiness);
    v("btnPickTrash", btnPickTrash);
    v("btnMove", btnMove);
    v("moveSheflGroup", moveSheflGroup);
    v("reviewPopup", reviewPopup);
  }
};

}  // namespace Game::Scripts::MainUI
