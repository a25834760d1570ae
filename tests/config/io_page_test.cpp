/*
 * Checks the input and output form against the raw settings page. ShowIoPage turns bytes 0 to 15
 * into input functions, the masks from byte 16 on into output numbers and bit 2 of byte 35 into
 * the external block's box, and ApplyIoPage writes them back. In between, the choosing, clearing
 * and default functions change the form alone, while opening a list reloads one field from the
 * page. Conflicts are settled on the way: an input function has one holder, and slack outputs give
 * up a line that another output takes.
 */
#include <gtest/gtest.h>

#include "config/io_page.h"
#include "tests/config/editor_fixture.h"

namespace kovl {
namespace {

using test::PageBytes;

constexpr std::size_t kAnemometer = 6;
// These five are positions in form.out, whereas kAnemometer is a function code held as a value in
// form.In.
constexpr std::size_t kLiftBan1 = 0; // "Запрет подъёма Л1"
constexpr std::size_t kSpeed1 = 4;   // "Ограничение скорости Л1"
constexpr std::size_t kSpeed2 = 5;
constexpr std::size_t kSlack1 = 8; // "Запрет по слабине Л1"
constexpr std::size_t kSlack2 = 9;

TEST(IoPage, ShowingDecodesInputsOutputsAndTheExternalBlock) {
    // Empty values differ between the groups: an unused input is 0 and an unknown code -1, while
    // an output without a line is -1. An output mask gives the index of its lowest set bit, so
    // 0x10 is index 4, shown as "Out 5", but 0xFF counts as none.
    PageBytes page{};
    page[0] = 6;    // "Анемометр"
    page[1] = 0xFF; // negative: "Не используется"
    page[2] = 19;   // beyond the list: no selection
    page[3] = 18;
    page[16] = 0x10; // "Out 5"
    page[17] = 0x06; // lowest bit: "Out 2"
    page[18] = 0xFF; // none
    page[19] = 0x80; // "Out 8"
    page[35] = 0x04;
    const IoForm form = ShowIoPage(page);
    EXPECT_EQ(form.In[0], 6);
    EXPECT_EQ(form.In[1], 0);
    EXPECT_EQ(form.In[2], -1);
    EXPECT_EQ(form.In[3], 18);
    EXPECT_EQ(form.In[4], 0);
    EXPECT_EQ(form.out[0], 4);
    EXPECT_EQ(OutputText(form.out[0]), "Out 5");
    EXPECT_EQ(form.out[1], 1);
    EXPECT_EQ(form.out[2], -1);
    EXPECT_EQ(OutputText(form.out[2]), "");
    EXPECT_EQ(form.out[3], 7);
    EXPECT_EQ(form.out[4], -1);
    EXPECT_TRUE(form.chbBVS);
}

TEST(IoPage, AFunctionIsHeldByOneInput) {
    IoForm form;
    form.In[2] = kAnemometer;
    form.In[9] = 3;
    ChooseInput(form, 4, kAnemometer);
    EXPECT_EQ(form.In[4], static_cast<int>(kAnemometer));
    EXPECT_EQ(form.In[2], 0);
    EXPECT_EQ(form.In[9], 3);
    form.In[7] = -1; // an unknown code
    // Function 0 means unused and may be held by many inputs, so choosing it releases nobody and
    // the unknown -1 stays.
    ChooseInput(form, 5, 0);
    EXPECT_EQ(form.In[7], -1);
}

// The first holder keeps a function and later ones fall to 0. In the second case positions 0 and 1
// keep 1 and 2, and positions 2, 3, 5 and 15 are released. The -1 entries are skipped, because
// several unknown codes need not be the same one.
TEST(IoPage, ApplyingResolvesDuplicatesToTheLowestInput) {
    struct Case {
        const char* name;
        std::array<int, 16> before;
        std::array<int, 16> after;
    };
    const Case cases[] = {
        {"inputs 3 and 5 share the anemometer",
         {0, 0, 6, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"three holders and two functions",
         {1, 2, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown codes are no duplicates",
         {-1, -1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
         {-1, -1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IoForm form;
        form.In = c.before;
        PageBytes page{};
        // Positions 0, 1 and 15 are those at -1 in the third case. There the 30 must survive,
        // since the form cannot name the code; the other two cases overwrite it.
        page[0] = page[1] = page[15] = 30; // codes this editor does not know
        ASSERT_TRUE(ApplyIoPage(form, EditorProgram::Workstation, page).ok());
        EXPECT_EQ(form.In, c.after); // the form shows the resolution
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_EQ(static_cast<std::int8_t>(page[i]), c.after[i] >= 0 ? c.after[i] : 30) << i;
    }
}

TEST(IoPage, SlackOutputsGiveWayOthersMayShare) {
    IoForm form;
    form.out.fill(-1);
    form.out[kSlack1] = 5; // "Out 6"
    form.out[kSlack2] = 5;
    form.out[kSpeed2] = 4;
    ChooseOutput(form, kLiftBan1, 5);
    EXPECT_EQ(form.out[kLiftBan1], 5);
    EXPECT_EQ(form.out[kSlack1], -1);
    EXPECT_EQ(form.out[kSlack2], -1);

    ChooseOutput(form, kSpeed1, 4); // "Out 5" shared by two speed outputs
    EXPECT_EQ(form.out[kSpeed1], 4);
    EXPECT_EQ(form.out[kSpeed2], 4);

    form.out[kSlack2] = 2;
    ChooseOutput(form, kSlack1, 2); // the changed slack output keeps its own choice
    EXPECT_EQ(form.out[kSlack1], 2);
    EXPECT_EQ(form.out[kSlack2], -1);
}

// Opening a list drops a choice not yet applied: input 3 goes from 9 back to the stored 5, and the
// unknown code 40 shows as -1. Output 4 reads byte 16 + 4, where 0x08 is index 3.
TEST(IoPage, OpeningAListShowsTheAppliedValue) {
    PageBytes page{};
    page[3] = 5;
    page[4] = 40;
    page[20] = 0x08;
    IoForm form;
    form.In[3] = 9;
    form.In[4] = 2;
    form.In[5] = -1;
    form.out[4] = 0;
    OpenInputList(form, 3, page);
    OpenInputList(form, 4, page);
    // The page holds 0 for this input, so a reload would give 0; the -1 expected below proves that
    // none took place.
    OpenInputList(form, 5, page); // no selection: left as it is
    OpenOutputList(form, 4, page);
    EXPECT_EQ(form.In[3], 5);
    EXPECT_EQ(form.In[4], -1);
    EXPECT_EQ(form.In[5], -1);
    EXPECT_EQ(form.out[4], 3);
}

TEST(IoPage, DeleteKeysAndTheExternalBlock) {
    IoForm form;
    form.In.fill(3);
    form.out.fill(2);
    ClearInput(form, 1, false);
    ClearOutput(form, 1, false);
    EXPECT_EQ(form.In[1], 0);
    EXPECT_EQ(form.In[2], 3);
    EXPECT_EQ(form.out[1], -1);
    EXPECT_EQ(form.out[2], 2);
    // With true as the last argument the whole group is cleared and the index no longer matters.
    ClearInput(form, 2, true);
    ClearOutput(form, 2, true);
    EXPECT_EQ(form.In, (std::array<int, 16>{}));
    for (const int out : form.out)
        EXPECT_EQ(out, -1);

    form.In.fill(4);
    SetExternalInputBlock(form, false);
    EXPECT_EQ(form.In[8], 4); // hiding keeps them
    // Ticking the box resets inputs 8 to 15, which belong to the block; input 7 is the last one
    // outside it.
    SetExternalInputBlock(form, true);
    EXPECT_TRUE(form.chbBVS);
    EXPECT_EQ(form.In[7], 4);
    for (std::size_t i = 8; i < 16; ++i)
        EXPECT_EQ(form.In[i], 0);
}

TEST(IoPage, DefaultsSetTheControls) {
    IoForm form;
    form.In.fill(9);
    form.out.fill(7);
    PutInputDefaults(form);
    // The list names eight values and the language fills the rest with zeros, so the 9s in inputs
    // 8 to 15 must be gone too.
    EXPECT_EQ(form.In, (std::array<int, 16>{0, 6, 3, 1, 2, 5, 0, 4}));
    EXPECT_EQ(form.out[0], 7); // the output group is a button of its own
    PutOutputDefaults(form);
    // Positions 4 to 7 share index 4, which is allowed because none of them is a slack output.
    EXPECT_EQ(form.out, (std::array<int, 15>{0, 1, 2, 3, 4, 4, 4, 4, 5, 6, -1, -1, -1, -1, -1}));
}

TEST(IoPage, ApplyingWritesInputsOutputsAndTheBvsBitOnly) {
    std::mt19937 random(3);
    PageBytes page = test::RandomPage(random);
    page[35] = 0xFB; // every bit but the external block's
    page[0] = 0xFF;  // shown as "Не используется", written back as 0
    page[16] = 0x10;
    page[17] = 0x06;
    const PageBytes before = page;
    IoForm form = ShowIoPage(page);
    form.chbBVS = true;
    const SettingsApplyResult ws = ApplyIoPage(form, EditorProgram::Workstation, page);
    ASSERT_TRUE(ws.ok());
    EXPECT_EQ(ws.message, "Применено!");
    EXPECT_EQ(page[35], 0xFF);
    EXPECT_EQ(page[0], 0);
    EXPECT_EQ(page[16], 0x10); // unchanged "Out 5" is stored as it was
    EXPECT_EQ(page[17], 0x02); // a mask of two bits keeps its lowest
    // Sixteen inputs and fifteen outputs occupy bytes 0 to 30, so 31 is the first byte that must
    // survive. Earlier bytes are left out because random codes and masks may be normalised or
    // resolved as duplicates.
    for (std::size_t i = 31; i < page.size(); ++i)
        if (i != 35) {
            EXPECT_EQ(page[i], before[i]) << i;
        }

    form.chbBVS = false;
    const SettingsApplyResult st = ApplyIoPage(form, EditorProgram::ServiceTool, page);
    // Only the workstation reports success with a text; the service tool's message stays empty.
    EXPECT_EQ(st.message, "");
    EXPECT_EQ(page[35], 0xFB);
}

TEST(IoPage, UncheckingTheExternalBlockKeepsItsInputs) {
    PageBytes page{};
    page[35] = 0x04;
    for (std::size_t i = 8; i < 16; ++i)
        page[i] = static_cast<std::uint8_t>(i + 1); // distinct functions 9..16
    IoForm form = ShowIoPage(page);
    SetExternalInputBlock(form, false);
    ASSERT_TRUE(ApplyIoPage(form, EditorProgram::Workstation, page).ok());
    EXPECT_EQ(page[35], 0);
    for (std::size_t i = 8; i < 16; ++i)
        EXPECT_EQ(page[i], i + 1);
}

TEST(IoPage, AShortBufferIsRefused) {
    // Byte 35 would still fit into 100 bytes, yet the call must refuse instead of writing part of
    // a page. The 5 in the form would make such a write visible.
    std::array<std::uint8_t, 100> shortPage{};
    IoForm form;
    form.In[0] = 5;
    EXPECT_FALSE(ApplyIoPage(form, EditorProgram::Workstation, shortPage).ok());
    EXPECT_EQ(shortPage, (std::array<std::uint8_t, 100>{}));
}

} // namespace
} // namespace kovl
