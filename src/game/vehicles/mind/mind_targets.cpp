/*
 * Scrolls level segments toward the player and scores the targets on them. The manager spawns a
 * segment; the segment moves itself, asks for its successor once it has cleared the spawn point by
 * its own length, and reports whether all its targets were hit when it passes the player. The
 * manager's index, which only a win moves on, decides what comes next. The baton marks targets as
 * hit and passes strikes on to the pong buttons.
 */
#include "game/vehicles/mind/mind_targets.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/components/visuals/pulsers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/vehicles/mind/mind_manager.h"
#include "game/vehicles/mind/mind_pong.h"

namespace vp {
namespace {

constexpr float kTargetScatter = 2.0f;  // metres about the target's place in its segment
constexpr float kSinkSpeed = 20.0f;     // metres a second
constexpr float kSinkTime = 1.0f;
constexpr float kParticleLife = 1.0f;

// Without a player the line to pass is at z = 0.
float AnchorZ() {
  return Mind_PlayerControls::instance ? Mind_PlayerControls::instance->GetPos().z : 0.0f;
}

}  // namespace

VP_DESCRIBE(Mind_LevelManager, Component) {
  VP_FIELDS(segments, scrollSpeed, spawnPoint, obstacleParent, floor);
  VP_OPERATIONS(QueueNextSegment, Won);
  VP_READOUT("curLevelSegment", self.curLevelSegment);
}

// The segments are played from the last to the first: with three, the index runs 2, 1, 0 and then
// -1, which means that all are won.
void Mind_LevelManager::WhenWoken() {
  curLevelSegment = static_cast<int>(segments.size()) - 1;
  if (spawnPoint) startPos = spawnPoint->GetPosition();
}

void Mind_LevelManager::WhenStarted() {
  if (floor) floor->SetScrollSpeed({0.0f, scrollSpeed});
}

void Mind_LevelManager::QueueNextSegment() {
  if (segments.empty()) {
    Log::Error("Mind level manager {} has no segments to play", GetSceneObject()->GetName());
    return;
  }
  const int last = static_cast<int>(segments.size()) - 1;
  if (curLevelSegment >= 0) {
    // The first of a run starts at the spawn point. Later ones are joined to the segment before,
    // one Length behind it, so that no gap opens however late the call comes.
    const Vec3 at =
        curLevelSegment == last || !curSegment
            ? spawnPoint->GetPosition()
            : curSegment->GetTransform()->GetPosition() + Vec3::Forward() * curSegment->Length;
    SpawnLevelSegment(at);
  }
  if (curLevelSegment == -1) Won();
}

// The index must be within the list; QueueNextSegment sees to that before calling.
void Mind_LevelManager::SpawnLevelSegment(Vec3 position) {
  curSegment = Instantiate(segments[curLevelSegment], position, Quat::Identity(), obstacleParent);
  curSegment->GetSceneObject()->SetActive(true);
  _levelPool.push_back(curSegment);
  curSegment->Initialize(this);
}

void Mind_LevelManager::WonSegment(bool won) {
  if (won) {
    --curLevelSegment;
  } else if (Mind_Manager::instance && Mind_Manager::instance->GetUI()) {
    // The template stays, so a lost segment comes again.
    Mind_Manager::instance->GetUI()->FailEffect();
  }
}

void Mind_LevelManager::Won() { curLevelSegment = static_cast<int>(segments.size()) - 1; }

VP_DESCRIBE(Mind_LevelSegment, Component) {
  VP_FIELDS(Length);
  VP_OPERATIONS(Complete, Unload);
  VP_READOUT("won", self.won);
  VP_READOUT("complete", self.complete);
}

void Mind_LevelSegment::Initialize(Ref<Mind_LevelManager> levelManager) {
  manager = levelManager;
  startPos = GetTransform()->GetPosition();
  obstacles = GetSceneObject()->FindAllInChildren<Mind_Target>(Search::IncludeInactive);
  for (const Ref<Mind_Target>& target : obstacles) target->Initialize(this);
}

void Mind_LevelSegment::Complete() {
  // Set first, since the update calls this only while it is false, and so a segment is scored
  // once.
  complete = true;
  manager->WonSegment(won);
}

void Mind_LevelSegment::Unload() { GetSceneObject()->SetActive(false); }

void Mind_LevelSegment::EveryFrame() {
  const float z = GetTransform()->GetPosition().z;
  if (!complete && z < AnchorZ()) {
    // A segment with no targets counts as won. Targets already hit are inactive but stay in the
    // list, so they are still counted.
    won = std::ranges::all_of(obstacles, [](const Ref<Mind_Target>& t) { return t->IsHit(); });
    Complete();
  }
  // With the spawn point at z = 50 and a Length of 20, the next is asked for just below 30. This
  // follows the scoring above, so a win in the same frame has already moved the index on.
  if (!next && z < manager->GetSpawnPoint()->GetPosition().z - Length) {
    next = true;
    manager->QueueNextSegment();
  }
  // Each frame past the player adds a sinking routine; the first to end takes the segment away.
  if (z < AnchorZ()) GlobalCoroutineContainer::AddThread(C_Sink(), this);
  GetTransform()->Translate(Vec3::Back() * (Time::Delta() * manager->scrollSpeed));
}

// The routines running at once add up, so the segment falls faster with each one added.
Routine Mind_LevelSegment::C_Sink() {
  for (float timer = 0.0f; timer < kSinkTime; timer += Time::Delta()) {
    GetTransform()->Translate(Vec3::Down() * (kSinkSpeed * Time::Delta()));
    co_yield Wait::NextFrame();
  }
  Unload();
}

VP_DESCRIBE(Mind_Target, Component) {
  VP_FIELDS(id, destroyParticles);
  VP_OPERATIONS(Hit);
  VP_READOUT("hit", self.hit);
}

void Mind_Target::Initialize(Ref<Mind_LevelSegment> segment) {
  parent = segment;
  hit = false;
  // This replaces the local position, so the target lands within 2 m of its parent's origin.
  GetTransform()->SetLocalPosition(Random::GetStream().InUnitSphere() * kTargetScatter);
}

void Mind_Target::Hit() {
  hit = true;
  GetSceneObject()->SetActive(false);
  if (destroyParticles) {
    // Spawned without the target as parent, so the burst outlives the target's switching off; it
    // is removed after a second.
    Destroy(Instantiate(destroyParticles, GetTransform()->GetPosition(), Quat::Identity()),
            kParticleLife);
  }
}

VP_DESCRIBE(Mind_Baton, Component) {}

// Only components on the collider's own object count, and a target takes precedence over a button.
void Mind_Baton::WhenTriggerEntered(Collider& other) {
  if (const Ref<Mind_Target> target = other.GetSceneObject()->FindComponent<Mind_Target>()) {
    target->Hit();
  } else if (const Ref<Mind_PongButton> button =
                 other.GetSceneObject()->FindComponent<Mind_PongButton>()) {
    button->Trigger();
  }
}

}  // namespace vp
