#pragma once

#include "game/story/questboard/questboard_flag.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

/// The kind of beat that a diagram could offer.
class BaseQuestboardSequence : public VPSequenceBigCoroutine {
  VP_DESCRIBED(BaseQuestboardSequence);
};

/// The pictures of one side quest.
class QuestboardDiagram : public Component {
 public:
  /// Shows the quest as not begun.
  virtual void Initialize() = 0;
  virtual void Save() = 0;
  /// Draws the saved steps.
  virtual void Load() = 0;
  /// Draws the step and saves it.
  virtual void PushFlag(const QuestboardFlag& flag) = 0;
  virtual bool CheckForSequence(Ref<BaseQuestboardSequence>& sequence) {
    sequence = nullptr;
    return false;
  }

 private:
  VP_DESCRIBED(QuestboardDiagram);
};

}  // namespace vp
