/*
 * Runs the greenhouse's pots and seeds and brings back what is left lying far away. A seed that
 * touches an empty pot is snapped in by a coroutine and then held by its follow component;
 * watering it makes the pot spawn a larva and take it into its storage. The pot's currentState
 * decides what it accepts, while currentSeed on the pot and attachedPot on the seed tie the two
 * together. Those two links are cleared at different times: the seed's when the pot breaks, the
 * pot's when it resets. PotBulbResetter works on its own lists and leaves planted seeds alone.
 */
#include "game/chapters/topiary/greenhouse/greenhouse_pot_obj_behavior.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/props/water_can_obj_behavior.h"
#include "game/core/components/motion/transform_follow.h"
#include "game/core/math/easing.h"
#include "game/core/physics/body_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/breakables/shard_obj_behavior.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

using PotState = GreenhousePotObjBehavior::PotState;

VP_DESCRIBE(GreenhousePotObjBehavior, VPObjectBehavior) {
  VP_FIELDS(lsp, seedLarvaeSpawn, seedAttachRoot, attachSfx, smashSfx, respawnDelay, smashPieces,
            meshRoot, OnSeedPlanted, OnLarvaePlanted, OnVac);
  VP_OPERATIONS(SeedWatered, ShatteredRespawn, BreakPot, ResetToInitialState, SetState);
  VP_READOUT("currentState", self.currentState);
}

void GreenhousePotObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  lsp->onLarvaeAttached.Add(*this, &GreenhousePotObjBehavior::OnLarvaeAttached);
  lsp->onLarvaeDetached.Add(*this, &GreenhousePotObjBehavior::OnLarvaeRemoved);
  // The pose at awakening is the one that ResetToInitialState returns the pot to.
  startTrans = VPTransform(*GetTransform());
  thisObj = &object;
}

// Sets the state together with what the pot allows in it. AddSeed and OnLarvaeAttached write
// currentState directly instead, so a new side effect for Seeded or LarvaeInside has to be added
// there too.
void GreenhousePotObjBehavior::SetState(PotState state) {
  currentState = state;
  switch (state) {
    case PotState::Empty:
      meshRoot->SetActive(true);
      thisObj->ungrabbable = false;
      thisObj->isGlitchable = true;
      lsp->canAttach = true;
      break;
    case PotState::Broken:
      meshRoot->SetActive(false);
      lsp->canAttach = false;
      // Dropped before it becomes ungrabbable, so no hand is left holding a hidden pot.
      thisObj->DropMe();
      thisObj->ungrabbable = true;
      thisObj->isGlitchable = false;
      break;
    case PotState::Seeded:
      // A pot with a seed takes no larva from outside; SeedWatered lifts this for the seed's own
      // larva.
      lsp->canAttach = false;
      break;
    case PotState::LarvaeInside:
      break;
  }
}

void GreenhousePotObjBehavior::WhenTriggerEntered(Collider& other) {
  if (currentState != PotState::Empty) return;
  if (const Ref<GreenhouseSeedObjBehavior> seed =
          other.FindInParents<GreenhouseSeedObjBehavior>()) {
    AddSeed(*seed);
  }
}

void GreenhousePotObjBehavior::AddSeed(GreenhouseSeedObjBehavior& seed) {
  // The second test matters after a larva has been taken out: the pot is Empty again but still
  // keeps its used seed in currentSeed, so it takes no other seed until ResetToInitialState clears
  // it.
  if (currentState != PotState::Empty || currentSeed) return;
  currentSeed = &seed;
  GlobalCoroutineContainer::AddThread(C_SnapSeed(&seed), this);
  currentState = PotState::Seeded;
  lsp->canAttach = false;
  OnSeedPlanted.Raise();
}

Routine GreenhousePotObjBehavior::C_SnapSeed(Ref<GreenhouseSeedObjBehavior> seed) {
  // Both poses are read once, before the tweens start; from AttachToPot on, the follow component
  // keeps the seed on the attach root.
  const Ref<Transform> seedTransform = seed->GetTransform();
  const Vec3 fromPosition = seedTransform->GetPosition();
  const Quat fromRotation = seedTransform->GetRotation();
  const Vec3 toPosition = seedAttachRoot->GetPosition();
  const Quat toRotation = seedAttachRoot->GetRotation();
  // Must come before the tweens, since a seed that is still held or moved by physics would fight
  // them.
  seed->PreAttachToPot(*this);
  // This tween is not waited for: it runs alongside the rotation below, and as both last
  // kSnapTime, waiting for the second covers the two.
  ZoExtensions::zoTween(
      this,
      [seedTransform, fromPosition, toPosition](float t) {
        // The seed may be destroyed during the tween, so every step checks it again.
        if (!seedTransform) return;
        seedTransform->SetPosition(
            LerpUnclamped(fromPosition, toPosition, Easing::easeInBounce(0.0f, 1.0f, t)));
      },
      kSnapTime);
  co_yield ZoExtensions::zoTween(
      this,
      [seedTransform, fromRotation, toRotation](float t) {
        if (!seedTransform) return;
        seedTransform->SetRotation(
            SlerpUnclamped(fromRotation, toRotation, Easing::easeInCubic(0.0f, 1.0f, t)));
      },
      kSnapTime);
  if (seed) seed->AttachToPot(*this);
}

// Hatches the seed. The seed is only hidden, not released: currentSeed stays set so that a later
// reset of the pot can bring it back.
void GreenhousePotObjBehavior::SeedWatered() {
  if (!currentSeed) return;
  // The larva comes first: a group that spawns none leaves the seed and the pot as they are.
  seedLarvaeSpawn->EnableAndSpawnAllowRepeats();
  const auto& enemies = seedLarvaeSpawn->GetEnemies();
  // Only the group's first enemy is used; an empty group, a null entry or another kind of enemy
  // counts as no larva.
  const Ref<EnemyLarvaeBrain> larva =
      enemies.empty() || !enemies.front() ? nullptr : enemies.front().As<EnemyLarvaeBrain>();
  if (!larva) {
    Log::Warning("{}: the seed's larva group spawned no larva; the seed waits in its pot",
                 GetSceneObject()->GetPath());
    return;
  }
  currentSeed->GetSceneObject()->SetActive(false);
  // AddSeed turned attaching off, so it has to be on again before the larva is handed over.
  lsp->canAttach = true;
  lsp->AttachLarvae(larva);
}

// Runs for a larva attached from outside as well as for a hatched one, since an Empty pot accepts
// both. While inside, the larva is marked as potted and cannot be consumed; OnLarvaeRemoved
// reverses both.
void GreenhousePotObjBehavior::OnLarvaeAttached(LarvaeBody& larva) {
  if (const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(larva.bodyCollider)) {
    if (const Ref<EnemyLarvaeBrain> brain = enemy.As<EnemyLarvaeBrain>())
      brain->inGreenhousePot = true;
  }
  if (larva.vpObject) larva.vpObject->isConsumable = false;
  OnLarvaePlanted.Raise();
  currentState = PotState::LarvaeInside;
}

void GreenhousePotObjBehavior::OnLarvaeRemoved(LarvaeBody& larva) {
  if (const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(larva.bodyCollider)) {
    if (const Ref<EnemyLarvaeBrain> brain = enemy.As<EnemyLarvaeBrain>())
      brain->inGreenhousePot = false;
  }
  if (larva.vpObject) larva.vpObject->isConsumable = true;
  // Going through SetState also turns attaching back on, so the pot can take another larva.
  SetState(PotState::Empty);
}

void GreenhousePotObjBehavior::OnCollisionEntered(const Collision& collision) {
  VPObjectBehavior::OnCollisionEntered(collision);
  // The limit itself does not break the pot: a knock at 15 is ignored, one at 15.1 goes on to
  // BreakPot.
  if (collision.relativeVelocity.Length() <= kBreakSpeed) return;
  // Easy mode only spares the pot from knocks; a direct call to BreakPot still shatters it.
  if (Duzu9000::i && Duzu9000::i->IsEasyMode()) return;
  BreakPot();
}

void GreenhousePotObjBehavior::BreakPot() {
  // A pot with a seed or a larva in it cannot break, and a broken one cannot break again.
  if (currentState != PotState::Empty) return;
  // Should this raise onLarvaeDetached, OnLarvaeRemoved sets the pot to Empty, so Broken has to be
  // set after it, as it is further down.
  lsp->DetachLarvae();
  lsp->SetEnabled(false);
  // Set here only when the seed has already hatched and its larva has left, as a pot with a
  // waiting seed is Seeded and returned above.
  if (currentSeed) currentSeed->OnPotBreak();
  // The pot's motion is read once and given to every shard, so the pieces fly on the way the pot
  // was going.
  const Ref<RigidBody> body = thisObj->rb;
  const Vec3 velocity = body ? body->GetVelocity() : Vec3();
  const Vec3 angularVelocity = body ? body->GetAngularVelocity() : Vec3();
  for (const Ref<ShardObjBehavior>& shard : smashPieces) {
    if (!shard) continue;
    shard->OnBreak();
    shard->GetSceneObject()->SetActive(true);
    // Placed while still under the pot, where local zero is the pot's own origin; only then is the
    // shard moved to the top of the hierarchy, so it no longer goes along with the pot.
    shard->GetTransform()->SetLocalPosition(Vec3::Zero());
    if (shard->shardRb) {
      shard->shardRb->SetVelocity(velocity);
      shard->shardRb->SetAngularVelocity(angularVelocity);
    }
    shard->GetTransform()->SetParent(GetTransform()->GetRoot());
  }
  if (smashSfx) smashSfx->PlayEvent(GetTransform());
  VPParticleManager::PlayParticle(this, ParticleTypes::PotShatter, GetTransform()->GetPosition(),
                                  GetTransform()->GetRotation());
  SetState(PotState::Broken);
  ZoExtensions::delayedFunction(
      this,
      [this] {
        // ShatteredRespawn may have brought the pot back before the delay is over; then there is
        // nothing left to do.
        if (currentState == PotState::Broken) ResetToInitialState();
      },
      respawnDelay);
}

void GreenhousePotObjBehavior::ShatteredRespawn() {
  if (currentState == PotState::Broken) ResetToInitialState();
}

// Makes the pot whole at its starting pose, whatever state it is in. ShatteredRespawn and the
// timer in BreakPot call it only for a Broken pot.
void GreenhousePotObjBehavior::ResetToInitialState() {
  GetTransform()->SetPosition(startTrans.position);
  GetTransform()->SetRotation(startTrans.rotation);
  if (currentSeed) {
    if (const Ref<VPObject> seed = currentSeed->GetBaseObjSafe()) seed->DoReset();
    // Without this AddSeed would refuse every later seed.
    currentSeed = nullptr;
  }
  for (const Ref<ShardObjBehavior>& shard : smashPieces) {
    if (!shard) continue;
    shard->GetSceneObject()->SetActive(false);
    // Back under the pot, so that the next break starts the shards from wherever the pot then is.
    shard->GetTransform()->SetParent(GetTransform());
    shard->GetTransform()->SetLocalPosition(Vec3::Zero());
  }
  // Otherwise the pot would leave its starting place with the speed it had when it broke.
  if (thisObj->rb) {
    thisObj->rb->SetVelocity(Vec3::Zero());
    thisObj->rb->SetAngularVelocity(Vec3::Zero());
  }
  lsp->SetEnabled(true);
  SetState(PotState::Empty);
  thisObj->DoReset();
}

void GreenhousePotObjBehavior::OnVacuumIn(ShopVacTool& tool) {
  VPObjectBehavior::OnVacuumIn(tool);
  OnVac.Raise(*this);
}

// The seed.

VP_DESCRIBE(GreenhouseSeedObjBehavior, VPObjectBehavior) {
  VP_FIELDS(OnWatered, OnVac, pottedFollow, nonWateredMeshRoot, wateredMeshRoot);
  VP_OPERATIONS(Water);
  VP_READOUT("planted", self.planted());
}

void GreenhouseSeedObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  // Off until AttachToPot has given it a target.
  if (pottedFollow) pottedFollow->SetEnabled(false);
  if (wateredMeshRoot) wateredMeshRoot->SetActive(false);
  if (nonWateredMeshRoot) nonWateredMeshRoot->SetActive(true);
  startPos = GetTransform()->GetPosition();
  startRot = GetTransform()->GetRotation();
  thisObj = &object;
}

void GreenhouseSeedObjBehavior::Water() {
  if (!attachedPot) return;
  // Listeners hear of the watering before the pot hides the seed and attaches its larva. The
  // greenhouse sequence needs this order, because a planted larva ends its instructions.
  OnWatered.Raise();
  attachedPot->SeedWatered();
}

// Readies the seed for the snap: out of the hand, out of physics, and neither consumable nor
// glitchable on the way.
void GreenhouseSeedObjBehavior::PreAttachToPot(GreenhousePotObjBehavior& pot) {
  if (thisObj->isGrabbed) thisObj->DropMe();
  thisObj->ungrabbable = true;
  thisObj->isConsumable = false;
  thisObj->isGlitchable = false;
  if (thisObj->rb) thisObj->rb->SetKinematic(true);
  // Set before the snap rather than after it, so planted() is already true during the tween and
  // the resetter leaves the seed alone.
  attachedPot = &pot;
  const Ref<VPObject> potObject = pot.GetBaseObjSafe();
  if (thisObj->rb && potObject && potObject->rb) {
    // The seed comes to rest inside the pot, where their colliders would otherwise push against
    // each other.
    QuarnTools::SetPhysicsIgnoreCollisions(*potObject->rb, *thisObj->rb, true);
  }
}

void GreenhouseSeedObjBehavior::AttachToPot(GreenhousePotObjBehavior& pot) {
  if (pottedFollow) {
    // The target is set first, so the follow never runs without one.
    pottedFollow->target = pot.seedAttachRoot;
    pottedFollow->SetEnabled(true);
  }
  if (pot.attachSfx) pot.attachSfx->PlayEvent(GetTransform());
}

void GreenhouseSeedObjBehavior::OnPotBreak() {
  if (thisObj->rb) thisObj->rb->SetKinematic(false);
  thisObj->ungrabbable = false;
  thisObj->isConsumable = true;
  if (pottedFollow) {
    pottedFollow->SetEnabled(false);
    pottedFollow->target = nullptr;
  }
  // planted() turns false here, so the resetter may return the seed again. The pot still keeps its
  // currentSeed until its own reset, which resets the seed with it.
  attachedPot = nullptr;
}

void GreenhouseSeedObjBehavior::OnVacuumIn(ShopVacTool& tool) {
  VPObjectBehavior::OnVacuumIn(tool);
  // The follow's target space changes as the seed goes into the mech; OnRegurgitate sets it back
  // to World.
  if (pottedFollow) pottedFollow->targetSpace = VPSpaces::MechInterior;
  OnVac.Raise(*this);
}

void GreenhouseSeedObjBehavior::OnRegurgitate(RegurgitationDestination dest, Vec3 positionHint,
                                              bool& positionHintUsed) {
  VPObjectBehavior::OnRegurgitate(dest, positionHint, positionHintUsed);
  if (pottedFollow) pottedFollow->targetSpace = VPSpaces::World;
}

// The resetter.

VP_DESCRIBE(PotBulbResetter, Component) {
  VP_FIELDS(allSeeds, allPots, allCans, playerSqrDistThreshold, objectSqrDistThreshold);
}

void PotBulbResetter::Init(std::vector<Ref<GreenhouseSeedObjBehavior>> seeds,
                           std::vector<Ref<GreenhousePotObjBehavior>> pots,
                           std::vector<Ref<WaterCanObjBehavior>> cans) {
  allSeeds = std::move(seeds);
  allPots = std::move(pots);
  allCans = std::move(cans);
}

// Compares squared distances, so the default thresholds of 400 and 900 mean 20 and 30 units. With
// the player 15 units from this object (225), an item 31 units from the player (961) is reset and
// one 29 units away (841) stays.
void PotBulbResetter::EveryFrame() {
  const Ref<Transform> player = VPGlobals::GetPlayerRoot();
  if (!player) return;
  const Vec3 playerPosition = player->GetPosition();
  if (DistanceSquared(playerPosition, GetTransform()->GetPosition()) > playerSqrDistThreshold) {
    return;
  }
  // The distance is taken from the player, not from this object, and an item in the hand is never
  // reset.
  const auto resetIfLeft = [&](const VPObjectBehavior& item, bool mayReset) {
    const Ref<VPObject> object = item.baseObj;
    if (!mayReset || !object || object->isGrabbed) return;
    if (DistanceSquared(playerPosition, item.GetTransform()->GetPosition()) >
        objectSqrDistThreshold) {
      object->DoReset();
    }
  };
  // One list is checked per frame, so each gets its turn every third frame: seeds on frame 0, pots
  // on 1, cans on 2, then seeds again on 3.
  switch (Time::FrameCount() % 3) {
    case 0:
      for (const Ref<GreenhouseSeedObjBehavior>& seed : allSeeds) {
        // A planted seed belongs to its pot and must not be pulled out of it.
        if (seed) resetIfLeft(*seed, !seed->planted());
      }
      break;
    case 1:
      for (const Ref<GreenhousePotObjBehavior>& pot : allPots) {
        if (pot) resetIfLeft(*pot, true);
      }
      break;
    default:
      for (const Ref<WaterCanObjBehavior>& can : allCans) {
        if (can) resetIfLeft(*can, true);
      }
      break;
  }
}

}  // namespace vp
