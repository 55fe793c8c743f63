/*
 * Turns the loudness of speech into movement and light on two props. The screen reads its loudness
 * each frame to scale its root and tint a shared material group, while its on and off calls start
 * a routine that moves a wipe height over several frames. The ball waits for its owner to call
 * Step, which updates one smoothed loudness, spins the ball and lights the rings from it, and then
 * limits how the ball trails its spring. Both prepare their materials in WhenStarted, which has to
 * run before the first frame or step.
 */
#include "game/dialogue/talkers/prop_talkers.h"

#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/talkers/talker_support.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

const PropertyId kEmissive("_Emissive");
const PropertyId kRebuildWorldHeight("_RebuildWorldHeight");
const PropertyId kVertexColor("_OverrideVertexColor");

// A loudness of 0.1 already gives an amount of 1, the full swell and glow.
constexpr float kJumbotronGain = 10.0f;

// The loudness starts here and settles back here between lines, so a silent ball still turns by
// 0.25 * 5 = 1.25 degrees a second.
constexpr float kBallRestLoudness = 0.25f;
constexpr float kBallSpin = 5.0f;  // degrees a second at a loudness of 1
/// The rings' thresholds share out the loudness up to this.
constexpr float kRingLoudnessSpan = 0.5f;
constexpr float kBallMaxSpeed = 10.0f;
constexpr float kBallGhostDistance = 10.0f;

}  // namespace

VP_DESCRIBE(JumbotronTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, _scaleRoot, _maxScaleAdj, ScreenRenderer,
            ScreenRendererInsideRebuild, ScreenRendererOff, MaxEmissiveMaterial, SFX_On,
            _yToStartRebuild, _yToEndRebuild, _rebuildWidth, _timeToRebuild);
  VP_OPERATIONS(TurnOnJumbotron, TurnOffJumbotron, JumbotronOn, JumbotronOff);
}

void JumbotronTalker::WhenStarted() {
  // Each frame scales from this kept value, so the swelling doesn't build on the previous frame's
  // result.
  _baseScale = _scaleRoot->GetLocalScale();
  // Both renderers share one group, so glow and wipe height reach them together. ScreenRendererOff
  // stays outside it and gets neither.
  materialGroup->AddRenderer(ScreenRenderer);
  materialGroup->AddRenderer(ScreenRendererInsideRebuild);
  materialGroup->SetFloat("_RebuildWidth", _rebuildWidth);
}

void JumbotronTalker::EveryFrame() {
  const float amount = Talkers::Read(_loudness, UseFilteredLoudness) * kJumbotronGain;
  _scaleRoot->SetLocalScale(Lerp(_baseScale, _baseScale * _maxScaleAdj, amount));
  materialGroup->SetColor(kEmissive, Lerp(Color::Black(), MaxEmissiveMaterial, amount));
}

void JumbotronTalker::TurnOnJumbotron() {
  materialGroup->SetVector("_RebuildVector", Vec3::Up());
  ScreenRenderer->GetSceneObject()->SetActive(true);
  SFX_On->PlayOnSelf();
  GlobalCoroutineContainer::AddThread(C_Wipe(true), this);
}

void JumbotronTalker::TurnOffJumbotron() {
  ScreenRendererOff->GetSceneObject()->SetActive(true);
  GlobalCoroutineContainer::AddThread(C_Wipe(false), this);
}

// The caller has already activated the screen that is wanted. The other one stays active during
// the wipe and is dropped only at the end, so one of the two is there throughout.
Routine JumbotronTalker::C_Wipe(bool isTurningOn) {
  materialGroup->SetShaderFeatures(VPShaderFeatures::Rebuild, true);
  ScreenRendererInsideRebuild->GetSceneObject()->SetActive(true);
  for (float timer = 0.0f; timer <= _timeToRebuild;) {
    co_yield Wait::NextFrame();
    timer += Time::Delta();
    const float progress = Math::InverseLerp(0.0f, _timeToRebuild, timer);
    // Turning off runs the same heights backwards: 0.3 seconds into the default 1.5, progress is
    // 0.2, and turning off uses 0.8.
    materialGroup->SetFloat(
        kRebuildWorldHeight,
        Math::Lerp(_yToStartRebuild, _yToEndRebuild, isTurningOn ? progress : 1.0f - progress));
  }
  materialGroup->SetShaderFeatures(VPShaderFeatures::Rebuild, false);
  (isTurningOn ? ScreenRendererOff : ScreenRenderer)->GetSceneObject()->SetActive(false);
  ScreenRendererInsideRebuild->GetSceneObject()->SetActive(false);
}

VP_DESCRIBE(CroquetBallTalker, Component) {
  VP_FIELDS(loudness, dialogueSource, ringMeshes, baseMesh, color, attachedToBody, enableCatchup,
            rb, spring, col);
}

Ref<Material> CroquetBallTalker::Tint(Ref<Renderer> renderer) const {
  const Ref<Material> material = AssignMaterialInstance(renderer);
  SetSharedFloat(material, "_OverrideVertexColorWeight", 1.0f);
  SetSharedColor(material, kVertexColor, color);
  return material;
}

void CroquetBallTalker::WhenStarted() {
  if (ringMeshes.size() < 2) Fail("Give it at least two ringMeshes");
  adjustedLoudness = kBallRestLoudness;
  // The base takes its colour only here, while Step keeps reading color for the unlit rings, so
  // color has to be set before this runs.
  baseMatInst = Tint(baseMesh);
  for (const auto ring : ringMeshes) ringMatInsts.push_back(Tint(ring));
  // With two rings the thresholds are 0 and 0.25, which the resting loudness just reaches, so both
  // start lit.
  SetSharedColor(ringMatInsts[0], kVertexColor, Color::White());
  SetSharedColor(ringMatInsts[1], kVertexColor, Color::White());
}

void CroquetBallTalker::Step() {
  // A playing line sets the value directly. Afterwards each step closes a share of the gap equal
  // to the frame time, about 1/60 at 60 frames a second.
  adjustedLoudness = dialogueSource->IsPlaying()
                         ? loudness->GetFilteredLoudness()
                         : Math::Lerp(adjustedLoudness, kBallRestLoudness, Time::Delta());
  if (attachedToBody) {
    GetTransform()->RotateLocal(
        Quat::Euler(adjustedLoudness * Time::Delta() * kBallSpin, 0.0f, 0.0f));
  }
  for (size_t i = 0; i < ringMatInsts.size(); ++i) {
    // Four rings light at 0, 0.125, 0.25 and 0.375, so the last one lights before the full span is
    // reached.
    const float share = static_cast<float>(i) / static_cast<float>(ringMatInsts.size());
    const bool isLit = adjustedLoudness >= share * kRingLoudnessSpan;
    SetSharedColor(ringMatInsts[i], kVertexColor, isLit ? Color::White() : color);
  }
  if (enableCatchup) CatchUp();
}

void CroquetBallTalker::CatchUp() {
  if (rb->GetVelocity().Length() > kBallMaxSpeed) {
    rb->SetVelocity(ClampLength(rb->GetVelocity(), kBallMaxSpeed));
  }
  // The anchor is local to the connected body if there is one, and is otherwise used as a world
  // position.
  Vec3 anchor = spring->GetConnectedAnchor();
  if (const auto holder = spring->GetConnectedBody())
    anchor = holder->GetTransform()->TransformPoint(anchor);
  col->SetEnabled(Distance(GetTransform()->GetPosition(), anchor) < kBallGhostDistance);
}

}  // namespace vp
