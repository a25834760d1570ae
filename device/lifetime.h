#pragma once
// Callbacks that outlive their owner do nothing: an object hands out Guard(...)ed callbacks, and
// once it is gone (or has Renewed, ending what it started earlier) they are dropped.

#include <memory>
#include <utility>

namespace kovl::device {

class Lifetime {
  public:
    template <class F> auto Guard(F f) const {
        return [alive = std::weak_ptr<int>(token_), f = std::move(f)](auto&&... arguments) {
            if (!alive.expired())
                f(std::forward<decltype(arguments)>(arguments)...);
        };
    }
    // Callbacks handed out so far are dropped from now on.
    void Renew() { token_ = std::make_shared<int>(0); }

  private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

} // namespace kovl::device
