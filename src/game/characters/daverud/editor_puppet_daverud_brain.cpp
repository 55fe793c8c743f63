/*
 * Passes hand-triggered commands to Daverud's dialogue source, and starts conversation beats with
 * this component as the second argument. Playing a line or sending an action needs WhenStarted to
 * have found him first; PlayConversationBeat does not use him.
 */
#include "game/characters/daverud/editor_puppet_daverud_brain.h"

#include "engine/scene/prelude.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {

VP_DESCRIBE(EditorPuppetDaverudBrain, Component) {
  VP_FIELDS(debugTargetObject, testDialogue, testConversationBeat, fakeDialogueAction);
  VP_OPERATIONS(PlayDialogue, PlayConversationBeat, SendFakeDialogueAction);
}

void EditorPuppetDaverudBrain::WhenStarted() {
  Ref<VPNpc> npc;
  VPDirectory::GetReference(NpcIdentity::Daverud, npc);
  // The directory fills a general VPNpc reference, so it is cast to his own type to be kept.
  daverud = npc.As<DaverudNpc>();
  isInitialized = true;
}

void EditorPuppetDaverudBrain::PlayDialogue(Ref<VPDialogueData> line) {
  daverud->dialogueSource->PlayDialogueImmediately(line, nullptr, true);
}

void EditorPuppetDaverudBrain::PlayConversationBeat(Ref<VPConversationBeatData> beat) {
  VPConversationBeatInstance::PlayNewBeat(beat, this);
}

void EditorPuppetDaverudBrain::SendFakeDialogueAction(VPDialogueAction action) {
  daverud->dialogueSource->ManuallyTriggerDialogueAction(action);
}

}  // namespace vp
