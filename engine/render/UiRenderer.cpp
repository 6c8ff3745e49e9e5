/*
 * Draws the game's UI and the developer panels through one ImGui context and its OpenGL backend.
 * RenderFrame opens an ImGui frame, writes world labels and then the canvas items into the
 * background draw list, runs the panel callbacks, uploads new glyphs and renders the result to the
 * default framebuffer. Items arrive from the UiEventSystem in drawing order, and each graphic type
 * has its own method that maps canvas geometry to screen pixels. Fonts, text painter, textures and
 * caret state live in Impl between frames, and their order of creation and destruction matters.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/UiFonts.h"
#include "engine/render/UiTextPainter.h"
#include "engine/render/UiTextures.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {

// After the 3D renderer (order 0) in the Render phase.
constexpr int kUiRenderOrder = 100;
// Seconds for a full cycle; CaretVisible shows the caret during the first half.
constexpr double kBlinkPeriod = 1.0;

ImVec2 Im(Vec2 v) {
  return {v.x, v.y};
}

// The conversion saturates each channel, so a tint that pushes a colour above 1 ends at 255.
ImU32 Packed(const Colour& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Canvas-space geometry of one draw item to screen pixels.
struct ItemMap {
  glm::mat3 toCanvas;
  float scale;
  float height;
  // The third component of 1 lets the matrix's translation act on the point.
  Vec2 operator()(Vec2 local) const { return CanvasToScreen(Vec2(toCanvas * Vec3(local, 1)), scale, height); }
};

// The colour a graphic's part is drawn with: tint, fade and the groups' alpha applied.
Colour Effect(const Graphic& g, const Colour& c, float groupAlpha) {
  // Alpha is a product, so any factor of 0 hides the part: 0.8 with tint 1, fade 0.5 and group 0.5
  // gives 0.2.
  const Colour& t = g.tint();
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * g.fadeAlpha() * groupAlpha};
}

// Starting from a real corner needs no sentinel values, and the result also encloses a rotated
// quad.
UiRect Bounds(const Vec2 (&corners)[4]) {
  UiRect b{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    b.min = glm::min(b.min, c);
    b.max = glm::max(b.max, c);
  }
  return b;
}

// Unrotated and not mirrored: x and y of the rectangle run along the screen's.
// Key names are laid out one unit to the em, bold, and scaled to the button.
TextRun ShortcutRun() {
  TextRun run;
  run.size = 1;
  run.bold = true;
  return run;
}

bool AxisAligned(const Vec2 (&corners)[4]) {
  // Corners: bottom-left, top-left, top-right, bottom-right; screen y points down.
  const float eps = 1e-3f;
  // Three corners settle it for a parallelogram: the left edge must be vertical, the top edge
  // horizontal, and neither direction flipped. A quarter turn fails on the first test.
  return std::abs(corners[0].x - corners[1].x) < eps && std::abs(corners[1].y - corners[2].y) < eps &&
         corners[2].x >= corners[1].x && corners[0].y >= corners[1].y;
}

}  // namespace

struct UiRenderer::Impl {
  explicit Impl(Engine& e) : engine(e) {}

  Engine& engine;
  // Null until Create makes the context; the destructor then has no ImGui state to undo.
  ImGuiContext* context = nullptr;
  // Set once the OpenGL backend has started, so that only a started backend is shut down.
  bool backend = false;
  std::unique_ptr<UiFonts> fonts;
  std::unique_ptr<UiTextPainter> painter;
  // Shortcut key names, laid out once per font generation.
  std::map<std::string, TextLayout, std::less<>> shortcutLayouts;
  // The font generation shortcutLayouts was built with; ShortcutLayout empties the map when it
  // differs.
  uint64_t shortcutGeneration = 0;
  std::unique_ptr<UiTextures> textures;
  // 0 means no system was registered, and RenderFrame has to be called by hand.
  int systemId = 0;
  // Drawn in the order they were added.
  std::vector<std::pair<int, std::function<void()>>> panels;
  int nextPanel = 1;
  Stats stats;
  // The caret blinks from its last move.
  Ref<InputField> caretField;
  // Text, position and field as last seen; a change in one of them restarts the blink at
  // blinkStart.
  std::string caretText;
  int caretPosition = -1;
  double blinkStart = 0;

  void DrawUi(ImDrawList& list, bool withShortcuts);
  void DrawImage(ImDrawList& list, const UiDrawItem& item, const Image& image);
  void DrawRawImage(ImDrawList& list, const UiDrawItem& item, const RawImage& image);
  void DrawLabel(ImDrawList& list, const UiDrawItem& item, const Label& label, InputField* caretOf);
  void DrawShortcut(ImDrawList& list, const UiDrawItem& item, Key key, bool interactable);
  const TextLayout& ShortcutLayout(const std::string& name);
  void DrawWorldLabels(ImDrawList& list);
  bool CaretVisible(InputField& field);
};

UiRenderer::UiRenderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

// Builds the renderer step by step and returns null with `error` set when a step fails. The GL
// context must already be current, since the version is read from it.
std::unique_ptr<UiRenderer> UiRenderer::Create(Engine& engine, std::string& error, bool attach) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed for the UI";
    return nullptr;
  }
  // ImGui's current context is global, and this class sets it and destroys its own, so only one
  // renderer may live at a time.
  if (ImGui::GetCurrentContext()) {
    error = "another UI renderer is alive";
    return nullptr;
  }
  // From here on an early return destroys a half-built renderer; the destructor copes by testing
  // context and backend.
  std::unique_ptr<UiRenderer> r(new UiRenderer(engine));
  Impl& m = *r->impl_;
  IMGUI_CHECKVERSION();
  m.context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // No settings file or log next to wherever the game was started.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the UI's OpenGL backend did not start";
    return nullptr;
  }
  m.backend = true;
  // The backend's objects now, so it never uploads a font texture of its own: the fonts do.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  // Load sets the font texture id, so it has to follow the call above that drops the backend's
  // own. The painter takes a reference to the fonts and therefore comes after them.
  m.fonts = std::make_unique<UiFonts>(engine.RequireService<TextMetrics>());
  if (!m.fonts->Load()) LogWarning("no UI font found; texts show in ImGui's built-in font, ASCII only");
  m.painter = std::make_unique<UiTextPainter>(*m.fonts);
  m.textures = std::make_unique<UiTextures>(engine);
  r->showShortcuts = !engine.device().isMobile;
  // The callback holds a raw pointer, which is why the destructor removes the system before
  // anything else.
  if (attach)
    m.systemId = engine.AddSystem(FramePhase::Render, kUiRenderOrder, [raw = r.get()] { raw->RenderFrame(); });
  return r;
}

// Takes things down in reverse: the frame callback, then the users of the fonts, the fonts, the
// backend and the context. UiFonts clears its texture id in ImGui's IO, so it has to go while the
// context still exists.
UiRenderer::~UiRenderer() {
  Impl& m = *impl_;
  if (m.systemId) m.engine.RemoveSystem(m.systemId);
  if (!m.context) return;
  // The calls below act on ImGui's current context, which need not be this one.
  ImGui::SetCurrentContext(m.context);
  m.textures.reset();
  m.painter.reset();
  m.fonts.reset();
  if (m.backend) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(m.context);
}

bool UiRenderer::hasFont() const {
  return impl_->fonts && impl_->fonts->hasFont();
}

const UiRenderer::Stats& UiRenderer::stats() const {
  return impl_->stats;
}

// The callback runs between NewFrame and Render, so it can make ImGui calls directly. Ids count up
// from 1 and are not reused after RemovePanel.
int UiRenderer::AddPanel(std::function<void()> draw) {
  impl_->panels.emplace_back(impl_->nextPanel, std::move(draw));
  return impl_->nextPanel++;
}

// An unknown id removes nothing.
void UiRenderer::RemovePanel(int id) {
  std::erase_if(impl_->panels, [id](const auto& p) { return p.first == id; });
}

// Runs one complete UI frame. The text drawn in the middle adds glyphs to the CPU atlas, so the
// atlas may be reset only before it and must be uploaded after it.
void UiRenderer::RenderFrame() {
  Impl& m = *impl_;
  ImGui::SetCurrentContext(m.context);
  // A reset later in the frame would leave texture coordinates in the draw lists that point at
  // wiped glyphs.
  m.fonts->BeginFrame();
  m.painter->missingGlyphs = 0;
  const Device& device = m.engine.device();
  ImGuiIO& io = ImGui::GetIO();
  // Everything is in drawable pixels: pointers arrive converted (engine/input PlatformInput).
  io.DisplaySize =
      ImVec2(static_cast<float>(std::max(device.screenWidth, 1)), static_cast<float>(std::max(device.screenHeight, 1)));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  const float dt = m.engine.time().unscaledDeltaTime();
  // ImGui requires a positive time step, so a zero or negative delta becomes a sixtieth of a
  // second.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  // Both calls fill the same background list, so canvas items cover world labels, and ImGui
  // windows opened by panels lie over both.
  m.DrawWorldLabels(*ImGui::GetBackgroundDrawList());
  m.DrawUi(*ImGui::GetBackgroundDrawList(), showShortcuts);
  // Because this is a copy, a panel removed by another one during the loop is still drawn once
  // more.
  const auto panels = m.panels;  // a panel may remove itself
  for (const auto& [id, draw] : panels)
    if (draw) draw();
  ImGui::Render();
  // Every glyph of the frame has been requested by now, and the draw calls below sample the
  // texture.
  m.fonts->Upload();
  m.stats.missingGlyphs = m.painter->missingGlyphs;
  ImDrawData* data = ImGui::GetDrawData();
  // Whatever target earlier passes left bound, the UI goes to the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ImGui_ImplOpenGL3_RenderDrawData(data);
  m.stats.drawCommands = 0;
  m.stats.vertices = data ? data->TotalVtxCount : 0;
  // Counts the commands of all lists, the panels' included.
  for (int i = 0; data && i < data->CmdListsCount; ++i) m.stats.drawCommands += data->CmdLists[i]->CmdBuffer.Size;
}

// ---- the retained UI ---------------------------------------------------------------------

void UiRenderer::Impl::DrawUi(ImDrawList& list, bool withShortcuts) {
  // Walks the items in the order given, so later ones cover earlier ones. Each visible item is
  // clipped, drawn by its type's method, counted, and given a key cap if it has a shortcut.
  auto& ui = engine.RequireService<UiEventSystem>();
  const auto items = ui.CollectDrawList();
  InputField* focused = nullptr;
  // The selected node counts only while its field is really being edited; at most one label gets a
  // caret.
  if (SceneNode* s = ui.selected())
    if (auto* field = s->GetComponent<InputField>(); field && field->isFocused()) focused = field;
  stats.graphics = 0;
  for (const UiDrawItem& item : items) {
    if (item.group.alpha <= 0 || (item.clipped && item.clip.empty())) continue;
    // Rows scrolled out of a list's viewport cost nothing (a mask culls by the rectangle).
    if (item.clipped && Bounds(item.corners).Intersect(item.clip).empty()) continue;
    // The last argument intersects this rectangle with the list's current one. The pop at the end
    // of the loop body must match, so no `continue` may come between them.
    if (item.clipped) list.PushClipRect(Im(item.clip.min), Im(item.clip.max), true);
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      DrawImage(list, item, *image);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
      DrawRawImage(list, item, *raw);
    } else if (const auto* label = dynamic_cast<const Label*>(item.graphic)) {
      // The caret belongs to the label that shows the field's text, not to other labels such as a
      // placeholder.
      InputField* caretOf = focused && focused->textComponent.get() == label ? focused : nullptr;
      DrawLabel(list, item, *label, caretOf);
    }
    ++stats.graphics;
    // A button's cap goes on its target graphic, or on any graphic beside the button when no
    // target is set. If the button does not qualify, an enabled EventTrigger with a key can still
    // supply the cap.
    if (withShortcuts) {
      if (const auto* button = item.graphic->GetComponent<Button>();
          button && !button->shortcut.empty() && button->shortcutKey() != Key::None &&
          (button->targetGraphic.get() == item.graphic || !button->targetGraphic))
        DrawShortcut(list, item, button->shortcutKey(), button->IsInteractable());
      else if (const auto* hold = item.graphic->GetComponent<EventTrigger>();
               hold && hold->shortcutKey() != Key::None && hold->isActiveAndEnabled())
        DrawShortcut(list, item, hold->shortcutKey(), true);
    }
    if (item.clipped) list.PopClipRect();
  }
  // Called after the loop, when the raw images drawn this frame have all asked for their textures.
  textures->ReleaseUnusedRaw();
}

void UiRenderer::Impl::DrawRawImage(ImDrawList& list, const UiDrawItem& item, const RawImage& image) {
  const Colour colour = Effect(image, image.colour, item.group.alpha);
  if (colour.a <= 0) return;
  const UiTextures::Texture& texture = textures->Get(image);
  // Without a texture nothing is drawn, unlike DrawImage, which falls back to plain colour.
  if (!texture.id) return;
  // Corners: bottom-left, top-left, top-right, bottom-right; the pixels' rows run top first.
  const auto& c = item.corners;
  // The quad runs top-left, top-right, bottom-right, bottom-left, so v = 0 meets the top edge and
  // the picture stands upright.
  list.AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture.id)), Im(c[1]), Im(c[2]), Im(c[3]),
                    Im(c[0]), ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), Packed(colour));
}

// ---- labels in the world (price tags, box countdowns, store signs) ------------------------

namespace {
// Beyond this a tag is unreadable anyway.
constexpr float kWorldLabelDistance = 14;
// Text smaller than this many pixels to the em is skipped.
constexpr float kWorldLabelMinPixels = 7;
}  // namespace

void UiRenderer::Impl::DrawWorldLabels(ImDrawList& list) {
  // A label outside any canvas stands in the world: its font size is its height in centimetres,
  // it faces the camera, and what stands in front of it hides it.
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const Vec3 eye = camera->node().position();
  const float screenHeight = static_cast<float>(std::max(engine.device().screenHeight, 1));
  // Pixels covered by one metre at a depth of one metre. A 1080-pixel screen with a 60 degree
  // field gives 1080 / (2 * 0.577) = 935, so a label of font size 20, or 0.2 m, is about 37 pixels
  // high at a depth of 5 m.
  const float pixelsPerMetreAtOne = screenHeight / (2 * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
  auto* physics = engine.Service<PhysicsWorld>();
  const Scene& active = engine.scenes().active();
  for (Label* label : engine.RequireService<UiEventSystem>().labels()) {
    // Labels under a canvas are left to DrawUi; labels of other scenes and those without text are
    // skipped.
    if (&label->node().scene() != &active || label->runs().empty() || label->node().GetComponentInParent<Canvas>())
      continue;
    const Vec3 at = label->node().position();
    const Vec3 screen = camera->WorldToScreenPoint(at);
    const float distance = glm::length(at - eye);
    // The depth test drops points behind the camera and keeps the division below away from zero.
    // Depth sets the size, while the straight distance sets the range limit.
    if (screen.z <= camera->nearClip || distance > kWorldLabelDistance) continue;
    const float pixels = label->fontSize * 0.01f * pixelsPerMetreAtOne / screen.z;
    if (pixels < kWorldLabelMinPixels) continue;
    // Closer than this the direction is poorly defined. It also keeps the ray's length positive,
    // at least 0.04.
    if (physics && distance > 0.1f) {
      const Ray ray{eye, (at - eye) / distance};
      // The ray stops 0.06 short of the label, so a surface directly behind or around its point
      // does not hide it.
      if (physics->Raycast(ray, distance - 0.06f, LayerMask::Everything(), QueryTriggerInteraction::Ignore)) continue;
    }
    // Laid out in its own size, as wide as it needs: centred on its point, pixels / fontSize
    // pixels per unit.
    const TextLayout& layout = label->LayoutIn(label->PreferredSize());
    // The lower bound avoids dividing by a font size of zero.
    const float unit = pixels / std::max(label->fontSize, 1e-3f);
    std::vector<unsigned> colours;
    for (const auto& run : label->runs()) colours.push_back(Packed(Effect(*label, run.colour, 1)));
    UiTextPainter::Placement place;
    // Half the scaled layout is taken off to centre the text; rounding starts it on a whole pixel.
    place.origin = glm::round(Vec2(screen.x, screen.y) - layout.size * 0.5f * unit);
    place.ex = Vec2(unit, 0);
    place.ey = Vec2(0, unit);
    painter->Draw(list, layout, label->runs(), colours, place);
  }
}

// Takes one of two paths: a plain rounded rectangle drawn by ImGui, or the image's own triangles
// written straight into the draw list.
void UiRenderer::Impl::DrawImage(ImDrawList& list, const UiDrawItem& item, const Image& image) {
  const Colour colour = Effect(image, image.colour, item.group.alpha);
  if (colour.a <= 0) return;
  const ImU32 col = Packed(colour);
  std::vector<UiVertex> vertices;
  // The vertices form a triangle list, three to a triangle, which is why the indices below simply
  // count up.
  image.BuildGeometry(item.frame, vertices);
  if (vertices.empty()) return;
  const ItemMap map{item.frame.toCanvas, item.scale, static_cast<float>(engine.device().screenHeight)};
  const UiTextures::Texture* texture = image.sprite.empty() ? nullptr : &textures->Get(image.sprite);
  if (texture && !texture->id) texture = nullptr;  // logged once; the colour stands in

  // A partly filled radial image is not a rectangle, so it cannot take the rounded path.
  const bool radial =
      image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360 && image.fillAmount() < 1;
  if (!texture && image.cornerRadius > 0 && !radial && AxisAligned(item.corners)) {
    const UiRect full = Bounds(item.corners);
    // The root of the determinant is the average scale of both axes. With a canvas scale of 2 and
    // an item scale of 1.5, a radius of 8 becomes 24 pixels, then at most half the shorter side:
    // 20 on a 100x40 box.
    const float unit = std::sqrt(std::abs(glm::determinant(glm::mat2(item.frame.toCanvas)))) * item.scale;
    const float radius = std::min(image.cornerRadius * unit, std::min(full.width(), full.height()) * 0.5f);
    // A partial fill shows the part of the rounded shape its quad covers.
    UiRect part{map(vertices[0].position), map(vertices[0].position)};
    for (const auto& v : vertices) {
      part.min = glm::min(part.min, map(v.position));
      part.max = glm::max(part.max, map(v.position));
    }
    // The full shape is drawn and cut to the filled part, so a half-filled bar keeps round corners
    // on its outer end and a straight edge at the fill.
    list.PushClipRect(Im(part.min), Im(part.max), true);
    list.AddRectFilled(Im(full.min), Im(full.max), col, radius);
    list.PopClipRect();
    return;
  }

  if (texture) list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->id)));
  // Untextured triangles sample the font atlas's white texel, so they need no texture change.
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  const auto n = static_cast<int>(vertices.size());
  // Reserves exactly as many vertices and indices as the two loops write.
  list.PrimReserve(n, n);
  // Read after PrimReserve, which may start a new vertex range, and before PrimWriteVtx, which
  // advances the counter.
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (const auto& v : vertices) {
    // Sprite rows were uploaded top first: v runs down the texture.
    const ImVec2 uv = texture ? ImVec2(v.uv.x, 1 - v.uv.y) : white;
    list.PrimWriteVtx(Im(map(v.position)), uv, col);
  }
  for (int i = 0; i < n; ++i) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
  if (texture) list.PopTextureID();
}

// Compares the field with what was seen last and restarts the blink on a change. With a start at
// 10.0 s the caret shows at 10.4, is hidden at 10.7 and shows again at 11.2.
bool UiRenderer::Impl::CaretVisible(InputField& field) {
  const double now = engine.time().unscaledTime();
  // Moving the caret or typing shows it at once.
  if (caretField.get() != &field || caretText != field.text() || caretPosition != field.caretPosition()) {
    caretField = &field;
    caretText = field.text();
    caretPosition = field.caretPosition();
    blinkStart = now;
  }
  return std::fmod(now - blinkStart, kBlinkPeriod) < kBlinkPeriod / 2;
}

void UiRenderer::Impl::DrawLabel(ImDrawList& list, const UiDrawItem& item, const Label& label, InputField* caretOf) {
  const auto& runs = label.runs();
  // An empty field still needs its caret drawn.
  if (runs.empty() && !caretOf) return;
  const TextLayout& layout = label.LayoutIn(item.frame.size);
  const UiRect r = item.frame.local();
  const ItemMap map{item.frame.toCanvas, item.scale, static_cast<float>(engine.device().screenHeight)};
  // Layout coordinates (from the box's top-left, y down) to the screen.
  const auto at = [&](float x, float y) { return map(Vec2(r.min.x + x, r.max.y - y)); };
  // The screen position of the box's corner and the steps for one layout unit right and down;
  // together they carry rotation and scale for plate, text and caret.
  const Vec2 origin = at(0, 0), ex = at(1, 0) - origin, ey = at(0, 1) - origin;
  const float unit = std::sqrt(std::abs(ex.x * ey.y - ex.y * ey.x));  // pixels per canvas unit
  // Written as a negation so that NaN is caught along with zero, as for a box scaled to nothing.
  if (!(unit > 0) || !std::isfinite(unit)) return;
  // The tolerance grows with the scale. Rotated or mirrored labels fail, and so get no plate and a
  // caret drawn as a line.
  const bool aligned = std::abs(ex.y) < 1e-4f * unit && std::abs(ey.x) < 1e-4f * unit && ex.x > 0 && ey.y > 0;

  if (label.plate.a > 0 && aligned && !layout.lines.empty()) {
    const Colour plate = Effect(label, label.plate, item.group.alpha);
    // Starts inverted, so the first line sets both ends; lines without width leave right equal to
    // left and no plate is drawn.
    float left = 1e9f, right = -1e9f;
    for (const TextLine& line : layout.lines) {
      left = std::min(left, line.x);
      right = std::max(right, line.x + line.width);
    }
    const float top = layout.lines.front().top;
    const float bottom = layout.lines.back().top + layout.lines.back().height;
    // Font size 20 gives a pad of 7, which widens the plate by 10.5 at each side and 3.5 above and
    // below.
    const float pad = label.fontSize * 0.35f;
    if (right > left && plate.a > 0)
      list.AddRectFilled(Im(at(left - pad * 1.5f, top - pad * 0.5f)), Im(at(right + pad * 1.5f, bottom + pad * 0.5f)),
                         Packed(plate), pad * unit);
  }

  std::vector<unsigned> colours;
  colours.reserve(runs.size());
  // One colour for each run, in the same order as `runs`.
  for (const auto& run : runs) colours.push_back(Packed(Effect(label, run.colour, item.group.alpha)));
  painter->Draw(list, layout, runs, colours, {origin, ex, ey});

  if (caretOf && CaretVisible(*caretOf)) {
    const auto caret = layout.CaretAt(static_cast<uint32_t>(std::max(caretOf->caretPosition(), 0)));
    // With no text there is no run to take size and colour from, so the label's own are used.
    const float size = runs.empty() ? label.fontSize : runs.front().size;
    const Colour colour = Effect(label, runs.empty() ? label.colour : runs.front().colour, item.group.alpha);
    // Text 36 pixels high gets a caret 2 pixels wide, and small text still gets 1.
    const float width = std::max(1.0f, std::round(size * unit / 18));
    // The caret spans the letters, not the line's spacing.
    const float top = caret.top + caret.height * 0.1f, bottom = caret.top + caret.height * 0.88f;
    Vec2 p0 = at(caret.x, top), p1 = at(caret.x, bottom);
    if (aligned) {
      // A whole-pixel column keeps the upright caret sharp.
      const float x = std::round(p0.x);
      list.AddRectFilled(ImVec2(x, p0.y), ImVec2(x + width, p1.y), Packed(colour));
    } else {
      list.AddLine(Im(p0), Im(p1), Packed(colour), width);
    }
  }
}

// Returns a reference into the map. It survives later insertions but not a change of font
// generation, so callers use it at once and do not keep it.
const TextLayout& UiRenderer::Impl::ShortcutLayout(const std::string& name) {
  auto& metrics = engine.RequireService<TextMetrics>();
  if (shortcutGeneration != metrics.generation()) {
    shortcutLayouts.clear();
    shortcutGeneration = metrics.generation();
  }
  if (auto it = shortcutLayouts.find(name); it != shortcutLayouts.end()) return it->second;
  TextRun run = ShortcutRun();
  run.text = name;
  return shortcutLayouts[name] = TextLayout::Build({run}, metrics.For(""), {});
}

// Draws a small key cap in the top right corner of the item's screen bounds, growing to the left
// with the length of the key's name.
void UiRenderer::Impl::DrawShortcut(ImDrawList& list, const UiDrawItem& item, Key key, bool interactable) {
  const UiRect bounds = Bounds(item.corners);
  if (bounds.width() < 8 || bounds.height() < 8) return;
  // The cap shows the key the player presses, which a rebinding may have moved.
  const Input* input = engine.Service<Input>();
  // Without an Input service the key is named as assigned.
  const std::string name(KeyName(input ? input->keyBindings.PressedKey(key) : key));
  float alpha = item.group.alpha * item.graphic->tint().a;
  // A button that cannot be pressed shows its cap at half strength.
  if (!interactable) alpha *= 0.5f;
  if (alpha <= 0) return;
  // About a quarter of the button's height, readable at any canvas scale.
  const float em = std::clamp(bounds.height() * 0.24f, 11.0f, 26.0f);
  // The layout is one unit to the em, so its size times em is in pixels. A button 80 pixels high
  // gives 19.2, while one of 30 is raised to 11 and one of 200 held at 26.
  const TextLayout& text = ShortcutLayout(name);
  const float pad = std::round(em * 0.3f);
  // The right edge is fixed first, and the left one follows from the text's width plus a pad on
  // either side.
  const ImVec2 max(std::round(bounds.max.x - pad * 0.5f), std::round(bounds.min.y + text.size.y * em + pad * 0.5f));
  const ImVec2 min(std::round(max.x - text.size.x * em - pad * 2), std::round(bounds.min.y + pad * 0.5f));
  list.AddRectFilled(min, max, Packed({0.08f, 0.08f, 0.1f, 0.78f * alpha}), pad);
  // Matches the single run the layout was built from, apart from its text, so the caps share it
  // and one colour is enough.
  static const std::vector<TextRun> kRuns = {ShortcutRun()};
  const unsigned colour = Packed({1, 1, 1, alpha});
  painter->Draw(list, text, kRuns, std::span<const unsigned>(&colour, 1),
                {Vec2(min.x + pad, min.y), Vec2(em, 0), Vec2(0, em)});
}

}  // namespace engine
