/*
 * Runs a staged mini-game as a small state machine and draws its progress. A switch leaves the old
 * stage, stores the new one and enters it; from then on the per-frame update steps the manager of
 * the current stage and hands the stage number to the display. The display eases its marker toward
 * that stage's place and redraws the wave from the marker onward. FailEffect turns the wave and
 * the colours into a flicker until a timer runs out.
 */
#include "game/vehicles/mind/mind_manager.h"

#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/vehicles/mind/mind_pong.h"
#include "game/vehicles/mind/mind_ropes.h"
#include "game/vehicles/mind/mind_targets.h"

namespace vp {
namespace {

constexpr float kMarkerRate = 2.0f;    // per second
constexpr float kLastStage = 3.0f;     // the marker reaches the goal at the end stage
constexpr float kFlickerWave = 10.0f;  // the wave's height is divided by this while flickering
constexpr float kCalmWave = 20.0f;
constexpr float kColourPulseRate = 3.0f;
const PropertyId kColor("_Color");

}  // namespace

VP_DESCRIBE(Mind_Manager, Component) {
  VP_FIELDS(state, levelManager, pongManager, ropeManager, UI);
  VP_OPERATION_AS("SwitchState", [](Mind_Manager& self, Mind_Manager::MergeState next) {
    self.SwitchState(next);
  });
}

void Mind_Manager::WhenDestroyed() {
  // Clears the pointer only while it still names this object, so destroying an old manager after a
  // new one has woken leaves the new one registered.
  if (instance == this) instance = nullptr;
}

// Sends the starting stage through the same leave and enter steps as a switch, so a game that
// begins at targets queues its first segment here.
void Mind_Manager::WhenStarted() {
  const MergeState first = state;
  LeaveState(first);
  state = first;
  EnterState(first);
}

// Asking for the stage that is already running still leaves and enters it, so a repeated switch to
// targets queues another segment.
void Mind_Manager::SwitchState(MergeState newState) {
  LeaveState(state);
  state = newState;
  EnterState(newState);
}

void Mind_Manager::LeaveState(MergeState leaving) {
  if (leaving == MergeState::pong && pongManager) pongManager->Hide(true);
}

void Mind_Manager::EnterState(MergeState entering) {
  if (entering == MergeState::pong && pongManager) pongManager->Hide(false);
  if (entering == MergeState::targets && levelManager) levelManager->QueueNextSegment();
}

void Mind_Manager::EveryFrame() {
  // A stage whose manager is not set idles here until something calls SwitchState.
  switch (state) {
    case MergeState::targets:
      if (levelManager) levelManager->Step();
      break;
    case MergeState::pong:
      if (pongManager) pongManager->Step();
      break;
    case MergeState::jumprope:
      if (ropeManager) ropeManager->Step();
      break;
    case MergeState::end:
      break;
  }
  if (UI) UI->UpdateProgressBar(static_cast<int>(state));
}

VP_DESCRIBE(Mind_PlayerControls, Component) { VP_FIELDS(cam); }

void Mind_PlayerControls::WhenStarted() {
  // Registered at start, not on waking as Mind_Manager is, so readers must cope with a null
  // instance before then.
  instance = this;
  if (!cam) cam = GetSceneObject()->FindInChildren<Camera>();
}

void Mind_PlayerControls::WhenDestroyed() {
  if (instance == this) instance = nullptr;
}

VP_DESCRIBE(Mind_UI, Component) {
  VP_FIELDS(goal, player, objectives, progress, line, lineSegments, rotateSpeed, freakoutTime,
            intensity);
  VP_OPERATIONS(FailEffect);
  VP_READOUT("freakout", self.freakout);
}

void Mind_UI::WhenStarted() {
  line->SetPositionCount(lineSegments);
  const Vec3 origin = line->GetTransform()->GetPosition();
  // The share never reaches 1, so the last point stops one step short: 4 segments give x offsets
  // of -1, -0.5, 0 and 0.5.
  for (int i = 0; i < lineSegments; ++i) {
    line->SetPosition(i,
                      origin + Vec3(Math::Lerp(-1.0f, 1.0f, float(i) / float(lineSegments)), 0, 0));
  }
  if (!progress) return;
  for (const Ref<Renderer>& renderer :
       progress->GetSceneObject()->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
    // Each renderer gets its own copy, so the colours set every frame do not spread to other users
    // of the material.
    const Ref<Material> instance = renderer->GetMaterial()->Clone();
    renderer->SetMaterial(instance);
    uiMatInsts.push_back(instance);
  }
}

void Mind_UI::UpdateProgressBar(int stage) {
  // Stages 0 to 3 map to x from -1 to 1; stage 1 gives a third of the way, x = -1/3.
  const Vec3 target = Lerp(Vec3::Left(), Vec3::Right(), static_cast<float>(stage) / kLastStage);
  // Covers a share of the remaining distance per call, so the marker slows as it nears its place
  // and this must run every frame. At 60 frames a second the share is 1/30.
  player->SetLocalPosition(Lerp(player->GetLocalPosition(), target, kMarkerRate * Time::Delta()));
}

// A failure during a flicker restarts the full time instead of adding to it.
void Mind_UI::FailEffect() {
  freakout = true;
  freakoutTimer = freakoutTime;
}

void Mind_UI::EveryFrame() {
  freakoutTimer -= Time::Delta();
  if (freakoutTimer < 0.0f) freakout = false;

  const Transform& lineT = *line->GetTransform();
  const float markerX = player->GetLocalPosition().x;
  for (int i = 0; i < lineSegments; ++i) {
    const float share = float(i) / float(lineSegments);
    // While flickering, each point takes a random phase, so neighbours jump apart by up to 0.1
    // either way. Otherwise the phase grows with index and time, which makes a travelling wave of
    // at most 0.05.
    const float w = freakout
                        ? Math::Sin(Random::Range(0.0f, Math::kTwoPi)) / kFlickerWave
                        : Math::Sin(intensity * float(i) + Time::Now() * intensity) / kCalmWave;
    // The line begins at the marker and runs toward x = 1, so it shortens as the stages pass. With
    // the marker at 0 and 4 segments, the points sit at 0, 0.25, 0.5 and 0.75.
    line->SetPosition(i, lineT.GetPosition() + lineT.GetRight() * Math::Lerp(markerX, 1.0f, share) +
                             lineT.GetUp() * w);
  }
  const Quat spin = Quat::AngleAxis(rotateSpeed * Time::Delta(), Vec3::Up());
  for (const Ref<Transform>& turning : {player, objectives, goal}) {
    if (turning) turning->RotateLocal(spin);
  }
  // These are the flicker's bounds: hue fixed at 1, which is red, and saturation anywhere from
  // 0.1, nearly white, to full.
  float h1 = 1.0f, h2 = 1.0f, s1 = 0.1f, s2 = 1.0f;
  if (!freakout) {
    h1 = s1 = (Math::Sin(kColourPulseRate * Time::Delta()) + 1.0f) / 2.0f;
    h2 = s2 = (Math::Cos(kColourPulseRate * Time::Delta()) + 1.0f) / 2.0f;
  }
  for (const Ref<Material>& material : uiMatInsts) {
    material->SetColor(kColor, Color::FromHsv(Random::Range(Math::Min(h1, h2), Math::Max(h1, h2)),
                                              Random::Range(Math::Min(s1, s2), Math::Max(s1, s2)),
                                              Random::Value()));
  }
}

}  // namespace vp
