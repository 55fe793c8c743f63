#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

/// A JSON value. Objects keep the order of their members, and integers all 64 bits. The `As`
/// accessors throw an `Error` that says what was expected.
class Json {
 public:
  enum class Kind : uint8_t { Null, Bool, Integer, Number, Text, List, Object };
  struct Member;

  Json();
  Json(bool value);
  Json(int value);
  Json(int64_t value);
  Json(float value);
  Json(double value);
  Json(std::string value);
  Json(const char* value);
  Json(const Json&);
  Json(Json&&) noexcept;
  Json& operator=(Json other) noexcept;
  ~Json();

  static Json List();
  static Json Object();

  /// Comments are allowed. Throws, with the line, on broken text and on nesting over 200 deep.
  static Json Parse(std::string_view text);
  /// Compact. JSON has no numbers that are not finite: those become "Infinity", "-Infinity" and
  /// "NaN", which `AsNumber` reads back.
  std::string ToText() const;
  /// The same text at the end of `out`, which keeps its room for the next: for text that is
  /// written again and again.
  void WriteText(std::string& out) const;

  bool IsNull() const { return kind == Kind::Null; }
  bool IsBool() const { return kind == Kind::Bool; }
  bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Number; }
  /// Written without a fraction or an exponent.
  bool IsInteger() const { return kind == Kind::Integer; }
  bool IsText() const { return kind == Kind::Text; }
  bool IsList() const { return kind == Kind::List; }
  bool IsObject() const { return kind == Kind::Object; }

  bool AsBool() const;
  int64_t AsInteger() const;
  double AsNumber() const;
  float AsFloat() const;
  const std::string& AsText() const;
  const std::vector<Json>& AsList() const;
  const std::vector<Member>& AsObject() const;

  /// An object's first member of that name, or null.
  const Json* Find(std::string_view name) const;

  void Append(Json element);
  void Append(std::string name, Json value);
  /// Room for that many elements or members in all, for a list or an object whose size is known.
  void Reserve(size_t count);

  /// Throws "expected <what>, found <this>".
  [[noreturn]] void FailExpecting(std::string_view what) const;

 private:
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double number = 0.0;
  std::string text;
  std::vector<Json> elements;
  std::vector<Member> members;
};

struct Json::Member {
  std::string name;
  Json value;
};

}  // namespace vp
