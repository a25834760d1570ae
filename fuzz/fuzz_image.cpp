// Feeds arbitrary bytes through every decoder as a recorder image, as a previous-period file
// (combination) and as device frames. The harness fixes the data version and the CRC-8 of the
// frames so inputs get past those checks and reach the code behind them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_analysis.h"
#include "model/identification_page.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "model/operation_log.h"
#include "model/options_block.h"
#include "model/period_combination.h"
#include "model/ring_records.h"
#include "model/service_page.h"
#include "model/spectra.h"
#include "model/statistics_header.h"
#include "model/text_field.h"
#include "protocol/clock_record.h"
#include "protocol/crc8.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"

namespace {

using namespace kovl;

void DecodeEverything(const RecorderImage& image) {
    (void)DecodeNormalisationBlock(image.page(kNormalisationPage));
    for (int mode = 1; mode <= kModeCount; ++mode)
        (void)DecodeModeRecord(image.page(ModePage(mode)));
    (void)DecodeOptionsBlock(image.page(kOptionsPage));
    (void)DecodeIdentificationPage(image.page(kIdentificationPage));
    const ServicePage service = DecodeServicePage(image.page(kServicePage));
    (void)VersionText(service);
    (void)ServiceRecordText(service.clockSetting);
    (void)TimestampToDateTime(service.dateOfReading);
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    for (int which = 0; which <= 4; ++which)
        (void)LoadSpectrum(image, which);
    (void)ReadTextField(image.all(), PageOffset(kInfoTextPage), kInfoTextSize);

    const ConstBytes log = OperationLog(image);
    const std::size_t position = OperationLogPosition(header.logPointer);
    const auto index = OperationLogIndex::Build(log, position);
    for (const Ring ring : {Ring::Stops, Ring::Cycles}) {
        const RingPointer pointer = ring == Ring::Stops ? header.stopRing : header.cycleRing;
        ForEachNewestFirst(pointer, ring, [&](std::size_t slot) {
            const ConstBytes bytes = RingSlot(image, ring, slot);
            if (IsEmptySlot(bytes))
                return;
            const RingRecord record = DecodeRingRecord(bytes);
            (void)NumberedTimestampText(record.stamp);
            (void)NumberedTimestampToDateTime(record.stamp);
            if (NumberedTimestampValid(record.stamp) && index.Has(record.stamp)) {
                if (const auto first = index.Find(record.stamp))
                    (void)ReadOperationSamples(log, *first);
            }
        });
    }
    FuzzAnalysis(image);
}

void DecodeFrames(const std::uint8_t* data, std::size_t size) {
    if (size < 10)
        return;
    std::vector<std::uint8_t> frame(data, data + size);
    frame[7] = Crc8(frame.data(), 7);
    (void)ParseRequestHeader(frame);
    (void)ParseSimulatedSensors(frame);
    (void)ReplyCrcMatches(frame);
    (void)IsAcknowledgement(frame);
    (void)DecodeStatusRecord(frame);
    (void)DecodeClockRecord(frame);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RecorderImage current;
    static RecorderImage previous;
    DecodeFrames(data, size);

    // The first byte chooses where the previous-period file starts; both share the rest.
    const std::size_t split = size > 1 ? 1 + (size - 1) * data[0] / 256 : size;
    current = RecorderImage{};
    previous = RecorderImage{};
    LoadImageFromBytes(current, ConstBytes(data, split));
    LoadImageFromBytes(previous, ConstBytes(data + split, size - split));
    StampDataVersion(current.page(0));
    DecodeEverything(current);

    StampDataVersion(previous.page(0));
    // Same recorder, so the combination goes all the way through the subtraction.
    if (size > 2 && (data[1] & 1))
        std::copy_n(current.page(kIdentificationPage).begin(), kPageSize,
                    previous.page(kIdentificationPage).begin());
    if (CombineWithPrevious(current, previous, false))
        DecodeEverything(current);
    return 0;
}
