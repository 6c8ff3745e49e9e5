#pragma once
// The hired cashiers and their candidates: brings the saved cashiers back to their counters at
// start, keeps up to three candidates walking to the waiting spots while the hiring service is
// owned and a counter is free, and sends them all away once no counter is left.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/Supplied.h"
#include "src/customers/EndPosCashier.h"
#include "src/tern_library/common/RandomNoRepeat.h"

namespace Game::Scripts {
class CashierSOData;
}

namespace Game::Scripts::GamePlay {

class Business;

class BusinessController : public engine::Component {
 public:
  /// Candidates walking or waiting at a time.
  static constexpr int kMaxCandidates = 3;

  /// The coordinator's cashiers, or null.
  static BusinessController* Current() { return Supplied<BusinessController>::Get(); }

  // Designer-set.
  /// Where characters come from and go back to; a saved cashier starts at the point of its
  /// record's index.
  std::vector<engine::Ref<engine::SceneNode>> randomStartPos;
  std::vector<EndPosCashier> randomEndPos;
  /// One template per persona.
  std::vector<std::string> businessTemplates;

  /// The candidates now walking or waiting.
  std::vector<engine::Ref<Business>> business;

  /// Brings back the saved cashiers, then tops up the candidates.
  void Init();
  /// Sends each saved cashier to its counter; a record whose persona or counter is gone is
  /// dropped (logged).
  void CheckData();
  /// Tops up the candidates while the hiring service is owned and a counter is free.
  void CheckSpawn();
  /// Every candidate walks away.
  void GoBackAll();
  void RemoveBusiness(Business* b);
  /// A character of `templateName` from the pool at `startPos`, walking to the spot `endPos`
  /// (-1: none); null when the template cannot be made.
  Business* SpawnBusiness(const std::string& templateName, engine::SceneNode* startPos, int endPos);

  /// The waiting spot at `index`, or null.
  EndPosCashier* Spot(int index);
  /// The persona a template is made of, or null.
  static const CashierSOData* PersonaOf(const std::string& templateName);
  /// The first template of `cashierName`'s persona, or null.
  const std::string* TemplateOf(const std::string& cashierName) const;
  /// Cashiers hired and not yet walking away.
  int CashiersWorking() const;

  template <class V>
  void VisitFields(V& v) {
    v("randomStartPos", randomStartPos);
    v("randomEndPos", randomEndPos);
    v("businessTemplates", businessTemplates);
  }

 private:
  /// The persona is a candidate or at work now.
  bool PersonaBusy(const CashierSOData* persona) const;
  void Prune();

  Tern_Library::Common::RandomNoRepeat<std::string> templatePicker_{{}};
  Tern_Library::Common::RandomNoRepeat<int> startPicker_{{}};
  bool pickersReady_ = false;
  bool restoring_ = false;
};

}  // namespace Game::Scripts::GamePlay
