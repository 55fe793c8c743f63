/*
 * Stores shader values by property, reads them from JSON, and keeps sets of keywords. A
 * `PropertyId` turns a name into a small index once, so that lookups compare numbers instead of
 * texts. `ShaderValues` holds a flat list of entries, each of one type at a time: the getters
 * search it and fall back to a default, and the setters go through `Edit`, which finds or adds the
 * entry and raises `revision`. `ShaderGlobals` is one shared instance that lives as long as the
 * program.
 */
#include "engine/render/shader_values.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/base/immortal.h"
#include "engine/content/content.h"
#include "engine/content/value_type.h"
#include "engine/render/compute.h"
#include "engine/render/texture.h"

namespace vp {
namespace {

// The keys of `indices` are views into `names`. A deque keeps its elements in place as it grows; a
// vector would move them and leave the keys dangling. `names` has to be declared first, because
// `indices` starts from its element 0, the empty name.
struct PropertyNames {
  std::deque<std::string> names{""};
  std::unordered_map<std::string_view, int> indices{{names[0], 0}};
};

// `std::get_if` gives null both for a null `value` and for one of another type, so either case
// yields `otherwise`.
template <class T>
T ValueOr(const ShaderValue* value, T otherwise = {}) {
  const T* held = std::get_if<T>(value);
  return held ? *held : otherwise;
}

// The span looks into the stored vector and is valid only until that value is changed or removed.
// It is empty when there is no array of this type.
template <class T>
std::span<const T> ArrayOf(const ShaderValue* value) {
  const auto* held = std::get_if<std::vector<T>>(value);
  return held ? std::span<const T>(*held) : std::span<const T>();
}

Ref<Texture> ReadTexture(const Json& json) {
  if (json.IsNull()) return nullptr;
  if (!json.AsText().starts_with('@')) json.FailExpecting("a texture such as \"@textures/a.png\"");
  // "@textures/a.png" loads "textures/a.png".
  return Content::Load<Texture>(json.AsText().substr(1));
}

TextureBinding ReadBinding(const Json& json) {
  TextureBinding binding;
  for (const auto& [name, value] : json.AsObject()) {
    if (name == "texture") {
      binding.texture = ReadTexture(value);
    } else if (name == "scale") {
      ReadJson(value, binding.scale);
    } else if (name == "offset") {
      ReadJson(value, binding.offset);
    } else {
      Fail("a texture has \"texture\", \"scale\" and \"offset\", but no \"{}\"", name);
    }
  }
  return binding;
}

Vec4 ReadVector(const Json& json) {
  const std::vector<Json>& numbers = json.AsList();
  if (numbers.size() < 2 || numbers.size() > 4) json.FailExpecting("2 to 4 numbers");
  // Numbers left out are zero, except the fourth of three: [1, 2] becomes (1, 2, 0, 0), and [1,
  // 0.5, 0] becomes (1, 0.5, 0, 1).
  Vec4 vector(0.0f, 0.0f, 0.0f, numbers.size() == 3 ? 1.0f : 0.0f);  // three make an opaque colour
  for (size_t i = 0; i < numbers.size(); ++i) vector[static_cast<int>(i)] = numbers[i].AsFloat();
  return vector;
}

// The form of the JSON picks the type. Text that starts with '#' is a colour; other text, and
// null, go to `ReadTexture`.
ShaderValue ReadValue(const Json& json) {
  // Whole numbers become floats too; `GetInt` converts them back.
  if (json.IsNumber()) return json.AsFloat();
  if (json.IsList()) return ReadVector(json);
  if (json.IsObject()) return ReadBinding(json);
  if (json.IsText() && json.AsText().starts_with('#')) {
    Color color;
    ReadJson(json, color);
    return color.ToVec4();
  }
  return TextureBinding{ReadTexture(json)};
}

}  // namespace

// Gives equal names the same index. Indices follow the order of first use, which can differ
// between runs, so `WriteJson` stores the name.
PropertyId::PropertyId(std::string_view name) {
  auto& [names, indices] = Immortal<PropertyNames>();
  auto found = indices.find(name);
  if (found == indices.end()) {
    // Taken before the name is added, so it is the place the name will have.
    const int next = static_cast<int>(names.size());
    // The key is a view of the stored copy, because the text behind `name` may be gone after this
    // call.
    found = indices.emplace(names.emplace_back(name), next).first;
  }
  index = found->second;
}

const std::string& PropertyId::GetName() const { return Immortal<PropertyNames>().names[index]; }

void ReadJson(const Json& json, PropertyId& id) { id = json.AsText(); }
Json WriteJson(const PropertyId& id) { return id.GetName(); }

void ReadJson(const Json& json, ShaderValueTable& table) {
  table.entries.clear();
  for (const auto& [name, value] : json.AsObject())
    table.entries.push_back({name, ReadValue(value)});
}

// Only what has a form as text: numbers and vectors.
Json WriteJson(const ShaderValueTable& table) {
  Json json = Json::Object();
  for (const auto& [id, value] : table.entries) {
    if (const auto* number = std::get_if<float>(&value)) json.Append(id.GetName(), *number);
    if (const auto* integer = std::get_if<int>(&value)) json.Append(id.GetName(), *integer);
    if (const auto* vector = std::get_if<Vec4>(&value)) {
      Json list = Json::List();
      // All four are written, so reading them back never meets the rule for three numbers.
      for (int axis = 0; axis < 4; ++axis) list.Append((*vector)[axis]);
      json.Append(id.GetName(), std::move(list));
    }
  }
  return json;
}

// The pointer is valid until an entry is added or removed.
const ShaderValue* ShaderValues::FindValue(PropertyId id) const {
  for (const auto& entry : values.entries) {
    if (entry.id == id) return &entry.value;
  }
  return nullptr;
}

// Gives the stored value to write to, as a `T`. The reference is good only until the list next
// changes.
template <class T>
T& ShaderValues::Edit(PropertyId id) {
  // Rises with each edit, even one that writes the same value again.
  ++revision;
  auto* value = const_cast<ShaderValue*>(FindValue(id));
  if (!value) value = &values.entries.emplace_back(ShaderValueTable::Entry{id}).value;
  if constexpr (std::is_same_v<T, ShaderValue>) {
    return *value;
  } else {
    // A value that is a `T` already is kept, so that setting a texture leaves its scale and offset
    // alone. One of another type is replaced by a fresh `T`.
    return std::holds_alternative<T>(*value) ? std::get<T>(*value) : value->emplace<T>();
  }
}

float ShaderValues::GetFloat(PropertyId id) const {
  const ShaderValue* value = FindValue(id);
  // An integer is converted; any other type, or no value, gives 0.
  return ValueOr(value, static_cast<float>(ValueOr<int>(value)));
}

int ShaderValues::GetInt(PropertyId id) const {
  const ShaderValue* value = FindValue(id);
  // A stored 2.9 gives 2.
  return ValueOr(value, Math::TruncateToInt(ValueOr<float>(value)));
}

Vec4 ShaderValues::GetVector(PropertyId id) const { return ValueOr<Vec4>(FindValue(id)); }

Ref<Texture> ShaderValues::GetTexture(PropertyId id) const {
  return ValueOr<TextureBinding>(FindValue(id)).texture;
}

Vec2 ShaderValues::GetTextureOffset(PropertyId id) const {
  return ValueOr<TextureBinding>(FindValue(id)).offset;
}

Ref<GpuBuffer> ShaderValues::GetBuffer(PropertyId id) const {
  return ValueOr<Ref<GpuBuffer>>(FindValue(id));
}

std::span<const float> ShaderValues::GetFloatArray(PropertyId id) const {
  return ArrayOf<float>(FindValue(id));
}

std::span<const Mat4> ShaderValues::GetMatrixArray(PropertyId id) const {
  return ArrayOf<Mat4>(FindValue(id));
}

void ShaderValues::SetFloat(PropertyId id, float value) { Edit<float>(id) = value; }
void ShaderValues::SetInt(PropertyId id, int value) { Edit<int>(id) = value; }
void ShaderValues::SetVector(PropertyId id, Vec4 value) { Edit<Vec4>(id) = value; }
void ShaderValues::SetMatrix(PropertyId id, const Mat4& value) { Edit<Mat4>(id) = value; }

void ShaderValues::SetTexture(PropertyId id, Ref<Texture> texture) {
  Edit<TextureBinding>(id).texture = texture;
}

void ShaderValues::SetTextureOffset(PropertyId id, Vec2 offset) {
  Edit<TextureBinding>(id).offset = offset;
}

void ShaderValues::SetBuffer(PropertyId id, Ref<GpuBuffer> buffer) {
  Edit<Ref<GpuBuffer>>(id) = buffer;
}

void ShaderValues::SetFloatArray(PropertyId id, std::span<const float> array) {
  // Reuses the room of an array already held. `array` must not be a view of that same array, since
  // `assign` cannot take a vector's own elements.
  Edit<std::vector<float>>(id).assign(array.begin(), array.end());
}

void ShaderValues::SetVectorArray(PropertyId id, std::span<const Vec4> array) {
  Edit<std::vector<Vec4>>(id).assign(array.begin(), array.end());
}

void ShaderValues::SetMatrixArray(PropertyId id, std::span<const Mat4> array) {
  Edit<std::vector<Mat4>>(id).assign(array.begin(), array.end());
}

void ShaderValues::SetValue(PropertyId id, ShaderValue value) {
  // Replaces the value whole, whatever type it had.
  Edit<ShaderValue>(id) = std::move(value);
}

void ShaderValues::RemoveValue(PropertyId id) {
  // Rises even when there is nothing to remove.
  ++revision;
  std::erase_if(values.entries, [id](const auto& entry) { return entry.id == id; });
}

void ShaderValues::ClearValues() {
  ++revision;
  values.entries.clear();
}

bool KeywordSet::Contains(std::string_view keyword) const {
  // Relies on the sorted order that `Set` and `SetAll` keep.
  return std::binary_search(keywords.begin(), keywords.end(), keyword);
}

// Returns whether the set changed.
bool KeywordSet::Set(std::string_view keyword, bool enabled) {
  // Either the keyword itself or the place where it belongs: adding "B" to {"A", "C"} finds "C"
  // and inserts before it.
  const auto place = std::lower_bound(keywords.begin(), keywords.end(), keyword);
  if ((place != keywords.end() && *place == keyword) == enabled) return false;
  if (enabled) {
    keywords.emplace(place, keyword);
  } else {
    keywords.erase(place);
  }
  return true;
}

void KeywordSet::SetAll(std::vector<std::string> newKeywords) {
  keywords = std::move(newKeywords);
  std::sort(keywords.begin(), keywords.end());
  // `std::unique` drops only equal neighbours, hence the sort before it.
  keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
}

void ReadJson(const Json& json, KeywordSet& set) {
  set = {};
  for (const Json& keyword : json.AsList()) set.Set(keyword.AsText(), true);
}

Json WriteJson(const KeywordSet& set) {
  Json json = Json::List();
  for (const std::string& keyword : set.GetAll()) json.Append(keyword);
  return json;
}

ShaderGlobals& ShaderGlobals::Get() { return Immortal<ShaderGlobals>(); }

Mat4 ShaderGlobals::GetSpaceTransform(int index) const {
  // Static, so that the name is looked up only once.
  static const PropertyId kSpaceTransforms("_SpaceTransforms");
  if (index <= 0) return {};
  const std::span<const Mat4> spaces = GetMatrixArray(kSpaceTransforms);
  // An index past the end gives the default matrix, as 0 does, so this also works while no array
  // is set.
  return index < std::ssize(spaces) ? spaces[index] : Mat4();
}

}  // namespace vp
