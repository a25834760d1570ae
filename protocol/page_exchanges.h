#pragma once
// Page exchanges of the TCP device protocol: reading a page with its CRC-8 checked, and the
// page and block writes with their pauses and the check of the acknowledgement AA BB.
// Page numbers and block sizes are checked before anything is sent (InvalidInput).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/bytes.h"
#include "model/outcome.h"
#include "model/recorder_image.h"
#include "protocol/exchange.h"
#include "protocol/link.h"

namespace kovl {

using PageBytes = std::array<std::uint8_t, kPageSize>;

// Pauses around the data block of each kind of write.
inline constexpr BlockPauses kImagePageWritePauses{Milliseconds{0}, Milliseconds{3}};
inline constexpr BlockPauses kModeWritePauses{Milliseconds{3}, Milliseconds{3}};
inline constexpr BlockPauses kNormalisationWritePauses{Milliseconds{3}, Milliseconds{3}};
inline constexpr BlockPauses kIdentificationWritePauses{Milliseconds{0}, Milliseconds{5}};
inline constexpr BlockPauses kOptionsWritePauses{Milliseconds{0}, Milliseconds{5}};
inline constexpr BlockPauses kInformationWritePauses{Milliseconds{0}, Milliseconds{5}};

inline constexpr const char* kPageOutsideImageMessage = "Страница вне образа регистратора";
inline constexpr const char* kNotAModePageMessage = "Режим задаётся страницами 1-4";
inline constexpr const char* kWrongBlockSizeMessage = "Блок должен занимать 528 байт";

// Pages 1..4: the blocks of modes 1..4.
bool IsModeBlockPage(std::size_t page);

// Both reads fail (Protocol, kSurplusInputMessage) when more than the reply came with it.
// The read of the whole-image transfer (length field 529).
Outcome<PageBytes> ReadImagePage(Link& link, std::size_t page, const ExchangeTimings& timings = {});
// The read of one settings block (length field 0 for pages 0..4, 528 otherwise).
Outcome<PageBytes> ReadBlockPage(Link& link, std::size_t page, const ExchangeTimings& timings = {});

// A bare page (sub-code 0, 531-byte data block): whole-image write, clearing, limiter information.
Status WritePage(Link& link, std::size_t page, ConstBytes bytes,
                 const BlockPauses& pauses = kImagePageWritePauses,
                 const ExchangeTimings& timings = {});
// The settings blocks, each followed by the adjuster's name (563-byte data block).
Status WriteNormalisationBlock(Link& link, ConstBytes page0, std::string_view adjusterName,
                               const ExchangeTimings& timings = {});
Status WriteModeBlock(Link& link, std::size_t modePage, ConstBytes bytes,
                      std::string_view adjusterName, const ExchangeTimings& timings = {});
Status WriteOptionsBlock(Link& link, ConstBytes page5, std::string_view adjusterName,
                         const ExchangeTimings& timings = {});
Status WriteIdentificationBlock(Link& link, ConstBytes page6, std::string_view adjusterName,
                                const ExchangeTimings& timings = {});

} // namespace kovl
