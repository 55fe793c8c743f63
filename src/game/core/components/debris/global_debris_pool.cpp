/*
 * Shares a fixed stock of debris between the areas that the player visits. In each frame with a
 * registered area, a few placed pieces are checked and taken back if they are far, old or out of
 * view enough, and then a few random points are tried for new ones. Both passes go round in turn
 * with stored indices, so the work of a frame stays bounded however much is placed. Pieces move
 * between a stock's idle and placed lists through SpawnDebrisObjToArea and ReturnDebrisObjToPool,
 * which also keep the area's own list in step.
 */
#include "game/core/components/debris/global_debris_pool.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/debris/debris.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

/// Past both limits a piece may go.
struct Limit {
  float distance;  // metres from the camera
  float seconds;   // since it was placed, or spat out
};
constexpr Limit kPlacedInView{60.0f, 90.0f};
constexpr Limit kPlacedOutOfView{15.0f, 15.0f};
constexpr Limit kSpatOutOfView{15.0f, 20.0f};
constexpr Limit kLongSpatInView{45.0f, 40.0f};
constexpr float kLongSpatOutOfViewDistance = 7.5f;

// A piece that appears this near and this far ahead glitches in.
constexpr float kNoticedDistance = 25.0f;
// A cosine: about 78 degrees to either side of straight ahead.
constexpr float kNoticedFacing = 0.2f;

bool IsOutOfView(const VPObject& object) {
  // An object without renderers counts as out of view, and one with several is judged by its first
  // alone.
  return object.renderers.empty() ||
         !VPCameraAccess::IsInMainCameraFrustum(object.renderers.front()->GetBounds());
}

/// For a piece outside the mech.
bool WillNotBeMissed(const Debris& piece) {
  const VPObject& object = *piece.baseObj;
  const float distance =
      Distance(VPGlobals::GetCameraAccess().GetPosition(), object.GetTransform()->GetPosition());
  // Not yet seen inside the mech: a piece 20 m off and 20 s old goes if it is out of view, but in
  // view it has to be beyond 60 m and older than 90 s.
  if (!piece.vacuumed) {
    const auto isPast = [&](Limit limit) {
      return distance > limit.distance && piece.GetAge() > limit.seconds;
    };
    return !object.isGrabbed &&
           (isPast(kPlacedInView) || (isPast(kPlacedOutOfView) && IsOutOfView(object)));
  }
  // Out of view at 20 m, a piece spat out 10 s ago stays and one spat out 30 s ago goes. Once 40 s
  // have passed, 7.5 m is enough out of view, and 45 m in view.
  if (object.WasRecentlyRegurgitated(kLongSpatInView.seconds)) {
    return distance > kSpatOutOfView.distance &&
           !object.WasRecentlyRegurgitated(kSpatOutOfView.seconds) && IsOutOfView(object);
  }
  return distance > kLongSpatInView.distance ||
         (distance > kLongSpatOutOfViewDistance && IsOutOfView(object));
}

void CheckPiece(DebrisPool& pool, Ref<Debris> piece) {
  if (!piece->baseObj->isInside) {
    if (WillNotBeMissed(*piece)) pool.ReturnDebrisObjToPool(piece);
  } else if (!piece->vacuumed) {
    piece->vacuumed = true;
    // The piece stops counting towards the area's maxSpawnable, so the area can place another. It
    // stays in the stock's spawned list, as it is still in use.
    if (piece->spawnArea) std::erase(piece->spawnArea->myDebris, piece);
    piece->spawnArea = nullptr;
  }
}

void TryPlacePiece(DebrisPool& pool, DebrisArea& area) {
  const std::optional<Vec3> point = area.TryPickSpawnPoint();
  // A point without ground or room uses up the attempt; another random point is tried on a later
  // turn.
  if (!point) return;
  VPCameraAccess& camera = VPGlobals::GetCameraAccess();
  const Vec3 toPoint = *point - camera.GetPosition();
  const bool isNoticed = Dot(camera.GetForward(), toPoint.Normalized()) > kNoticedFacing &&
                         toPoint.Length() < kNoticedDistance;
  pool.SpawnDebrisObjToArea(area, *point, Random::Rotation(), area.spawnOnGround, /*sleep=*/true,
                            isNoticed);
}

/// A copy, so that the pieces may be returned on the way. Those that were destroyed are left out.
std::vector<Ref<Debris>> LastFirst(const std::vector<Ref<Debris>>& pieces) {
  // Newest first: pieces placed as A, B, C rejoin the idle list as C, B, A, and C is then the
  // first of them to be reused.
  std::vector<Ref<Debris>> reversed(pieces.rbegin(), pieces.rend());
  std::erase(reversed, nullptr);
  return reversed;
}

}  // namespace

VP_DESCRIBE(DebrisPool) { VP_FIELDS(pool, isEnemyShard); }

Ref<Debris> DebrisPool::SpawnDebrisObjToArea(Ref<DebrisArea> area, Vec3 pos, Quat rot,
                                             bool spawnOnGround, bool sleep, bool animated) {
  if (IsEmpty()) return nullptr;
  // Taken from the front and returned to the back, so the piece that has been idle longest is used
  // next.
  const Ref<Debris> piece = pool.front();
  pool.erase(pool.begin());
  spawned.push_back(piece);
  if (area) area->myDebris.push_back(piece);

  VPObject& object = *piece->baseObj;
  object.debris = piece;
  object.DoReset(/*resetPosition=*/false);
  if (object.IsNotCached()) {
    object.GetSceneObject()->SetActive(true);
    object.GetSceneObject()->SetActive(false);
  }
  // This changes pos itself, so the room lookup and spawnPos below also use the lifted point.
  if (spawnOnGround) pos.y += piece->GetGroundOffset();
  // Pose, gravity and sleep are set before the object is shown, so that it does not appear where
  // it last lay.
  object.GetTransform()->SetPose(pos, rot);
  object.rb->SetUseGravity(spawnOnGround);
  if (sleep) object.ForceSleepOnEnable();
  if (animated) {
    object.GlitchIn();
  } else {
    object.GetSceneObject()->SetActive(true);
  }
  object.SetCurrentRoom(VPRoomManager::GetInstance()->GetRoomForPosition(pos, VPSpaces::World));

  piece->spawnArea = area;
  piece->spawnPos = pos;
  piece->vacuumed = false;
  piece->spawnTime = VPTimeInfo::Now();
  return piece;
}

void DebrisPool::ReturnDebrisObjToPool(Ref<Debris> oldDebris, bool resetVPObject) {
  // A second return would list the piece twice, and it could then be handed out while already in
  // use.
  if (std::ranges::find(pool, oldDebris) != pool.end()) return;
  std::erase(spawned, oldDebris);
  pool.push_back(oldDebris);
  // Frees the piece's place in its area, which may then be filled again.
  if (oldDebris->spawnArea) std::erase(oldDebris->spawnArea->myDebris, oldDebris);

  VPObject& object = *oldDebris->baseObj;
  if (resetVPObject) object.DoReset();
  object.SetCurrentRoom(nullptr);
  object.GetSceneObject()->SetActive(false);
}

VP_DESCRIBE(GlobalDebrisPool, Component) {
  VP_FIELDS(DebrisPools, maxRecycleChecksPerFrame, maxPlacementAttemptsPerFrame,
            spitOutDebrisHolder);
  VP_OPERATIONS(ChapterSwitchRecycleAll);
}

Ref<GlobalDebrisPool> GlobalDebrisPool::Find() {
  return VPGlobals::I ? VPGlobals::I->debrisManager : nullptr;
}

void GlobalDebrisPool::WhenWoken() {
  // Content lists the whole stock as idle, so before anything is placed the idle list alone covers
  // every shard.
  for (const DebrisPool& stock : DebrisPools) {
    if (!stock.isEnemyShard) continue;
    for (Ref<Debris> piece : stock.pool) VPEnemy::allEnemyShards.insert(piece->baseObj);
  }
  VPSceneManager::OnAnySceneReset.Add(*this, &GlobalDebrisPool::ResetEnemyShards);
  VPSceneManager::OnAnySceneDeactivate.Add(*this, &GlobalDebrisPool::ResetEnemyShards);
}

void GlobalDebrisPool::AfterFrame() {
  // An area that the player has left stays registered until its pieces are gone, so recycling goes
  // on after the player walks away. Recycling runs first, so a piece taken back can be placed
  // again in the same frame.
  if (ActiveAreas.empty()) return;
  RecycleTick(maxRecycleChecksPerFrame);
  SpawnTick(maxPlacementAttemptsPerFrame);
}

DebrisPool* GlobalDebrisPool::FindPool(DebrisType type) {
  const auto index = static_cast<size_t>(type);
  return index < DebrisPools.size() ? &DebrisPools[index] : nullptr;
}

Ref<Debris> GlobalDebrisPool::TrySpawnDebrisAt(DebrisType type, Vec3 pos, Quat rot, bool useGravity,
                                               bool sleep, Vec3 torque, bool animated) {
  DebrisPool* stock = FindPool(type);
  if (!stock) return nullptr;
  // useGravity is handed over as spawnOnGround, so a piece with gravity is also raised above pos
  // by its ground offset.
  const Ref<Debris> piece =
      stock->SpawnDebrisObjToArea(nullptr, pos, rot, useGravity, sleep, animated);
  if (piece && torque != Vec3::Zero()) piece->baseObj->rb->AddTorque(torque, ForceKind::Impulse);
  return piece;
}

void GlobalDebrisPool::RecycleDebrisToPool(Ref<Debris> deadDebris) {
  // Unlike FindPool, at() throws for a type that has no stock.
  DebrisPools.at(static_cast<size_t>(deadDebris->type)).ReturnDebrisObjToPool(deadDebris);
}

void GlobalDebrisPool::ForceRecycleAllInArea(DebrisArea& area) {
  for (Ref<Debris> piece : LastFirst(area.myDebris)) {
    // The stock is chosen by the area's style, not by the piece's type, so debrisStyle must not
    // change while the area has pieces out.
    DebrisPools.at(static_cast<size_t>(area.debrisStyle)).ReturnDebrisObjToPool(piece);
  }
}

void GlobalDebrisPool::ChapterSwitchRecycleAll() {
  for (DebrisPool& stock : DebrisPools) {
    for (Ref<Debris> piece : LastFirst(stock.spawned)) {
      stock.ReturnDebrisObjToPool(piece, /*resetVPObject=*/true);
    }
  }
}

void GlobalDebrisPool::ResetEnemyShards(VPSceneRoot&) {
  for (DebrisPool& stock : DebrisPools) {
    if (!stock.isEnemyShard) continue;
    for (Ref<Debris> piece : LastFirst(stock.spawned)) {
      // Shards inside the mech are kept through a scene reset; ChapterSwitchRecycleAll takes those
      // as well.
      if (!piece->baseObj->isInside) stock.ReturnDebrisObjToPool(piece);
    }
  }
}

void GlobalDebrisPool::OffsetDebris(DebrisType dType, Vec3 offset) {
  const DebrisPool* stock = FindPool(dType);
  if (!stock) return;
  for (Ref<Debris> piece : stock->spawned) {
    if (piece) piece->baseObj->GetTransform()->Translate(offset);
  }
}

void GlobalDebrisPool::RegisterArea(Ref<DebrisArea> area) {
  // A player who comes back while old pieces remain finds the area still listed. A second entry
  // would give it two turns in each round.
  if (std::ranges::find(ActiveAreas, area) == ActiveAreas.end()) ActiveAreas.push_back(area);
}

void GlobalDebrisPool::DeRegisterArea(Ref<DebrisArea> area) { std::erase(ActiveAreas, area); }

void GlobalDebrisPool::RecycleTick(int maxAttempts) {
  if (DebrisPools.empty()) return;
  for (int attempt = 0; attempt < maxAttempts; ++attempt) {
    if (rPoolIdx >= DebrisPools.size()) rPoolIdx = 0;
    DebrisPool& stock = DebrisPools[rPoolIdx++];
    if (stock.IsFull()) continue;
    // Going back to the start costs a turn: with three pieces placed, the turns check 0, 1 and 2,
    // and the fourth only resets the index. A destroyed piece also uses up a turn.
    if (stock.recycleIdx >= stock.spawned.size()) {
      stock.recycleIdx = 0;
    } else if (const Ref<Debris> piece = stock.spawned[stock.recycleIdx++]) {
      CheckPiece(stock, piece);
    }
  }
}

void GlobalDebrisPool::SpawnTick(int maxAttempts) {
  // The list is tested before every attempt because the body can remove its last area, and
  // indexing an empty list would be out of bounds.
  for (int attempt = 0; attempt < maxAttempts && !ActiveAreas.empty(); ++attempt) {
    if (sAreaIdx >= ActiveAreas.size()) sAreaIdx = 0;
    const Ref<DebrisArea> area = ActiveAreas[sAreaIdx++];
    // Drops areas that were destroyed, or left by the player and emptied. One that was left with
    // pieces still out remains listed, but gets no new ones.
    if (!area || (area->IsEmpty() && !area->IsActive())) {
      DeRegisterArea(area);
      continue;
    }
    DebrisPool* stock = FindPool(area->debrisStyle);
    if (area->IsActive() && !area->IsFullySpawned() && stock && !stock->IsEmpty()) {
      TryPlacePiece(*stock, *area);
    }
  }
}

}  // namespace vp
