#pragma once
// Small readers shared by the animation asset parsers: each records a problem at its place in
// the document and leaves the target unchanged.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Json;
class JsonReadContext;

namespace anim_json {

/// Records every member of `object` not named in `allowed` (a misspelt key would be ignored).
void CheckMembers(const Json& object, std::initializer_list<std::string_view> allowed, JsonReadContext& ctx);
/// Reads an optional member; false when it is absent or of the wrong type.
bool ReadString(const Json& object, std::string_view key, std::string& out, JsonReadContext& ctx);
bool ReadFloat(const Json& object, std::string_view key, float& out, JsonReadContext& ctx);
bool ReadBool(const Json& object, std::string_view key, bool& out, JsonReadContext& ctx);

}  // namespace anim_json
}  // namespace engine
