// The settings blocks of the parameter editor: which pages they are, the write of each (its
// frame, name and pauses) with the acknowledgement checked and the page read back, the name a
// failure carries, and the limiter information as one text over pages 22 and 23.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/crc8.h"
#include "protocol/request_frames.h"
#include "protocol/settings_blocks.h"
#include "tests/protocol/scripted_wifi_device.h"

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte is 13 more than the one before, modulo 256: seed 3 gives 3, 16, 29 and so on. As 13 is
// odd, a value comes back only after 256 bytes, so a page shifted by a few bytes does not compare
// equal.
Bytes Pattern(std::uint8_t seed) {
    Bytes page(kPageSize);
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(seed + i * 13);
    return page;
}

// The data blocks the device received (everything that is not a 10-byte header).
std::vector<Bytes> DataBlocks(const ScriptedWifiDevice& device) {
    std::vector<Bytes> blocks;
    // Size alone tells the two apart: the blocks are 531 or 563 bytes long, never the size of a
    // header.
    for (const SeenWrite& seen : device.writes())
        if (seen.bytes.size() != kRequestHeaderSize)
            blocks.push_back(seen.bytes);
    return blocks;
}

TEST(SettingsBlocks, PagesThatAreBlocks) {
    for (std::size_t page = 0; page <= 7; ++page)
        EXPECT_TRUE(IsSettingsBlockPage(page)) << page;
    EXPECT_TRUE(IsSettingsBlockPage(22));
    EXPECT_TRUE(IsSettingsBlockPage(23));
    for (const std::size_t page : {8, 21, 24, 745, 746, 65535})
        EXPECT_FALSE(IsSettingsBlockPage(page)) << page;
    // Page 7 is a block that can be read but not written; the refusal test below depends on this
    // difference.
    EXPECT_FALSE(IsWritableBlockPage(7));
    EXPECT_TRUE(IsWritableBlockPage(6));
    EXPECT_TRUE(IsWritableBlockPage(23));
}

// What one write must look like to the device. The length field is two less than the block that
// follows (561 for 563 bytes), and a named block is 32 bytes longer than one without a name (563
// against 531).
struct WriteCase {
    std::size_t page;
    std::uint8_t subCode;
    std::uint16_t lengthField;
    std::size_t blockSize;
    Milliseconds before, after;
    bool named;
};

TEST(SettingsBlocks, EachBlockGoesWithItsFrameNameAndPausesAndIsReadBack) {
    const std::vector<WriteCase> cases = {
        {0, 1, 561, 563, Milliseconds{3}, Milliseconds{3}, true},
        {1, 2, 561, 563, Milliseconds{3}, Milliseconds{3}, true},
        {4, 2, 561, 563, Milliseconds{3}, Milliseconds{3}, true},
        {5, 2, 561, 563, Milliseconds{0}, Milliseconds{5}, true},
        {6, 3, 561, 563, Milliseconds{0}, Milliseconds{5}, true},
        {22, 0, 529, 531, Milliseconds{0}, Milliseconds{5}, false},
        {23, 0, 529, 531, Milliseconds{0}, Milliseconds{5}, false},
    };
    for (const WriteCase& c : cases) {
        // Each case has its own device, so the indexes into requests() and writes() below start at
        // zero and the clock carries no time over from the case before.
        SCOPED_TRACE(c.page);
        ScriptedWifiDevice device;
        const Bytes page = Pattern(static_cast<std::uint8_t>(c.page));
        ASSERT_TRUE(WriteSettingsBlock(device.client(), c.page, page, "Иванов"));
        EXPECT_EQ(Bytes(device.image().page(c.page).begin(), device.image().page(c.page).end()),
                  page);
        // Exactly two requests: a repeated write or a second read-back would fail here. It is an
        // ASSERT because the lines below index both entries.
        ASSERT_EQ(device.requests().size(), 2U);
        const ParsedRequest& write = device.requests()[0];
        EXPECT_EQ(write.function, kFunctionWrite);
        EXPECT_EQ(write.page, c.page);
        EXPECT_EQ(write.subCode, c.subCode);
        EXPECT_EQ(write.length(), c.lengthField);
        // Then the read-back of the same page.
        EXPECT_EQ(device.requests()[1].function, kFunctionRead);
        EXPECT_EQ(device.requests()[1].page, c.page);

        const auto blocks = DataBlocks(device);
        ASSERT_EQ(blocks.size(), 1U);
        const Bytes& block = blocks[0];
        ASSERT_EQ(block.size(), c.blockSize);
        EXPECT_TRUE(std::equal(page.begin(), page.end(), block.begin()));
        if (c.named) {
            const auto name = AdjusterNameField("Иванов");
            EXPECT_TRUE(std::equal(name.begin(), name.end(), block.begin() + kPageSize));
        }
        // The CRC is the third byte from the end and covers everything ahead of it, the name
        // included: in a block of 563 bytes it stands at offset 560 and is taken over bytes 0 to
        // 559.
        EXPECT_EQ(block[block.size() - 3], Crc8(block.data(), block.size() - 3));
        // The pauses: the block `before` after the header, the read-back `after` the block.
        const auto& seen = device.writes();
        // The log holds headers as well as blocks, so entry 0 is the write header, 1 the block and
        // 2 the read-back header. For page 5 the block must follow its header at once and the
        // read-back must come 5 ms after the block.
        EXPECT_EQ(seen[1].at - seen[0].at, c.before);
        EXPECT_EQ(seen[2].at - seen[1].at, c.after);
    }
}

TEST(SettingsBlocks, AWriteThatIsNotStoredOrNotAcknowledgedNamesItsBlock) {
    struct Case {
        std::size_t page;
        Answer answer;
        FailureKind kind;
        std::string message;
    };
    // A message has three parts: the block's own opening words, the cause, and the page number in
    // brackets. The cases cover the three failure kinds, a bad acknowledgement, no answer and a
    // differing read-back, over blocks with different openings.
    const std::vector<Case> cases = {
        {2, Answer::WrongAck, FailureKind::Protocol,
         "Режим №2 не записан в прибор! Прибор не подтвердил запись (страница 2)"},
        {0, Answer::Silent, FailureKind::Timeout,
         "Нормировки не записаны в прибор! Прибор не ответил за 1000 мс (страница 0)"},
        {5, Answer::StoresWrongly, FailureKind::Verify,
         "Настройки не записаны в прибор! Данные в приборе отличаются от записанных (страница 5)"},
        {6, Answer::StoresWrongly, FailureKind::Verify,
         "Идентификационная информация не записана в прибор! Данные в приборе отличаются от "
         "записанных (страница 6)"},
        {22, Answer::WrongAck, FailureKind::Protocol,
         "Информация об ограничителе не записана в прибор! Прибор не подтвердил запись "
         "(страница 22)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ScriptedWifiDevice device;
        device.plan = [&](const ParsedRequest& request, std::size_t) {
            // Only the write gets the faulty reaction. The read-back is answered normally, so with
            // StoresWrongly the difference is found by comparing the page and not by a broken
            // reply.
            return request.function == kFunctionWrite ? Reaction{c.answer} : Reaction{};
        };
        const Status written = WriteSettingsBlock(device.client(), c.page, Pattern(9), "Иванов");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.kind(), c.kind);
        EXPECT_EQ(written.message(), c.message);
    }
}

TEST(SettingsBlocks, EveryByteSentIsComparedButTheDevicesOwn) {
    // The device keeps its own bytes: the current readings behind the normalisations, its
    // service life in whole years, the two bytes behind the passport. Everything else sent,
    // the bytes behind a mode record or the options block included, must come back.
    struct Case {
        std::size_t page;
        std::size_t byte;
        bool compared;
    };
    // The cases sit on both sides of each border. On page 0, byte 63 is compared and 64 is not, 71
    // is not and 72 is; on page 6, byte 342 stands alone between two compared ones, and the last
    // two bytes, 526 and 527, are left out.
    const std::vector<Case> cases = {
        {0, 17, true},   {0, 63, true},   {0, 64, false}, {0, 66, false},  {0, 71, false},
        {0, 72, true},   {0, 73, true},   {0, 75, true},  {0, 527, true},  {3, 90, true},
        {3, 91, true},   {3, 527, true},  {5, 118, true}, {5, 119, true},  {6, 341, true},
        {6, 342, false}, {6, 343, true},  {6, 525, true}, {6, 526, false}, {6, 527, false},
        {22, 0, true},   {23, 527, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " byte " << c.byte);
        // The same table checks the rule by itself and then its effect on a real write, so the two
        // cannot drift apart.
        EXPECT_EQ(IsDeviceOwnedByte(c.page, c.byte), !c.compared);
        ScriptedWifiDevice device;
        const Bytes page = Pattern(3);
        // The device changes the byte as it takes the page.
        device.plan = [&](const ParsedRequest& request, std::size_t) {
            // The flip waits for the read-back request, when the page has already been stored;
            // done earlier, the incoming page would overwrite it. XOR with a non-zero value
            // changes whatever the pattern put there: byte 17 holds 0xE0 and becomes 0xBA.
            if (request.function == kFunctionRead)
                device.image().page(c.page)[c.byte] ^= 0x5A;
            return Reaction{};
        };
        const Status written = WriteSettingsBlock(device.client(), c.page, page, "");
        EXPECT_EQ(written.ok(), !c.compared);
        if (!written.ok()) {
            EXPECT_EQ(written.kind(), FailureKind::Verify);
            // The detail gives the offset within the page, counted from zero, and here names the
            // single byte that was changed.
            EXPECT_EQ(written.failure().detail, "байт " + std::to_string(c.byte));
        }
    }
}

TEST(SettingsBlocks, AReadBackWithBytesAfterItIsNotTakenForTheStoredPage) {
    // A stray byte ahead of the read-back shifts it; whether or not the CRC passes, its own
    // last byte is left over and the write is not reported done.
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {{"surplus", Answer::WithSurplus}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWifiDevice device;
        device.plan = [&](const ParsedRequest& request, std::size_t) {
            // The write itself is acknowledged normally, so the failure can come only from the
            // read-back.
            return request.function == kFunctionRead ? Reaction{c.answer} : Reaction{};
        };
        const Status written = WriteSettingsBlock(device.client(), 5, Pattern(4), "Иванов");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.kind(), FailureKind::Protocol);
        EXPECT_EQ(written.message(),
                  "Настройки не записаны в прибор! Прибор прислал лишние байты (страница 5)");
        // The number of extra bytes goes into the detail only; the message for the user just says
        // that there were some.
        EXPECT_EQ(written.failure().detail, "лишних байт: 5");
    }
}

TEST(SettingsBlocks, PagesOutsideTheBlocksAndWrongSizesAreRefusedBeforeAnythingIsSent) {
    ScriptedWifiDevice device;
    EXPECT_EQ(ReadSettingsBlock(device.client(), 8).kind(), FailureKind::InvalidInput);
    EXPECT_EQ(WriteSettingsBlock(device.client(), 7, Pattern(1), "").kind(),
              FailureKind::InvalidInput);
    EXPECT_EQ(WriteSettingsBlock(device.client(), 24, Pattern(1), "").kind(),
              FailureKind::InvalidInput);
    // One byte short of a page, on a page that can otherwise be written, so only the size can be
    // the reason for the refusal.
    EXPECT_EQ(WriteSettingsBlock(device.client(), 5, Bytes(527, 0), "").kind(),
              FailureKind::InvalidInput);
    // The device is shared by the four calls above, so one empty log shows that none of them sent
    // a request.
    EXPECT_TRUE(device.requests().empty());
}

TEST(SettingsBlocks, TheLimiterInformationIsOneTextOverTwoPagesWrittenASecondApart) {
    ScriptedWifiDevice device;
    Bytes text(kLimiterInformationSize, 0);
    const std::string words = "Кран КС-45717, 25 т";
    std::copy(words.begin(), words.end(), text.begin());
    // The only non-zero byte of the second half. It shows that page 23 is taken from offset
    // kPageSize of the text, and not from its start or one byte off.
    text[kPageSize] = 0x41; // the first byte of page 23
    ASSERT_TRUE(WriteLimiterInformation(device.client(), text));
    EXPECT_TRUE(
        std::equal(text.begin(), text.begin() + kPageSize, device.image().page(22).begin()));
    EXPECT_TRUE(std::equal(text.begin() + kPageSize, text.end(), device.image().page(23).begin()));
    // Write 22, read 22 back, write 23, read 23 back; a second between the two pages.
    ASSERT_EQ(device.requests().size(), 4U);
    EXPECT_EQ(device.requests()[2].page, 23U);
    const auto& seen = device.writes();
    ASSERT_GE(seen.size(), 5U);
    // Entries 0 to 2 are the header, block and read-back request of page 22; 3 and 4 are the
    // header and block of page 23. The span also takes in the reply to the read-back, so the pause
    // is a lower bound and not an exact value.
    EXPECT_GE(seen[4].at - seen[2].at, kLimiterInformationPagePause);

    // Read only after the log has been checked, since reading adds requests of its own.
    const auto read = ReadLimiterInformation(device.client());
    ASSERT_TRUE(read);
    EXPECT_TRUE(std::equal(text.begin(), text.end(), read.value().begin()));
}

TEST(SettingsBlocks, AFailedFirstPageStopsTheLimiterInformationWrite) {
    ScriptedWifiDevice device;
    device.plan = [](const ParsedRequest& request, std::size_t) {
        // Every write would be refused, so the count of zero below means that page 23 was not even
        // tried: RequestsOf counts its header, which would go out before any block.
        return request.function == kFunctionWrite ? Reaction{Answer::WrongAck} : Reaction{};
    };
    const Status written =
        WriteLimiterInformation(device.client(), Bytes(kLimiterInformationSize, 1));
    ASSERT_FALSE(written);
    EXPECT_EQ(device.RequestsOf(kFunctionWrite, 23), 0U);
}

} // namespace
} // namespace kovl
