/*
 * Checks the conversion between the options page, a flat byte buffer, and SettingsForm, a plain
 * struct of control values, without any widget. Bytes go through ShowGlobalSettings and
 * ShowPortSettings into one form, a test edits that form, and ApplyGlobalSettings or
 * ApplyPortSettings puts it back on the page and returns a message and a focus name. The program
 * passed along matters: the polling interval at offset 31 is written by the global apply for the
 * workstation and by the port apply for the service tool. A refused apply must leave the page byte
 * for byte as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "config/global_settings.h"
#include "config/port_settings.h"
#include "model/bytes.h"
#include "model/cp1251.h"
#include "model/text_field.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::kRussianLocale;
using test::PageBytes;
constexpr auto kWs = EditorProgram::Workstation;
constexpr auto kSt = EditorProgram::ServiceTool;

// Starts from InitialSettingsForm because showing does not set every control: a speed byte without
// a speed bit leaves the index that is already there. Both calls fill the same form, so the result
// can be given to either apply.
SettingsForm Shown(const PageBytes& page, EditorProgram program) {
    SettingsForm form = InitialSettingsForm(kRussianLocale);
    ShowGlobalSettings(page, program, kRussianLocale, form);
    ShowPortSettings(page, program, form);
    return form;
}

TEST(Settings, ShowingDecodesEveryControl) {
    PageBytes page{};
    // The interval takes two bytes, low byte first: 0x10 + 0x27 * 256 = 16 + 9984 = 10000.
    page[31] = 0x10;
    page[32] = 0x27; // 10000 ms
    // Bit 0 is the on switch and speed index n is bit n + 1. 0x21 has bits 0 and 5, so the box is
    // on and BoundRate becomes 4.
    page[33] = 0x21; // RS-232 on at 4800
    // The low four bits are mechanisms 1 to 4 and the high four are winches 1 to 4. 0x52 sets bits
    // 1, 4 and 6.
    page[34] = 0x52; // mechanism 2, winches 1 and 3
    // Bits 0, 1 and 3 are set. Bit 2, clear here, is the external input block's switch, which the
    // I/O ports form writes, so this byte is shared between forms.
    page[35] = 0x0B; // mechanisms, winches, ModBus in LIN
    WriteF32(page, 36, 1.25f);
    WriteF32(page, 60, 16.0f);
    // Bindings take one byte per mechanism from offset 68. Bit 0 is the crane and bits 1 to 4 are
    // winches 1 to 4, so 0x08 is winch 3 and lands in MCfg[1][3].
    page[69] = 0x08; // mechanism 2 bound to "Леб 3"
    page[72] = 3;
    WriteTextField(page, 73, 8, "Кран");
    page[105] = 2;
    page[106] = 1;
    page[107] = 0x05; // ModBus RTU on at 9600
    page[108] = 17;
    page[109] = 16;
    page[110] = 64;
    page[111] = 5;
    page[112] = 2;
    page[113] = 9;
    page[114] = 0x0A; // off, bits 1 and 3: the later wins, 19200
    page[115] = 50;
    page[118] = 0x21; // on, 115200
    const SettingsForm f = Shown(page, kWs);
    EXPECT_EQ(f.Interval_Oprosa, 10000);
    EXPECT_TRUE(f.cbRS232);
    EXPECT_EQ(kRs232SpeedLabels[static_cast<std::size_t>(f.BoundRate)], "4800");
    EXPECT_EQ(f.bMeh, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(f.sCheckLeb, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_TRUE(f.CheckMehanizm);
    EXPECT_TRUE(f.chbCheckLebs);
    EXPECT_TRUE(f.cbModBus);
    // 1.25 is exact in binary, so this is a true tie: one decimal place rounds it up to 1,3, with
    // the locale's decimal comma.
    EXPECT_EQ(f.vesMeh[0], "1,3");
    EXPECT_EQ(f.gruzMeh[2], "16,0");
    EXPECT_EQ(f.MCfg[1], (std::array<bool, 5>{false, false, false, true, false}));
    EXPECT_EQ(f.NameMeh[0], "Кран");
    EXPECT_EQ(f.NameMeh[1], "");
    // The three transmit intervals are stored as counts of 100 ms: 2 gives 200 here, 5 gives 500
    // and 50 gives 5000 below.
    EXPECT_EQ(f.seComInterval, 200);
    EXPECT_EQ(f.rgCOMProtokol, 1);
    EXPECT_TRUE(f.cbModBusRTU);
    EXPECT_EQ(kPortSpeedLabels[static_cast<std::size_t>(f.BoundRate_RTU)], "9600");
    EXPECT_EQ(f.RTU_Addr, 17);
    EXPECT_EQ(f.sePredvarTime, 3);
    EXPECT_EQ(f.COMInterval, 500);
    EXPECT_EQ(f.COMProtokol, 2);
    EXPECT_EQ(f.COMAddr, 9);
    EXPECT_FALSE(f.cbCOM);
    EXPECT_EQ(kPortSpeedLabels[static_cast<std::size_t>(f.COMBoundRate)], "19200");
    EXPECT_EQ(f.LINInterval, 5000);
    EXPECT_TRUE(f.cbLIN);
    EXPECT_EQ(kPortSpeedLabels[static_cast<std::size_t>(f.LINBoundRate)], "115200");
}

TEST(Settings, ShowingKeepsASpeedWhenTheByteHasNone) {
    PageBytes page{};
    page[33] = 0x01; // on, no speed bit
    SettingsForm form = InitialSettingsForm(kRussianLocale);
    // An index other than the initial one would be lost if showing reset the list. The on switch
    // is still taken from bit 0, so the two parts of the byte are handled separately.
    form.BoundRate = 3;
    ShowGlobalSettings(page, kWs, kRussianLocale, form);
    EXPECT_TRUE(form.cbRS232);
    EXPECT_EQ(form.BoundRate, 3);
}

TEST(Settings, ShowingLimitsToTheControlsRanges) {
    PageBytes page{};
    page[31] = 0x30;
    page[32] = 0x75; // 30000 ms
    page[106] = 7;   // no such protocol
    page[112] = 3;
    const SettingsForm ws = Shown(page, kWs);
    EXPECT_EQ(ws.Interval_Oprosa, 10000);
    // A code outside the list clears the choice to -1 instead of moving to the nearest item,
    // unlike the numbers, which are limited. For the second port code 2 is still valid and 3 is
    // the first that is not.
    EXPECT_EQ(ws.rgCOMProtokol, -1);
    EXPECT_EQ(ws.COMProtokol, -1);
    EXPECT_EQ(ws.seComInterval, 100); // a zero byte shows the smallest offer
    EXPECT_EQ(ws.RTU_Addr, 1);
    EXPECT_EQ(ws.FirstFiltr, 1);
    // The upper limit depends on the program: 0x7530 is 30000, cut to 10000 for the workstation
    // and shown whole by the service tool.
    EXPECT_EQ(Shown(page, kSt).Interval_Oprosa, 30000);
}

// One edit of a shown form and the run of bytes expected from `offset` onwards after the apply.
// `name` labels a failure in the trace.
struct GlobalCase {
    const char* name;
    std::function<void(SettingsForm&)> edit;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

TEST(Settings, GlobalApplyWritesEachField) {
    const GlobalCase cases[] = {
        {"RS-232 on at 4800",
         [](SettingsForm& f) {
             f.cbRS232 = true;
             f.BoundRate = 4;
         },
         33,
         {0x21}},
        {"RS-232 off without a speed",
         [](SettingsForm& f) {
             f.cbRS232 = false;
             // -1 means no speed is selected. It must add no bit, so with the switch off the whole
             // byte is 0.
             f.BoundRate = -1;
         },
         33,
         {0x00}},
        {"ModBus RTU on at 115200",
         [](SettingsForm& f) {
             f.cbModBusRTU = true;
             f.BoundRate_RTU = 4;
             f.RTU_Addr = 254;
         },
         107,
         {0x21, 254}},
        {"transmit interval 300 is stored as 3",
         [](SettingsForm& f) { f.seComInterval = 300; },
         105,
         {3}},
        {"protocol", [](SettingsForm& f) { f.rgCOMProtokol = 1; }, 106, {1}},
        {"polling interval", [](SettingsForm& f) { f.Interval_Oprosa = 10000; }, 31, {0x10, 0x27}},
        {"polling interval limited to the workstation's field",
         [](SettingsForm& f) { f.Interval_Oprosa = 20000; },
         31,
         {0x10, 0x27}},
        {"supervision",
         [](SettingsForm& f) {
             // Index 3 is bit 3 (0x08) and winch index 0 is bit 4 (0x10), together 0x18.
             f.bMeh[3] = true;
             f.sCheckLeb[0] = true;
         },
         34,
         {0x18}},
        {"switches",
         [](SettingsForm& f) {
             f.CheckMehanizm = true;
             f.cbModBus = true;
         },
         35,
         {0x09}},
        {"mechanism 2 bound to winch 3",
         [](SettingsForm& f) { f.MCfg[1][3] = true; },
         68,
         {0, 0x08, 0, 0}},
        {"crane and winch 4",
         [](SettingsForm& f) {
             // The crane is bit 0 and winch 4 is bit 4: 0x01 + 0x10 = 0x11.
             f.MCfg[3] = {true, false, false, false, true};
         },
         71,
         {0x11}},
        {"preliminary stop and filters",
         [](SettingsForm& f) {
             f.sePredvarTime = 5;
             f.FirstFiltr = 200;
             f.SecondFiltr = 1;
         },
         109,
         {200, 1}},
        {"weight", [](SettingsForm& f) { f.vesMeh[1] = "2,5"; }, 40, {0x00, 0x00, 0x20, 0x40}},
    };
    for (const GlobalCase& c : cases) {
        SCOPED_TRACE(c.name);
        PageBytes page{};
        // A new page and form per case keep the edits apart. Bytes outside the listed run are not
        // compared, because showing raises some zeros to a control's minimum: an interval byte of
        // 0 shows as 100 and goes back as 1 without any edit.
        SettingsForm form = Shown(page, kWs);
        c.edit(form);
        const SettingsApplyResult result = ApplyGlobalSettings(form, kWs, kRussianLocale, page);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.message, "Применено!");
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(page[c.offset + i], c.bytes[i]) << c.offset + i;
    }
}

TEST(Settings, NamesAreTrimmedCutAndPadded) {
    PageBytes page{};
    // The non-zero fill proves that the padding zeros below are really written and were not there
    // before.
    page.fill(0x55);
    SettingsForm form = Shown(page, kWs);
    // Read as floats, the fill bytes are huge numbers. Plain zeros in these fields leave the names
    // as the subject of the test.
    form.vesMeh.fill("0");
    form.gruzMeh.fill("0");
    form.NameMeh = {"  Мех  ", "Подъёмник", "", "ABCDEFGH"};
    ASSERT_TRUE(ApplyGlobalSettings(form, kWs, kRussianLocale, page).ok());
    const std::string cp = Utf8ToCp1251("Мех");
    EXPECT_EQ(std::string(page.begin() + 73, page.begin() + 76), cp);
    for (std::size_t i = 76; i < 81; ++i)
        EXPECT_EQ(page[i], 0) << i;
    // The name has nine letters and the field holds eight bytes, one per letter in CP1251, so the
    // last letter is dropped. The empty third name then clears its whole field.
    EXPECT_EQ(std::string(page.begin() + 81, page.begin() + 89), Utf8ToCp1251("Подъёмни"));
    for (std::size_t i = 89; i < 97; ++i)
        EXPECT_EQ(page[i], 0) << i;
    EXPECT_EQ(std::string(page.begin() + 97, page.begin() + 105), "ABCDEFGH");
}

TEST(Settings, TheServiceToolsGlobalApplyLeavesThePortFields) {
    PageBytes page{};
    page[31] = 7;
    page[72] = 9;
    page[109] = 10;
    page[110] = 11;
    SettingsForm form = Shown(page, kSt);
    // Both values differ from the page, yet bytes 31 and 72 must stay: for the service tool they
    // belong to the port apply. The RS-232 switch shows that the call did write its own fields.
    form.Interval_Oprosa = 500;
    form.sePredvarTime = 1;
    form.cbRS232 = true;
    const SettingsApplyResult result = ApplyGlobalSettings(form, kSt, kRussianLocale, page);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(page[31], 7);
    EXPECT_EQ(page[72], 9);
    EXPECT_EQ(page[109], 10);
    EXPECT_EQ(page[110], 11);
    EXPECT_EQ(page[33] & 0x01, 0x01);
}

TEST(Settings, ARefusedGlobalApplyWritesNothing) {
    std::mt19937 random(11);
    PageBytes page = test::RandomPage(random);
    const PageBytes before = page;
    SettingsForm form = Shown(page, kWs);
    // A valid change next to the bad number. If fields were written as they are checked, this name
    // could reach the page before the refusal.
    form.NameMeh[0] = "Новое";
    form.gruzMeh[2] = "два";
    const SettingsApplyResult result = ApplyGlobalSettings(form, kWs, kRussianLocale, page);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message, "«два» не является неотрицательным числом");
    // Focus names count from 1, so index 2 is gruzMeh3.
    EXPECT_EQ(result.focus, "gruzMeh3");
    EXPECT_EQ(page, before);
}

TEST(Settings, PortApplyWritesThePortsAndFilters) {
    PageBytes page{};
    SettingsForm form = Shown(page, kWs);
    // The zero page shows the filters at their minimum of 1. The 2, 16 and 64 expected at 72, 109
    // and 110 come from these defaults.
    PutPortDefaults(form, kWs);
    form.cbCOM = true;
    form.COMBoundRate = 2; // 19200
    form.COMInterval = 200;
    form.COMAddr = 3;
    form.COMProtokol = 1;
    form.cbLIN = false;
    form.LINBoundRate = 4;
    form.LINInterval = 5000;
    form.LINAddr = 254;
    form.LINProtokol = 2;
    form.Interval_Oprosa = 400; // the workstation stores it with the global settings
    const SettingsApplyResult result = ApplyPortSettings(form, kWs, page);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.message, "           Принято!        ");
    EXPECT_EQ(page[72], 2);
    EXPECT_EQ(page[109], 16);
    EXPECT_EQ(page[110], 64);
    // 200 and 5000 ms are stored as 2 and 50. 0x09 is the switch plus bit 3 for speed index 2.
    // 0x20 is bit 5 alone: a port that is off still keeps its speed.
    EXPECT_EQ((std::array<std::uint8_t, 8>{page[111], page[112], page[113], page[114], page[115],
                                           page[116], page[117], page[118]}),
              (std::array<std::uint8_t, 8>{2, 1, 3, 0x09, 50, 2, 254, 0x20}));
    EXPECT_EQ(page[31], 0);

    // The same form now goes through the service tool's path, where the defaults also set the
    // polling interval and the port apply stores it at 31.
    PutPortDefaults(form, kSt);
    EXPECT_EQ(form.Interval_Oprosa, 10);
    const SettingsApplyResult tool = ApplyPortSettings(form, kSt, page);
    EXPECT_EQ(tool.message, "");
    EXPECT_EQ(page[31], 10);
}

// Stored in units of 100 ms: 250 would go to the device as 200 without a word.
TEST(Settings, AnIntervalBetweenTwoStepsIsRefused) {
    const struct {
        // A pointer to member lets one loop body edit a different interval in each case. `ports`
        // picks the apply that owns the field.
        int SettingsForm::*interval;
        bool ports;
        const char* focus;
    } cases[] = {
        {&SettingsForm::seComInterval, false, "seComInterval"},
        {&SettingsForm::COMInterval, true, "COMInterval"},
        {&SettingsForm::LINInterval, true, "LINInterval"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        for (const EditorProgram program : {kWs, kSt}) {
            PageBytes page{};
            page.fill(0x11);
            const PageBytes before = page;
            SettingsForm form = Shown(page, program);
            form.*c.interval = 250;
            const SettingsApplyResult result =
                c.ports ? ApplyPortSettings(form, program, page)
                        : ApplyGlobalSettings(form, program, kRussianLocale, page);
            EXPECT_FALSE(result.ok());
            EXPECT_EQ(result.message, kIntervalStepMessage);
            EXPECT_EQ(result.focus, c.focus);
            EXPECT_EQ(page, before);
        }
    }
}

TEST(Settings, RsOutputsExcludeEachOther) {
    SettingsForm form;
    form.cbModBusRTU = true;
    form.cbRS232 = true;
    // The handler runs after the box has changed, so the test sets the new state first. With both
    // on, the box just clicked wins.
    ClickRs232Output(form);
    EXPECT_FALSE(form.cbModBusRTU);
    form.cbModBusRTU = true;
    ClickModbusRtuOutput(form);
    EXPECT_FALSE(form.cbRS232);
    form.cbModBusRTU = false; // unchecking leaves the other
    form.cbRS232 = true;
    ClickModbusRtuOutput(form);
    EXPECT_TRUE(form.cbRS232);
}

TEST(Settings, ShortBuffersAreRefused) {
    // Offset 118, the LIN speed byte, lies just past this buffer. The global apply refuses it too,
    // and neither call may write a part.
    std::array<std::uint8_t, 118> shortPage{};
    const SettingsForm form = InitialSettingsForm(kRussianLocale);
    EXPECT_FALSE(ApplyGlobalSettings(form, kWs, kRussianLocale, shortPage).ok());
    EXPECT_FALSE(ApplyPortSettings(form, kWs, shortPage).ok());
    EXPECT_EQ(shortPage, (std::array<std::uint8_t, 118>{}));
}

} // namespace
} // namespace kovl
