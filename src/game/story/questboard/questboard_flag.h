#pragma once

#include <compare>
#include <functional>

namespace vp {

class ClassInfo;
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
  void TryPushFlag(Questboard& questboard) const;
  /// Whether `diagram` is the class of the flag's diagram.
  bool IsOf(const ClassInfo& diagram) const { return diagramClass && &diagramClass() == &diagram; }

 protected:
  /// Describes the flag's diagram class, so that a copy of the base loses nothing. Each binary that
  /// makes flags has a copy of this function, so only the description it gives names the class.
  using DiagramClass = const ClassInfo& (*)();

  constexpr QuestboardFlag(int id, DiagramClass diagramClass)
      : _id(id), diagramClass(diagramClass) {}

 private:
  int _id = 0;
  DiagramClass diagramClass = nullptr;
};

}  // namespace vp

template <>
struct std::hash<vp::QuestboardFlag> {
  size_t operator()(const vp::QuestboardFlag& flag) const noexcept { return flag.GetId(); }
};
