/*
 * Runs the short commands against a scripted device that records what is written to it and answers
 * as its plan says. Each test sends a command through the device's client, then compares the
 * recorded bytes with the frame expected and the outcome with the failure kind. Commands that
 * expect an acknowledgement fail with Protocol when it is wrong, a garbled clock record fails with
 * Checksum, and silence ends in Timeout. A status reply is the exception: it is returned even when
 * its CRC is wrong, and the caller decides.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/command_exchanges.h"
#include "protocol/reply_checks.h"
#include "tests/protocol/scripted_wifi_device.h"

namespace kovl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Replaces the device's plan in the middle of a test; the log of writes goes on. The reaction is
// captured by value because the plan is used after this function has returned.
void Always(Reaction reaction, ScriptedWifiDevice& device) {
    device.plan = [=](const ParsedRequest&, std::size_t) { return reaction; };
}

TEST(CommandExchanges, ReadinessNeedsTheAcknowledgement) {
    const struct {
        const char* name;
        Reaction reaction;
        bool ready;
        // Not looked at when the device is ready, so the Other in the first case only fills the
        // place.
        FailureKind kind;
    } cases[] = {
        {"acknowledged", {}, true, FailureKind::Other},
        {"refused", {Answer::WrongAck}, false, FailureKind::Protocol},
        {"silent", {Answer::Silent}, false, FailureKind::Timeout},
    };
    for (const auto& c : cases) {
        ScriptedWifiDevice device;
        Always(c.reaction, device);
        const auto ready = CheckReadiness(device.client());
        ASSERT_EQ(ready.ok(), c.ready) << c.name;
        ASSERT_EQ(device.writes().size(), 1u);
        // The request is spelled out byte by byte here, so a change in the frame builder cannot
        // pass unnoticed.
        EXPECT_EQ(device.writes()[0].bytes,
                  (Bytes{0x0B, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xA4, 0x0D, 0x0A}));
        if (c.ready)
            continue;
        EXPECT_EQ(ready.kind(), c.kind) << c.name;
        // Only a refusal has this fixed message; silence is reported as a time-out.
        if (c.kind == FailureKind::Protocol) {
            EXPECT_EQ(ready.message(), "Прибор не готов! Повторите действие позже.");
        }
    }
}

TEST(CommandExchanges, ClockReadDecodesTheRecordAndChecksItsCrc) {
    ScriptedWifiDevice device;
    // 29 February 2024, 14:30:05, in record order with the seconds first.
    device.clockRecord = {5, 30, 14, 29, 2, 24, 5};
    const auto clock = ReadClock(device.client());
    ASSERT_TRUE(clock) << clock.message();
    EXPECT_EQ(clock.value().year, 2024);
    EXPECT_EQ(clock.value().month, 2);
    EXPECT_EQ(clock.value().day, 29);
    EXPECT_EQ(clock.value().hour, 14);
    EXPECT_EQ(clock.value().minute, 30);
    EXPECT_EQ(clock.value().second, 5);
    const auto request = ReadClockRequest();
    EXPECT_EQ(device.writes()[0].bytes, Bytes(request.begin(), request.end()));

    Always({Answer::Corrupted}, device);
    const auto garbled = ReadClock(device.client());
    EXPECT_EQ(garbled.kind(), FailureKind::Checksum);
    // Rebuilds the reply as the device garbled it, with the lowest bit of the first byte flipped
    // (5 becomes 4). The failure detail must then show the same pair of CRCs, received and
    // calculated, as a check of these bytes.
    const auto reply = ClockReply(device.clockRecord);
    Bytes changed(reply.begin(), reply.end());
    changed[0] ^= 0x01;
    EXPECT_EQ(garbled.failure().detail, CrcPairText(CheckReplyCrc(changed)));
}

TEST(CommandExchanges, ClockWriteCarriesRecordAndNameWithItsPauses) {
    ScriptedWifiDevice device;
    const ClockDateTime moment{2000, 1, 2, 3, 4, 5};
    ASSERT_TRUE(WriteClock(device.client(), moment, 1, "Наладчик"));
    ASSERT_EQ(device.writes().size(), 2u);
    const auto header = WriteClockRequest();
    EXPECT_EQ(device.writes()[0].bytes, Bytes(header.begin(), header.end()));
    const auto payload = EncodeClockWrite(moment, 1, "Наладчик");
    // The payload does not travel bare: BuildDataBlock wraps it, and it goes out as a second write
    // 3 ms after the header.
    EXPECT_EQ(device.writes()[1].bytes, BuildDataBlock(payload));
    EXPECT_EQ(device.writes()[1].at - device.writes()[0].at, Milliseconds{3});
    // The device has taken over the written record. The year 2000 is stored as 0, and the weekday
    // 1 comes last.
    EXPECT_EQ(device.clockRecord, (ClockRecordBytes{5, 4, 3, 2, 1, 0, 1}));

    Always({Answer::WrongAck}, device);
    EXPECT_EQ(WriteClock(device.client(), moment, 1, "Наладчик").kind(), FailureKind::Protocol);
}

// ReadStatus succeeds whenever the reply is complete and leaves the CRC result in the value. A
// caller that needs an intact record must pass that result to CrcCheck, whose second argument
// names what was read.
TEST(CommandExchanges, AStatusReplyWithAWrongCrcStillComesBackWithBothCrcs) {
    ScriptedWifiDevice device;
    // Two recognisable bytes, to show that the record comes back unchanged and in place.
    device.status[9] = 0x34;
    device.status[10] = 0x12;
    const auto good = ReadStatus(device.client(), StatusRequestMonitoring());
    ASSERT_TRUE(good);
    EXPECT_TRUE(good.value().crc.matches);
    EXPECT_EQ(good.value().record, device.status);
    EXPECT_TRUE(CrcCheck(good.value().crc, "состояние"));

    Always({Answer::Corrupted}, device);
    const auto garbled = ReadStatus(device.client(), StatusRequestService());
    ASSERT_TRUE(garbled);
    EXPECT_FALSE(garbled.value().crc.matches);
    EXPECT_EQ(garbled.value().record[0], 0x01); // the bytes as received
    EXPECT_EQ(garbled.value().record[9], 0x34);
    const auto check = CrcCheck(garbled.value().crc, "состояние");
    EXPECT_EQ(check.kind(), FailureKind::Checksum);
    EXPECT_EQ(check.failure().detail, CrcPairText(garbled.value().crc));

    // No reply means no record to hand back, so here the read itself fails.
    Always({Answer::Silent}, device);
    EXPECT_EQ(ReadStatus(device.client(), StatusRequestMonitoring()).kind(), FailureKind::Timeout);
}

TEST(CommandExchanges, ServiceCommandsNeedTheirAcknowledgement) {
    ScriptedWifiDevice device;
    const auto enter = ServiceModeCommand(2, ServiceAction::TakeZeroPoint, 0x05);
    // Success means that the acknowledgement arrived and was right, not just that the command was
    // written.
    ASSERT_TRUE(SendServiceCommand(device.client(), enter));
    EXPECT_EQ(device.writes()[0].bytes, Bytes(enter.begin(), enter.end()));

    Always({Answer::WrongAck}, device);
    const auto refused = SendServiceCommand(device.client(), LeaveServiceModeCommand());
    EXPECT_EQ(refused.kind(), FailureKind::Protocol);
    EXPECT_EQ(refused.message(), "Прибор не подтвердил запись (служебная команда)");
}

} // namespace
} // namespace kovl
