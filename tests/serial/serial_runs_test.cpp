// The reading-device runs over a real serial link to psi-emu on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <memory>

#include "protocol/qt/serial_port_enumeration.h"
#include "protocol/qt/serial_reading_device.h"
#include "protocol/reading_device_texts.h"
#include "protocol/request_frames.h"
#include "tests/serial/emulator_process.h"
#include "tests/serial/pseudo_terminal.h"
#include "tests/serial/psi_fixture.h"

namespace kovl::test {
namespace {

// Runs page reads and writes against an emulator process and compares what ends up in memory, in
// the file the emulator saves and in its log with what was sent. Most tests make an image with
// SampleFile, start the emulator on it, hand its port to the run functions and read the log or
// saved image only after stopping it. The runs share one in-progress state, so a run that failed
// to release it would turn the next one into Busy. The fixture fills the target image with 0x5A,
// which lets TargetUntouched show that a failed run stored nothing.
class SerialRunsTest : public PsiTest {
  protected:
    SerialRunsTest() { target->bytes.fill(0x5A); }
    bool TargetUntouched() const {
        return std::all_of(target->bytes.begin(), target->bytes.end(),
                           [](std::uint8_t b) { return b == 0x5A; });
    }
    std::unique_ptr<RecorderImage> target = std::make_unique<RecorderImage>();
};

// The run, the timer and the progress reports share one thread, so ticks can only grow if the read
// call processes events while it waits for pages.
TEST_F(SerialRunsTest, AReadRunKeepsTheEventLoopTurningAndReportsEveryPage) {
    const auto served = SampleFile("served.bbu", 4);
    // Slow enough that the run lasts many timer periods, fast enough for the time-out.
    EmulatorProcess emulator({served.string(), "--slow-ms", "2"});
    ASSERT_TRUE(emulator.running());

    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    // The lambda refers to a local counter; the timer is declared after that counter and so
    // destroyed before it.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();

    std::size_t reports = 0;
    bool busyMeanwhile = false;
    RunControl control;
    // The counter is raised before the comparison, so the first report must say 1 and a skipped or
    // repeated page breaks the equality.
    control.progress = [&](std::size_t done, std::size_t total) {
        ++reports;
        EXPECT_EQ(done, reports);
        EXPECT_EQ(total, kPageCount);
        if (done == 10) {
            // A window timer that tried to start a second run gets nothing out of the line.
            RecorderImage other;
            // The nested call is made from inside the outer run's callback. The flag is looked at
            // after the refusal, which shows that a refused run does not clear the state of the
            // run it collided with.
            busyMeanwhile =
                ReadImageThroughReadingDevice(emulator.port(), other).kind() == FailureKind::Busy &&
                ReadingDeviceRunInProgress();
        }
    };
    ASSERT_TRUE(ReadImageThroughReadingDevice(emulator.port(), *target, control));
    EXPECT_EQ(target->bytes, ReadImageFile(served)->bytes);
    EXPECT_EQ(reports, kPageCount);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(ReadingDeviceRunInProgress());
    // A 5 ms timer could fire close to 300 times in that span, so 20 leaves room for a loaded
    // machine and still fails if the run blocks the loop.
    EXPECT_GT(ticks, 20); // 746 pages at 2 ms take at least 1.5 s
}

// Each case spoils one page of a read, then writes page 1 through the same emulator to show that
// the failed run left the port usable.
TEST_F(SerialRunsTest, AShortOrMissingPageFailsTheRunKeepsTheImageAndFreesThePort) {
    const auto served = SampleFile("served.bbu", 5);
    // Page 745 is the last one, so that case fails after 745 good pages and still must not touch
    // the image. The 900 ms answer comes after the 500 ms limit and therefore counts as 0 bytes
    // received, just like silence.
    const struct {
        const char* name;
        std::vector<std::string> faults;
        std::size_t page;
        const char* detail;
    } cases[] = {
        {"short", {"--short-page", "17"}, 17, "получено 300 из 528 байт"},
        {"silent",
         {"--no-answer", "read", "--no-answer-page", "745"},
         745,
         "получено 0 из 528 байт"},
        {"late", {"--slow-ms", "900", "--slow-page", "0"}, 0, "получено 0 из 528 байт"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{served.string()};
        arguments.insert(arguments.end(), c.faults.begin(), c.faults.end());
        EmulatorProcess emulator(arguments);
        ASSERT_TRUE(emulator.running()) << c.name;
        const Status run = ReadImageThroughReadingDevice(emulator.port(), *target);
        ASSERT_FALSE(run) << c.name;
        EXPECT_EQ(run.kind(), FailureKind::Timeout) << c.name;
        EXPECT_EQ(run.message(),
                  "Прибор не ответил за 500 мс (страница " + std::to_string(c.page) + ")");
        EXPECT_EQ(run.failure().detail, c.detail) << c.name;
        // The target is shared by the cases and never refilled, so each case depends on the ones
        // before it having left the filler intact.
        EXPECT_TRUE(TargetUntouched()) << c.name;
        // The port was closed: the next run opens it again.
        const Status again =
            WritePagesThroughReadingDevice(emulator.port(), target->all(), kPageSize, 1);
        EXPECT_TRUE(again) << c.name << ": " << (again ? "" : again.message());
    }
}

TEST_F(SerialRunsTest, AWriteRunWaitsForEachAnswerAndTheDeviceStoresThePages) {
    const auto served = SampleFile("served.bbu", 6);
    const auto written = ReadImageFile(SampleFile("written.bbu", 7));
    const auto saved = Scratch("saved.bbu");
    const auto log = Scratch("log.txt");
    // The 60 ms delay for each page gives a writer that does not wait the chance to send its next
    // header too soon, which the log would note.
    EmulatorProcess emulator(
        {served.string(), "--slow-ms", "60", "--save", saved.string(), "--log", log.string()});
    ASSERT_TRUE(emulator.running());
    ASSERT_TRUE(
        WritePagesThroughReadingDevice(emulator.port(), written->all(), 0, kWriteBackPageCount));
    // The saved image and the log are opened only after the process has ended with code 0, so
    // neither is read half written.
    ASSERT_EQ(emulator.Stop(), 0);

    const auto stored = ReadImageFile(saved);
    ASSERT_NE(stored, nullptr);
    const auto original = ReadImageFile(served);
    // Eight pages of 528 bytes are the first 4224 bytes; these must come from the written image,
    // and everything after them from the served one.
    EXPECT_TRUE(std::equal(written->bytes.begin(), written->bytes.begin() + 8 * kPageSize,
                           stored->bytes.begin()));
    EXPECT_TRUE(std::equal(original->bytes.begin() + 8 * kPageSize, original->bytes.end(),
                           stored->bytes.begin() + 8 * kPageSize));
    // The eight pages written, then read back.
    const auto headers = ReadEmulatorLog(log);
    // With eight pages this is 16 headers: indexes 0 to 7 are the writes and 8 to 15 the reads of
    // the same pages, so no read comes between two writes.
    ASSERT_EQ(headers.size(), 2 * kWriteBackPageCount);
    for (std::size_t page = 0; page < kWriteBackPageCount; ++page) {
        EXPECT_EQ(headers[page].bytes,
                  BuildReadingDeviceHeader(kFunctionWrite, static_cast<std::uint16_t>(page), 0));
        EXPECT_EQ(headers[page].note, "") << page; // never "early"
        EXPECT_EQ(headers[kWriteBackPageCount + page].bytes,
                  BuildReadingDeviceHeader(kFunctionRead, static_cast<std::uint16_t>(page), 0));
    }
}

TEST_F(SerialRunsTest, AWriteBackHoldsThePortFromBeforeItsQuestionsToItsLastPage) {
    const auto served = SampleFile("served.bbu", 8);
    const auto log = Scratch("log.txt");
    EmulatorProcess emulator({served.string(), "--log", log.string()});
    ASSERT_TRUE(emulator.running());
    // Discovery has to let go of the port before it returns, because the same path is opened again
    // just below.
    const ReadingDeviceDiscovery discovery = DiscoverReadingDeviceOnThisSystem(emulator.port());
    ASSERT_EQ(discovery.ports, std::vector<std::string>{emulator.port()});
    ASSERT_TRUE(discovery.identified());
    {
        // The enclosing block sets how long the port is held: the run state is released when this
        // object is destroyed at the closing brace.
        auto port = ReadingDevicePort::Open(discovery.ports.front());
        ASSERT_TRUE(port) << (port ? "" : port.message());
        EXPECT_TRUE(ReadingDeviceRunInProgress());
        // Meanwhile (the identification dialog is up) no run gets a port.
        EXPECT_EQ(ReadImageThroughReadingDevice(emulator.port(), *target).kind(),
                  FailureKind::Busy);
        EXPECT_EQ(ReadingDevicePort::Open(emulator.port()).kind(), FailureKind::Busy);
        // Writing works while new runs are refused because it goes through the port already held
        // instead of opening one.
        ASSERT_TRUE(port.value()->WritePages(target->all(), 0, kWriteBackPageCount));
    }
    EXPECT_FALSE(ReadingDeviceRunInProgress());
    emulator.Stop();
    // That is 16 headers, so neither the discovery nor the two refused attempts added a header to
    // the log.
    EXPECT_EQ(ReadEmulatorLog(log).size(), 2 * kWriteBackPageCount); // written, read back
}

// The link is used directly here because the test needs headers with wrong fields, sent one at a
// time.
TEST_F(SerialRunsTest, TheEmulatorChecksEachHeaderBeforeItServesAPage) {
    const auto served = SampleFile("served.bbu", 9);
    const auto log = Scratch("log.txt");
    EmulatorProcess emulator({served.string(), "--log", log.string()});
    ASSERT_TRUE(emulator.running());
    auto link = SerialLink::Open(emulator.port());
    ASSERT_TRUE(link);
    std::vector<std::uint8_t> page(kPageSize);
    // Numbers are sent low byte first: EA 02 is 0x02EA, or 746, one past the last page, and 11 02
    // is 0x0211, or 529, one more than the page size. Each header has a single wrong field.
    const std::vector<std::vector<std::uint8_t>> refused = {
        {0x0B, 0x01, 0xEA, 0x02, 0x00, 0x00, 0x10, 0x02, 0xFF, 0x00}, // page 746
        {0x0C, 0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x02, 0xFF, 0x00}, // address
        {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0xFF, 0x00}, // length 529
    };
    for (const auto& header : refused) {
        ASSERT_TRUE(link.value()->Write(header));
        // A refused header gets no error answer, so running into the time-out is the expected
        // outcome.
        EXPECT_EQ(link.value()->ReadExactly(page, Milliseconds{200}).kind(), FailureKind::Timeout);
    }
    // Page 745 is the highest valid number, next to the refused 746. Its answer also shows that
    // the emulator still finds the start of a header after three refusals.
    ASSERT_TRUE(link.value()->Write(BuildReadingDeviceHeader(kFunctionRead, 745, 0)));
    ASSERT_TRUE(link.value()->ReadExactly(page, Milliseconds{1000}));
    EXPECT_TRUE(std::equal(page.begin(), page.end(), ReadImageFile(served)->page(745).begin()));
    link.value()->Close();
    emulator.Stop();
    const auto headers = ReadEmulatorLog(log);
    // The count is asserted first because the checks below index up to entry 3.
    ASSERT_EQ(headers.size(), 4u);
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(headers[i].note, "bad-header") << i;
    EXPECT_EQ(headers[3].note, "");
}

TEST_F(SerialRunsTest, APortThatCannotBeOpenedIsReportedWithTheUsersMessage) {
    // The first path does not exist; the second exists but is no terminal. Both must give the same
    // failure, and the first must leave no run in progress or the second would report Busy.
    for (const std::string port : {"/dev/kovl-no-such-port", "/dev/null"}) {
        const Status run = ReadImageThroughReadingDevice(port, *target);
        ASSERT_FALSE(run) << port;
        EXPECT_EQ(run.kind(), FailureKind::NoDevice) << port;
        EXPECT_EQ(run.message(), kPortOpenFailedMessage) << port;
        EXPECT_FALSE(ReadingDeviceRunInProgress());
    }
    EXPECT_TRUE(TargetUntouched());
}

TEST_F(SerialRunsTest, APseudoTerminalOpensWhateverItMakesOfTheLineSettings) {
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    // A rate no line can have stands for the settings a pseudo-terminal may refuse.
    for (const qint32 baud : {500000, -1}) {
        SerialLinkSettings settings;
        settings.baudRate = baud;
        auto link = SerialLink::Open(terminal.slavePath(), settings);
        ASSERT_TRUE(link) << baud << ": " << (link ? "" : link.failure().detail);
        EXPECT_TRUE(link.value()->isPseudoTerminal());
        // Opening succeeds for both rates and only this flag tells them apart: true for 500000,
        // false for -1. The bytes sent afterwards must arrive in either case.
        EXPECT_EQ(link.value()->lineSettingsApplied(), baud > 0);
        const std::vector<std::uint8_t> hello{0x0B, 0x01};
        ASSERT_TRUE(link.value()->Write(hello));
        EXPECT_EQ(terminal.ReadFromSlave(2, Milliseconds{1000}), hello);
    }
}

} // namespace
} // namespace kovl::test
