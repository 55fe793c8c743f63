#pragma once

#include "engine/behaviour/behavior_tree_component.h"
#include "game/core/logging/wren_channel_handle.h"

namespace vp {

/// The tree component that the game puts on its enemies: it can also report task changes to the
/// debug recorder, on the channel of an object of choice.
class VPBehaviorTree final : public BehaviorTreeComponent {
 public:
  bool LoggingEnabled() const override { return logTaskChanges || wrenLogTaskChanges; }
  void Log(std::string_view logContent) override;
  /// Records "BTLog: " and the text as an error on the channel when recording task changes, and
  /// in every case passes the text to the ordinary log, not the error log.
  void LogError(std::string_view logContent) override;

  /// `wLogChannelOwner` while it exists, else this component.
  Ref<Object> GetWrenChannelOwner() const;

 protected:
  void WhenWoken() override;

 private:
  VP_DESCRIBED(VPBehaviorTree);

  bool wrenLogTaskChanges = false;
  Ref<Object> wLogChannelOwner;
  WrenChannelHandle wHandle;  // taken once, as it wakes
};

}  // namespace vp
