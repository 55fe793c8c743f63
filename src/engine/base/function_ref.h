#pragma once

#include <type_traits>
#include <utility>

namespace vp {

template <class Signature>
class FunctionRef;

/// A callable borrowed for the length of one call. Allocates nothing; never store one.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             std::is_invocable_r_v<Result, F&, Args...>)
  FunctionRef(F&& function)
      : target(const_cast<void*>(static_cast<const void*>(&function))),
        call([](void* target, Args... args) -> Result {
          return (*static_cast<std::remove_reference_t<F>*>(target))(std::forward<Args>(args)...);
        }) {}

  Result operator()(Args... args) const { return call(target, std::forward<Args>(args)...); }

 private:
  void* target;
  Result (*call)(void*, Args...);
};

}  // namespace vp
