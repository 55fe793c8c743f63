#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_identity.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {

class BaseInterruptSource;

/// Plays a line and waits for it, for at most the length of its clip.
class DialogueSequenceMoment : public BaseSequenceMoment {
 public:
  Ref<VPDialogueData> GetDialogData() const { return dialogueData; }
  /// The authored source, else that of the line's character, else that of `npcIdentity`.
  bool GetDialogSource(Ref<VPDialogueSource>& source);
  void StopMoment() override;

 protected:
  Routine C_RunMoment() override;

 private:
  VP_DESCRIBED(DialogueSequenceMoment);

  Ref<VPDialogueData> dialogueData;
  float delay = 0.0f;
  /// Ends after the fraction `earlyOutT` of the line, which plays on.
  bool useEarlyOut = false;
  float earlyOutT = 0.5f;
  Ref<VPDialogueSource> dialogSource;
  NpcIdentity npcIdentity = NpcIdentity::Unassigned;
};

/// Plays a line at once and to its end, and lets interrupt sources cut into it.
class DialogueWithInterruptsSequenceMoment final : public DialogueSequenceMoment {
 private:
  VP_DESCRIBED(DialogueWithInterruptsSequenceMoment);

  Routine C_RunMoment() override;
  /// Null when none fires.
  InterruptDataPtr PollInterruptSources();

  std::vector<Ref<BaseInterruptSource>> interruptSources;
};

}  // namespace vp
