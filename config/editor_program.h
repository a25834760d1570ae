#pragma once
// The two programs share the editors' rules; where a rule differs, it takes the program.

#include <cstddef>
#include <string_view>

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

// A spin field of a form: its object name, the member that holds it, its range per program.
template <typename Form> struct SpinControl {
    std::string_view name;
    int Form::*value;
    SpinRange workstation;
    SpinRange serviceTool;

    constexpr SpinRange Range(EditorProgram program) const {
        return program == EditorProgram::Workstation ? workstation : serviceTool;
    }
};

// The range of the spin field held by `value` in `controls`; {0, 0} for a member not listed.
template <typename Form, typename Controls>
constexpr SpinRange SpinRangeIn(const Controls& controls, int Form::*value, EditorProgram program) {
    for (const SpinControl<Form>& control : controls)
        if (control.value == value)
            return control.Range(program);
    return {};
}

// A list shows a stored value as its selection only when it has that item; -1 selects none.
constexpr int ListSelection(int stored, std::size_t count) {
    return stored >= 0 && stored < static_cast<int>(count) ? stored : -1;
}

} // namespace kovl
