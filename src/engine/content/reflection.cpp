/*
 * Turns described values into JSON and looks up fields, readouts and operations by name. `Write`
 * and `WriteFields` call each other down through nested records and lists to build a value for
 * either audience. `WriteSavedText` and `WriteSavedFieldsText` take the same walk but append text,
 * so a change to the saved form has to be made in both pairs. `FindField` and `ReadMember` split
 * dotted paths with the same helpers, the first ending at a live value and the second at a JSON
 * copy. A `WiredCall` is bound once and can then be invoked repeatedly.
 */
#include "engine/content/reflection.h"

#include <charconv>

#include "engine/content/describe.h"
#include "engine/content/json_text.h"
#include "engine/content/value_reader.h"
#include "engine/scene/scene_object.h"

namespace vp {
namespace {

using Kind = ValueType::Kind;

/// Save files have numbers for enumerations and no null; people get names.
enum class Audience { SaveFile, People };

Json Write(const ValueType& type, const void* value, Audience audience);

// `declared` is the class that the type alone promises. A record behind a shared pointer may be of
// a derived class; its name then goes first as "class", which is what the extra place in `Reserve`
// is for.
Json WriteFields(RecordView record, const ClassInfo& declared, Audience audience) {
  Json json = Json::Object();
  json.Reserve(record.info->GetFields().size() + 1);
  if (record.info != &declared) json.Append("class", std::string(record.info->GetName()));
  for (const FieldInfo& field : record.info->GetFields()) {
    Json member = Write(*field.type, record.At(field.offset), audience);
    // Only members are left out: a null inside a list is still appended, so the elements after it
    // keep their indices.
    if (member.IsNull() && audience == Audience::SaveFile) continue;
    json.Append(std::string(field.name), std::move(member));
  }
  return json;
}

Json Write(const ValueType& type, const void* value, Audience audience) {
  const bool isForPeople = audience == Audience::People;
  switch (type.kind) {
    case Kind::Plain:
      return type.write(value);
    case Kind::Enum:
      // An enumeration without a table of names gives its number to people as well.
      if (isForPeople && type.getEnumTable)
        return type.getEnumTable().NameOf(LoadEnum(type, value));
      return LoadEnum(type, value);
    case Kind::Reference: {
      const Object* target = static_cast<const RefBase*>(value)->GetObject();
      // For a save file this is null whatever the target, so `WriteFields` drops a member that is
      // a reference.
      return isForPeople && target ? Json(target->GetLabel()) : Json();
    }
    case Kind::Event:
      return {};
    case Kind::Record:
    case Kind::Shared: {
      RecordView record = RecordView::Of(type, value);
      if (!record.address && isForPeople) return {};
      // A save file gets an empty pointer as a new record with its starting values. `blank` must
      // live until `WriteFields` returns, because `record.address` points into what it owns.
      const std::shared_ptr<void> blank = record.address ? nullptr : record.info->CreateRecord();
      if (blank) record.address = blank.get();
      return WriteFields(record, type.getClass(), audience);
    }
    case Kind::List: {
      Json json = Json::List();
      json.Reserve(type.getCount(value));
      for (size_t i = 0; i < type.getCount(value); ++i) {
        json.Append(Write(*type.element, type.getElement(value, i), audience));
      }
      return json;
    }
    case Kind::Optional:
      // An optional counts as a list of none or one, and a present value is written bare, without
      // brackets.
      if (type.getCount(value) == 0) return {};
      return Write(*type.element, type.getElement(value, 0), audience);
  }
  return {};
}

/// The saved form's text straight into `out`, as `Write` for a save file and `Json::WriteText`
/// would give it, without building the value first: a save is written again and again.
void WriteSavedText(const ValueType& type, const void* value, std::string& out);

void WriteSavedFieldsText(RecordView record, const ClassInfo& declared, std::string& out) {
  out += '{';
  bool isFirst = true;
  const auto beginMember = [&](std::string_view name) {
    if (!isFirst) out += ',';
    isFirst = false;
    json_text::WriteQuoted(name, out);
    out += ':';
  };
  if (record.info != &declared) {
    beginMember("class");
    json_text::WriteQuoted(record.info->GetName(), out);
  }
  for (const FieldInfo& field : record.info->GetFields()) {
    // Whether a member has a value shows only once it is written, so its start is kept for taking
    // it back. After `{"a":1`, an empty `b` makes `{"a":1,"b":null`, which is cut back to
    // `{"a":1`, comma included. `isFirst` is restored too, or the member after a dropped first one
    // would begin with a comma.
    const size_t memberStart = out.size();
    const bool wasFirst = isFirst;
    beginMember(field.name);
    const size_t valueStart = out.size();
    WriteSavedText(*field.type, record.At(field.offset), out);
    // A save file leaves out a member without a value, as `WriteFields` does.
    if (std::string_view(out).substr(valueStart) == "null") {
      out.resize(memberStart);
      isFirst = wasFirst;
    }
  }
  out += '}';
}

void WriteSavedText(const ValueType& type, const void* value, std::string& out) {
  switch (type.kind) {
    case Kind::Plain:
      // Numbers, truth values and the like build a value that takes nothing from the heap.
      if (!json_text::TryWritePlain(type, value, out)) type.write(value).WriteText(out);
      return;
    case Kind::Enum:
      fmt::format_to(std::back_inserter(out), "{}", LoadEnum(type, value));
      return;
    case Kind::Reference:
    case Kind::Event:
      out += "null";
      return;
    case Kind::Record:
    case Kind::Shared: {
      RecordView record = RecordView::Of(type, value);
      const std::shared_ptr<void> blank = record.address ? nullptr : record.info->CreateRecord();
      if (blank) record.address = blank.get();
      return WriteSavedFieldsText(record, type.getClass(), out);
    }
    case Kind::List:
      out += '[';
      for (size_t i = 0; i < type.getCount(value); ++i) {
        if (i > 0) out += ',';
        WriteSavedText(*type.element, type.getElement(value, i), out);
      }
      out += ']';
      return;
    case Kind::Optional:
      if (type.getCount(value) == 0) {
        out += "null";
        return;
      }
      return WriteSavedText(*type.element, type.getElement(value, 0), out);
  }
}

/// Takes the next name off a dotted path.
std::string_view TakeStep(std::string_view& path) {
  // "settings.speed" gives "settings" and leaves "speed". The last step has no dot after it, so
  // the minimum keeps the removal within the path and leaves it empty, which ends the callers'
  // loops.
  const std::string_view step = path.substr(0, path.find('.'));
  path.remove_prefix(std::min(step.size() + 1, path.size()));
  return step;
}

size_t ParseIndex(std::string_view step, size_t count) {
  // Starting at `count` makes a step that is no number fail the range check, since `from_chars`
  // leaves the index alone when it cannot parse. With 3 elements, "2" passes while "3" and "x"
  // both throw.
  size_t index = count;
  std::from_chars(step.data(), step.data() + step.size(), index);
  if (index >= count) Fail("there is no element {} among {}", step, count);
  return index;
}

ValuePointer FieldOf(RecordView record, std::string_view name) {
  // An empty shared pointer has a class but no address, so it is treated as having no fields
  // instead of being read through.
  const FieldInfo* field = record.address ? record.info->FindField(name) : nullptr;
  if (!field) Fail("{} has no field {}", record.info->GetName(), name);
  return {record.At(field->offset), field->type};
}

Ref<Component> FindComponentNamed(const SceneObject& object, std::string_view className) {
  const ClassInfo* info = ClassInfo::Find(className);
  for (Ref<Component> component : object.GetComponents()) {
    // A derived class matches its base's name too, and the first match in component order wins. An
    // unknown class name matches nothing, which lets `ReadMember` go on to the object's own
    // members.
    if (info && component->GetClass().IsA(*info)) return component;
  }
  return nullptr;
}

}  // namespace

WiredCall WiredCall::Bind(Object& target, std::string_view operation, const Json& arguments) {
  return ValueReader(ValueReader::UnknownMembers::Refuse)
      .BindCall(target, operation, arguments, nullptr);
}

void WiredCall::Invoke(void* const* eventArguments) const {
  Object* object = target.Get();
  if (!object) return;
  // The offset counts from the start of the most derived described class, so the object's address
  // has to come through `RecordView`.
  void* self = RecordView::Of(*object).At(operation->selfOffset);
  if (arguments.empty()) return operation->invoke(self, eventArguments);

  std::array<void*, 8> values;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const ParameterInfo& parameter = operation->parameters[i];
    // `at` throws for an argument beyond the eighth instead of writing past the array.
    values.at(i) = arguments[i].get();
    // A parameter that takes an object by reference is stored as a Ref.
    if (*parameter.storedType->id == *parameter.id) continue;
    // The operation expects the object itself here, not the `Ref` that stores it. The target may
    // have been destroyed since binding, so it is looked up at each call, and `cast` then gives
    // the pointer for the parameter's class.
    Object* argument = static_cast<const RefBase*>(values[i])->GetObject();
    if (!argument) Fail("its {} argument is gone", NameOfType(*parameter.id));
    values[i] = parameter.storedType->cast(*argument);
  }
  operation->invoke(self, values.data());
}

ValuePointer FindField(Object& object, std::string_view path) {
  ValuePointer value = FieldOf(RecordView::Of(object), TakeStep(path));
  // For "stops.2.height", `value` is first the list, then its element 2, then that element's
  // field. The walk enters records, shared records and lists; a step below any other kind, such as
  // a reference or an optional, throws.
  while (!path.empty()) {
    const ValueType& type = *value.type;
    const std::string_view step = TakeStep(path);
    if (type.kind == Kind::Record || type.kind == Kind::Shared) {
      value = FieldOf(RecordView::Of(type, value.address), step);
    } else if (type.kind == Kind::List) {
      const size_t index = ParseIndex(step, type.getCount(value.address));
      value = {type.getElement(value.address, index), type.element};
    } else {
      Fail("a {} has no field {}", NameOfType(*type.id), step);
    }
  }
  return value;
}

Json ReadMember(Object& object, std::string_view path) {
  const std::string_view name = TakeStep(path);
  // Components come before the object's own members, so a component's class name hides a field or
  // readout of the same name.
  if (const auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    if (const auto component = FindComponentNamed(*sceneObject, name)) {
      return ReadMember(*component, path);
    }
  }

  const RecordView record = RecordView::Of(object);
  Json json;
  if (const ReadoutInfo* readout = record.info->FindReadout(name)) {
    readout->read(record.At(readout->selfOffset), &json);
  } else {
    const ValuePointer field = FieldOf(record, name);
    json = Write(*field.type, field.address, Audience::People);
  }

  // The member is already JSON here, so the remaining steps go by the written form: "position.y"
  // writes the whole position and then picks `y`. A present optional was written bare, so a path
  // can lead into it, which `FindField` does not allow.
  while (!path.empty()) {
    const std::string_view step = TakeStep(path);
    const Json* part =
        json.IsList() ? &json.AsList()[ParseIndex(step, json.AsList().size())] : json.Find(step);
    if (!part) Fail("{} has no member {}", json.ToText(), step);
    json = *part;
  }
  return json;
}

Json detail::WriteRecord(const ValueType& type, const void* value) {
  return Write(type, value, Audience::SaveFile);
}

void detail::WriteRecordText(const ValueType& type, const void* value, std::string& out) {
  WriteSavedText(type, value, out);
}

// `result` must point to a living `Json`, since it is assigned to and not constructed.
void detail::WriteReadout(const ValueType& type, const void* value, void* result) {
  *static_cast<Json*>(result) = Write(type, value, Audience::People);
}

}  // namespace vp
