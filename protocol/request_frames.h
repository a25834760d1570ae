#pragma once
// Request frames of the TCP device protocol: the 10-byte header (address, function, page,
// sub-code, length field, CRC-8, CR LF), the data block that follows a write, and one named
// constructor per command the programs send.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/bytes.h"
#include "model/recorder_image.h"

namespace kovl {

inline constexpr std::size_t kRequestHeaderSize = 10;
using RequestHeader = std::array<std::uint8_t, kRequestHeaderSize>;

inline constexpr std::uint8_t kDeviceAddress = 0x0B;

inline constexpr std::uint8_t kFunctionRead = 0x01;
inline constexpr std::uint8_t kFunctionWrite = 0x02;
inline constexpr std::uint8_t kFunctionStatus = 0x03;
inline constexpr std::uint8_t kFunctionService = 0x05;
inline constexpr std::uint8_t kFunctionSimulatedSensors = 0x0A;
inline constexpr std::uint8_t kFunctionKeepAlive = 0xAA;

// Sub-codes of reads (function 0x01).
inline constexpr std::uint8_t kReadPage = 0;
inline constexpr std::uint8_t kReadReadiness = 1;
inline constexpr std::uint8_t kReadClock = 4;
// Sub-codes of writes (function 0x02).
inline constexpr std::uint8_t kWritePage = 0;
inline constexpr std::uint8_t kWriteNormalisation = 1;
inline constexpr std::uint8_t kWriteModeOrOptions = 2;
inline constexpr std::uint8_t kWriteIdentification = 3;
inline constexpr std::uint8_t kWriteClock = 4;
// Sub-code of the simulated-sensors request (function 0x0A).
inline constexpr std::uint8_t kSimulatedSensorsSubCode = 10;

// Page field of the service command that leaves service mode.
inline constexpr std::uint16_t kLeaveServiceModePage = 1;

inline constexpr std::size_t kAdjusterNameSize = 32;
inline constexpr std::size_t kPageWithNameSize = kPageSize + kAdjusterNameSize; // 560
// A data block adds the payload's CRC-8 and CR LF.
inline constexpr std::size_t kDataBlockOverhead = 3;

inline constexpr std::size_t kSimulatedSensorCount = 4;
inline constexpr std::size_t kSimulatedSensorsRequestSize = kRequestHeaderSize + 8 + 1; // 19

// Bytes 0..6 as given, byte 7 their CRC-8, then CR LF. The length field goes low byte first.
RequestHeader BuildRequestHeader(std::uint8_t function, std::uint16_t page, std::uint8_t subCode,
                                 std::uint16_t lengthField);
// For commands that fill bytes 5 and 6 one by one (service command, clock read, status 00 A2).
RequestHeader BuildRequestHeader(std::uint8_t function, std::uint16_t page, std::uint8_t subCode,
                                 std::uint8_t byte5, std::uint8_t byte6);

// Payload, its CRC-8, CR LF.
std::vector<std::uint8_t> BuildDataBlock(ConstBytes payload);

// Windows-1251 form of the name, cut to 32 bytes, zero-padded.
std::array<std::uint8_t, kAdjusterNameSize> AdjusterNameField(std::string_view utf8Name);

// The page bytes followed by the name field. A page span shorter than a page is zero-filled,
// a longer one cut, so the payload is always 560 bytes.
std::vector<std::uint8_t> PageWithNamePayload(ConstBytes page, std::string_view adjusterName);

// Data blocks of the page writes: 531 bytes for a bare page, 563 with the name.
std::vector<std::uint8_t> PageDataBlock(ConstBytes page);
std::vector<std::uint8_t> PageWithNameDataBlock(ConstBytes page, std::string_view adjusterName);

// Commands.
RequestHeader ReadinessRequest();
RequestHeader ReadWholeImagePageRequest(std::uint16_t page);
// Length 0 for pages 0..4 (normalisation, modes), 528 for the others (5, 6, 7, 22, 23).
RequestHeader ReadBlockPageRequest(std::uint16_t page);
RequestHeader ReadClockRequest();
RequestHeader WritePageRequest(std::uint16_t page);
RequestHeader WriteNormalisationRequest();
// Page 1..4 for modes 1..4, 5 for the options block.
RequestHeader WriteModeOrOptionsRequest(std::uint16_t page);
RequestHeader WriteIdentificationRequest();
RequestHeader WriteClockRequest();
// Monitoring and display board.
RequestHeader StatusRequestMonitoring();
// Load tuning and service mode.
RequestHeader StatusRequestService();

enum class ServiceAction : std::uint8_t { None = 0, TakeZeroPoint = 1, TakeNominalPoint = 2 };
// Enter or stay in service mode; sensor 0..3; relay bit n drives output n+1.
RequestHeader ServiceModeCommand(std::uint8_t sensor, ServiceAction action, std::uint8_t relayBits);
RequestHeader LeaveServiceModeCommand();
// Header, the four values low byte first, their CRC-8, in one transmission.
std::array<std::uint8_t, kSimulatedSensorsRequestSize>
SimulatedSensorsRequest(const std::array<std::uint16_t, kSimulatedSensorCount>& values);
RequestHeader KeepAliveRequest();

// Device side.
struct ParsedRequest {
    std::uint8_t function = 0;
    std::uint16_t page = 0;
    std::uint8_t subCode = 0;
    std::uint8_t lengthLow = 0;  // byte 5; the action of a service command
    std::uint8_t lengthHigh = 0; // byte 6; the relay bits of a service command

    std::uint16_t length() const {
        return static_cast<std::uint16_t>(lengthLow | (lengthHigh << 8));
    }
};

// The first 10 bytes of what arrived; nullopt when fewer arrived or byte 7 is not the CRC-8 of
// bytes 0..6. Only the CRC decides, as on the device: address and line end are not examined.
std::optional<ParsedRequest> ParseRequestHeader(ConstBytes received);

// The four sensor values of a simulated-sensors request (header included in `received`);
// nullopt when the transmission is too short or byte 18 is not the CRC-8 of bytes 10..17.
std::optional<std::array<std::uint16_t, kSimulatedSensorCount>>
ParseSimulatedSensors(ConstBytes received);

} // namespace kovl
