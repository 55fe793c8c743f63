/*
 * Keeps one bite spot inside the mech for a single larva, and plays its particles while that owner
 * is attached. Reservation and attachment are separate: ClearReservation ends both, DetachOwner
 * only the attachment.
 */
#include "game/enemies/larvae/invasion/interior_larvae_bite_socket.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"

namespace vp {

VP_DESCRIBE(InteriorLarvaeBiteSocket, Component) {
  VP_FIELDS(forwardLocator, detectorCol, rb, attachParticleLayers);
  VP_READOUT("isOwnerAttached", self.IsOwnerAttached());
}

void InteriorLarvaeBiteSocket::WhenStarted() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    room = rooms->GetRoomForPosition(GetTransform()->GetPosition(), VPSpaces::MechInterior, true);
  }
}

void InteriorLarvaeBiteSocket::MarkOwnerAttached() {
  isOwnerAttached = true;
  for (const ParticleTypes type : attachParticleLayers) {
    playingParticles.push_back(VPParticleManager::PlayParticle(
        this, type, GetTransform()->GetPosition(), Quat::Identity(), VPSpaces::MechInterior));
  }
}

void InteriorLarvaeBiteSocket::ClearReservation(Ref<EnemyLarvaeBrain> brain) {
  // A larva that does not own the spot changes nothing, so a late call cannot throw out the
  // present owner.
  if (!brain || brain != ownerLarvae) return;
  ownerLarvae = nullptr;
  DetachOwner();
}

void InteriorLarvaeBiteSocket::DetachOwner() {
  // Makes repeated calls harmless, and lets ClearReservation release an owner that never got as
  // far as attaching.
  if (!isOwnerAttached) return;
  isOwnerAttached = false;
  for (const std::shared_ptr<ParticleFXInstance>& played : playingParticles) {
    VPParticleManager::StopParticle(played);
  }
  // The next attachment starts with an empty list and stops only its own particles.
  playingParticles.clear();
}

}  // namespace vp
