#pragma once

#include "support/world_test.h"

namespace vp {

/// Writes each of its hooks to a shared journal, and runs whatever a test attaches to one.
class Probe : public Component {
 public:
  /// The entries since the last call, such as "A.wake A.enable".
  static std::string TakeJournal() { return std::exchange(journal, {}); }

  void Note(std::string hook);

  static inline std::function<void(Probe&, const std::string& hook)> onHook;
  Event<> onPoked;
  Ref<Probe> partner;
  int number = 0;

 private:
  VP_DESCRIBED(Probe);

  void WhenWoken() override { Note("wake"); }
  void WhenEnabled() override { Note("enable"); }
  void WhenStarted() override { Note("start"); }
  void WhenDisabled() override { Note("disable"); }
  void WhenDestroyed() override { Note("destroy"); }

  static inline std::string journal;
};

/// A probe that goes first, and also notes the frame hooks.
class EarlyProbe final : public Probe {
  VP_DESCRIBED(EarlyProbe);

  void EveryPhysicsStep() override { Note("step"); }
  void EveryFrame() override { Note("frame"); }
  void AfterFrame() override { Note("after"); }
};

}  // namespace vp
