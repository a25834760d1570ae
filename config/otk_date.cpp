/*
 * Splits a semicolon-separated setting into names and decides by them, as substring or whole name
 * depending on the program, whether an adjuster is accepted.
 */
#include "config/otk_date.h"

#include "model/text_trim.h"

namespace kovl {

std::vector<std::string> ParseOtkNames(std::string_view setting) {
    std::vector<std::string> names;
    while (!setting.empty()) {
        const std::size_t end = setting.find(';');
        const std::string_view name = TrimSpaceAndControls(setting.substr(0, end));
        if (!name.empty())
            names.emplace_back(name);
        if (end == std::string_view::npos)
            break;
        // Skips the separator too: "A;;B;" yields "A", an empty entry that is dropped, then "B",
        // and the emptied view ends the loop.
        setting.remove_prefix(end + 1);
    }
    return names;
}

bool OtkDateAcceptable(std::string_view adjusterFullName, std::span<const std::string> otkNames) {
    for (const std::string& name : otkNames) {
        if (!name.empty() && adjusterFullName.find(name) != std::string_view::npos)
            return true;
    }
    return false;
}

bool OtkDateAcceptable(EditorProgram program, std::string_view adjusterName,
                       std::span<const std::string> otkNames) {
    if (program == EditorProgram::Workstation)
        return OtkDateAcceptable(adjusterName, otkNames);
    // Only the adjuster's side is trimmed; listed names are compared as they stand, so they must
    // arrive trimmed, as ParseOtkNames returns them.
    const std::string_view name = TrimSpaceAndControls(adjusterName);
    for (const std::string& listed : otkNames)
        if (!listed.empty() && listed == name)
            return true;
    return false;
}

} // namespace kovl
