#pragma once
// Reading of the two run-time ads documents: keys are field names, a missing key keeps the
// field's default, a member of the wrong type falls back to off (zero, false, empty). What went
// wrong is collected so the caller can say it in one log line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"

namespace Tern_Library::NET {

class AdsDocumentReader {
 public:
  explicit AdsDocumentReader(std::string documentName) : name_(std::move(documentName)) {}

  /// Reads `text` into `record`; false, with the record untouched, when the text is empty or
  /// not JSON.
  template <class T>
  bool Read(std::string_view text, T& record) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
      unreadable_ = "empty";
      return false;
    }
    engine::JsonError error;
    const auto json = engine::Json::Parse(text, &error);
    if (!json || !json->isObject()) {
      unreadable_ = json ? "not a JSON object" : "not JSON (" + error.ToString() + ")";
      return false;
    }
    std::vector<std::string> errors;
    engine::FromJson(*json, record, engine::MissingMember::KeepDefault, name_, &errors);
    for (auto& e : errors) problems_.push_back(std::move(e));
    return true;
  }

  /// Notes a value set to a safe one.
  void Note(std::string problem) { problems_.push_back(std::move(problem)); }

  /// Writes the one line about the document, when anything was wrong; `whenUnreadable` says what
  /// an unreadable document means for the ads.
  void Report(std::string_view whenUnreadable) const {
    if (!unreadable_.empty()) {
      engine::LogWarning("{}: {}; {}", name_, unreadable_, whenUnreadable);
      return;
    }
    if (problems_.empty()) return;
    std::string joined;
    for (const auto& p : problems_) joined += (joined.empty() ? "" : "; ") + p;
    engine::LogWarning("{}: {}", name_, joined);
  }

  bool clean() const { return unreadable_.empty() && problems_.empty(); }

 private:
  std::string name_;
  std::string unreadable_;
  std::vector<std::string> problems_;
};

}  // namespace Tern_Library::NET
