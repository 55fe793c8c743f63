/*
 * Runs a lesson as one long coroutine in which a typical step plays a talk, shows a control
 * graphic, attaches a spoken reminder and then polls once per frame until the player has done the
 * action. Larvae events reach it through handlers that merely set flags, and the coroutine reads
 * those flags in its waiting loops. Talks go through activeConvo, so starting a new one stops the
 * one before. Subscriptions and references are set up before the base class starts the sequence,
 * and cleanup undoes the larvae subscriptions because the lesson can end in the middle of a step.
 */
#include "game/chapters/topiary/labs/bush_puppet_onboarding_sequence.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/vertical_sliding_door.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/spline_tube.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {
namespace {

using Graphic = MechUI::TutorialGraphic;

/// Where the three roommates look during the lesson.
const Vec3 kRoommateLookPoint{0.0f, 0.0f, 20.0f};
// Used as an index bound, so the roommates addressed are those at 0, 1 and 2.
constexpr int kLookingRoommates = 3;
// Openness is compared as a fraction, despite the word percent in the getter's name. The wait ends
// strictly above this value: 0.95 keeps waiting and 0.96 passes, so the trigger need not reach its
// full travel.
constexpr float kOpenMouthThreshold = 0.95f;
constexpr int kMaxLarvaeAfterGlob = 8;
constexpr int kLarvaeToSpawnAfterGlob = 3;

// Does nothing when there is no mech UI, so the lesson can go on without graphics. The right hand
// is fixed here, which keeps each enable and disable aimed at the same one.
void ShowGraphic(Graphic graphic, bool show) {
  const Ref<MechUI> ui = MechUI::GetInstance();
  if (!ui) return;
  if (show) {
    ui->EnableTutorialGraphic(graphic, VPInput::Hand::right);
  } else {
    ui->DisableTutorialGraphic(graphic, VPInput::Hand::right);
  }
}

// Looks the coordinator up on every call, so cleanup can use it even if the coordinator no longer
// exists.
void ForceAutochoreography(bool force) {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetForceAutochoreography(force);
  }
}

}  // namespace

// Lists the references that are set up as data. The puppet, the NPC and the progress flags are
// left out because the code fills them in at run time.
VP_DESCRIBE(BushPuppetOnboardingSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(doorsToUnlock, doorBlockingRubbles, exitSzaduzo, tutorialLarvaeSpawner, preMergeOn,
            postMergeOn, cb_IntroEquipPuppet, cb_OpenPuppetMouth, cb_MakePuppetSing,
            cb_ApproachAndCharmLarvae, cb_StartSingingToLarvae, cb_FireGoop, cb_DeleteRubble,
            cb_GoToTube, hu_EquipPuppet, hu_OpenMouth, hu_Sing, hu_Charm, hu_Goop, hu_GoToTube);
  VP_OPERATIONS(StopActiveConvo);
  VP_READOUT("hasFiredGoop", self.hasFiredGoop);
}

// The base start is called last so that the references, the handlers and the disabled spawner are
// in place before the sequence body can run.
Ref<VPScriptedSequence> BushPuppetOnboardingSequence::ExecuteSequenceStart() {
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) puppet = mech->puppetTool;
  VPDirectory::GetReference(NpcIdentity::Vuzi, bushNpc);
  // Keeps tutorial larvae away until the singing step, where the body enables the spawner again.
  tutorialLarvaeSpawner->SetEnabled(false);
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->GetCharmManager().OnProjectileAttach.AddUnique(
        *this, &BushPuppetOnboardingSequence::MarkGlobFired);
  }
  // Entering the exit tube finishes the sequence directly, whichever loop the body is waiting in.
  exitSzaduzo->GetTube()->OnPlayerEnter.AddUnique(*this,
                                                  &BushPuppetOnboardingSequence::MarkFinished);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
    roommates->SetForceAutochoreography(true);
  }
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// May run at any step. The charm handler is added midway through the body and normally removed
// there too, so removing it here covers an ending between those two points.
void BushPuppetOnboardingSequence::CleanUpSequence() {
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->GetCharmManager().OnProjectileAttach.Remove(
        *this, &BushPuppetOnboardingSequence::MarkGlobFired);
    larvae->onLarvaeCharmed.Remove(*this, &BushPuppetOnboardingSequence::OnLarvaCharmed);
  }
  StopActiveConvo();
  ForceAutochoreography(false);
  VPSequenceBigCoroutine::CleanUpSequence();
}

// Requires non-null data. The old talk is stopped before activeConvo is overwritten, since
// afterwards StopActiveConvo() could no longer reach it.
BeatInstancePtr BushPuppetOnboardingSequence::ReplaceActiveConvo(
    Ref<VPConversationBeatData> newData) {
  StopActiveConvo();
  activeConvo = newData->Play(this);
  return activeConvo;
}

// Leaves the pointer in place; the IsPlaying() test makes repeated calls harmless.
void BushPuppetOnboardingSequence::StopActiveConvo() {
  if (activeConvo && activeConvo->IsPlaying()) activeConvo->Stop();
}

// Nothing in the body clears this flag, so a glob that attaches before the goop step already
// satisfies that step's wait.
void BushPuppetOnboardingSequence::MarkGlobFired(PuppetProjectile& /*attachedGlob*/) {
  hasFiredGoop = true;
}

void BushPuppetOnboardingSequence::OnLarvaCharmed(EnemyLarvaeBrain& /*larva*/) {
  larvaCharmed = true;
}

// Yields null while the NPC is unknown, and the reminder calls then receive that null.
Ref<VPDialogueSource> BushPuppetOnboardingSequence::BushSource() const {
  return bushNpc ? bushNpc->dialogueSource : nullptr;
}

// A rubble piece counts as cleared when its reference is empty, its life has run out or its
// destruction is pending, so the lesson need not wait for the object to vanish. An empty list is
// cleared at once. With one piece gone, one at life 0 and one at life 5, the result is false.
bool BushPuppetOnboardingSequence::IsRubbleCleared() const {
  return std::ranges::all_of(doorBlockingRubbles, [](const Ref<VPObject>& rubble) {
    return !rubble || rubble->GetCurrentLife() <= 0.0f || rubble->IsMarkedForDestroy();
  });
}

// Holds its own copy of the instance pointer across the wait. If no instance was created, it
// finishes without waiting.
Routine BushPuppetOnboardingSequence::C_PlayAndWait(Ref<VPConversationBeatData> beat) {
  const BeatInstancePtr instance = ReplaceActiveConvo(beat);
  if (instance) co_yield instance->playbackCoroutine;
}

Routine BushPuppetOnboardingSequence::SequenceBody() {
  for (const Ref<VerticalSlidingDoor>& door : doorsToUnlock) {
    if (door) door->UnlockAndOpen();
  }
  preMergeOn->SetActive(false);
  postMergeOn->SetActive(true);
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  if (roommates) {
    const Ref<RoommateBrain> vuzi = roommates->GetRoommate(Roommate::Vuzi);
    if (vuzi && vuzi->npc) vuzi->npc->RegisterIdent(true);
    // Second attempt at the lookup made before the start, now that the roommate's NPC has
    // registered its identity.
    if (!bushNpc) VPDirectory::GetReference(NpcIdentity::Vuzi, bushNpc);
  }
  co_yield C_PlayAndWait(cb_IntroEquipPuppet);

  if (roommates) {
    for (int index = 0; index < kLookingRoommates; ++index) {
      const Ref<RoommateBrain> roommate = roommates->GetRoommate(index);
      if (roommate && roommate->npc && roommate->npc->locomotion) {
        roommate->npc->locomotion->GetLookAt()->SetTarget(VPSpatialTarget(kRoommateLookPoint),
                                                          false);
      }
    }
  }
  ShowGraphic(Graphic::BottomFaceButton, true);
  // The reminder spans just the wait for the action. Attaching and detaching must name the same
  // unit, or it would remain after its step is done.
  hurryUps.AttachToDialogueSource(hu_EquipPuppet, BushSource());
  while (!puppet || !puppet->isEquipped || puppet->isSwapping) co_yield Wait::NextFrame();
  hurryUps.DetachFromDialogueSource(hu_EquipPuppet, BushSource());
  ShowGraphic(Graphic::BottomFaceButton, false);
  co_yield C_PlayAndWait(cb_OpenPuppetMouth);

  ShowGraphic(Graphic::TriggerPull, true);
  hurryUps.AttachToDialogueSource(hu_OpenMouth, BushSource());
  while (puppet->GetOpennessPercent() <= kOpenMouthThreshold) co_yield Wait::NextFrame();
  hurryUps.DetachFromDialogueSource(hu_OpenMouth, BushSource());
  ShowGraphic(Graphic::TriggerPull, false);
  // Shown before the talk and hidden after singing is detected, so the player sees the gesture
  // during the explanation too.
  ShowGraphic(Graphic::MoveController, true);
  co_yield C_PlayAndWait(cb_MakePuppetSing);

  hurryUps.AttachToDialogueSource(hu_Sing, BushSource());
  while (!puppet->IsSinging()) co_yield Wait::NextFrame();
  hurryUps.DetachFromDialogueSource(hu_Sing, BushSource());
  ShowGraphic(Graphic::MoveController, false);
  tutorialLarvaeSpawner->SetEnabled(true);
  // Puts a frame between enabling the spawner and asking it to spawn.
  co_yield Wait::NextFrame();

  tutorialLarvaeSpawner->EnableAndSpawnAllowRepeats();
  // Cleared right before subscribing, so that only a charm from this point on counts.
  larvaCharmed = false;
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (larvae) {
    larvae->onLarvaeCharmed.AddUnique(*this, &BushPuppetOnboardingSequence::OnLarvaCharmed);
  }
  co_yield C_PlayAndWait(cb_ApproachAndCharmLarvae);
  // The larva can be charmed while the previous talk is still playing. In that case this second
  // prompt is skipped and the wait below ends immediately.
  if (!larvaCharmed) co_yield C_PlayAndWait(cb_StartSingingToLarvae);
  hurryUps.AttachToDialogueSource(hu_Charm, BushSource());

  while (!larvaCharmed) co_yield Wait::NextFrame();
  hurryUps.DetachFromDialogueSource(hu_Charm, BushSource());
  if (larvae) larvae->onLarvaeCharmed.Remove(*this, &BushPuppetOnboardingSequence::OnLarvaCharmed);
  ShowGraphic(Graphic::ThumbstickDown, true);
  co_yield C_PlayAndWait(cb_FireGoop);

  hurryUps.AttachToDialogueSource(hu_Goop, BushSource());
  while (!hasFiredGoop) co_yield Wait::NextFrame();
  hurryUps.DetachFromDialogueSource(hu_Goop, BushSource());
  ShowGraphic(Graphic::ThumbstickDown, false);
  // These limits take effect once a glob has attached; until then the spawner keeps its configured
  // values.
  tutorialLarvaeSpawner->maxLarvae = kMaxLarvaeAfterGlob;
  tutorialLarvaeSpawner->numToSpawn = kLarvaeToSpawnAfterGlob;
  // Deliberately not awaited: the talk plays while the rubble is being polled, and clearing the
  // rubble early cuts it short.
  const BeatInstancePtr rubbleTalk = ReplaceActiveConvo(cb_DeleteRubble);

  while (!IsRubbleCleared()) co_yield Wait::NextFrame();
  if (rubbleTalk && rubbleTalk->IsPlaying()) rubbleTalk->Stop();

  // If the exit tube's vehicle is already the current one, there is no need to send the player to
  // it.
  if (MechSzaduzo::currentSzaduzo == exitSzaduzo) co_return;
  hurryUps.AttachToDialogueSource(hu_GoToTube, BushSource());
  co_yield C_PlayAndWait(cb_GoToTube);
  hurryUps.DetachFromDialogueSource(hu_GoToTube, BushSource());
}

}  // namespace vp
