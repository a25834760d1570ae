/*
 * Checks the form that corrects the zero and nominal points of the sixteen sensor rows, four modes
 * of four sensors each. ShowNormir copies the calibration list into the form, and SelectNormirRow
 * loads one row into the edit fields. RecomputeQnom and LeaveNormirValue then change that row
 * inside the form only. AcceptNormir is the step that carries the rows back to the list and into
 * the block on page 0. A value that cannot be used is refused at each of these steps without
 * leaving a half-made change.
 */
#include <gtest/gtest.h>

#include "config/normalisation_correction.h"
#include "config/number_text.h"
#include "model/normalisation_block.h"
#include "tests/config/editor_fixture.h"
#include "tests/model/page_fixture.h"

namespace kovl {
namespace {

using test::kRussianLocale;

// The row number can be read from the values: row 5 has zero 50 and nominal 1050, with a span of
// 1000. The last column is filled for mode 1 only, so that the accept test can see it being
// emptied.
CalibrationRows Calibration() {
    CalibrationRows rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Four rows to a mode, both numbers counted from 1: row 13 is mode 4, sensor 2.
        const std::size_t mode = row / 4 + 1, sensor = row % 4 + 1;
        rows[row] = {"Режим №" + std::to_string(mode),
                     "Датчик №" + std::to_string(sensor),
                     std::to_string(10 * row),
                     std::to_string(1000 + 10 * row),
                     std::to_string(1000),
                     row < 4 ? "7" : ""};
    }
    return rows;
}

// Each mode has its own crane capacity, 10 to 40, so a nominal load taken from the wrong mode
// shows. The channels add up to 3 for pair 1 and 7.5 for pair 2.
NormirNominalSource Capacities() {
    NormirNominalSource source;
    for (std::size_t m = 0; m < 4; ++m) {
        source.modes[m].craneCapacity = 10.0f * static_cast<float>(m + 1);
        source.modes[m].channelCapacities = {1.0f, 2.0f, 3.0f, 4.5f};
    }
    return source;
}

TEST(NormalisationCorrection, ShowingCopiesTheListAndSelectsTheFirstRow) {
    const NormirForm form = ShowNormir(Calibration(), Capacities(), kRussianLocale);
    // Only the first four columns of the calibration list have a place in the form's rows.
    EXPECT_EQ(form.lvSens[5], (NormirRow{"Режим №2", "Датчик №2", "50", "1050"}));
    EXPECT_EQ(form.selected, 0);
    EXPECT_EQ(form.eSensor, "Режим №1  Датчик №1");
    EXPECT_EQ(form.eQo, "0");
    EXPECT_EQ(form.eQnom, "1000");
    // The crane capacity of mode 1, as no pair box is checked, with two decimals and the locale's
    // comma.
    EXPECT_EQ(form.eNom, "10,00");
    EXPECT_EQ(form.eReal, "10,00");
    EXPECT_TRUE(form.sbScaleEnabled);
}

TEST(NormalisationCorrection, TheNominalLoadFollowsThePairBoxesAsTheModeEditorShowsThem) {
    ModeRecord mode;
    mode.craneCapacity = 25.0f;
    mode.channelCapacities = {5.0f, 6.0f, 7.0f, 8.0f};
    // Without a pair the crane capacity counts; pair 1 gives 5 + 6 = 11 and pair 2 gives 7 + 8 =
    // 15. With both checked, pair 1 wins.
    EXPECT_FLOAT_EQ(NominalLoad(mode, false, false), 25.0f);
    EXPECT_FLOAT_EQ(NominalLoad(mode, true, false), 11.0f);
    EXPECT_FLOAT_EQ(NominalLoad(mode, false, true), 15.0f);
    EXPECT_FLOAT_EQ(NominalLoad(mode, true, true), 11.0f);

    NormirNominalSource source = Capacities();
    NormirForm form = ShowNormir(Calibration(), source, kRussianLocale);
    // Changed after the form was shown; the new value takes effect through the source handed to
    // the next selection.
    source.cnbLeb2 = true;
    SelectNormirRow(form, 13, source, kRussianLocale); // mode 4
    EXPECT_EQ(form.eSensor, "Режим №4  Датчик №2");
    EXPECT_EQ(form.eNom, "7,50");
    EXPECT_EQ(form.eReal, "7,50");
    // The rows run from 0 to 15. An index past them leaves the selection where it was.
    SelectNormirRow(form, 16, source, kRussianLocale); // no such row
    EXPECT_EQ(form.selected, 13);
}

// The new nominal point is the zero plus the span times nominal load over real load: 100 + 1000 x
// 10 / 8 = 1350. The fraction is cut off, not rounded: 1000 x 3 / 7 = 428.57 gives 428.
TEST(NormalisationCorrection, RecomputingScalesTheSpanInSinglePrecisionAndTruncates) {
    const struct {
        const char *qo, *qnom, *nominal, *real, *result;
    } cases[] = {
        {"100", "1100", "10,00", "8,00", "1350"},
        {"0", "1000", "3", "7", "428"},
        {"-200", "800", "1", "3", "133"}, // -200 + 333.33 = 133.33
        {"500", "-500", "1", "3", "166"}, // 500 - 333.33: toward zero
    };
    for (const auto& c : cases) {
        NormirForm form = ShowNormir(Calibration(), Capacities(), kRussianLocale);
        // A row other than the first, so a result written to row 0 instead of the selected one
        // would be noticed.
        SelectNormirRow(form, 6, Capacities(), kRussianLocale);
        form.eQo = c.qo;
        form.eQnom = c.qnom;
        form.eNom = c.nominal;
        form.eReal = c.real;
        RecomputeQnom(form, kRussianLocale);
        EXPECT_EQ(form.eQnom, c.result) << c.qo << " " << c.qnom;
        EXPECT_EQ(form.lvSens[6].qnom, c.result);
        EXPECT_EQ(form.lvSens[6].qo, c.qo);
        // Another press would scale the already scaled point: 1350 would become 1662. The button
        // therefore stays off until a row is selected.
        EXPECT_FALSE(form.sbScaleEnabled);
        SelectNormirRow(form, 7, Capacities(), kRussianLocale);
        EXPECT_TRUE(form.sbScaleEnabled); // a new selection enables it again
    }
}

// Covers a real load of zero, which cannot be divided by, texts that are no number, an empty field
// and a result of 300000.
TEST(NormalisationCorrection, ARecomputeThatCannotBeDoneChangesNothing) {
    const struct {
        const char *qo, *qnom, *nominal, *real;
    } cases[] = {
        {"100", "1100", "10", "0"}, {"100", "1100", "10", "abc"}, {"1x", "1100", "10", "8"},
        {"100", "", "10", "8"},     {"0", "30000", "10", "1"}, // beyond the block
    };
    for (const auto& c : cases) {
        NormirForm form = ShowNormir(Calibration(), Capacities(), kRussianLocale);
        form.eQo = c.qo;
        form.eQnom = c.qnom;
        form.eNom = c.nominal;
        form.eReal = c.real;
        // The whole form is compared, so a refused recompute must not touch the rows or the button
        // either.
        const NormirForm before = form;
        RecomputeQnom(form, kRussianLocale);
        EXPECT_TRUE(form == before) << c.qo << " " << c.qnom << " " << c.real;
    }
}

TEST(NormalisationCorrection, LeavingAFieldStoresWholeNumbersOrPutsTheRowBack) {
    NormirForm form = ShowNormir(Calibration(), Capacities(), kRussianLocale);
    SelectNormirRow(form, 2, Capacities(), kRussianLocale);
    // Blanks around the number and a plus sign are accepted, but the row stores the plain form,
    // 15.
    form.eQo = " +15 ";
    form.eQnom = "-20";
    ASSERT_TRUE(LeaveNormirValue(form));
    EXPECT_EQ(form.lvSens[2].qo, "15");
    EXPECT_EQ(form.lvSens[2].qnom, "-20");

    for (const char* pasted : {"abc", "1,5", "40000", ""}) {
        form.eQo = pasted;
        // A valid number, yet it is not kept: one bad field puts both back to the row's values, so
        // the zero and nominal points change together or not at all.
        form.eQnom = "999";
        const Status left = LeaveNormirValue(form);
        ASSERT_FALSE(left) << pasted;
        EXPECT_EQ(left.message(), ParseNormalisationText(pasted).message());
        EXPECT_EQ(form.eQo, "15");
        EXPECT_EQ(form.eQnom, "-20");
        EXPECT_EQ(form.lvSens[2].qnom, "-20");
    }
    // The same with the bad text in the other field.
    form.eQnom = "x";
    EXPECT_EQ(LeaveNormirValue(form).message(), ParseNormalisationText("x").message());
    EXPECT_EQ(form.eQnom, "-20");
}

TEST(NormalisationCorrection, AcceptingCopiesEveryRowBackAndRewritesTheBlock) {
    CalibrationRows list = Calibration();
    NormirForm form = ShowNormir(list, Capacities(), kRussianLocale);
    // Row 9 is mode 3, sensor 2, and so block[2][1] further down.
    SelectNormirRow(form, 9, Capacities(), kRussianLocale);
    form.eQo = "-5";
    form.eQnom = "2000";
    ASSERT_TRUE(LeaveNormirValue(form));
    // A fill pattern makes any byte written outside the block visible.
    auto page0 = test::FilledPage(0xCC);

    ASSERT_TRUE(AcceptNormir(form, list, page0));
    // The span is worked out anew, 2000 - (-5) = 2005, and the last column is emptied.
    EXPECT_EQ(list[9],
              (std::array<std::string, 6>{"Режим №3", "Датчик №2", "-5", "2000", "2005", ""}));
    // A row nobody edited is rewritten too: its 7 in the last column is gone.
    EXPECT_EQ(list[0],
              (std::array<std::string, 6>{"Режим №1", "Датчик №1", "0", "1000", "1000", ""}));
    const NormalisationBlock block = DecodeNormalisationBlock(page0);
    EXPECT_EQ(block[2][1], (NormalisationPair{-5, 2000}));
    EXPECT_EQ(block[3][3], (NormalisationPair{150, 1150}));
    for (std::size_t offset = kNormalisationBlockSize; offset < kPageSize; ++offset)
        ASSERT_EQ(page0[offset], 0xCC) << offset;
}

TEST(NormalisationCorrection, ARowThatIsNotAWholeNumberRefusesTheWholeAccept) {
    CalibrationRows list = Calibration();
    // The bad value stands in row 11, behind eleven good rows, so copying row by row without
    // checking them all first would show.
    list[11][3] = "-1,5";
    const CalibrationRows before = list;
    const NormirForm form = ShowNormir(list, Capacities(), kRussianLocale);
    auto page0 = test::FilledPage(0xCC);
    EXPECT_FALSE(AcceptNormir(form, list, page0));
    EXPECT_EQ(list, before); // rows 0..10 are not half copied
    EXPECT_EQ(page0, test::FilledPage(0xCC));
}

TEST(NormalisationCorrection, KeyFilters) {
    // eQo, eQnom: digits only.
    EXPECT_EQ(TypedDigitKey("7"), "7");
    EXPECT_EQ(TypedDigitKey("a"), std::nullopt);
    EXPECT_EQ(TypedDigitKey(","), std::nullopt);
    EXPECT_EQ(TypedDigitKey("-"), std::nullopt);
    // One key at a time: a text of two digits is refused although both are digits.
    EXPECT_EQ(TypedDigitKey("12"), std::nullopt);
    // eNom, eReal and eSrok: digits, and either point as the locale's separator.
    EXPECT_EQ(TypedNumberKey(".", kRussianLocale), ",");
    // Either point is accepted and replaced by the locale's own separator, so the same key works
    // under both locales.
    EXPECT_EQ(TypedNumberKey(",", test::kEnglishLocale), ".");
    EXPECT_EQ(TypedNumberKey("e", kRussianLocale), std::nullopt);
}

} // namespace
} // namespace kovl
