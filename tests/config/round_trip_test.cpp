/*
 * Runs the editor's show and apply steps on random pages and compares the result with a copy taken
 * before the apply. The applies write into the page they are given, so that copy is the only
 * record of the earlier bytes. Mode pages are tested by themselves; the input/output, global and
 * port applies share one options page, each changing its own part. Fixed seeds make each run
 * repeat the same pages, and the trace shows the number of the failing one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "config/global_settings.h"
#include "config/io_page.h"
#include "config/mode_apply.h"
#include "config/port_settings.h"
#include "tests/config/editor_fixture.h"

// Showing a page and applying it without an edit must leave every byte and bit that no control
// owns as it was, whatever the page held.

namespace kovl {
namespace {

using test::EditorContext;
using test::PageBytes;

constexpr int kPages = 300;

// A random mode page whose capacity configuration passes every check: the tonnages at zero,
// no channel or pair in use. Everything else, lists and thresholds included, is random.
PageBytes RandomApplicableModePage(std::mt19937& random) {
    PageBytes page = test::RandomPage(random);
    for (std::size_t i = 2; i < 30; ++i)
        page[i] = 0;
    for (std::size_t i = 54; i < 74; ++i)
        page[i] = 0;
    // 0x9F clears bits 5 and 6 only. Bit 7, the in-use bit, stays random so that the test can see
    // the apply work it out anew.
    page[51] &= 0x9F;
    return page;
}

// A random options page; the mechanism tonnages are made non-negative, since the editor refuses
// a negative tonnage even when it was stored.
PageBytes RandomOptionsPage(std::mt19937& random) {
    PageBytes page = test::RandomPage(random);
    // Eight floats lie in bytes 36 to 67, low byte first, so the sign is the top bit of the fourth
    // byte. Clearing it still leaves NaN and infinity possible, and the global settings test
    // counts on meeting them.
    for (std::size_t offset = 36; offset < 68; offset += 4)
        page[offset + 3] &= 0x7F;
    return page;
}

void ExpectSameBit(const PageBytes& before, const PageBytes& after, std::size_t offset, int bit) {
    EXPECT_EQ(GetBit(after[offset], bit), GetBit(before[offset], bit))
        << "offset " << offset << " bit " << bit;
}

// A page is decoded, shown as a form and applied back over itself, with the same control states
// passed to both steps. Both programs are run because the context depends on the program.
TEST(RoundTrip, AModeApplyKeepsTheBytesAndBitsNoControlOwns) {
    std::mt19937 random(20240601);
    for (const EditorProgram program : {EditorProgram::Workstation, EditorProgram::ServiceTool}) {
        for (int n = 0; n < kPages; ++n) {
            SCOPED_TRACE(n);
            PageBytes page = RandomApplicableModePage(random);
            const PageBytes before = page;
            ModeControlStates states;
            const ModeEditorContext context = EditorContext(program);
            ModeForm form = ShowMode(DecodeModeRecord(page), context, states);
            ASSERT_TRUE(ApplyMode(form, states, context, true, page).ok());
            // Bytes from kModeRecordSize on lie outside the mode record.
            for (std::size_t i = kModeRecordSize; i < page.size(); ++i)
                ASSERT_EQ(page[i], before[i]) << i;
            // These single bits share their bytes with flags that the editor does write, so an
            // apply that rebuilt a whole byte from its controls would lose them.
            ExpectSameBit(before, page, 51, 3);
            ExpectSameBit(before, page, 52, 6);
            ExpectSameBit(before, page, 53, 4);
            // Lists beyond their items keep their byte; the in-use bit is derived.
            EXPECT_EQ(page[0], before[0]);
            EXPECT_EQ(page[1], before[1]);
            EXPECT_EQ(page[74], before[74]);
            // With all capacities at zero the mode is not in use, whatever bit 7 held before.
            EXPECT_FALSE(GetBit(page[51], 7));
        }
    }
}

// A page whose values every control can show comes back byte for byte, capacities with more
// decimals than the fields show included.
TEST(RoundTrip, AConsistentModePageComesBackUnchanged) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> percent(0, 100);
    std::uniform_int_distribution<int> flag(0, 1);
    for (int n = 0; n < kPages; ++n) {
        SCOPED_TRACE(n);
        ModeRecord r;
        // n % 9 runs from 0 to 8, but 4 and 6 are replaced by 1, as the page may hold only values
        // that the controls can show. For example, n = 13 gives 13 % 9 = 4 and so type 1.
        r.equipmentType = static_cast<std::int8_t>(n % 9 == 4 || n % 9 == 6 ? 1 : n % 9);
        r.relayControl = static_cast<std::int8_t>(flag(random));
        r.weighingMode = static_cast<std::int8_t>(flag(random));
        // The capacities must agree with each other or the apply would refuse or change them. The
        // pair holds the sum of the first two channels, 12.345 + 10.0 = 22.345, and the third
        // channel is marked as working alone.
        r.craneCapacity = 32.125f;
        r.channelCapacities = {12.345f, 10.0f, 3.07f, 0.0f};
        r.pairCapacities = {22.345f, 0.0f};
        r.flagsA.winch1IsPair = true;
        // The apply derives this bit from the configuration, so it has to be set here for the page
        // to come back equal.
        r.flagsA.inUse = true;
        r.channelAlone = {0, 0, 1, 0};
        r.deviceWeights = {0.333f, 0.0f, 1.005f, 0.0f};
        // The share is the weight as a percentage of the crane capacity: 0.333 / 32.125 * 100 is
        // about 1.037. It is computed in double and narrowed once at the end, since a difference
        // in the last bit of the float would already break the byte comparison.
        for (std::size_t i = 0; i < 4; ++i)
            r.deviceWeightShares[i] =
                static_cast<float>(double{r.deviceWeights[i]} / double{r.craneCapacity} * 100.0);
        std::array<int, kModeSpinCount> spins{};
        // A first draw of 51 to 100 lets a second draw of 0 to 100 set the value; otherwise the
        // spin is 0. The pages therefore mix zero and non-zero spins.
        for (int& spin : spins)
            spin = percent(random) - 50 > 0 ? percent(random) : 0;
        PutSpinValues(spins, r);
        r.flagsA.skewControl = flag(random);
        r.flagsB.currentPerCrane = flag(random);
        r.flagsC.invertSpeedRelay = flag(random);
        r.flagsC.indicatorsShowChannels = flag(random);

        // The record is encoded over random bytes, so what the encoder leaves alone is random too
        // and must also survive the apply. The copy is taken after encoding, as that is the state
        // to come back to.
        PageBytes page = test::RandomPage(random);
        EncodeModeRecord(r, page);
        const PageBytes before = page;
        ModeControlStates states;
        ModeForm form = ShowMode(r, EditorContext(), states);
        ASSERT_TRUE(ApplyMode(form, states, EditorContext(), true, page).ok());
        ASSERT_EQ(page, before);
    }
}

TEST(RoundTrip, TheIoApplyKeepsEverythingButItsOwnBytes) {
    std::mt19937 random(5);
    for (int n = 0; n < kPages; ++n) {
        SCOPED_TRACE(n);
        PageBytes page = test::RandomPage(random);
        const PageBytes before = page;
        IoForm form = ShowIoPage(page);
        ASSERT_TRUE(ApplyIoPage(form, EditorProgram::Workstation, page).ok());
        // The inputs and the output functions take bytes 0 to 30; the rest of the page belongs to
        // the other applies.
        for (std::size_t i = 31; i < page.size(); ++i)
            ASSERT_EQ(page[i], before[i]) << i;
        for (std::size_t i = 0; i < kInputCount; ++i)
            if (static_cast<std::int8_t>(before[i]) >= 19) {
                EXPECT_EQ(page[i], before[i]) << "an unknown input code " << i;
            }
        // An output byte may come back in another form than it was read, so the expected value is
        // its own decoding encoded again, not the earlier byte.
        for (std::size_t f = 0; f < kOutputFunctionCount; ++f)
            EXPECT_EQ(page[16 + f], EncodeOutput(DecodeOutput(before[16 + f])));
    }
}

TEST(RoundTrip, TheGlobalAndPortAppliesKeepWhatTheyDoNotOwn) {
    std::mt19937 random(17);
    for (const EditorProgram program : {EditorProgram::Workstation, EditorProgram::ServiceTool}) {
        for (int n = 0; n < kPages; ++n) {
            SCOPED_TRACE(n);
            PageBytes page = RandomOptionsPage(random);
            const PageBytes before = page;
            // Both show calls fill parts of this one form, so both must run before the applies
            // read it.
            SettingsForm form = InitialSettingsForm(test::kRussianLocale);
            ShowGlobalSettings(page, program, test::kRussianLocale, form);
            ShowPortSettings(page, program, form);
            ASSERT_TRUE(ApplyGlobalSettings(form, program, test::kRussianLocale, page).ok());
            ASSERT_TRUE(ApplyPortSettings(form, program, page).ok());

            // Bytes 0 to 30 are those of the input/output apply, which does not run here.
            for (std::size_t i = 0; i < 31; ++i)
                ASSERT_EQ(page[i], before[i]) << i;
            for (std::size_t i = kOptionsBlockSize; i < page.size(); ++i)
                ASSERT_EQ(page[i], before[i]) << i;
            for (const int bit : {2, 4, 5, 6, 7})
                ExpectSameBit(before, page, 35, bit);
            // In these bytes the speed leaves the top two bits unused by the controls; in the
            // bindings below it is the top three.
            for (const std::size_t speed : {33u, 107u, 114u, 118u})
                for (const int bit : {6, 7})
                    ExpectSameBit(before, page, speed, bit);
            for (std::size_t binding = 68; binding < 72; ++binding)
                for (const int bit : {5, 6, 7})
                    ExpectSameBit(before, page, binding, bit);
            // Tonnages come back exactly, but for those that show as zero (NaN included).
            for (std::size_t offset = 36; offset < 68; offset += 4) {
                const float was = ReadF32(before, offset);
                // The tonnages show one decimal, so anything below 0.05 appears as zero and is
                // applied as 0. A stored 0.04 becomes 0, while 0.07 shows as 0.1 and comes back as
                // 0.07. No negative value reaches this point, because RandomOptionsPage clears the
                // signs.
                const bool showsZero = !std::isfinite(was) || std::fabs(was) < 0.05f;
                EXPECT_EQ(ReadF32(page, offset), showsZero ? 0.0f : was) << offset;
            }
            // Protocol bytes beyond their lists stay.
            if (before[106] > 1) {
                EXPECT_EQ(page[106], before[106]);
            }
            if (before[112] > 2) {
                EXPECT_EQ(page[112], before[112]);
            }
        }
    }
}

// Applying a second time changes nothing more: the applies are stable.
TEST(RoundTrip, ASecondShowAndApplyChangesNothing) {
    std::mt19937 random(23);
    for (int n = 0; n < 50; ++n) {
        PageBytes page = RandomOptionsPage(random);
        SettingsForm form = InitialSettingsForm(test::kRussianLocale);
        IoForm io = ShowIoPage(page);
        ASSERT_TRUE(ApplyIoPage(io, EditorProgram::Workstation, page).ok());
        ShowGlobalSettings(page, EditorProgram::Workstation, test::kRussianLocale, form);
        ShowPortSettings(page, EditorProgram::Workstation, form);
        ASSERT_TRUE(
            ApplyGlobalSettings(form, EditorProgram::Workstation, test::kRussianLocale, page).ok());
        ASSERT_TRUE(ApplyPortSettings(form, EditorProgram::Workstation, page).ok());
        const PageBytes once = page;
        io = ShowIoPage(page);
        ASSERT_TRUE(ApplyIoPage(io, EditorProgram::Workstation, page).ok());
        // The form from the first pass is used again without a reset, so the show calls must
        // replace what it held.
        ShowGlobalSettings(page, EditorProgram::Workstation, test::kRussianLocale, form);
        ShowPortSettings(page, EditorProgram::Workstation, form);
        ASSERT_TRUE(
            ApplyGlobalSettings(form, EditorProgram::Workstation, test::kRussianLocale, page).ok());
        ASSERT_TRUE(ApplyPortSettings(form, EditorProgram::Workstation, page).ok());
        EXPECT_EQ(page, once) << n;
    }
}

} // namespace
} // namespace kovl
