// The JSON forms of numbers, texts and the maths types.

#include <charconv>
#include <typeinfo>

#include "engine/content/json_text.h"
#include "engine/content/value_type.h"
#include "engine/math/bounds.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"
#include "engine/math/gradient.h"
#include "engine/math/mat4.h"
#include "engine/scene/layers.h"

namespace vp {
namespace {

template <class T>
void ReadInteger(const Json& json, T& value) {
  const int64_t number = json.AsInteger();
  // `std::in_range` compares the true values without converting signs: for `uint8_t`, both -1 and
  // 256 are refused instead of wrapping round.
  if (!std::in_range<T>(number)) {
    json.FailExpecting(fmt::format("a number from {} to {}", std::numeric_limits<T>::min(),
                                   std::numeric_limits<T>::max()));
  }
  value = static_cast<T>(number);
}

// The order of the pairs matters as well as the names, since the list form assigns by position.
template <class T>
using NamedParts = std::initializer_list<std::pair<const char*, T*>>;

/// From a list of all the parts, or from an object that names some.
template <class T>
void ReadParts(const Json& json, NamedParts<T> parts) {
  // A list of the wrong length falls through to the test for an object, and so fails with the
  // length that was expected.
  if (json.IsList() && json.AsList().size() == parts.size()) {
    auto element = json.AsList().begin();
    for (const auto& [name, part] : parts) ReadJson(*element++, *part);
    return;
  }
  if (!json.IsObject()) json.FailExpecting(fmt::format("a list of {}", parts.size()));
  size_t known = 0;
  for (const auto& [name, part] : parts) {
    const Json* member = json.Find(name);
    // A part that is not named keeps the value it had: {"x": 1} leaves y and z of a `Vec3` as the
    // caller set them.
    if (member) ReadJson(*member, *part);
    known += member != nullptr;
  }
  // Fewer parts found than members present means an unknown or repeated name. {"x": 1, "w": 2} for
  // a `Vec3` finds one part among two members and is refused, and so is a second "x".
  if (known != json.AsObject().size()) json.FailExpecting("only the members of this type");
}

Json ObjectOf(std::initializer_list<Json::Member> members) {
  Json json = Json::Object();
  for (const Json::Member& member : members) json.Append(member.name, member.value);
  return json;
}

Json ListOf(std::initializer_list<Json> elements) {
  Json json = Json::List();
  for (const Json& element : elements) json.Append(element);
  return json;
}

/// An object of float members, as `ObjectOf` gives it.
void WriteFloatsText(std::initializer_list<std::pair<std::string_view, float>> members,
                     std::string& out) {
  out += '{';
  for (const auto& [name, value] : members) {
    // The first member is told by its address, which works because the loop binds by reference;
    // with a copy, a comma would come before it too.
    if (&name != &members.begin()->first) out += ',';
    json_text::WriteQuoted(name, out);
    out += ':';
    json_text::WriteNumber(value, out);
  }
  out += '}';
}

template <class T>
const T* PlainAs(const ValueType& type, const void* value) {
  // The type must be exactly `T`. Null for another type lets callers use the result as a
  // condition.
  return *type.id == typeid(T) ? static_cast<const T*>(value) : nullptr;
}

Color ParseHexColor(const Json& json) {
  const std::string& text = json.AsText();
  const char* end = text.data() + text.size();
  uint32_t bytes = 0;
  // Parsing stops at the first character that is not a hex digit, so "#ff88zz" does not reach
  // `end` and is refused. The length limits the digits to eight, which fit in 32 bits.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
      std::from_chars(text.data() + 1, end, bytes, 16).ptr != end) {
    json.FailExpecting("a colour such as \"#ff8800\"");
  }
  // Six digits mean full alpha: "#ff8800" is read as 0xff8800 and becomes 0xff8800ff, the form
  // that eight digits give directly.
  if (text.size() == 7) bytes = bytes << 8 | 0xff;
  return Color::FromBytes(bytes >> 24, bytes >> 16, bytes >> 8, bytes);
}

// The index is cast to `WrapMode` and back, so the names must stand in the order of its values.
constexpr std::string_view kWrapNames[] = {"Clamp", "Loop", "PingPong"};

WrapMode ReadWrapMode(const Json* json) {
  // A missing member is not an error: bare lists of keys have no place for one.
  if (!json) return WrapMode::Clamp;
  for (int mode = 0; mode < std::ssize(kWrapNames); ++mode) {
    if (json->AsText() == kWrapNames[mode]) return static_cast<WrapMode>(mode);
  }
  json->FailExpecting("Clamp, Loop or PingPong");
}

/// A key without tangents runs straight to its neighbours.
std::vector<CurveKey> ReadCurveKeys(const std::vector<Json>& list) {
  std::vector<CurveKey> keys;
  for (const Json& element : list) {
    const std::vector<Json>& parts = element.AsList();
    if (parts.size() != 2 && parts.size() != 4) {
      element.FailExpecting("[time, value] or [time, value, in, out]");
    }
    CurveKey& key = keys.emplace_back(CurveKey{parts[0].AsFloat(), parts[1].AsFloat()});
    // A time that is NaN would pass the order test below, as comparisons with it are false, and
    // infinite times would spoil the slope.
    if (!std::isfinite(key.time)) element.FailExpecting("a finite time");
    if (parts.size() == 4) {
      key.inTangent = parts[2].AsFloat();
      key.outTangent = parts[3].AsFloat();
    }
  }
  // A second pass, since a tangent depends on the neighbouring key. For [0, 0], [2, 4], [3, 4] the
  // slopes are 2 and 0: the middle key gets 2 on its way in and 0 on its way out. The outer sides
  // of the first and last key have no neighbour and are left alone.
  for (size_t i = 1; i < keys.size(); ++i) {
    // Equal times are refused as well, which keeps the division below from dividing by zero.
    if (keys[i].time <= keys[i - 1].time) list[i].FailExpecting("keys in rising order of time");
    const float slope = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
    // Tangents that are written out win over the slope, even when the neighbouring key has none.
    if (list[i - 1].AsList().size() == 2) keys[i - 1].outTangent = slope;
    if (list[i].AsList().size() == 2) keys[i].inTangent = slope;
  }
  return keys;
}

}  // namespace

void ReadJson(const Json& json, bool& value) { value = json.AsBool(); }
void ReadJson(const Json& json, uint8_t& value) { ReadInteger(json, value); }
void ReadJson(const Json& json, int& value) { ReadInteger(json, value); }
void ReadJson(const Json& json, uint32_t& value) { ReadInteger(json, value); }
void ReadJson(const Json& json, int64_t& value) { value = json.AsInteger(); }
// The upper half of the range travels as negative numbers.
void ReadJson(const Json& json, uint64_t& value) { value = json.AsInteger(); }
void ReadJson(const Json& json, float& value) { value = json.AsFloat(); }
void ReadJson(const Json& json, double& value) { value = json.AsNumber(); }
void ReadJson(const Json& json, std::string& value) { value = json.AsText(); }
void ReadJson(const Json& json, Json& value) { value = json; }

Json WriteJson(const bool& value) { return value; }
Json WriteJson(const uint8_t& value) { return int{value}; }
Json WriteJson(const int& value) { return value; }
// `Json` has no constructor for unsigned values, so a bare `uint32_t` would be ambiguous; 64 bits
// hold its whole range.
Json WriteJson(const uint32_t& value) { return int64_t{value}; }
Json WriteJson(const int64_t& value) { return value; }
// The largest value is written as -1, and converting -1 back to `uint64_t` gives the largest value
// again.
Json WriteJson(const uint64_t& value) { return static_cast<int64_t>(value); }
Json WriteJson(const float& value) { return value; }
Json WriteJson(const double& value) { return value; }
Json WriteJson(const std::string& value) { return value; }
Json WriteJson(const Json& value) { return value; }

void ReadJson(const Json& json, std::vector<bool>& value) {
  value.clear();
  for (const Json& element : json.AsList()) value.push_back(element.AsBool());
}

Json WriteJson(const std::vector<bool>& value) {
  Json json = Json::List();
  // The elements of a `std::vector<bool>` are proxies; naming `bool` turns them into plain values
  // that `Json` takes.
  for (bool element : value) json.Append(element);
  return json;
}

void ReadJson(const Json& json, LayerMask& value) {
  if (json.IsText() && json.AsText() == "All") {
    value = LayerMask::All();
    return;
  }
  // Starts from no layers, so the list replaces the old mask instead of adding to it. An empty
  // list gives an empty mask.
  value = {};
  for (const Json& element : json.AsList()) {
    const int64_t layer =
        element.IsText() ? Layers::FromName(element.AsText()) : element.AsInteger();
    if (layer < 0 || layer >= Layers::kCount) element.FailExpecting("a layer of project.json");
    value = value | LayerMask::Of(static_cast<int>(layer));
  }
}

Json WriteJson(const LayerMask& value) {
  Json json = Json::List();
  // Layers are written as numbers in rising order. A full mask comes out as a list too, not as
  // "All"; both forms can be read.
  for (int layer = 0; layer < Layers::kCount; ++layer) {
    if (value.Contains(layer)) json.Append(layer);
  }
  return json;
}

void ReadJson(const Json& json, Vec2& v) { ReadParts<float>(json, {{"x", &v.x}, {"y", &v.y}}); }
Json WriteJson(const Vec2& v) { return ObjectOf({{"x", v.x}, {"y", v.y}}); }

void ReadJson(const Json& json, Vec3& v) {
  // One number stands for three equal parts, so a "scale" of 2 means (2, 2, 2).
  if (json.IsNumber()) {
    v = Vec3::Splat(json.AsFloat());
  } else {
    ReadParts<float>(json, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
  }
}
Json WriteJson(const Vec3& v) { return ObjectOf({{"x", v.x}, {"y", v.y}, {"z", v.z}}); }

void ReadJson(const Json& json, Vec4& v) {
  ReadParts<float>(json, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
}
Json WriteJson(const Vec4& v) { return ObjectOf({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}); }

void ReadJson(const Json& json, Vec2Int& v) { ReadParts<int>(json, {{"x", &v.x}, {"y", &v.y}}); }
Json WriteJson(const Vec2Int& v) { return ObjectOf({{"x", v.x}, {"y", v.y}}); }

void ReadJson(const Json& json, Vec3Int& v) {
  ReadParts<int>(json, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
}
Json WriteJson(const Vec3Int& v) { return ObjectOf({{"x", v.x}, {"y", v.y}, {"z", v.z}}); }

void ReadJson(const Json& json, Quat& q) {
  // Three numbers in a list are angles in degrees, four are x, y, z and w. An object is read as
  // quaternion parts even if it names just x, y and z.
  if (json.IsList() && json.AsList().size() == 3) {
    Vec3 degrees;
    ReadJson(json, degrees);
    q = Quat::Euler(degrees);
  } else {
    ReadParts<float>(json, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
  }
}
// Written as the four parts and not as angles, so reading it back involves no conversion.
Json WriteJson(const Quat& q) { return WriteJson(Vec4(q.x, q.y, q.z, q.w)); }

void ReadJson(const Json& json, Mat4& m) {
  Vec4* c = m.columns;
  // A matrix is given by columns, as a list of four or as members "c0" to "c3". Each column may in
  // turn take either form of a `Vec4`.
  ReadParts<Vec4>(json, {{"c0", &c[0]}, {"c1", &c[1]}, {"c2", &c[2]}, {"c3", &c[3]}});
}
Json WriteJson(const Mat4& m) {
  Json json = Json::List();
  for (const Vec4& column : m.columns) json.Append(WriteJson(column));
  return json;
}

void ReadJson(const Json& json, Color& c) {
  if (json.IsText()) {
    c = ParseHexColor(json);
  } else if (json.IsList() && json.AsList().size() == 3) {
    // Three numbers in a list mean an opaque colour. An object without "a" goes the other way
    // below and leaves the alpha that `c` already had.
    c.a = 1.0f;
    ReadParts<float>(json, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}});
  } else {
    ReadParts<float>(json, {{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}});
  }
}
Json WriteJson(const Color& c) {
  return ObjectOf({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
}

void ReadJson(const Json& json, Bounds& b) {
  // The parts are read as `Vec3`, so the short form works here too: "extents": 1 means (1, 1, 1).
  ReadParts<Vec3>(json, {{"center", &b.center}, {"extents", &b.extents}});
}
Json WriteJson(const Bounds& b) {
  return ObjectOf({{"center", WriteJson(b.center)}, {"extents", WriteJson(b.extents)}});
}

void ReadJson(const Json& json, Rect& r) {
  ReadParts<float>(json, {{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}});
}
Json WriteJson(const Rect& r) {
  return ObjectOf({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
}

void ReadJson(const Json& json, Curve& curve) {
  if (json.IsNumber()) {
    curve = Curve::Constant(0.0f, 1.0f, json.AsFloat());
  } else if (json.IsText() && json.AsText() == "Linear") {
    curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  } else if (json.IsText() && json.AsText() == "EaseInOut") {
    curve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  } else {
    // A bare list is the keys alone; the object form can add the wrap modes. Any other text or
    // object has no "keys" and is refused with the list of valid forms.
    const Json* keys = json.IsList() ? &json : json.Find("keys");
    if (!keys) json.FailExpecting("a number, \"Linear\", \"EaseInOut\" or a list of keys");
    curve = Curve(ReadCurveKeys(keys->AsList()));
    curve.preWrap = ReadWrapMode(json.Find("preWrap"));
    curve.postWrap = ReadWrapMode(json.Find("postWrap"));
  }
}

Json WriteJson(const Curve& curve) {
  Json keys = Json::List();
  for (const CurveKey& key : curve.GetKeys()) {
    // All four parts are written, so slopes that were worked out while reading are kept as
    // explicit tangents and not derived again.
    keys.Append(ListOf({key.time, key.value, key.inTangent, key.outTangent}));
  }
  return ObjectOf({{"keys", keys},
                   {"preWrap", std::string(kWrapNames[ToInt(curve.preWrap)])},
                   {"postWrap", std::string(kWrapNames[ToInt(curve.postWrap)])}});
}

void ReadJson(const Json& json, Gradient& gradient) {
  std::vector<GradientKey> keys;
  for (const Json& element : json.AsList()) {
    if (element.AsList().size() != 2) element.FailExpecting("[time, colour]");
    keys.push_back({element.AsList()[0].AsFloat(), {}});
    if (!std::isfinite(keys.back().time)) element.FailExpecting("a finite time");
    // Read through the `Color` overload, so a key may use the hex form, as in [0.5, "#ff8800"], or
    // a list or object.
    ReadJson(element.AsList()[1], keys.back().color);
  }
  gradient = Gradient(std::move(keys));
}

Json WriteJson(const Gradient& gradient) {
  Json json = Json::List();
  for (const GradientKey& key : gradient.GetKeys()) {
    json.Append(ListOf({key.time, WriteJson(key.color)}));
  }
  return json;
}

// The members' names and forms are those of the `WriteJson` functions above.
bool json_text::TryWritePlain(const ValueType& type, const void* value, std::string& out) {
  if (const auto* text = PlainAs<std::string>(type, value)) {
    WriteQuoted(*text, out);
  } else if (const auto* json = PlainAs<Json>(type, value)) {
    json->WriteText(out);
  } else if (const auto* flags = PlainAs<std::vector<bool>>(type, value)) {
    out += '[';
    // The comma goes before every element but the first, so an empty list comes out as "[]".
    for (size_t i = 0; i < flags->size(); ++i)
      out.append(i > 0 ? "," : "").append((*flags)[i] ? "true" : "false");
    out += ']';
  } else if (const auto* v = PlainAs<Vec2>(type, value)) {
    WriteFloatsText({{"x", v->x}, {"y", v->y}}, out);
  } else if (const auto* v = PlainAs<Vec3>(type, value)) {
    WriteFloatsText({{"x", v->x}, {"y", v->y}, {"z", v->z}}, out);
  } else if (const auto* v = PlainAs<Vec4>(type, value)) {
    WriteFloatsText({{"x", v->x}, {"y", v->y}, {"z", v->z}, {"w", v->w}}, out);
  } else if (const auto* q = PlainAs<Quat>(type, value)) {
    // The order is that of `WriteJson` for a `Quat`, which goes through `Vec4`; a change to one
    // has to be made in the other to keep the texts equal.
    WriteFloatsText({{"x", q->x}, {"y", q->y}, {"z", q->z}, {"w", q->w}}, out);
  } else if (const auto* c = PlainAs<Color>(type, value)) {
    WriteFloatsText({{"r", c->r}, {"g", c->g}, {"b", c->b}, {"a", c->a}}, out);
  } else {
    // Reached before anything is appended, so a caller can still write the value another way.
    // Integers, curves, gradients and bounds are among the types that end here.
    return false;
  }
  return true;
}

}  // namespace vp
