#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "protocol/reading_device_runs.h"
#include "protocol/request_frames.h"
#include "tests/protocol/scripted_reading_device.h"

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Progress = std::vector<std::pair<std::size_t, std::size_t>>;

class ReadingDeviceRunsTest : public testing::Test {
  protected:
    // Neighbouring pages start with different values, 0 for page 0 and 13 for page 1, so a page
    // stored in its neighbour's place shows up in the comparison.
    ReadingDeviceRunsTest() {
        for (std::size_t page = 0; page < kPageCount; ++page)
            for (std::size_t i = 0; i < kPageSize; ++i)
                device.image().page(page)[i] = static_cast<std::uint8_t>(page * 13 + i);
        target->bytes.fill(0x5A);
    }
    // The callback keeps a pointer to the fixture and appends to its progress list, so the control
    // must not outlive the test.
    RunControl Recording() {
        RunControl control;
        control.progress = [this](std::size_t done, std::size_t total) {
            progress.emplace_back(done, total);
        };
        return control;
    }
    bool TargetUntouched() const {
        return std::all_of(target->bytes.begin(), target->bytes.end(),
                           [](std::uint8_t b) { return b == 0x5A; });
    }

    ScriptedReadingDevice device;
    std::unique_ptr<RecorderImage> target = std::make_unique<RecorderImage>();
    Progress progress;
};

TEST_F(ReadingDeviceRunsTest, AReadRunAsksForEveryPageInOrderWithItsHeader) {
    ASSERT_TRUE(ReadingDeviceReadRun(device.host(), *target, Recording()));
    EXPECT_EQ(target->bytes, device.image().bytes);

    const auto& headers = device.headers();
    ASSERT_EQ(headers.size(), kPageCount);
    for (std::size_t page = 0; page < kPageCount; ++page)
        EXPECT_EQ(headers[page].bytes,
                  BuildReadingDeviceHeader(kFunctionRead, static_cast<std::uint16_t>(page), 0));
    // Page 300 is 0x012C, sent as 2C 01. This literal checks the header independently of the
    // builder used in the loop above.
    EXPECT_EQ(headers[300].bytes,
              (ReadingDeviceHeader{0x0B, 0x01, 0x2C, 0x01, 0x00, 0x00, 0x10, 0x02, 0xFF, 0x00}));
    ASSERT_EQ(progress.size(), kPageCount);
    // Progress is reported after a page is done, so the first report says 1 and the last equals
    // the total.
    EXPECT_EQ(progress.front(), std::make_pair(std::size_t{1}, kPageCount));
    EXPECT_EQ(progress.back(), std::make_pair(kPageCount, kPageCount));
}

TEST_F(ReadingDeviceRunsTest, APageThatDoesNotComeWholeFailsTheRunAndKeepsTheImage) {
    const struct {
        const char* name;
        std::size_t page;
        Reaction reaction;
        const char* detail;
    } cases[] = {
        {"short", 17, {Answer::Short, Milliseconds{0}, 300}, "получено 300 из 528 байт"},
        {"none", 0, {Answer::Silent}, "получено 0 из 528 байт"},
        {"late", 745, {Answer::Late, Milliseconds{600}}, "получено 0 из 528 байт"},
    };
    for (const auto& c : cases) {
        // Each case gets its own device, so the header count starts at zero; the target is shared,
        // because every case must leave it untouched.
        ScriptedReadingDevice fresh;
        fresh.plan = [&](std::uint8_t, std::size_t page) {
            return page == c.page ? c.reaction : Reaction{};
        };
        const auto run = ReadingDeviceReadRun(fresh.host(), *target);
        ASSERT_FALSE(run) << c.name;
        EXPECT_EQ(run.kind(), FailureKind::Timeout) << c.name;
        EXPECT_EQ(run.message(),
                  "Прибор не ответил за 500 мс (страница " + std::to_string(c.page) + ")");
        EXPECT_EQ(run.failure().detail, c.detail) << c.name;
        // The run stops at the failing page without asking again: failure on page 17 leaves 18
        // headers, for pages 0 to 17.
        EXPECT_EQ(fresh.headers().size(), c.page + 1) << c.name;
        EXPECT_TRUE(TargetUntouched()) << c.name;
    }
}

TEST_F(ReadingDeviceRunsTest, APageWithinItsTimeOutCounts) {
    device.plan = [](std::uint8_t, std::size_t page) {
        return page == 3 ? Reaction{Answer::Late, Milliseconds{450}} : Reaction{};
    };
    ASSERT_TRUE(ReadingDeviceReadRun(device.host(), *target));
    EXPECT_EQ(target->bytes, device.image().bytes);
    EXPECT_EQ(device.headers().size(), kPageCount);
}

TEST_F(ReadingDeviceRunsTest, APageWithBytesAfterItIsAskedForAgainOnceTheLineIsQuiet) {
    // Surplus with the page, or a stray byte 30 ms after page 50 that page 51 takes in front
    // (its own last byte then left over), or a byte within the window after the last page.
    const struct {
        const char* name;
        std::size_t page;     // whose reply is followed by the stray
        std::size_t suspect;  // the page asked for again
        Milliseconds strayAt; // after that reply; the next one waits until then
    } cases[] = {
        {"surplus with the page", 4, 4, Milliseconds{-1}},
        {"a stray byte taken by the next page", 50, 51, Milliseconds{30}},
        {"a stray byte just after the last page", 745, 745, Milliseconds{15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedReadingDevice fresh;
        fresh.image().bytes = device.image().bytes;
        bool strayed = false;
        fresh.plan = [&](std::uint8_t, std::size_t page) {
            if (c.strayAt < Milliseconds{0})
                return page == c.page && !strayed ? (strayed = true, Reaction{Answer::WithSurplus})
                                                  : Reaction{};
            if (page == c.page && !strayed) {
                strayed = true;
                fresh.StrayAfterNextReply(c.strayAt);
            }
            return Reaction{};
        };
        ASSERT_TRUE(ReadingDeviceReadRun(fresh.host(), *target)) << c.name;
        EXPECT_EQ(target->bytes, fresh.image().bytes);
        const auto& headers = fresh.headers();
        ASSERT_EQ(headers.size(), kPageCount + 1);
        EXPECT_EQ(headers[c.suspect + 1].page(), c.suspect);
        // Asked again only after 50 ms of quiet.
        EXPECT_GE(headers[c.suspect + 1].at - headers[c.suspect].at, Milliseconds{50});
    }
}

TEST_F(ReadingDeviceRunsTest, APageThatKeepsComingWithSurplusFailsTheRunAfterThreeRepeats) {
    device.plan = [](std::uint8_t, std::size_t page) {
        return page == 17 ? Reaction{Answer::WithSurplus} : Reaction{};
    };
    const auto run = ReadingDeviceReadRun(device.host(), *target, Recording());
    ASSERT_FALSE(run);
    EXPECT_EQ(run.kind(), FailureKind::Protocol);
    EXPECT_EQ(run.message(), "Прибор прислал лишние байты (страница 17)");
    EXPECT_EQ(run.failure().detail, "лишних байт: 5, запросов: 4");
    EXPECT_EQ(device.headers().size(), 17u + 4u);
    EXPECT_EQ(progress.size(), 17u);
    EXPECT_TRUE(TargetUntouched());
}

TEST_F(ReadingDeviceRunsTest, AWriteRunSendsEachHeaderOnlyAfterTheAnswerToThePreviousPage) {
    // The 120 ms delay makes the order visible: a header sent without waiting would carry a time
    // before the previous answer's arrival.
    device.plan = [](std::uint8_t function, std::size_t) {
        return function == kFunctionWrite ? Reaction{Answer::Late, Milliseconds{120}} : Reaction{};
    };
    const auto source = std::make_unique<RecorderImage>();
    for (std::size_t i = 0; i < 8 * kPageSize; ++i)
        source->bytes[i] = static_cast<std::uint8_t>(i * 7);

    ASSERT_TRUE(ReadingDeviceWriteRun(device.host(), source->all(), 0, 8, Recording()));
    const auto& headers = device.headers();
    ASSERT_EQ(headers.size(), 8u);
    ASSERT_EQ(device.answersSent().size(), 8u);
    for (std::size_t page = 0; page < 8; ++page) {
        EXPECT_EQ(headers[page].bytes,
                  BuildReadingDeviceHeader(kFunctionWrite, static_cast<std::uint16_t>(page), 0));
        if (page > 0) {
            EXPECT_GE(headers[page].at, device.answersSent()[page - 1]) << page;
        }
    }
    EXPECT_TRUE(std::equal(source->bytes.begin(), source->bytes.begin() + 8 * kPageSize,
                           device.image().bytes.begin()));
    ASSERT_EQ(progress.size(), 8u);
    EXPECT_EQ(progress.back(), std::make_pair(std::size_t{8}, std::size_t{8}));
}

TEST_F(ReadingDeviceRunsTest, AWriteWhoseAnswerDoesNotComeFailsNamingThePage) {
    device.plan = [](std::uint8_t function, std::size_t page) {
        return function == kFunctionWrite && page == 3 ? Reaction{Answer::Silent} : Reaction{};
    };
    const auto run = ReadingDeviceWriteRun(device.host(), device.image().all(), 0, 8);
    EXPECT_EQ(run.kind(), FailureKind::Timeout);
    EXPECT_EQ(run.message(), "Прибор не ответил за 500 мс (страница 3)");
    EXPECT_EQ(run.failure().detail, "получено 0 из 6 байт");
    // Pages 0 to 2 were answered and page 3 was not, so four headers went out and none followed
    // the timeout.
    EXPECT_EQ(device.headers().size(), 4u);
}

TEST_F(ReadingDeviceRunsTest, AWriteRunFromAnotherOffsetCarriesItInEveryHeader) {
    // The offset 2 * 528 = 1056 is 0x0420, sent as 20 04. It stays the same in both headers while
    // the page number goes from 2 to 3.
    ASSERT_TRUE(ReadingDeviceWriteRun(device.host(), target->all(), 2 * kPageSize, 2));
    ASSERT_EQ(device.headers().size(), 2u);
    EXPECT_EQ(device.headers()[0].bytes,
              (ReadingDeviceHeader{0x0B, 0x02, 0x02, 0x00, 0x20, 0x04, 0x10, 0x02, 0xFF, 0x00}));
    EXPECT_EQ(device.headers()[1].bytes,
              (ReadingDeviceHeader{0x0B, 0x02, 0x03, 0x00, 0x20, 0x04, 0x10, 0x02, 0xFF, 0x00}));
    // The fixture's pattern put 39 here (3 * 13), so 0x5A proves that page 3 was overwritten from
    // the source.
    EXPECT_EQ(device.image().page(3)[0], 0x5A);
}

// An offset must be a multiple of the page size, and the range must fit both the buffer and the
// recorder. Offset 9 pages fails on an eight-page buffer even with zero pages to write, and 740 +
// 7 pages would run past the last page, 745.
TEST_F(ReadingDeviceRunsTest, AWriteRunRefusesARangeOutsideTheImage) {
    const Bytes eightPages(8 * kPageSize, 0);
    const struct {
        const char* name;
        ConstBytes image;
        std::size_t offset;
        std::size_t pages;
    } cases[] = {
        {"offset inside a page", target->all(), 100, 1},
        {"beyond the buffer", eightPages, 0, 9},
        {"offset beyond the buffer", eightPages, 9 * kPageSize, 0},
        {"beyond the recorder", target->all(), 740 * kPageSize, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadingDeviceWriteRun(device.host(), c.image, c.offset, c.pages).kind(),
                  FailureKind::InvalidInput)
            << c.name;
    }
    // The range is checked before anything is sent, so a refused run leaves the device as it was.
    EXPECT_TRUE(device.headers().empty());
}

TEST_F(ReadingDeviceRunsTest, ARunOnALinkThatIsInAnExchangeSendsNothing) {
    // The guard holds the link until the test ends, so both runs find it taken and return Busy
    // rather than wait.
    ExchangeGuard held(device.host());
    EXPECT_EQ(ReadingDeviceReadRun(device.host(), *target).kind(), FailureKind::Busy);
    EXPECT_EQ(ReadingDeviceWriteRun(device.host(), target->all(), 0, 8).kind(), FailureKind::Busy);
    EXPECT_TRUE(device.headers().empty());
}

TEST_F(ReadingDeviceRunsTest, StoppingEndsTheRunAndKeepsTheImage) {
    RunControl control = Recording();
    // The list grows by one per finished page, so the request becomes true after the fifth. That
    // page completes and the sixth header isn't sent.
    control.stopRequested = [this] { return progress.size() == 5; };
    EXPECT_EQ(ReadingDeviceReadRun(device.host(), *target, control).kind(), FailureKind::Cancelled);
    EXPECT_EQ(device.headers().size(), 5u);
    EXPECT_TRUE(TargetUntouched());
}

} // namespace
} // namespace kovl
