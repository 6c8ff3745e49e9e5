/*
 * Keeps lists of the live render components and a cache of shared materials. Components store
 * their own position in a list, with -1 for none, so joining twice does nothing and leaving needs
 * no search; render settings are searched for instead, as their order matters. Static renderers
 * also move a version number that tells when merged geometry is out of date.
 */
#include "engine/graphics/RenderRegistry.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/RenderSettings.h"

namespace engine {

template <class T>
void RenderRegistry::Insert(std::vector<T*>& list, T& item) {
  if (item.registryIndex_ >= 0) return;
  item.registryIndex_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
bool RenderRegistry::Erase(std::vector<T*>& list, T& item) {
  const int i = item.registryIndex_;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != &item) return false;
  // Removing B from A, B, C leaves A, C with C at 1. When the item is itself the last one, the
  // next line rewrites its own index, so the reset to -1 must come after.
  list[i] = list.back();
  list[i]->registryIndex_ = i;
  list.pop_back();
  item.registryIndex_ = -1;
  return true;
}

void RenderRegistry::Add(MeshRenderer& r) {
  // Checked here as well as in Insert so that a renderer already live does not raise the static
  // version.
  if (r.registryIndex_ >= 0) return;
  if (r.isStatic) {
    Insert(staticRenderers_, r);
    ++staticVersion_;
  } else {
    Insert(renderers_, r);
  }
}
void RenderRegistry::Remove(MeshRenderer& r) {
  // The flag may have changed while it was live: the list that holds it is the one to leave.
  if (Erase(staticRenderers_, r)) ++staticVersion_;
  Erase(renderers_, r);
}
void RenderRegistry::Add(Light& l) {
  Insert(lights_, l);
}
void RenderRegistry::Remove(Light& l) {
  Erase(lights_, l);
}
void RenderRegistry::Add(Outline& o) {
  Insert(outlines_, o);
}
void RenderRegistry::Remove(Outline& o) {
  Erase(outlines_, o);
}

Material* RenderRegistry::SharedMaterial(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = sharedMaterials_.find(name);
  if (it != sharedMaterials_.end()) return it->second;
  // A missing asset is remembered as null so drawing does not log it every frame.
  Material* material = engine_.assets().Load<Material>("materials/" + name);
  sharedMaterials_.emplace(name, material);
  return material;
}

const Material& RenderRegistry::MaterialOf(const MeshPart& part) {
  if (Material* shared = SharedMaterial(part.materialAsset)) return *shared;
  return part.material;
}

std::optional<Bitmap> RenderRegistry::RenderTemplateIcon(const std::string& templateName, int size) const {
  if (!iconRenderer_) return std::nullopt;
  return iconRenderer_(templateName, size);
}

void RenderRegistry::Add(RenderSettings& s) {
  if (std::find(settings_.begin(), settings_.end(), &s) == settings_.end()) settings_.push_back(&s);
}

void RenderRegistry::Remove(RenderSettings& s) {
  // Closes the gap without reordering, since settings() takes the front entry as the earliest.
  std::erase(settings_, &s);
}

}  // namespace engine
