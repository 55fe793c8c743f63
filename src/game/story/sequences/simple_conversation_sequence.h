#pragma once

#include "game/npc/npc_identity.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

/// A beat that needs no code: it plays its conversations one after another.
class SimpleConversationSequence : public VPSequenceBigCoroutine {
 public:
  /// `GatherAroundControls` sends the roommates who speak to the control panel.
  enum class ArchetypeTemplate { None, GatherAroundControls };
  enum class AutoChoreographyMode { EnableIfNoActions, Enabled, Disabled };

  std::vector<Ref<VPConversationBeatData>> conversationBeats;
  ArchetypeTemplate archetypeTemplate = ArchetypeTemplate::None;
  AutoChoreographyMode autochoreographyMode = AutoChoreographyMode::EnableIfNoActions;
  /// Never counts as seen, and can be started again.
  bool repeatable = false;
  /// Stops other conversations that hold its characters.
  bool killConflictingCbs = false;
  /// Every start forces the roommates' autochoreography; this releases it at the clean-up.
  bool useAutochoreography = false;

  /// Null between conversations.
  BeatInstancePtr runningBeat;
  /// As of the last start.
  std::vector<NpcIdentity> requiredNpcs;

  /// Aborts when a conversation or a character is missing.
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void SetPaused(bool isPaused) override;
  void CleanUpSequence() override;
  /// The name of the first conversation, so sequences that begin alike are seen together.
  std::string GetSaveId() const override;
  /// For authoring: what `useAutochoreography` should be.
  bool CalculateAutochoreographyMode() const;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SimpleConversationSequence);

  bool PrepareBeats();
  bool SubscribeToCharacters();
  void DirectRoommates();
  void ReleaseRoommates();
};
VP_ENUM(SimpleConversationSequence::ArchetypeTemplate, None, GatherAroundControls);
VP_ENUM(SimpleConversationSequence::AutoChoreographyMode, EnableIfNoActions, Enabled, Disabled);

}  // namespace vp
