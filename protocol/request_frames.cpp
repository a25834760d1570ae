/*
 * Builds the frames a client sends and takes apart those a device receives. Each named command
 * chooses function, page, sub-code and length field, and ends in the byte-wise BuildRequestHeader,
 * so the header CRC and line end are set in one place. A page write has two parts: the header
 * announces a length, and a separately built data block has to match it. The parsers check the
 * size first, then the CRC, and only then read fields.
 */
#include "protocol/request_frames.h"

#include <algorithm>

#include "model/text_field.h"
#include "protocol/crc8.h"

namespace kovl {

namespace {

// The notes on the first two show the bytes in sending order: 529 is 0x0211, so 11 goes before 02.
// The page write lengths count the CRC but not the CR LF: 529 announces a block of 531 bytes, 561
// one of 563.
constexpr std::uint16_t kReplyLengthPage = 529;     // 11 02
constexpr std::uint16_t kBlockReadLength = 528;     // 10 02
constexpr std::uint16_t kWriteLengthPage = 529;     // page + CRC
constexpr std::uint16_t kWriteLengthWithName = 561; // page + name + CRC
constexpr std::uint16_t kWriteLengthClock = 40;     // clock payload + CRC
constexpr std::uint16_t kLastModePage = 4;

std::uint8_t Low(std::uint16_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}
std::uint8_t High(std::uint16_t value) {
    return static_cast<std::uint8_t>(value >> 8);
}

} // namespace

RequestHeader BuildRequestHeader(std::uint8_t function, std::uint16_t page, std::uint8_t subCode,
                                 std::uint16_t lengthField) {
    return BuildRequestHeader(function, page, subCode, Low(lengthField), High(lengthField));
}

RequestHeader BuildRequestHeader(std::uint8_t function, std::uint16_t page, std::uint8_t subCode,
                                 std::uint8_t byte5, std::uint8_t byte6) {
    // The seven values fill bytes 0..6 and must all be in place before the CRC is taken over them.
    RequestHeader header{kDeviceAddress, function, Low(page), High(page), subCode, byte5, byte6};
    header[7] = Crc8(header.data(), 7);
    header[8] = 0x0D;
    header[9] = 0x0A;
    return header;
}

std::vector<std::uint8_t> BuildDataBlock(ConstBytes payload) {
    std::vector<std::uint8_t> block(payload.begin(), payload.end());
    block.push_back(Crc8(payload));
    block.push_back(0x0D);
    block.push_back(0x0A);
    return block;
}

std::array<std::uint8_t, kAdjusterNameSize> AdjusterNameField(std::string_view utf8Name) {
    std::array<std::uint8_t, kAdjusterNameSize> field{};
    WriteTextField(field, 0, field.size(), utf8Name);
    return field;
}

std::vector<std::uint8_t> PageWithNamePayload(ConstBytes page, std::string_view adjusterName) {
    // Created at its full 560 bytes and zeroed, so the name begins at offset 528 even when the
    // page is shorter.
    std::vector<std::uint8_t> payload(kPageWithNameSize, 0);
    std::copy_n(page.begin(), std::min(page.size(), kPageSize), payload.begin());
    const auto name = AdjusterNameField(adjusterName);
    std::copy(name.begin(), name.end(), payload.begin() + kPageSize);
    return payload;
}

std::vector<std::uint8_t> PageDataBlock(ConstBytes page) {
    std::array<std::uint8_t, kPageSize> payload{};
    std::copy_n(page.begin(), std::min(page.size(), kPageSize), payload.begin());
    return BuildDataBlock(payload);
}

std::vector<std::uint8_t> PageWithNameDataBlock(ConstBytes page, std::string_view adjusterName) {
    return BuildDataBlock(PageWithNamePayload(page, adjusterName));
}

RequestHeader ReadinessRequest() {
    return BuildRequestHeader(kFunctionRead, 0, kReadReadiness, 0);
}

RequestHeader ReadWholeImagePageRequest(std::uint16_t page) {
    return BuildRequestHeader(kFunctionRead, page, kReadPage, kReplyLengthPage);
}

RequestHeader ReadBlockPageRequest(std::uint16_t page) {
    // Page 4 sends 00 00 in bytes 5 and 6, page 5 sends 10 02. The whole-image read uses the same
    // function and sub-code but asks for 529.
    const std::uint16_t length = page <= kLastModePage ? 0 : kBlockReadLength;
    return BuildRequestHeader(kFunctionRead, page, kReadPage, length);
}

RequestHeader ReadClockRequest() {
    // The two bytes are given one by one because their order is 00 07; the sixteen-bit overload
    // would send a 7 as 07 00.
    return BuildRequestHeader(kFunctionRead, 0, kReadClock, std::uint8_t{0x00}, std::uint8_t{0x07});
}

RequestHeader WritePageRequest(std::uint16_t page) {
    return BuildRequestHeader(kFunctionWrite, page, kWritePage, kWriteLengthPage);
}

RequestHeader WriteNormalisationRequest() {
    return BuildRequestHeader(kFunctionWrite, kNormalisationPage, kWriteNormalisation,
                              kWriteLengthWithName);
}

RequestHeader WriteModeOrOptionsRequest(std::uint16_t page) {
    return BuildRequestHeader(kFunctionWrite, page, kWriteModeOrOptions, kWriteLengthWithName);
}

RequestHeader WriteIdentificationRequest() {
    return BuildRequestHeader(kFunctionWrite, kIdentificationPage, kWriteIdentification,
                              kWriteLengthWithName);
}

RequestHeader WriteClockRequest() {
    return BuildRequestHeader(kFunctionWrite, 0, kWriteClock, kWriteLengthClock);
}

RequestHeader StatusRequestMonitoring() {
    // Differs from the service status request only in byte 6. Passed as a sixteen-bit length, A2
    // would land in byte 5 instead.
    return BuildRequestHeader(kFunctionStatus, 0, 0, std::uint8_t{0x00}, std::uint8_t{0xA2});
}

RequestHeader StatusRequestService() {
    return BuildRequestHeader(kFunctionStatus, 0, 0, 0);
}

RequestHeader ServiceModeCommand(std::uint8_t sensor, ServiceAction action,
                                 std::uint8_t relayBits) {
    // The header's fields are reused here: the sensor takes the sub-code's place, the action byte
    // 5 and the relay bits byte 6. Sensor 2, TakeZeroPoint and relay bits 0x05 give 0B 05 00 00 02
    // 01 05 before the CRC.
    return BuildRequestHeader(kFunctionService, 0, sensor, static_cast<std::uint8_t>(action),
                              relayBits);
}

RequestHeader LeaveServiceModeCommand() {
    // Only the page field tells this from a ServiceModeCommand with sensor 0, no action and no
    // relay bits.
    return BuildRequestHeader(kFunctionService, kLeaveServiceModePage, 0, 0);
}

std::array<std::uint8_t, kSimulatedSensorsRequestSize>
SimulatedSensorsRequest(const std::array<std::uint16_t, kSimulatedSensorCount>& values) {
    std::array<std::uint8_t, kSimulatedSensorsRequestSize> request{};
    const auto header = BuildRequestHeader(kFunctionSimulatedSensors, 0, kSimulatedSensorsSubCode,
                                           std::uint16_t{0});
    std::copy(header.begin(), header.end(), request.begin());
    // The values follow the header directly, at offsets 10, 12, 14 and 16.
    for (std::size_t i = 0; i < values.size(); ++i)
        WriteU16(request, kRequestHeaderSize + 2 * i, values[i]);
    // A second CRC, over the eight value bytes alone, since the header already carries its own in
    // byte 7. It is the last byte, at index 18; no CR LF follows as it does in a data block.
    request[kSimulatedSensorsRequestSize - 1] =
        Crc8(ConstBytes(request).subspan(kRequestHeaderSize, 2 * kSimulatedSensorCount));
    return request;
}

RequestHeader KeepAliveRequest() {
    return BuildRequestHeader(kFunctionKeepAlive, 0, 0, 0);
}

std::optional<ParsedRequest> ParseRequestHeader(ConstBytes received) {
    // Has to come first, because byte 7 is indexed next. Bytes after the tenth are ignored, so a
    // header with data behind it parses too.
    if (received.size() < kRequestHeaderSize)
        return std::nullopt;
    if (Crc8(received.first(7)) != received[7])
        return std::nullopt;
    ParsedRequest request;
    request.function = received[1];
    request.page = ReadU16(received, 2);
    request.subCode = received[4];
    request.lengthLow = received[5];
    request.lengthHigh = received[6];
    return request;
}

std::optional<std::array<std::uint16_t, kSimulatedSensorCount>>
ParseSimulatedSensors(ConstBytes received) {
    if (received.size() < kSimulatedSensorsRequestSize)
        return std::nullopt;
    // The header is stepped over without a look at it; its function and CRC are left to
    // ParseRequestHeader.
    const auto values = received.subspan(kRequestHeaderSize, 2 * kSimulatedSensorCount);
    if (Crc8(values) != received[kSimulatedSensorsRequestSize - 1])
        return std::nullopt;
    std::array<std::uint16_t, kSimulatedSensorCount> sensors{};
    for (std::size_t i = 0; i < sensors.size(); ++i)
        sensors[i] = ReadU16(values, 2 * i);
    return sensors;
}

} // namespace kovl
