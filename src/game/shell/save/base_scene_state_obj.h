#pragma once

#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

/// A component that mirrors a scene's record while it is enabled. `TManager` is the
/// `VPSceneSaveManager<TData>` of that scene.
template <class TManager, class TData>
class BaseSceneStateObj : public Component {
 protected:
  virtual void OnObjectEnabled(TData& data) = 0;
  virtual void OnDataUpdated(TData& data) = 0;

  void WhenEnabled() override {
    const Ref<TManager> manager = VPSceneSaveManagerBase::Get<TManager>();
    if (!manager) return;
    OnObjectEnabled(*manager->GetData());
    manager->SubscribeToOnDataUpdated(*this, &BaseSceneStateObj::OnDataUpdated);
  }

  void WhenDisabled() override {
    if (const Ref<TManager> manager = VPSceneSaveManagerBase::Get<TManager>()) {
      manager->UnsubscribeFromOnDataUpdated(*this, &BaseSceneStateObj::OnDataUpdated);
    }
  }
};

}  // namespace vp
