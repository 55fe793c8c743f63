/*
 * Turns an emotion into eyes, a colour and, for some emotions, a particle burst.
 * `ApplyEmotionEffects` makes the choice, then `ChangeFace` and `ChangeColorOf` use the enum value
 * as an index into lists set on the scene object. Colours go through the material instance made in
 * `WhenStarted`, so a colour set before that has no effect. An animation can take over the colour,
 * and throwing up runs as a routine beside all this.
 */
#include "game/characters/razoze/razoze_emotion_manager.h"

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

namespace {

constexpr std::string_view kColorProperty = "_OverrideVertexColor";

template <class T>
T Draw(const std::vector<T>& from) {
  // There is nothing to draw from an empty list, so callers check for that first.
  return from.at(Random::Index(from.size()));
}

}  // namespace

VP_DESCRIBE(RazozeEmotionManager, NpcEmotionManager) {
  VP_FIELDS(happyEyes, upsetEyes, eyesObjects, greenPartRenderer, lineAround, emotionColors,
            testColor, animationColorChange, colorForAnimation, throwUpParticle);
  VP_OPERATIONS(ThrowUpNow);
}

void RazozeEmotionManager::WhenStarted() {
  lineInstance = VPMaterialManagerExtensions::AssignMaterialInstance(lineAround);
  ChangeFace(RazozeEyes::Default);
  for (const Ref<Renderer>& part : greenPartRenderer) {
    // The green parts share the instance made for `lineAround`, so one colour change reaches them
    // all.
    if (part) part->SetMaterial(lineInstance, 0);
  }
  // Comes last, so that the eyes and the material are ready when the base class starts.
  NpcEmotionManager::WhenStarted();
}

void RazozeEmotionManager::EveryFrame() {
  // Written again every frame, so a colour set by an emotion in the meantime doesn't last.
  if (animationColorChange && lineInstance) {
    VPMaterialManagerExtensions::SetSharedColor(lineInstance, kColorProperty, colorForAnimation);
  }
  NpcEmotionManager::EveryFrame();
}

void RazozeEmotionManager::ChangeFace(RazozeEyes eyes) {
  if (eyesObjects.empty()) return;
  // Switches off whatever is active instead of remembering the last eye, so it also clears eyes
  // left on in the scene.
  for (const Ref<SceneObject>& eye : eyesObjects) {
    if (eye && eye->IsActiveSelf()) eye->SetActive(false);
  }
  const auto index = static_cast<size_t>(eyes);
  // The old eyes are already off here, so a list that is too short leaves her with none. With 20
  // entries the valid indices end at 19, `Blink`, and `Sad` at 20 lands here.
  if (index >= eyesObjects.size()) {
    Log::Error("{}: eyesObjects has {} entries, so {} has no eye object (it needs {})",
               GetSceneObject()->GetName(), eyesObjects.size(), EnumName(eyes), kEyeCount);
    return;
  }
  if (eyesObjects[index]) eyesObjects[index]->SetActive(true);
}

void RazozeEmotionManager::ChangeColor(Color color) {
  if (lineInstance)
    VPMaterialManagerExtensions::SetSharedColor(lineInstance, kColorProperty, color);
}

void RazozeEmotionManager::ChangeColorOf(NpcEmotion e) {
  if (emotionColors.empty()) return;
  const auto index = static_cast<size_t>(e);
  // Unlike the eyes, the colour stays as the previous emotion left it when its entry is absent.
  if (index >= emotionColors.size()) {
    Log::Error("{}: emotionColors has {} entries, so {} has no colour (it needs {})",
               GetSceneObject()->GetName(), emotionColors.size(), EnumName(e),
               static_cast<int>(NpcEmotion::COUNT));
    return;
  }
  ChangeColor(emotionColors[index]);
}

void RazozeEmotionManager::ApplyEmotionEffects(NpcEmotion e) {
  const auto burst = [this](ParticleTypes type) {
    VPParticleManager::PlayParticle(this, type, GetTransform(), VPSpaces::World, 1.0f, 1.0f, {},
                                    false);
  };
  switch (e) {
    case NpcEmotion::Default:
      ChangeFace(RazozeEyes::Default);
      ChangeColorOf(e);
      break;
    case NpcEmotion::Cheery:
      // An empty list keeps the current eyes, while the colour and the hearts still come.
      if (!happyEyes.empty()) ChangeFace(Draw(happyEyes));
      ChangeColorOf(e);
      burst(ParticleTypes::Hearts);
      break;
    case NpcEmotion::Surprised:
      ChangeFace(RazozeEyes::Exclamation);
      ChangeColorOf(e);
      burst(ParticleTypes::Sparks);
      break;
    case NpcEmotion::Thoughtful:
      ChangeFace(RazozeEyes::Blink);
      ChangeColorOf(e);
      break;
    // Changes nothing, so she keeps the eyes and colour of the emotion before.
    case NpcEmotion::Suspicious:
      break;
    case NpcEmotion::Afraid:
      ChangeFace(RazozeEyes::Embarrased);
      ChangeColorOf(e);
      burst(ParticleTypes::Sweat);
      break;
    case NpcEmotion::Sad:
      ChangeFace(RazozeEyes::Sad);
      ChangeColorOf(e);
      burst(ParticleTypes::Shame);
      break;
    case NpcEmotion::Angry:
      if (!upsetEyes.empty()) ChangeFace(Draw(upsetEyes));
      ChangeColorOf(e);
      break;
    case NpcEmotion::COUNT:
      break;
  }
}

void RazozeEmotionManager::ThrowUpNow(float seconds) {
  // Handed to the global container with this component as its owner, so the caller doesn't wait
  // for it.
  GlobalCoroutineContainer::AddThread(ThrowUp(seconds), this);
}

Routine RazozeEmotionManager::ThrowUp(float seconds) {
  if (throwUpParticle) throwUpParticle->Play();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  if (throwUpParticle) throwUpParticle->Stop();
}

}  // namespace vp
