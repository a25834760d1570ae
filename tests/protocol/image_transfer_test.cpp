/*
 * Transfers images page by page with a scripted device and checks which requests went out and what
 * the image holds afterwards. A read asks for readiness, then for the pages in order; a page may
 * be repeated a limited number of times, and the target changes only when the whole read succeeds.
 * The tests therefore spoil chosen requests through the device's plan, count the requests for that
 * page, and compare the target with its marker byte. Writing goes straight to the pages asked for,
 * without a readiness request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/command_exchanges.h"
#include "protocol/crc8.h"
#include "protocol/image_transfer.h"
#include "tests/protocol/scripted_wifi_device.h"

namespace kovl {
namespace {

using Progress = std::vector<std::pair<std::size_t, std::size_t>>;

class ImageTransferTest : public testing::Test {
  protected:
    ImageTransferTest() {
        // Every page different, so a page stored in the wrong place shows.
        for (std::size_t page = 0; page < kPageCount; ++page)
            for (std::size_t i = 0; i < kPageSize; ++i)
                device.image().page(page)[i] = static_cast<std::uint8_t>(page * 31 + i);
        // The marker byte lets TargetUntouched notice a page stored by a read that then failed.
        target->bytes.fill(0x77);
    }
    // The first requests for the page, as many as `times`, get the reaction and later ones a
    // proper answer: with 2, the third request succeeds. The sub-code is compared because the
    // readiness request is a read as well and counts under page 0.
    void FailPage(std::size_t page, Reaction reaction, std::size_t times) {
        device.plan = [=](const ParsedRequest& request, std::size_t earlier) {
            const bool fails = request.function == kFunctionRead && request.subCode == kReadPage &&
                               request.page == page && earlier < times;
            return fails ? reaction : Reaction{};
        };
    }
    bool TargetUntouched() const {
        return std::all_of(target->bytes.begin(), target->bytes.end(),
                           [](std::uint8_t b) { return b == 0x77; });
    }
    // The callback writes into the fixture's own list, so the control must not be used after the
    // test has ended.
    RunControl Recording() {
        RunControl control;
        control.progress = [this](std::size_t done, std::size_t total) {
            progress.emplace_back(done, total);
        };
        return control;
    }

    ScriptedWifiDevice device;
    std::unique_ptr<RecorderImage> target = std::make_unique<RecorderImage>();
    Progress progress;
};

TEST_F(ImageTransferTest, ReadsEveryPageInOrderAfterReadinessAndItsPause) {
    PageRunOptions options;
    ASSERT_TRUE(ReadWholeImage(device.client(), *target, options, Recording()));
    EXPECT_EQ(target->bytes, device.image().bytes);

    const auto& requests = device.requests();
    ASSERT_EQ(requests.size(), 1 + kPageCount);
    EXPECT_EQ(requests[0].subCode, kReadReadiness);
    for (std::size_t page = 0; page < kPageCount; ++page) {
        EXPECT_EQ(requests[1 + page].page, page);
        EXPECT_EQ(requests[1 + page].length(), 529);
    }
    // Write 0 is the readiness request and write 1 the first page's, so this measures the pause
    // the device is given between them.
    EXPECT_GE(device.writes()[1].at - device.writes()[0].at, Milliseconds{45});
    ASSERT_EQ(progress.size(), kPageCount);
    // A report comes after its page is done, so the reports run from (1, 746) to (746, 746).
    for (std::size_t i = 0; i < kPageCount; ++i)
        EXPECT_EQ(progress[i], std::make_pair(i + 1, kPageCount));
}

TEST_F(ImageTransferTest, APageIsRequestedAtMostOnePlusTheRepeatsThenTheReadStops) {
    const struct {
        const char* name;
        Reaction reaction;
        FailureKind kind;
    } cases[] = {
        {"silent", {Answer::Silent}, FailureKind::Timeout},
        {"garbled", {Answer::Corrupted}, FailureKind::Checksum},
        {"cut", {Answer::Short, Milliseconds{0}, 400}, FailureKind::Timeout},
        {"much too late", {Answer::Late, Milliseconds{60000}}, FailureKind::Timeout},
    };
    for (const auto& c : cases) {
        ScriptedWifiDevice fresh;
        fresh.plan = [&](const ParsedRequest& request, std::size_t) {
            return request.page == 5 && request.subCode == kReadPage ? c.reaction : Reaction{};
        };
        PageRunOptions options;
        // Repeats come on top of the first request, so a limit of 3 gives the 4 requests in the
        // message and in the device's count.
        options.maxRepeats = 3;
        const auto read = ReadWholeImage(fresh.client(), *target, options);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.kind(), c.kind) << c.name;
        EXPECT_EQ(read.message(), "Регистратор не прочитан: страница 5, запросов: 4") << c.name;
        EXPECT_EQ(fresh.RequestsOf(kFunctionRead, 5), 4u) << c.name;
        EXPECT_EQ(fresh.RequestsOf(kFunctionRead, 6), 0u) << c.name;
        // Pages 0 to 4 were answered properly in this read, yet nothing of them is in the target.
        EXPECT_TRUE(TargetUntouched()) << c.name;
    }
}

TEST_F(ImageTransferTest, APageThatComesWithinTheRepeatsIsKept) {
    // Two spoiled replies against two repeats: the third request is the last one allowed, and it
    // succeeds.
    FailPage(5, {Answer::Corrupted}, 2);
    PageRunOptions options;
    options.maxRepeats = 2;
    ASSERT_TRUE(ReadWholeImage(device.client(), *target, options));
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 5), 3u);
    EXPECT_EQ(target->bytes, device.image().bytes);
}

TEST_F(ImageTransferTest, ALateReplyNeverLandsOnAnotherPage) {
    // Late into the settling before the repeat, into the repeat's wait, and by several repeats:
    // every page still holds its own bytes.
    for (const auto delay : {Milliseconds{1100}, Milliseconds{1000} + kSettleTime + Milliseconds{1},
                             Milliseconds{4900}}) {
        // Counted from the first request for page 40, the time-out comes at 1000 ms and, if the
        // line stays quiet, the repeat at 1250. A reply at 1100 falls into the settling; one at
        // 1251 comes 1 ms after the repeat was sent.
        ScriptedWifiDevice fresh;
        fresh.image().bytes = device.image().bytes;
        fresh.plan = [=](const ParsedRequest& request, std::size_t earlier) {
            if (request.subCode != kReadPage)
                return Reaction{};
            if (request.page == 40 && earlier == 0)
                return Reaction{Answer::Late, delay};
            return Reaction{Answer::Late, Milliseconds{30}};
        };
        ASSERT_TRUE(ReadWholeImage(fresh.client(), *target)) << delay.count();
        EXPECT_EQ(target->bytes, fresh.image().bytes) << delay.count();
        // The first request for page 40 runs into its time-out with each of the delays, so one
        // repeat is certain; more may follow, depending on the delay.
        EXPECT_GE(fresh.RequestsOf(kFunctionRead, 40), 2u);
    }
}

// A page and a stray byte that, ahead of the page's reply, shift it into one whose CRC passes:
// the byte left over is then the only sign.
struct CrcPassingShift {
    std::size_t page = 0;
    std::uint8_t stray = 0;
};
// With a stray byte in front, 530 bytes arrive and the reader takes the first 529: the stray byte
// and page bytes 0 to 526 as data, and page byte 527 in place of the CRC. The search tries the 256
// stray values page by page and returns the first pair for which that byte is the right CRC.
std::optional<CrcPassingShift> FindCrcPassingShift(const RecorderImage& image) {
    for (std::size_t page = 1; page < kPageCount; ++page) {
        const auto bytes = image.page(page);
        for (int stray = 0; stray < 256; ++stray) {
            std::vector<std::uint8_t> shifted{static_cast<std::uint8_t>(stray)};
            shifted.insert(shifted.end(), bytes.begin(), bytes.end() - 1);
            if (Crc8(shifted.data(), shifted.size()) == bytes[kPageSize - 1])
                return CrcPassingShift{page, static_cast<std::uint8_t>(stray)};
        }
    }
    return std::nullopt;
}

TEST_F(ImageTransferTest, APageWithBytesAfterItIsAskedForAgainAndTheImageComesClean) {
    const auto shift = FindCrcPassingShift(device.image());
    ASSERT_TRUE(shift);
    const struct {
        const char* name;
        std::size_t page;
        Reaction reaction;
    } cases[] = {
        {"shifted, the CRC passing", shift->page, {Answer::StrayAhead, {}, 0, shift->stray}},
        {"surplus with the reply", 5, {Answer::WithSurplus}},
        {"a byte just after the last page", kPageCount - 1, {Answer::Proper}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWifiDevice fresh;
        fresh.image().bytes = device.image().bytes;
        fresh.plan = [&](const ParsedRequest& request, std::size_t earlier) {
            if (request.subCode != kReadPage || request.page != c.page || earlier > 0)
                return Reaction{};
            // No further request follows the last page to reveal a stray byte, so the read has to
            // go on listening after that reply. The second request for the page shows that it
            // noticed this one.
            if (c.page == kPageCount - 1)
                fresh.NoiseAfter(Milliseconds{10});
            return c.reaction;
        };
        ASSERT_TRUE(ReadWholeImage(fresh.client(), *target));
        EXPECT_EQ(target->bytes, fresh.image().bytes);
        EXPECT_EQ(fresh.RequestsOf(kFunctionRead, c.page), 2u);
    }
}

TEST_F(ImageTransferTest, APageThatAlwaysComesWithSurplusUsesUpItsRepeats) {
    // One hundred is more than the three requests allowed, so none of them gets a clean reply.
    FailPage(5, {Answer::WithSurplus}, 100);
    PageRunOptions options;
    options.maxRepeats = 2;
    const auto read = ReadWholeImage(device.client(), *target, options);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.kind(), FailureKind::Protocol);
    EXPECT_EQ(read.message(), "Регистратор не прочитан: страница 5, запросов: 3");
    EXPECT_EQ(read.failure().detail, "Прибор прислал лишние байты (страница 5): лишних байт: 5");
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 5), 3u);
    EXPECT_TRUE(TargetUntouched());
}

TEST_F(ImageTransferTest, APeerThatOnlySendsNoiseEndsTheReadInBoundedTime) {
    // Ready, then no page is answered and a byte comes every 500 ms: neither the drain after
    // a time-out nor the repeats wait for a quiet that never comes.
    device.plan = [this](const ParsedRequest& request, std::size_t earlier) {
        if (request.subCode != kReadPage)
            return Reaction{};
        // The noise starts with the first page request, once readiness has been answered, and
        // lasts 600 seconds, far longer than the read may take.
        if (earlier == 0)
            for (int i = 1; i <= 1200; ++i)
                device.NoiseAfter(Milliseconds{500 * i});
        return Reaction{Answer::Silent};
    };
    PageRunOptions options;
    options.maxRepeats = 1;
    // By default 250 ms without a byte count as quiet, and the gaps of 500 ms would satisfy that,
    // so the test sets a settle time of its own.
    options.timings.settleTime = kLateReplySettle;
    const auto start = device.clock().Now();
    const auto read = ReadWholeImage(device.client(), *target, options);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.kind(), FailureKind::Timeout);
    // Two time-outs of 1000 ms with a drain of at most 2000 ms between them make about 4000 ms,
    // well below this bound.
    EXPECT_LE(device.clock().Now() - start, Milliseconds{10000});
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 0), 3u); // readiness, then page 0 twice
    EXPECT_TRUE(TargetUntouched());
}

TEST_F(ImageTransferTest, AClosedConnectionEndsTheReadWithoutRepeats) {
    device.plan = [this](const ParsedRequest& request, std::size_t) {
        // The connection goes while page 3 is awaited. Repeating cannot help on a closed link, so
        // a single request is expected despite the repeats allowed by default.
        if (request.page == 3 && request.subCode == kReadPage)
            device.CloseAfter(Milliseconds{10});
        return request.page == 3 ? Reaction{Answer::Silent} : Reaction{};
    };
    const auto read = ReadWholeImage(device.client(), *target);
    EXPECT_EQ(read.kind(), FailureKind::Closed);
    EXPECT_EQ(read.message(), "Связь с прибором прервана (страница 3)");
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 3), 1u);
    EXPECT_TRUE(TargetUntouched());
}

TEST_F(ImageTransferTest, StoppingEndsTheReadBeforeTheNextRequestAndKeepsTheImage) {
    RunControl control = Recording();
    // The tenth report follows page 9, so the read stops before it asks for page 10. Ten pages
    // have been read by then, but the target stays as it was.
    control.stopRequested = [this] { return progress.size() >= 10; };
    const auto read = ReadWholeImage(device.client(), *target, {}, control);
    EXPECT_EQ(read.kind(), FailureKind::Cancelled);
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 9), 1u);
    EXPECT_EQ(device.RequestsOf(kFunctionRead, 10), 0u);
    EXPECT_TRUE(TargetUntouched());
}

TEST_F(ImageTransferTest, ADeviceThatIsNotReadyGetsNoPageRequest) {
    device.plan = [](const ParsedRequest&, std::size_t) { return Reaction{Answer::WrongAck}; };
    const auto read = ReadWholeImage(device.client(), *target);
    EXPECT_EQ(read.kind(), FailureKind::Protocol);
    EXPECT_EQ(read.message(), kDeviceNotReadyMessage);
    // Readiness is not repeated: one wrong acknowledgement ends the read.
    EXPECT_EQ(device.requests().size(), 1u);
    EXPECT_TRUE(TargetUntouched());
}

TEST_F(ImageTransferTest, ClearingWritesZeroPagesFromPage7AndKeepsTheSettings) {
    const auto zeros = std::make_unique<RecorderImage>();
    const auto before = device.image().bytes;
    // The run covers pages 7 to 745, which is 739 pages and as many requests; pages 0 to 6 stay as
    // they were.
    ASSERT_TRUE(WriteImagePages(device.client(), *zeros, 7, kPageCount - 7, {}, Recording()));

    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + 7 * kPageSize, device.image().bytes.begin()));
    EXPECT_TRUE(std::all_of(device.image().bytes.begin() + 7 * kPageSize,
                            device.image().bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(device.requests().size(), 739u);
    EXPECT_EQ(device.writes()[1].bytes.size(), 531u);
    // Index 528 is the first byte after the page's own data in the block.
    EXPECT_EQ(device.writes()[1].bytes[528], 0x9F);
    ASSERT_EQ(progress.size(), 739u);
    // The total is the number of pages in this run, not in the image.
    EXPECT_EQ(progress.back(), std::make_pair(std::size_t{739}, std::size_t{739}));
}

TEST_F(ImageTransferTest, AnUnacknowledgedPageIsSentAtMostOnePlusTheRepeatsTimes) {
    device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.page == 9 ? Reaction{Answer::WrongAck} : Reaction{};
    };
    PageRunOptions options;
    options.maxRepeats = 5;
    const auto written = WriteImagePages(device.client(), device.image(), 0, kPageCount, options);
    EXPECT_EQ(written.kind(), FailureKind::Protocol);
    EXPECT_EQ(written.message(), "Данные не записаны в прибор: страница 9, запросов: 6");
    EXPECT_EQ(device.RequestsOf(kFunctionWrite, 9), 6u);
    EXPECT_EQ(device.RequestsOf(kFunctionWrite, 10), 0u);

    // This run would need pages 700 to 746, but the last page is 745; a count of 46 would just
    // fit.
    EXPECT_EQ(WriteImagePages(device.client(), device.image(), 700, 47).kind(),
              FailureKind::InvalidInput);
}

} // namespace
} // namespace kovl
