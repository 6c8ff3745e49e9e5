#pragma once
// The catalogue's enumerations. The numbers are the stored values; catalogue files may also name
// a value ("Fridge"), saved records always hold the number.
#include <array>
#include <optional>
#include <string_view>

#include "engine/json/JsonFields.h"

namespace Game::Scripts {

enum class ItemType : int { Product = 0, Furniture = 1, Box = 2 };

/// Kind of fixture: where a product may stand, and what a shelf or display slot is.
enum class DISPLAY_POSITION : int {
  Shelf = 0,
  Fridge = 1,
  FridgeA = 2,
  FridgeB = 3,
  Rack = 4,
  Freezer = 5,
  ShelfA = 6,
  NA = 7,
};

/// Card-box sizes: length (x) x width (z) x height (y) in box template units.
enum class BoxType : int {
  Box8x8x8 = 0,
  Box15x15x15 = 1,
  Box20x10x7 = 2,
  Box20x20x10 = 3,
  Box20x20x20 = 4,
  Box30x20x20 = 5,
  Box40x26x26 = 6,
};

inline constexpr std::array<std::string_view, 3> kItemTypeNames = {"Product", "Furniture", "Box"};
inline constexpr std::array<std::string_view, 8> kDisplayPositionNames = {"Shelf", "Fridge",  "FridgeA", "FridgeB",
                                                                          "Rack",  "Freezer", "ShelfA",  "NA"};
inline constexpr std::array<std::string_view, 7> kBoxTypeNames = {
    "Box8x8x8", "Box15x15x15", "Box20x10x7", "Box20x20x10", "Box20x20x20", "Box30x20x20", "Box40x26x26"};

template <class E, size_t N>
constexpr std::string_view EnumName(E value, const std::array<std::string_view, N>& names) {
  const auto i = static_cast<int>(value);
  return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view{};
}
inline constexpr std::string_view ToString(ItemType v) {
  return EnumName(v, kItemTypeNames);
}
inline constexpr std::string_view ToString(DISPLAY_POSITION v) {
  return EnumName(v, kDisplayPositionNames);
}
inline constexpr std::string_view ToString(BoxType v) {
  return EnumName(v, kBoxTypeNames);
}

/// Whether a stored number is one of the enumeration's values.
template <class E>
constexpr bool IsKnown(E value) {
  return !ToString(value).empty();
}

}  // namespace Game::Scripts

namespace engine {

namespace detail {
template <class E, size_t N>
struct NamedEnumCodec {
  static Json Write(E v, JsonWriteContext&) { return Json(static_cast<int64_t>(v)); }
  static void Read(const Json& j, E& v, JsonReadContext& ctx, const std::array<std::string_view, N>& names) {
    if (j.isString()) {
      for (size_t i = 0; i < N; ++i)
        if (names[i] == j.StringRef()) {
          v = static_cast<E>(i);
          return;
        }
      ctx.Error("unknown value \"" + j.StringRef() + "\"");
      v = static_cast<E>(0);
      return;
    }
    int raw = 0;
    JsonCodec<int>::Read(j, raw, ctx);
    v = static_cast<E>(raw);
  }
};
}  // namespace detail

template <>
struct JsonCodec<Game::Scripts::ItemType> {
  using E = Game::Scripts::ItemType;
  static Json Write(E v, JsonWriteContext& c) { return detail::NamedEnumCodec<E, 3>::Write(v, c); }
  static void Read(const Json& j, E& v, JsonReadContext& c) {
    detail::NamedEnumCodec<E, 3>::Read(j, v, c, Game::Scripts::kItemTypeNames);
  }
};
template <>
struct JsonCodec<Game::Scripts::DISPLAY_POSITION> {
  using E = Game::Scripts::DISPLAY_POSITION;
  static Json Write(E v, JsonWriteContext& c) { return detail::NamedEnumCodec<E, 8>::Write(v, c); }
  static void Read(const Json& j, E& v, JsonReadContext& c) {
    detail::NamedEnumCodec<E, 8>::Read(j, v, c, Game::Scripts::kDisplayPositionNames);
  }
};
template <>
struct JsonCodec<Game::Scripts::BoxType> {
  using E = Game::Scripts::BoxType;
  static Json Write(E v, JsonWriteContext& c) { return detail::NamedEnumCodec<E, 7>::Write(v, c); }
  static void Read(const Json& j, E& v, JsonReadContext& c) {
    detail::NamedEnumCodec<E, 7>::Read(j, v, c, Game::Scripts::kBoxTypeNames);
  }
};

}  // namespace engine
