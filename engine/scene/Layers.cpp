/*
 * Keeps one shared table of 32 layer names, where an empty entry marks an unnamed layer, and turns
 * names into bit masks. Load lays names from the settings over the current table, and Reset
 * restores the built-in ones.
 */
#include "engine/scene/Layers.h"

#include <array>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

namespace {
// Built on first use, so it is ready whichever static initialiser asks first.
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  // When two layers share a name, the lowest one wins.
  for (int i = 0; i < kCount; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kCount) return empty;
  return Names()[layer];
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (auto name : names) {
    // With the built-in names, "Water" and "UI" set bits 4 and 5, giving 0x30.
    const int layer = NameToLayer(name);
    if (layer < 0)
      LogError("unknown layer \"{}\"", name);
    else
      mask.bits |= 1u << layer;
  }
  return mask;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

void Layers::Load(const Json& settings) {
  const Json* layers = settings.Find("layers");
  if (!layers) return;
  for (const auto& [key, value] : layers->members()) {
    int index = -1;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    // Keys are decimal layer numbers: "8" is taken, while "32" and "abc" are logged and skipped,
    // and the remaining entries still load.
    if (ec != std::errc() || index < 0 || index >= kCount || !value.isString()) {
      LogError("layers.json: bad layer entry \"{}\"", key);
      continue;
    }
    SetName(index, value.StringRef());
  }
}

void Layers::Reset() {
  auto& names = Names();
  for (auto& n : names) n.clear();
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

}  // namespace engine
