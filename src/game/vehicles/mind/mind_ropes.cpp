/*
 * Draws ropes as lines of points and moves the waves that run along them. A Mind_Rope rebuilds its
 * ring each frame, adds the waves of its signals, then uses the result to place the goal, judge
 * the hand, shake the line and seat the signals, so the order within its update matters. The
 * signals advance their own progress, which the rope reads and sometimes winds back.
 * Mind_RopeBridge stands apart: it moves its points in the physics step and draws them once a
 * frame.
 */
#include "game/vehicles/mind/mind_ropes.h"

#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kFullError = 0.5f;   // metres off the goal's height that turn the rope red
constexpr float kSparkRate = 20.0f;  // particles a second with the hand on the goal
constexpr float kNoiseThreshold = 0.1f;
constexpr int kNoisePoints = 100;
constexpr int kMaxLinePoints = 1000;
constexpr float kBobRate = 10.0f;
constexpr float kBobHeight = 2.0f;

// The remainder of a negative number is negative in C++, hence the second one: with n at 100, -3
// gives 97 and 103 gives 3.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

}  // namespace

VP_DESCRIBE(Mind_Rope, Component) {
  VP_FIELDS(l, t, start, end, hand, goal, meshObject, signal, length, signalScale, radius,
            particles, timer, spawnTime, lineSegments, forceMult, decay, damper, drag, zSpeed,
            trailTimer, hurt);
  VP_OPERATIONS(Cut, DrawLineContinuously, DrawTrail, DrawRope);
  VP_READOUT("readingStream", self.readingStream);
}

// At least two points are needed because the update puts the goal on the last but one.
void Mind_Rope::WhenStarted() {
  if (!l) l = GetSceneObject()->FindComponent<LineRenderer>();
  if (!t) t = GetSceneObject()->FindComponent<TrailRenderer>();
  if (lineSegments < 2) {
    Log::Error("Mind rope {}: lineSegments must be 2 or more", GetSceneObject()->GetName());
    lineSegments = 2;
  }
  points.assign(lineSegments, Vec3::Zero());
  velocities.assign(lineSegments, Vec3::Zero());
  l->SetPositionCount(lineSegments);
  lastStart = start->GetPosition();
  lastEnd = end->GetPosition();
  linkDistance = Math::Abs(lastEnd.z - lastStart.z) / static_cast<float>(lineSegments);
  SpawnSignal(false);
}

void Mind_Rope::SpawnSignal(bool player) {
  if (!signal) return;
  if (static_cast<int>(signals.size()) >= kMaxSignals) {
    // New signals are appended, so the front is the oldest.
    if (signals.front()) Destroy(signals.front()->GetSceneObject());
    signals.erase(signals.begin());
  }
  const Ref<Mind_Signal> spawned = Instantiate(signal, GetTransform());
  spawned->GetSceneObject()->SetActive(true);
  spawned->type = static_cast<Signal>(Random::Range(0, 3));
  spawned->Initialize(player);
  signals.push_back(spawned);
}

// Squared, so small errors count for little: 0.25 m off gives 0.25, while 0.5 m gives 1.
float Mind_Rope::HandError() const {
  const float e = Math::Abs(hand->GetPosition().y - goal->GetPosition().y);
  const float doubled = e / kFullError;
  return doubled * doubled;
}

void Mind_Rope::EveryFrame() {
  timer -= Time::Delta();
  if (timer < 0.0f) {
    timer = spawnTime;
    SpawnSignal(false);
  }
  startDelta = start->GetPosition() - lastStart;
  endDelta = end->GetPosition() - lastEnd;
  DrawLine();
  // The goal must move before HandError measures against it, and before the shake below, so that
  // the jitter does not feed back into the error that causes it.
  goal->SetPosition(points[lineSegments - 2]);

  const float k = HandError();
  const Color shade = Lerp(Color::Green(), Color::Red(), k);
  l->SetStartColor(shade);
  l->SetEndColor(shade);
  if (particles) {
    particles->startColor = ParticleColor(shade);
    particles->emissionRate.multiplier = readingStream ? (1.0f - k) * kSparkRate : 0.0f;
  }
  for (const Ref<Mind_Signal>& gone : signalsToDelete) std::erase(signals, gone);
  signalsToDelete.clear();

  const float now = Time::Now();
  // The line is still until the error passes 0.1, about 0.16 m off the goal. An error of 0.6
  // shakes it at half strength, and the clamp caps it from 1.1 up.
  const float shake = Math::Clamp01(k - kNoiseThreshold);
  // Point 0 is left out, as it sits at the hand. The shake fades along the rope, to three quarters
  // at point 25 and to nothing by point 100. DrawLine rebuilds the points each frame, so the
  // offsets never pile up.
  for (int i = 1; i < kNoisePoints && i < lineSegments; ++i) {
    const float fi = static_cast<float>(i);
    const float noise = 2.0f * Noise::Perlin(10.0f * now - fi / 10.0f, -10.0f * now) - 1.0f;
    points[i] += Vec3::Up() * (noise * shake * (1.0f - fi / kNoisePoints));
  }
  l->SetPositions(points);
  for (const Ref<Mind_Signal>& each : signals) {
    if (!each) continue;
    // Subtracting the floor also works for the player's signals, whose progress runs backwards and
    // can fall below zero: -0.25 gives 0.75, point 75 of 100. The signals are placed after the
    // shake so that they sit on the line as drawn.
    const float frac = each->progress - Math::Floor(each->progress);
    const int at = Math::Clamp(static_cast<int>(frac * lineSegments), 0, lineSegments - 1);
    each->GetTransform()->SetPosition(points[at]);
  }
  lastStart = start->GetPosition();
  lastEnd = end->GetPosition();
}

// Rebuilds the points from scratch as a flat ring, then adds the waves on top of one another, so
// that signals which overlap sum up.
void Mind_Rope::DrawLine() {
  const int n = lineSegments;
  const Vec3 origin = start->GetPosition();
  for (int i = 0; i < n; ++i) {
    // The half turn added puts point 0 at the start, where sine is 0 and cosine -1. The ring's
    // centre lies one radius further along z, and point n / 2 two radii.
    const float a = Math::kTwoPi * static_cast<float>(i) / static_cast<float>(n) + Math::kPi;
    points[i] = {origin.x + Math::Sin(a) * radius, origin.y,
                 origin.z + radius + Math::Cos(a) * radius};
  }
  readingStream = false;
  for (const Ref<Mind_Signal>& each : signals) {
    if (!each) continue;
    Mind_Signal& wave = *each;
    int c = static_cast<int>(Math::Floor(wave.progress * n));
    const int h = static_cast<int>(Math::Floor(length)) / 2;
    int from = c - h;
    int to = c + h;
    // Once the whole window has passed the ring's end, the wave is put back one turn. With 100
    // points and a length of 100, that happens at point 150, and progress goes from 1.5 to 0.5,
    // with the window again over 0 to 100.
    if (static_cast<float>(c + h) >= length + static_cast<float>(n)) {
      wave.progress = length * 0.5f / static_cast<float>(n);
      c = static_cast<int>(Math::Floor(wave.progress * n));
      from = 0;
      to = static_cast<int>(Math::Floor(length));
    }
    for (int i = from; i <= to; ++i) {
      // A window that reaches past the last point is what counts as reading the stream, and it
      // turns the sparks on.
      const bool wraps = to >= n;
      if (wraps) readingStream = true;
      const int index = Wrap(i, n);
      const bool wrapped = index != i;
      // The neighbours may already be displaced by this wave or an earlier one, so sideways waves
      // depend on the order of the signals.
      const Vec3 tangent = (points[Wrap(index + 1, n)] - points[index]).Normalized();
      const Vec3 offset = wave.CalculateDirection(tangent) * (signalScale * wave.fadeIn);
      // The offset from the wave's centre, as a share of half the window: 1 at its first point, 0
      // at the centre and -1 at its last. With the centre at 50 and a length of 100, point 25
      // gives 0.5, the crest of the sine, and point 75 gives -0.5, its trough.
      const float m = static_cast<float>(Math::Min(c - i, n - Math::Abs(c - i)));
      const float o = m / (length / 2.0f);
      // The part carried round the ring's end has its sign flipped.
      const float r = wrapped ? -o : o;
      switch (wave.type) {
        case Signal::sine:
          points[index] += offset * Math::Sin(Math::kPi * r);
          break;
        case Signal::square:
          // Rises in a straight line from 0 at the centre to 1 at r = 0.5, then falls back to 0 at
          // r = 1.
          points[index] += offset * Math::PingPong(2.0f * r, 1.0f);
          break;
        case Signal::saw:
          // Nothing at the centre and full height at both edges of the window.
          points[index] += offset * Math::Abs(o);
          break;
      }
    }
  }
  // Set after the waves, so that the hand alone decides the height of the first point, whatever
  // they added to it.
  points[0] = {origin.x, hand->GetPosition().y, hand->GetPosition().z};
  l->SetPositions(points);
}

void Mind_Rope::Cut() {
  if (!meshObject) return;
  const Ref<Mesh> mesh = Create<Mesh>();
  l->BakeMesh(*mesh);
  // The strip is baked in world space, and the cut stands at the rope's place.
  const Vec3 at = GetTransform()->GetPosition();
  for (Vec3& vertex : mesh->Edit().positions) vertex -= at;
  const Ref<MeshRenderer> cut = Instantiate(meshObject, at, Quat::Identity());
  cut->GetSceneObject()->SetActive(true);
  cut->SetMesh(mesh);
  // The history that DrawLineContinuously gathers starts afresh after a cut.
  linePoints.clear();
}

void Mind_Rope::DrawLineContinuously() {
  // The newest point goes first, so the one dropped past the limit is the oldest.
  linePoints.insert(linePoints.begin(), start->GetPosition());
  if (static_cast<int>(linePoints.size()) > kMaxLinePoints) linePoints.pop_back();
  l->SetPositions(linePoints);
}

void Mind_Rope::DrawTrail() {
  if (!t) return;
  for (int i = 0; i < t->GetPositionCount(); ++i) {
    t->SetPosition(i, t->GetPosition(i) + Vec3::Forward() * (zSpeed * Time::Delta()));
  }
  trailClock += Time::Delta();
  if (timer < 0.0f && trailClock >= trailTimer) {
    trailClock = 0.0f;
    t->AddPosition(start->GetPosition());
  }
}

// The ends take their push from the start and end deltas, which the update must have measured
// first. It sweeps from the start, so a point sees its left neighbour's new velocity and its right
// neighbour's old one.
void Mind_Rope::DrawRope() {
  const int n = lineSegments;
  velocities.front() += startDelta * forceMult;
  velocities.back() += endDelta * forceMult;
  velocities.front() = Lerp(velocities.front(), Vec3::Zero(), decay * Time::Delta());
  velocities.back() = Lerp(velocities.back(), Vec3::Zero(), decay * Time::Delta());
  const Vec3 a = start->GetPosition();
  const Vec3 b = end->GetPosition();
  for (int i = 1; i + 1 < n; ++i) {
    const Vec3 straight = Lerp(a, b, static_cast<float>(i) / static_cast<float>(n - 1));
    const Vec3 off = points[i] - straight;
    // Squaring loses the sign, so it is put back: an offset of -0.5 gives -0.25. Only x and y are
    // affected.
    const Vec3 pull{Math::Sign(off.x) * off.x * off.x, Math::Sign(off.y) * off.y * off.y, 0.0f};
    velocities[i] =
        (velocities[i - 1] + velocities[i + 1]) / (damper != 0.0f ? damper : 1.0f) + pull * drag;
    points[i] += velocities[i] * Time::Delta();
  }
  points.front() = a;
  points.back() = b;
  l->SetPositions(points);
}

VP_DESCRIBE(Mind_Signal, Component) { VP_FIELDS(type, direction, speed); }

void Mind_Signal::Initialize(bool isPlayers) {
  player = isPlayers;
  progress = 0.5f;
  direction = Random::Range(0, 2);
}

// Cases 2 and 3 turn the tangent a quarter turn about the vertical, to opposite sides: (0, 0, 1)
// becomes (-1, 0, 0) or (1, 0, 0).
Vec3 Mind_Signal::CalculateDirection(Vec3 tangent) const {
  switch (direction) {
    case 0:
      return Vec3::Up();
    case 1:
      return Vec3::Down();
    case 2:
      return {-tangent.z, tangent.y, tangent.x};
    case 3:
      return {tangent.z, tangent.y, -tangent.x};
    default:
      return tangent;
  }
}

void Mind_Signal::EveryFrame() {
  // Speed is in turns of the rope per second, and the player's signals run the other way.
  progress += Time::Delta() * speed * (player ? -1.0f : 1.0f);
  fadeIn = Math::Min(fadeIn + Time::Delta(), 1.0f);
}

VP_DESCRIBE(Mind_Jumprope, Component) { VP_FIELDS(LeftRope, RightRope); }

void Mind_Jumprope::WhenDestroyed() {
  // Cleared only if it is still this one, so that a newer stage which took the place keeps it.
  if (instance == this) instance = nullptr;
}

VP_DESCRIBE(Mind_RopeBridge, Component) {
  VP_FIELDS(StartPoint, EndPoint, lineRenderer, segmentLength, lineWidth, gravity, damper,
            forceMultiplier, decay, rigidity);
}

void Mind_RopeBridge::WhenStarted() {
  if (segmentLength < 2) {
    Log::Error("Mind rope bridge {}: segmentLength must be 2 or more", GetSceneObject()->GetName());
    segmentLength = 2;
  }
  const Vec3 a = StartPoint->GetPosition();
  const Vec3 b = EndPoint->GetPosition();
  // The rest length of a link. 10 m over 100 points gives 0.1 m, and a rigidity of 2 halves that,
  // for a tauter rope.
  ropeSegLen = Distance(a, b) / static_cast<float>(segmentLength) / rigidity;
  ropeSegments.clear();
  for (int i = 0; i < segmentLength; ++i) {
    const Vec3 p = Lerp(a, b, static_cast<float>(i) / static_cast<float>(segmentLength));
    // Old and new positions are equal, so the rope starts at rest.
    ropeSegments.push_back({{p.y, p.z}, {p.y, p.z}});
  }
  drawn.resize(segmentLength);
}

// A point's velocity is not stored but read from its last two positions, so whatever the
// constraint moves also changes the speed in the next step. The first point is skipped, being
// pinned to StartPoint.
void Mind_RopeBridge::Simulate() {
  if (ropeSegments.empty()) return;
  const float h = Time::GetPhysicsStep();
  for (size_t i = 1; i < ropeSegments.size(); ++i) {
    RopeSegment& point = ropeSegments[i];
    const Vec2 velocity = (point.posNow - point.posOld) * decay;
    point.posOld = point.posNow;
    point.posNow += velocity + Vec2(gravity, 0.0f) * h;
  }
  // Mending one link disturbs its neighbours, so the passes are repeated to spread the error along
  // the rope.
  for (int pass = 0; pass < kConstraintPasses; ++pass) ApplyConstraint();
}

// Walks the links from the start and shifts their ends along the link by its error. With a rest
// length of 0.1 and a gap of 0.14, a damper of 0.5 moves both ends 0.02 closer, which closes it
// exactly.
void Mind_RopeBridge::ApplyConstraint() {
  const Vec3 a = StartPoint->GetPosition();
  const Vec3 b = EndPoint->GetPosition();
  ropeSegments.front().posNow = {a.y, a.z};
  ropeSegments.back().posNow = {b.y, b.z};
  for (size_t i = 0; i + 1 < ropeSegments.size(); ++i) {
    RopeSegment& first = ropeSegments[i];
    RopeSegment& second = ropeSegments[i + 1];
    const float d = Distance(first.posNow, second.posNow);
    Vec2 correction;
    if (d > ropeSegLen) {
      correction = (first.posNow - second.posNow).Normalized() * Math::Abs(d - ropeSegLen);
    } else if (d < ropeSegLen) {
      correction = (second.posNow - first.posNow).Normalized() * Math::Abs(d - ropeSegLen);
    }
    if (i > 0) {
      first.posNow -= correction * damper;
      second.posNow += correction * damper;
    } else {
      // The first point is pinned, so the second takes the whole correction, scaled by its own
      // factor.
      second.posNow += correction * forceMultiplier;
    }
  }
  // The ends stay on their points, whatever the last pass moved.
  ropeSegments.front().posNow = {a.y, a.z};
  ropeSegments.back().posNow = {b.y, b.z};
}

void Mind_RopeBridge::DrawRope() {
  const float x = StartPoint->GetPosition().x;
  for (size_t i = 0; i < ropeSegments.size(); ++i) {
    // The simulation is flat: x comes from StartPoint for the whole rope, while the pair's x holds
    // the height and its y the depth.
    drawn[i] = {x, ropeSegments[i].posNow.x, ropeSegments[i].posNow.y};
  }
  lineRenderer->SetWidths(lineWidth, lineWidth);
  lineRenderer->SetPositions(drawn);
}

void Mind_RopeBridge::EveryFrame() {
  DrawRope();
  // The sine sets a speed, not a height: at most 2 m/s, which at 10 radians a second swings the
  // end about 0.2 m to either side of its middle.
  EndPoint->Translate(Vec3::Up() * (Math::Sin(kBobRate * Time::Now() + Math::kPi / 4.0f) *
                                    kBobHeight * Time::Delta()));
}

}  // namespace vp
