/*
 * Fills the catalog of sprite sizes and borders from disk when it is constructed. LoadFolder first
 * walks the PNG files and reads each size from the header alone, then lays the borders of the JSON
 * table over the same entries. Names that come from files pass IsSafeName, as do those FileOf
 * turns back into paths. Model icons are entered by hand, with a template in place of a file.
 */
#include "engine/ui/SpriteCatalog.h"

#include <array>
#include <fstream>
#include <system_error>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

namespace {

uint32_t BigEndian(const unsigned char* p) {
  // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would
  // overflow. Bytes 0, 0, 1, 0 give 256.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

SpriteCatalog::SpriteCatalog(Engine& engine) {
  LoadFolder(engine.assets().root());
}

// The test for ".." is on the text, not on path parts, so a name such as "a..b" is refused as
// well.
bool SpriteCatalog::IsSafeName(std::string_view name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::filesystem::path> SpriteCatalog::FileOf(const std::filesystem::path& assetsRoot,
                                                           std::string_view name) {
  if (!IsSafeName(name)) return std::nullopt;
  std::error_code ec;
  for (const char* folder : {"sprites", "textures"}) {
    // The extension is appended, not replaced, so a dotted name such as "icon.v2" finds
    // "icon.v2.png".
    auto path = assetsRoot / folder / (std::string(name) + ".png");
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::nullopt;
}

std::optional<Vec2> SpriteCatalog::PngSize(const std::filesystem::path& file) {
  // Signature, then the IHDR chunk: length, type, width, height.
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  // A file shorter than 24 bytes fails here, so the fixed offsets below are always filled.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return std::nullopt;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
  const uint32_t w = BigEndian(&head[16]), h = BigEndian(&head[20]);
  // Sides run from 1 to 65536 inclusive; anything else counts as unreadable.
  if (w == 0 || h == 0 || w > (1u << 16) || h > (1u << 16)) return std::nullopt;
  return Vec2(static_cast<float>(w), static_cast<float>(h));
}

// Filesystem errors go to `ec` instead of being thrown; one while stepping through the folder ends
// the walk with what was found so far. The count covers PNG files only, not borders.
size_t SpriteCatalog::LoadFolder(const std::filesystem::path& assetsRoot) {
  const auto folder = assetsRoot / "sprites";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return 0;
  size_t count = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
    auto name = std::filesystem::relative(it->path(), folder, ec).replace_extension().generic_string();
    if (ec || !IsSafeName(name)) continue;
    if (auto size = PngSize(it->path())) {
      // Sets the size alone, so loading again keeps a border the entry already has.
      sprites_[name].size = *size;
      ++count;
    } else {
      LogError("sprite {}: not a PNG file", it->path().string());
    }
  }
  const auto table = folder / "sprites.json";
  // The table is optional: without it, the sizes stand and nothing is logged.
  if (!std::filesystem::is_regular_file(table, ec)) return count;
  std::ifstream in(table);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  JsonError error;
  auto json = Json::Parse(text, &error);
  if (!json || !json->isObject()) {
    LogError("{}: {}", table.string(), json ? "expected an object of sprites" : error.ToString());
    return count;
  }
  for (const auto& [name, entry] : json->members()) {
    const Json* border = entry.isObject() ? entry.Find("border") : nullptr;
    if (!border) continue;
    bool ok = border->isArray() && border->size() == 4;
    Vec4 b(0);
    // `ok` stops the loop at the first bad number and guards the indexing when the border is not
    // an array of four. The map is written only after all four pass, so no border is half applied.
    for (size_t i = 0; ok && i < 4; ++i) {
      ok = (*border)[i].isNumber() && (*border)[i].AsNumber() >= 0;
      if (ok) b[static_cast<int>(i)] = static_cast<float>((*border)[i].AsNumber());
    }
    if (!ok) {
      LogError("{}: the border of \"{}\" must be four numbers of at least 0 (left, bottom, right, top)", table.string(),
               name);
      continue;
    }
    sprites_[name].border = b;
  }
  return count;
}

// Records the size as well as the template, so Find can answer for the icon like any other sprite.
void SpriteCatalog::SetModelIcon(const std::string& name, const std::string& templateName, int size) {
  modelIcons_[name] = templateName;
  sprites_[name].size = Vec2(static_cast<float>(size));
}

}  // namespace engine
