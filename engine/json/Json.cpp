/*
 * Holds a JSON value in a variant, with lenient readers, stricter mutators, a writer and a parser.
 * The As readers return a fallback on a type mismatch, while mutable access turns null into the
 * container needed and throws on other types. Objects keep their members in insertion order and
 * add a key index once they grow large. Dump walks the value recursively; Parse feeds nlohmann's
 * events to Builder, which assembles the tree through the same Push and operator[] that callers
 * use.
 */
#include "engine/json/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace engine {

std::string JsonError::ToString() const {
  return std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

Json::Type Json::type() const {
  // The numbers are positions in value_'s variant, so reordering its alternatives means changing
  // this switch.
  switch (value_.index()) {
    case 0:
      return Type::Null;
    case 1:
      return Type::Bool;
    case 2:
      return Type::Int;
    case 3:
      return Type::Number;
    case 4:
      return Type::String;
    case 5:
      return Type::Array;
    default:
      return Type::Object;
  }
}

bool Json::AsBool(bool fallback) const {
  // No conversion takes place: a number or a string gives the fallback.
  if (auto* b = std::get_if<bool>(&value_)) return *b;
  return fallback;
}

int64_t Json::AsInt(int64_t fallback) const {
  if (auto* i = std::get_if<int64_t>(&value_)) return *i;
  if (auto* d = std::get_if<double>(&value_)) {
    // Converting a double outside the int64_t range is undefined, so the limits sit just inside
    // it. The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isfinite(*d) && *d >= -9.2e18 && *d <= 9.2e18) return static_cast<int64_t>(*d);
  }
  return fallback;
}

double Json::AsNumber(double fallback) const {
  if (auto* d = std::get_if<double>(&value_)) return *d;
  if (auto* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
  return fallback;
}

std::string Json::AsString(std::string fallback) const {
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  return fallback;
}

const std::string& Json::StringRef() const {
  // Static so that the returned reference outlives the call.
  static const std::string empty;
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  return empty;
}

const Json* Json::ObjectValue::Find(std::string_view key) const {
  // An empty index means the object is still small and is searched in order. The index stores
  // positions rather than pointers, so it stays valid when members move in memory.
  if (!index.empty()) {
    auto it = index.find(std::string(key));
    return it == index.end() ? nullptr : &members[it->second].second;
  }
  for (auto& [k, v] : members)
    if (k == key) return &v;
  return nullptr;
}

Json& Json::ObjectValue::Append(std::string key, Json value) {
  members.emplace_back(std::move(key), std::move(value));
  if (!index.empty()) {
    // emplace leaves an existing entry alone, so a duplicate key still leads to its first member.
    // The loop below gets the same result by running backwards: for a key at 0 and 3, it writes 3
    // and then 0.
    index.emplace(members.back().first, members.size() - 1);
  } else if (members.size() >= kIndexedSize) {
    // A duplicate key keeps its first place, as Find does without the index.
    for (size_t i = members.size(); i-- > 0;) index[members[i].first] = i;
  }
  return members.back().second;
}

const Json* Json::Find(std::string_view key) const {
  auto* obj = std::get_if<ObjectValue>(&value_);
  return obj ? obj->Find(key) : nullptr;
}

Json* Json::Find(std::string_view key) {
  // The cast is sound because this overload is called on a non-const object.
  return const_cast<Json*>(static_cast<const Json*>(this)->Find(key));
}

void Json::Set(std::string_view key, Json value) {
  // Replacing in place keeps the member's position in the output; a new key goes to the end.
  if (Json* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  (*this)[key] = std::move(value);
}

Json& Json::operator[](std::string_view key) {
  // Null becomes an object here, but any other non-object makes std::get throw. A missing key is
  // added as null, so use Find to look without changing.
  if (isNull()) value_ = ObjectValue{};
  auto& obj = std::get<ObjectValue>(value_);
  if (const Json* found = obj.Find(key)) return *const_cast<Json*>(found);
  return obj.Append(std::string(key), Json());
}

const Json::Object& Json::members() const {
  static const Object empty;
  if (auto* obj = std::get_if<ObjectValue>(&value_)) return obj->members;
  return empty;
}

size_t Json::size() const {
  if (auto* a = std::get_if<Array>(&value_)) return a->size();
  if (auto* o = std::get_if<ObjectValue>(&value_)) return o->members.size();
  return 0;
}

const Json& Json::operator[](size_t index) const {
  // Throws for a non-array as well as for an index past the end; unlike the object form, it never
  // adds an element.
  return std::get<Array>(value_).at(index);
}
Json& Json::operator[](size_t index) {
  return std::get<Array>(value_).at(index);
}

void Json::Push(Json value) {
  if (isNull()) value_ = Array{};
  std::get<Array>(value_).push_back(std::move(value));
}

const Json::Array& Json::items() const {
  static const Array empty;
  if (auto* a = std::get_if<Array>(&value_)) return *a;
  return empty;
}

Json::Array& Json::items() {
  // Unlike the const overload, this one cannot hand out the shared empty array, since the caller
  // may write to it.
  if (isNull()) value_ = Array{};
  return std::get<Array>(value_);
}

bool Json::operator==(const Json& other) const {
  // Handled before the variants are compared, because variants holding different alternatives are
  // unequal whatever their values.
  if (isNumber() && other.isNumber()) return AsNumber() == other.AsNumber();
  return value_ == other.value_;
}

namespace {

void AppendEscaped(std::string& out, const std::string& s) {
  out.push_back('"');
  // Unsigned so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
  // characters; they are copied unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

template <class F>
void AppendNumber(std::string& out, F value) {
  if (!std::isfinite(value)) {
    // JSON has no NaN or infinity; readers take null as zero.
    out += "null";
    return;
  }
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back to the same value of
  // type F. A float 0.1 therefore gives 0.1, while the same value widened to double would give
  // 0.10000000149011612.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string_view text(buf, static_cast<size_t>(end - buf));
  out += text;
  // Keep a decimal point so the number reads back as a number, not an integer.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void Newline(std::string& out, int indent, int depth) {
  // A negative indent means compact output on one line; zero still breaks lines but adds no
  // spaces.
  if (indent < 0) return;
  out.push_back('\n');
  out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
}

}  // namespace

void Json::DumpTo(std::string& out, int indent, int depth) const {
  switch (type()) {
    case Type::Null:
      out += "null";
      break;
    case Type::Bool:
      out += std::get<bool>(value_) ? "true" : "false";
      break;
    case Type::Int:
      out += std::to_string(std::get<int64_t>(value_));
      break;
    case Type::Number:
      // Narrowed before formatting so that AppendNumber picks the shortest digits for a float.
      if (singlePrecision_)
        AppendNumber(out, static_cast<float>(std::get<double>(value_)));
      else
        AppendNumber(out, std::get<double>(value_));
      break;
    case Type::String:
      AppendEscaped(out, std::get<std::string>(value_));
      break;
    case Type::Array: {
      const auto& a = std::get<Array>(value_);
      out.push_back('[');
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) out.push_back(',');
        Newline(out, indent, depth + 1);
        a[i].DumpTo(out, indent, depth + 1);
      }
      // The closing bracket goes back to the container's own depth; an empty array stays "[]" on
      // one line.
      if (!a.empty()) Newline(out, indent, depth);
      out.push_back(']');
      break;
    }
    case Type::Object: {
      const auto& o = std::get<ObjectValue>(value_).members;
      out.push_back('{');
      for (size_t i = 0; i < o.size(); ++i) {
        if (i) out.push_back(',');
        Newline(out, indent, depth + 1);
        AppendEscaped(out, o[i].first);
        out += indent < 0 ? ":" : ": ";
        o[i].second.DumpTo(out, indent, depth + 1);
      }
      if (!o.empty()) Newline(out, indent, depth);
      out.push_back('}');
      break;
    }
  }
}

std::string Json::Dump(int indent) const {
  std::string out;
  DumpTo(out, indent, 0);
  return out;
}

namespace {

// Builds our value from nlohmann's SAX events, so member order is kept and no second DOM is made.
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Json root;
  std::string error;
  size_t errorOffset = 0;

  bool null() override { return Add(Json()); }
  bool boolean(bool b) override { return Add(Json(b)); }
  bool number_integer(number_integer_t i) override { return Add(Json(static_cast<int64_t>(i))); }
  bool number_unsigned(number_unsigned_t u) override {
    // Non-negative integers arrive here. 9223372036854775807 still fits Int, while one more
    // becomes a Number and is held only to double precision.
    if (u > static_cast<number_unsigned_t>(INT64_MAX)) return Add(Json(static_cast<double>(u)));
    return Add(Json(static_cast<int64_t>(u)));
  }
  bool number_float(number_float_t d, const string_t&) override { return Add(Json(d)); }
  bool string(string_t& s) override { return Add(Json(std::move(s))); }
  // JSON text has no binary values, but the interface requires the method.
  bool binary(binary_t&) override { return Add(Json()); }
  bool start_object(std::size_t) override { return Open(Json::MakeObject()); }
  // Tells Parse that Open stopped the parser, since parse_error is not called in that case.
  bool tooDeep = false;
  bool key(string_t& k) override {
    // Kept until the value's event, where Add or Open uses it; a nested object may overwrite it
    // because it has been used by then.
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::MakeArray()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // Counts the bytes read including the offending one, which is why Parse subtracts one.
    errorOffset = position;
    error = ex.what();
    // nlohmann prefixes messages with "[json.exception.parse_error.101] parse error at line 1, column 2: ".
    if (auto p = error.find(": "); p != std::string::npos && error.rfind("[json.", 0) == 0) error = error.substr(p + 2);
    return false;
  }

 private:
  bool Add(Json value) {
    // With no container open, the value is the whole document. Inside an object, a repeated key
    // overwrites the earlier value, so the last one wins in the first one's place.
    if (stack_.empty()) {
      root = std::move(value);
      return true;
    }
    Json& top = *stack_.back();
    if (top.isArray())
      top.Push(std::move(value));
    else
      top[key_] = std::move(value);
    return true;
  }
  bool Open(Json container) {
    // Refused here, before the parser reads on: nothing built below would be safe to walk.
    if (stack_.size() >= static_cast<size_t>(Json::kMaxDepth)) {
      tooDeep = true;
      return false;
    }
    if (stack_.empty()) {
      root = std::move(container);
      stack_.push_back(&root);
      return true;
    }
    Json& top = *stack_.back();
    Json* slot;
    if (top.isArray()) {
      top.Push(std::move(container));
      // The pointer must be to the stored container, not the moved-from argument, because later
      // events fill it through the stack.
      slot = &top.items().back();
    } else {
      slot = &(top[key_] = std::move(container));
    }
    stack_.push_back(slot);
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  // The open containers, outermost first. The pointers stay valid because only the top one
  // receives elements, so no container below it moves its children while one of them is open.
  std::vector<Json*> stack_;
  std::string key_;
};

}  // namespace

std::optional<Json> Json::Parse(std::string_view text, JsonError* error) {
  Builder builder;
  bool ok = false;
  try {
    // The last two arguments reject anything after the value and let comments in the text count as
    // whitespace.
    ok =
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, true);
  } catch (const std::exception& ex) {
    builder.error = ex.what();
  }
  if (ok) return std::move(builder.root);
  // Open records no position, so this error is reported at 1:1.
  if (builder.tooDeep) {
    builder.error = "nested deeper than " + std::to_string(kMaxDepth);
    builder.errorOffset = 0;
  }
  if (error) {
    size_t line = 1, column = 1;
    const size_t end = std::min(builder.errorOffset > 0 ? builder.errorOffset - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error->line = line;
    error->column = column;
    error->message = builder.error.empty() ? "invalid JSON" : builder.error;
  }
  return std::nullopt;
}

}  // namespace engine
