#include "game/core/components/visuals/play_animation.h"

#include "engine/animation/animation_clip.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(PlayAnimation, Component) {
  VP_FIELDS(animationRoot, anim, speed, play, AllowReset, combinedRoot, combinedPrePlay,
            combinedPostPlay, hasRigidBodies, rigidbodies, rbInfos);
  VP_FIELD_AS("ResetIgnoresCheckpoints", resetIgnoresCheckpoints);
  VP_OPERATIONS(Play, DoReset, SetGeoState, OnSceneSaved);
}

void PlayAnimation::WhenWoken() {
  // Without a merged copy the state is left alone, since PrePlay would hide animationRoot with
  // nothing to stand in for it.
  if (combinedRoot) SetGeoState(GeoStates::PrePlay);
}

void PlayAnimation::SetGeoState(GeoStates state) {
  const auto show = [](Ref<SceneObject> part, bool isShown) {
    if (part) ZoExtensions::SetActiveGentle(*part, isShown);
  };
  show(animationRoot, state == GeoStates::Playing);
  show(combinedRoot, state != GeoStates::Playing);
  show(combinedPrePlay, state == GeoStates::PrePlay);
  show(combinedPostPlay, state == GeoStates::PostPlay);
}

void PlayAnimation::Play() {
  Log::Info("Play animation: {}", GetName());
  if (const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this); root && AllowReset) {
    root->AddResettable(this);
  }
  if (animationRoot && !play) StartPlaying();
}

Routine PlayAnimation::C_PlayAndWait() {
  StartPlaying();
  co_yield playRoutine;
}

void PlayAnimation::StartPlaying() {
  playRoutine.StopIfActive();
  play = true;
  finishedPlaying = false;
  // A 2-second clip at speed 1.5 takes 3 seconds.
  playRoutine = GlobalCoroutineContainer::AddThread(C_Play(anim->GetLength() * speed), this);
}

Routine PlayAnimation::C_Play(float duration) {
  Log::Info("Starting animation: {}", GetName());
  if (combinedRoot) SetGeoState(GeoStates::Playing);
  // The timer is a fraction of the clip, tested before each step, so the last sample lies past the
  // end: 0.98 plus a step of 0.05 samples at 1.03 lengths. A duration of zero adds 2 and finishes
  // after one sample.
  for (float timer = 0.0f; timer <= 1.0f;) {
    timer += duration > 0.0f ? Time::Delta() / duration : 2.0f;
    anim->SampleOn(*animationRoot, timer * anim->GetLength());
    co_yield Wait::NextFrame();
  }
  finishedPlaying = true;
  if (combinedRoot) SetGeoState(GeoStates::PostPlay);
  Log::Info("Finished animation: {}", GetName());
}

void PlayAnimation::DoReset() {
  if (!AllowReset) return;
  playRoutine.StopIfActive();
  play = false;
  // The pose is rewound before the bodies are put back, so the saved transforms win where the clip
  // moves a body too.
  anim->SampleOn(*animationRoot, 0.0f);
  for (size_t i = 0; hasRigidBodies && i < rigidbodies.size(); ++i) {
    rbInfos.at(i).Apply(*rigidbodies[i], /*useLocals=*/true);
  }
  if (combinedRoot) SetGeoState(GeoStates::PrePlay);
}

void PlayAnimation::OnSceneSaved() {
  if (!animationRoot) return;
  // Inactive bodies are included, so one that is hidden at save time still gets a snapshot.
  rigidbodies = animationRoot->FindAllInChildren<RigidBody>(Search::IncludeInactive);
  hasRigidBodies = !rigidbodies.empty();
  rbInfos.clear();
  for (Ref<RigidBody> body : rigidbodies) rbInfos.emplace_back(*body, /*useLocals=*/true);
}

}  // namespace vp
