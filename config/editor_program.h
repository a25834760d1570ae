#pragma once
// The two programs share the editors' rules; where a rule differs, it takes the program.

#include <cstddef>

namespace kovl {

enum class EditorProgram {
    Workstation, // KOVL: edits the recorder image in memory
    ServiceTool, // KOVL_WIFI: edits the page buffers read from a live limiter
};

// A spin field's limits. Spin boxes hold only values inside them, so the rules limit every
// spin value to its range instead of refusing it.
struct SpinRange {
    int min = 0;
    int max = 0;

    constexpr int Limit(int value) const { return value < min ? min : (value > max ? max : value); }
    constexpr bool operator==(const SpinRange&) const = default;
};

// A list shows a stored value as its selection only when it has that item; -1 selects none.
constexpr int ListSelection(int stored, std::size_t count) {
    return stored >= 0 && stored < static_cast<int>(count) ? stored : -1;
}

} // namespace kovl
