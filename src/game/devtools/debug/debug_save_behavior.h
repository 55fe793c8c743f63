#pragma once

#include <memory>

#include "engine/content/describe.h"

namespace vp {

/// The developers' save switches, kept in a slot of their own.
class DebugSaveBehavior {
 public:
  struct DebugSaveBehaviorSettingsSave {
    static constexpr char kTypeName[] = "DebugSaveBehavior+DebugSaveBehaviorSettingsSave";

    bool ShouldIgnorePromises = false;

    VP_DESCRIBED(DebugSaveBehaviorSettingsSave);
  };

  static constexpr int SAVE_SLOT = 999;
  static constexpr char SAVE_KEY[] = "settings";
  static constexpr char SAVE_GROUP[] = "debug_save_behavior";

  /// Restored from the slot on the first read, a default record when there is none.
  static const std::shared_ptr<DebugSaveBehaviorSettingsSave>& Data();
  /// Keeps it and stores it at once; a missing record is ignored.
  static void SetData(std::shared_ptr<DebugSaveBehaviorSettingsSave> data);
  static bool ShouldIgnoreMilestonePromises() { return Data()->ShouldIgnorePromises; }

 private:
  static inline std::shared_ptr<DebugSaveBehaviorSettingsSave> data;
};

}  // namespace vp
