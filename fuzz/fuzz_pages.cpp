// One page codec per input: a selector byte, then the bytes of one 528-byte page (shorter
// inputs are zero-filled). Each codec decodes the page, runs what the windows derive from it,
// and checks that encoding what it read is stable: lossless layouts give the page back byte
// for byte, the others reach a fixed point after one encode. A short span must read as the
// zero-filled page.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "analysis/classification.h"
#include "analysis/decode_pipeline.h"
#include "analysis/operational_lists.h"
#include "analysis/period_view.h"
#include "fuzz/fuzz_input.h"
#include "model/cp1251.h"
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

namespace {

using namespace kovl;
using kovl::fuzz::FuzzInput;
using Page = std::array<std::uint8_t, kPageSize>;

enum class Codec : std::uint8_t {
    Normalisation,
    Mode,
    Options,
    Identification,
    Service,
    Statistics,
    LoadSpectrum,
    MechanismSpectrum,
    WinchSpectrum,
    RingRecords,
    InfoText,
    Count
};

struct PageInput {
    ConstBytes received; // as long as the input is
    Page page{};         // zero-filled to a page
    int variant = 0;     // the selector's choice of unit, locale, text offset or winches
};

const LocaleFormat& Locale(int variant) {
    static const LocaleFormat russian{};
    static const LocaleFormat point{".", ",", "d/M/yy"};
    return (variant & 1) != 0 ? point : russian;
}

// encode(decode(page)) over the page; `lossless` layouts must give the page back unchanged.
// Returns what was decoded from the page.
template <class Decode, class Encode>
auto CheckEncoding(const PageInput& in, Decode decode, Encode encode, bool lossless) {
    const auto decoded = decode(ConstBytes(in.page));
    Page once = in.page;
    encode(decoded, MutableBytes(once));
    if (lossless)
        KOVL_FUZZ_CHECK(once == in.page);
    Page twice = once;
    encode(decode(ConstBytes(once)), MutableBytes(twice));
    KOVL_FUZZ_CHECK(twice == once);

    if (in.received.size() < kPageSize) {
        Page fromShort{};
        Page fromPage{};
        encode(decode(in.received), MutableBytes(fromShort));
        encode(decoded, MutableBytes(fromPage));
        KOVL_FUZZ_CHECK(fromShort == fromPage);
    }
    return decoded;
}

void Normalisation(const PageInput& in) {
    const NormalisationBlock block =
        CheckEncoding(in, DecodeNormalisationBlock, EncodeNormalisationBlock, true);
    for (const auto& mode : block)
        for (const NormalisationPair& pair : mode)
            KOVL_FUZZ_CHECK(Span(pair) == int{pair.nominal} - int{pair.zero});
    (void)DecodeCurrentReadings(in.page);
    (void)DataVersionAccepted(in.page, false);
}

void Mode(const PageInput& in) {
    const ModeRecord mode = CheckEncoding(in, DecodeModeRecord, EncodeModeRecord, true);
    (void)ModeInUse(mode);
    (void)EquipmentLabel(mode.equipmentType);
    (void)ModeSummaryRow(mode, Locale(in.variant));
    // The bytes behind the record as a cycle under this mode: the period view's load texts.
    const RingRecord record =
        DecodeRingRecord(ConstBytes(in.page).subspan(kModeRecordSize, kRingRecordSize));
    (void)PeriodLoadCells(record, mode, Locale(in.variant));
}

void Options(const PageInput& in) {
    const auto decode = [](ConstBytes page) { return DecodeOptionsBlock(page); };
    const OptionsRecord options = CheckEncoding(in, decode, EncodeOptionsBlock, false);
    // Speed bytes without a speed bit keep the previous selection.
    const OptionsRecord again = DecodeOptionsBlock(in.page, options);
    KOVL_FUZZ_CHECK(again.rs232 == options.rs232 && again.comPort == options.comPort);
    for (const std::int8_t code : options.inputs) {
        KOVL_FUZZ_CHECK(code >= 0);
        (void)InputFunctionName(code);
    }
    for (const std::uint8_t mask : options.outputs) {
        const int output = DecodeOutput(mask);
        KOVL_FUZZ_CHECK(output >= -1 && output < static_cast<int>(kRelayOutputCount));
    }
    for (const SpeedSetting speed :
         {options.modbusRtu, options.comPort.speed, options.linPort.speed})
        (void)SpeedBaud(SpeedOrder::Port, speed.speedIndex);
    (void)SpeedBaud(SpeedOrder::Rs232, options.rs232.speedIndex);
    KOVL_FUZZ_CHECK(IntervalMsToByte(options.transmitIntervalMs) == in.page[105]);
    (void)ApplyOptionsDefaults(options);
}

void Identification(const PageInput& in) {
    const IdentificationPage page =
        CheckEncoding(in, DecodeIdentificationPage, EncodeIdentificationPage, false);
    (void)DayNumberText(page.regSetupDay, Locale(in.variant));
    (void)DayNumberText(page.otkSetupDay, Locale(in.variant));
}

void Service(const PageInput& in) {
    const ServicePage page = CheckEncoding(in, DecodeServicePage, EncodeServicePage, false);
    (void)VersionText(page);
    for (const ServiceRecord* record : {&page.clockSetting, &page.identificationChange,
                                        &page.programChange, &page.normalisationChange})
        (void)ServiceRecordText(*record);
    KOVL_FUZZ_CHECK(TimestampText(page.dateOfReading).empty() !=
                    TimestampValid(page.dateOfReading));
    (void)TimestampToDateTime(page.dateOfReading);
}

// Every slot once, whatever the pointer holds.
void CheckNewestFirst(RingPointer pointer, Ring ring) {
    std::bitset<kCycleRingSlots> seen;
    std::size_t visits = 0;
    ForEachNewestFirst(pointer, ring, [&](std::size_t slot) {
        KOVL_FUZZ_CHECK(slot < RingSlotCount(ring) && !seen[slot]);
        seen[slot] = true;
        ++visits;
    });
    KOVL_FUZZ_CHECK(visits == RingSlotCount(ring));
}

void Statistics(const PageInput& in) {
    const StatisticsHeader header =
        CheckEncoding(in, DecodeStatisticsHeader, EncodeStatisticsHeader, true);
    KOVL_FUZZ_CHECK(NextSlotIndex(header.stopRing, Ring::Stops) < kStopRingSlots);
    KOVL_FUZZ_CHECK(NextSlotIndex(header.cycleRing, Ring::Cycles) < kCycleRingSlots);
    KOVL_FUZZ_CHECK(OperationLogPosition(header.logPointer) < kOperationLogSize);
    const std::size_t smallLog = 1 + in.page[0];
    KOVL_FUZZ_CHECK(OperationLogPosition(header.logPointer, smallLog) < smallLog);
    if ((in.variant & 1) != 0)
        CheckNewestFirst(header.cycleRing, Ring::Cycles);
    else
        CheckNewestFirst(header.stopRing, Ring::Stops);
}

// The spectra are read from their place in an image that is otherwise zero.
RecorderImage& SpectrumImage() {
    static const auto image = std::make_unique<RecorderImage>();
    return *image;
}

// The classification's steps over the values of one unit: a load class from each step's
// share, utilisation classes and groups from the values themselves.
template <class Value> void CheckClasses(const std::array<Value, kSpectrumSteps>& values) {
    for (int k = kFirstLoadStep; k <= kLastLoadStep; ++k) {
        const auto value = values[static_cast<std::size_t>(k)];
        const float coefficient = static_cast<float>(value) * LoadStepWeight(k);
        const int loadClass = LoadClass(coefficient);
        KOVL_FUZZ_CHECK(loadClass >= 1 && loadClass <= 4);
        const std::int64_t whole = TruncateToWhole(static_cast<double>(value));
        // The image's and the classification's truncation agree on every minute value.
        if constexpr (std::is_same_v<Value, float>)
            KOVL_FUZZ_CHECK(whole == TruncateToWhole(value));
        const int crane = CraneUtilisationClass(whole);
        const int mechanism = MechanismUtilisationClass(whole);
        KOVL_FUZZ_CHECK(crane >= 0 && crane <= 9 && mechanism >= 0 && mechanism <= 10);
        const int craneGroup = CraneGroup(loadClass, crane);
        const int mechanismGroup = MechanismGroup(loadClass, mechanism);
        KOVL_FUZZ_CHECK(craneGroup >= 1 && craneGroup <= 8);
        KOVL_FUZZ_CHECK(mechanismGroup >= 1 && mechanismGroup <= 8);
    }
}

// Reading a spectrum and writing it back leaves its page as it was; other numbers read zero.
template <class Read, class Write>
void Spectrum(const PageInput& in, std::size_t page, Read read, Write write, int which) {
    RecorderImage& image = SpectrumImage();
    std::copy(in.page.begin(), in.page.end(), image.page(page).begin());
    const auto values = read(image, which);
    write(image, which, values);
    KOVL_FUZZ_CHECK(std::equal(in.page.begin(), in.page.end(), image.page(page).begin()));
    const auto outside = read(image, which + 5);
    KOVL_FUZZ_CHECK(std::all_of(outside.begin(), outside.end(), [](auto v) { return v == 0; }));
    CheckClasses(values);
    std::fill(image.page(page).begin(), image.page(page).end(), std::uint8_t{0});
}

void LoadSpectrumPage(const PageInput& in) {
    const int which = in.variant % 5; // crane, winches 1..4
    Spectrum(in, kFirstLoadSpectrumPage + static_cast<std::size_t>(which), LoadSpectrum,
             SetLoadSpectrum, which);
}

void MechanismSpectrumPage(const PageInput& in) {
    const int mechanism = 1 + in.variant % 4;
    Spectrum(in, kFirstTimeSpectrumPage + static_cast<std::size_t>(mechanism - 1),
             MechanismTimeSpectrum, SetMechanismTimeSpectrum, mechanism);
}

void WinchSpectrumPage(const PageInput& in) {
    const int winch = 1 + in.variant % 4;
    Spectrum(in, kFirstTimeSpectrumPage + 4 + static_cast<std::size_t>(winch - 1),
             WinchTimeSpectrum, SetWinchTimeSpectrum, winch);
}

// A mode whose winch arrangement the selector chooses, for the load texts of the records.
ModeRecord ArrangedMode(int variant) {
    ModeRecord mode;
    mode.craneCapacity = 160;
    mode.channelCapacities = {12.5f, 25, 50, 100};
    mode.pairCapacities = {40, 80};
    mode.flagsA.winch1IsPair = (variant & 1) != 0;
    mode.flagsA.winch2IsPair = (variant & 2) != 0;
    mode.channelAlone = {static_cast<std::uint8_t>(variant & 4),
                         static_cast<std::uint8_t>(variant & 8),
                         static_cast<std::uint8_t>(variant & 16), 1};
    return mode;
}

// 24 slots of a ring page; the texts of the lists for four of them (the texts cost most).
void RingRecords(const PageInput& in) {
    const ModeRecord mode = ArrangedMode(in.variant);
    const std::size_t textSlot = static_cast<std::size_t>(in.variant) % 6;
    for (std::size_t at = 0; at + kRingRecordSize <= kPageSize; at += kRingRecordSize) {
        const ConstBytes slot = ConstBytes(in.page).subspan(at, kRingRecordSize);
        const RingRecord record = DecodeRingRecord(slot);
        std::array<std::uint8_t, kRingRecordSize> encoded{};
        std::copy(slot.begin(), slot.end(), encoded.begin());
        EncodeRingRecord(record, encoded);
        KOVL_FUZZ_CHECK(std::equal(slot.begin(), slot.end(), encoded.begin()));

        const int modeNumber = RecordModeNumber(record);
        KOVL_FUZZ_CHECK(IsValidMode(modeNumber));
        for (int winch = 0; winch <= 5; ++winch)
            KOVL_FUZZ_CHECK(!RecordWinchStop(record, winch) || RecordAnyWinchStop(record));
        const int image = RecordImage(record);
        KOVL_FUZZ_CHECK(image >= kNoImage && image <= kServiceImage);
        (void)IsEmptySlot(slot);
        (void)NumberedTimestampToDateTime(record.stamp);
        if ((at / kRingRecordSize) % 6 != textSlot)
            continue;
        (void)RecordStateText(record, (in.variant & 1) != 0 ? kListSkewText : kPeriodSkewText);
        KOVL_FUZZ_CHECK(NumberedTimestampText(record.stamp).empty() !=
                        NumberedTimestampValid(record.stamp));
        (void)PeriodLoadCells(record, mode, Locale(in.variant));
    }
}

// The unassigned byte 0x98 reads as U+FFFD and is written as "?": the text is the same in the
// code page after one write, and a fixed point after it.
void InfoText(const PageInput& in) {
    const std::size_t offset = static_cast<std::size_t>(in.variant) * 23 % kPageSize;
    const std::string text = ReadTextField(in.page, offset, kPageSize);
    KOVL_FUZZ_CHECK(ReadTextField(in.received, offset, kPageSize) == text);
    Page written = in.page;
    WriteTextField(written, offset, kPageSize, text);
    const std::string once = ReadTextField(written, offset, kPageSize);
    KOVL_FUZZ_CHECK(Utf8ToCp1251(once) == Utf8ToCp1251(text));
    WriteTextField(written, offset, kPageSize, once);
    KOVL_FUZZ_CHECK(ReadTextField(written, offset, kPageSize) == once);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    const std::uint8_t selector = kovl::fuzz::TakeByte(input);
    constexpr auto kCodecs = static_cast<std::uint8_t>(Codec::Count);
    PageInput in;
    in.variant = selector / kCodecs;
    in.received = kovl::fuzz::TakeBytes(input, kPageSize);
    std::copy(in.received.begin(), in.received.end(), in.page.begin());
    switch (static_cast<Codec>(selector % kCodecs)) {
    case Codec::Normalisation:
        Normalisation(in);
        break;
    case Codec::Mode:
        Mode(in);
        break;
    case Codec::Options:
        Options(in);
        break;
    case Codec::Identification:
        Identification(in);
        break;
    case Codec::Service:
        Service(in);
        break;
    case Codec::Statistics:
        Statistics(in);
        break;
    case Codec::LoadSpectrum:
        LoadSpectrumPage(in);
        break;
    case Codec::MechanismSpectrum:
        MechanismSpectrumPage(in);
        break;
    case Codec::WinchSpectrum:
        WinchSpectrumPage(in);
        break;
    case Codec::RingRecords:
        RingRecords(in);
        break;
    case Codec::InfoText:
        InfoText(in);
        break;
    case Codec::Count:
        break;
    }
    return 0;
}
