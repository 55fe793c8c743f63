#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/base/log.h"

namespace vp {

class ClassInfo;
template <class T>
class ClassBuilder;

/// Declares, inside a class or record, that its .cpp file has a `VP_DESCRIBE` (see describe.h).
#define VP_DESCRIBED(Class)                                   \
  friend const ::vp::ClassInfo& DescribedClass(const Class*); \
  friend void DescribeClass(::vp::ClassBuilder<Class>&)

/// The description of `T`, or of its nearest described base.
template <class T>
const ClassInfo& ClassOf() {
  return DescribedClass(static_cast<const T*>(nullptr));
}

/// The base of everything that the engine owns: scenes, scene objects, components and assets. Keep
/// one through a `Ref`; make one with `Create`, `AddComponent` or `Instantiate`.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// A component has the name of its scene object.
  virtual const std::string& GetName() const = 0;
  /// Says which object this is in an error line.
  virtual std::string GetLabel() const;

  const ClassInfo& GetClass() const { return *classInfo; }
  /// The name that `VP_DESCRIBE` gave the class.
  std::string_view GetClassName() const;
  /// Never reused within a run, and the same from run to run.
  int GetInstanceId() const { return instanceId; }
  /// False once destroyed. Only code that pins the memory, such as a routine, can still ask.
  bool IsAlive() const { return isAlive; }

  /// Runs once all content fields are set, after a load or a copy and before any wake, also on
  /// templates and under `--check`. The place to derive data and to `Fail` on a bad set-up.
  virtual void WhenLoaded() {}
  /// Runs after an animation wrote described fields directly.
  virtual void WhenFieldsChanged() {}

 protected:
  Object();
  virtual ~Object();

 private:
  VP_DESCRIBED(Object);
  friend class RefBase;
  friend class ObjectPin;
  friend struct Kernel;
  friend void Adopt(Object&, const ClassInfo&);

  const ClassInfo* classInfo = nullptr;
  uint32_t slot;
  uint32_t generation;
  int instanceId;
  mutable uint32_t pinCount = 0;
  bool isAlive = true;
};

namespace detail {

struct ObjectSlot {
  Object* object;
  uint32_t generation;
};
extern ObjectSlot* objectSlots;  // slot 0 stays empty

[[noreturn]] void ThrowAbsent(const char* accessor, bool wasSet);

}  // namespace detail

/// A `Ref` without its type.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* object)
      : slot(object ? object->slot : 0), generation(object ? object->generation : 0) {}

  Object* GetObject() const {
    const detail::ObjectSlot& entry = detail::objectSlots[slot];
    return entry.generation == generation ? entry.object : nullptr;
  }
  explicit operator bool() const { return GetObject() != nullptr; }
  /// Whether it names an object at all, alive or destroyed.
  bool WasSet() const { return slot != 0; }
  uint64_t GetKey() const { return uint64_t{generation} << 32 | slot; }

  /// By identity, which outlasts the target.
  friend bool operator==(RefBase a, RefBase b) { return a.GetKey() == b.GetKey(); }
  friend bool operator<(RefBase a, RefBase b) { return a.GetKey() < b.GetKey(); }
  /// True when empty or destroyed.
  friend bool operator==(RefBase a, std::nullptr_t) { return !a; }
  friend bool operator==(RefBase a, const Object* b) { return a.GetObject() == b; }

 private:
  uint32_t slot = 0;
  uint32_t generation = 0;
};

/// The only way to keep an `Object`. Tests false once its target is destroyed and still works as a
/// map key. `T` may be incomplete wherever the reference is only stored, copied, compared or
/// tested, and may be an interface of the object.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  template <class U>
    requires std::is_convertible_v<U*, const T*>
  Ref(U* target) : RefBase(ToObject(target)) {}

  template <class U>
    requires(!std::is_pointer_v<U> && std::is_convertible_v<U*, const T*>)
  Ref(U& target) : RefBase(ToObject(&target)) {}

  template <class U>
    requires(std::is_same_v<T, Object> || std::is_convertible_v<U*, T*>)
  Ref(Ref<U> other) : RefBase(other) {}

  /// Null when empty or destroyed. Never store the pointer.
  T* Get() const {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(GetObject());
    } else {
      return dynamic_cast<T*>(GetObject());
    }
  }

  /// Throws when empty or destroyed.
  T* operator->() const {
    T* target = Get();
    if (!target) [[unlikely]] {
      detail::ThrowAbsent(__PRETTY_FUNCTION__, WasSet());
    }
    return target;
  }
  T& operator*() const { return *operator->(); }

  /// The same object as a `U`; empty when it is none.
  template <class U>
  Ref<U> As() const {
    return dynamic_cast<U*>(GetObject());
  }

 private:
  template <class U>
  static const Object* ToObject(const U* target) {
    if constexpr (std::is_base_of_v<Object, U>) {
      return target;
    } else {
      return dynamic_cast<const Object*>(target);
    }
  }
};

/// Keeps an object's memory, though not its life: it can still be destroyed.
class ObjectPin {
 public:
  ObjectPin() = default;
  explicit ObjectPin(const Object* pinned) : object(pinned) {
    if (object) ++object->pinCount;
  }
  ObjectPin(const ObjectPin& other) : ObjectPin(other.object) {}
  ObjectPin& operator=(ObjectPin other) {
    std::swap(object, other.object);
    return *this;
  }
  ~ObjectPin() {
    if (object) --object->pinCount;
  }

  const Object* Get() const { return object; }

 private:
  const Object* object = nullptr;
};

/// Tells a newly allocated object its class. Called by `Create`.
void Adopt(Object& object, const ClassInfo& classInfo);

/// Makes an asset, or a component that belongs to no scene object and never wakes. It lives until
/// it is destroyed.
template <class T, class... Args>
Ref<T> Create(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  Adopt(*object, ClassOf<T>());
  return object;
}

/// Destroys a scene object with all below it, one component or an asset at the end of the frame, or
/// of the first frame `delay` scaled seconds from now. An absent object is ignored.
void Destroy(Ref<Object> object, float delay = 0.0f);

/// Runs the hooks now, and references test false on return. The memory lasts the frame.
void DestroyImmediately(Ref<Object> object);

int CountLiveObjects();

/// Logs the exception being handled, as raised in `activity` of `object`.
void LogException(const Object* object, std::string_view activity);

/// Calls `function`; an exception is logged and goes no further.
template <class F>
void Guarded(const Object* object, std::string_view activity, F&& function) {
  try {
    function();
  } catch (...) {
    LogException(object, activity);
  }
}

}  // namespace vp

template <class T>
struct std::hash<vp::Ref<T>> {
  size_t operator()(vp::RefBase ref) const noexcept { return ref.GetKey(); }
};
