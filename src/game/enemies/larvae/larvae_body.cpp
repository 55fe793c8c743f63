#include "game/enemies/larvae/larvae_body.h"

#include "engine/content/describe.h"
#include "game/objects/object/infestable.h"

namespace vp {

VP_DESCRIBE(LarvaeBody, Component) {}

void LarvaeBody::ExitInfest(bool isRudeEviction) {
  const Ref<IInfestable> host = std::exchange(infestedThing, nullptr);
  if (host) host->RemoveEnemy(this, isRudeEviction);
  // TODO(larvae): jump out of the host, or be flung out when the eviction is rude.
}

}  // namespace vp
