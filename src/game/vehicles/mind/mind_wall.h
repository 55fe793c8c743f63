#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class Collider;
class MindHandTool;
class VPObject;

/// A brick of the mind's wall: it comes loose the first time it is grabbed.
class Mind_WallBrick final : public Component {
 public:
  bool grabbed = false;

 private:
  VP_DESCRIBED(Mind_WallBrick);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<VPObject> vp;
};

/// Raises a wall of bricks as the player nears, and breaks it once more than ten are pulled out.
class MirrorSequenceManager final : public Component {
 public:
  enum class state { start = 0, wall = 1, door = 2, interior = 3 };

  static constexpr float kSpawnDistance = 5.0f;  // metres from the wall
  static constexpr int kBricksToBreak = 10;      // more than this many pulled

  void SpawnWall();
  void BreakWall();
  Routine TurnOnBricks();
  state GetState() const { return curState; }

 private:
  VP_DESCRIBED(MirrorSequenceManager);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<VPObject> totem;
  Ref<Transform> wallTransform;
  Ref<Collider> wallProgressBlocker;
  Ref<MindHandTool> leftMirror;
  Ref<MindHandTool> rightMirror;
  std::vector<Ref<Mind_WallBrick>> bricks;
  state curState = state::start;
  bool spawnWall = false;
};
VP_ENUM(MirrorSequenceManager::state, start, wall, door, interior);

/// Kept for the scenes that carry it; it does nothing.
class Mind_Boss final : public Component {
 private:
  VP_DESCRIBED(Mind_Boss);
};

}  // namespace vp
