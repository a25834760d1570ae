/*
 * Checks how a device's weight is turned into a percentage of the winch capacity and added to
 * three typed thresholds. Each table row applies one form under one of the two programs, which
 * differ in the capacity they divide by and in when they run the check. A device that is too heavy
 * refuses the apply with the page and the thresholds untouched; otherwise the shifted thresholds
 * must appear both in the form and in the decoded record. Two further tests cover limiting the
 * results and the order in which the weight texts are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/mode_apply.h"
#include "tests/config/editor_fixture.h"

// The load-handling device step of the mode apply: the traverse and spreader weights against
// the capacity they hang on, and the cycle and zero thresholds they shift.

namespace kovl {
namespace {

using test::Apply;
using test::Capacities;
using test::FormWith;
using test::kNone2;
using test::kNone4;
using test::PageBytes;

// One apply and its expected outcome. Equipment 4 is the traverse, 6 the spreader and 1 the hook;
// weighing 0 is Миди and 1 is Нетто, as the case names show.
struct DeviceCase {
    const char* name;
    EditorProgram program;
    int equipment;
    int weighing;
    Capacities capacities;
    // Texts for Edit1 to Edit4. The traverse share uses the first one only, while the workstation
    // spreader adds them up.
    std::array<const char*, 4> weights;
    // When set, an accepted apply leaves the typed thresholds alone instead of adding the device's
    // share.
    bool shift;
    int check;                     // 0 accepted, kDeviceWeightCheck refused
    std::array<int, 3> thresholds; // CycleStart, CycleEnd, NullUp after the apply
};

// The share in percent is added to the typed 6, 5, 5. A 1,5 t traverse on 10 t is 15 %, which
// gives 21, 20, 20.
TEST(ModeApply, TheLoadHandlingDeviceStep) {
    constexpr auto ws = EditorProgram::Workstation;
    constexpr auto st = EditorProgram::ServiceTool;
    const Capacities g10{
        "10", {"10", "0", "0", "0"}, {"0", "0"}, {true, false, false, false}, kNone2};
    // Separates the two programs: 2 t over G1 + G2 = 10 is 20 % in the workstation, while the
    // service tool divides by G1 = 8 and gets 25 %, hence 26 against 31 for the cycle start.
    const Capacities g8g2{
        "10", {"8", "2", "0", "0"}, {"0", "0"}, {true, true, false, false}, kNone2};
    // Channel 1 is empty, so the reference falls to channel 2: 4 t on 5 t is 80 %, and 6 t is
    // refused.
    const Capacities only2{
        "10", {"0", "5", "0", "0"}, {"0", "0"}, {false, true, false, false}, kNone2};
    // For the workstation spreader the weights 1 + 2 + 0,6 = 3,6 t over P1 + P2 = 18 t make 20 %.
    // The refusal compares with P1 alone: 6 + 5 = 11 is above 10 although it is below 18.
    const Capacities pairs{"20", {"5", "5", "4", "4"}, {"10", "8"}, kNone4, {true, true}};
    const Capacities pair1{"20", {"5", "5", "0", "0"}, {"10", "0"}, kNone4, {true, false}};
    const std::array<int, 3> typed = {6, 5, 5}; // as HookForm holds them
    // The 0,7 row guards the rounding: 0.7 has no exact binary form, so a product just under 7
    // that was simply cut off would give 12 instead of 13. The service tool's spreader row puts 9
    // in the other weights to show that it reads only the first.
    const DeviceCase cases[] = {
        {"traverse share of G1", ws, 4, 0, g10, {"1,5", "0", "0", "0"}, false, 0, {21, 20, 20}},
        {"Shift keeps the thresholds", ws, 4, 0, g10, {"1,5", "0", "0", "0"}, true, 0, typed},
        {"traverse heavier than G1",
         ws,
         4,
         0,
         g10,
         {"12", "0", "0", "0"},
         false,
         kDeviceWeightCheck,
         typed},
        {"workstation: traverse only with Миди",
         ws,
         4,
         1,
         g10,
         {"12", "0", "0", "0"},
         false,
         0,
         typed},
        {"service tool: traverse with Нетто is checked",
         st,
         4,
         1,
         g10,
         {"12", "0", "0", "0"},
         false,
         kDeviceWeightCheck,
         typed},
        {"service tool: Нетто keeps the thresholds",
         st,
         4,
         1,
         g10,
         {"1,5", "0", "0", "0"},
         false,
         0,
         typed},
        {"workstation share over G1 + G2",
         ws,
         4,
         0,
         g8g2,
         {"2", "0", "0", "0"},
         false,
         0,
         {26, 25, 25}},
        {"service tool share over R = G1",
         st,
         4,
         0,
         g8g2,
         {"2", "0", "0", "0"},
         false,
         0,
         {31, 30, 30}},
        {"only channel 2 configured: R = G2",
         ws,
         4,
         0,
         only2,
         {"4", "0", "0", "0"},
         false,
         0,
         {86, 85, 85}},
        {"R = G2 refuses above it",
         ws,
         4,
         0,
         only2,
         {"6", "0", "0", "0"},
         false,
         kDeviceWeightCheck,
         typed},
        {"0,7 t on 10 t is 7 %", ws, 4, 0, g10, {"0,7", "0", "0", "0"}, false, 0, {13, 12, 12}},
        {"workstation spreader sums the weights over P1 + P2",
         ws,
         6,
         0,
         pairs,
         {"1", "2", "0,6", "0"},
         false,
         0,
         {26, 25, 25}},
        {"workstation spreader sum above P1",
         ws,
         6,
         0,
         pairs,
         {"6", "5", "0", "0"},
         false,
         kDeviceWeightCheck,
         typed},
        {"workstation spreader with P1 only",
         ws,
         6,
         0,
         pair1,
         {"1", "1", "0", "0"},
         false,
         0,
         {26, 25, 25}},
        {"service tool spreader: winch 1 over P1",
         st,
         6,
         0,
         pairs,
         {"2", "9", "9", "9"},
         false,
         0,
         {26, 25, 25}},
        {"hook: no device step", ws, 1, 0, g10, {"50", "0", "0", "0"}, false, 0, typed},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The apply shifts the thresholds inside the form itself, so a form reused between rows
        // would carry the previous share along.
        ModeForm form = FormWith(c.capacities);
        form.chbEquipment = c.equipment;
        form.cbBrutto = c.weighing;
        form.Edit1 = c.weights[0];
        form.Edit2 = c.weights[1];
        form.Edit3 = c.weights[2];
        form.Edit4 = c.weights[3];
        PageBytes page{};
        const ModeApplyResult result = Apply(form, page, c.program, c.shift);
        EXPECT_EQ(result.check, c.check);
        if (c.check == kDeviceWeightCheck) {
            const std::string heavy = c.equipment == 4
                                          ? "Вес траверсы больше грузопобъёмности лебёдки!"
                                          : "Вес спредера больше грузопобъёмности лебёдки!";
            // A device refusal gives two messages, the reason and the notice that nothing was
            // saved, unlike the capacity checks, which give one.
            EXPECT_EQ(result.messages,
                      (std::vector<std::string>{
                          heavy, "Данные не сохранены! Сконфигурируйте режим заново!"}));
            // The focus goes to the first weight even when the sum of several weights is what
            // exceeds the capacity.
            EXPECT_EQ(result.focus, "Edit1");
            EXPECT_EQ(page, PageBytes{});
        }
        // Runs for refused rows as well: there the form must still hold the typed 6, 5, 5, so that
        // a corrected weight is not added to thresholds already shifted.
        EXPECT_EQ((std::array<int, 3>{form.CycleStart, form.CycleEnd, form.NullUp}), c.thresholds);
        if (result.ok()) {
            // Reads the record back because the shift must happen before encoding; otherwise the
            // form would show new thresholds while the page held the typed ones.
            const ModeRecord r = DecodeModeRecord(page);
            EXPECT_EQ((std::array<int, 3>{r.cycleStart, r.cycleEnd, r.zeroDriftUp}), c.thresholds);
        }
    }
}

// The sums are 99 + 6 = 105 and 99 + 5 = 104. The service tool cuts both cycle values to 70, the
// workstation keeps 105 because its range ends at 127, and NullUp stops at 100 in both.
TEST(ModeApply, DerivedThresholdsStayInTheirRange) {
    // A 9.9 t traverse on a 10 t winch: 99 % + 6 is beyond the service tool's 0..70.
    ModeForm form =
        FormWith({"10", {"10", "0", "0", "0"}, {"0", "0"}, {true, false, false, false}, kNone2});
    form.chbEquipment = 4;
    form.Edit1 = "9,9";
    PageBytes page{};
    ASSERT_TRUE(Apply(form, page, EditorProgram::ServiceTool).ok());
    EXPECT_EQ(form.CycleStart, 70);
    EXPECT_EQ(form.CycleEnd, 70);
    EXPECT_EQ(form.NullUp, 100);
    ModeForm ws =
        FormWith({"10", {"10", "0", "0", "0"}, {"0", "0"}, {true, false, false, false}, kNone2});
    ws.chbEquipment = 4;
    ws.Edit1 = "9,9";
    // The page still holds the first apply's bytes, which does not matter here: the thresholds
    // start from this form's own values, not from the stored ones.
    ASSERT_TRUE(Apply(ws, page).ok());
    EXPECT_EQ(ws.CycleStart, 105);
    EXPECT_EQ(ws.NullUp, 100);
}

// Unlike the capacity texts, which are all parsed before the first check, the other device weights
// are parsed only once the traverse has passed its own check.
TEST(ModeApply, DeviceWeightTextsAreReadInTheirTurn) {
    // A bad winch 3 weight is found after the traverse check, whose refusal comes first.
    ModeForm form =
        FormWith({"10", {"10", "0", "0", "0"}, {"0", "0"}, {true, false, false, false}, kNone2});
    form.chbEquipment = 4;
    form.Edit1 = "12";
    form.Edit3 = "??";
    PageBytes page{};
    EXPECT_EQ(Apply(form, page).check, kDeviceWeightCheck);
    form.Edit1 = std::string("1"); // a literal here trips a GCC 12 -Wrestrict false positive
    const ModeApplyResult result = Apply(form, page);
    EXPECT_EQ(result.check, kNumberTextCheck);
    EXPECT_EQ(result.focus, "Edit3");
    // Neither refusal wrote anything, although the second one came after the weight check had been
    // passed.
    EXPECT_EQ(page, PageBytes{});
}

} // namespace
} // namespace kovl
