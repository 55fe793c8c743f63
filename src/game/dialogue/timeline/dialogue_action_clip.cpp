/*
 * Sends a dialogue action from a timeline to whoever should carry it out. When the clip starts,
 * the action is initialised and offered to the global subscriptions, and if none takes it, it goes
 * to the dialogue source of the character it names. An action that reaches neither is logged and
 * dropped.
 */
#include "game/dialogue/timeline/dialogue_action_clip.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(DialogueActionBehaviour, ClipBehaviour) { VP_FIELDS(action); }

void DialogueActionBehaviour::OnClipStart(const ClipState&, const TimelineFrame&) {
  // shared_from_this needs a behaviour owned by a shared_ptr, as CreateBehaviour makes it; the
  // clip's Template is a plain member and has no such owner.
  action.CheckInitialize(std::static_pointer_cast<DialogueActionBehaviour>(shared_from_this()));
  if (VPDialogueSource::TryHandleActionAsGlobal(action)) return;

  if (action.targetType != VPDialogueAction::Target::NpcById) {
    Log::Error(
        "{0}: Attempted to call dialogue Action {1} from timeline, but it has no NPC target and "
        "isn't a global subscription",
        ToString(), action.ToString());
  } else if (const auto source = VPDialogueSource::OfCharacter(action.npcByIdTarget)) {
    // No line is being played here, so there is no instance to pass.
    source->HandleDialogueInstanceReachedAction(nullptr, action);
  } else {
    Log::Error("{0}: Dialogue Action {1} targets NPC {2}, but we failed to find that NPC",
               ToString(), action.ToString(), action.npcByIdTarget);
  }
}

std::string DialogueActionBehaviour::ToString() const {
  return director ? "Action clip of " + director->GetLabel() : "Action clip";
}

VP_DESCRIBE(DialogueActionClip, TimelineClipAsset) { VP_FIELDS(Template); }

void DialogueActionClip::InitializeTimelineClip(TimelineClip& clip) {
  clip.duration = kDuration;
  clip.name = Template.action.ToString();
}

}  // namespace vp
