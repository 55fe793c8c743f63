#pragma once

#include <memory>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace vp {

/// Steps a routine for development tools while the game is not playing. The game has no such
/// tools, so nothing steps it there: `Run` and `Stop` have nothing to attach to.
class VPEditorCoroutine {
 public:
  static std::shared_ptr<VPEditorCoroutine> StartCoroutine(Routine routine, bool killOnPlay);
  static std::shared_ptr<VPEditorCoroutine> StartCoroutine(Routine routine, Ref<Object> owner,
                                                           bool killOnPlay);

  void Run() {}
  void Stop() {}
  /// One step of the routine, unless it is killed in play (the game always plays) or its owner is
  /// gone.
  void EditorUpdate();

 private:
  VPEditorCoroutine(Routine routine, Ref<Object> owner, bool killOnPlay, bool requireOwner);

  Routine _coroutine;
  Ref<Object> _owner;
  bool _killOnPlay = false;
  bool _requireOwner = false;
};

}  // namespace vp
