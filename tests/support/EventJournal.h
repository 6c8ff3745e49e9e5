#pragma once
// The analytics events an engine has committed, read back from its journal the way a developer
// reads analytics.sqlite3: each with its name, parameters and the user properties then in force.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "sdk/analytics/AnalyticsService.h"

namespace grocer::testing {

class EventJournal {
 public:
  /// Starts reading after what is already there.
  explicit EventJournal(engine::Engine& e) : engine_(&e) { seen_ = All().size(); }

  std::vector<sdk::JournalEvent> All() {
    auto& analytics = sdk::AnalyticsService::Of(*engine_);
    analytics.Flush();
    return analytics.journal().Unsent(100000);
  }
  /// The events logged since the last call, in order.
  std::vector<sdk::JournalEvent> New() {
    auto all = All();
    std::vector<sdk::JournalEvent> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

  /// A parameter as text; a number is given as its JSON text ("0.99").
  static std::string Param(const sdk::JournalEvent& event, const std::string& name) {
    return Member(event.params, name);
  }
  static std::string Property(const sdk::JournalEvent& event, const std::string& name) {
    return Member(event.userProperties, name);
  }
  /// The events of one name among `events`.
  static std::vector<sdk::JournalEvent> Only(const std::vector<sdk::JournalEvent>& events, const std::string& name) {
    std::vector<sdk::JournalEvent> kept;
    for (const auto& e : events)
      if (e.name == name) kept.push_back(e);
    return kept;
  }
  static std::vector<std::string> Names(const std::vector<sdk::JournalEvent>& events) {
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }

 private:
  static std::string Member(const std::string& json, const std::string& name) {
    const auto object = engine::Json::Parse(json);
    const engine::Json* value = object ? object->Find(name) : nullptr;
    if (!value) return "<missing " + name + ">";
    return value->isString() ? value->AsString() : value->Dump();
  }

  engine::Engine* engine_;
  size_t seen_ = 0;
};

}  // namespace grocer::testing
