/*
 * Keeps the registry of described classes and builds each class's list of members. Constructing a
 * ClassInfo registers it by name and by type, without running its description. The first request
 * for its members goes through Described, which copies the base's members, moves their offsets and
 * then runs the class's own body. Offsets can then be added to the address that AddressOf gives.
 */
#include "engine/content/class_info.h"

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/base/immortal.h"

namespace vp {
namespace {

// The name keys are views that do not own their characters, so the names must live as long as the
// table.
struct ClassTable {
  std::unordered_map<std::string_view, const ClassInfo*> byName;
  std::unordered_map<std::type_index, const ClassInfo*> byType;
};

/// The last one, so that a class's own member hides that of its base.
template <class Members>
auto FindNamed(Members& members, std::string_view name) -> decltype(&members.back()) {
  for (auto member = members.rbegin(); member != members.rend(); ++member) {
    if (member->name == name) return &*member;
  }
  return nullptr;
}

}  // namespace

ClassInfo::ClassInfo(const Traits& classTraits) : traits(classTraits) {
  ClassTable& table = Immortal<ClassTable>();
  if (!table.byName.emplace(traits.name, this).second) {
    // Content finds classes by name, so a duplicate would make lookups ambiguous; the program
    // stops instead.
    Log::Error("Two classes are described as {}", traits.name);
    std::abort();
  }
  table.byType.emplace(*traits.id, this);
}

const ClassInfo* ClassInfo::Find(std::string_view name) {
  const auto& classes = Immortal<ClassTable>().byName;
  const auto found = classes.find(name);
  return found == classes.end() ? nullptr : found->second;
}

const ClassInfo* ClassInfo::Find(const std::type_info& id) {
  const auto& classes = Immortal<ClassTable>().byType;
  const auto found = classes.find(id);
  return found == classes.end() ? nullptr : found->second;
}

bool ClassInfo::IsA(const ClassInfo& base) const {
  // Compares addresses, which relies on one ClassInfo for each class. A class counts as its own
  // base.
  return this == &base || (GetBase() && GetBase()->IsA(base));
}

size_t ClassInfo::GetOffsetOf(const ClassInfo& base) const {
  if (this == &base) return 0;
  if (!GetBase()) Fail("the description of {} does not name its base", GetName());
  // Adds up the steps along the chain: a base at 16 whose own base lies at 8 within it gives 24.
  return traits.baseOffset + GetBase()->GetOffsetOf(base);
}

Ref<Object> ClassInfo::CreateObject() const {
  if (!traits.newObject) Fail("{} is not a class of which objects can be made", GetName());
  Object& object = *traits.newObject();
  Adopt(object, *this);
  return object;
}

std::shared_ptr<void> ClassInfo::CreateRecord() const {
  if (!traits.newRecord) Fail("{} is not a class of which records can be made", GetName());
  return traits.newRecord();
}

void* ClassInfo::AddressOf(Object& object) const {
  // The Object part need not lie at the start of the instance, so its offset is subtracted to get
  // there. The object must really be of this class.
  return reinterpret_cast<char*>(&object) - GetOffsetOf(ClassOf<Object>());
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
  return FindNamed(GetFields(), name);
}

const ReadoutInfo* ClassInfo::FindReadout(std::string_view name) const {
  return FindNamed(Described().readouts, name);
}

void ClassInfo::AddField(const char* name, const ValueType& type, size_t offset) {
  fields.push_back({name, &type, offset, {}});
}

void ClassInfo::AddMark(const char* field, const std::type_info& id,
                        std::shared_ptr<const void> data) {
  FieldInfo* marked = FindNamed(fields, field);
  // Searches only the fields listed so far, so a description must add a field before marking it.
  if (!marked) Fail("the description of {} marks {} before it lists it", GetName(), field);
  marked->marks.push_back({&id, std::move(data)});
}

void ClassInfo::AddOperation(const OperationInfo& operation) { operations.push_back(operation); }
void ClassInfo::AddReadout(const ReadoutInfo& readout) { readouts.push_back(readout); }

const ClassInfo& ClassInfo::Described() const {
  if (isDescribed) return *this;
  ClassInfo& self = const_cast<ClassInfo&>(*this);
  // Set before the work starts, so that a description body that asks for its own members returns
  // here at once instead of recursing.
  self.isDescribed = true;
  if (GetBase()) {
    const ClassInfo& base = GetBase()->Described();
    self.order = base.order;
    self.fields = base.fields;
    self.operations = base.operations;
    self.readouts = base.readouts;
    // The base's offsets count from the base's start. With the base at 16, its field at 8 becomes
    // 24 here.
    for (FieldInfo& field : self.fields) field.offset += traits.baseOffset;
    for (OperationInfo& operation : self.operations) operation.selfOffset += traits.baseOffset;
    for (ReadoutInfo& readout : self.readouts) readout.selfOffset += traits.baseOffset;
  }
  // Runs last, so own members follow the inherited ones, where FindNamed meets them first, and
  // SetOrder can replace the inherited order. Their offsets already count from this class and must
  // not be shifted.
  traits.describe(self);
  return self;
}

}  // namespace vp
