/*
 * Writes a voice's loudness into shader properties, and for some characters into a scale as well.
 * Setup gives a talker either its own material instance or a material group that covers its
 * renderers, and the frame update then maps the current loudness onto colours, speeds or sizes.
 * Rest values are stored or constant, so a frame's result does not build on the frame before. Most
 * of the maps are linear blends from a quiet value to a loud one.
 */
#include "game/dialogue/talkers/material_talkers.h"

#include "game/dialogue/talkers/loudness_readers.h"
#include "game/dialogue/talkers/talker_support.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

const PropertyId kEmissive("_Emissive");
const PropertyId kWorldScaleModifier("_WorldScaleModifier");
const PropertyId kDistortionHeight("_DistortionHeight");
const PropertyId kDistortionKelp("_DistortionKelp");
const PropertyId kWindSpeedKelp("_WindSpeedKelp");
const PropertyId kRippleSpeedKelp("_RippleSpeedKelp");
const PropertyId kPulseAmount("_PulseAmt");

constexpr float kFernWindSpeed = 1.25f;
constexpr float kFernMaxRippleSpeed = 100.0f;
constexpr float kRezovudovGain = 15.0f;
constexpr float kHologramRestScale = 0.1f;
constexpr float kHologramSwell = 1.0f / 30.0f;
constexpr float kHologramPulse = 0.5f;

}  // namespace

VP_DESCRIBE(AnnouncementTalker, Component) {
  VP_FIELDS(_loudness, _scaleRoot, _renderer, _maxScaleAdj, _worldScaleLerpMultiplier,
            _distortionHeightLerpMultiplier);
}

void AnnouncementTalker::WhenStarted() {
  baseScale = _scaleRoot->GetLocalScale();
  material = AssignMaterialInstance(_renderer);
  Talkers::ListenByDefaultTo(NpcIdentity::Announcement, *_loudness);
}

void AnnouncementTalker::EveryFrame() {
  const float level = _loudness->lerpLoudness;
  // With the default `_maxScaleAdj` of 1.2, a level of 0.5 gives 1.1 times the base scale.
  _scaleRoot->SetLocalScale(Lerp(baseScale, baseScale * _maxScaleAdj, level));
  SetSharedFloat(material, kWorldScaleModifier, level * _worldScaleLerpMultiplier);
  SetSharedFloat(material, kDistortionHeight, level * _distortionHeightLerpMultiplier);
}

VP_DESCRIBE(FernTalker, Component) { VP_FIELDS(loudness, talkerRenderers, distortValues); }

void FernTalker::WhenEnabled() {
  group = VPMaterialManager::GetNewMaterialGroup("fernTalkerGroup", false);
  // Without a group the component stays enabled but idle; the frame update and `WhenDisabled` make
  // the same check.
  if (!group) return;
  for (const auto renderer : talkerRenderers) group->AddRenderer(renderer);
}

void FernTalker::WhenDisabled() {
  // The member is emptied as the group goes back, so this component keeps no hold on a pooled
  // group, and the next enabling takes a new one.
  if (group) std::exchange(group, nullptr)->ReturnToPool();
}

void FernTalker::EveryFrame() {
  if (!group) return;
  group->SetVector(kDistortionKelp, distortValues);
  group->SetFloat(kWindSpeedKelp, kFernWindSpeed);
  // A level of 0.3 gives a ripple speed of 30. The wind speed above stays the same however loud
  // the voice is.
  group->SetFloat(kRippleSpeedKelp, Math::Lerp(0.0f, kFernMaxRippleSpeed, loudness->lerpLoudness));
}

VP_DESCRIBE(RezovudovTalker, Component) {
  VP_FIELDS(loudness, bouncyTrans, mouthRenderer, scaleBounceProportions, bodyFullyLitEmissive,
            loudnessLerpToEmissiveApplication);
}

void RezovudovTalker::WhenWoken() {
  // These checks come before the material instance and the base scale are taken, since both need
  // the parts to exist.
  if (!GetBaseMaterial(mouthRenderer) || !bouncyTrans || !loudness) {
    SetEnabled(false);
    return;
  }
  material = AssignMaterialInstance(mouthRenderer);
  baseScale = bouncyTrans->GetLocalScale();
}

void RezovudovTalker::EveryFrame() {
  // The gain brings quiet voices into range: a loudness of 0.04 becomes 0.6, which with the
  // default proportions scales the body by 1.06, 1.12 and 1 along its axes.
  const float amount = loudness->lerpLoudness * kRezovudovGain;
  bouncyTrans->SetLocalScale(Scale(baseScale, Lerp(Vec3::One(), scaleBounceProportions, amount)));
  // Takes a new instance if the one from waking is gone, so that the colour below has a material
  // to go to.
  if (!material) material = AssignMaterialInstance(mouthRenderer);
  SetSharedColor(material, kEmissive,
                 bodyFullyLitEmissive * loudnessLerpToEmissiveApplication.Evaluate(amount));
}

VP_DESCRIBE(HoloRezovudovTalker, Component) { VP_FIELDS(loudness, scaleRoot, renderer); }

void HoloRezovudovTalker::WhenStarted() { material = AssignMaterialInstance(renderer); }

void HoloRezovudovTalker::EveryFrame() {
  const float level = loudness->lerpLoudness;
  // Replaces the authored scale instead of multiplying it: 0.1 in silence, about 0.133 at a level
  // of 1.
  scaleRoot->SetLocalScale(Vec3::Splat(kHologramRestScale + level * kHologramSwell));
  SetSharedFloat(material, kPulseAmount, level * kHologramPulse);
}

VP_DESCRIBE(SimpleEmissionTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, EmissiveRenderer, MaxEmissiveMaterial, lerpMultiplier);
}

void SimpleEmissionTalker::WhenStarted() { group->AddRenderer(EmissiveRenderer); }

void SimpleEmissionTalker::EveryFrame() {
  // `lerpMultiplier` is 0 by default, which keeps the surface black until a value is set.
  const float amount = Talkers::Read(_loudness, UseFilteredLoudness) * lerpMultiplier;
  group->SetColor(kEmissive, Lerp(Color::Black(), MaxEmissiveMaterial, amount));
}

VP_DESCRIBE(TalkEmmision, Component) {
  VP_FIELDS(loudness, sdLoudness, sdNPC, renderersToChange, val1, val2);
}

void TalkEmmision::WhenStarted() {
  for (const auto renderer : renderersToChange) group->AddRenderer(renderer);
}

void TalkEmmision::EveryFrame() {
  // Leaving before the write is what holds the last colour. `sdNPC` is needed whichever loudness
  // is used.
  if (!sdNPC->dialogueSource->IsPlaying()) return;
  const float amount = loudness ? loudness->GetFilteredLoudness() : sdLoudness->GetLoudness();
  group->SetColor(kEmissive, Lerp(val1, val2, amount));
}

}  // namespace vp
