#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/immortal.h"
#include "engine/scene/object.h"

namespace vp {

/// The order of the work within the animation phase: later stages write over earlier ones.
enum AnimationStage { kRestoreStage, kAnimatorStage, kClipPlayerStage, kTimelineStage };

/// The enabled components of one class, in the order in which they were enabled. They may come and
/// go while the list is walked.
template <class T>
class UpdateList {
 public:
  static void Add(T& component) { Get().emplace_back(component); }
  static void Remove(T& component) { std::ranges::replace(Get(), Ref<T>(component), Ref<T>()); }

  template <class F>
  static void ForEach(F visit) {
    std::vector<Ref<T>>& list = Get();
    std::erase_if(list, [](Ref<T> entry) { return !entry; });
    for (size_t i = 0, count = list.size(); i < count; ++i) {
      if (T* component = list[i].Get()) Guarded(component, "animation", [&] { visit(*component); });
    }
  }

 private:
  static std::vector<Ref<T>>& Get() { return Immortal<UpdateList>().entries; }

  std::vector<Ref<T>> entries;
};

}  // namespace vp
