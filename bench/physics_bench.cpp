/*
 * Times a whole engine frame with a heap of 500 boxes, first kept awake and then asleep, and steps
 * the same heap in plain Bullet for comparison. Step and Asleep each build a Yard, and its contact
 * callbacks add to one static count, which is reset once the heap has settled. BareBullet shares
 * the box positions, floor size and step length, so that its times can be set against those of
 * Step.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <deque>

#include "engine/physics/physics.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {

/// Listens to every kind of contact, as a game object does.
class ContactCounter final : public Component {
 public:
  // Shared by the 700 counters of a yard and kept after it is gone, so each benchmark resets it.
  // It is a plain integer, which relies on callbacks coming one at a time.
  static inline int64_t reports = 0;

 private:
  VP_DESCRIBED(ContactCounter);

  void WhenTriggerEntered(Collider&) override { ++reports; }
  void WhenTriggerStayed(Collider&) override { ++reports; }
  void WhenCollisionEntered(const Collision&) override { ++reports; }
  void WhenCollisionStayed(const Collision&) override { ++reports; }
};

VP_DESCRIBE(ContactCounter, Component) {}

namespace {

constexpr int kBoxCount = 500;
constexpr int kTriggerCount = 200;
constexpr int kStaticCount = 2000;
constexpr int kSettlingSteps = 72;
constexpr int kTimedSteps = 400;
constexpr int kMaxSleepingSteps = 72 * 30;
constexpr float kStep = Time::kSimulatedFrame;
constexpr Vec3 kFloorSize(200, 1, 200);

/// Five layers of ten by ten, laid like bricks so that they settle into one heap.
Vec3 GetBoxPosition(int index) {
  // Index 234 is layer 2, row 3, column 4, and lands at (-0.6, 2.65, -1.7). Odd layers are shifted
  // by 0.4 along both x and z.
  const int layer = index / 100;
  const float shift = layer % 2 * 0.4f - 5.0f;
  return {index % 10 * 1.1f + shift, 0.55f + layer * 1.05f, index / 10 % 10 * 1.1f + shift};
}

Ref<BoxCollider> AddBox(SceneObject& parent, Vec3 position, Vec3 size = Vec3::One()) {
  const Ref<BoxCollider> box =
      SceneObject::Create("Box", parent.GetTransform())->AddComponent<BoxCollider>();
  box->GetTransform()->SetPosition(position);
  box->SetSize(size);
  return box;
}

/// The heap among scenery and triggers, a few of which reach into it.
struct Yard {
  Ref<SceneObject> root = SceneObject::Create("Yard");
  std::vector<Ref<RigidBody>> bodies;

  Yard() {
    // One unit thick and centred at -0.5, so its top is at 0, just under the lowest boxes.
    AddBox(*root, {0, -0.5f, 0}, kFloorSize);
    // Fifty to a row, with rows from z = 10 on, clear of the heap, which ends before z = 6.
    for (int i = 0; i < kStaticCount; ++i)
      AddBox(*root, {i % 50 * 2 - 50.0f, 0.5f, i / 50 * 2 + 10.0f});
    for (int i = 0; i < kTriggerCount; ++i) {
      // Twenty to a row, five apart, with rows going from z = 5 towards -40. Number 30 sits at x =
      // 0, z = 0, in the middle of the heap.
      const auto trigger =
          AddBox(*root, {i % 20 * 5 - 50.0f, 1, i / 20 * -5 + 5.0f}, Vec3::Splat(2));
      trigger->SetTrigger(true);
      trigger->AddComponent<ContactCounter>();
    }
    for (int i = 0; i < kBoxCount; ++i) {
      bodies.push_back(AddBox(*root, GetBoxPosition(i))->AddComponent<RigidBody>());
      bodies.back()->AddComponent<ContactCounter>();
    }
  }
  ~Yard() { DestroyImmediately(root); }
};

/// A whole frame with the heap awake.
void Step(benchmark::State& state) {
  Yard yard;
  const auto step = [&] {
    // Boxes at rest would fall asleep and make later frames cheaper. The waking is itself part of
    // the measured time.
    for (Ref<RigidBody> body : yard.bodies) body->WakeUp();
    Frame::Run(kStep);
  };
  for (int i = 0; i < kSettlingSteps; ++i) step();
  ContactCounter::reports = 0;
  for (auto _ : state) step();
  // Divided by the iterations: 200,000 reports over 400 frames show as 500.
  state.counters["reports"] = {double(ContactCounter::reports), benchmark::Counter::kAvgIterations};
}

/// A whole frame once the heap has gone to sleep.
void Asleep(benchmark::State& state) {
  Yard yard;
  const auto countAwake = [&] {
    return std::ranges::count_if(yard.bodies,
                                 [](Ref<RigidBody> body) { return !body->IsSleeping(); });
  };
  // Ends as soon as no body is awake, or after 2,160 frames if some never rest.
  for (int i = 0; i < kMaxSleepingSteps && countAwake() > 0; ++i) Frame::Run(kStep);
  ContactCounter::reports = 0;
  for (auto _ : state) Frame::Run(kStep);
  // Anything above 0 means that the frames did not measure a heap wholly asleep.
  state.counters["awake"] = double(countAwake());
  state.counters["reports"] = {double(ContactCounter::reports), benchmark::Counter::kAvgIterations};
}

/// The same heap on the same floor, with nothing of ours.
void BareBullet(benchmark::State& state) {
  // Bullet takes half extents, so the floor is halved and a unit box is given as 0.5.
  btBoxShape floorShape(btVector3(kFloorSize.x, kFloorSize.y, kFloorSize.z) / 2);
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  // The world keeps pointers to the bodies, and a deque does not move its elements when it grows
  // at the end. Being declared before the world, the bodies, shapes and solver also outlive it.
  std::deque<btRigidBody> bodies;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity({0, Physics::GetGravity().y, 0});

  const auto add = [&](btBoxShape& shape, float mass, Vec3 at) -> btRigidBody& {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    // A mass of 0 makes the body static, as for the floor.
    btRigidBody& body = bodies.emplace_back(mass, nullptr, &shape, inertia);
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), {at.x, at.y, at.z}));
    world.addRigidBody(&body);
    return body;
  };
  add(floorShape, 0.0f, {0, -0.5f, 0});
  for (int i = 0; i < kBoxCount; ++i) {
    // Keeps the boxes awake without a call per step, to match the waking in Step.
    add(boxShape, 1.0f, GetBoxPosition(i)).setActivationState(DISABLE_DEACTIVATION);
  }
  // With 0 substeps Bullet takes one step of exactly kStep, instead of cutting the time into its
  // own fixed steps.
  for (int i = 0; i < kSettlingSteps; ++i) world.stepSimulation(kStep, 0);
  for (auto _ : state) world.stepSimulation(kStep, 0);
}

BENCHMARK(Step)->Name("Physics/Step")->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(Asleep)->Name("Physics/Asleep")->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BareBullet)
    ->Name("Floor/BareBullet")
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
