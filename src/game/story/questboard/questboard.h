#pragma once

#include "game/story/questboard/questboard_collections.h"
#include "game/story/questboard/questboard_flag.h"

namespace vp {

class Text;

/// The board inside the mech on which the side quests are drawn. The mech's save manager loads and
/// saves it.
class Questboard final : public Component {
 public:
  /// The board that loaded last.
  static inline Ref<Questboard> Instance;

  /// Reports progress: `Questboard::SetFlag(ZorQuestDiagram::MetZor)`. Without a board, the flag
  /// waits, unsaved, for the next one to load.
  static void SetFlag(const QuestboardFlag& flag);
  /// Loads the board again, as after a change of milestone.
  static void Refresh();

  void Load();
  void Save();

  /// The first diagram that is a `type`, by the order of the collections, also of a collection that
  /// is not shown. Empty when there is none.
  Ref<QuestboardDiagram> FindDiagram(const ClassInfo& type) const;
  template <class T>
  Ref<T> GetDiagram() const {
    return FindDiagram(ClassOf<T>()).template As<T>();
  }

 private:
  VP_DESCRIBED(Questboard);

  static inline std::vector<QuestboardFlag> _flags;

  std::vector<Ref<BaseQuestboardCollection>> _collections;
};

/// A written step with a check mark.
class QuestboardStep final : public Component {
 public:
  void SetActive(bool isShowing, bool isCompleted);
  /// For authoring: finds the text below it, and the child with "check" in its name.
  void Reset();

 private:
  VP_DESCRIBED(QuestboardStep);

  Ref<SceneObject> _completedRoot;
  Ref<Text> _description;
};

}  // namespace vp
