#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class LineRenderer;
class Mind_Signal;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// A rope of the mind drawn as a ring, along which waves travel. Its colour and sparks tell how
/// near the player's hand is to the height of its goal.
class Mind_Rope final : public Component {
 public:
  enum class Signal { sine = 0, saw = 1, square = 2 };

  /// The most that a rope carries; the oldest goes first.
  static constexpr int kMaxSignals = 16;

  void SpawnSignal(bool player);
  void DrawLine();
  /// Bakes the line as drawn into a mesh, left at the rope's place.
  void Cut();
  void DrawLineContinuously();
  void DrawTrail();
  void DrawRope();

  const std::vector<Ref<Mind_Signal>>& GetSignals() const { return signals; }
  bool IsReadingStream() const { return readingStream; }
  Ref<LineRenderer> GetLine() const { return l; }

 private:
  VP_DESCRIBED(Mind_Rope);

  void WhenStarted() override;
  void EveryFrame() override;
  /// 0 at the goal's height, 1 half a metre off.
  float HandError() const;

  Ref<LineRenderer> l;
  Ref<TrailRenderer> t;
  Ref<Transform> start;
  Ref<Transform> end;
  Ref<Transform> hand;
  Ref<Transform> goal;
  Ref<MeshRenderer> meshObject;  // the template of a cut
  Ref<Mind_Signal> signal;       // the template
  std::vector<Ref<Mind_Signal>> signals;
  std::vector<Ref<Mind_Signal>> signalsToDelete;
  float length = 100.0f;  // a signal's window, in points
  float signalScale = 0.5f;
  float radius = 0.0f;
  bool readingStream = false;
  Vec3 startDelta;
  Vec3 endDelta;
  Vec3 lastStart;
  Vec3 lastEnd;
  Ref<ParticleSystem> particles;
  float timer = 1.0f;      // seconds to the next signal
  float spawnTime = 0.5f;  // seconds between signals
  int lineSegments = 100;
  float linkDistance = 0.0f;
  std::vector<Vec3> points;
  std::vector<Vec3> linePoints;
  // What the drawing variants that the update does not call use.
  std::vector<Vec3> velocities;
  float forceMult = 2.0f;
  float decay = 1.0f;
  float damper = 0.0f;
  float drag = 0.0f;
  float zSpeed = 0.1f;      // metres a second
  float trailTimer = 0.1f;  // seconds between trail points
  bool hurt = false;
  float trailClock = 0.0f;
};
VP_ENUM(Mind_Rope::Signal, sine, saw, square);

/// A wave that travels along a rope of the mind.
class Mind_Signal final : public Component {
 public:
  Mind_Rope::Signal type = Mind_Rope::Signal::sine;
  int direction = 0;      // 0 up, 1 down, 2 and 3 sideways
  float progress = 0.0f;  // rope lengths along it
  float speed = 1.0f;
  bool player = false;
  float fadeIn = 0.0f;  // 0..1

  void Initialize(bool isPlayers);
  Vec3 CalculateDirection(Vec3 tangent) const;
  void Delete() {}

 private:
  VP_DESCRIBED(Mind_Signal);

  void EveryFrame() override;
};

/// The jumprope stage of the mind mini-game, between its two ropes. Its step asks nothing.
class Mind_Jumprope final : public Component {
 public:
  static inline Ref<Mind_Jumprope> instance;

  Ref<Mind_Rope> LeftRope;
  Ref<Mind_Rope> RightRope;

  void Step() {}

 private:
  VP_DESCRIBED(Mind_Jumprope);

  void WhenWoken() override { instance = this; }
  void WhenDestroyed() override;
};

/// A rope hung between two points, one of which bobs: points stepped by their own velocity and
/// gravity, then pulled back to their spacing.
class Mind_RopeBridge final : public Component {
 public:
  struct RopeSegment {
    Vec2 posNow;  // (y, z)
    Vec2 posOld;
  };

  static constexpr int kConstraintPasses = 50;

  void Simulate();
  void ApplyConstraint();
  void DrawRope();
  const std::vector<RopeSegment>& GetRopeSegments() const { return ropeSegments; }

 private:
  VP_DESCRIBED(Mind_RopeBridge);

  void WhenStarted() override;
  void EveryPhysicsStep() override { Simulate(); }
  void EveryFrame() override;

  Ref<Transform> StartPoint;
  Ref<Transform> EndPoint;
  Ref<LineRenderer> lineRenderer;
  std::vector<RopeSegment> ropeSegments;
  float ropeSegLen = 0.0f;
  int segmentLength = 100;  // points
  float lineWidth = 0.1f;
  float gravity = 0.0f;
  float damper = 1.0f;
  float forceMultiplier = 2.0f;
  float decay = 1.0f;
  float rigidity = 1.0f;
  std::vector<Vec3> drawn;  // kept, to spare allocations
};

}  // namespace vp
