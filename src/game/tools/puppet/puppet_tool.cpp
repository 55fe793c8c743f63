/*
 * Turns hand input, or a character's aim charge, into the movement of a jaw, a song and shots from
 * a pool of globs. Tick picks how far the jaw should open and eases it there; AfterFrame judges
 * from the arm's speed whether to sing and poses the bones with the openness that Tick left.
 * FireProjectile takes its globs from a pool that is built once, by whichever method needs it
 * first. Scene resets and deactivations put the flying globs back without a burst.
 */
#include "game/tools/puppet/puppet_tool.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/frame_time.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/puppet/puppet_tool_aiming_module.h"

namespace vp {

VP_DESCRIBE(PuppetTool, VPTool) {
  VP_FIELDS(ownerForearm, projectilesWorldParent, ownerProjectileIgnores, jawsLerpSpeed,
            _upperJawMinMax, _lowerJawMinMax, projectileVelocityRange, midSectionBlend,
            minMouthSingingOpenness, baseDownForearmDistance, wristRotationStiffness,
            vocalizeInputInterval, averageVelMemoryDuration, possessingStartSingVelThreshold,
            possessingStopSingVelThreshold, dataBodyStartSingVelThreshold,
            dataBodyStopSingVelThreshold);
  VP_FIELDS(larvaeCharmRadius, larvaeRallyEdgeQueryDistance, larvaeRallyPointDistance,
            larvaeFetchReturnRadius);
  VP_FIELDS(aimingModule, singingLoudness, projectileEmergeLocator, projectileTemplate,
            ejectProjectileFX, singParticles, sfx_Sing, sfx_Vocalize, sfx_FireProjectile,
            sfx_ProjectileImpact, sfx_ProjectileExplode, _upperJaw, _lowerJaw, _puppetBase,
            _puppetLow, _puppetMid, _puppetHigh);
  VP_OPERATIONS(FireProjectile, PopAllProjectiles, ResetProjectiles, ConfigureProjectileVisibility,
                ConfigureProjectileExpiration);
  VP_READOUT("isSinging", self.IsSinging());
  VP_ORDER(25);  // once the other tools have listed their colliders, and the forearm is posed
}

namespace {

constexpr float kLoudnessGain = 6.0f;
constexpr float kSingTrigger = 0.9f;

}  // namespace

void PuppetTool::WhenWoken() {
  VPTool::WhenWoken();
  aimingModule->Initialize(*this);
  EnsureProjectilePool();
  VPSceneManager::OnAnySceneReset.Add(*this, &PuppetTool::ResetProjectiles);
  VPSceneManager::OnAnySceneDeactivate.Add(*this, &PuppetTool::ResetProjectiles);
}

void PuppetTool::EquipTool() {
  VPTool::EquipTool();
  // Samples from an earlier use would otherwise count towards the average speed.
  velocitySamples.clear();
}

void PuppetTool::UnequipTool() {
  aimingModule->OnUnequip();
  SetIsSinging(false);
  velocitySamples.clear();
  VPTool::UnequipTool();
}

Ref<Transform> PuppetTool::GetInnerMouthLocator() const { return sfx_Sing->GetTransform(); }

void PuppetTool::Tick(VPInput::Hand hand) {
  VPTool::Tick(hand);
  aimingModule->DoUpdate(hand);
  if (!isMechOwnedTool) {
    UpdateMouthOpenness(npcAimChargePercent);
  } else if (isSinging) {
    // The song's own loudness moves the jaw: 0.1 becomes 0.6 after the gain, which with the
    // default minimum of 0.375 asks for an openness of 0.75.
    singEmitterLoudnessLerp = singingLoudness->GetFilteredLoudness() * kLoudnessGain;
    UpdateMouthOpenness(Math::Lerp(minMouthSingingOpenness, 1.0f, singEmitterLoudnessLerp));
  } else {
    UpdateMouthOpenness(ReadMouthInput(hand));
  }
}

float PuppetTool::ReadMouthInput(VPInput::Hand hand) {
  constexpr auto kPrimary = VPInput::Intent::PrimaryToolAction;
  if (VPInput::GetButtonDown(kPrimary, hand)) lastMouthDownTimestamp = Time::Now();
  // The voice comes on release, since only then is it known that the press was a short one.
  if (VPInput::GetButtonUp(kPrimary, hand) &&
      Time::Now() - lastMouthDownTimestamp <= vocalizeInputInterval) {
    sfx_Vocalize->GetData().pitch = Random::Range(0.95f, 1.05f);
    sfx_Vocalize->PlayEvent(singParticles->GetTransform());
  }
  // Only a downward touch opens the mouth, and the root makes small pulls count for more: a y of
  // -0.25 gives 0.5. The trigger and the touch don't add up; the larger wins.
  const float pull = Math::Clamp01(-VPInput::GetTouchPos(hand).y);
  return Math::Max(VPInput::GetTrigger(hand), Math::Sqrt(pull));
}

void PuppetTool::UpdateMouthOpenness(float target) {
  // Covers a share of the remaining gap: at 60 frames a second and a speed of 15, a quarter of it
  // per frame.
  opennessPercent = Math::Lerp(opennessPercent, target, jawsLerpSpeed * Time::Delta());
}

void PuppetTool::AfterFrame() {
  if (isMechOwnedTool) UpdateSinging();
  PoseBones();
}

void PuppetTool::PoseBones() {
  _upperJaw->SetLocalEuler({0.0f, 0.0f, _upperJawMinMax.Lerp(opennessPercent)});
  _lowerJaw->SetLocalEuler({0.0f, 0.0f, _lowerJawMinMax.Lerp(opennessPercent)});
  const Vec3 along = ownerForearm->GetForward();
  // At stiffness 0 the base rolls with the tool, and at 1 it keeps to the world's up; the forward
  // axis follows the forearm either way.
  const Vec3 up = Slerp(GetTransform()->GetUp(), Vec3::Up(), wristRotationStiffness);
  _puppetBase->SetPose(ownerForearm->GetPosition() + along * baseDownForearmDistance,
                       Quat::LookRotation(along, up));
  _puppetMid->SetRotation(
      Slerp(_puppetLow->GetRotation(), _puppetHigh->GetRotation(), midSectionBlend));
}

bool PuppetTool::IsMouthHeldWide() const {
  return isEquipped && isReceivingHandInputs && VPInput::GetTrigger(lastTickedHand) >= kSingTrigger;
}

bool PuppetTool::IsDrawingAGlob() const {
  return isEquipped && aimingModule &&
         aimingModule->GetState() == PuppetToolAimingModule::AimingState::Aiming;
}

// Letting go of the trigger ends the song at once and drops the samples, so each new hold has to
// prove its speed afresh.
void PuppetTool::UpdateSinging() {
  if (!IsMouthHeldWide()) {
    SetIsSinging(false);
    velocitySamples.clear();
    return;
  }
  SampleArmSpeed();
  // Waits until the samples span half the memory, 0.6 s by default, so one quick jerk can't start
  // a song. The list can't be empty here, as SampleArmSpeed has just added to it.
  if (Time::Now() - velocitySamples.front().time <= averageVelMemoryDuration / 2.0f) return;

  float sum = 0.0f;
  for (const VelocitySample& sample : velocitySamples) sum += sample.speed;
  const float average = sum / static_cast<float>(velocitySamples.size());
  const bool isPossessing = VPGlobals::GetBodyMode() == BodyMode::Mech;
  // Two thresholds keep the song from flickering: with the mech's defaults it starts above 0.6 and
  // stops below 0.2, and an average of 0.4 leaves things as they are.
  if (average > (isPossessing ? possessingStartSingVelThreshold : dataBodyStartSingVelThreshold)) {
    SetIsSinging(true);
  } else if (average <
             (isPossessing ? possessingStopSingVelThreshold : dataBodyStopSingVelThreshold)) {
    SetIsSinging(false);
  }
}

// In the shoulders' space, so that walking and turning count for nothing.
void PuppetTool::SampleArmSpeed() {
  const float now = Time::Now();
  while (velocitySamples.size() > 1 &&
         now - velocitySamples.front().time > averageVelMemoryDuration) {
    velocitySamples.erase(velocitySamples.begin());
  }
  const Transform& shoulders = *VPGlobals::GetMech()->handManager->armShouldersRoot;
  const Vec3 position = shoulders.InverseTransformPoint(GetTransform()->GetPosition());
  // After a clear, lastRelativePosition may be from long ago, so the first sample records no
  // movement and only sets the starting point.
  const float moved = velocitySamples.empty() ? 0.0f : Distance(position, lastRelativePosition);
  velocitySamples.push_back({now, moved / ZoUtil::GetNonZeroDeltaTime()});
  lastRelativePosition = position;
}

void PuppetTool::SetIsSinging(bool singing) {
  // UpdateSinging calls this every frame, so a state that hasn't changed must do nothing, or the
  // particles and the sound would restart.
  if (std::exchange(isSinging, singing) == singing) return;
  if (!singing) {
    singEmitterLoudnessLerp = 0.0f;
    singParticles->Stop();
    singingLoudness->SetEnabled(false);
    if (singEmitter) singEmitter->Pause();
    return;
  }
  singParticles->Play();
  // The emitter was only paused, so the song goes on where it broke off. If it has played another
  // event since, or there is none, a new one starts and the loudness meter has to be pointed at
  // its source.
  if (singEmitter && singEmitter->lastPlayedEvent == sfx_Sing) {
    singEmitter->Resume();
  } else {
    singEmitter = sfx_Sing->PlayEvent(singParticles->GetTransform());
    if (singEmitter) singingLoudness->audioSource = singEmitter->GetActiveSource();
  }
  singingLoudness->SetEnabled(true);
}

void PuppetTool::CollectToolColliders() {
  const auto add = [this](const std::vector<Ref<Collider>>& colliders) {
    toolColliders.insert(toolColliders.end(), colliders.begin(), colliders.end());
  };
  add(ownerProjectileIgnores);
  add(FindAllInChildren<Collider>());
  if (!isMechOwnedTool) return;

  const VPMech& mech = *VPGlobals::GetMech();
  add(mech.handManager->leftArmColliders);
  add(mech.handManager->rightArmColliders);
  add(mech.mechColliders);
  for (const auto& [collider, tool] : mech.colliderToToolDict) {
    // Globs are meant to hit some things the mech holds: the colliders of a plug gun and of
    // objects with a scrunchBud stay off the list.
    if (!collider || tool.As<PlugGun>()) continue;
    const Ref<VPObject> object = collider->FindInParents<VPObject>(Search::IncludeInactive);
    if (!object || !object->scrunchBud) toolColliders.push_back(collider);
  }
}

// Callers may come before the tool has woken, so each one that needs the pool calls this, and the
// flag lets only the first call build it. The colliders are gathered before the globs, whose
// Initialize is handed this tool.
void PuppetTool::EnsureProjectilePool() {
  if (std::exchange(isPoolInitialized, true)) return;
  CollectToolColliders();
  for (int i = 0; i < k_projectilePoolSize; ++i) {
    const Ref<PuppetProjectile> glob =
        Instantiate(projectileTemplate, projectileEmergeLocator->GetPosition(),
                    projectileEmergeLocator->GetRotation(), projectilesWorldParent);
    glob->Initialize(*this, i);
    glob->Despawn();
    projectilePool.push_back(glob);
  }
}

void PuppetTool::FireProjectile(float shootVelocity) {
  EnsureProjectilePool();
  sfx_FireProjectile->PlayEvent(projectileEmergeLocator);
  // Idle globs rank as minus infinity, so one of them is taken if there is any. With all in flight
  // the smallest timestamp wins: of globs fired at 12, 15 and 9, the one from 9.
  PuppetProjectile& glob = **std::ranges::min_element(projectilePool, {}, [](auto candidate) {
    return candidate->isSpawned ? candidate->spawnTimestamp : -Math::kInfinity;
  });
  if (glob.isSpawned) glob.ExplodeAndDespawn(false);
  ejectProjectileFX->Play();
  glob.SpawnAndShoot(*projectileEmergeLocator, shootVelocity);
  if (isMechOwnedTool) return;
  // A character's aim is driven by this charge, so it has to fall back to 0 after the shot, or the
  // aiming would carry on.
  npcAimChargePercent = 0.0f;
  aimingModule->ApplyInactiveState();
}

void PuppetTool::PopAllProjectiles() {
  for (Ref<PuppetProjectile> glob : projectilePool) {
    if (glob->isSpawned) glob->ExplodeAndDespawn(false);
  }
}

void PuppetTool::ResetProjectiles() {
  for (Ref<PuppetProjectile> glob : projectilePool) {
    if (glob && glob->isSpawned) glob->Despawn();
  }
}

// Builds the pool first if need be, so the setting reaches every glob, idle ones too, and holds
// for later shots.
void PuppetTool::ConfigureProjectileVisibility(bool highVis) {
  EnsureProjectilePool();
  for (Ref<PuppetProjectile> glob : projectilePool) glob->ConfigureVisibilityMode(highVis);
}

void PuppetTool::ConfigureProjectileExpiration(float seconds) {
  EnsureProjectilePool();
  for (Ref<PuppetProjectile> glob : projectilePool) glob->ConfigureExpireMode(seconds);
}

}  // namespace vp
