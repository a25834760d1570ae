// The parameter editor's operations on the simulator's handler: block reads, writes read back
// (a refusal, silence and a wrong store named with the block), the limiter information with
// its pause, the clock read and set.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/block_operations.h"
#include "model/text_field.h"
#include "tests/device/device_images.h"
#include "tests/device/simulated_device.h"

namespace kovl {
namespace {

using test::SessionBench;

// Runs the parameter editor's operations one at a time against the simulated device, then checks
// the outcome handed to the callback and, for writes, what the device stored or which requests it
// logged. RunOne starts an operation and pumps the bench until that callback has filled the
// caller's optional. The optional is shared between the test, the callback and RunOne, so it must
// be empty before a run: a value left from an earlier one would end the wait at once. Faults are
// scripted through the device's plan, which chooses a reaction for each request.
template <class T>
std::optional<Outcome<T>> RunOne(SessionBench& bench, std::unique_ptr<device::Operation> operation,
                                 std::optional<Outcome<T>>& result) {
    // gtest's ASSERT macros need a function returning void, so a failed start or a timeout is only
    // recorded here and the test goes on.
    EXPECT_TRUE(bench.session.Start(std::move(operation)));
    EXPECT_TRUE(bench.RunUntil([&] { return result.has_value(); }));
    return result;
}

TEST(DeviceBlockOperations, ABlockWrittenIsReadBackAndTheSimulatorTakesIt) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    std::optional<Outcome<PageBytes>> read;
    RunOne(bench,
           device::MakeBlockRead(kNormalisationPage,
                                 [&](const Outcome<PageBytes>& done) { read = done; }),
           read);
    ASSERT_TRUE(read->ok());
    // The write takes a whole page, so the test changes a copy of what the device holds and leaves
    // the other bytes as they were.
    PageBytes page0 = read->value();
    // Byte 8 starts the nominal point of mode 1, sensor index 0. DeviceTestImage put 16000 there,
    // so reading 16421 afterwards proves that the write arrived.
    WriteI16(page0, 8, 16421);
    std::optional<Status> written;
    RunOne(bench,
           device::MakeBlockWrite(kNormalisationPage, page0, "Иванов",
                                  [&](const Status& done) { written = done; }),
           written);
    ASSERT_TRUE(written->ok()) << written->message();
    EXPECT_EQ(test::PointsIn(bench.device.image(), 1, 0).nominal, 16421);
    // Header, block, then the read-back of page 0.
    const auto& requests = bench.device.requests();
    // The earlier block read is in the log too, so the write is found by counting from the end.
    // The size is asserted first because size() - 2 is unsigned and would wrap.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].request.function, kFunctionWrite);
    EXPECT_EQ(requests[requests.size() - 2].request.subCode, kWriteNormalisation);
    EXPECT_EQ(requests.back().request.function, kFunctionRead);
    EXPECT_EQ(requests.back().request.page, 0);
}

TEST(DeviceBlockOperations, AFailedWriteNamesItsBlock) {
    // The three cases fail at different steps: a wrong acknowledgement, no reply at all, and a
    // write that only the comparison with the read-back exposes. The page number closes each text.
    const struct {
        Answer answer;
        const char* message;
    } cases[] = {
        {Answer::WrongAck, "Идентификационная информация не записана в прибор! Прибор не "
                           "подтвердил запись (страница 6)"},
        {Answer::Silent, "Идентификационная информация не записана в прибор! Прибор не ответил за "
                         "1000 мс (страница 6)"},
        {Answer::StoresWrongly, "Идентификационная информация не записана в прибор! Данные в "
                                "приборе отличаются от записанных (страница 6)"},
    };
    for (const auto& c : cases) {
        SessionBench bench(test::DeviceTestImage());
        bench.Connect();
        bench.device.plan = [&c](const ParsedRequest& request, std::size_t) {
            // Only writes are disturbed. Reads keep the default reaction, so with StoresWrongly
            // the read-back shows what the device really holds.
            return request.function == kFunctionWrite ? Reaction{c.answer} : Reaction{};
        };
        PageBytes page6{};
        std::copy_n(bench.device.image().page(6).begin(), kPageSize, page6.begin());
        std::optional<Status> written;
        RunOne(bench,
               device::MakeBlockWrite(kIdentificationPage, page6, "Иванов",
                                      [&](const Status& done) { written = done; }),
               written);
        ASSERT_FALSE(written->ok());
        EXPECT_EQ(written->message(), c.message);
    }
}

TEST(DeviceBlockOperations, TheLimiterInformationGoesAsTwoPagesASecondApart) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    LimiterInformationBytes text{};
    WriteTextField(text, 0, text.size(), "КОВЛ-02\r\nКран");
    std::optional<Status> written;
    RunOne(bench, device::MakeInformationWrite(text, [&](const Status& done) { written = done; }),
           written);
    ASSERT_TRUE(written->ok()) << written->message();
    const auto writes = bench.device.RequestsOf(kFunctionWrite);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].request.page, 22);
    EXPECT_EQ(writes[1].request.page, 23);
    // A lower bound, because the time between the two write requests may also include the first
    // page's own exchange.
    EXPECT_GE(writes[1].at - writes[0].at, kLimiterInformationPagePause);
    std::optional<Outcome<LimiterInformationBytes>> read;
    RunOne(bench, device::MakeInformationRead([&](const Outcome<LimiterInformationBytes>& done) {
               read = done;
           }),
           read);
    ASSERT_TRUE(read->ok());
    // The whole buffer is compared, so the bytes after the text have to survive the round trip as
    // well.
    EXPECT_EQ(read->value(), text);
}

TEST(DeviceBlockOperations, TheClockIsReadAndSetWithTheAdjustersName) {
    SessionBench bench(test::DeviceTestImage());
    bench.Connect();
    std::optional<Outcome<ClockDateTime>> read;
    RunOne(bench, device::MakeClockRead([&](const Outcome<ClockDateTime>& done) { read = done; }),
           read);
    ASSERT_TRUE(read->ok());
    EXPECT_EQ(read->value().year, 2024);
    EXPECT_EQ(read->value().minute, 41);
    std::optional<Status> set;
    RunOne(bench,
           device::MakeClockWrite({2030, 1, 6, 7, 8, 9}, 1, "Сидоров",
                                  [&](const Status& done) { set = done; }),
           set);
    ASSERT_TRUE(set->ok()) << set->message();
    // Without the reset RunOne would return at once with the 2024 reading, and the new time would
    // never be asked for.
    read.reset();
    RunOne(bench, device::MakeClockRead([&](const Outcome<ClockDateTime>& done) { read = done; }),
           read);
    EXPECT_EQ(read->value().year, 2030);
    EXPECT_EQ(read->value().hour, 7);

    bench.device.plan = [](const ParsedRequest& request, std::size_t) {
        return request.function == kFunctionWrite ? Reaction{Answer::WrongAck} : Reaction{};
    };
    set.reset();
    RunOne(bench,
           device::MakeClockWrite({2030, 1, 6, 7, 8, 9}, 1, "Сидоров",
                                  [&](const Status& done) { set = done; }),
           set);
    ASSERT_FALSE(set->ok());
    // rfind with position 0 can match only at the start, so 0 means that the message begins with
    // this text. What follows it is left open.
    EXPECT_EQ(set->message().rfind(device::kClockNotSetMessage, 0), 0u) << set->message();
}

} // namespace
} // namespace kovl
