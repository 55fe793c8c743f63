/*
 * Drives the jaws, claw and tongue. Callers write wanted openness values into slots by handle, and
 * EveryFrame moves the shared openness towards the largest of them and poses the jaws from it. The
 * claw runs apart from that, as routines that write the piece rotations directly. WhenWoken has to
 * run before the jaws move or shake, because it records the rest rotations and full shake amounts
 * that later poses are computed from.
 */
#include "game/enemies/bosses/dataeater/body/data_eater_mouth.h"

#include <algorithm>
#include <cmath>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/motion/transform_shaker.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(DataEaterMouth, Component) {
  VP_FIELDS(_dataEaterOpenMouthAngle, _dataEaterOpenMouthAnimationTime, _dataEaterOpenClawAngle,
            _dataEaterOpenClawAnimationTime, isSkinnedMeshVariant, Claw, _DataEaterJaws_NoBlend,
            _DataEaterJaws, jawShakers, _DataEaterClawObjects_RotateX,
            _DataEaterClawObjects_RotateZ);
  VP_OPERATIONS(OpenClaw, CloseClaw, DisableJawShaking);
}

void DataEaterMouth::WhenWoken() {
  _tongueLineRenderer = GetSceneObject()->FindComponent<LineRenderer>();
  _dataEaterMouthRotationCache.clear();
  // The cache is filled in the order of GetJawTransforms and EveryFrame reads it by the same
  // index, so both have to pick the jaw list by isSkinnedMeshVariant.
  for (const Ref<Transform>& jaw : GetJawTransforms()) {
    _dataEaterMouthRotationCache.push_back(jaw->GetLocalRotation());
  }
  // The first shaker's amounts stand for all of them; at(0) throws if the list is empty.
  jawShakerMaxPosAmplitude = jawShakers.at(0)->position.amount;
  jawShakerMaxRotAmplitude = jawShakers.at(0)->rotation.amount;
}

std::vector<Ref<Transform>> DataEaterMouth::GetJawTransforms() const {
  std::vector<Ref<Transform>> jaws;
  if (isSkinnedMeshVariant) {
    for (const Ref<SkinnedMeshRenderer>& jaw : _DataEaterJaws) jaws.push_back(jaw->GetTransform());
  } else {
    for (const Ref<MeshRenderer>& jaw : _DataEaterJaws_NoBlend) jaws.push_back(jaw->GetTransform());
  }
  return jaws;
}

int DataEaterMouth::GetNewOpennessHandle() {
  // The handle is the index of the new slot: the first call returns 0, the second 1. Slots are
  // never erased, so older handles stay valid.
  handledOpennessTargets.push_back(0.0f);
  return static_cast<int>(handledOpennessTargets.size()) - 1;
}

void DataEaterMouth::SetOpennessByHandle(int opennessHandle, float value) {
  handledOpennessTargets.at(opennessHandle) = value;
}

float DataEaterMouth::GetOpennessByHandle(int opennessHandle) const {
  return handledOpennessTargets.at(opennessHandle);
}

void DataEaterMouth::SetJawShakeScalar(float shakingT) {
  for (const Ref<TransformShaker>& shaker : jawShakers) {
    if (!shaker->IsEnabled()) shaker->SetEnabled(true);
    // Scaling starts from the stored maxima, not the present amounts, so calls don't compound: 0.5
    // passed twice still gives half the shake, not a quarter.
    shaker->position.amount = jawShakerMaxPosAmplitude * shakingT;
    shaker->rotation.amount = jawShakerMaxRotAmplitude * shakingT;
  }
}

void DataEaterMouth::DisableJawShaking(bool resetPosition) {
  for (const Ref<TransformShaker>& shaker : jawShakers) {
    if (resetPosition) shaker->DoReset();
    shaker->SetEnabled(false);
  }
}

RoutineHandle DataEaterMouth::OpenClaw() {
  return GlobalCoroutineContainer::AddThread(C_OpenClaw(), this);
}

RoutineHandle DataEaterMouth::CloseClaw() {
  return GlobalCoroutineContainer::AddThread(C_CloseClaw(), this);
}

Routine DataEaterMouth::C_OpenClaw() { return C_MoveClaw(true); }

Routine DataEaterMouth::C_CloseClaw() { return C_MoveClaw(false); }

// Moves between the two end poses, not from the pieces' present rotations, so a movement begun
// halfway through another starts at its own end pose.
Routine DataEaterMouth::C_MoveClaw(bool opening) {
  // Neighbouring pieces open to opposite sides.
  auto openRotation = [this](int index, Vec3 axis, float oddSign) {
    // With an open angle of 30, X pieces 0 and 1 turn to -30 and 30 degrees, while Z pieces 0 and
    // 1 turn to 30 and -30.
    const float sign = index % 2 == 1 ? oddSign : -oddSign;
    return Quat::AngleAxis(sign * _dataEaterOpenClawAngle, axis);
  };
  for (float t = 0.0f; t < _dataEaterOpenClawAnimationTime; t += Time::Delta()) {
    const float e = Easing::easeOutQuint(0.0f, 1.0f, t / _dataEaterOpenClawAnimationTime);
    auto pose = [&](const std::vector<Ref<SceneObject>>& pieces, Vec3 axis, float oddSign) {
      for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        const Quat open = openRotation(i, axis, oddSign);
        const Quat from = opening ? Quat::Identity() : open;
        const Quat to = opening ? open : Quat::Identity();
        pieces[i]->GetTransform()->SetLocalRotation(Slerp(from, to, e));
      }
    };
    pose(_DataEaterClawObjects_RotateX, Vec3::Right(), 1.0f);
    pose(_DataEaterClawObjects_RotateZ, Vec3::Forward(), -1.0f);
    co_yield Wait::NextFrame();
  }
}

void DataEaterMouth::EveryFrame() {
  if (_tongueLineRenderer) {
    _tongueLineRenderer->SetPosition(0, GetTransform()->GetPosition());
    _tongueLineRenderer->SetPosition(1, Claw->GetTransform()->GetPosition());
  }

  float target = 0.0f;
  // The target starts at 0, so having no handles or only negative requests means closed, and NaN
  // is skipped. Requests of 0.25 and 1 give 1; once the 1 is withdrawn, the jaws fall back to
  // 0.25.
  for (float wanted : handledOpennessTargets) {
    if (!std::isnan(wanted)) target = std::max(target, wanted);
  }
  if (Math::Approximately(target, openness)) return;

  openness = Math::MoveTowards(openness, target, Time::Delta() / _dataEaterOpenMouthAnimationTime);
  const float e =
      Easing::easeOutQuint(0.0f, 1.0f, std::min(openness / _dataEaterOpenMouthAnimationTime, 1.0f));
  // Multiplied on the right of the rest rotation, this turns each jaw about its own x axis.
  // Starting from rest each time keeps errors from building up.
  const Quat turn = Quat::AngleAxis(_dataEaterOpenMouthAngle, Vec3::Right());
  if (isSkinnedMeshVariant) {
    for (int i = 0; i < static_cast<int>(_DataEaterJaws.size()); ++i) {
      _DataEaterJaws[i]->SetBlendShapeWeight(0, 100.0f * e);
      const Quat rest = _dataEaterMouthRotationCache.at(i);
      _DataEaterJaws[i]->GetTransform()->SetLocalRotation(Slerp(rest, rest * turn, e));
    }
  } else {
    for (int i = 0; i < static_cast<int>(_DataEaterJaws_NoBlend.size()); ++i) {
      const Quat rest = _dataEaterMouthRotationCache.at(i);
      _DataEaterJaws_NoBlend[i]->GetTransform()->SetLocalRotation(Slerp(rest, rest * turn, e));
    }
  }
}

}  // namespace vp
