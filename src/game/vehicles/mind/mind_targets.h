#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class Mind_LevelSegment;
class ScrollTexture;

/// The target run: segments of targets scroll toward the player, who strikes them with the baton.
/// The templates are played from the last in the list to the first; a lost segment comes again.
class Mind_LevelManager final : public Component {
 public:
  float scrollSpeed = 1.0f;  // metres a second toward the player

  void QueueNextSegment();
  void SpawnLevelSegment(Vec3 position);
  /// From a segment that has passed the player.
  void WonSegment(bool won);
  /// After the first template was won: start again from the last, spawning nothing.
  void Won();
  void Step() {}
  void Unwind() {}

  int GetCurLevelSegment() const { return curLevelSegment; }
  Ref<Transform> GetSpawnPoint() const { return spawnPoint; }
  const std::vector<Ref<Mind_LevelSegment>>& GetLevelPool() const { return _levelPool; }

 private:
  VP_DESCRIBED(Mind_LevelManager);

  void WhenWoken() override;
  void WhenStarted() override;

  std::vector<Ref<Mind_LevelSegment>> segments;
  std::vector<Ref<Mind_LevelSegment>> _levelPool;
  int curLevelSegment = 0;
  Vec3 startPos;
  Ref<Transform> spawnPoint;
  Ref<Transform> obstacleParent;
  Ref<ScrollTexture> floor;
  Ref<Mind_LevelSegment> curSegment;
};

class Mind_Target;

/// A stretch of targets that scrolls past the player.
class Mind_LevelSegment final : public Component {
 public:
  float Length = 10.0f;  // metres

  void Initialize(Ref<Mind_LevelManager> levelManager);
  void Complete();
  void Unload();
  bool IsWon() const { return won; }
  bool IsComplete() const { return complete; }

 private:
  VP_DESCRIBED(Mind_LevelSegment);

  void EveryFrame() override;
  Routine C_Sink();

  Vec3 startPos;
  Ref<Mind_LevelManager> manager;
  std::vector<Ref<Mind_Target>> obstacles;
  bool won = false;
  bool complete = false;
  bool next = false;
};

/// One target, struck by the baton.
class Mind_Target final : public Component {
 public:
  void Initialize(Ref<Mind_LevelSegment> segment);
  void Hit();
  bool IsHit() const { return hit; }

 private:
  VP_DESCRIBED(Mind_Target);

  std::string id;
  bool hit = false;
  Ref<SceneObject> destroyParticles;
  Ref<Mind_LevelSegment> parent;
};

/// The player's baton: it strikes targets and pong buttons that enter its trigger volume.
class Mind_Baton final : public Component {
 private:
  VP_DESCRIBED(Mind_Baton);

  void WhenTriggerEntered(Collider& other) override;
};

}  // namespace vp
