#include "protocol/settings_blocks.h"

#include <algorithm>
#include <utility>

#include "protocol/link_failures.h"
#include "protocol/read_back.h"
#include "protocol/surplus_input.h"

namespace kovl {

namespace {

// Leaves out the block write wording, because the read path returns this failure too.
Failure NotABlock(std::size_t page, const char* message) {
    return WithContext(Failure{FailureKind::InvalidInput, message}, PageContext(page));
}

bool IsLimiterInformationPage(std::size_t page) {
    return page == kLimiterInformationFirstPage || page == kLimiterInformationSecondPage;
}

// WriteSettingsBlock has already refused page 7 and pages that are not blocks, so what falls
// through to the last line is page 22 or 23, where `name` is not used.
Status WriteOnly(Link& link, std::size_t page, ConstBytes bytes, std::string_view name,
                 const ExchangeTimings& timings) {
    if (page == kNormalisationPage)
        return WriteNormalisationBlock(link, bytes, name, timings);
    if (IsModeBlockPage(page))
        return WriteModeBlock(link, page, bytes, name, timings);
    if (page == kOptionsPage)
        return WriteOptionsBlock(link, bytes, name, timings);
    if (page == kIdentificationPage)
        return WriteIdentificationBlock(link, bytes, name, timings);
    return WritePage(link, page, bytes, kInformationWritePauses, timings);
}

// The block read, taken only when it came clean.
Outcome<PageBytes> ReadBlockClean(Link& link, std::size_t page, const ExchangeTimings& timings) {
    auto bytes = ReadBlockPage(link, page, timings);
    if (!bytes)
        return bytes;
    if (Status clean = NothingFollows(link, kAfterLastPageWindow, PageContext(page)); !clean)
        return FailureOf(clean);
    return bytes;
}

Status VerifyBlock(Link& link, std::size_t page, ConstBytes written,
                   const ExchangeTimings& timings) {
    auto readBack = ReadBlockClean(link, page, timings);
    if (!readBack)
        return FailureOf(readBack);
    // The device's own bytes count as equal.
    PageBytes compared = readBack.value();
    for (std::size_t offset = 0; offset < kPageSize; ++offset)
        if (IsDeviceOwnedByte(page, offset))
            compared[offset] = written[offset];
    return ComparePages(written, compared, page);
}

} // namespace

bool IsDeviceOwnedByte(std::size_t page, std::size_t offset) {
    return std::any_of(kDeviceOwnedBytes.begin(), kDeviceOwnedBytes.end(),
                       [&](const DeviceOwnedBytes& owned) {
                           return owned.page == page && offset >= owned.begin && offset < owned.end;
                       });
}

bool IsSettingsBlockPage(std::size_t page) {
    return page <= kServicePage || IsLimiterInformationPage(page);
}

bool IsWritableBlockPage(std::size_t page) {
    return IsSettingsBlockPage(page) && page != kServicePage;
}

std::string BlockWriteFailedText(std::size_t page) {
    if (page == kNormalisationPage)
        return "Нормировки не записаны в прибор!";
    if (IsModeBlockPage(page)) {
        std::string text = "Режим №";
        // Modes are counted from one, starting at the first mode page: page 2 gives №2.
        text += std::to_string(page - kFirstModePage + 1);
        text += " не записан в прибор!";
        return text;
    }
    if (page == kOptionsPage)
        return "Настройки не записаны в прибор!";
    if (page == kIdentificationPage)
        return "Идентификационная информация не записана в прибор!";
    if (IsLimiterInformationPage(page))
        return "Информация об ограничителе не записана в прибор!";
    // For pages without a block name of their own, such as page 7.
    std::string text = "Страница ";
    text += std::to_string(page);
    text += " не записана в прибор!";
    return text;
}

// Only the message changes. The kind stays, so a caller can still tell a checksum failure from
// refused input.
Failure BlockWriteFailed(std::size_t page, Failure reason) {
    std::string message = BlockWriteFailedText(page);
    message += ' ';
    message += reason.message;
    reason.message = std::move(message);
    return reason;
}

Outcome<PageBytes> ReadSettingsBlock(Link& link, std::size_t page, const ExchangeTimings& timings) {
    if (!IsSettingsBlockPage(page))
        return NotABlock(page, kNotABlockPageMessage);
    return ReadBlockClean(link, page, timings);
}

Status WriteSettingsBlock(Link& link, std::size_t page, ConstBytes bytes,
                          std::string_view adjusterName, const ExchangeTimings& timings) {
    if (!IsSettingsBlockPage(page))
        return NotABlock(page, kNotABlockPageMessage);
    if (page == kServicePage)
        return NotABlock(page, kServicePageReadOnlyMessage);
    // Exactly one page is required, before anything is sent; the read-back comparison relies on
    // this size too.
    if (bytes.size() != kPageSize)
        return BlockWriteFailed(
            page, WithContext(Failure{FailureKind::InvalidInput, kWrongBlockSizeMessage},
                              PageContext(page)));
    if (Status written = WriteOnly(link, page, bytes, adjusterName, timings); !written)
        return BlockWriteFailed(page, written.failure());
    // An acknowledged write is not yet a stored one.
    if (Status same = VerifyBlock(link, page, bytes, timings); !same)
        return BlockWriteFailed(page, same.failure());
    return Success();
}

Outcome<LimiterInformationBytes> ReadLimiterInformation(Link& link,
                                                        const ExchangeTimings& timings) {
    LimiterInformationBytes text{};
    // Half 0 puts page 22 into bytes 0..527, half 1 puts page 23 into 528..1055. If either read
    // fails, no partial text is returned.
    for (std::size_t half = 0; half < 2; ++half) {
        auto page = ReadSettingsBlock(link, kLimiterInformationFirstPage + half, timings);
        if (!page)
            return FailureOf(page);
        std::copy(page.value().begin(), page.value().end(),
                  text.begin() + static_cast<std::ptrdiff_t>(half * kPageSize));
    }
    return text;
}

Status WriteLimiterInformation(Link& link, ConstBytes text, const ExchangeTimings& timings) {
    // Checked before the first exchange, so a text of the wrong length changes neither page, and
    // both halves cut below are full pages.
    if (text.size() != kLimiterInformationSize)
        return BlockWriteFailed(
            kLimiterInformationFirstPage,
            Failure{FailureKind::InvalidInput, "Текст должен занимать 1056 байт"});
    if (Status first = WriteSettingsBlock(link, kLimiterInformationFirstPage, text.first(kPageSize),
                                          {}, timings);
        !first)
        return first;
    // The pause begins after page 22 has been read back, not right after its write.
    link.Pause(kLimiterInformationPagePause);
    // A failure here does not undo page 22, so the device may be left holding halves of two
    // different texts.
    return WriteSettingsBlock(link, kLimiterInformationSecondPage, text.subspan(kPageSize), {},
                              timings);
}

} // namespace kovl
