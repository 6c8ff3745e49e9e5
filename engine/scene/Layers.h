#pragma once
// The project's 32 named layers and its tags, read from assets/settings/layers.json.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Json;

/// A set of layers, one bit each.
struct LayerMask {
  uint32_t bits = 0;
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static constexpr LayerMask Everything() { return {0xffffffffu}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
  bool operator==(const LayerMask&) const = default;
};

/// Names of the 32 layers; project-wide settings, like the tag list.
class Layers {
 public:
  static constexpr int kCount = 32;
  /// The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of layer `layer`, empty when unnamed.
  static const std::string& LayerToName(int layer);
  /// The mask of the named layers; unknown names are logged and skipped.
  static LayerMask Mask(std::initializer_list<std::string_view> names);
  static void SetName(int layer, std::string name);
  /// Reads {"layers": {"8": "Item", ...}} and keeps the built-in names it does not replace.
  static void Load(const Json& settings);
  /// Back to the built-in names only.
  static void Reset();
};

}  // namespace engine
