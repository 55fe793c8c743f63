#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/rhythm/stages/credits_enums.h"

namespace vp {

/// A marker for an illustration built of several objects.
class MultiObjectCredit final : public Component {
 private:
  VP_DESCRIBED(MultiObjectCredit);
};

/// The one object of each credits illustration: handed out ready for display, and taken back.
class ZozivoRhythmGameMeshMapper final : public Component {
 public:
  struct Entry {
    CreditsIllustration illustration = CreditsIllustration::None;
    Ref<Transform> object;

    VP_DESCRIBED(Entry);
  };

  /// Null for `None` and for an illustration that the scene left out. Throws for a value that is
  /// not an illustration.
  Ref<Transform> GetObjectForCredit(CreditsIllustration illustration) const;
  /// Stops its particles and switches off its colliders and sound events, inactive ones included.
  static void SanitizeObject(const SceneObject& object);
  /// Parks it inactive under the mapper, at rest.
  void ReturnMesh(Ref<Transform> object);

 private:
  VP_DESCRIBED(ZozivoRhythmGameMeshMapper);

  std::vector<Entry> illustrations;
};

}  // namespace vp
