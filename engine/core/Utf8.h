#pragma once
// UTF-8 text as code points, for editing typed text one character at a time.
#include <string>
#include <string_view>

namespace engine {

/// The code points of `text`; malformed sequences, overlong forms and surrogates are dropped.
std::u32string DecodeUtf8(std::string_view text);
/// UTF-8 of code points; values that are not scalar values are dropped.
std::string EncodeUtf8(std::u32string_view codePoints);
/// `text` with malformed sequences and control characters removed.
std::string SanitizeTypedText(std::string_view text);

}  // namespace engine
