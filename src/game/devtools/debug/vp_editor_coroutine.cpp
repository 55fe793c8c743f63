/*
 * Pairs a routine with the conditions under which it may be stepped. The two factories differ in
 * whether an owner must stay alive, and the routine advances only through EditorUpdate.
 */
#include "game/devtools/debug/vp_editor_coroutine.h"

namespace vp {

VPEditorCoroutine::VPEditorCoroutine(Routine routine, Ref<Object> owner, bool killOnPlay,
                                     bool requireOwner)
    : _coroutine(std::move(routine)),
      _owner(owner),
      _killOnPlay(killOnPlay),
      _requireOwner(requireOwner) {}

std::shared_ptr<VPEditorCoroutine> VPEditorCoroutine::StartCoroutine(Routine routine,
                                                                     bool killOnPlay) {
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<VPEditorCoroutine> runner(
      new VPEditorCoroutine(std::move(routine), nullptr, killOnPlay, false));
  runner->Run();
  return runner;
}

std::shared_ptr<VPEditorCoroutine> VPEditorCoroutine::StartCoroutine(Routine routine,
                                                                     Ref<Object> owner,
                                                                     bool killOnPlay) {
  std::shared_ptr<VPEditorCoroutine> runner(
      new VPEditorCoroutine(std::move(routine), owner, killOnPlay, true));
  runner->Run();
  return runner;
}

void VPEditorCoroutine::EditorUpdate() {
  if (_killOnPlay) return;
  // A runner started without an owner skips this test, while one given a null owner never steps.
  if (_requireOwner && !_owner) return;
  _coroutine.Step();
}

}  // namespace vp
