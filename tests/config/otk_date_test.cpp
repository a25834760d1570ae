/*
 * Checks who may set an OTK date and when an installation date may follow it. A setting text is
 * split into listed names, and the adjuster's name is matched against that list, loosely or
 * strictly depending on the program. Dates are compared as day numbers, with 0 standing for no
 * date.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/installation_date.h"
#include "config/otk_date.h"

namespace kovl {
namespace {

using Names = std::vector<std::string>;

TEST(OtkDate, TheNamesSettingIsSplitAtSemicolonsAndTrimmed) {
    EXPECT_EQ(ParseOtkNames(""), Names{});
    // Pieces that are blank after trimming are dropped, so separators alone give an empty list.
    EXPECT_EQ(ParseOtkNames(" ; ;"), Names{});
    EXPECT_EQ(ParseOtkNames("Петров"), Names{"Петров"});
    EXPECT_EQ(ParseOtkNames(" Петров ;Сидорова;; Ким "), (Names{"Петров", "Сидорова", "Ким"}));
}

TEST(OtkDate, AcceptedOnlyForAnAdjusterWhoseNameHoldsAListedName) {
    const Names names{"Петров", "Сидорова"};
    const struct {
        const char* adjuster;
        bool accepted;
    } cases[] = {
        {"Петров Иван Сергеевич", true},
        {"Анна Сидорова", true},
        {"Иванов Пётр", false},
        {"петров иван", false}, // letter case as written
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OtkDateAcceptable(c.adjuster, names), c.accepted) << c.adjuster;
    EXPECT_FALSE(OtkDateAcceptable("Петров", Names{}));
    // An empty entry, had it slipped into the list, admits nobody.
    EXPECT_FALSE(OtkDateAcceptable("Иванов", Names{""}));
}

// The workstation looks for a listed name inside the adjuster's name, while the service tool wants
// the whole name, blanks around it aside. "Петр" fails in both, because the search never runs the
// other way, from the adjuster's name into the listed one.
TEST(OtkDate, TheServiceToolAcceptsOnlyANameEqualToAListedOne) {
    const Names names{"Петров", "Сидорова А.А."};
    const struct {
        const char* adjuster;
        bool serviceTool;
        bool workstation;
    } cases[] = {
        {"Петров", true, true},
        {"  Сидорова А.А. ", true, true},
        {"Петров Иван Сергеевич", false, true},
        {"Петр", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OtkDateAcceptable(EditorProgram::ServiceTool, c.adjuster, names), c.serviceTool)
            << c.adjuster;
        EXPECT_EQ(OtkDateAcceptable(EditorProgram::Workstation, c.adjuster, names), c.workstation)
            << c.adjuster;
    }
    EXPECT_FALSE(OtkDateAcceptable(EditorProgram::ServiceTool, "", Names{""}));
}

// The OTK day comes first and must be strictly below the installation day: 42999 passes against
// 43000, the same day does not, and 0 is refused although it is the smaller number.
TEST(OtkDate, TheInstallationDateNeedsAnEarlierOtkDate) {
    EXPECT_FALSE(InstallationDateAcceptable(0, 43000));
    EXPECT_FALSE(InstallationDateAcceptable(43000, 43000));
    EXPECT_FALSE(InstallationDateAcceptable(43001, 43000));
    EXPECT_TRUE(InstallationDateAcceptable(42999, 43000));
}

} // namespace
} // namespace kovl
