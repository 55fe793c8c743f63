/*
 * Swaps Daverud's reactions to the player as the tutorial moves from one lettered group to
 * another. Choosing a group clears the previous one, sets a limit on barks, arms the walk-away
 * check and wraps the reaction manager's handlers so that they try a bark and then run the default
 * reaction. The handlers and the walk-away coroutine both go through TryReactionBark and share one
 * counter, so a group's limit covers them together. Approach barks add to that counter as well but
 * aren't held back by it.
 */
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/quietplace/scripted_sequence_tutorial_quiet_place.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/barks/interrupt_sources.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_reaction_manager.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

using Self = ScriptedSequenceTutorialQuietPlace;
using Mode = RoommateReactionManager::OverrideMode;

/// The approach barks change once the fifth rule has been shown.
constexpr int kFirstPostFiveRuleIndex = 4;
// Indices 0 to 3 use the earlier approach bark and 4 to 8 the later one; outside 0 to 8 there is
// none.
constexpr int kLastApproachRuleIndex = 8;

}  // namespace

// Holds pointers to members, not barks, so one static table serves any instance, which resolves
// them with this->*. A null entry leaves that reaction without a bark. Group f has no barks and a
// limit of 0, so choosing it is a valid way to silence reactions without the error log.
const std::vector<Self::ReactionGroup> Self::kReactionGroups = {
    {'a', &Self::bc_a_PlayerLeaves, &Self::bc_a_PlayerAttacksDaverud, nullptr,
     &Self::bc_a_PlayerTouchesThings, nullptr, 3},
    {'b', nullptr, &Self::bc_b_PlayerHitsDaverud, nullptr, nullptr, &Self::bc_b_PlayerThrowsThings,
     3},
    {'c', &Self::bc_c_PlayerLeaves, &Self::bc_c_PlayerHitsDaverud, nullptr, nullptr,
     &Self::bc_c_PlayerThrowsThings, 3},
    {'d', &Self::bc_d_PlayerWalksAway, nullptr, nullptr, nullptr,
     &Self::bc_d_PlayerMessesWithObjects, 3},
    {'e', nullptr, &Self::bc_e_PlayerAttacksDaverud, nullptr, &Self::bc_e_PlayerGrabsObjects,
     nullptr, 10},
    {'f', nullptr, nullptr, nullptr, nullptr, nullptr, 0},
    {'g', nullptr, nullptr, nullptr, &Self::bc_g_PlayerTouchesThings, nullptr, 5},
};

// With a limit of 0 the counter already equals it, so TryReactionBark refuses everything.
void Self::ResetReactionLimit(int newLimit) {
  subsectionReactionCounter = 0;
  subsectionReactionLimit = newLimit;
}

void Self::DisableReactions() {
  isListeningForWalkAway = false;
  if (daverudRoommate && daverudRoommate->reactionManager) {
    daverudRoommate->reactionManager->SetAllDefaultReactionsEnabled(Mode::DefaultNonverbal);
  }
  currentWalkAwayBark = nullptr;
  ResetReactionLimit(0);
}

// Disabling comes before the lookup, so an unknown identifier logs an error and leaves reactions
// off instead of keeping the old group.
void Self::SetSubsectionReactions(char identifier) {
  DisableReactions();
  const auto group = std::ranges::find(kReactionGroups, identifier, &ReactionGroup::identifier);
  if (group == kReactionGroups.end()) {
    Log::Error(
        "Error: {0} received out of range reaction group \"{1}\". Should be single, A-F character",
        cda_EnableReactionGroup.ToString(), identifier);
    return;
  }
  ResetReactionLimit(group->limit);
  // Two tests are needed: the table entry may be null, and the container it points to may be unset
  // on this instance.
  if (group->walkAway && this->*group->walkAway) {
    currentWalkAwayBark = (this->*group->walkAway)->MakeInstance();
    isListeningForWalkAway = true;
  }
  InstallReactionOverrides(*group);
}

// Each bark instance is made once here and captured, so repeated events retry the same instance.
// The handlers test self on each call and run the default reaction whether or not a bark plays.
void Self::InstallReactionOverrides(const ReactionGroup& group) {
  if (!daverudRoommate || !daverudRoommate->reactionManager) return;
  RoommateReactionManager& reactions = *daverudRoommate->reactionManager;
  const Ref<Self> self = this;
  const auto instanceOf = [this](Ref<VPBarkContainer> Self::* bark) -> BarkInstancePtr {
    return bark && this->*bark ? (this->*bark)->MakeInstance() : nullptr;
  };
  if (BarkInstancePtr bark = instanceOf(group.handTouch)) {
    reactions.OverridePlayerTouchReaction(
        [self, bark](RoommateReactionManager& manager, IGrabber& hand, bool isPunch) {
          // Only a punch tries the bark; a gentler touch gets just the default reaction.
          if (isPunch && self) self->TryReactionBark(bark);
          manager.ExecuteDefaultPlayerTouchReaction(hand, isPunch, false);
        });
  }
  if (BarkInstancePtr bark = instanceOf(group.touchedWithObject)) {
    reactions.OverrideTouchedWithObjectReaction(
        [self, bark](RoommateReactionManager& manager, VPObject& object,
                     RoommateReactionManager::ImpactType impact) {
          if (self) self->TryReactionBark(bark);
          manager.ExecuteDefaultTouchedByObjectReaction(object, impact, false);
        });
  }
  if (BarkInstancePtr bark = instanceOf(group.grabObject)) {
    reactions.OverridePlayerGrabObjectReaction(
        [self, bark](RoommateReactionManager& manager, IGrabber& grabber, VPObject& object) {
          if (self) self->TryReactionBark(bark);
          manager.ExecuteDefaultGrabReaction(grabber, object);
        });
  }
  if (BarkInstancePtr bark = instanceOf(group.throwObject)) {
    reactions.OverridePlayerThrowObjectReaction(
        [self, bark](RoommateReactionManager& manager, IGrabber& grabber, VPObject& object) {
          if (self) self->TryReactionBark(bark);
          manager.ExecuteDefaultThrowReaction(grabber, object);
        });
  }
}

// Spends one unit of the limit only if the bark really plays or is scheduled; a refusal costs
// nothing. With a limit of 3, barks pass at counts 0, 1 and 2, and are refused from 3 on.
bool Self::TryReactionBark(const BarkInstancePtr& bark) {
  if (!bark || subsectionReactionCounter >= subsectionReactionLimit) return false;
  const InterruptDataPtr played = bark->TryInterrupt(false);
  if (!played || !played->IsPlayingOrScheduled()) return false;
  ++subsectionReactionCounter;
  return true;
}

Routine Self::C_CheckPlayerWalkAway() {
  while (true) {
    // Yielding at the top means that the continue below can't spin within a single frame.
    co_yield Wait::EndOfFrame();
    if (!isListeningForWalkAway || VPTimeInfo::Now() <= nextWalkAwayAllowedTimestamp ||
        subsectionReactionCounter >= subsectionReactionLimit || !IsPlayerInWalkAwayLocation()) {
      continue;
    }
    // Both outcomes set a new wait, so a refused bark isn't retried every frame while the player
    // stays away. Changing group doesn't reset this timestamp.
    if (TryReactionBark(currentWalkAwayBark)) {
      nextWalkAwayAllowedTimestamp = VPTimeInfo::Now() + kWalkAwayRetryAfterBark;
    } else {
      nextWalkAwayAllowedTimestamp = VPTimeInfo::Now() + kWalkAwayRetryAfterRefusal;
    }
  }
}

// Being away means that the head is in another room than the sequence's, or that any walk-away
// trigger is occupied. Without a head transform the triggers alone decide.
bool Self::IsPlayerInWalkAwayLocation() const {
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  if (head) {
    const Ref<VPRoom> room = VPRoomManager::GetInstance()->GetRoomForPosition(
        head->GetPosition(), VPSpaces::MechInterior, false, false, RoomFilters::InsideOnly);
    if (room != sequenceRoom) return true;
  }
  return std::ranges::any_of(playerInWalkAwayTriggerFlags,
                             [](const auto& entry) { return entry.second; });
}

void Self::OnWalkAwayTriggerEnter(Collider& /*other*/, OnTriggerEnterExitHelper& trigger) {
  // Flags are kept per trigger, so leaving one volume while still inside another keeps the player
  // away.
  playerInWalkAwayTriggerFlags[&trigger] = true;
}

void Self::OnWalkAwayTriggerExit(Collider& /*other*/, OnTriggerEnterExitHelper& trigger) {
  playerInWalkAwayTriggerFlags[&trigger] = false;
}

void Self::OnApproachDaverudRoom(Collider& /*other*/) {
  if (currentRulesIndex < 0 || currentRulesIndex > kLastApproachRuleIndex) return;
  const Ref<VPBarkContainer> container =
      currentRulesIndex < kFirstPostFiveRuleIndex ? bc_e_DaverudRoomPre5 : bc_e_DaverudRoomPost5;
  if (!container) return;
  // The instance is kept while the container stays the same and replaced once the rule index
  // crosses from 3 to 4.
  if (!currentApproachRoomBarkInstance || currentApproachRoomBarkInstance->data != container) {
    currentApproachRoomBarkInstance = container->MakeInstance();
  }
  const InterruptDataPtr played = currentApproachRoomBarkInstance->TryInterrupt(false);
  // Counts towards the group's limit without checking it: in group e, one approach bark leaves
  // nine of the ten.
  if (played && played->IsPlayingOrScheduled()) ++subsectionReactionCounter;
}

void Self::EnableReactionGroup(const VPDialogueAction& /*action*/) {
  // The body chooses the groups itself.
}

void Self::OnDisableReactions(const VPDialogueAction& /*action*/) { DisableReactions(); }

}  // namespace vp
