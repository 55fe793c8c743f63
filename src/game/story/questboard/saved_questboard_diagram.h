#pragma once

#include "game/story/questboard/questboard.h"

namespace vp {

/// A flag that goes to the board's `Diagram`.
template <class Diagram>
class QuestboardFlagOf final : public QuestboardFlag {
 public:
  constexpr explicit QuestboardFlagOf(int id) : QuestboardFlag(id, &ClassOf<Diagram>) {}

  static bool Is(const QuestboardFlag& flag) { return flag.IsOf(ClassOf<Diagram>()); }
};

/// A diagram that keeps the ids of its flags in the active slot, in a record under its class's
/// name.
class SavedQuestboardDiagram : public QuestboardDiagram {
 public:
  struct SaveData {
    /// In the order of their first push.
    std::vector<int> SavedFlags;

    VP_DESCRIBED(SaveData);
  };

  void Save() final;
  void Load() final;
  void PushFlag(const QuestboardFlag& flag) final;
  /// Null until it has been loaded or pushed to.
  std::shared_ptr<const SaveData> GetSaveData() const { return _saveData; }

 protected:
  /// Sets the pictures for one of its own flags.
  virtual void Draw(const QuestboardFlag& flag) = 0;
  virtual bool IsOwnFlag(const QuestboardFlag& flag) const = 0;

 private:
  VP_DESCRIBED(SavedQuestboardDiagram);

  std::string GetSaveKey() const;
  void RestoreRecord();

  std::shared_ptr<SaveData> _saveData;
};

template <class Diagram>
class QuestboardDiagramOf : public SavedQuestboardDiagram {
 public:
  using Flag = QuestboardFlagOf<Diagram>;

 private:
  bool IsOwnFlag(const QuestboardFlag& flag) const final { return Flag::Is(flag); }
};

}  // namespace vp
