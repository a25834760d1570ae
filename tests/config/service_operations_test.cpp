/*
 * Checks how the service operation boxes map to bits of a requested-operations byte on a page, and
 * how that byte and its copy stay equal. Selecting sets or clears one bit, showing turns the
 * stored bits back into box states, and clearing after a write resets both. The box states also
 * decide which groups are enabled.
 */
#include <gtest/gtest.h>

#include "config/service_operations.h"
#include "tests/model/page_fixture.h"

namespace kovl {
namespace {

// Every case starts from a fresh page, so a bit left by one operation cannot hide a fault in the
// next.
TEST(ServiceOperations, EachBoxOwnsItsBitAndKeepsTheCopyEqual) {
    const struct {
        ServiceOperation operation;
        std::uint8_t mask;
        const char* event;
    } cases[] = {
        {ServiceOperation::SetClock, 0x01, "SetRTC"},
        {ServiceOperation::EditPassport, 0x02, "EditPKR"},
        {ServiceOperation::Erase, 0x04, "chbErase"},
        {ServiceOperation::Program, 0x08, "chbProgram"},
        {ServiceOperation::Normalisation, 0x10, "chbNormir"},
    };
    for (const auto& c : cases) {
        auto page = test::FilledPage(0);
        page[kRequestedOperationsOffset] = 0xA0; // bits no box owns
        // The copy starts out different on purpose. Setting the clock bit in the copy alone would
        // give 0x5B, but the test wants 0xA1, so the copy has to take the whole main byte.
        page[kRequestedOperationsCopyOffset] = 0x5A;
        EXPECT_EQ(SelectOperation(page, c.operation, true), c.event);
        EXPECT_EQ(page[kRequestedOperationsOffset], 0xA0 | c.mask) << c.event;
        EXPECT_EQ(page[kRequestedOperationsCopyOffset], 0xA0 | c.mask) << c.event;
        SelectOperation(page, c.operation, false);
        EXPECT_EQ(page[kRequestedOperationsOffset], 0xA0) << c.event;
        EXPECT_EQ(page[kRequestedOperationsCopyOffset], 0xA0) << c.event;
        EXPECT_TRUE(ShowServiceOperations(page) == ServiceOperationChecks{}) << c.event;
    }
}

TEST(ServiceOperations, ShowingThePageChecksTheBoxesOfTheStoredBitsTheHiddenEraseIncluded) {
    auto page = test::FilledPage(0);
    page[kRequestedOperationsOffset] = 0x15; // clock, erase, normalisation
    const ServiceOperationChecks checks = ShowServiceOperations(page);
    EXPECT_TRUE(checks.chbSetRTC);
    EXPECT_FALSE(checks.chbEditPKR);
    EXPECT_TRUE(checks.chbErase);
    EXPECT_FALSE(checks.chbProgram);
    EXPECT_TRUE(checks.chbNormir);
}

TEST(ServiceOperations, AfterAWriteAllFiveBoxesAreUncheckedAndTheirBitsCleared) {
    auto page = test::FilledPage(0);
    // 0x3F is the five box bits, 0x1F in total, plus 0x20, so clearing the boxes must leave
    // exactly 0x20.
    page[kRequestedOperationsOffset] = 0x3F;
    ServiceOperationChecks checks = ShowServiceOperations(page);
    ClearServiceOperations(page, checks);
    EXPECT_TRUE(checks == ServiceOperationChecks{});
    EXPECT_EQ(page[kRequestedOperationsOffset], 0x20); // the limiter information bit is no box's
    EXPECT_EQ(page[kRequestedOperationsCopyOffset], 0x20);
}

TEST(ServiceOperations, BoxesEnableTheirGroups) {
    ServiceOperationChecks checks;
    EXPECT_TRUE(GroupStatesOf(checks) == ServiceGroupStates{});
    checks.chbSetRTC = true;
    checks.chbNormir = true;
    // Normalisation is checked too, yet only the first group, the clock's, is enabled.
    EXPECT_TRUE((GroupStatesOf(checks) == ServiceGroupStates{true, false, false}));
    checks.chbEditPKR = true;
    checks.chbProgram = true;
    EXPECT_TRUE((GroupStatesOf(checks) == ServiceGroupStates{true, true, true}));
}

// Only two page titles lead to an operation. Any other title tried, or a false second argument,
// gives nullopt, so the caller must handle having no operation.
TEST(ServiceOperations, AltClickOnThePageTabsChecksTheBoxOfTheActivePage) {
    EXPECT_EQ(AltClickOperation("Главная", true), ServiceOperation::EditPassport);
    EXPECT_EQ(AltClickOperation("Режимы", true), ServiceOperation::Program);
    EXPECT_EQ(AltClickOperation("Сервис", true), std::nullopt);
    EXPECT_EQ(AltClickOperation("Главная", false), std::nullopt);
    EXPECT_EQ(AltClickOperation("Режимы", false), std::nullopt);
}

} // namespace
} // namespace kovl
