/*
 * Holds the boss's fight state and turns events from its body, triggers and scales into damage,
 * sound, mouth movement and a changed environment look. WhenWoken subscribes to the triggers and
 * weak spots and takes the health from the number of spots; WhenStarted then hooks up the scales,
 * the look and the ambient loops. Eaten scales add up until a weak spot is popped, and the popped
 * spot lowers the health. A separate coroutine sends the body along a spline to eat lab chunks,
 * with the behaviour tree off meanwhile. EnterDeathState sets isDead, which the combat handlers
 * test before acting.
 */
#include "game/enemies/bosses/dataeater/topiary/data_eater_topiary_boss_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"
#include "game/enemies/bosses/dataeater/body/data_eater_mouth.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_small_brains.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_weak_spot.h"
#include "game/enemies/bosses/dataeater/topiary/edible_lab_chunk_group.h"
#include "game/enemies/bosses/dataeater/topiary/topiary_data_eater_boss_controller.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

constexpr std::string_view kPostProcessName = "DataEaterTopiaryBossLook";
constexpr int kPostProcessOrder = 99;
constexpr float kNearMouthOpenness = 0.75f;
constexpr MinMaxRange kSfxPitchRange{0.95f, 1.05f};
constexpr float kFlashRiseTime = 0.48f;  // seconds of each half of a scale-eaten flash
constexpr float kFlashHoldTime = 0.24f;
constexpr float kMoveSpeedOnLastSpot = 1.25f;
constexpr float kLastSpotMinTier = 0.33f;  // the health-tier look with one weak spot left
constexpr float kDeathBlendTime = 1;       // seconds
constexpr float kDyingAmbienceLevel = 0.1f;
constexpr int kHeadBlockingMask = 1536;  // loose objects and scenery
constexpr float kChunkTierTweenTime = 0.5f;
constexpr float kDetritusBlastForce = 5;
constexpr float kDetritusBlastRadius = 50;
constexpr float kDetritusBlastLift = 1.5f;
constexpr int kSkeletonCountOnSpot = 3;  // scales bared on the popped spot's segment
constexpr int kSkeletonCountBeside = 1;  // and on each neighbour

// Membership of the mech's own collider list decides, so a mech with several colliders reports
// several entries and exits. The near-mouth count depends on that. Without a mech the answer is
// false.
bool IsMechCollider(const Collider& collider) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return false;
  const Ref<Collider> ref(collider);
  return std::ranges::find(mech->mechColliders, ref) != mech->mechColliders.end();
}

/// Whether the event plays that clip, alone or as one of its list.
bool IsClipOf(const VPAudioEvent& event, Ref<AudioClip> clip) {
  const VPAudio::VPAudioData& data = event.GetData();
  if (data.clipData && data.clipData->clip == clip) return true;
  return std::ranges::any_of(data.clipDataArray, [&](const std::shared_ptr<VPAudioClip>& entry) {
    return entry && entry->clip == clip;
  });
}

}  // namespace

VP_DESCRIBE(DataEaterTopiaryBossBrain, Component) {
  VP_FIELDS(body, perception, ownerSequence, escapePortal, baseEnviroProps, loseScaleEnviroProps,
            loseHealthTierEnviroProps, deadEnviroProps, behaviorRunner, ambientBTree,
            killPlayerTriggers, sfx_ScaleMarked, sfx_ScaleEaten, sfx_LoseHealthStage,
            sfx_DeathScream, sfx_AmbianceLoops, sfx_UpcloseThreatenLoop, scaleDamageIncrementNormal,
            scaleDamageIncrementEasy, perlinScrollSpeed, onLoseHealth);
  VP_OPERATIONS(EnableBTree, DisableBTree, EatHeadBlockingDetritus, EnterDeathState,
                CountIntactScales);
  VP_READOUT("remainingHealth", self.remainingHealth);
  VP_READOUT("numEatenScales", self.numEatenScales);
  VP_READOUT("isDead", self.isDead);
  VP_READOUT("baseEnviroPropT", self.baseEnviroPropT);
}

int DataEaterTopiaryBossBrain::GetScaleDamageIncrement() const {
  const Ref<Duzu9000> duzu = Duzu9000::i;
  // Without a Duzu9000 the normal increment applies. The mode is read at each call, so a change
  // during the fight moves the next threshold for popping a weak spot.
  return duzu && duzu->IsEasyMode() ? scaleDamageIncrementEasy : scaleDamageIncrementNormal;
}

void DataEaterTopiaryBossBrain::WhenWoken() {
  const Ref<ObjectTrigger> nearMouth = perception->GetNearMouthTrigger();
  nearMouth->OnAnyTriggerEnter.Add(*this, &DataEaterTopiaryBossBrain::OnNearMouthEnter);
  nearMouth->OnAnyTriggerExit.Add(*this, &DataEaterTopiaryBossBrain::OnNearMouthExit);
  for (const Ref<ObjectTrigger>& trigger : killPlayerTriggers) {
    trigger->OnAnyTriggerEnter.Add(*this, &DataEaterTopiaryBossBrain::OnKillTriggerEnter);
  }

  escapePortal->SetActive(false);
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->GetCharmManager().OnProjectileAttach.Add(
        *this, &DataEaterTopiaryBossBrain::OnProjectileAttach);
  }

  // The holder becomes a sibling of this object rather than a child, so the spline copies do not
  // move along with the boss.
  const Ref<Transform> parent = GetTransform()->GetParent();
  const Ref<SceneObject> instances =
      parent ? ZoExtensions::EmptyChild(*parent, "Approach Spline Instances")
             : VPSceneManager::CreateEmpty(*GetSceneObject(), "Approach Spline Instances", nullptr,
                                           VPTransform());
  splineInstanceParent = instances->GetTransform();

  // One point of health per weak spot. OnWeakSpotPopped takes them off one by one, so the list
  // should be complete by now.
  remainingHealth = static_cast<int>(body->GetWeakSpots().size());
  for (const Ref<DataEaterWeakSpot>& spot : body->GetWeakSpots()) {
    spot->onPopped.Add(*this, &DataEaterTopiaryBossBrain::OnWeakSpotPopped);
  }
  // The same handle serves the first mech collider to come near and the last to leave, so the
  // opening can be taken back later.
  eatPlayerOpennessHandle = body->GetMouthController()->GetNewOpennessHandle();
}

void DataEaterTopiaryBossBrain::WhenStarted() {
  for (const Ref<DataEaterBodySegment>& segment : body->GetBodySegments()) {
    for (const Ref<DataEaterScale>& scale : segment->GetIndividualScales()) {
      // The two events have separate jobs: an infester being added gives the sound and the flash,
      // while onEaten counts towards damage.
      scale->GetBaseObjSafe()->onInfesterAdded.Add(*this,
                                                   &DataEaterTopiaryBossBrain::OnScaleInfested);
      scale->onEaten.Add(*this, &DataEaterTopiaryBossBrain::OnScaleEaten);
    }
  }
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // The callback captures this, so WhenDestroyed has to take it off the stack again under the
    // same name.
    rooms->AddPostProcessToStack(
        *this, std::string(kPostProcessName),
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          ApplyEnviroPropsProcessing(inside, outside);
        },
        kPostProcessOrder);
  }
  for (const Ref<VPAudioEvent>& loop : sfx_AmbianceLoops) {
    // Emitters are stored in the order of sfx_AmbianceLoops, as EnterDeathState pairs the two
    // lists by index.
    ambientLoopEmitters.push_back(loop->PlayOnSelf());
  }
}

void DataEaterTopiaryBossBrain::WhenDestroyed() {
  // When the application is quitting, the managers are left alone rather than looked up during the
  // shutdown.
  if (VPTimeInfo::HasApplicationQuit()) return;
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->GetCharmManager().OnProjectileAttach.RemoveAll(*this);
  }
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  }
}

void DataEaterTopiaryBossBrain::EnableBTree() {
  behaviorRunner->SetAsset(ambientBTree);
  behaviorRunner->SaveResetValues();
  // On an inactive object the asset is still set, but the tree is not started.
  if (GetSceneObject()->IsActiveSelf()) behaviorRunner->EnableBehavior();
}

void DataEaterTopiaryBossBrain::DisableBTree() {
  // This is a stamp rather than a nesting count: enabling does not lower it. C_EatLabBuildingChunk
  // compares it to learn whether someone else has disabled the tree since.
  ++bTreeDisableCount;
  behaviorRunner->DisableBehavior();
}

// The mouth and the kill triggers.

void DataEaterTopiaryBossBrain::OnNearMouthEnter(ObjectTrigger& /*trigger*/, Collider& other,
                                                 ObjectTrigger::ImpactType /*impact*/) {
  if (isDead) return;
  // Puppet projectiles are recognised by their body and reported to the fight sequence. They
  // return before the mech test, so they do not touch the collider count.
  const Ref<RigidBody> otherBody = other.GetBody();
  if (otherBody && otherBody->GetSceneObject()->FindComponent<PuppetProjectile>()) {
    if (ownerSequence) {
      ownerSequence->NoticeEvent(TopiaryDataEaterBossController::CombatEvent::MouthGlobbed);
    }
    return;
  }
  if (!IsMechCollider(other)) return;
  // The mouth opens for the first collider alone. With three mech colliders the count climbs to 3
  // and the mouth closes when the third exit brings it back to 0.
  if (mechCollidersNearMouth == 0) {
    body->GetMouthController()->SetOpennessByHandle(eatPlayerOpennessHandle, kNearMouthOpenness);
  }
  ++mechCollidersNearMouth;
}

void DataEaterTopiaryBossBrain::OnNearMouthExit(ObjectTrigger& /*trigger*/, Collider& other) {
  if (isDead || !IsMechCollider(other)) return;
  // This has to mirror the filter in OnNearMouthEnter exactly; a collider counted on one side
  // alone would leave the mouth stuck open or closed.
  --mechCollidersNearMouth;
  if (mechCollidersNearMouth == 0) {
    body->GetMouthController()->SetOpennessByHandle(eatPlayerOpennessHandle, 0);
  }
}

void DataEaterTopiaryBossBrain::OnKillTriggerEnter(ObjectTrigger& /*trigger*/, Collider& other,
                                                   ObjectTrigger::ImpactType /*impact*/) {
  if (isDead || !IsMechCollider(other)) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // A mech in its scrunch routine takes no damage from this entry. The test runs on entering, so
  // the routine ending inside the trigger does not by itself cause a hit.
  if (mech->locomotion && mech->locomotion->IsScrunchRoutineActive()) return;
  if (const Ref<Duzu9000> duzu = Duzu9000::i) duzu->DamageMech(kKillDamage, true);
}

void DataEaterTopiaryBossBrain::UnsubscribeMouthAndKillTriggers() {
  for (const Ref<ObjectTrigger>& trigger : killPlayerTriggers) {
    // Naming the handler removes this one subscription and leaves others that the brain may hold
    // on the same trigger.
    trigger->OnAnyTriggerEnter.Remove(*this, &DataEaterTopiaryBossBrain::OnKillTriggerEnter);
  }
  const Ref<ObjectTrigger> nearMouth = perception->GetNearMouthTrigger();
  nearMouth->OnAnyTriggerEnter.Remove(*this, &DataEaterTopiaryBossBrain::OnNearMouthEnter);
  nearMouth->OnAnyTriggerExit.Remove(*this, &DataEaterTopiaryBossBrain::OnNearMouthExit);
}

// Scales and weak spots.

void DataEaterTopiaryBossBrain::OnProjectileAttach(PuppetProjectile& projectile) {
  if (isDead || projectile.attachType != PuppetProjectile::AttachType::VPObject) return;
  if (!projectile.attachedObj) return;
  // The projectile sticks to the scale's VPObject, and the scale component may sit on a child of
  // it, even an inactive one. Attachments to other objects find no scale and are ignored.
  const Ref<DataEaterScale> scale =
      projectile.attachedObj->GetSceneObject()->FindInChildren<DataEaterScale>(
          Search::IncludeInactive);
  if (!scale) return;
  // The pitch is written into the event's data just before playing, so repeated sounds differ by
  // up to 5 percent either way.
  sfx_ScaleMarked->GetData().pitch = kSfxPitchRange.RandomInRange();
  sfx_ScaleMarked->PlayEvent(scale->GetTransform());
  if (ownerSequence) {
    ownerSequence->NoticeEvent(TopiaryDataEaterBossController::CombatEvent::ScaleGlobbed);
  }
}

void DataEaterTopiaryBossBrain::OnScaleInfested(LarvaeBody& /*infester*/) {
  if (isDead) return;
  sfx_ScaleEaten->GetData().pitch = kSfxPitchRange.RandomInRange();
  sfx_ScaleEaten->PlayEvent(body->GetHead());
  GlobalCoroutineContainer::AddThread(C_ScaleEatenFlash(), this);
}

Routine DataEaterTopiaryBossBrain::C_ScaleEatenFlash() {
  // Each flash gets its own key, so flashes that overlap fade independently. The whole course
  // takes 0.48 + 0.24 + 0.48 = 1.2 seconds.
  const int key = nextScaleEatenBlendValueKey++;
  scaleEatenFlashBlendValues[key] = 0;
  // The square root makes the rise steep at first: a quarter of the way through, the value is
  // already 0.5.
  co_yield ZoExtensions::zoTween(
      this, [this, key](float t) { scaleEatenFlashBlendValues[key] = std::sqrt(t); },
      kFlashRiseTime);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFlashHoldTime, this);
  co_yield ZoExtensions::zoTween(
      this, [this, key](float t) { scaleEatenFlashBlendValues[key] = 1 - t; }, kFlashRiseTime);
  // Finished flashes are taken out so that an empty map means there is nothing to blend.
  scaleEatenFlashBlendValues.erase(key);
}

void DataEaterTopiaryBossBrain::OnScaleEaten(DataEaterScale& scale) {
  if (isDead) return;
  if (ownerSequence) {
    ownerSequence->NoticeEvent(TopiaryDataEaterBossController::CombatEvent::ScaleEaten);
  }
  ++numEatenScales;

  const int spots = static_cast<int>(body->GetWeakSpots().size());
  const int scalesForAll = spots * GetScaleDamageIncrement();
  // Without weak spots, or with an increment of zero, there is no share to work out and the
  // division below would be by zero.
  if (scalesForAll <= 0) return;
  const float eatenShare = static_cast<float>(numEatenScales) / static_cast<float>(scalesForAll);
  // Rounding up keeps a spot until its full quota is eaten. With 4 spots and an increment of 5, 20
  // scales cover all: after 4 scales 0.8 * 4 = 3.2 rounds up to 4 and nothing pops, after 5 scales
  // 0.75 * 4 = 3 and one does.
  const int intact = static_cast<int>(std::ceil((1.0f - eatenShare) * static_cast<float>(spots)));
  // Spots popped by other means count too. If health is already 2 while the scales so far call for
  // 3, nothing pops until the scales catch up. One eaten scale pops at most one spot here.
  if (intact >= remainingHealth) return;

  const Ref<DataEaterWeakSpot> toPop = ChooseWeakSpotToPop(scale.GetTransform()->GetPosition());
  // Once no spot has health left, further scales still count but have nothing to pop.
  if (!toPop) return;
  const int segmentIndex = toPop->GetOwnerSegment()->GetSegmentIndex();
  // remainingHealth is not changed here; it falls in OnWeakSpotPopped, when the spot raises
  // onPopped.
  toPop->SetHealth(0);
  // On the first or last segment one neighbour does not exist; SkeletonizeScales ignores an index
  // out of range.
  SkeletonizeScales(segmentIndex - 1, kSkeletonCountBeside);
  SkeletonizeScales(segmentIndex, kSkeletonCountOnSpot);
  SkeletonizeScales(segmentIndex + 1, kSkeletonCountBeside);
}

Ref<DataEaterWeakSpot> DataEaterTopiaryBossBrain::ChooseWeakSpotToPop(Vec3 eatenAt) const {
  Ref<DataEaterWeakSpot> chosen;
  float chosenSqrDistance = 0;
  for (const Ref<DataEaterWeakSpot>& spot : body->GetWeakSpots()) {
    const int health = spot->GetRemainingHealth();
    if (health <= 0) continue;
    const float sqrDistance = (spot->GetTransform()->GetPosition() - eatenAt).LengthSquared();
    // The most damaged spot goes first and distance settles ties: health 2 far away beats health 3
    // close by. Squared distances are enough, as they are merely compared.
    const bool better = !chosen || health < chosen->GetRemainingHealth() ||
                        (health == chosen->GetRemainingHealth() && sqrDistance < chosenSqrDistance);
    if (!better) continue;
    chosen = spot;
    chosenSqrDistance = sqrDistance;
  }
  return chosen;
}

void DataEaterTopiaryBossBrain::SkeletonizeScales(int segmentIndex, int count) {
  const auto& segments = body->GetBodySegments();
  if (segmentIndex < 0 || segmentIndex >= static_cast<int>(segments.size())) return;
  const auto& scales = segments[segmentIndex]->GetIndividualScales();
  // Visiting starts one past a random slot and wraps round, so each slot is tried once at most and
  // the choice varies. With 8 slots and a start of 6 the order would be 7, 0, 1 and on to 6.
  const int start = Random::Range(0, kSkeletonSlots);
  int bared = 0;
  for (int visit = 1; visit <= kSkeletonSlots && bared < count; ++visit) {
    const int index = (start + visit) % kSkeletonSlots;
    // A segment may have fewer scales than slots. Empty slots and scales already bared do not
    // count towards the total, so fewer than asked may be bared.
    if (index >= static_cast<int>(scales.size())) continue;
    const Ref<DataEaterScale>& scale = scales[index];
    if (scale->IsSkeletized()) continue;
    scale->ExposeSkeleton();
    scale->GetBaseObjSafe()->GetSceneObject()->SetActive(false);
    ++bared;
  }
}

void DataEaterTopiaryBossBrain::OnWeakSpotPopped(DataEaterWeakSpot& /*spot*/) {
  if (isDead) return;
  --remainingHealth;
  // Health goes down in steps of one, so this value is passed once and the speed is multiplied
  // once. A boss that starts with a single spot goes straight to 0 and keeps its speed.
  if (remainingHealth == 1) body->moveSpeed *= kMoveSpeedOnLastSpot;
  // Listeners get the value after the loss, so the last spot raises 0. The death state is not
  // entered from here.
  onLoseHealth.Raise(remainingHealth);
}

int DataEaterTopiaryBossBrain::CountIntactScales() const {
  int intact = 0;
  for (const Ref<DataEaterBodySegment>& segment : body->GetBodySegments()) {
    for (const Ref<DataEaterScale>& scale : segment->GetIndividualScales()) {
      const Ref<VPObject> object = scale->baseObj ? scale->baseObj : scale->GetBaseObjSafe();
      // Death or dying is what rules an object out; being inactive plays no part in the count.
      if (object && !object->IsDeadOrDying()) ++intact;
    }
  }
  return intact;
}

void DataEaterTopiaryBossBrain::SetAllScalesGlitchable(bool glitchable) {
  for (const Ref<DataEaterBodySegment>& segment : body->GetBodySegments()) {
    for (const Ref<DataEaterScale>& scale : segment->GetIndividualScales()) {
      scale->GetBaseObjSafe()->isGlitchable = glitchable;
    }
  }
}

// The look of the fight.

void DataEaterTopiaryBossBrain::ApplyEnviroPropsProcessing(EnvironmentProperties& /*insideProps*/,
                                                           EnvironmentProperties& outsideProps) {
  // Layers go on in a fixed order: the base or death look, then the scale flash, then the health
  // tier, each blended over the result so far. The inside properties are left as they are.
  const float now = Time::Now();
  if (!isDead) {
    outsideProps.Blend(outsideProps, *baseEnviroProps, baseEnviroPropT);
  } else {
    // The blend grows from 0 to 1 over the second after death: a quarter of a second in, it stands
    // at 0.25.
    outsideProps.Blend(outsideProps, *deadEnviroProps,
                       Math::InverseLerp(deathTimestamp, deathTimestamp + kDeathBlendTime, now));
  }
  // Slow noise, from about 0.8 to 1, weakens both the flash and the health tier so that they
  // waver. The base look stays steady.
  const float noise = Math::Lerp(0.8f, 1.0f, Noise::Perlin(now * perlinScrollSpeed, 0));
  if (!scaleEatenFlashBlendValues.empty()) {
    // Overlapping flashes do not add up; the strongest one sets the blend.
    float strongest = 0;
    for (const auto& [key, value] : scaleEatenFlashBlendValues)
      strongest = std::max(strongest, value);
    outsideProps.Blend(outsideProps, *loseScaleEnviroProps, noise * strongest);
  }
  float tier = loseHealthTierEnviroPropT;
  // With one spot left the tier is squeezed into the upper part of its range: 0 becomes 0.33 and
  // 0.5 becomes 0.665, so the look stays on between tweens.
  if (remainingHealth == 1) tier = Math::Lerp(kLastSpotMinTier, 1.0f, tier);
  outsideProps.Blend(outsideProps, *loseHealthTierEnviroProps, noise * tier);
}

RoutineHandle DataEaterTopiaryBossBrain::RunHealthTweenEnviropropsTween(bool inTOutF,
                                                                        float duration) {
  return ZoExtensions::zoTween(
      this,
      [this, inTOutF](float t) { loseHealthTierEnviroPropT = inTOutF ? std::sqrt(t) : 1 - t; },
      duration);
}

// Eating.

bool DataEaterTopiaryBossBrain::IsOwnObject(const VPObject& object) const {
  return object.GetTransform()->IsChildOf(GetTransform());
}

void DataEaterTopiaryBossBrain::EatHeadBlockingDetritus() {
  const Ref<ObjectTrigger> nearMouth = perception->GetNearMouthTrigger();
  const Ref<BoxCollider> box = nearMouth->GetSceneObject()->FindComponent<BoxCollider>();
  const Ref<Transform> trans = nearMouth->GetTransform();
  // The collider's size is local, so it is halved and scaled to world units for the overlap query.
  const Vec3 halfExtents = Scale(box->GetSize() * 0.5f, trans->GetLossyScale());
  const int hits = Physics::OverlapBox(trans->GetPosition(), halfExtents, trans->GetRotation(),
                                       hitAlloc, LayerMask(kHeadBlockingMask), Triggers::Ignore);
  for (int i = 0; i < hits; ++i) {
    const Ref<RigidBody> hitBody = hitAlloc[i]->GetBody();
    // Colliders without a rigid body, such as fixed scenery, are passed over.
    if (!hitBody) continue;
    const Ref<VPObject> object = hitBody->GetSceneObject()->FindComponent<VPObject>();
    // The boss's own scales can lie inside this box, so without the IsOwnObject test it could eat
    // parts of itself.
    if (!object || !object->IsInfestable() || IsOwnObject(*object)) continue;
    body->EatVpObject(object, false);
  }
}

RoutineHandle DataEaterTopiaryBossBrain::EatLabBuildingChunk(Ref<EdibleLabChunkGroup> chunkGroup,
                                                             bool isFromDamage) {
  return GlobalCoroutineContainer::AddThread(C_EatLabBuildingChunk(chunkGroup, isFromDamage), this);
}

Routine DataEaterTopiaryBossBrain::C_EatLabBuildingChunk(Ref<EdibleLabChunkGroup> chunkGroup,
                                                         bool isFromDamage) {
  // Scales cannot be glitched while the boss is busy with the chunk; they are given back at the
  // end if this run is still in charge.
  SetAllScalesGlitchable(false);
  DisableBTree();
  // Taken right after this run's own disable. If the stamp is 5 here and a later chunk raises it
  // to 6, this run knows that it has been replaced.
  const int ownDisable = bTreeDisableCount;
  for (const EdibleLabChunkGroup::PathChunk& chunk : chunkGroup->chunksInPath) {
    chunk.ediblePart->isGlitchable = true;
  }
  chunkGroup->hasPlayedDestroySfx = false;
  // The token lets this run remove exactly its own listener later, so one added by an overlapping
  // run stays. It is added before the body starts moving, so that no hit is missed.
  const ListenerToken chunkHit = perception->onMouthHitVpObject.Add(
      *this, [this, chunkGroup](VPObject& object) { OnChunkHit(*chunkGroup, object); });

  auto task = std::make_shared<DataEater::SplineTask>();
  task->spline = chunkGroup->pathSpline;
  task->speedModifier = chunkGroup->speedModifier;
  task->maxStartSkipDistance = kChunkSplineMaxStartSkip;
  body->FollowSpline(task);
  // The rise takes half a second and is not waited for; it plays while the body is already on its
  // way.
  if (isFromDamage) RunHealthTweenEnviropropsTween(true, kChunkTierTweenTime);

  // Execution goes on here when the spline run ends, whether it was completed or cut short, so the
  // cleanup below covers both cases.
  co_yield task->coroutine;
  if (isFromDamage) RunHealthTweenEnviropropsTween(false, kChunkTierTweenTime);

  // The death, or a later chunk, may have cut this one short: the tree and the scales are theirs.
  const bool stillInCharge = !isDead && bTreeDisableCount == ownDisable;
  // The answer was worked out once above and is used again for the scales, so the tree and the
  // scales are handed back together or not at all.
  if (stillInCharge) EnableBTree();
  perception->onMouthHitVpObject.Remove(chunkHit);
  // The checkpoint moves even when the run was cut short.
  if (chunkGroup->postEatSpawnPoint) {
    VPSceneManager::SetCheckpoint(chunkGroup->postEatSpawnPoint, false);
  }
  body->CloseUnfinishedScream(false, false);
  if (stillInCharge) SetAllScalesGlitchable(true);
  co_yield Wait::NextFrame();
}

void DataEaterTopiaryBossBrain::OnChunkHit(EdibleLabChunkGroup& chunkGroup, VPObject& object) {
  const Ref<VPObject> hit(object);
  const auto chunk =
      std::ranges::find(chunkGroup.chunksInPath, hit, &EdibleLabChunkGroup::PathChunk::ediblePart);
  // The mouth may hit objects that are not in this group's path; those are left to other
  // listeners.
  if (chunk == chunkGroup.chunksInPath.end()) return;
  body->EatVpObject(hit, false);
  const Vec3 headPosition = body->GetHead()->GetPosition();
  for (const Ref<VPObject>& loose : chunk->detritusToDetach) {
    // Kinematic bodies ignore forces, so this has to come before the blast. VelocityChange makes
    // the push independent of mass.
    loose->rb->SetKinematic(false);
    loose->rb->AddExplosionForce(kDetritusBlastForce, headPosition, kDetritusBlastRadius,
                                 kDetritusBlastLift, ForceKind::VelocityChange);
  }
  // One sound serves the whole run, however many chunks are hit; the flag is cleared when the next
  // run starts. The particles below play for each chunk.
  if (!chunkGroup.hasPlayedDestroySfx) {
    chunkGroup.hasPlayedDestroySfx = true;
    chunkGroup.chunkDestroySfx->PlayEvent(body->GetHead());
  }
  for (const ParticleTypes type : {ParticleTypes::TubeShatterDetailed, ParticleTypes::LightningAOE,
                                   ParticleTypes::DroneExplosion}) {
    VPParticleManager::PlayParticle(this, type, headPosition);
  }
}

// The death.

void DataEaterTopiaryBossBrain::EnterDeathState() {
  // The triggers are dropped first, so nothing below can lead to a kill or a mouth change through
  // them.
  UnsubscribeMouthAndKillTriggers();
  escapePortal->SetActive(true);
  isDead = true;
  // Set together with isDead, because ApplyEnviroPropsProcessing measures the death blend from
  // this time.
  deathTimestamp = Time::Now();
  body->SetEnabled(false);

  const Ref<DataEaterMouth> mouth = body->GetMouthController();
  // A fresh handle holds the mouth fully open. The near-mouth handle keeps its last value, as its
  // exit handler is gone by now.
  mouth->SetOpennessByHandle(mouth->GetNewOpennessHandle(), 1);
  mouth->DisableJawShaking(false);

  // The loops were stored in matching order, and the double bound covers lists of unequal length.
  for (size_t i = 0; i < ambientLoopEmitters.size() && i < sfx_AmbianceLoops.size(); ++i) {
    const Ref<VPAudio::VPAudioEmitter>& emitter = ambientLoopEmitters[i];
    if (!emitter || !emitter->IsPlaying()) continue;
    // The emitter may have moved on to another sound since, so it is turned down only if it still
    // plays a clip of its own loop.
    if (!IsClipOf(*sfx_AmbianceLoops[i], emitter->GetClip())) continue;
    // Carried to both the flat and the spatial source.
    VPAudio::VPAudioData& playing = emitter->GetBackingData();
    playing.volume = kDyingAmbienceLevel;
    playing.pitch = kDyingAmbienceLevel;
  }
}

Ref<DataEaterPlayerEncounterSpline> DataEaterTopiaryBossBrain::GetApproachSpline(
    Ref<DataEaterPlayerEncounterSpline> tmpl) {
  // There is one copy per template: a second request for the same template returns the first copy,
  // including any changes made to it.
  if (const auto found = approachSplines.find(tmpl); found != approachSplines.end()) {
    return found->second;
  }
  // The copies go under the holder made in WhenWoken, so that has to have run before the first
  // request.
  const Ref<SceneObject> copy = VPSceneManager::Instantiate(
      splineInstanceParent, tmpl->GetSceneObject(), VPTransform(), VPSpaces::World);
  const Ref<DataEaterPlayerEncounterSpline> instance =
      copy->FindComponent<DataEaterPlayerEncounterSpline>();
  approachSplines[tmpl] = instance;
  return instance;
}

}  // namespace vp
