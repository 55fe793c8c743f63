#include "game/chapters/spa/reception/asmr_soundbank.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/steam/spa_steam_hazard.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

VP_DESCRIBE(ASMRSoundbank, Component) {
  VP_FIELDS(rezovudovNPC, asmrClips);
  VP_READOUT("index", self.GetIndex());
}

VP_DESCRIBE(Heap2SequenceMoment, DialogueSequenceMoment) {}

VP_DESCRIBE(ArrowPointWellness, Component) { VP_FIELDS(rotateSpeed); }

void ASMRSoundbank::TryPlayASMR(SpaSteamHazard& steamHazard) {
  if (index >= static_cast<int>(asmrClips.size()) || !rezovudovNPC) return;
  const Ref<VPDialogueSource> source = rezovudovNPC->dialogueSource;
  if (!source || source->IsPlaying()) return;
  rezovudovNPC->GetTransform()->SetPosition(steamHazard.GetTransform()->GetPosition());
  if (const Ref<VPDialogueData> clip = asmrClips[static_cast<size_t>(index)]) {
    source->PlayDialogueImmediately(clip);
  }
  // Advances even when the slot was empty, so one missing clip can't block those after it.
  ++index;
}

void Heap2SequenceMoment::WhenWoken() { I = this; }

void Heap2SequenceMoment::WhenDestroyed() {
  if (I == this) I = nullptr;
}

void ArrowPointWellness::EveryFrame() {
  const Ref<Heap2SequenceMoment> moment = Heap2SequenceMoment::I;
  if (!moment) return;
  const Ref<Transform> self = GetTransform();
  const Vec3 toMoment = moment->GetTransform()->GetPosition() - self->GetPosition();
  // Closer than 0.1 mm there is no usable direction to normalize.
  if (toMoment.LengthSquared() < 1e-8f) return;
  const Vec3 turned =
      RotateTowards(self->GetForward(), toMoment.Normalized(), rotateSpeed * Time::Delta(), 0.0f);
  self->SetForward(turned);
}

}  // namespace vp
