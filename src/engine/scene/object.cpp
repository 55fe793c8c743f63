#include "engine/scene/object.h"

#include "engine/base/immortal.h"
#include "engine/content/describe.h"
#include "engine/scene/asset.h"
#include "engine/scene/kernel.h"

namespace vp {

VP_DESCRIBE(Object) {}

VP_DESCRIBE(Asset, Object) { VP_FIELDS(name); }

namespace {

struct ObjectTable {
  std::vector<detail::ObjectSlot> slots{{nullptr, 0}};
  std::vector<uint32_t> freeSlots;
  std::vector<Object*> retired;
  int lastInstanceId = 0;
};

// Lets a Ref be tested before the first object exists.
constinit detail::ObjectSlot emptySlot{nullptr, 0};

}  // namespace

constinit detail::ObjectSlot* detail::objectSlots = &emptySlot;

void detail::ThrowAbsent(const char* accessor, bool wasSet) {
  // The accessor's signature ends in "[T = vp::Hatch]".
  std::string_view type = accessor;
  type = type.substr(type.rfind("T = ") + 4);
  type.remove_suffix(1);
  if (type.starts_with("vp::")) type.remove_prefix(4);
  if (wasSet) Fail("used a {} that has been destroyed", type);
  Fail("used a reference to a {} that is not set", type);
}

Object::Object() {
  ObjectTable& table = Immortal<ObjectTable>();
  if (table.freeSlots.empty()) {
    table.freeSlots.push_back(table.slots.size());
    table.slots.push_back({nullptr, 1});
    detail::objectSlots = table.slots.data();
    // Room for every slot to be freed and every object retired, taken as the table grows, so that
    // destroying takes nothing from the heap.
    table.freeSlots.reserve(table.slots.capacity());
    table.retired.reserve(table.slots.capacity());
  }
  slot = table.freeSlots.back();
  table.freeSlots.pop_back();
  table.slots[slot].object = this;
  generation = table.slots[slot].generation;
  instanceId = ++table.lastInstanceId;
}

Object::~Object() {
  // Still alive only when a derived constructor threw.
  if (isAlive) detail::objectSlots[slot] = {nullptr, generation + 1};
}

std::string Object::GetLabel() const { return fmt::format("{} ({})", GetName(), GetClassName()); }

std::string_view Object::GetClassName() const { return classInfo->GetName(); }

void Adopt(Object& object, const ClassInfo& classInfo) { object.classInfo = &classInfo; }

void Kernel::Retire(Object& object) {
  if (!object.isAlive) return;
  ObjectTable& table = Immortal<ObjectTable>();
  object.isAlive = false;
  table.slots[object.slot] = {nullptr, object.generation + 1};
  table.freeSlots.push_back(object.slot);
  table.retired.push_back(&object);
}

void Kernel::FreeRetired() {
  // By index: a destructor may retire more.
  std::vector<Object*>& retired = Immortal<ObjectTable>().retired;
  size_t kept = 0;
  for (size_t i = 0; i < retired.size(); ++i) {
    Object* object = retired[i];
    if (object->pinCount > 0) {
      retired[kept++] = object;
    } else {
      delete object;
    }
  }
  retired.resize(kept);
}

int CountLiveObjects() {
  const ObjectTable& table = Immortal<ObjectTable>();
  return static_cast<int>(table.slots.size() - table.freeSlots.size()) - 1;
}

void LogException(const Object* object, std::string_view activity) {
  const std::string where =
      object ? fmt::format("{}, {}", object->GetLabel(), activity) : std::string(activity);
  try {
    throw;
  } catch (const std::exception& exception) {
    Log::Error("{}: {}", where, exception.what());
  } catch (...) {
    Log::Error("{}: unknown exception", where);
  }
}

}  // namespace vp
