#pragma once

#include "engine/scene/component.h"

namespace vp {

class QMRhythmGameController;

/// The one rhythm manager of a scene, which initialises its controller when it first becomes
/// active.
class QMRhythmGameManager : public Component {
 public:
  virtual Ref<QMRhythmGameController> Controller() const = 0;

 protected:
  /// Initialises the controller with this manager.
  void WhenStarted() override;

 private:
  VP_DESCRIBED(QMRhythmGameManager);
};

}  // namespace vp
