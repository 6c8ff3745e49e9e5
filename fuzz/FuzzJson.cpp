// The JSON reader on any bytes: it refuses or reads, never crashes, and what it reads writes back
// to text that reads again to the same value.
#include <cstdlib>
#include <string_view>

#include "engine/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto json = engine::Json::Parse(text);
  if (!json) return 0;
  const std::string once = json->Dump();
  const auto again = engine::Json::Parse(once);
  if (!again || again->Dump() != once) std::abort();
  return 0;
}
