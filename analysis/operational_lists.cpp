/*
 * Builds the rows of the two recorder lists by walking a ring from its newest slot and turning
 * each non-empty record into texts, an image number and a mark for whether the log still has its
 * operation. Both lists share one path and differ in the ring and the pointer it starts from. The
 * state text and the image are derived from the record alone, so the period list can reuse them.
 */
#include "analysis/operational_lists.h"

#include "model/statistics_header.h"

namespace kovl {
namespace {

std::string PercentText(std::uint8_t value) {
    return std::to_string(static_cast<unsigned>(value)) + "%";
}

OperationalRow RowFor(const RecorderImage& image, Ring ring, std::size_t slot,
                      const OperationLogIndex& index) {
    OperationalRow row;
    row.slot = slot;
    const RingRecord record = DecodeRingRecord(RingSlot(image, ring, slot));
    // Leaving early keeps the slot number in the row, while the remaining fields stay at their
    // defaults.
    if (!NumberedTimestampValid(record.stamp))
        return row;
    row.caption = NumberedTimestampText(record.stamp);
    row.hasOperation = index.Has(record.stamp);
    // Winch loads fill cells 0 to 3 and mechanism loads cells 5 to 8; the crane load goes between
    // them in cell 4 and the state last in cell 9, matching kOperationalColumns.
    for (std::size_t w = 0; w < 4; ++w) {
        row.cells[w] = PercentText(record.winchLoad[w]);
        row.cells[5 + w] = PercentText(record.mechanismLoad[w]);
    }
    row.cells[4] = PercentText(record.craneLoad);
    row.cells[9] = RecordStateText(record, kListSkewText);
    row.image = RecordImage(record);
    return row;
}

std::vector<OperationalRow> BuildList(const RecorderImage& image, Ring ring,
                                      const OperationLogIndex& index) {
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const RingPointer pointer = ring == Ring::Cycles ? header.cycleRing : header.stopRing;
    std::vector<OperationalRow> rows;
    ForEachNewestFirst(pointer, ring, [&](std::size_t slot) {
        if (!IsEmptySlot(RingSlot(image, ring, slot)))
            rows.push_back(RowFor(image, ring, slot, index));
    });
    return rows;
}

} // namespace

// Each part brings its own leading blanks, so absent flags leave no gaps. Mode 3 with winches 1
// and 4 stopped and a sensor break gives "Реж3 Стоп(Л1;Л4;) Обрыв".
std::string RecordStateText(const RingRecord& record, std::string_view skewText) {
    std::string text = "Реж" + std::to_string(RecordModeNumber(record));
    if (RecordAnyWinchStop(record)) {
        text += " Стоп(";
        for (int w = 1; w <= 4; ++w) {
            if (RecordWinchStop(record, w))
                text += "Л" + std::to_string(w) + ";";
        }
        text += ")";
    }
    if (RecordSkewStop(record))
        text += skewText;
    if (RecordSensorBreak(record))
        text += " Обрыв";
    if (RecordServiceState(record))
        text += " Служ.";
    if (RecordAnemometer(record))
        text += "  Анемометр";
    if (RecordBlocking(record))
        text += "  Блок";
    return text;
}

int RecordImage(const RingRecord& record) {
    // Tested first so that a service record with a stop still gets the service image.
    if (RecordServiceState(record))
        return kServiceImage;
    if (RecordAnyWinchStop(record) || RecordSkewStop(record) || RecordSensorBreak(record))
        return kWarningImage;
    return kNoImage;
}

// The texts are whole numbers; the locale is part of the signature the pipeline calls.
std::vector<OperationalRow> BuildCycleList(const RecorderImage& image,
                                           const OperationLogIndex& index, const LocaleFormat&) {
    return BuildList(image, Ring::Cycles, index);
}

std::vector<OperationalRow> BuildStopList(const RecorderImage& image,
                                          const OperationLogIndex& index, const LocaleFormat&) {
    return BuildList(image, Ring::Stops, index);
}

} // namespace kovl
