#pragma once
// Result of an operation that can fail: either the value or the message the user will see.

#include <string>
#include <utility>
#include <variant>

namespace kovl {

struct Failure {
    std::string message;
};

template <class T> class [[nodiscard]] Outcome {
  public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const std::string& message() const { return std::get<Failure>(state_).message; }

  private:
    std::variant<T, Failure> state_;
};

struct Done {};
using Status = Outcome<Done>;
inline Status Success() { return Done{}; }

} // namespace kovl
