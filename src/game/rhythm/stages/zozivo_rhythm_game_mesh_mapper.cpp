/*
 * Looks up the object for a credits illustration, quiets it before handing it out, and takes it
 * back under its own transform. Each object is lent, not cloned, so one illustration can stand in
 * only one place at a time.
 */
#include "game/rhythm/stages/zozivo_rhythm_game_mesh_mapper.h"

#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"

namespace vp {

VP_DESCRIBE(MultiObjectCredit, Component) {}
VP_DESCRIBE(ZozivoRhythmGameMeshMapper::Entry) { VP_FIELDS(illustration, object); }
VP_DESCRIBE(ZozivoRhythmGameMeshMapper, Component) { VP_FIELDS(illustrations); }

Ref<Transform> ZozivoRhythmGameMeshMapper::GetObjectForCredit(
    CreditsIllustration illustration) const {
  if (illustration == CreditsIllustration::None) return nullptr;
  const auto& members = DescribedEnum(illustration).GetEntries();
  // A number outside the enum is an error, unlike a real illustration with no entry, which gives
  // null below.
  if (std::ranges::none_of(members, [&](const EnumTable::Entry& member) {
        return member.value == static_cast<int64_t>(illustration);
      })) {
    Fail("illustration {0} is out of range", static_cast<int>(illustration));
  }
  for (const Entry& entry : illustrations) {
    // An entry with no object is passed over, so a later entry for the same illustration can still
    // serve.
    if (entry.illustration != illustration || !entry.object) continue;
    SanitizeObject(*entry.object->GetSceneObject());
    return entry.object;
  }
  return nullptr;
}

void ZozivoRhythmGameMeshMapper::SanitizeObject(const SceneObject& object) {
  for (const Ref<ParticleSystem> system :
       object.FindAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
    system->Stop();
  }
  for (const Ref<Collider> collider : object.FindAllInChildren<Collider>(Search::IncludeInactive)) {
    collider->SetEnabled(false);
  }
  for (const Ref<VPAudioEvent> sound :
       object.FindAllInChildren<VPAudioEvent>(Search::IncludeInactive)) {
    sound->SetEnabled(false);
  }
}

void ZozivoRhythmGameMeshMapper::ReturnMesh(Ref<Transform> object) {
  // Parent first: the pose written below is then relative to the mapper, and the scale given by a
  // stand is undone.
  object->SetParent(GetTransform(), Keep::LocalPose);
  object->SetLocalScale(Vec3::One());
  object->SetLocalPosition(Vec3::Zero());
  object->SetLocalRotation(Quat::Identity());
  object->GetSceneObject()->SetActive(false);
}

}  // namespace vp
