/*
 * Stages the fourth flashback as a scene between Zozivo in his vents and the Zodida NPC.
 * GetPlayerAttention draws the player into the battery room; BeforeHeadsetSubsequence brings
 * Zodida in, runs their conversation, sends the goo across and offers the headset. That stage also
 * fills in _zodidaNPC and the look targets that AfterHeadsetSubsequence reuses, so it has to run
 * first. It locks the room partway through, and ShooPlayerSubsequence unlocks it. A missing Zodida
 * NPC doesn't stop the sequence: her lines, looks and walk are skipped.
 */
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_battery_room_controller.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/interior/zozivo/zozivo_flashbacks.h"
#include "game/chapters/redlight/compound/zodida_controller.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

}  // namespace

VP_DESCRIBE(ZozivoFlashbackSequence4Decimation, BaseZozivoFlashbackSequence) {
  // Of the BUHS lines, those with _p_ play before the headset is worn and those with _r_ after it;
  // _mad_ lines are spoken through Zodida, _btr_ lines through Zozivo's Voice().
  VP_FIELDS(dg_initialCallToBatteryRoom1, dg_forceHeadsetDialogue1, dg_forceHeadsetDialogue2,
            dg_forceHeadsetDialogue3, dg_BUHS_p_mad_CoExist, dg_BUHS_p_btr_MmmQuite,
            dg_BUHS_p_mad_BetterExplain, dg_BUHS_p_btr_AndMore, dg_BUHS_p_mad_FirstLetsGoss,
            dg_BUHS_p_btr_GoOn, dg_BUHS_p_mad_CertainIndividuals, dg_BUHS_p_btr_ThatMeans,
            dg_BUHS_p_mad_PartsOfZavod, dg_BUHS_p_btr_Wha, dg_BUHS_p_mad_MaybeWeCanConvince,
            dg_BUHS_p_btr_Transcendent, dg_BUHS_r_mad_EarlyExit, dg_BUHS_r_btr_NeedSomeMeTime,
            dg_BUHS_r_mad_Understandable, bc_callToBatteryRoomBarks, _restrictionController,
            _spatialTargetHeadset);
}

void ZozivoFlashbackSequence4Decimation::SetupRequest() {
  const auto scheduler = InteriorSequenceScheduler::Find();
  // Whatever is playing or queued is cleared before this request goes in, so the clearing can't
  // drop the new request too.
  if (scheduler && scheduler->InteriorSequenceCurrentlyPlaying()) {
    scheduler->ForceCancelCurrentSequenceAndClearAllQueuedSequences();
  }
  QueueRequest("ZozivoFlashback4", {Roommate::Zodida});
}

void ZozivoFlashbackSequence4Decimation::SaveProgressAfterSequence() {
  GetInteriorQuestManager()->SetFlashback4Completed(true);
}

// Finishes once the line has been spoken, or at once when there is no NPC, so callers can yield on
// it without a check.
Routine ZozivoFlashbackSequence4Decimation::ZodidaSays(Ref<VPDialogueData> line) {
  if (_zodidaNPC) co_yield _zodidaNPC->dialogueSource->PlayAndAwaitDialogue(line);
}

Routine ZozivoFlashbackSequence4Decimation::ZozivoSays(Ref<VPDialogueData> line) {
  co_yield Voice()->PlayAndAwaitDialogue(line);
}

void ZozivoFlashbackSequence4Decimation::ZodidaLooksAt(const VPSpatialTarget& target) {
  if (!_zodidaNPC || !_zodidaNPC->locomotion || !_zodidaNPC->locomotion->GetLookAt()) return;
  _zodidaNPC->locomotion->GetLookAt()->SetTarget(target, false, kZodidaGlanceSeconds);
}

Routine ZozivoFlashbackSequence4Decimation::GetPlayerAttention() {
  Log::Info("Get player attention but special flashback 4 version starting)");
  co_yield Runner::SafeWaitForSeconds(2.0f, this);
  co_yield Appear(_mainRoomWallVent);
  // PlayerInside() is tested only between lines, so a call already begun is heard to the end. The
  // pause after it is different: it stops on the frame the player enters, and otherwise lasts
  // kCallAgainSeconds before the line repeats.
  while (!PlayerInside()) {
    co_yield ZozivoSays(dg_initialCallToBatteryRoom1);
    for (float waited = 0.0f; !PlayerInside() && waited < kCallAgainSeconds;
         waited += Time::Delta()) {
      co_yield Wait::NextFrame();
    }
  }
  co_yield Hide();
}

// The calling was already done in GetPlayerAttention, so this stage just holds until the player is
// inside, which may be at once.
Routine ZozivoFlashbackSequence4Decimation::SummonPlayerSubsequence() {
  while (!PlayerInside()) co_yield Wait::NextFrame();
}

Routine ZozivoFlashbackSequence4Decimation::BeforeHeadsetSubsequence() {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  const Ref<InteriorSequenceBatteryRoomController> room = quests->BatteryRoomController();
  co_yield Owned(GuaranteeZozivoIsInTheRightVent(_batteryRoomWallVent));
  Ref<ZodidaFannyPack> fannyPack;
  // Neither failure ends the stage. fannyPack stays null in both cases, and C_ZodidasGooToZozivo
  // then starts the goo from wherever its object stands.
  if (!VPDirectory::GetReference(NpcIdentity::Zodida, _zodidaNPC)) {
    Log::Error("Couldn't find Zodida NPC");
  } else if (!(fannyPack = _zodidaNPC->FindInChildren<ZodidaFannyPack>(Search::IncludeInactive))) {
    Log::Error("Can't find Zodida's Fannypack");
  }
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  co_yield Owned(GuaranteeZozivoIsInTheRightVent(_batteryRoomWallVent));

  // The targets are members because the closing stage looks at them again.
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    _spatialTargetPlayerHead = VPSpatialTarget(head);
  }
  if (_zodidaNPC && _zodidaNPC->EyeContactTarget) {
    _spatialTargetZodida = VPSpatialTarget(_zodidaNPC->EyeContactTarget);
  }
  if (RatNpc->eye) _spatialTargetZozivo = VPSpatialTarget(RatNpc->eye);
  co_yield Owned(GuaranteeZozivoIsInTheRightVent(_batteryRoomWallVent));

  if (_zodidaNPC && _zodidaNPC->locomotion) {
    // Zodida is first put in the mech's BushLowerRoom, if there is one, for a frame, then warped
    // outside the battery room and walked in. The sequence waits here until the movement task
    // ends.
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    if (mech && mech->BushLowerRoom) {
      _zodidaNPC->locomotion->WarpNpc(mech->BushLowerRoom->GetTransform()->GetPosition());
    }
    co_yield Wait::NextFrame();
    _zodidaNPC->locomotion->WarpNpc(
        room->NpcTeleportTargetZodidaBatteryRoomOutsideEntrance()->GetPosition());
    co_yield _zodidaNPC->locomotion->AssignAndAwaitMovementTask(
        VPSpatialTarget(room->NpcMoveTargetZodidaBatteryRoom()), true, [](bool) {});
  }
  co_yield Appear(_batteryRoomWallVent);
  // Locked only after the walk above, which starts outside the entrance.
  quests->SetBatteryRoomLocked(true);
  co_yield Runner::SafeWaitForSeconds(1.0f, this);

  for (const VPSpatialTarget* glance :
       {&_spatialTargetZozivo, &_spatialTargetPlayerHead, &_spatialTargetZozivo}) {
    ZodidaLooksAt(*glance);
    co_yield Runner::SafeWaitForSeconds(1.0f, this);
  }

  co_yield ZodidaSays(dg_BUHS_p_mad_CoExist);
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  if (_zodidaNPC && _zodidaNPC->EyeContactTarget)
    RatNpc->SetLookTarget(_zodidaNPC->EyeContactTarget);
  // Even indices are Zozivo's, so index 0 is his dg_BUHS_p_btr_MmmQuite and index 9 Zodida's
  // dg_BUHS_p_mad_MaybeWeCanConvince. Adding a single line in the middle would hand every later
  // one to the wrong speaker; add them in pairs.
  const Ref<VPDialogueData> conversation[] = {
      dg_BUHS_p_btr_MmmQuite,  dg_BUHS_p_mad_BetterExplain,
      dg_BUHS_p_btr_AndMore,   dg_BUHS_p_mad_FirstLetsGoss,
      dg_BUHS_p_btr_GoOn,      dg_BUHS_p_mad_CertainIndividuals,
      dg_BUHS_p_btr_ThatMeans, dg_BUHS_p_mad_PartsOfZavod,
      dg_BUHS_p_btr_Wha,       dg_BUHS_p_mad_MaybeWeCanConvince};
  for (size_t i = 0; i < std::size(conversation); ++i) {
    // Zozivo's lines alternate with Zodida's, his first.
    if (i % 2 == 0) {
      co_yield ZozivoSays(conversation[i]);
    } else {
      co_yield ZodidaSays(conversation[i]);
    }
    if (i + 1 < std::size(conversation)) co_yield Runner::SafeWaitForSeconds(1.0f, this);
  }

  co_yield C_ZodidasGooToZozivo(fannyPack);

  // The headset can be seen while it moves but isn't made interactable until MoveHeadset has
  // finished.
  quests->SetFirstHeadsetVisible(true);
  co_yield MoveHeadset(true);
  quests->SetFirstHeadsetInteractable(true);
  if (const Ref<SceneObject> goo = room->ZodidaGoo()) goo->SetActive(false);

  ZodidaLooksAt(_spatialTargetPlayerHead);
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    RatNpc->SetLookTarget(head);
  }
  // Started without waiting for its end, so the loop below can react as soon as the headset goes
  // on. What is left of the line, and anything queued, is then cut off.
  Voice()->PlayDialogueImmediately(dg_BUHS_p_btr_Transcendent);
  while (!HeadsetWorn()) co_yield Wait::NextFrame();
  Voice()->StopCurrent();
  Voice()->StopAndRemoveAllDialogueFromQueue();
}

// Grows the goo at the fanny pack, flies it to Zozivo's eye and shrinks it away there, one loop
// for each phase, with the noise at the start and the end. The object is left active; the caller
// switches it off. Without a goo object the routine ends immediately.
Routine ZozivoFlashbackSequence4Decimation::C_ZodidasGooToZozivo(Ref<ZodidaFannyPack> fannyPack) {
  const Ref<InteriorSequenceBatteryRoomController> room =
      GetInteriorQuestManager()->BatteryRoomController();
  const Ref<SceneObject> goo = room->ZodidaGoo();
  if (!goo) co_return;
  goo->SetActive(true);
  const Ref<VPAudioEvent> noise = goo->FindComponent<VPAudioEvent>();
  if (!noise) Log::Error("cannot find goo noise on zodida goo");
  const Ref<Transform> gooTransform = goo->GetTransform();
  if (fannyPack) gooTransform->SetPosition(fannyPack->GetTransform()->GetPosition());
  if (noise) noise->PlayOnSelf();
  // Read anew each frame, so the goo follows Zozivo if he moves; his own position stands in when
  // there is no eye.
  const auto eye = [this] { return RatNpc->eye ? RatNpc->eye->GetPosition() : RatNpc->position(); };

  // Ease-out makes most of the growth come early: halfway through, easeOutCubic gives 0.875, so
  // the goo is already at 87.5% of kGooScale.
  for (float t = 0.0f; t < kGooGrowSeconds; t += Time::Delta()) {
    gooTransform->SetLocalScale(
        Vec3::Splat(Math::Lerp(0.0f, kGooScale, Easing::easeOutCubic(0, 1, t / kGooGrowSeconds))));
    co_yield Wait::NextFrame();
  }
  // The start is fixed here while the end is looked up every frame. Halfway through,
  // easeInOutQuart gives 0.5 and the goo is midway between the two.
  const Vec3 flightStart = gooTransform->GetPosition();
  for (float t = 0.0f; t < kGooFlySeconds; t += Time::Delta()) {
    gooTransform->SetPosition(
        Lerp(flightStart, eye(), Easing::easeInOutQuart(0, 1, t / kGooFlySeconds)));
    co_yield Wait::NextFrame();
  }
  for (float t = 0.0f; t < kGooShrinkSeconds; t += Time::Delta()) {
    gooTransform->SetPosition(eye());
    gooTransform->SetLocalScale(
        Vec3::Splat(Math::Lerp(kGooScale, 0.0f, Easing::easeInCubic(0, 1, t / kGooShrinkSeconds))));
    co_yield Wait::NextFrame();
  }
  if (noise) noise->PlayOnSelf();
}

Routine ZozivoFlashbackSequence4Decimation::DuringHeadsetSubsequence() {
  co_yield C_ForcedHeadset(
      {dg_forceHeadsetDialogue1, dg_forceHeadsetDialogue2, dg_forceHeadsetDialogue3}, true, true,
      HeadsetLock::FromThirdRemoval);
  co_yield Wait::NextFrame();
}

Routine ZozivoFlashbackSequence4Decimation::AfterHeadsetSubsequence() {
  // Anything still playing or queued from the headset stage would otherwise run into the closing
  // lines.
  Voice()->StopCurrent();
  Voice()->StopAndRemoveAllDialogueFromQueue();
  if (const Ref<VPHeadsetManager> headsets = VPGlobals::I->headsetManager) {
    headsets->SetLockLevel(0);
  }
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  ZodidaLooksAt(_spatialTargetZozivo);
  co_yield ZodidaSays(dg_BUHS_r_mad_EarlyExit);
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  co_yield ZozivoSays(dg_BUHS_r_btr_NeedSomeMeTime);
  co_yield MoveHeadset(false);
  co_yield Hide();
  co_yield Runner::SafeWaitForSeconds(1.0f, this);
  ZodidaLooksAt(_spatialTargetPlayerHead);
  co_yield ZodidaSays(dg_BUHS_r_mad_Understandable);
  co_yield Wait::NextFrame();
}

Routine ZozivoFlashbackSequence4Decimation::ShooPlayerSubsequence() {
  GetInteriorQuestManager()->SetBatteryRoomLocked(false);
  co_yield Wait::NextFrame();
}

}  // namespace vp
