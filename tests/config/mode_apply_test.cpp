/*
 * Drives the mode editor's apply step from form to page bytes. A form built from capacity texts
 * and boxes passes through ordered checks; the first failure ends the apply with a check number, a
 * message and the control to focus, and the page is left as it was. An accepted form is encoded
 * into the page, which the tests read back as raw bytes or through DecodeModeRecord. Since the
 * apply also reads what the page already holds, several tests seed it first, so that kept,
 * rewritten and derived values can be told apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/mode_apply.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::Apply;
using test::Capacities;
using test::EditorContext;
using test::FormWith;
using test::HookForm;
using test::kNone2;
using test::kNone4;
using test::PageBytes;

// One row of the check table. The capacities list the crane, the four channels, the two pairs,
// then the boxes that make a channel a winch of its own and the boxes that make a pair one winch.
struct CheckCase {
    const char* name;
    Capacities capacities;
    int check; // 0: accepted
    const char* message;
    // Name of the control that must get the focus. It is the field to correct, which for a pair
    // can be one of its channels: pair 1 without channel 2 points at eGruz2.
    const char* focus;
};

// Each refusal row is built to fail at a known check, and some would fail a later one too, which
// pins the order. In the check 11 row, channel 1 holds 3 t with no box set, which alone gives
// check 12, yet pair 2 with 6 t and channel 3 not a winch is reported first.
TEST(ModeApply, CapacityChecksRunInOrderWithTheirMessages) {
    // Equality passes checks 1 and 2, only a greater value fails: 10 on a crane of 10 is accepted,
    // 10,5 is refused. The last two rows show that all texts are parsed before any comparison: 5
    // on a crane of 1 would fail check 1, but the unreadable "q" in the second pair is reported
    // instead.
    const CheckCase cases[] = {
        {"equal to the crane passes",
         {"10", {"10", "0", "0", "0"}, {"0", "0"}, {true, false, false, false}, kNone2},
         0,
         "",
         ""},
        {"a channel above the crane",
         {"10", {"10,5", "0", "0", "0"}, {"0", "0"}, {true, false, false, false}, kNone2},
         1,
         "Грузоподъёмность лебёдки не может превышать грузоподъёмность крана!!!",
         "eGruz1"},
        {"a pair above the crane (check 1 before check 2)",
         {"10", {"5", "5", "0", "0"}, {"11", "0"}, kNone4, {true, false}},
         1,
         "Грузоподъёмность лебёдки не может превышать грузоподъёмность крана!!!",
         "eGruzL1"},
        {"a channel above its pair",
         {"20", {"5", "12", "0", "0"}, {"10", "0"}, kNone4, {true, false}},
         2,
         "Грузоподъёмность канала не может превышать грузоподъёмность лебёдки!!!",
         "eGruz2"},
        {"channel 4 above pair 2",
         {"20", {"0", "0", "3", "8"}, {"0", "6"}, kNone4, {false, true}},
         2,
         "Грузоподъёмность канала не может превышать грузоподъёмность лебёдки!!!",
         "eGruz4"},
        {"a used channel with no capacity",
         {"10", {"0", "0", "0", "0"}, {"0", "0"}, {false, false, true, false}, kNone2},
         3,
         "Данные лебёдок при использовании не должны равняться нулю!",
         "eGruz3"},
        {"a used pair with no capacity",
         {"10", {"0", "0", "0", "0"}, {"0", "0"}, kNone4, {false, true}},
         3,
         "Данные лебёдок при использовании не должны равняться нулю!",
         "eGruzL2"},
        {"pair 1 without both channels",
         {"10", {"0", "0", "0", "0"}, {"5", "0"}, kNone4, {true, false}},
         4,
         "Неправильно задан режим! Каналы №1, №2",
         "eGruz1"},
        {"pair 1 without channel 1",
         {"10", {"0", "5", "0", "0"}, {"5", "0"}, kNone4, {true, false}},
         5,
         "Неправильно задан режим! Канал №1",
         "eGruz1"},
        {"pair 1 without channel 2",
         {"10", {"5", "0", "0", "0"}, {"5", "0"}, kNone4, {true, false}},
         6,
         "Неправильно задан режим! Канал №2",
         "eGruz2"},
        {"pair 2 without both channels",
         {"10", {"0", "0", "0", "0"}, {"0", "5"}, kNone4, {false, true}},
         7,
         "Неправильно задан режим! Каналы №3, №4",
         "eGruz3"},
        {"pair 2 without channel 3",
         {"10", {"0", "0", "0", "5"}, {"0", "5"}, kNone4, {false, true}},
         8,
         "Неправильно задан режим! Канал №3",
         "eGruz3"},
        {"pair 2 without channel 4",
         {"10", {"0", "0", "5", "0"}, {"0", "5"}, kNone4, {false, true}},
         9,
         "Неправильно задан режим! Канал №4",
         "eGruz4"},
        {"check 11 of pair 2 comes before check 12 of pair 1",
         {"10", {"3", "0", "3", "3"}, {"0", "6"}, {false, false, false, true}, kNone2},
         11,
         "Неправильно задан режим! Канал №3 или №4",
         "eGruz3"},
        {"pair 1 capacity, not one winch, channel 2 unused",
         {"10", {"3", "3", "0", "0"}, {"6", "0"}, {true, false, false, false}, kNone2},
         10,
         "Неправильно задан режим! Канал №1 или №2",
         "eGruz2"},
        {"pair 2 capacity, not one winch, channel 3 unused",
         {"10", {"0", "0", "3", "3"}, {"0", "6"}, {false, false, false, true}, kNone2},
         11,
         "Неправильно задан режим! Канал №3 или №4",
         "eGruz3"},
        {"no pair, channel 1 unused",
         {"10", {"3", "0", "0", "0"}, {"0", "0"}, kNone4, kNone2},
         12,
         "Неправильно задан режим! Канал №1 или №2",
         "eGruz1"},
        {"no pair, channel 4 unused",
         {"10", {"0", "0", "0", "3"}, {"0", "0"}, kNone4, kNone2},
         13,
         "Неправильно задан режим! Канал №3 или №4",
         "eGruz4"},
        {"the pair as one winch passes",
         {"10", {"3", "3", "0", "0"}, {"6", "0"}, kNone4, {true, false}},
         0,
         "",
         ""},
        {"both pairs as winches pass",
         {"20", {"3", "3", "4", "4"}, {"6", "8"}, kNone4, {true, true}},
         0,
         "",
         ""},
        {"a capacity that is no number",
         {"10", {"3", "x", "0", "0"}, {"6", "0"}, kNone4, {true, false}},
         kNumberTextCheck,
         "«x» не является неотрицательным числом",
         "eGruz2"},
        {"no number beats a failing check",
         {"1", {"5", "0", "0", "0"}, {"0", "q"}, kNone4, kNone2},
         kNumberTextCheck,
         "«q» не является неотрицательным числом",
         "eGruzL2"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModeForm form = FormWith(c.capacities);
        // A zeroed page for each row keeps an accepted case from feeding stored values into the
        // next one.
        PageBytes page{};
        const ModeApplyResult result = Apply(form, page);
        EXPECT_EQ(result.check, c.check);
        // An ASSERT here leaves the whole test, so the rows after a wrong verdict are not run; the
        // trace names the row that stopped it.
        ASSERT_EQ(result.ok(), c.check == 0);
        // Success is reported through the message list too, so the empty texts in the accepted
        // rows are placeholders and must not be compared.
        if (c.check == 0) {
            EXPECT_EQ(result.messages, std::vector<std::string>{"Режим сконфигурирован!"});
            continue;
        }
        // Exactly one message is expected, because the apply stops at its first failing check. The
        // status repeats that text for callers that look only at the status.
        EXPECT_EQ(result.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(result.status.message(), c.message);
        EXPECT_EQ(result.status.kind(), FailureKind::InvalidInput);
        EXPECT_EQ(result.focus, c.focus);
    }
}

// Channel 1 has 3 t but is neither a winch of its own nor part of a pair, so the form stops at
// check 12, before the device step and before any byte is encoded.
TEST(ModeApply, ARefusedApplyWritesNothingAndKeepsTheForm) {
    // The fixed seed makes the page repeatable, and random bytes reveal a stray write that would
    // go unnoticed on a zeroed page.
    std::mt19937 random(7);
    PageBytes page = test::RandomPage(random);
    const PageBytes before = page;
    ModeForm form = FormWith({"10", {"3", "0", "0", "0"}, {"0", "0"}, kNone4, kNone2});
    form.chbEquipment = 4; // the device step would change the thresholds, had it run
    // The copy is taken after the equipment change, so the comparison covers exactly what the
    // apply received.
    const ModeForm formBefore = form;
    ModeControlStates states;
    // ApplyMode is called directly instead of through the Apply helper, because the test has to
    // look at the control states afterwards.
    const ModeApplyResult result = ApplyMode(form, states, EditorContext(), false, page);
    EXPECT_EQ(result.check, 12);
    EXPECT_EQ(page, before);
    EXPECT_EQ(form, formBefore);
    EXPECT_FALSE(states.cbBruttoEnabled); // the workstation locks the list until the refresh

    // The refused form is unchanged, so it can be applied again as it stands. With the service
    // tool as the program the same refusal leaves the weighing list enabled.
    ModeControlStates toolStates;
    (void)ApplyMode(form, toolStates, EditorContext(EditorProgram::ServiceTool), false, page);
    EXPECT_TRUE(toolStates.cbBruttoEnabled);
}

// Sets boxes, choices and spins on top of the hook form and follows them into the record. A
// control wired to the wrong field shows up as a wrong value or as a wrong bit in bytes 51 to 53.
TEST(ModeApply, TheRecordGetsEveryControl) {
    ModeForm f = HookForm();
    f.chbFuncPerekos = true;
    f.chbFuncAutoCor = true;
    f.cbSound = true;
    f.chbFuncAllWork = true;
    f.TokModul = true;
    // Choice 2 stands for the per-crane bit alone. With 0x0C stored beforehand, the apply has to
    // set 0x08 and also clear 0x04; merely OR-ing the new bit in would leave both set.
    f.GTok = 2;
    f.chbFuncIndFix = true;
    f.BipPower = true;
    f.BVS = true;
    f.DopIndic = true;
    f.GInd = 1;
    f.GBVS = 1;
    f.chbSpreder = true;
    f.chbFunSwitch = true;
    f.chbUnload_Inv = true;
    f.chbLowSpeed_Inv = true;
    f.cbRelayCnt = 1;
    f.StopUnload3 = -100;
    f.DopPorog = -125;
    PageBytes page{};
    page[52] = 0x0C; // both current-module bits: the choice rewrites them
    ASSERT_TRUE(Apply(f, page).ok());
    const ModeRecord r = DecodeModeRecord(page);
    EXPECT_EQ(r.equipmentType, 1);
    EXPECT_EQ(r.relayControl, 1);
    EXPECT_EQ(r.craneCapacity, 10.0f);
    EXPECT_EQ(r.channelCapacities, (std::array<float, 4>{5.0f, 5.0f, 2.0f, 0.0f}));
    EXPECT_EQ(r.pairCapacities, (std::array<float, 2>{10.0f, 0.0f}));
    EXPECT_EQ(r.deviceWeights, (std::array<float, 4>{0.35f, 0.0f, 0.12f, 0.0f}));
    // Channels 1 and 2 form pair 1 and carry no flag of their own; channel 3 is the only separate
    // winch of this form.
    EXPECT_EQ(r.channelAlone, (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
    EXPECT_EQ(r.slackStop[2], -100);
    EXPECT_EQ(r.extraThreshold, -125);
    // The flag bytes are compared whole, so a bit set by mistake fails as surely as a missing one.
    // Here 0x20 is the pair 1 box and 0x40, the pair 2 box, must stay clear.
    EXPECT_EQ(page[51], 0x01 | 0x02 | 0x04 | 0x10 | 0x20 | 0x80);
    EXPECT_EQ(page[52], 0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x80);
    EXPECT_EQ(page[53], 0x01 | 0x02 | 0x04 | 0x08 | 0x20 | 0x40 | 0x80);
}

// Two values no control holds are computed during the apply. The in-use flag needs a channel
// capacity, a crane capacity alone is not enough; each share is the device weight in percent of
// the crane capacity.
TEST(ModeApply, InUseAndSharesAreDerived) {
    struct Case {
        const char* name;
        Capacities capacities;
        bool inUse;
        bool sharesRecomputed;
    };
    const Case cases[] = {
        {"a channel capacity",
         {"10", {"0", "0", "2", "0"}, {"0", "0"}, {false, false, true, false}, kNone2},
         true,
         true},
        {"all channels zero",
         {"10", {"0", "0", "0", "0"}, {"0", "0"}, kNone4, kNone2},
         false,
         true},
        {"crane capacity zero",
         {"0", {"0", "0", "0", "0"}, {"0", "0"}, kNone4, kNone2},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeForm form = FormWith(c.capacities);
        form.Edit1 = "0,50";
        form.Edit3 = "0,25";
        PageBytes page{};
        ModeRecord stored;
        // Storing the opposite of the expected flag means the case passes only if the apply really
        // writes it.
        stored.flagsA.inUse = !c.inUse;
        stored.deviceWeightShares = {9.0f, 9.0f, 9.0f, 9.0f};
        EncodeModeRecord(stored, page);
        ASSERT_TRUE(Apply(form, page).ok());
        const ModeRecord r = DecodeModeRecord(page);
        EXPECT_EQ(r.flagsA.inUse, c.inUse);
        // With a crane of 10 t, 0,50 t gives 0.5 / 10 * 100 = 5 and 0,25 t gives 2.5. With a crane
        // of 0 there is nothing to divide by, so the stored shares of 9 stay.
        if (c.sharesRecomputed) {
            EXPECT_EQ(r.deviceWeightShares, (std::array<float, 4>{5.0f, 0.0f, 2.5f, 0.0f}));
        } else {
            EXPECT_EQ(r.deviceWeightShares, stored.deviceWeightShares);
        }
    }
}

// An index of -1 means nothing is selected. Writing it would destroy a stored value the list
// cannot show, so the byte is kept.
TEST(ModeApply, ListsWithoutASelectionKeepTheStoredValue) {
    PageBytes page{};
    page[0] = 0x09; // an equipment type beyond the list
    page[1] = 0xFF; // none
    page[74] = 0x05;
    ModeForm form = HookForm();
    form.chbEquipment = -1;
    form.cbRelayCnt = -1;
    form.cbBrutto = -1;
    ASSERT_TRUE(Apply(form, page).ok());
    EXPECT_EQ(page[0], 0x09);
    EXPECT_EQ(page[1], 0xFF);
    EXPECT_EQ(page[74], 0x05);
}

// Values are limited before they are narrowed to a signed byte. Without that, 300 would wrap to
// 44, and -101, which a byte can hold, would slip past the field's own limit of -100.
TEST(ModeApply, ASpinValueBeyondItsRangeIsLimited) {
    ModeForm form = HookForm();
    form.PrevStop = 300;
    form.StopUnload2 = -101;
    PageBytes page{};
    ASSERT_TRUE(Apply(form, page).ok());
    EXPECT_EQ(static_cast<std::int8_t>(page[30]), 125);
    EXPECT_EQ(static_cast<std::int8_t>(page[39]), -100);
    EXPECT_EQ(form.PrevStop, 125); // the form shows what was written
}

TEST(ModeApply, AShortBufferIsRefused) {
    ModeForm form = HookForm();
    // The 90 bytes would cover each offset these tests touch, yet the apply demands a full page
    // and must not write the part that would fit.
    std::array<std::uint8_t, 90> shortPage{};
    ModeControlStates states;
    const ModeApplyResult result = ApplyMode(form, states, EditorContext(), false, shortPage);
    EXPECT_EQ(result.check, kShortPageCheck);
    EXPECT_EQ(shortPage, (std::array<std::uint8_t, 90>{}));
}

} // namespace
} // namespace kovl
