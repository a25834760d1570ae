/*
 * Checks single page reads and writes down to the bytes sent, the pauses kept and the failures
 * reported. A test hands the scripted device's client link to an exchange function, then compares
 * the device's log of writes and its stored image with what was expected. Reactions set through
 * the device's plan stand for silent, cut, garbled or wrong answers. The device runs on a clock of
 * its own, so pauses can be compared for equality. Arguments outside the image must be refused
 * before a byte goes out.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/crc8.h"
#include "protocol/page_exchanges.h"
#include "protocol/request_frames.h"
#include "tests/protocol/scripted_wifi_device.h"

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Hex2(std::uint8_t value) {
    // Two digits and the terminating zero.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

// The seed is the first byte and each further byte adds 3, wrapping at 256, so different seeds
// give different pages.
Bytes Pattern(std::uint8_t seed) {
    Bytes page(kPageSize);
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(seed + i * 3);
    return page;
}

// Sets one reaction for whatever the device is asked. The lambda keeps copies, because the plan is
// used after this function has returned.
Reaction Always(Reaction reaction, ScriptedWifiDevice& device) {
    device.plan = [=](const ParsedRequest&, std::size_t) { return reaction; };
    return reaction;
}

TEST(PageExchanges, ReadsSendTheirRequestAndReturnThePage) {
    ScriptedWifiDevice device;
    const Bytes page6 = Pattern(6), page0 = Pattern(9);
    std::copy(page6.begin(), page6.end(), device.image().page(6).begin());
    std::copy(page0.begin(), page0.end(), device.image().page(0).begin());

    const auto block = ReadBlockPage(device.client(), 6);
    ASSERT_TRUE(block) << block.message();
    EXPECT_EQ(Bytes(block.value().begin(), block.value().end()), page6);
    const auto whole = ReadImagePage(device.client(), 0);
    ASSERT_TRUE(whole) << whole.message();
    EXPECT_EQ(Bytes(whole.value().begin(), whole.value().end()), page0);

    ASSERT_EQ(device.writes().size(), 2u);
    // Apart from the page, the two requests differ in the length, low byte first: 0x0210 = 528 for
    // a block page and 0x0211 = 529 for an image page.
    EXPECT_EQ(device.writes()[0].bytes,
              (Bytes{0x0B, 0x01, 0x06, 0x00, 0x00, 0x10, 0x02, 0x66, 0x0D, 0x0A}));
    EXPECT_EQ(device.writes()[1].bytes,
              (Bytes{0x0B, 0x01, 0x00, 0x00, 0x00, 0x11, 0x02, 0x1A, 0x0D, 0x0A}));
}

TEST(PageExchanges, ACrcMismatchCarriesBothCrcsForTheCaption) {
    ScriptedWifiDevice device;
    const Bytes page = Pattern(40);
    std::copy(page.begin(), page.end(), device.image().page(3).begin());
    Always({Answer::Corrupted}, device); // the first byte changed, the CRC byte kept

    const auto read = ReadBlockPage(device.client(), 3);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.kind(), FailureKind::Checksum);
    EXPECT_EQ(read.message(), "Ошибка контрольной суммы ответа (страница 3)");
    // Repeats the device's change to the first byte, because the detail must give the CRC computed
    // over the received bytes first and then the CRC that came with them.
    Bytes garbled = page;
    garbled[0] ^= 0x01;
    EXPECT_EQ(read.failure().detail, Hex2(Crc8(garbled)) + " и " + Hex2(Crc8(page)));
}

// One row of the write table: the call to make, the header it must send, whether the name goes
// along with the page, the pauses around the data block and the page where the block must end up.
struct BlockWrite {
    const char* name;
    std::function<Status(Link&, ConstBytes)> write;
    RequestHeader header;
    bool carriesName;
    Milliseconds before;
    Milliseconds after;
    std::size_t page;
};

TEST(PageExchanges, BlockWritesSendHeaderBlockAndPausesAndStoreThePage) {
    const std::string name = "Сидоров";
    // The rows with a name announce 561 bytes and those without announce 529, so the name part
    // takes 32. The lambdas refer to the local name and are called only within this test.
    const BlockWrite writes[] = {
        {"normalisation",
         [&](Link& l, ConstBytes b) { return WriteNormalisationBlock(l, b, name); },
         BuildRequestHeader(2, 0, 1, std::uint16_t{561}), true, Milliseconds{3}, Milliseconds{3},
         0},
        {"mode 3", [&](Link& l, ConstBytes b) { return WriteModeBlock(l, 3, b, name); },
         BuildRequestHeader(2, 3, 2, std::uint16_t{561}), true, Milliseconds{3}, Milliseconds{3},
         3},
        {"options", [&](Link& l, ConstBytes b) { return WriteOptionsBlock(l, b, name); },
         BuildRequestHeader(2, 5, 2, std::uint16_t{561}), true, Milliseconds{0}, Milliseconds{5},
         5},
        {"identification",
         [&](Link& l, ConstBytes b) { return WriteIdentificationBlock(l, b, name); },
         BuildRequestHeader(2, 6, 3, std::uint16_t{561}), true, Milliseconds{0}, Milliseconds{5},
         6},
        {"information",
         [](Link& l, ConstBytes b) { return WritePage(l, 22, b, kInformationWritePauses); },
         BuildRequestHeader(2, 22, 0, std::uint16_t{529}), false, Milliseconds{0}, Milliseconds{5},
         22},
        {"image page", [](Link& l, ConstBytes b) { return WritePage(l, 300, b); },
         BuildRequestHeader(2, 300, 0, std::uint16_t{529}), false, Milliseconds{0}, Milliseconds{3},
         300},
    };
    for (const auto& c : writes) {
        ScriptedWifiDevice device;
        // The seed is derived from the page number, so a block stored for the wrong row would not
        // match.
        const Bytes page = Pattern(static_cast<std::uint8_t>(c.page + 1));
        const auto written = c.write(device.client(), page);
        ASSERT_TRUE(written) << c.name << ": " << written.message();

        ASSERT_EQ(device.writes().size(), 2u) << c.name;
        const auto& header = device.writes()[0];
        const auto& block = device.writes()[1];
        EXPECT_EQ(header.bytes, Bytes(c.header.begin(), c.header.end())) << c.name;
        EXPECT_EQ(block.bytes,
                  c.carriesName ? PageWithNameDataBlock(page, name) : PageDataBlock(page))
            << c.name;
        // Virtual time moves only by waiting, so the gap between header and block is exactly the
        // pause before the block.
        EXPECT_EQ(block.at - header.at, c.before) << c.name;
        // Nothing else waits after the block, so the time left on the clock is the pause after it.
        EXPECT_EQ(device.clock().Now() - block.at, c.after) << c.name;
        const auto stored = device.image().page(c.page);
        EXPECT_EQ(Bytes(stored.begin(), stored.end()), page) << c.name;
    }
}

// The acknowledgement has three bytes. Too few of them end in a timeout that tells how many came;
// three wrong ones are a protocol failure whose detail lists them in hex.
TEST(PageExchanges, AWriteWithoutItsAcknowledgementFails) {
    const struct {
        const char* name;
        Reaction reaction;
        FailureKind kind;
        const char* detail;
    } cases[] = {
        {"none", {Answer::Silent}, FailureKind::Timeout, "получено 0 из 3 байт"},
        {"cut", {Answer::Short, Milliseconds{0}, 2}, FailureKind::Timeout, "получено 2 из 3 байт"},
        {"wrong", {Answer::WrongAck}, FailureKind::Protocol, "AA BC C5"},
    };
    for (const auto& c : cases) {
        ScriptedWifiDevice device;
        Always(c.reaction, device);
        const auto written = WriteModeBlock(device.client(), 2, Pattern(2), "Иванов");
        ASSERT_FALSE(written) << c.name;
        EXPECT_EQ(written.kind(), c.kind) << c.name;
        EXPECT_NE(written.message().find("(страница 2)"), std::string::npos) << written.message();
        EXPECT_EQ(written.failure().detail, c.detail) << c.name;
    }
}

TEST(PageExchanges, RefusesPagesAndSizesOutsideTheImageWithoutSending) {
    ScriptedWifiDevice device;
    Link& link = device.client();
    const Bytes page = Pattern(1);
    const Bytes shortPage(kPageSize - 1, 0);
    // Reads and writes return different outcome types, so a generic lambda brings both down to an
    // optional kind. An empty optional means success and would fail the comparison below.
    auto kindOf = [](const auto& outcome) -> std::optional<FailureKind> {
        if (outcome.ok())
            return std::nullopt;
        return outcome.kind();
    };
    // kPageCount is the first number past the image. Modes 0 and 5 are refused although pages 0
    // and 5 exist, as those pages belong to the normalisation and options blocks. Blocks one byte
    // too short or too long are refused as well.
    const std::optional<FailureKind> kinds[] = {
        kindOf(ReadBlockPage(link, kPageCount)),
        kindOf(ReadImagePage(link, 5000)),
        kindOf(WritePage(link, kPageCount, page)),
        kindOf(WritePage(link, 8, shortPage)),
        kindOf(WriteModeBlock(link, 0, page, "x")),
        kindOf(WriteModeBlock(link, 5, page, "x")),
        kindOf(WriteIdentificationBlock(link, Bytes(kPageSize + 1, 0), "x")),
    };
    for (const auto& kind : kinds)
        EXPECT_EQ(kind, FailureKind::InvalidInput);
    // The refusals must come before a header is sent, or the device would be left waiting for a
    // block.
    EXPECT_TRUE(device.writes().empty());
}

} // namespace
} // namespace kovl
