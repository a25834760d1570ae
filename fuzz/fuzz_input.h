#pragma once
// Reading a fuzz input from the front: fixed fields first, the rest as the payload. Reads past
// the end give zero or an empty span, so every input, however short, is a valid one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/bytes.h"

namespace kovl::fuzz {

struct FuzzInput {
    ConstBytes bytes;
    std::size_t at = 0;

    std::size_t left() const { return bytes.size() - at; }
};

inline std::uint8_t TakeByte(FuzzInput& input) {
    return input.at < input.bytes.size() ? input.bytes[input.at++] : 0;
}

inline std::uint16_t TakeU16(FuzzInput& input) {
    const std::uint8_t low = TakeByte(input);
    return static_cast<std::uint16_t>(low | (TakeByte(input) << 8));
}

inline ConstBytes TakeBytes(FuzzInput& input, std::size_t count) {
    const std::size_t taken = std::min(count, input.left());
    const ConstBytes out = input.bytes.subspan(input.at, taken);
    input.at += taken;
    return out;
}

inline ConstBytes TakeRest(FuzzInput& input) {
    return TakeBytes(input, input.left());
}

inline std::string_view AsText(ConstBytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A length byte, then up to that many bytes as text.
inline std::string_view TakeText(FuzzInput& input) {
    return AsText(TakeBytes(input, TakeByte(input)));
}

// Invariants the targets assert: a broken one is a finding, reported like a crash.
[[noreturn]] inline void CheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace kovl::fuzz

#define KOVL_FUZZ_CHECK(condition)                                                                 \
    ((condition) ? static_cast<void>(0) : ::kovl::fuzz::CheckFailed(#condition, __FILE__, __LINE__))
