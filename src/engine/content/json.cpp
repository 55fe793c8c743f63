/*
 * Turns JSON text into a tree of `Json` values and back. `Parse` runs the SAX parser of
 * nlohmann/json, whose events `Builder` assembles on a stack of open containers; a number that
 * overflows ends the pass, and the parse is repeated on a mended copy. `WriteText` walks the tree
 * and leaves strings and floating-point numbers to `json_text`. Infinities and NaN, which JSON
 * cannot express as numbers, travel as texts that `AsNumber` turns back. The `As` methods check
 * the kind and report a mismatch through `FailExpecting`.
 */
#include "engine/content/json.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/log.h"
#include "engine/content/json_text.h"
#include "engine/math/scalar.h"

namespace vp {
namespace {

// `Builder` itself does not recurse, but writing, copying and destroying a `Json` go deeper with
// each level, so nesting has to be bounded.
constexpr size_t kMaxDepth = 200;
/// The parser's error for a number such as 1e999.
constexpr int kNumberOverflow = 406;

/// Builds a `Json` from the parser's events, without recursion.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Add({}); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(int64_t value) override { return Add(value); }
  bool number_unsigned(uint64_t value) override {
    // 9223372036854775808 is one more than an `int64_t` can hold, so it becomes a `Number`, which
    // `AsInteger` refuses.
    return value <= INT64_MAX ? Add(static_cast<int64_t>(value)) : Add(static_cast<double>(value));
  }
  bool number_float(double value, const std::string&) override { return Add(value); }
  bool string(std::string& value) override { return Add(std::move(value)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(size_t) override { return Open(Json::Object()); }
  bool start_array(size_t) override { return Open(Json::List()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(std::string& name) override {
    // The name waits in its object's entry until `Add` brings the value, even while a nested
    // container lies on top of the stack.
    open.back().key = std::move(name);
    return true;
  }
  bool parse_error(size_t position, const std::string& token,
                   const nlohmann::json::exception& error) override {
    if (error.id == kNumberOverflow) {
      // Answering false stops the parser without an exception, which lets `Parse` mend the text.
      // Other errors throw.
      overflow = {position, token};
      return false;
    }
    const std::string_view message = error.what();  // "[json.exception.kind] the rest"
    // In a message without a space, `npos + 1` wraps to 0 and the whole message is kept.
    Fail("{}", message.substr(message.find(' ') + 1));
  }

  /// A number too large for a double, which ended the parse: where its text ends, and the text.
  struct Overflow {
    size_t end = 0;
    std::string token;
  };

  Json result;
  std::optional<Overflow> overflow;

 private:
  struct Container {
    Json value;
    std::string key;
  };

  bool Open(Json container) {
    if (open.size() == kMaxDepth) Fail("nested more than {} deep", kMaxDepth);
    open.push_back({std::move(container), {}});
    return true;
  }

  bool Close() {
    // The value has to be moved out before `pop_back` destroys its entry. `Add` then sees the
    // parent on top.
    Json container = std::move(open.back().value);
    open.pop_back();
    return Add(std::move(container));
  }

  // For {"a":[1]}, 1 goes into the list, the closed list goes into the object under "a", and the
  // closed object finds the stack empty and becomes `result`.
  bool Add(Json value) {
    if (open.empty()) {
      result = std::move(value);
    } else if (open.back().value.IsList()) {
      open.back().value.Append(std::move(value));
    } else {
      open.back().value.Append(std::move(open.back().key), std::move(value));
    }
    return true;
  }

  std::vector<Container> open;
};

/// The length of the well-formed UTF-8 sequence that starts `text`, or 0: overlong forms,
/// surrogates and code points beyond U+10FFFF are not well formed. `valid` says how many of its
/// bytes were good before the first bad one.
size_t MeasureSequence(std::string_view text, size_t& valid) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  // The range allowed for the next byte. Only the second byte of a sequence can have a narrower
  // one, so the loop resets both bounds after it.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0 a smaller second byte would be an overlong form; after ED a larger one would be a
    // surrogate. The F0 and F4 cases below likewise exclude overlong forms and code points past
    // the end of Unicode.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  valid = 0;
  if (length == 0) return 0;
  valid = 1;
  for (size_t at = 1; at < length; ++at, low = 0x80, high = 0xBF) {
    if (at >= text.size() || byte(at) < low || byte(at) > high) return 0;
    ++valid;
  }
  return length;
}

}  // namespace

void json_text::WriteQuoted(std::string_view text, std::string& out) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  out += '"';
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      size_t valid = 0;
      if (const size_t length = MeasureSequence(text.substr(at), valid)) {
        out.append(text.substr(at, length));
        at += length;
      } else {
        // The byte that broke a sequence may begin the next one.
        out += kReplacement;
        // In E2 82 41 two bytes are good, so one replacement stands for both and 41 is read next
        // as "A". A bad lead byte has `valid` 0, and the minimum of 1 keeps the loop moving.
        at += Math::Max<size_t>(valid, 1);
      }
      continue;
    }
    ++at;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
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
      default:
        if (byte < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
        } else {
          out += static_cast<char>(byte);
        }
    }
  }
  out += '"';
}

void json_text::WriteNumber(double number, std::string& out) {
  if (std::isnan(number)) {
    out += "\"NaN\"";
  } else if (std::isinf(number)) {
    out += number > 0.0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    // The shortest digits that give the value back, which for a float are far fewer.
    const size_t start = out.size();
    // The range is tested before the cast, since a finite double beyond `FLT_MAX` may have no
    // float to become. The double nearest to 0.1f is then written as 0.1, not 0.10000000149011612.
    const bool isFloat = std::abs(number) <= FLT_MAX && static_cast<float>(number) == number;
    if (isFloat) {
      fmt::format_to(std::back_inserter(out), "{}", static_cast<float>(number));
    } else {
      fmt::format_to(std::back_inserter(out), "{}", number);
    }
    // Digits alone would be read back as an `Integer`, so 3 becomes 3.0. The search begins at
    // `start` because `out` may already hold other text.
    if (out.find_first_of(".e", start) == out.npos) out += ".0";
  }
}

Json::Json() = default;
// `integer` also carries the 0 or 1 of a `Bool`, which `AsBool` and `WriteText` read.
Json::Json(bool value) : kind(Kind::Bool), integer(value) {}
// Without this overload an `int` would be ambiguous between `bool`, `int64_t` and the
// floating-point types.
Json::Json(int value) : Json(int64_t{value}) {}
Json::Json(int64_t value) : kind(Kind::Integer), integer(value) {}
Json::Json(float value) : Json(double{value}) {}
Json::Json(double value) : kind(Kind::Number), number(value) {}
Json::Json(std::string value) : kind(Kind::Text), text(std::move(value)) {}
// Without this overload a string literal would convert to `bool` rather than to `std::string`.
Json::Json(const char* value) : Json(std::string(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

// Taking `other` by value makes any copy before this object changes, so a value can be assigned
// from one of its own elements. The old contents leave with `other`.
Json& Json::operator=(Json other) noexcept {
  kind = other.kind;
  integer = other.integer;
  number = other.number;
  text.swap(other.text);
  elements.swap(other.elements);
  members.swap(other.members);
  return *this;
}

Json Json::List() {
  Json json;
  json.kind = Kind::List;
  return json;
}

Json Json::Object() {
  Json json;
  json.kind = Kind::Object;
  return json;
}

// A number too large for a double, such as 1e999, is read as a text of its digits, so that a reader
// refuses that value alone and not the whole text.
Json Json::Parse(std::string_view text) {
  // Owns the text that `text` views after the first mending, so it has to outlive each pass.
  std::string mended;
  for (;;) {
    // Each pass needs a new builder, as an interrupted one still holds half-built containers.
    Builder builder;
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/true);
    if (!builder.overflow) return std::move(builder.result);
    // The rest of the text is still worth reading: the number becomes a text, which a reader of
    // numbers refuses with a clear error, and the parse starts over.
    const auto& [end, token] = *builder.overflow;
    // Searching backwards from where the number ended finds that occurrence and not a later one:
    // [1e999,2] gives 1, and the next pass reads ["1e999",2]. Each pass quotes one number, so the
    // loop ends.
    const size_t start = text.rfind(token, end);
    if (start == std::string_view::npos) Fail("number overflow parsing '{}'", token);
    std::string quoted =
        fmt::format("{}\"{}\"{}", text.substr(0, start), token, text.substr(start + token.size()));
    // `text` may still view the old `mended`, so the new text is built separately and swapped in
    // only when complete.
    mended.swap(quoted);
    text = mended;
  }
}

std::string Json::ToText() const {
  std::string text;
  WriteText(text);
  return text;
}

void Json::WriteText(std::string& out) const {
  switch (kind) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Bool:
      out += integer ? "true" : "false";
      return;
    case Kind::Integer:
      fmt::format_to(std::back_inserter(out), "{}", integer);
      return;
    case Kind::Number:
      return json_text::WriteNumber(number, out);
    case Kind::Text:
      return json_text::WriteQuoted(text, out);
    case Kind::List:
      out += '[';
      for (const Json& element : elements) {
        // Comparing addresses recognizes the first element, which takes no comma before it.
        if (&element != elements.data()) out += ',';
        element.WriteText(out);
      }
      out += ']';
      return;
    case Kind::Object:
      out += '{';
      for (const auto& [name, value] : members) {
        if (&name != &members.front().name) out += ',';
        json_text::WriteQuoted(name, out);
        out += ':';
        value.WriteText(out);
      }
      out += '}';
      return;
  }
}

bool Json::AsBool() const {
  if (!IsBool()) FailExpecting("true or false");
  return integer != 0;
}

int64_t Json::AsInteger() const {
  if (kind != Kind::Integer) FailExpecting("a whole number");
  return integer;
}

double Json::AsNumber() const {
  if (kind == Kind::Integer) return static_cast<double>(integer);
  if (kind == Kind::Number) return number;
  // Only a `Text` fills `text`, so other kinds pass these comparisons and fail below, as does a
  // quoted overflow such as "1e999".
  if (text == "Infinity") return INFINITY;
  if (text == "-Infinity") return -INFINITY;
  if (text == "NaN") return NAN;
  FailExpecting("a number");
}

float Json::AsFloat() const {
  const double value = AsNumber();
  const auto rounded = static_cast<float>(value);
  // An infinity or NaN passes through, but a finite value such as 1e39 that turns infinite as a
  // float is refused.
  if (std::isfinite(value) && !std::isfinite(rounded)) FailExpecting("a 32-bit number");
  return rounded;
}

const std::string& Json::AsText() const {
  if (!IsText()) FailExpecting("a text");
  return text;
}

const std::vector<Json>& Json::AsList() const {
  if (!IsList()) FailExpecting("a list");
  return elements;
}

const std::vector<Json::Member>& Json::AsObject() const {
  if (!IsObject()) FailExpecting("an object");
  return members;
}

const Json* Json::Find(std::string_view name) const {
  // A name that occurs twice is stored twice, and the first one is answered. The pointer lasts
  // only until the members change.
  for (const Member& member : members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

// Neither `Append` looks at the kind: start from `List()` here and from `Object()` for named
// values, or `WriteText` leaves them out.
void Json::Append(Json element) { elements.push_back(std::move(element)); }

void Json::Append(std::string name, Json value) {
  members.push_back({std::move(name), std::move(value)});
}

void Json::Reserve(size_t count) {
  if (IsList()) elements.reserve(count);
  if (IsObject()) members.reserve(count);
}

void Json::FailExpecting(std::string_view what) const {
  constexpr size_t kMaxShown = 60;
  std::string found = ToText();
  // Keeps a large list or object from flooding the message: a value of 100 bytes is shown as its
  // first 60 and three dots.
  if (found.size() > kMaxShown) found.replace(kMaxShown, found.npos, "...");
  Fail("expected {}, found {}", what, found);
}

}  // namespace vp
