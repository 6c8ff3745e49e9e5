#pragma once
// The base of widgets the player operates: interactable flag (combined with the canvas groups),
// and a colour-tint transition on a target graphic by state (normal, highlighted, pressed,
// selected, disabled).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectableTransition { None, ColourTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// The tints of each state.
struct ColourBlock {
  Colour normal{1, 1, 1, 1};
  Colour highlighted{0.96f, 0.96f, 0.96f, 1};
  Colour pressed{0.78f, 0.78f, 0.78f, 1};
  Colour selected{0.96f, 0.96f, 0.96f, 1};
  Colour disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float multiplier = 1;

  template <class V>
  void VisitFields(V& v) {
    v("normal", normal);
    v("highlighted", highlighted);
    v("pressed", pressed);
    v("selected", selected);
    v("disabled", disabled);
    v("multiplier", multiplier);
  }
  const Colour& For(SelectionState state) const;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  SelectableTransition transition = SelectableTransition::ColourTint;
  ColourBlock colours;
  /// The graphic the transition tints; the node's own graphic when left empty.
  Ref<Graphic> targetGraphic;

  /// The widget's own flag.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  /// Active, enabled, its own flag set and every canvas group above it interactable.
  bool IsInteractable() const;
  SelectionState currentState() const;
  /// Applies the tint of the current state to the target graphic.
  void RefreshTransition();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  template <class V>
  void VisitSelectableFields(V& v) {
    v("interactable", interactable_);
    v("transition", transition);
    v("colours", colours);
    v("targetGraphic", targetGraphic);
  }
  bool pointerDown() const { return pointerDown_; }
  bool pointerInside() const { return pointerInside_; }

 private:
  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool selected_ = false;
};

}  // namespace engine
