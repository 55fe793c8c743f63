/*
 * Copies values by walking their descriptions, recursing through records, lists and the arguments
 * of wired calls. Object references and call targets pass through `remap`, so whoever makes the
 * copier decides where they lead; the free functions at the end keep them as they are.
 */
#include "engine/content/value_copier.h"

namespace vp {
namespace {

constexpr auto kKeepTarget = [](Ref<Object> target) { return target; };

}  // namespace

void ValueCopier::Copy(const ValueType& type, const void* from, void* to) const {
  using Kind = ValueType::Kind;
  switch (type.kind) {
    case Kind::Plain:
      type.assign(to, from);
      break;
    case Kind::Enum:
      std::memcpy(to, from, type.size);
      break;
    case Kind::Reference:
      *static_cast<RefBase*>(to) = remap(static_cast<const RefBase*>(from)->GetObject());
      break;
    case Kind::Event: {
      std::vector<WiredCall> calls;
      for (const WiredCall& call : static_cast<const EventBase*>(from)->GetWiredCalls()) {
        calls.push_back(CopyCall(call));
      }
      static_cast<EventBase*>(to)->SetWiredCalls(std::move(calls));
      break;
    }
    case Kind::Record:
      CopyRecord(RecordView::Of(type, from), RecordView::Of(type, to));
      break;
    case Kind::Shared:
      if (const RecordView source = RecordView::Of(type, from); source.address) {
        // The copy gets its own record of the source's actual class, so it shares nothing with the
        // source and keeps the fields of a derived class.
        CopyRecord(source, RecordView::Emplace(type, to, *source.info));
      } else {
        type.setShared(to, nullptr, nullptr);
      }
      break;
    case Kind::List:
    case Kind::Optional:
      // The target needs its elements before `getElement` can reach them; an optional is handled
      // as a list of none or one.
      type.reset(to, type.getCount(from));
      for (size_t i = 0; i < type.getCount(from); ++i) {
        Copy(*type.element, type.getElement(from, i), type.getElement(to, i));
      }
      break;
  }
}

void ValueCopier::CopyFields(const Object& from, Object& to) const {
  // Climbs from the source's class to the nearest one that the target also has. With two classes
  // derived from the same base, just the fields described for that base are copied.
  const ClassInfo* shared = &from.GetClass();
  while (!to.GetClass().IsA(*shared)) shared = shared->GetBase();
  CopyRecord({shared, shared->AddressOf(const_cast<Object&>(from))},
             {shared, shared->AddressOf(to)});
}

// Offsets from the source's class are applied to both records, so both views must be of the same
// class.
void ValueCopier::CopyRecord(RecordView from, RecordView to) const {
  for (const FieldInfo& field : from.info->GetFields()) {
    Copy(*field.type, from.At(field.offset), to.At(field.offset));
  }
}

WiredCall ValueCopier::CopyCall(const WiredCall& call) const {
  WiredCall copy{remap(call.target), call.operation, {}};
  for (size_t i = 0; i < call.arguments.size(); ++i) {
    const ParameterInfo& parameter = call.operation->parameters[i];
    // Each argument gets new storage, so changing the copy's arguments leaves the original call
    // alone. References among them are remapped like any other value.
    copy.arguments.push_back(parameter.makeStored());
    Copy(*parameter.storedType, call.arguments[i].get(), copy.arguments[i].get());
  }
  return copy;
}

void CopyFields(const Object& from, Object& to) {
  // Copying an object onto itself would reset its lists before their elements were read.
  if (&from != &to) ValueCopier(kKeepTarget).CopyFields(from, to);
}

void detail::CopyRecord(const ValueType& type, const void* from, void* to) {
  ValueCopier(kKeepTarget).Copy(type, from, to);
}

}  // namespace vp
