#pragma once
// A designer field that holds JSON text (a starting store's records). Scene files may write it as
// a string or inline as JSON; either way the field holds the text.
#include <string>

#include "engine/json/JsonFields.h"

namespace Game::Scripts {

struct JsonText {
  std::string text;
};

}  // namespace Game::Scripts

namespace engine {

template <>
struct JsonCodec<Game::Scripts::JsonText> {
  static Json Write(const Game::Scripts::JsonText& v, JsonWriteContext&) { return Json(v.text); }
  static void Read(const Json& j, Game::Scripts::JsonText& v, JsonReadContext&) {
    v.text = j.isString() ? j.StringRef() : (j.isNull() ? std::string() : j.Dump());
  }
};

}  // namespace engine
