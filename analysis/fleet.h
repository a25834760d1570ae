#pragma once
// The fleet summary: one row per recording (passport, totals, remaining resource of the crane and
// its most worn element), sorted so that what needs attention first comes first. A file is read
// as the window reads it; one it would refuse, or one that is not a whole image, gets a row with
// the window's message.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/outcome.h"

namespace kovl {

struct ResourceAssessment;
struct ResourceElement;

// A recording to read, and how the summary names it.
struct FleetInput {
    std::filesystem::path path;
    std::string file; // the path as given, or the folder as given joined with the path below it
};

struct FleetRow {
    std::filesystem::path path; // what a double-click opens
    std::string file;
    // The window's message for a file it would refuse; the fields below are then empty.
    std::optional<std::string> error;

    std::string craneType, craneSerial, owner, recorderSerial, dateOfReading;
    std::uint32_t cycles = 0; // the crane's classification row: its cycle count
    std::uint32_t limiterTrips = 0; // "Количество срабатываний ограничителя"
    double totalLoad = 0;   // tonnes
    std::string craneGroup; // the classified group as the main window shows it ("A5")
    std::optional<double> craneUsedPercent, craneYearsLeft;
    std::optional<std::string> worst; // the first element with the highest used share
    std::optional<double> worstUsedPercent;
    std::string state; // of the worst element; "нет данных" without one
};

inline constexpr const char* kNoSuchPathMessage = "Нет такого файла или папки: ";

// The recordings named by `paths`: a file as it is (whatever its extension: a wrong one gets its
// message as a row), a folder searched recursively for "*.bbu" in any letter case (entries found
// in name order, unreadable subfolders skipped, links to folders not followed). A path that does
// not exist is refused with kNoSuchPathMessage + the path, and nothing is returned.
Outcome<std::vector<FleetInput>> FindFleetFiles(const std::vector<std::string>& paths);

// Loads the file into a session of its own, as the window does, and makes its row. A file that
// cannot be read, has another extension, fails the data-version check or is not exactly an
// image's size gets only its message.
FleetRow ReadFleetRow(const FleetInput& input);

// The first element, in the assessment's order, with the highest used share; none when no
// element has one.
const ResourceElement* MostWornElement(const ResourceAssessment& assessment);

// By the crane's years left, ascending, unknown last, then by file; rows of refused files last,
// by file.
bool FleetRowBefore(const FleetRow& a, const FleetRow& b);
void SortFleetRows(std::vector<FleetRow>& rows);

// How many rows were read (not refused).
std::size_t ReadRowCount(const std::vector<FleetRow>& rows);

} // namespace kovl
