/*
 * Runs one larva: starts its behaviour tree, counts how long it has been sung to, and decides
 * which blows kill it or drive it out of an object. WhenWoken wires it to the body's and the
 * perception's events; the tree starts a frame later, and Charm swaps in another. Collisions pass
 * through CheckCollisionForKill to body->Kill, and the death comes back through OnBodyKilled,
 * which takes down charm, tree and pot. The charm timer and the running velocity advance only for
 * larvae in the world space.
 */
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/logging/wren_logger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_killing_implement_behavior.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {

VP_DESCRIBE(EnemyLarvaeBrain, VPEnemy) {
  VP_FIELDS(body, perception, behaviorRunner, startingBehavior, fullyCharmedBehavior,
            kickOutForceGrabbed, kickOutForceNotGrabbed, collisionKillForce, invulnerabilityTime,
            canBeKilledByPlayer, inGreenhousePot, mechDamageOnInvade, noticeSingingDuration,
            fullyCharmedDuration);
  VP_OPERATIONS(ResetBehaviorExecution, DetachFromPot);
}

namespace {

// Change of charmedTimer for each second. Two seconds of song are lost again in half a second
// without it.
constexpr float kCharmRateInSong = 1.0f;
constexpr float kCharmRateOutOfSong = -4.0f;
// A fraction either way: a duration of 10 seconds ends up between 9.5 and 10.5.
constexpr float kFullyCharmedSpread = 0.05f;
// Frames no longer than this are skipped by the velocity average, which divides by the frame time.
constexpr float kMinDeltaTime = 0.0001f;

// Seconds within which a hold, a throw or a spit still counts.
constexpr float kThrownWindow = 0.75f;
constexpr float kRecentlyHeldWindow = 1.5f;
constexpr float kDataBodyTeleportWindow = 0.2f;

// Metres a second.
constexpr float kPunchHandSpeed = 2.5f;
constexpr float kShopVacKillSpeed = 6.0f;
// A blow force, not a speed. At or below it the vacuum counts as sucking hard, and its tip does
// not kill by touch.
constexpr float kHardSuckBlowForce = -0.3f;
constexpr float kMindHandMinSpeed = 2.0f;
// A factor on the collision speed, not a speed itself.
constexpr float kReducedClawSensitivity = 0.25f;
constexpr float kMovementInputTolerance = 0.01f;

constexpr float kSplashRadius = 1.0f;  // metres
constexpr float kSplashDamage = 2.0f;

// Names that the larva trees share with the brain.
constexpr std::string_view kAggroVariable = "IsAggroed";
constexpr std::string_view kProjectileTargetVariable = "PuppetProjectileTarget";
constexpr std::string_view kEvictedEvent = "OnEvictedEvent";

// Null for a collider without a rigid body as well as for a body without a VPObject, so callers
// test only the result.
Ref<VPObject> ObjectOfBody(Ref<RigidBody> rb) {
  return rb ? rb->FindComponent<VPObject>() : nullptr;
}

bool IsPartOfMechTool(Ref<Collider> collider) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->ColliderToTool(collider);
}

/// The killing behaviour of a struck object that the player held or let go of within 1.5 s.
Ref<LarvaeKillingImplementBehavior> RecentlyHeldKillingImplement(Ref<VPObject> other) {
  if (!other || !other->WasRecentlyGrabbedByPlayer(kRecentlyHeldWindow)) return nullptr;
  return other->TryGetBehavior<LarvaeKillingImplementBehavior>();
}

}  // namespace

// Health is all or nothing: 1 until the body is marked for kill, then 0.
float EnemyLarvaeBrain::GetRemainingHealth() const { return body->isMarkedForKill ? 0.0f : 1.0f; }

bool EnemyLarvaeBrain::IsDefeated() const { return body->isMarkedForKill; }

VPTransform EnemyLarvaeBrain::GetBodyTrans() const { return *body->GetHeadTrans(); }

VPTransform EnemyLarvaeBrain::GetRespawnTrans() const { return body->startingHeadTransform; }

void EnemyLarvaeBrain::WhenWoken() {
  VPEnemy::WhenWoken();
  body->onKilled.Add(*this, &EnemyLarvaeBrain::OnBodyKilled);
  perception->onCollision.Add(
      *this, [this](LarvaeBody&, const Collision& collision) { CheckCollisionForKill(collision); });
  invulnerabilityTimestamp = Time::Now();
  // The second argument says whether the player did it. A death of the object itself is not
  // credited to the player, unlike those that go through KillBy.
  body->vpObject->onDie.Add(*this, [this](VPObject&) { body->Kill(true, false); });
  body->vpObject->onVacuumIn.Add(*this, &EnemyLarvaeBrain::OnVacuumIn);
  body->onEnterInfest.Add(*this, &EnemyLarvaeBrain::OnEnterInfest);
  body->onExitInfest.Add(*this, &EnemyLarvaeBrain::OnExitInfest);
  body->onTeleported.Add(*this, &EnemyLarvaeBrain::SeedVelocityAverage);
  // Scales the configured value in place, so larvae sung to together do not all fill their timers
  // at the same moment. It must run once per larva, since a second pass would spread the value
  // further.
  fullyCharmedDuration *= Random::Range(1.0f - kFullyCharmedSpread, 1.0f + kFullyCharmedSpread);
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    // WhenDestroyed takes this entry out again.
    manager->exteriorLarvae.push_back(this);
  }
}

void EnemyLarvaeBrain::WhenStarted() {
  if (body->spaceType == VPSpaces::MechInterior) {
    // An interior larva is spawned directly and skips the base class's start.
    SetSpawned(true, false);
  } else {
    VPEnemy::WhenStarted();
  }
  GlobalCoroutineContainer::AddThread(RunStartingBehaviorOnDelay(), this);
}

void EnemyLarvaeBrain::WhenDestroyed() {
  VPEnemy::WhenDestroyed();
  // The manager may be gone before the larva at teardown, and its lists then need no cleaning.
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  if (!manager) return;
  if (_isCharmed) manager->GetCharmManager().DeregisterCharmedLarvae(this);
  std::erase(manager->exteriorLarvae, Ref<EnemyLarvaeBrain>(this));
}

// Waits a frame so that other code, such as Charm, can put its own tree in first. The checks come
// after the wait because the larva may have been disabled in the meantime.
Routine EnemyLarvaeBrain::RunStartingBehaviorOnDelay() {
  co_yield Wait::NextFrame();
  if (!IsActiveAndEnabled() || !startingBehavior) co_return;
  // A tree that someone else started meanwhile is left alone.
  if (behaviorRunner->GetExecutionStatus() == BehaviorTreeStatus::Running) co_return;
  RunBehavior(startingBehavior);
}

bool EnemyLarvaeBrain::SetSpawned(bool shouldBeSpawned, bool forceRedundantSets) {
  // A refused or redundant change stops here, so the respawn point and the charm stay as they
  // were.
  if (!VPEnemy::SetSpawned(shouldBeSpawned, forceRedundantSets)) return false;
  if (shouldBeSpawned) {
    // GetRespawnTrans returns this, so each successful spawn moves the respawn point to where the
    // head is now.
    body->startingHeadTransform = *body->GetHeadTrans();
    SeedVelocityAverage();
  } else {
    Uncharm(false);
  }
  return true;
}

// Returns the larva to its state before any charm, aggro or pot, then queues the starting tree
// again. The old tree is stopped first, because the delayed start gives up if it finds one
// running.
void EnemyLarvaeBrain::DoReset() {
  behaviorRunner->DisableBehavior(/*pause=*/false);
  body->DoReset();
  activePot = nullptr;
  forceAggroFlag = false;
  inGreenhousePot = false;
  Uncharm(true);
  if (isPoolManaged) body->useVerboseLogging = false;
  SeedVelocityAverage();
  GlobalCoroutineContainer::AddThread(RunStartingBehaviorOnDelay(), this);
}

// Makes the given tree current. The reset values are saved right after the asset is set, so a
// later restart goes back to this tree's values and not the previous one's. On an inactive object
// the tree is set but not enabled.
void EnemyLarvaeBrain::RunBehavior(Ref<BehaviorTreeAsset> tree) {
  behaviorRunner->SetAsset(tree);
  behaviorRunner->SaveResetValues();
  if (GetSceneObject()->IsActiveSelf()) behaviorRunner->EnableBehavior();
  // Variables belong to the tree, so the cached one must be fetched anew at every swap.
  cachedAggroVar = behaviorRunner->GetVariable(kAggroVariable);
}

void EnemyLarvaeBrain::ResetBehaviorExecution() { BehaviorTreeManager::Restart(behaviorRunner); }

bool EnemyLarvaeBrain::IsAggroed() const {
  if (forceAggroFlag) return true;
  // OnBodyKilled clears the asset but not the cached variable, so the asset has to be tested
  // before the variable is read. A tree without the variable counts as calm.
  if (!behaviorRunner->GetAsset() || !cachedAggroVar) return false;
  return cachedAggroVar->Get<bool>();
}

void EnemyLarvaeBrain::Aggro() {
  if (_isCharmed || IsAggroed()) return;
  // Overrides the tree's own variable, and stays set across tree swaps until DoReset clears it.
  forceAggroFlag = true;
}

// The amount is ignored: any damage kills, unless the player may not kill this larva or it sits in
// a greenhouse pot.
void EnemyLarvaeBrain::TakeDamage(float /*damage*/, Ref<Transform> /*perpetrator*/) {
  if (canBeKilledByPlayer && !inGreenhousePot) body->Kill(true, true);
}

void EnemyLarvaeBrain::Charm() {
  if (_isCharmed) return;
  const LarvaeManager& manager = *LarvaeManager::I();
  VPParticleManager::PlayParticle(this, ParticleTypes::LarvaeCharmed, body->GetHeadPosition());
  // Set before the new tree runs, so that a second Charm or an Aggro from here on does nothing.
  _isCharmed = true;
  LarvaeManager::I()->TryPlaySfx(manager.sfx_BecomeCharmed, body->GetHeadTrans());
  RunBehavior(fullyCharmedBehavior);
  manager.GetCharmManager().RegisterCharmedLarvae(this);
  body->ApplyCharmedState(true, false);
  VPEnemy::Charm();
}

// Ends the charm without choosing another tree: callers stop, replace or clear it themselves.
// Those that despawn or kill the larva pass false, as its look no longer matters. Harmless on a
// larva that is not charmed.
void EnemyLarvaeBrain::Uncharm(bool updateVisuals) {
  if (!_isCharmed) return;
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    manager->GetCharmManager().DeregisterCharmedLarvae(this);
  }
  _isCharmed = false;
  if (updateVisuals) body->ApplyCharmedState(false, false);
}

// Points the charmed larva at a projectile, or clears the target on null, and restarts the tree so
// that it acts on the change. A tree without the variable, as the starting tree may be, is left
// running and only logged.
void EnemyLarvaeBrain::SetCharmedTargetProjectile(Ref<PuppetProjectile> target) {
  if (!behaviorRunner->GetVariable(kProjectileTargetVariable)) {
    WrenLogger::LogError(
        WrenChannelHandle(*this),
        fmt::format("SetCharmedTargetProjectile was called with projectile {0} on a behavior tree "
                    "\"{1}\" which does not have a variable called {2}",
                    ZoExtensions::GetNameSafe(target),
                    ZoExtensions::GetNameSafe(behaviorRunner->GetAsset()),
                    kProjectileTargetVariable),
        /*alsoConsoleLog=*/true);
    return;
  }
  if (target) {
    const Ref<LarvaeManager> manager = LarvaeManager::I();
    manager->TryPlaySfx(manager->sfx_CharmedSiccedOnTarget, body->GetHeadTrans());
  }
  // The restart puts the variables back to their saved values, which must keep the glob.
  behaviorRunner->SetVariableAndResetValue(
      kProjectileTargetVariable,
      target ? BehaviorTreeValue(Ref<Object>(target)) : BehaviorTreeValue());
  ResetBehaviorExecution();
}

// Notes the pot. For an interior larva it also tells the invasion manager that this invader is
// captured; DetachFromPot undoes both.
void EnemyLarvaeBrain::AttachToPot(Ref<LarvaeStoragePot> pot) {
  activePot = pot;
  if (body->spaceType != VPSpaces::MechInterior) return;
  LarvaeManager::I()->invasionManager->MarkInvaderLarvaeAsCaptured(
      GetSceneObject()->FindComponent<InteriorLarvaeBrain>());
}

void EnemyLarvaeBrain::DetachFromPot() {
  // A second detach must not mark the larva as an invader again. DoReset and OnBodyKilled clear
  // activePot directly and so do not pass through here.
  if (!activePot) return;
  activePot = nullptr;
  if (body->spaceType != VPSpaces::MechInterior) return;
  LarvaeManager::I()->invasionManager->MarkCapturedLarvaeAsInvader(
      GetSceneObject()->FindComponent<InteriorLarvaeBrain>());
}

Ref<VPObject> EnemyLarvaeBrain::GetInfestedVPObject() const {
  return body->infestedObject ? body->infestedObject->GetMb().As<VPObject>() : nullptr;
}

// Looks for a valid prop that nothing infests yet, from a random start and wrapping round, so each
// prop is tried once. With 5 props and start 3 the order is 3, 4, 0, 1, 2. Null if none fits. The
// mech must exist.
Ref<VPObject> EnemyLarvaeBrain::GetFirstInfestableMainRoomProp() {
  const std::vector<Ref<VPObject>>& props =
      VPPlayerGlobals::Mech->propManager->mainRoomProps->props;
  if (props.empty()) return nullptr;
  const size_t start = Random::Index(props.size());
  for (size_t i = 0; i < props.size(); ++i) {
    const Ref<VPObject> prop = props[(start + i) % props.size()];
    if (LarvaeBody::IsObjectValidInfestable(prop) && prop->GetInfestedEnemies().empty()) {
      return prop;
    }
  }
  return nullptr;
}

void EnemyLarvaeBrain::EveryFrame() {
  if (body->spaceType != VPSpaces::World) return;
  UpdateRunningVelocity();
  UpdateCharmTimer();
}

void EnemyLarvaeBrain::SeedVelocityAverage() { needsVelocitySeed = true; }

void EnemyLarvaeBrain::UpdateRunningVelocity() {
  // Seeded at the first frame, on spawn and on teleport: a jump across the world is no speed.
  if (std::exchange(needsVelocitySeed, false)) {
    _previousPosition = body->GetHeadPosition();
    _mechVelocityExpMATimesN = Vec3::Zero();
    _runningVelocity = Vec3::Zero();
    return;
  }
  const float delta = Time::Delta();
  // _previousPosition is left alone here, so the movement of a skipped frame counts in the next
  // one.
  if (delta <= kMinDeltaTime) return;
  const Vec3 position = body->GetHeadPosition();
  const Vec3 v = (position - _previousPosition) / Math::Max(delta, kMinDeltaTime);
  // Holds N times the average, which saves keeping past samples. If N were 4, a sum of 8 (average
  // 2) and a new speed of 6 would give 8 + 6 - 2 = 12, an average of 3.
  _mechVelocityExpMATimesN = _mechVelocityExpMATimesN + v - _mechVelocityExpMATimesN / N;
  _runningVelocity = _mechVelocityExpMATimesN / N;
  _previousPosition = position;
}

// Fills charmedTimer while the puppet sings within reach and drains it otherwise, between 0 and
// fullyCharmedDuration. A larva inside an object does not hear the song, so its timer drains.
void EnemyLarvaeBrain::UpdateCharmTimer() {
  float rate = kCharmRateOutOfSong;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<PuppetTool> puppet = mech ? mech->puppetTool : nullptr;
  if (puppet && puppet->IsSinging() && !body->IsInfesting()) {
    const float reach = puppet->larvaeCharmRadius;
    // Compares squares, which gives the same answer without a square root.
    const bool isInReach = DistanceSquared(puppet->GetTransform()->GetPosition(),
                                           body->GetHeadPosition()) <= reach * reach;
    rate = isInReach ? kCharmRateInSong : kCharmRateOutOfSong;
  }
  charmedTimer = Math::Clamp(charmedTimer + rate * Time::Delta(), 0.0f, fullyCharmedDuration);
  // True only on the frame when the rate turns from draining to filling, so the sound plays once
  // for each time the larva starts to listen.
  if (rate > 0.0f && lastCharmDirection < 0.0f) {
    const Ref<LarvaeManager> manager = LarvaeManager::I();
    manager->TryPlaySfx(manager->sfx_NoticePuppet, body->GetHeadTrans());
  }
  lastCharmDirection = rate;
  // A larva that hears the song slips out of the player's hand.
  if (rate > 0.0f && body->vpObject->IsGrabbedByPlayer()) body->vpObject->DropMe();
}

// The window opens on waking and again on entering or leaving an object, so the knock that evicts
// a larva does not also kill it. With a time of 0 it is never open.
bool EnemyLarvaeBrain::IsInvulnerable() const {
  return Time::Now() - invulnerabilityTimestamp < invulnerabilityTime;
}

void EnemyLarvaeBrain::KillBy(bool byPlayer) { body->Kill(true, byPlayer); }

// Decides whether a blow kills. Tools that kill by touch come first; then the speed is corrected
// for the holder's own movement and compared with a threshold; last comes the question whether the
// player caused it. The order matters, since a tool hit kills whatever the collision speed.
void EnemyLarvaeBrain::CheckCollisionForKill(const Collision& collision) {
  if (IsInvulnerable() || !canBeKilledByPlayer || inGreenhousePot) return;
  const Ref<VPObject> held = body->mouthGrabber ? body->mouthGrabber->GetGrabbedObject() : nullptr;
  // What the larva carries in its mouth bumps into it all the time and must not kill it.
  if (held && collision.body && held->rb == collision.body) return;

  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech) {
    if (const Ref<PlugGun> gun = mech->ColliderToTool<PlugGun>(collision.collider)) {
      const PlugGun::PlugState glove = gun->GetPlugState();
      const bool isPunch =
          VPPlayerGlobals::I->GetBodyMode() == BodyMode::Mech &&
          VPInput::GetVelocity(gun->GetControllingHand()).Length() > kPunchHandSpeed;
      // A fired glove kills even a charmed larva. A retracting glove or a punch spares it here,
      // though the speed test below still applies.
      if (glove == PlugGun::PlugState::Fired ||
          (!_isCharmed && (glove == PlugGun::PlugState::Retracting || isPunch))) {
        return KillBy(true);
      }
    }
    if (const Ref<ShopVacTool> shopVac = mech->ColliderToTool<ShopVacTool>(collision.collider)) {
      // The vacuum kills by a fast swing, but not while it sucks hard: at 7 metres a second a blow
      // force of 0 kills, and one of -0.5 does not.
      if (!_isCharmed && shopVac->GetTipVelo().Length() > kShopVacKillSpeed &&
          shopVac->GetBlowForce() > kHardSuckBlowForce) {
        return KillBy(true);
      }
    }
  }
  // These bullets do not kill through the collision, however fast they are.
  if (collision.body && collision.body->FindComponent<HeadsetLazerBullet>()) return;

  float speed = collision.relativeVelocity.Length();
  const VPObject& self = *body->vpObject;
  // While the player holds the larva, the measured speed includes the player's own movement. That
  // part is removed, so that walking or turning past a wall does not kill it.
  if (self.IsGrabbedByPlayer()) {
    const Ref<IGrabber> hand = self.grabbingPlayerHands.front();
    if (const Ref<MindHandTool> mindHand = hand.As<MindHandTool>()) {
      const DataBodyLocomotion& walker = *VPPlayerGlobals::I->player->dataLocomotion;
      // A quick turn or a teleport moves the hand without a swing, so the contact is dropped
      // altogether.
      if (walker.IsQuickTurning() || walker.HasRecentlyTeleported(kDataBodyTeleportWindow)) return;
      if (VPInput::GetVelocity(mindHand->GetHandSide()).Length() < kMindHandMinSpeed) return;
      const Vec3 walking = walker.GetLastMovementInput();
      if (walking.Length() > kMovementInputTolerance) {
        speed = Math::Max(0.0f, speed - walking.Length() / Time::Delta());
      }
    } else if (hand.As<ClawManipulator>()) {
      if (mech->locomotion->IsQuickTurning()) return;
      // The sensitivity is applied before the mech's speed is taken off: 12 becomes 3 at reduced
      // sensitivity, and a mech moving at 1 leaves 2.
      const float felt =
          useReducedClawManipulatorSensitivity ? speed * kReducedClawSensitivity : speed;
      speed = Math::Max(0.0f, felt - mech->locomotion->CurrentVelocityMag);
    }
  }

  const Ref<VPObject> other = ObjectOfBody(collision.body);
  float threshold = collisionKillForce;
  if (const Ref<LarvaeKillingImplementBehavior> implement = RecentlyHeldKillingImplement(other)) {
    // An implement can lower the threshold but not raise it: with a collisionKillForce of 5, an
    // implement at 3 gives 3 and one at 8 still gives 5.
    threshold = Math::Min(implement->collisionKillVelocity, collisionKillForce);
  }
  if (speed <= threshold) return;

  // A larva held or let go of within the window dies with a splash. Otherwise the blow must come
  // from an object the player recently held or the vacuum spat out, or from a mech tool, so a hard
  // fall alone does not kill.
  if (!self.WasRecentlyGrabbed(kThrownWindow)) {
    const bool otherWasWielded = other && (other->WasRecentlyGrabbedByPlayer(kRecentlyHeldWindow) ||
                                           other->WasRecentlyRegurgitated(kRecentlyHeldWindow));
    if (!otherWasWielded) {
      // Charmed larvae are spared by mech tools here, and the vacuum has had its own test above.
      if (_isCharmed || (mech && mech->ColliderToTool<ShopVacTool>(collision.collider))) return;
      if (!IsPartOfMechTool(collision.collider)) return;
    }
    return KillBy(true);
  }
  KillWithSplash();
}

void EnemyLarvaeBrain::KillWithSplash() {
  // Read before the kill, so the splash is centred on the place of the hit whatever the kill does
  // to the body.
  const Vec3 head = body->GetHeadPosition();
  KillBy(true);
  const int found = Physics::OverlapSphere(head, kSplashRadius, sphereOverlapAlloc,
                                           body->GetDynamicQueryMask(), Triggers::Ignore);
  for (int i = 0; i < found; ++i) {
    const Ref<VPEnemy> enemy = GetEnemyFromCollider(sphereOverlapAlloc[i]);
    // The larva itself is left out, being dead already. Another larva hit this way dies through
    // TakeDamage, which makes no splash of its own, so deaths do not chain.
    if (enemy && enemy != Ref<VPEnemy>(this)) enemy->TakeDamage(kSplashDamage, nullptr);
  }
}

// While the larva is inside an object, that object's collisions stand in for its own. An infested
// thing that is not a VPObject has none to listen to, but the invulnerability starts all the same.
void EnemyLarvaeBrain::OnEnterInfest(LarvaeBody& /*larva*/, IInfestable& infested) {
  if (const Ref<VPObject> object = infested.GetMb().As<VPObject>()) {
    object->onCollision.Add(*this, &EnemyLarvaeBrain::OnInfestedVPObjectCollision);
  }
  invulnerabilityTimestamp = Time::Now();
}

void EnemyLarvaeBrain::OnExitInfest(LarvaeBody& /*larva*/, IInfestable& exited,
                                    bool wasEvictedRudely) {
  if (const Ref<VPObject> object = exited.GetMb().As<VPObject>()) {
    // Without this the object would go on reporting its collisions to a larva that has left it.
    object->onCollision.Remove(*this, &EnemyLarvaeBrain::OnInfestedVPObjectCollision);
  }
  invulnerabilityTimestamp = Time::Now();
  // Lets the tree react to being thrown out. Leaving by itself sends nothing.
  if (wasEvictedRudely) behaviorRunner->SendEvent(kEvictedEvent);
}

// Decides whether a knock on the infested object drives the larva out. A mech tool does so at any
// speed. Otherwise the speed must pass the limit for a recently grabbed object, that of a recently
// held implement, or the general one.
void EnemyLarvaeBrain::OnInfestedVPObjectCollision(const Collision& collision) {
  const Ref<VPObject> infested = GetInfestedVPObject();
  if (IsInvulnerable() || !infested) return;
  bool evict = IsPartOfMechTool(collision.collider);
  if (!evict) {
    const float speed = collision.relativeVelocity.Length();
    const Ref<LarvaeKillingImplementBehavior> implement =
        RecentlyHeldKillingImplement(ObjectOfBody(collision.body));
    // An implement evicts at exactly its limit, while the two kick-out limits must be exceeded.
    evict = (infested->WasRecentlyGrabbed(kRecentlyHeldWindow) && speed > kickOutForceGrabbed) ||
            (implement && speed >= implement->collisionEvictVelocity) ||
            speed > kickOutForceNotGrabbed;
  }
  if (!evict) return;
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  manager->TryPlaySfx(manager->sfx_EvictedFromInfested, body->GetHeadTrans());
  body->ExitInfest(true);
}

void EnemyLarvaeBrain::OnVacuumIn(ShopVacTool& vacuum, VPObject& object) {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  manager->TryPlaySfx(manager->sfx_OnInvade, body->GetHeadPosition(), body->spaceType);
  // Without the onboard AI no damage is dealt, but the invasion goes ahead.
  if (Duzu9000::i) Duzu9000::i->DamageMech(mechDamageOnInvade, true);
  // The vacuum must let go of the object before the larva is handed over to the invasion.
  vacuum.RemoveObjectFromAllLists(object);
  body->ExecuteInvasion(true);
}

// Clean-up for every death, whoever caused it. The charm goes first, so the charm manager has
// dropped the larva before listeners hear of its defeat; the larva manager is told only of kills
// by the player.
void EnemyLarvaeBrain::OnBodyKilled(LarvaeBody& /*killed*/, bool wasKilledByPlayer) {
  Uncharm(false);
  // With no asset IsAggroed answers false, unless aggro was forced.
  behaviorRunner->SetAsset(nullptr);
  activePot = nullptr;
  onBrainDefeated.Raise(*this);
  if (wasKilledByPlayer) LarvaeManager::I()->NotifyLarvaeKilledInCombat(*this);
}

}  // namespace vp
