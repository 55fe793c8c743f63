/*
 * At the start, stores its own transform and sets the emissive colour to red on a material
 * instance made for its renderer, not on the material that others may share.
 */
#include "game/objects/buttons/gameshow_button.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {

VP_DESCRIBE(GameshowButton, Component) { VP_FIELDS(r, root, col, buttonPressSound); }

void GameshowButton::WhenStarted() {
  startTransform = *GetTransform();
  VPMaterialManager::SetBaseMaterialColor(VPMaterialManager::AssignMaterialInstance(r), "_Emissive",
                                          Color::Red());
}

}  // namespace vp
