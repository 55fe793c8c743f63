/*
 * On start the code gathers the rigid bodies under both pools and hides the pools. SpawnNow then
 * swaps a figure for its balls: it shows the pool, scatters and blasts the balls, and switches off
 * the matching agent and body, while GoBackToNormal undoes that swap at a given place. Pressing W
 * bursts the Vazer side at its agent's position.
 */
#include "game/chapters/plaza/croquet/croquet_balls_spawn.h"

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/critics/vurara_agent_topiary.h"
#include "game/devtools/visualizers/debug_transform_visualizer.h"

namespace vp {

namespace {

constexpr float kExplosionLift = 3.0f;

}  // namespace

VP_DESCRIBE(CroquetBallsSpawn, Component) {
  VP_FIELDS(vazerT, vuraraT, vazerBody, vuraraBody, vazerPool, vuraraPool, puff, _forceInst,
            ogVazerPos, ogVuraraPos, amountOfCroquet);
  VP_OPERATIONS(ResetBalls);
}

void CroquetBallsSpawn::WhenStarted() {
  // Inactive children are included so that balls already switched off in the scene are still
  // found; SpawnNow reuses these lists and does not search again.
  vazerBalls = vazerPool->FindAllInChildren<RigidBody>(Search::IncludeInactive);
  vuraraBalls = vuraraPool->FindAllInChildren<RigidBody>(Search::IncludeInactive);
  vazerPool->SetActive(false);
  vuraraPool->SetActive(false);
  radiousFromVisual = FindComponent<DebugTransformVisualizer>()->radius;
}

void CroquetBallsSpawn::EveryFrame() {
  if (Input::WasKeyPressed(Key::W)) SpawnNow(true, vazerT->GetTransform()->GetPosition());
}

void CroquetBallsSpawn::SpawnNow(bool isVazer, Vec3 at) {
  puff->GetTransform()->SetPosition(at);
  puff->Play();
  (isVazer ? vazerPool : vuraraPool)->SetActive(true);
  for (const Ref<RigidBody>& ball : isVazer ? vazerBalls : vuraraBalls) {
    // Balls land within one radius of the centre and the blast reaches two, so with a radius of
    // 1.5 a ball starts at most 1.5 away, inside a reach of 3.
    ball->SetPosition(at + Random::InUnitSphere() * radiousFromVisual);
    ball->AddExplosionForce(_forceInst, at, 2.0f * radiousFromVisual, kExplosionLift);
  }
  (isVazer ? vazerT : vuraraT)->SetEnabled(false);
  (isVazer ? vazerBody : vuraraBody)->SetActive(false);
}

void CroquetBallsSpawn::GoBackToNormal(bool isVazer, Vec3 at) {
  puff->GetTransform()->SetPosition(at);
  (isVazer ? vazerPool : vuraraPool)->SetActive(false);
  const Ref<SceneObject> body = isVazer ? vazerBody : vuraraBody;
  body->GetTransform()->SetPosition(at);
  body->SetActive(true);
  (isVazer ? vazerT : vuraraT)->SetEnabled(true);
}

void CroquetBallsSpawn::ResetBalls() {
  vazerPool->SetActive(false);
  vuraraPool->SetActive(false);
}

}  // namespace vp
