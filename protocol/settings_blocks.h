#pragma once
// The settings blocks of a live limiter as the parameter editor moves them: which pages are
// blocks, each block's write (sub-code, length field, the adjuster's name where it carries one,
// the pauses) followed by a read-back that must match, and the name a failed write is reported
// with. kovl-cli wifi-block and the Wi-Fi tool's windows use the same functions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/bytes.h"
#include "model/identification_page.h"
#include "model/normalisation_block.h"
#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/exchange.h"
#include "protocol/link.h"
#include "protocol/page_exchanges.h"

namespace kovl {

inline constexpr std::size_t kLimiterInformationFirstPage = kInfoTextPage;      // 22
inline constexpr std::size_t kLimiterInformationSecondPage = kInfoTextPage + 1; // 23
inline constexpr std::size_t kLimiterInformationSize = kInfoTextSize;           // 1056
using LimiterInformationBytes = std::array<std::uint8_t, kLimiterInformationSize>;
// Between the two pages of the limiter information.
inline constexpr Milliseconds kLimiterInformationPagePause{1000};

inline constexpr const char* kNotABlockPageMessage = "Блоком настроек служат страницы 0-7, 22 и 23";
inline constexpr const char* kServicePageReadOnlyMessage =
    "Страница 7 (последние операции) только читается";

// The bytes of the block pages that the limiter keeps itself: whatever it stores there is its
// own, so a read-back leaves them out. Every other byte sent must come back as it went.
struct DeviceOwnedBytes {
    std::size_t page;
    std::size_t begin; // first offset
    std::size_t end;   // one past the last
};
inline constexpr std::array<DeviceOwnedBytes, 3> kDeviceOwnedBytes{{
    // The current readings "Qтек" of the four sensors, behind the normalisations.
    {kNormalisationPage, kCurrentReadingsOffset, kCurrentReadingsOffset + 8},
    // The service life in whole years, which the recorder fills from the standard one.
    {kIdentificationPage, kIdentificationLayout.serviceLifeYears.offset,
     kIdentificationLayout.serviceLifeYears.offset + kIdentificationLayout.serviceLifeYears.width},
    // The two bytes behind the last passport field.
    {kIdentificationPage, kIdentificationLayout.groupM.offset + kIdentificationLayout.groupM.width,
     kPageSize},
}};

bool IsDeviceOwnedByte(std::size_t page, std::size_t offset);

// Pages 0..7, 22 and 23: what the editor reads.
bool IsSettingsBlockPage(std::size_t page);
// The same without page 7, which the device keeps itself.
bool IsWritableBlockPage(std::size_t page);

// What the user is told when the write of the block on `page` failed, before the reason:
// "Режим №2 не записан в прибор!", "Нормировки не записаны в прибор!", ...
std::string BlockWriteFailedText(std::size_t page);
// The failure with that text in front of its message (detail kept).
Failure BlockWriteFailed(std::size_t page, Failure reason);

// The block read (length field 0 for pages 0..4, 528 otherwise), CRC-8 checked and taken only
// when nothing more came with it or within kAfterLastPageWindow after it (Protocol,
// kSurplusInputMessage). Refused (InvalidInput, nothing sent) for a page that is not a block.
Outcome<PageBytes> ReadSettingsBlock(Link& link, std::size_t page,
                                     const ExchangeTimings& timings = {});

// The editor's write of the block on `page`, acknowledged (AA BB), then the page read back (as
// above) and compared byte for byte but for kDeviceOwnedBytes: a difference fails with Verify
// naming the first offset that differs ("байт 100"). A failure carries BlockWriteFailedText.
// Pages 0..6 carry `adjusterName`, pages 22 and 23 go as bare pages.
Status WriteSettingsBlock(Link& link, std::size_t page, ConstBytes bytes,
                          std::string_view adjusterName, const ExchangeTimings& timings = {});

// Pages 22 and 23 as one text of 1056 bytes.
Outcome<LimiterInformationBytes> ReadLimiterInformation(Link& link,
                                                        const ExchangeTimings& timings = {});
// Page 22, the pause, page 23, each written and read back; stops at the first failure.
Status WriteLimiterInformation(Link& link, ConstBytes text, const ExchangeTimings& timings = {});

} // namespace kovl
