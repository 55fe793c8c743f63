#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/base/function_ref.h"
#include "engine/scene/object.h"

namespace vp {

struct WiredCall;

/// A record that several holders share, and that can therefore own listeners and routines.
template <class T>
concept SharedRecord = requires(T& record) { record.weak_from_this(); };

/// Names one listener of one event. The default token names none.
enum class ListenerToken : uint64_t {};

/// What a listener lapses with: an object (also through an interface), a shared record, or nothing.
class ListenerOwner {
 public:
  /// For static state, which lasts the run.
  static ListenerOwner Forever() { return {}; }

  template <class T>
    requires(!std::is_same_v<std::remove_const_t<T>, ListenerOwner>)
  ListenerOwner(T& owner) {
    if constexpr (std::is_base_of_v<RefBase, T>) {
      object = RefBase(&static_cast<const Object&>(*Ref<Object>(owner)));
    } else if constexpr (std::is_base_of_v<Object, T>) {
      object = RefBase(&owner);
    } else if constexpr (SharedRecord<T>) {
      record = owner.shared_from_this();
      isRecord = true;
    } else {
      static_assert(std::is_polymorphic_v<T>, "An owner is an Object or enable_shared_from_this");
      object = RefBase(&dynamic_cast<const Object&>(owner));
    }
  }

  bool HasLapsed() const { return isRecord ? record.expired() : object.WasSet() && !object; }
  bool operator==(const ListenerOwner& other) const;

 private:
  friend class EventBase;
  ListenerOwner() = default;

  RefBase object;
  std::weak_ptr<const void> record;
  bool isRecord = false;
};

/// An `Event` without its argument types.
class EventBase {
 public:
  EventBase();
  EventBase(const EventBase& other);
  EventBase& operator=(const EventBase& other);
  ~EventBase();

  void Remove(ListenerToken token);
  void RemoveAll(const ListenerOwner& owner);
  /// Removes the listeners that code added. The wired calls stay.
  void Clear();

  /// Counts wired calls too.
  int GetListenerCount() const;
  bool HasListeners() const { return GetListenerCount() > 0; }
  /// Over all events, of owners that are alive: a soak test watches this for leaks.
  static int CountAllListeners();
  /// Only those whose owner is an object that `counts` accepts; records and static state are left
  /// out.
  static int CountAllListeners(FunctionRef<bool(const Object&)> counts);

  /// The calls that content wired up. They run before the listeners.
  std::span<const WiredCall> GetWiredCalls() const;
  void SetWiredCalls(std::vector<WiredCall> calls);

 protected:
  struct Callback {
    void (*call)(const Callback& callback, void* const* args) = nullptr;
    void* target = nullptr;
    void (*release)(void* target) = nullptr;  // set when the target is a closure of our own
    char method[2 * sizeof(void*)] = {};
  };

  ListenerToken AddCallback(const ListenerOwner& owner, const Callback& callback);
  void RemoveCallback(const ListenerOwner& owner, const Callback& callback);
  void RaiseWith(void* const* args) const;

 private:
  struct Listeners;
  Listeners& GetListeners();

  std::shared_ptr<Listeners> listeners;  // shared with a raise under way, which may outlive us
};

/// A list of calls, run in the order in which they were added. A listener may add and remove
/// listeners: one added is not called by the raise under way, nor is one removed. An exception in
/// one is logged and the rest still run. Duplicates are allowed. As a described field, it also
/// carries the calls that content wires up.
template <class... Args>
class Event : public EventBase {
 public:
  using EventBase::Remove;

  /// `onOpened.Add(*this, &Alarm::Ring)`. The method takes the event's arguments, or none.
  template <class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
  ListenerToken Add(Owner& owner, Method method) {
    Callback callback = Identify(method);
    callback.target = const_cast<std::remove_const_t<Owner>*>(&owner);
    callback.call = [](const Callback& self, void* const* args) {
      Method stored;
      std::memcpy(&stored, self.method, sizeof stored);
      Owner* target = static_cast<Owner*>(self.target);
      if constexpr (std::is_invocable_v<Method, Owner*, Args&...>) {
        Apply([&](auto&... values) { (target->*stored)(values...); }, args, Indices{});
      } else {
        (target->*stored)();
      }
    };
    return AddCallback(owner, callback);
  }

  /// `onOpened.Add(*this, [this] { ... })`. The function takes the event's arguments, or none, and
  /// captures no object but its owner except by `Ref`.
  template <class F>
    requires(!std::is_member_function_pointer_v<F>)
  ListenerToken Add(const ListenerOwner& owner, F function) {
    Callback callback;
    // Closures come from the block pool: listeners come and go with the tasks that hold them.
    if constexpr (alignof(F) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      callback.target = new (BlockPool::Allocate(sizeof(F))) F(std::move(function));
      callback.release = [](void* target) {
        static_cast<F*>(target)->~F();
        BlockPool::Free(target, sizeof(F));
      };
    } else {
      callback.target = new F(std::move(function));
      callback.release = [](void* target) { delete static_cast<F*>(target); };
    }
    callback.call = [](const Callback& self, [[maybe_unused]] void* const* args) {
      F& stored = *static_cast<F*>(self.target);
      if constexpr (std::is_invocable_v<F&, Args&...>) {
        Apply(stored, args, Indices{});
      } else {
        stored();
      }
    };
    return AddCallback(owner, callback);
  }

  /// Removes the last listener with this owner and method, if there is one.
  template <class Method>
  void Remove(const ListenerOwner& owner, Method method) {
    RemoveCallback(owner, Identify(method));
  }

  /// Removes, then adds: the method ends up listed once, and last.
  template <class Owner, class Method>
  ListenerToken AddUnique(Owner& owner, Method method) {
    Remove(owner, method);
    return Add(owner, method);
  }

  void Raise(Args... args) const {
    void* const pointers[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
    RaiseWith(pointers);
  }

 private:
  using Indices = std::index_sequence_for<Args...>;

  template <class Method>
  static Callback Identify(Method method) {
    static_assert(sizeof method == sizeof(Callback::method), "Pass a pointer to a method");
    Callback callback;
    std::memcpy(callback.method, &method, sizeof method);
    return callback;
  }

  template <class F, size_t... I>
  static void Apply(F&& function, [[maybe_unused]] void* const* args, std::index_sequence<I...>) {
    function(*static_cast<std::remove_reference_t<Args>*>(args[I])...);
  }
};

}  // namespace vp
