#pragma once
// Result of an operation that can fail: either the value or a failure that says what kind of
// thing went wrong and carries the message the user will see.

#include <string>
#include <utility>
#include <variant>

namespace kovl {

// Callers decide by kind, never by comparing message texts.
enum class FailureKind {
    File,         // a file could not be opened, read or written
    DataVersion,  // the image's data version is not the one this program reads
    WrongFile,    // a readable file that is not the one asked for (previous inspection)
    InvalidData,  // the image holds a value that cannot be shown (a day that does not exist)
    InvalidInput, // the user's or a caller's input is refused
    Timeout,      // a device did not answer in time
    Closed,       // the link to a device is gone
    Checksum,     // a reply arrived with a wrong CRC
    Protocol,     // a reply arrived but is not the one expected (acknowledgement, length)
    NoDevice,     // no device or port to talk to
    Verify,       // a device stored something other than what was written
    Cancelled,    // the user stopped the operation
    Busy,         // the link is carrying another exchange; nothing was sent
    Other,
};

struct Failure {
    Failure(FailureKind failureKind, std::string text, std::string more = {})
        : kind(failureKind), message(std::move(text)), detail(std::move(more)) {}

    FailureKind kind;
    std::string message; // what the user sees
    std::string detail;  // for a caption or a log line, e.g. the two CRC values; may be empty
};

template <class T> class [[nodiscard]] Outcome {
  public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const Failure& failure() const { return std::get<Failure>(state_); }
    const std::string& message() const { return failure().message; }
    FailureKind kind() const { return failure().kind; }

  private:
    std::variant<T, Failure> state_;
};

struct Done {};
using Status = Outcome<Done>;
inline Status Success() {
    return Done{};
}

// The same failure carried by an outcome of another type.
template <class T> Failure FailureOf(const Outcome<T>& outcome) {
    return outcome.failure();
}

} // namespace kovl
