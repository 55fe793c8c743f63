/*
 * Stores an event's listeners and wired calls in a shared list that is made on first need, and
 * runs them on a raise. Removing only marks an entry; `Sweep` erases marked and lapsed entries
 * once no raise is walking the list. A raise holds the list by its own shared pointer and counts
 * its depth there, so listeners may change or even destroy the event that is calling them.
 */
#include "engine/scene/event.h"

#include <algorithm>

#include "engine/content/reflection.h"

namespace vp {

bool ListenerOwner::operator==(const ListenerOwner& other) const {
  // Compares the records by the ownership they share, which still works after they have expired.
  // Two object owners both have empty records, so the object decides.
  return object == other.object && !record.owner_before(other.record) &&
         !other.record.owner_before(record);
}

struct EventBase::Listeners {
  struct Listener {
    ListenerOwner owner;
    Callback callback;
    std::shared_ptr<void> closure;
    ListenerToken token;
    bool isRemoved = false;

    bool IsGone() const { return isRemoved || owner.HasLapsed(); }
  };

  Listeners() : next(first) {
    if (next) next->previous = this;
    first = this;
  }
  ~Listeners() {
    (previous ? previous->next : first) = next;
    if (next) next->previous = previous;
  }

  /// Entries stay in place while a raise walks them.
  void Sweep() {
    // A raise walks by index, and erasing below that index would make it skip a listener.
    if (raiseDepth == 0) std::erase_if(entries, [](const Listener& l) { return l.IsGone(); });
  }

  template <class Predicate>
  void RemoveIf(Predicate matches) {
    for (Listener& listener : entries) listener.isRemoved |= matches(listener);
    Sweep();
  }

  int CountAlive() const {
    return std::ranges::count_if(entries, [](const Listener& l) { return !l.IsGone(); });
  }

  std::vector<WiredCall> wired;
  // From the block pool, as the lists themselves: the events of what spawns, and of body tasks,
  // come and go with them.
  PooledVector<Listener> entries;
  int raiseDepth = 0;

  // All lists are chained, for CountAllListeners.
  static inline Listeners* first = nullptr;
  Listeners* previous = nullptr;
  Listeners* next;
};

EventBase::EventBase() = default;
EventBase::~EventBase() = default;

EventBase::EventBase(const EventBase& other) { *this = other; }

EventBase& EventBase::operator=(const EventBase& other) {
  // Held here so that assigning an event to itself does not free the list before it is copied.
  // Copied entries share their closures and keep their tokens, so a token removes its listener
  // from either event.
  const std::shared_ptr<Listeners> source = other.listeners;
  listeners = nullptr;
  if (source) {
    GetListeners().wired = source->wired;
    GetListeners().entries = source->entries;
  }
  return *this;
}

EventBase::Listeners& EventBase::GetListeners() {
  if (!listeners) listeners = MakePooledShared<Listeners>();
  return *listeners;
}

ListenerToken EventBase::AddCallback(const ListenerOwner& owner, const Callback& callback) {
  // Counts across all events and hands out 1 first, which leaves 0, the default token, to name
  // none.
  static uint64_t lastToken = 0;
  Listeners& list = GetListeners();
  // Lapsed entries make room before the list grows: with 4 of 4 places taken and one owner gone, 3
  // remain and the new one fits. During a raise nothing is swept and the list grows.
  if (list.entries.size() == list.entries.capacity()) list.Sweep();

  std::shared_ptr<void> closure;
  if (callback.release)
    closure.reset(callback.target, callback.release, BlockPoolAllocator<char>());
  list.entries.push_back({owner, callback, std::move(closure), ListenerToken{++lastToken}});
  return list.entries.back().token;
}

void EventBase::RemoveCallback(const ListenerOwner& owner, const Callback& callback) {
  if (!listeners) return;
  const auto& entries = listeners->entries;
  // Searches from the back for the last one added. Entries already marked are passed over, so two
  // removals during one raise take off two duplicates.
  const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const auto& listener) {
    return !listener.isRemoved && listener.owner == owner &&
           std::ranges::equal(listener.callback.method, callback.method);
  });
  if (found != entries.rend()) Remove(found->token);
}

void EventBase::Remove(ListenerToken token) {
  if (listeners) listeners->RemoveIf([token](const auto& l) { return l.token == token; });
}

void EventBase::RemoveAll(const ListenerOwner& owner) {
  if (listeners) listeners->RemoveIf([&owner](const auto& l) { return l.owner == owner; });
}

void EventBase::Clear() {
  if (listeners) listeners->RemoveIf([](const auto&) { return true; });
}

int EventBase::GetListenerCount() const {
  return listeners ? listeners->CountAlive() + static_cast<int>(listeners->wired.size()) : 0;
}

int EventBase::CountAllListeners() {
  int count = 0;
  for (const Listeners* list = Listeners::first; list; list = list->next) {
    count += list->CountAlive();
  }
  return count;
}

int EventBase::CountAllListeners(FunctionRef<bool(const Object&)> counts) {
  int count = 0;
  for (const Listeners* list = Listeners::first; list; list = list->next) {
    count += std::ranges::count_if(list->entries, [&](const Listeners::Listener& listener) {
      const Object* owner = listener.owner.object.GetObject();
      return !listener.IsGone() && owner && counts(*owner);
    });
  }
  return count;
}

std::span<const WiredCall> EventBase::GetWiredCalls() const {
  return listeners ? std::span<const WiredCall>(listeners->wired) : std::span<const WiredCall>();
}

void EventBase::SetWiredCalls(std::vector<WiredCall> calls) {
  // Clearing an event that has no list should not create one.
  if (listeners || !calls.empty()) GetListeners().wired = std::move(calls);
}

void EventBase::RaiseWith(void* const* args) const {
  const std::shared_ptr<Listeners> list = listeners;
  if (!list) return;

  ++list->raiseDepth;
  // Taken before any call runs. If the second of 3 listeners adds a fourth, this raise still ends
  // after the third, and the next one reaches the fourth.
  const size_t count = list->entries.size();
  for (size_t i = 0; i < list->wired.size(); ++i) {
    const WiredCall& call = list->wired[i];
    Guarded(call.target.Get(), call.operation->name, [&] { call.Invoke(args); });
  }
  bool hasGaps = false;
  for (size_t i = 0; i < count; ++i) {
    // Copies, since the call may add listeners and so move the entries.
    const Listeners::Listener& listener = list->entries[i];
    if (!listener.IsGone()) {
      // Copies pointers only. The closure stays owned by its entry, which cannot be swept while
      // the depth is above zero.
      const Callback callback = listener.callback;
      // Keeps a shared record alive until its listener returns, even if the call drops the last
      // other holder.
      const std::shared_ptr<const void> pin = listener.owner.record.lock();
      Guarded(listener.owner.object.GetObject(), "listener",
              [&] { callback.call(callback, args); });
    }
    // Looked up again by index, since the call may have moved the entries or removed this one.
    hasGaps |= list->entries[i].IsGone();
  }
  --list->raiseDepth;
  // Inside an outer raise this does nothing, and the gaps wait for a later sweep.
  if (hasGaps) list->Sweep();
}

}  // namespace vp
