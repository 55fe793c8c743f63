/*
 * Turns JSON into values in memory, guided at run time by the ValueType that describes each of
 * them. Read switches on the kind and recurses through lists, optionals and records, while an
 * event's calls go through BindCall, which reads their stored arguments with Read again. Strict
 * reading stops at the first error, and the levels it passes on the way out add their member names
 * to the message. Salvaging walks records and lists of records itself and hands every other value
 * to Read. The choice to ignore unknown members also marks the reading of saves, which changes how
 * null shared records and references are treated.
 */
#include "engine/content/value_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content.h"
#include "engine/content/value_copier.h"
#include "engine/scene/scene_object.h"

namespace vp {
namespace {

int64_t ReadEnumMember(const ValueType& type, const Json& json) {
  // A number is taken as it stands, even when the enumeration has names, and is not checked
  // against its members.
  if (!json.IsText() || !type.getEnumTable) return json.AsInteger();
  const EnumTable& table = type.getEnumTable();
  const std::optional<int64_t> number = table.Parse(json.AsText());
  if (!number) json.FailExpecting(fmt::format("a member of {}", table.GetName()));
  return *number;
}

// The parameters must equal the event's leading arguments in type, without conversions, but may be
// fewer. An operation on (int) fits an event of (int, float), not one of (float, int).
bool TakesArgumentsOf(const OperationInfo& operation, const ValueType& event) {
  if (operation.parameters.size() > event.argumentIds.size()) return false;
  for (size_t i = 0; i < operation.parameters.size(); ++i) {
    // Compares the type_info objects, not their addresses, which may differ for one type across
    // shared libraries.
    if (*operation.parameters[i].id != *event.argumentIds[i]) return false;
  }
  return true;
}

bool IsRecord(const ValueType& type) {
  return type.kind == ValueType::Kind::Record || type.kind == ValueType::Kind::Shared;
}

// The outermost record has an empty path and adds no dot: "" and "SlotSaves" give "SlotSaves", and
// then "0" gives "SlotSaves.0".
std::string PathTo(const std::string& path, std::string_view step) {
  return path.empty() ? std::string(step) : fmt::format("{}.{}", path, step);
}

/// The object, and after a scene object its components.
std::vector<Ref<Object>> WithComponents(Object& object) {
  // The object comes first, so callers that stop at the first match prefer it to its components.
  std::vector<Ref<Object>> objects{object};
  if (const auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
    for (Ref<Component> component : sceneObject->GetComponents()) objects.push_back(component);
  }
  return objects;
}

/// The first number within that is not finite. JSON has no such numbers, so they come as texts.
const Json* FindNonFinite(const Json& json) {
  if (json.IsText()) {
    const std::string& text = json.AsText();
    return text == "NaN" || text == "Infinity" || text == "-Infinity" ? &json : nullptr;
  }
  if (json.IsNumber()) return std::isfinite(json.AsNumber()) ? nullptr : &json;
  if (json.IsList()) {
    for (const Json& element : json.AsList()) {
      if (const Json* found = FindNonFinite(element)) return found;
    }
  }
  if (json.IsObject()) {
    for (const Json::Member& member : json.AsObject()) {
      if (const Json* found = FindNonFinite(member.value)) return found;
    }
  }
  return nullptr;
}

/// Whether its JSON may hold texts, which are no numbers whatever they spell.
bool HoldsTexts(const ValueType& type) {
  // A string field may rightly contain "NaN", and a Json field may contain it at any depth, so the
  // finite check must pass over both.
  return *type.id == typeid(std::string) || *type.id == typeid(Json);
}

}  // namespace

// A dot joins a member to a path that has already begun, and a colon sets off the first plain
// error. "expected a number" becomes "height: expected a number", then "2.height: expected a
// number" one level up.
FieldError::FieldError(std::string_view member, const std::exception& cause)
    : Error(fmt::format("{}{}{}", member, dynamic_cast<const FieldError*>(&cause) ? "." : ": ",
                        cause.what())) {}

Ref<Object> NarrowTo(Object& object, void* (*cast)(Object&), const std::type_info& id) {
  for (Ref<Object> candidate : WithComponents(object)) {
    // The cast serves only as a test here; the result is the candidate itself, not the pointer
    // that the cast gives.
    if (cast(*candidate)) return candidate;
  }
  Fail("{} is no {} and has none", object.GetLabel(), NameOfType(id));
}

void ValueReader::Read(const ValueType& type, void* value, const Json& json) {
  using Kind = ValueType::Kind;
  switch (type.kind) {
    case Kind::Plain:
      // The value is read before the check, so a refused number may already have been stored when
      // the error is thrown.
      type.read(json, value);
      if (numbers == Numbers::Finite && !HoldsTexts(type)) {
        if (const Json* number = FindNonFinite(json)) number->FailExpecting("a finite number");
      }
      break;
    case Kind::Enum:
      ReadEnum(type, value, json);
      break;
    case Kind::Reference:
      *static_cast<RefBase*>(value) = ReadReference(type, json);
      break;
    case Kind::Event: {
      // A lone call may stand without a list around it. The calls are gathered first and set
      // together, so if one fails, the event keeps those it had.
      std::vector<WiredCall> calls;
      for (const Json& call : json.IsList() ? std::span(json.AsList()) : std::span(&json, 1)) {
        calls.push_back(ReadCall(type, call));
      }
      static_cast<EventBase*>(value)->SetWiredCalls(std::move(calls));
      break;
    }
    case Kind::Record:
      ReadRecord(RecordView::Of(type, value), json);
      break;
    case Kind::Shared:
      ReadShared(type, value, json);
      break;
    case Kind::List:
      ReadList(type, value, json);
      break;
    case Kind::Optional:
      // The element must exist before getElement may be called, so reset creates a default one for
      // Read to fill. Null leaves the optional empty.
      type.reset(value, json.IsNull() ? 0 : 1);
      if (!json.IsNull()) Read(*type.element, type.getElement(value, 0), json);
      break;
  }
}

void ValueReader::ReadField(RecordView record, const Json::Member& member) {
  // ReadClass deals with this member when a class is chosen, so it must not be reported as an
  // unknown field.
  if (member.name == "class") return;
  try {
    if (const FieldInfo* field = record.info->FindField(member.name)) {
      Read(*field->type, record.At(field->offset), member.value);
    } else if (unknown == UnknownMembers::Refuse) {
      // Thrown within the try block, so this error gets the member's name in front like the
      // others.
      Fail("{} has no such field", record.info->GetName());
    }
  } catch (const Error& error) {
    throw FieldError(member.name, error);
  }
}

void ValueReader::ReadEnum(const ValueType& type, void* value, const Json& json) {
  int64_t number = 0;
  // A list combines its members as bits: members worth 1 and 4 give 5, and an empty list gives 0.
  // A single value needs no list.
  for (const Json& member : json.IsList() ? std::span(json.AsList()) : std::span(&json, 1)) {
    number |= ReadEnumMember(type, member);
  }
  StoreEnum(type, value, number);
}

Ref<Object> ValueReader::ReadReference(const ValueType& type, const Json& json) {
  if (json.IsNull()) return nullptr;
  // An object is made in place, with the reference's own target class as the fallback when it
  // names none. What comes back may be a scene object where a component is wanted, which NarrowTo
  // settles.
  const Ref<Object> object =
      json.IsObject() ? MakeInline(ReadClass(json, ClassInfo::Find(*type.targetId)), json)
                      : Resolve(json.AsText());
  return NarrowTo(*object, type.cast, *type.targetId);
}

void ValueReader::ReadRecord(RecordView record, const Json& json) {
  // Fields that the JSON does not mention are left untouched, so the values already in the record
  // act as defaults.
  for (const Json::Member& member : json.AsObject()) ReadField(record, member);
}

void ValueReader::ReadSalvaging(const ValueType& type, void* value, const Json& json,
                                std::vector<std::string>& damaged) {
  // Called for its error alone: JSON that is no object throws here, before the value is touched.
  json.AsObject();
  SalvageRecord(type, value, json, "", damaged);
}

void ValueReader::SalvageRecord(const ValueType& type, void* value, const Json& json,
                                const std::string& path, std::vector<std::string>& damaged) {
  RecordView record = RecordView::Of(type, value);
  if (type.kind == ValueType::Kind::Shared) {
    // This stands outside the try block below, so a class that cannot be found fails the record as
    // a whole, and an enclosing record reports it as one damaged member.
    const ClassInfo& info = ReadClass(json, record.info);
    if (!record.address || record.info != &info) record = RecordView::Emplace(type, value, info);
  }
  std::shared_ptr<void> blank;  // made for the first member that cannot be read
  for (const Json::Member& member : json.AsObject()) {
    const FieldInfo* field = member.name == "class" ? nullptr : record.info->FindField(member.name);
    // Unknown members are skipped silently and do not count as damage.
    if (!field) continue;
    const std::string memberPath = PathTo(path, member.name);
    try {
      SalvageValue(*field->type, record.At(field->offset), member.value, memberPath, damaged);
    } catch (const Error& error) {
      damaged.push_back(fmt::format("{}: {}", memberPath, error.what()));
      // One blank record serves all failed members. It has the class of the record being read, so
      // the field offsets hold for both.
      if (!blank) blank = record.info->CreateRecord();
      const RecordView fresh{record.info, blank.get()};
      // The failed read may have changed part of the field, so the default is copied over it.
      // References pass through unchanged.
      ValueCopier([](Ref<Object> target) {
        return target;
      }).Copy(*field->type, fresh.At(field->offset), record.At(field->offset));
    }
  }
}

void ValueReader::SalvageValue(const ValueType& type, void* value, const Json& json,
                               const std::string& path, std::vector<std::string>& damaged) {
  if (IsRecord(type) && json.IsObject()) return SalvageRecord(type, value, json, path, damaged);
  // Other kinds, such as an optional or a list of numbers, are read strictly, so one bad element
  // costs the whole member.
  if (type.kind != ValueType::Kind::List || !json.IsList() || !IsRecord(*type.element)) {
    return Read(type, value, json);
  }
  const std::vector<Json>& elements = json.AsList();
  // Only a fixed array can refuse the count, and getCount then gives its size: five elements for
  // an array of four report "at most 4 elements".
  if (!type.reset(value, elements.size())) {
    json.FailExpecting(fmt::format("at most {} elements", type.getCount(value)));
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    // An element that is no record at all costs the whole list.
    if (!elements[i].IsObject()) elements[i].FailExpecting("an object");
    SalvageRecord(*type.element, type.getElement(value, i), elements[i],
                  PathTo(path, std::to_string(i)), damaged);
  }
}

void ValueReader::ReadShared(const ValueType& type, void* value, const Json& json) {
  // Saves hold no null, and their readers expect a record wherever the default has one.
  if (json.IsNull() && unknown == UnknownMembers::Refuse) {
    return type.setShared(value, nullptr, nullptr);
  }
  RecordView record = RecordView::Of(type, value);
  const ClassInfo& info = ReadClass(json, record.info);
  // A record that already has the wanted class is kept, so members missing from the JSON keep
  // their values. Otherwise a new one takes its place.
  if (!record.address || record.info != &info) record = RecordView::Emplace(type, value, info);
  ReadRecord(record, json);
}

void ValueReader::ReadList(const ValueType& type, void* value, const Json& json) {
  const std::vector<Json>& elements = json.AsList();
  // This must come before any getElement, as it makes room for the elements. A vector gets all new
  // ones, while an array keeps those past the end of the JSON.
  if (!type.reset(value, elements.size())) {
    json.FailExpecting(fmt::format("at most {} elements", type.getCount(value)));
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    try {
      Read(*type.element, type.getElement(value, i), elements[i]);
    } catch (const Error& error) {
      throw FieldError(std::to_string(i), error);
    }
  }
}

WiredCall ValueReader::ReadCall(const ValueType& event, const Json& json) {
  const Json* target = json.Find("target");
  const Json* call = json.Find("call");
  const Json* with = json.Find("with");
  // Counting the members catches strangers whatever the reader does with unknown ones: "call" and
  // "with" make two, so a third member under another name is refused.
  if (!call || json.AsObject().size() != 1u + !!target + !!with) {
    json.FailExpecting("\"call\", and perhaps \"target\" and \"with\"");
  }
  // Without a target the call goes to ".", which Resolve in this class refuses, so such calls need
  // a reader that overrides it.
  return BindCall(*Resolve(target ? target->AsText() : "."), call->AsText(), with ? *with : Json(),
                  &event);
}

WiredCall ValueReader::BindCall(Object& target, std::string_view operation, const Json& arguments,
                                const ValueType* event) {
  const size_t dot = operation.find('.');
  // Without a dot, npos + 1 wraps to 0 and the name is the whole text. "Light.SetEnabled" gives
  // the class "Light" and the name "SetEnabled".
  const std::string_view name = operation.substr(dot + 1);
  // A class that is not found leaves this null, which skips every candidate and ends in the
  // complaint below.
  const ClassInfo* wanted =
      dot == operation.npos ? &ClassOf<Object>() : ClassInfo::Find(operation.substr(0, dot));

  // The first operation that binds wins. Each one of that name that fails replaces this text, so
  // the error thrown tells of the last attempt.
  std::string complaint = fmt::format("{} has no operation {}", target.GetLabel(), operation);
  for (Ref<Object> candidate : WithComponents(target)) {
    if (!wanted || !candidate->GetClass().IsA(*wanted)) continue;
    // The transform comes first on every object, but is seldom what "SetEnabled" means.
    if (dot == operation.npos && name == "SetEnabled" && candidate.As<Transform>()) continue;
    for (const OperationInfo& info : candidate->GetClass().GetOperations()) {
      if (info.name != name) continue;
      try {
        return BindOperation(*candidate, info, arguments, event);
      } catch (const Error& error) {
        complaint = fmt::format("{}: {}", operation, error.what());
      }
    }
  }
  throw Error(complaint);
}

WiredCall ValueReader::BindOperation(Object& target, const OperationInfo& operation,
                                     const Json& arguments, const ValueType* event) {
  WiredCall call{target, &operation, {}};
  const size_t count = operation.parameters.size();
  if (arguments.IsNull()) {
    // The call is returned without stored arguments when there is nothing to store or the event's
    // own will do.
    if (count == 0 || (event && TakesArgumentsOf(operation, *event))) return call;
    Fail("needs {} argument(s) in \"with\"", count);
  }

  // A single parameter takes the value whole, so a list parameter is written [1, 2] and not [[1,
  // 2]]. With no parameters this still yields one value, which the count check then refuses.
  const auto values = count > 1 ? std::span(arguments.AsList()) : std::span(&arguments, 1);
  if (values.size() != count) arguments.FailExpecting(fmt::format("{} argument(s)", count));
  for (size_t i = 0; i < count; ++i) {
    const ParameterInfo& parameter = operation.parameters[i];
    if (!parameter.storedType) Fail("content cannot give a {}", NameOfType(*parameter.id));
    // The storage joins the call before it is filled, so Read writes straight into what the call
    // holds.
    call.arguments.push_back(parameter.makeStored());
    Read(*parameter.storedType, call.arguments.back().get(), values[i]);
  }
  return call;
}

Ref<Object> ValueReader::Resolve(const std::string& reference) {
  // A save file names no objects, whatever it holds.
  if (unknown == UnknownMembers::Ignore || !reference.starts_with('@')) {
    Fail("\"{}\" names nothing that can be reached from here", reference);
  }
  return Content::LoadObject(reference.substr(1));
}

Ref<Object> ValueReader::MakeInline(const ClassInfo& info, const Json&) {
  Fail("a {} cannot be written out here", info.GetName());
}

const ClassInfo& ValueReader::ReadClass(const Json& json, const ClassInfo* fallback) {
  const Json* name = json.Find("class");
  const ClassInfo* info = name ? ClassInfo::Find(name->AsText()) : fallback;
  // A wrong name is an error even where a fallback exists; the fallback stands in only for a
  // missing "class".
  if (!info && name) Fail("there is no class {}", name->AsText());
  if (!info) Fail("\"class\" is missing");
  return *info;
}

void detail::ReadRecord(const ValueType& type, void* value, const Json& json) {
  // Numbers are left at Any here, so this reader makes no finite check of its own.
  ValueReader(ValueReader::UnknownMembers::Ignore).Read(type, value, json);
}

void detail::ReadRecordSalvaging(const ValueType& type, void* value, const Json& json,
                                 std::vector<std::string>& damaged) {
  ValueReader(ValueReader::UnknownMembers::Ignore).ReadSalvaging(type, value, json, damaged);
}

}  // namespace vp
