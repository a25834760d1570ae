// The whole-image runs as session operations on the simulator's handler: the read with its
// pauses and its repeats (said in the progress), bounded; not ready; a cancel; in factory mode
// a file written and read back, a page stored wrongly caught.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/image_runs.h"
#include "device/session_texts.h"
#include "protocol/link_failures.h"
#include "tests/device/device_images.h"
#include "tests/device/simulated_device.h"

namespace kovl {
namespace {

using device::RunProgress;
using device::SharedImage;
using test::SessionBench;

// Drives whole-image reads and writes through the session and checks the final outcome, the
// progress reports and the requests the device logged. RunRecord gathers the first two: its sinks
// append each report and keep the outcome, and most tests pump the bench until that outcome is
// there. Faults come from the device's plan, which receives the request and how many like it came
// earlier, so a page can fail a set number of times and then succeed. Image comparisons use the
// device's own bytes or a freshly built test image.
struct RunRecord {
    std::vector<RunProgress> progress;
    std::optional<Outcome<SharedImage>> result;

    // Both callbacks capture this, so the record must stay at its address and outlive the run that
    // was given them.
    device::RunSinks Sinks() {
        return {[this](const RunProgress& value) { progress.push_back(value); },
                [this](const Outcome<SharedImage>& done) { result = done; }};
    }
    // Reports without a repeat text are ordinary progress and are left out. The order of arrival
    // is kept, so a test can compare the whole list.
    std::vector<std::string> Repeats() const {
        std::vector<std::string> texts;
        for (const RunProgress& value : progress)
            if (!value.repeat.empty())
                texts.push_back(value.repeat);
        return texts;
    }
};

// The sub-code is needed because the readiness request uses the same function code as a page read.
bool IsPageRead(const ParsedRequest& request, std::uint16_t page) {
    return request.function == kFunctionRead && request.subCode == kReadPage &&
           request.page == page;
}

TEST(DeviceImageRuns, TheWholeReadIsTheServedImageWithItsPauses) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    RunRecord run;
    ASSERT_TRUE(bench.session.Start(device::MakeWholeRead({}, run.Sinks())));
    // Checked before the bench is pumped: the session has to be taken as soon as Start returns,
    // not at the first exchange.
    EXPECT_TRUE(bench.session.panelLocked() || bench.session.busy());
    ASSERT_TRUE(bench.RunUntil([&] { return run.result.has_value(); }));
    ASSERT_TRUE(run.result->ok()) << run.result->message();
    // The readiness stamped the date of reading first: the image read is the one served.
    EXPECT_EQ(run.result->value()->bytes, bench.device.image().bytes);
    // A run without repeats gives exactly one report per page.
    ASSERT_EQ(run.progress.size(), kPageCount);
    EXPECT_EQ(run.progress.back().done, kPageCount);
    EXPECT_TRUE(run.Repeats().empty());

    const auto reads = bench.device.RequestsOf(kFunctionRead);
    // One readiness request comes first, then one read for each page.
    ASSERT_EQ(reads.size(), 1 + kPageCount);
    EXPECT_EQ(reads[0].request.subCode, kReadReadiness);
    // Exact equality works here, unlike a lower bound, because the stamps of successive requests
    // differ by just the pause.
    EXPECT_EQ(reads[1].at - reads[0].at, kPauseAfterReadiness);
    // reads[0] is the readiness and reads[1] is page 0, so entry i asks for page i - 1: reads[2]
    // is page 1. The loop starts at 2 because the first gap has its own, different pause.
    for (std::size_t i = 2; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].request.page, i - 1);
        ASSERT_EQ(reads[i].at - reads[i - 1].at, kPauseBetweenPages) << i;
    }
}

TEST(DeviceImageRuns, ARepeatIsSaidInTheProgressAndTheRunIsBounded) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    // Page 50 garbled twice, then proper; page 40 always garbled in the second run.
    bench.device.plan = [](const ParsedRequest& request, std::size_t earlier) {
        // earlier is 0 and 1 for the two garbled replies. The third request sees 2 and gets a
        // proper page, hence two repeat texts and three requests in all.
        return IsPageRead(request, 50) && earlier < 2 ? Reaction{Answer::Corrupted} : Reaction{};
    };
    RunRecord run;
    ASSERT_TRUE(bench.session.Start(device::MakeWholeRead({}, run.Sinks())));
    ASSERT_TRUE(bench.RunUntil([&] { return run.result.has_value(); }));
    ASSERT_TRUE(run.result->ok());
    EXPECT_EQ(run.Repeats(), (std::vector<std::string>{"Повтор страницы 50 (1 из 20)",
                                                       "Повтор страницы 50 (2 из 20)"}));
    EXPECT_EQ(bench.device.CountOf(kFunctionRead, kReadPage, 50), 3u);

    SessionBench second(test::DeviceTestImage());
    second.Connect();
    second.device.plan = [](const ParsedRequest& request, std::size_t) {
        return IsPageRead(request, 40) ? Reaction{Answer::Corrupted} : Reaction{};
    };
    PageRunOptions options;
    // The limit counts repeats, not requests: the first request plus two repeats gives the 3 named
    // in the message.
    options.maxRepeats = 2;
    RunRecord failing;
    ASSERT_TRUE(second.session.Start(device::MakeWholeRead(options, failing.Sinks())));
    ASSERT_TRUE(second.RunUntil([&] { return failing.result.has_value(); }));
    ASSERT_FALSE(failing.result->ok());
    EXPECT_EQ(failing.result->message(), "Регистратор не прочитан: страница 40, запросов: 3");
    EXPECT_EQ(failing.result->kind(), FailureKind::Checksum);
    EXPECT_EQ(second.device.CountOf(kFunctionRead, kReadPage, 40), 3u);
    // Page 41 was never asked for, so the run ends at the page that failed instead of skipping it.
    EXPECT_EQ(second.device.CountOf(kFunctionRead, kReadPage, 41), 0u);
    EXPECT_FALSE(second.session.linkLost()); // a garbled reply is an answer
}

// A byte that comes in the pause after a page, or just after the last one, would have shifted
// that page: it is asked for again (one repeat) once the line is quiet, and the image is whole.
TEST(DeviceImageRuns, APageFollowedByAStrayByteIsAskedForAgain) {
    // One page in the middle and the very last one, since no further page read follows the last to
    // bring the stray byte to light.
    for (const std::uint16_t page : {std::uint16_t{50}, std::uint16_t{kPageCount - 1}}) {
        SessionBench bench(test::DeviceTestImage());
        bench.Connect();
        const Milliseconds after = page == kPageCount - 1 ? Milliseconds{5} : Milliseconds{1};
        bench.device.plan = [page, after](const ParsedRequest& request, std::size_t earlier) {
            // Only the first reply to the page is followed by a stray byte. The repeat is answered
            // normally, so two reads and one repeat text are expected.
            return IsPageRead(request, page) && earlier == 0
                       ? Reaction{Answer::StrayAfter, after, 0, 0x0B}
                       : Reaction{};
        };
        RunRecord run;
        ASSERT_TRUE(bench.session.Start(device::MakeWholeRead({}, run.Sinks())));
        ASSERT_TRUE(bench.RunUntil([&] { return run.result.has_value(); }));
        ASSERT_TRUE(run.result->ok()) << page << ": " << run.result->message();
        EXPECT_EQ(run.result->value()->bytes, bench.device.image().bytes) << page;
        EXPECT_EQ(bench.device.CountOf(kFunctionRead, kReadPage, page), 2u) << page;
        EXPECT_EQ(run.Repeats(), std::vector<std::string>{device::PageRepeatText(page, 1, 20)})
            << page;
    }
}

TEST(DeviceImageRuns, ADeviceThatIsNotReadyIsToldSo) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        // Only the readiness is refused. Page reads would still be answered, so the zero count for
        // page 0 shows that the run stopped by itself.
        return request.subCode == kReadReadiness ? Reaction{Answer::WrongAck} : Reaction{};
    };
    RunRecord run;
    ASSERT_TRUE(bench.session.Start(device::MakeWholeRead({}, run.Sinks())));
    ASSERT_TRUE(bench.RunUntil([&] { return run.result.has_value(); }));
    EXPECT_EQ(run.result->message(), kDeviceNotReadyMessage);
    EXPECT_EQ(bench.device.CountOf(kFunctionRead, kReadPage, 0), 0u);
}

TEST(DeviceImageRuns, ACancelEndsTheRunAtTheNextPage) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    RunRecord run;
    auto id = bench.session.Start(device::MakeWholeRead({}, run.Sinks()));
    ASSERT_TRUE(id);
    // Without repeats there is one report per page, so 30 reports mean that pages 0 to 29 are done
    // and the cancel falls in the middle of the run.
    ASSERT_TRUE(bench.RunUntil([&] { return run.progress.size() >= 30; }));
    bench.session.Cancel(id.value());
    // A fixed time instead of a wait for the result: the run must have reported its end and freed
    // the session within these 100 ms.
    bench.RunFor(Milliseconds{100});
    ASSERT_TRUE(run.result.has_value());
    EXPECT_EQ(run.result->message(), kOperationCancelledMessage);
    // Page 40 leaves some room after page 29, so the test does not depend on exactly which page
    // was under way at the cancel.
    EXPECT_LT(bench.device.CountOf(kFunctionRead, kReadPage, 40), 1u);
    EXPECT_FALSE(bench.session.busy());
}

TEST(DeviceImageRuns, AFileIsWrittenAndEveryPageReadBack) {
    auto served = test::DeviceTestImage();
    // The device starts from a default-constructed image, not the test image, so the match at the
    // end has to come from the write.
    SessionBench bench(std::make_unique<RecorderImage>());
    bench.Connect();
    auto file = std::make_shared<RecorderImage>(*served);
    RunRecord run;
    ASSERT_TRUE(bench.session.Start(device::MakeImageWrite(file, 0, kPageCount, {}, run.Sinks())));
    ASSERT_TRUE(bench.RunUntil([&] { return run.result.has_value(); }));
    ASSERT_TRUE(run.result->ok()) << run.result->message();
    EXPECT_EQ(bench.device.image().bytes, served->bytes);
    // A sample of pages: each must be written once and read back once, with no repeats.
    for (const std::uint16_t page : {std::uint16_t{0}, std::uint16_t{6}, std::uint16_t{745}}) {
        EXPECT_EQ(bench.device.CountOf(kFunctionWrite, kWritePage, page), 1u);
        EXPECT_EQ(bench.device.CountOf(kFunctionRead, kReadPage, page), 1u);
    }
    // The read-back has its own reports, marked verifying. One of them must reach the full page
    // count, wherever it stands in the list.
    bool verified = false;
    for (const RunProgress& value : run.progress)
        verified = verified || (value.verifying && value.done == kPageCount);
    EXPECT_TRUE(verified);
}

TEST(DeviceImageRuns, APageStoredWronglyIsCaughtAndClearingLeavesPages0To6) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        // The store to page 123 goes wrong without a refusal, so the run can notice it only by
        // comparing the page read back.
        return request.function == kFunctionWrite && request.page == 123
                   ? Reaction{Answer::StoresWrongly}
                   : Reaction{};
    };
    auto zeros = std::make_shared<RecorderImage>();
    RunRecord run;
    // The arguments are the first page and a count: starting at 7 with kPageCount - 7 pages covers
    // the rest of the image and leaves pages 0 to 6 out.
    ASSERT_TRUE(
        bench.session.Start(device::MakeImageWrite(zeros, 7, kPageCount - 7, {}, run.Sinks())));
    ASSERT_TRUE(bench.RunUntil([&] { return run.result.has_value(); }));
    ASSERT_FALSE(run.result->ok());
    EXPECT_EQ(run.result->kind(), FailureKind::Verify);
    EXPECT_EQ(run.result->message(), "Данные в приборе отличаются от записанных (страница 123)");
    EXPECT_EQ(bench.device.CountOf(kFunctionWrite, kWritePage, 6), 0u);
    // Page 745 was written although page 123 had already been stored wrongly: the comparison comes
    // after the writing, not page by page.
    EXPECT_EQ(bench.device.CountOf(kFunctionWrite, kWritePage, 745), 1u);
    // DeviceTestImage is built again to give the contents from before the run, against which the
    // seven untouched pages are compared.
    const auto original = test::DeviceTestImage();
    for (std::size_t page = 0; page < 7; ++page)
        EXPECT_TRUE(std::equal(original->page(page).begin(), original->page(page).end(),
                               bench.device.image().page(page).begin()));
}

} // namespace
} // namespace kovl
