#pragma once

#include <compare>
#include <functional>

namespace vp {

class Questboard;

/// A step of a side quest, as a value. Flags compare by id alone; one made from a bare id belongs
/// to no diagram.
class QuestboardFlag {
 public:
  constexpr QuestboardFlag() = default;
  constexpr explicit QuestboardFlag(int id) : _id(id) {}

  constexpr int GetId() const { return _id; }
  constexpr void SetId(int id) { _id = id; }
  constexpr explicit operator int() const { return _id; }
  constexpr bool Equals(const QuestboardFlag& other) const { return _id == other._id; }
  constexpr bool operator==(const QuestboardFlag& other) const { return Equals(other); }
  constexpr auto operator<=>(const QuestboardFlag& other) const { return _id <=> other._id; }

  /// Hands the flag to its diagram, if the board has that.
  void TryPushFlag(Questboard& questboard) const {
    if (pusher) pusher(questboard, *this);
  }

 protected:
  /// Stands for the flag's diagram class, so that a copy of the base loses nothing.
  using Pusher = void (*)(Questboard&, const QuestboardFlag&);

  constexpr QuestboardFlag(int id, Pusher pusher) : _id(id), pusher(pusher) {}
  constexpr bool IsPushedBy(Pusher other) const { return pusher == other; }

 private:
  template <class Diagram>
  friend class QuestboardFlagOf;

  int _id = 0;
  Pusher pusher = nullptr;
};

}  // namespace vp

template <>
struct std::hash<vp::QuestboardFlag> {
  size_t operator()(const vp::QuestboardFlag& flag) const noexcept { return flag.GetId(); }
};
