/*
 * Turns JSON descriptions into live nodes and components, and nodes back into JSON. Step and
 * Finish build a whole scene file, while Instantiate and Clone go through BuildDetached for a
 * single branch. Both use the same recursion: BuildNode creates a node or expands a template, then
 * applies its fields, components and children. References are queued in the shared context and
 * resolved once the nodes exist, and only then are the roots made active, so no component wakes
 * with unresolved references. Errors are collected with their place in the file and logged at the
 * end rather than stopping the build.
 */
#include "engine/assets/SceneBuilder.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Templates may use templates; a cycle would recurse forever.
constexpr int kMaxTemplateDepth = 16;
}  // namespace

// `nodes_` points into the document, which must outlive the builder. A document of the wrong shape
// leaves zero roots: Step then reports completion at once and Finish logs the error.
SceneBuilder::SceneBuilder(Engine& engine, Scene& scene, const Json& document, std::string source)
    : engine_(engine), scene_(scene), ctx_(MissingMember::KeepDefault, std::move(source)) {
  nodes_ = document.Find("nodes");
  if (!document.isObject() || !nodes_ || !nodes_->isArray()) {
    ctx_.Error("a scene is an object with a \"nodes\" array");
    nodes_ = nullptr;
  }
  total_ = nodes_ ? nodes_->size() : 0;
}

SceneBuilder::~SceneBuilder() = default;

// Returns true once no roots are left. With 20 roots and a limit of 8, the calls build 8, 8 and 4
// and return false, false, true.
bool SceneBuilder::Step(size_t maxRoots) {
  RefResolver resolver{&scene_, {}};
  for (size_t n = 0; n < maxRoots && next_ < total_; ++n, ++next_) {
    const Json& desc = (*nodes_)[next_];
    // Each Push needs its Pop; together they form the path that error messages show.
    ctx_.Push("nodes");
    ctx_.Push(std::to_string(next_));
    // Roots are built inactive so nothing wakes before references are resolved.
    bool wanted = true;
    // A root that fails to build still takes a slot, so `roots_` and `rootActive_` stay matched by
    // index.
    roots_.emplace_back(BuildNode(desc, nullptr, resolver, false, &wanted));
    rootActive_.push_back(wanted);
    ctx_.Pop();
    ctx_.Pop();
  }
  return next_ >= total_;
}

bool SceneBuilder::Finish() {
  // Builds whatever Step has not reached yet; after a finished stepwise load it does nothing.
  Step(total_);
  // Runs after the last root exists, so a reference may point to a node further down the file.
  ctx_.RunDeferred();
  for (const auto& e : ctx_.errors) LogError("{}", e);
  // The flags are written directly, so setting one root active does not wake it ahead of the
  // others.
  for (size_t i = 0; i < roots_.size(); ++i)
    if (SceneNode* root = roots_[i].get()) root->activeSelf_ = rootActive_[i];
  // Activate all roots in one pass so Awake follows the execution order across the whole file.
  std::vector<SceneNode*> roots;
  for (auto& r : roots_)
    if (r) roots.push_back(r.get());
  scene_.runner().RefreshActive(roots);
  // False means some errors were logged; the nodes that could be built stay in the scene.
  return ctx_.errors.empty();
}

// Returns null after recording an error. With `desiredActive` set, the wanted state goes to the
// caller, who activates the node later; without it, the node's own flag is set here. `fileRoot`
// marks the top node of a template or detached description, from which the paths inside it
// resolve.
SceneNode* SceneBuilder::BuildNode(const Json& desc, SceneNode* parent, const RefResolver& resolver, bool fileRoot,
                                   bool* desiredActive) {
  if (!desc.isObject()) {
    ctx_.Error("a node is an object");
    return nullptr;
  }
  const Json* active = desc.Find("active");
  SceneNode* node = nullptr;
  RefResolver own = resolver;
  if (const Json* templ = desc.Find("template")) {
    const std::string name = templ->AsString();
    const Json* templDoc = name.empty() ? nullptr : engine_.assets().Template(name);
    if (!templDoc) {
      ctx_.Error("no template named \"" + name + "\"");
      return nullptr;
    }
    // The counter is 0 for the outermost template, so 16 may be open at once and the 17th is an
    // error.
    if (templateDepth_ >= kMaxTemplateDepth) {
      ctx_.Error("templates nest too deep (a template that contains itself?)");
      return nullptr;
    }
    // The template's own paths resolve from its root; its errors name the template file.
    const std::string outer = ctx_.source;
    ctx_.source = engine_.assets().Find("templates", name).value_or(name);
    ++templateDepth_;
    bool templateActive = true;
    // The empty resolver keeps the using file's paths out of the template; the template's root
    // becomes the start for its own.
    node = BuildNode(*templDoc, parent, RefResolver{&scene_, {}}, true, &templateActive);
    --templateDepth_;
    ctx_.source = outer;
    if (!node) return nullptr;
    // What the using file says overrides the template, with the using file's paths.
    ApplyNodeFields(*node, desc, resolver);
    // Keys are node paths below the instance's root, and each value holds the same members as a
    // node description.
    if (const Json* overrides = desc.Find("overrides")) {
      ctx_.Push("overrides");
      for (const auto& [path, change] : overrides->members()) {
        ctx_.Push(path);
        if (SceneNode* target = node->Find(path)) {
          ApplyNodeFields(*target, change, resolver);
          // ApplyNodeFields does not read "active", so it is handled here. The root is still
          // inactive, so nothing wakes yet.
          if (const Json* a = change.Find("active")) target->activeSelf_ = a->AsBool(true);
        } else {
          ctx_.Error("template \"" + name + "\" has no node \"" + path + "\"");
        }
        ctx_.Pop();
      }
      ctx_.Pop();
    }
    // These children are added to those the template already has.
    if (const Json* children = desc.Find("children")) BuildChildren(*node, *children, resolver);
    // The using file decides if it says anything: an inactive template stays inactive unless the
    // instance has "active": true.
    const bool wanted = active ? active->AsBool(true) : templateActive;
    if (desiredActive) {
      *desiredActive = wanted;
      // Held inactive until the caller has resolved references.
      node->activeSelf_ = false;
    } else {
      node->activeSelf_ = wanted;
    }
    return node;
  }
  node = scene_.CreateNode(desc.Find("name") ? desc.Find("name")->AsString("Node") : "Node", parent, false);
  // Nodes further down keep the resolver they were given, so paths throughout a file start at the
  // same node.
  if (fileRoot) own = RefResolver{&scene_, Ref<SceneNode>(node)};
  ApplyNodeFields(*node, desc, own);
  if (const Json* children = desc.Find("children")) BuildChildren(*node, *children, own);
  const bool wanted = !active || active->AsBool(true);
  if (desiredActive)
    *desiredActive = wanted;
  else
    node->activeSelf_ = wanted;
  return node;
}

// Members absent from `desc` leave the node as it is. That lets this run first with the template's
// description and again with the using file's changes.
void SceneBuilder::ApplyNodeFields(SceneNode& node, const Json& desc, const RefResolver& resolver) {
  if (const Json* name = desc.Find("name"); name && name->isString()) node.SetName(name->StringRef());
  if (const Json* tag = desc.Find("tag"); tag && tag->isString()) node.SetTag(tag->StringRef());
  if (const Json* layer = desc.Find("layer")) {
    // A value that is not a number falls back to -1 and is reported below; the node then keeps its
    // layer.
    int index = layer->isString() ? Layers::NameToLayer(layer->StringRef()) : static_cast<int>(layer->AsInt(-1));
    if (index < 0 || index >= Layers::kCount) {
      ctx_.Push("layer");
      ctx_.Error("unknown layer " + layer->Dump());
      ctx_.Pop();
    } else {
      node.SetLayer(index);
    }
  }
  auto readVec3 = [&](const char* key, Vec3& out) {
    const Json* v = desc.Find(key);
    if (!v) return false;
    ctx_.Push(key);
    JsonCodec<Vec3>::Read(*v, out, ctx_);
    ctx_.Pop();
    return true;
  };
  // Reading starts from the current position, so a component the codec does not set keeps its
  // value.
  Vec3 position = node.localPosition();
  if (readVec3("position", position)) node.localPosition_ = position;
  if (const Json* rotation = desc.Find("rotation")) {
    ctx_.Push("rotation");
    // An object with "w" is a quaternion and starts from the current rotation; anything else is
    // read as Euler angles starting from zero, so it replaces the rotation as a whole.
    if (rotation->isObject() && rotation->Has("w")) {
      Quat q = node.localRotation();
      JsonCodec<Quat>::Read(*rotation, q, ctx_);
      node.localRotation_ = q;
    } else {
      Vec3 euler(0);
      JsonCodec<Vec3>::Read(*rotation, euler, ctx_);
      node.localRotation_ = QuatFromEuler(euler);
    }
    ctx_.Pop();
  }
  if (const Json* scale = desc.Find("scale")) {
    // A single number scales evenly: 2 becomes (2, 2, 2).
    if (scale->isNumber()) {
      node.localScale_ = Vec3(static_cast<float>(scale->AsNumber(1)));
    } else {
      Vec3 s = node.localScale();
      readVec3("scale", s);
      node.localScale_ = s;
    }
  }
  // The transform fields above were written directly, so the cached world transform has to be
  // marked stale here.
  node.MarkTransformDirty();
  if (const Json* components = desc.Find("components")) ApplyComponents(node, *components, resolver);
}

void SceneBuilder::ApplyComponents(SceneNode& node, const Json& list, const RefResolver& resolver) {
  ctx_.Push("components");
  if (!list.isArray()) ctx_.Error("expected an array");
  // The array test in the condition skips a wrong-typed value after its one error.
  for (size_t i = 0; i < list.size() && list.isArray(); ++i) {
    ctx_.Push(std::to_string(i));
    const Json& entry = list[i];
    const std::string typeName = entry.Find("type") ? entry.Find("type")->AsString() : "";
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) {
      ctx_.Error("unknown component type \"" + typeName + "\"");
      ctx_.Pop();
      continue;
    }
    // A template instance may name a component the template already has: change that one.
    Component* component = nullptr;
    for (size_t c = 0; c < node.componentCount(); ++c) {
      Component* existing = node.component(c);
      if (std::type_index(typeid(*existing)) == type->type) component = existing;
    }
    if (!component) component = node.AddComponent(typeName);
    if (const Json* enabled = entry.Find("enabled")) component->enabled_ = enabled->AsBool(true);
    if (const Json* fields = entry.Find("fields")) {
      ctx_.Push("fields");
      if (!type->readFields) {
        ctx_.Error(typeName + " has no designer-set fields");
      } else {
        // Unknown members, typically misspelt names, are reported, but the known ones are still
        // read.
        for (const auto& [member, value] : fields->members())
          if (std::find(type->fieldNames.begin(), type->fieldNames.end(), member) == type->fieldNames.end())
            ctx_.Error(typeName + " has no field \"" + member + "\"");
        RefResolver r = resolver;
        // The context's user pointer carries the resolver to the field readers; the previous one
        // is put back so that nested use does not lose it.
        void* saved = ctx_.user;
        ctx_.user = &r;
        // The resolver is copied into each deferred fixup, so the local may go.
        type->readFields(*component, *fields, ctx_);
        ctx_.user = saved;
      }
      ctx_.Pop();
    }
    ctx_.Pop();
  }
  ctx_.Pop();
}

void SceneBuilder::BuildChildren(SceneNode& node, const Json& list, const RefResolver& resolver) {
  ctx_.Push("children");
  if (!list.isArray()) ctx_.Error("expected an array");
  for (size_t i = 0; i < list.size() && list.isArray(); ++i) {
    ctx_.Push(std::to_string(i));
    // A child that fails has already recorded its error, and its siblings are still built.
    // Children set their own active flag at once, because the inactive root above keeps the whole
    // branch asleep.
    BuildNode(list[i], &node, resolver, false, nullptr);
    ctx_.Pop();
  }
  ctx_.Pop();
}

// Position and rotation are in world space and replace those of the description; when absent, the
// described local values stay.
SceneNode* SceneBuilder::BuildDetached(Engine& engine, Scene& scene, const Json& desc, SceneNode* parent,
                                       std::string source, const std::optional<Vec3>& position,
                                       const std::optional<Quat>& rotation) {
  // The empty node list satisfies the constructor; this builder serves for its context and
  // BuildNode, not for Step.
  Json doc = Json::MakeObject();
  doc.Set("nodes", Json::MakeArray());
  SceneBuilder builder(engine, scene, doc, std::move(source));
  bool wantActive = true;
  SceneNode* node = builder.BuildNode(desc, parent, RefResolver{&scene, {}}, true, &wantActive);
  if (!node) {
    for (const auto& e : builder.ctx_.errors) LogError("{}", e);
    return nullptr;
  }
  // Under an unrotated, unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes local (2,
  // 0, 0).
  if (position) node->localPosition_ = parent ? parent->InverseTransformPoint(*position) : *position;
  // World rotation is parent times local, so the parent's inverse goes on the left.
  if (rotation) node->localRotation_ = parent ? glm::inverse(parent->rotation()) * *rotation : *rotation;
  node->MarkTransformDirty();
  // Comes after placement and before activation, so components wake in the right place with their
  // references set.
  builder.ctx_.RunDeferred();
  for (const auto& e : builder.ctx_.errors) LogError("{}", e);
  node->activeSelf_ = wantActive;
  std::vector<SceneNode*> roots{node};
  scene.runner().RefreshActive(roots);
  return node;
}

SceneNode* SceneBuilder::Instantiate(Engine& engine, Scene& scene, const std::string& name, SceneNode* parent) {
  Json desc = Json::MakeObject();
  // A description holding just "template" sends instances through the same path as templates used
  // in scene files.
  desc.Set("template", name);
  return BuildDetached(engine, scene, desc, parent, "instance of " + name, std::nullopt, std::nullopt);
}

SceneNode* SceneBuilder::Instantiate(Engine& engine, Scene& scene, const std::string& name, const Vec3& position,
                                     const Quat& rotation, SceneNode* parent) {
  Json desc = Json::MakeObject();
  desc.Set("template", name);
  return BuildDetached(engine, scene, desc, parent, "instance of " + name, position, rotation);
}

// Writes the members ApplyNodeFields and BuildNode read back. `base` reaches the reference writers
// through the context and stays the same through the recursion, so the whole branch is described
// against one node.
Json SceneBuilder::Describe(const SceneNode& node, const SceneNode* base) {
  Json desc = Json::MakeObject();
  desc.Set("name", node.name());
  desc.Set("tag", node.tag());
  desc.Set("layer", node.layer());
  desc.Set("active", node.activeSelf());
  JsonWriteContext wctx;
  RefWriter writer{base};
  wctx.user = &writer;
  desc.Set("position", JsonCodec<Vec3>::Write(node.localPosition(), wctx));
  desc.Set("rotation", JsonCodec<Quat>::Write(node.localRotation(), wctx));
  desc.Set("scale", JsonCodec<Vec3>::Write(node.localScale(), wctx));
  Json components = Json::MakeArray();
  for (size_t i = 0; i < node.componentCount(); ++i) {
    const Component& c = *node.component(i);
    const ComponentType* type = ComponentRegistry::Global().Find(std::type_index(typeid(c)));
    if (!type) {
      LogError("cannot describe unregistered component {} on {}", c.typeName(), node.path());
      continue;
    }
    Json entry = Json::MakeObject();
    entry.Set("type", type->name);
    entry.Set("enabled", c.enabled());
    // A type without a field writer is recorded by name and enabled state alone, so its copy
    // starts with default fields.
    if (type->writeFields) entry.Set("fields", type->writeFields(c, wctx));
    components.Push(std::move(entry));
  }
  desc.Set("components", std::move(components));
  Json children = Json::MakeArray();
  for (size_t i = 0; i < node.childCount(); ++i) children.Push(Describe(*node.child(i), base));
  desc.Set("children", std::move(children));
  return desc;
}

// Copies by describing and rebuilding, so state that the field writers do not cover is not carried
// over. The local transform is copied, not the world one: a node at local x 1 under a parent at x
// 5 stands at 6, but its clone without a parent stands at 1.
SceneNode* SceneBuilder::Clone(const SceneNode& original, SceneNode* parent) {
  const Json desc = Describe(original, &original);
  // Without a parent the clone goes into the original's scene, which may be the persistent one.
  Scene& scene = parent ? parent->scene() : original.scene();
  return BuildDetached(scene.engine(), scene, desc, parent, "clone of " + original.path(), std::nullopt, std::nullopt);
}

}  // namespace engine
