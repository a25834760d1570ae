// Device frames and replies, both directions: a selector byte, a flags byte, then the bytes
// that arrived (at most a data block). With bit 0 of the flags the harness writes the CRC-8
// fields itself, over exactly the bytes they cover, so inputs get past the check to the code
// behind it. What the parsers accept must rebuild to the same bytes with the constructors.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "model/Structu.h"
#include "protocol/clock_record.h"
#include "protocol/crc8.h"
#include "protocol/reading_device_header.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"

namespace {

using namespace kovl;
using kovl::fuzz::AsText;
using kovl::fuzz::FuzzInput;

enum class Frame : std::uint8_t {
    RequestHeader,
    SimulatedSensors,
    Reply,
    Status,
    Clock,
    DataBlocks,
    Commands,
    Count
};

// The parsed fields rebuild the header; the device does not look at the address or line end.
void RequestHeaderFrame(std::vector<std::uint8_t>& frame, bool fixCrc) {
    if (fixCrc && frame.size() >= kRequestHeaderSize)
        frame[7] = Crc8(frame.data(), 7);
    const auto parsed = ParseRequestHeader(frame);
    KOVL_FUZZ_CHECK(parsed.has_value() ==
                    (frame.size() >= kRequestHeaderSize && Crc8(frame.data(), 7) == frame[7]));
    if (!parsed)
        return;
    const RequestHeader rebuilt =
        BuildRequestHeader(parsed->function, parsed->page, parsed->subCode, parsed->length());
    KOVL_FUZZ_CHECK(std::equal(rebuilt.begin() + 1, rebuilt.begin() + 7, frame.begin() + 1));
    if (frame[0] == kDeviceAddress)
        KOVL_FUZZ_CHECK(rebuilt[7] == frame[7]);
}

void SimulatedSensorsFrame(std::vector<std::uint8_t>& frame, bool fixCrc) {
    if (fixCrc && frame.size() >= kSimulatedSensorsRequestSize) {
        frame[7] = Crc8(frame.data(), 7);
        frame[kSimulatedSensorsRequestSize - 1] =
            Crc8(frame.data() + kRequestHeaderSize, 2 * kSimulatedSensorCount);
    }
    (void)ParseRequestHeader(frame);
    const auto values = ParseSimulatedSensors(frame);
    if (!values)
        return;
    const auto rebuilt = SimulatedSensorsRequest(*values);
    KOVL_FUZZ_CHECK(std::equal(rebuilt.begin() + kRequestHeaderSize, rebuilt.end(),
                               frame.begin() + kRequestHeaderSize));
}

void ReplyFrame(std::vector<std::uint8_t>& frame, bool fixCrc) {
    if (fixCrc && !frame.empty())
        frame.back() = Crc8(frame.data(), frame.size() - 1);
    const ReplyCrc crc = CheckReplyCrc(frame);
    KOVL_FUZZ_CHECK(crc.matches == ReplyCrcMatches(frame));
    if (fixCrc)
        KOVL_FUZZ_CHECK(crc.matches == !frame.empty());
    (void)CrcPairText(crc);
    (void)IsAcknowledgement(frame);
    // What the device sends for these bytes always passes the client's check.
    KOVL_FUZZ_CHECK(ReplyCrcMatches(PageReply(frame)));
}

void StatusFrame(std::vector<std::uint8_t>& frame, bool fixCrc) {
    if (fixCrc && frame.size() >= kStatusReplySize)
        frame[kStatusRecordSize] = Crc8(frame.data(), kStatusRecordSize);
    (void)ReplyCrcMatches(ConstBytes(frame).first(std::min(frame.size(), kStatusReplySize)));
    const auto record = DecodeStatusRecord(frame);
    KOVL_FUZZ_CHECK(record.ok() == (frame.size() >= kStatusRecordSize));
    if (!record)
        return;
    const StatusRecordBytes encoded = EncodeStatusRecord(record.value());
    // Bytes 0..37 carry the record; the rest is not interpreted.
    KOVL_FUZZ_CHECK(std::equal(encoded.begin(), encoded.begin() + 38, frame.begin()));
    KOVL_FUZZ_CHECK(ReplyCrcMatches(StatusReply(encoded)));
    if (ShowsErrorNumber(record.value()))
        (void)ErrorNumberText(record.value());
    for (std::size_t offset = 0; offset < kStatusBitByteCount + 1; ++offset)
        (void)StatusItems(offset);
}

void ClockFrame(std::vector<std::uint8_t>& frame, bool fixCrc) {
    if (fixCrc && frame.size() >= kClockReplySize)
        frame[kClockRecordSize] = Crc8(frame.data(), kClockRecordSize);
    (void)ReplyCrcMatches(ConstBytes(frame).first(std::min(frame.size(), kClockReplySize)));
    const ClockDateTime value = DecodeClockRecord(frame);
    const bool valid = ClockDateTimeValid(value);
    // The protocol's decoder and the image's conversion agree on what is a moment.
    KOVL_FUZZ_CHECK(valid == (ClockRecordToDateTime(frame) != 0));
    const int dayOfWeek = frame.size() > 6 ? frame[6] : 0;
    const ClockRecordBytes encoded = EncodeClockRecord(value, dayOfWeek);
    for (std::size_t i = 0; valid && i < 6; ++i)
        KOVL_FUZZ_CHECK(encoded[i] == ReadU8(frame, i));
    KOVL_FUZZ_CHECK(ReplyCrcMatches(ClockReply(encoded)));
    const std::string_view name =
        AsText(ConstBytes(frame).subspan(std::min(frame.size(), kClockRecordSize)));
    (void)EncodeClockWrite(value, dayOfWeek, name);
}

// A data block is its payload, the payload's CRC-8 (the device checks it as a reply) and CR LF.
void CheckDataBlock(const std::vector<std::uint8_t>& block, ConstBytes payload) {
    KOVL_FUZZ_CHECK(block.size() == payload.size() + kDataBlockOverhead);
    KOVL_FUZZ_CHECK(std::equal(payload.begin(), payload.end(), block.begin()));
    KOVL_FUZZ_CHECK(block[payload.size() + 1] == 0x0D && block[payload.size() + 2] == 0x0A);
}

// The page blocks have a fixed length whatever the input, and their CRC comes from the same
// builder: one of them per input, the CRC checked for the input's own block only.
void DataBlocksFrame(const std::vector<std::uint8_t>& frame) {
    const std::vector<std::uint8_t> own = BuildDataBlock(frame);
    CheckDataBlock(own, frame);
    KOVL_FUZZ_CHECK(ReplyCrcMatches(ConstBytes(own).first(frame.size() + 1)));
    if (frame.empty())
        return;
    const std::size_t split = frame[0] % (frame.size() + 1);
    const ConstBytes page = ConstBytes(frame).first(std::min(split, kPageSize));
    std::vector<std::uint8_t> payload(page.begin(), page.end());
    payload.resize(kPageSize);
    if ((frame[0] & 1) != 0) {
        CheckDataBlock(PageDataBlock(page), payload);
        return;
    }
    const std::string_view name = AsText(ConstBytes(frame).subspan(split));
    const auto field = AdjusterNameField(name);
    payload.insert(payload.end(), field.begin(), field.end());
    CheckDataBlock(PageWithNameDataBlock(page, name), payload);
}

// Every constructor's header passes the device's parser with the fields it was built from.
void CheckCommand(const RequestHeader& header, std::uint8_t function, std::uint16_t page) {
    const auto parsed = ParseRequestHeader(header);
    KOVL_FUZZ_CHECK(parsed.has_value());
    KOVL_FUZZ_CHECK(parsed->function == function && parsed->page == page);
    KOVL_FUZZ_CHECK(header[0] == kDeviceAddress && header[8] == 0x0D && header[9] == 0x0A);
}

void CommandsFrame(FuzzInput& input) {
    const std::uint16_t page = kovl::fuzz::TakeU16(input);
    const std::uint8_t sensor = kovl::fuzz::TakeByte(input);
    const std::uint8_t action = kovl::fuzz::TakeByte(input) % 3;
    const std::uint8_t relays = kovl::fuzz::TakeByte(input);
    CheckCommand(ReadWholeImagePageRequest(page), kFunctionRead, page);
    CheckCommand(ReadBlockPageRequest(page), kFunctionRead, page);
    CheckCommand(WritePageRequest(page), kFunctionWrite, page);
    CheckCommand(WriteModeOrOptionsRequest(page), kFunctionWrite, page);
    const RequestHeader service =
        ServiceModeCommand(sensor, static_cast<ServiceAction>(action), relays);
    CheckCommand(service, kFunctionService, 0);
    const auto parsed = ParseRequestHeader(service);
    KOVL_FUZZ_CHECK(parsed->subCode == sensor && parsed->lengthLow == action &&
                    parsed->lengthHigh == relays);
    const ReadingDeviceHeader device = BuildReadingDeviceHeader(sensor, page, relays);
    KOVL_FUZZ_CHECK(ReadU16(device, 2) == page && device[1] == sensor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A data block with the name is the longest thing on the wire.
    constexpr std::size_t kLongestFrame = kPageWithNameSize + kDataBlockOverhead;
    FuzzInput input{ConstBytes(data, size)};
    const std::uint8_t selector = kovl::fuzz::TakeByte(input);
    const bool fixCrc = (kovl::fuzz::TakeByte(input) & 1) != 0;
    const auto kind = static_cast<Frame>(selector % static_cast<std::uint8_t>(Frame::Count));
    if (kind == Frame::Commands) {
        CommandsFrame(input);
        return 0;
    }
    const ConstBytes received = kovl::fuzz::TakeBytes(input, kLongestFrame);
    std::vector<std::uint8_t> frame(received.begin(), received.end());
    switch (kind) {
    case Frame::RequestHeader:
        RequestHeaderFrame(frame, fixCrc);
        break;
    case Frame::SimulatedSensors:
        SimulatedSensorsFrame(frame, fixCrc);
        break;
    case Frame::Reply:
        ReplyFrame(frame, fixCrc);
        break;
    case Frame::Status:
        StatusFrame(frame, fixCrc);
        break;
    case Frame::Clock:
        ClockFrame(frame, fixCrc);
        break;
    case Frame::DataBlocks:
        DataBlocksFrame(frame);
        break;
    case Frame::Commands:
    case Frame::Count:
        break;
    }
    return 0;
}
