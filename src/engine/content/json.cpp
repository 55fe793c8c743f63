#include "engine/content/json.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace vp {
namespace {

constexpr size_t kMaxDepth = 200;

/// Builds a `Json` from the parser's events, without recursion.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Add({}); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(int64_t value) override { return Add(value); }
  bool number_unsigned(uint64_t value) override {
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
    open.back().key = std::move(name);
    return true;
  }
  bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
    const std::string_view message = error.what();  // "[json.exception.kind] the rest"
    Fail("{}", message.substr(message.find(' ') + 1));
  }

  Json result;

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
    Json container = std::move(open.back().value);
    open.pop_back();
    return Add(std::move(container));
  }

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

std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NumberToText(double number) {
  if (std::isnan(number)) return "\"NaN\"";
  if (std::isinf(number)) return number > 0.0 ? "\"Infinity\"" : "\"-Infinity\"";
  // The shortest digits that give the value back, which for a float are far fewer.
  const bool isFloat = std::abs(number) <= FLT_MAX && static_cast<float>(number) == number;
  std::string text = isFloat ? fmt::to_string(static_cast<float>(number)) : fmt::to_string(number);
  if (text.find_first_of(".e") == text.npos) text += ".0";
  return text;
}

}  // namespace

Json::Json() = default;
Json::Json(bool value) : kind(Kind::Bool), integer(value) {}
Json::Json(int value) : Json(int64_t{value}) {}
Json::Json(int64_t value) : kind(Kind::Integer), integer(value) {}
Json::Json(float value) : Json(double{value}) {}
Json::Json(double value) : kind(Kind::Number), number(value) {}
Json::Json(std::string value) : kind(Kind::Text), text(std::move(value)) {}
Json::Json(const char* value) : Json(std::string(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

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

Json Json::Parse(std::string_view text) {
  Builder builder;
  nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                            /*ignore_comments=*/true);
  return std::move(builder.result);
}

std::string Json::ToText() const {
  std::vector<std::string> parts;
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return integer ? "true" : "false";
    case Kind::Integer:
      return std::to_string(integer);
    case Kind::Number:
      return NumberToText(number);
    case Kind::Text:
      return Quoted(text);
    case Kind::List:
      for (const Json& element : elements) parts.push_back(element.ToText());
      return fmt::format("[{}]", fmt::join(parts, ","));
    case Kind::Object:
      for (const auto& [name, value] : members)
        parts.push_back(Quoted(name) + ":" + value.ToText());
      return fmt::format("{{{}}}", fmt::join(parts, ","));
  }
  return {};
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
  if (text == "Infinity") return INFINITY;
  if (text == "-Infinity") return -INFINITY;
  if (text == "NaN") return NAN;
  FailExpecting("a number");
}

float Json::AsFloat() const {
  const double value = AsNumber();
  const auto rounded = static_cast<float>(value);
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
  for (const Member& member : members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

void Json::Append(Json element) { elements.push_back(std::move(element)); }

void Json::Append(std::string name, Json value) {
  members.push_back({std::move(name), std::move(value)});
}

void Json::FailExpecting(std::string_view what) const {
  constexpr size_t kMaxShown = 60;
  std::string found = ToText();
  if (found.size() > kMaxShown) found.replace(kMaxShown, found.npos, "...");
  Fail("expected {}, found {}", what, found);
}

}  // namespace vp
