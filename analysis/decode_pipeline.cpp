#include "analysis/decode_pipeline.h"

#include <cmath>
#include <exception>

#include "analysis/classification.h"
#include "analysis/operational_lists.h"
#include "analysis/statistics_views.h"
#include "model/identification_page.h"
#include "model/normalisation_block.h"
#include "model/operation_log.h"
#include "model/options_block.h"
#include "model/service_page.h"
#include "model/statistics_header.h"
#include "model/text_field.h"

namespace kovl {
namespace {

// The calendar the date texts can show: 1 January of year 1 to 31 December 9999.
const std::int32_t kFirstShowableDay = DayNumberFromDate({1, 1, 1});
const std::int32_t kLastShowableDay = DayNumberFromDate({9999, 12, 31});

// The day is compared after rounding down, so a time of day on the last showable date still
// passes: 31 December 9999 at 23:59 counts as that day. NaN and infinities are refused.
bool ShowableDateTime(DateTime value) {
    if (!std::isfinite(value))
        return false;
    const double day = std::floor(value);
    return day >= kFirstShowableDay && day <= kLastShowableDay;
}

// The two overloads cover signed and unsigned values. Callers cast to one of the two types because
// a plain int or 32-bit unsigned converts equally well to both, and the call would be ambiguous.
std::string Decimal(long long value) {
    return std::to_string(value);
}
std::string Decimal(unsigned long long value) {
    return std::to_string(value);
}

// Asks for two pages at once, so the text is read as one field across them. Both display steps
// call this, which fills infoText even when the identification step ended before reaching it.
std::string InfoText(const RecorderImage& image) {
    return ReadTextField(image.pages(kInfoTextPage, 2), 0, kInfoTextSize);
}

// The passport, the recorder, the service history, the period, the modes and the
// normalisations. Returns at the first failure; what was filled so far stays filled.
Status ShowIdentification(const RecorderImage& image, DateTime startOfPeriod, Results& r,
                          const LocaleFormat& locale) {
    const IdentificationPage id = DecodeIdentificationPage(image.page(kIdentificationPage));
    const ServicePage service = DecodeServicePage(image.page(kServicePage));

    // The crane's passport as the identification page holds it.
    r.eMarka = id.marka;
    r.eNumber = id.number;
    r.eProd = id.prod;
    r.eOwner = id.owner;
    r.eGroup = id.group;
    r.eEnter = id.enter;
    r.eGroupL = id.groupL;
    r.eGroupM = id.groupM;
    r.eYear = Decimal(static_cast<long long>(id.year));
    r.eSrok = FormatFixed(static_cast<double>(id.srok), 1, locale);

    // The recorder and who installed it; the two dates as the short date of the locale.
    r.eRegType = id.regType;
    r.eRegNum = id.regNum;
    r.eRegProd = id.regProd;
    r.eRegSetupName = id.regSetupName;
    r.eRegYear = Decimal(static_cast<long long>(id.regYear));
    const Outcome<std::string> setup = DayNumberText(id.regSetupDay, locale);
    if (!setup)
        return setup.failure();
    r.eRegSetup = setup.value();
    r.regSetupDay = id.regSetupDay;
    const Outcome<std::string> otk = DayNumberText(id.otkSetupDay, locale);
    if (!otk)
        return otk.failure();
    r.eOTK_Setup = otk.value();
    r.installerName = id.installerName;
    r.installerWorkplace = id.installerWorkplace;
    r.installerCertificate = id.installerCertificate;
    r.installerCertificateValidity = id.installerCertificateValidity;
    r.regSetupEditable = id.installerName.empty() || id.regSetupDay == 0;

    // Who changed what last, from the service page.
    r.eChangePassport = ServiceRecordText(service.identificationChange);
    r.eChangeRTC = ServiceRecordText(service.clockSetting);
    r.eProgramChange = ServiceRecordText(service.programChange);
    r.eNormChange = ServiceRecordText(service.normalisationChange);

    // The period runs from its start to the date of reading; a clock never set or a reading
    // older than the start is said once.
    r.eDateCheck = TimestampText(service.dateOfReading);
    if (!ShowableDateTime(startOfPeriod))
        return Failure{FailureKind::InvalidData, kNonExistentDateMessage};
    r.eStartDateCheck = FormatDateAndTimeIfAny(startOfPeriod, locale);
    if (r.eDateCheck.empty()) {
        r.notices.emplace_back(kClockNotSetNotice);
    } else {
        const Outcome<DateTime> end = TimestampToDateTime(service.dateOfReading);
        if (!end)
            return end.failure();
        if (end.value() < startOfPeriod)
            r.notices.emplace_back(kPeriodMismatchNotice);
    }

    // The limiter's program version.
    r.lVersion = VersionText(service);

    // One row per mode: capacity, equipment, channels.
    for (std::size_t m = 0; m < r.lvGruz.size(); ++m)
        r.lvGruz[m] = ModeSummaryRow(r.modes[m], locale);

    // The limiter's own note (pages 22 and 23).
    r.infoText = InfoText(image);

    // Zero and nominal of every sensor of every mode; the current readings for mode 1 only.
    const NormalisationBlock block = DecodeNormalisationBlock(image.page(kNormalisationPage));
    const std::array<std::int16_t, 4> current =
        DecodeCurrentReadings(image.page(kNormalisationPage));
    for (std::size_t m = 0; m < 4; ++m) {
        for (std::size_t s = 0; s < 4; ++s) {
            const NormalisationPair& pair = block[m][s];
            r.lvCalibr[4 * m + s] = {"Режим №" + Decimal(static_cast<long long>(m + 1)),
                                     "Датчик №" + Decimal(static_cast<long long>(s + 1)),
                                     Decimal(static_cast<long long>(pair.zero)),
                                     Decimal(static_cast<long long>(pair.nominal)),
                                     Decimal(static_cast<long long>(Span(pair))),
                                     m == 0 ? Decimal(static_cast<long long>(current[s]))
                                            : std::string()};
        }
    }
    return Success();
}

std::string ClassText(const char* prefix, int value) {
    return prefix + Decimal(static_cast<long long>(value));
}

// Rows 1..5 of the three tables, common to all of them.
void AddClassificationRows(std::vector<CaptionedRow>& table,
                           const std::array<ClassificationRow, kClassificationRowCount>& rows,
                           std::size_t first, const LocaleFormat& locale) {
    CaptionedRow coefficient{"Коэф. распред. нагрузки (Кm)", {}};
    CaptionedRow load{"Режим нагружения (L)", {}};
    CaptionedRow utilisation{"Класс использования (T)", {}};
    CaptionedRow group{"Группа классификации режима (M)", {}};
    CaptionedRow characteristic{"Характеристическое число", {}};
    for (std::size_t j = 0; j < 4; ++j) {
        // The table is turned on its side: one classification row supplies one column, and the
        // captions name the lines. Row first + j goes to column j.
        const ClassificationRow& row = rows[first + j];
        coefficient.values[j] = FormatFixed(static_cast<double>(row.coefficient), 2, locale);
        load.values[j] = ClassText("L", row.loadClass);
        utilisation.values[j] = ClassText("T", row.utilisationClass);
        group.values[j] = ClassText("M", row.group);
        characteristic.values[j] = FormatFixed(static_cast<double>(row.characteristic), 2, locale);
    }
    // This replaces the whole table instead of appending to it, so callers must add their own
    // lines afterwards.
    table = {coefficient, load, utilisation, group, characteristic};
}

std::vector<CaptionedRow> WinchTable(const Results& r, const LocaleFormat& locale) {
    std::vector<CaptionedRow> table;
    AddClassificationRows(table, r.classification, 1, locale);
    CaptionedRow totalLoad{"Суммарная нагрузка, т", {}};
    CaptionedRow time{"Продолж. нагружения (ч.)", {}};
    for (std::size_t j = 0; j < 4; ++j) {
        const ClassificationRow& row = r.classification[1 + j];
        totalLoad.values[j] = FormatFixed(static_cast<double>(row.totalLoad), 1, locale);
        // Rows built from load spectra carry the time in minutes as the statistics header gives
        // it, so it becomes hours here: 90 minutes are shown as 1.5.
        time.values[j] = FormatFixed(static_cast<double>(row.time) / 60.0, 1, locale);
    }
    table.push_back(totalLoad);
    table.push_back(time);
    return table;
}

// Mechanisms (rows 5..8, rates 0..3) or winches counted as mechanisms (rows 9..12, rates 4..7).
std::vector<CaptionedRow> MechanismTable(const Results& r, std::size_t firstRow,
                                         std::size_t firstRate, const LocaleFormat& locale) {
    std::vector<CaptionedRow> table;
    AddClassificationRows(table, r.classification, firstRow, locale);
    CaptionedRow count{"Кол-во включений", {}};
    CaptionedRow time{"Продолж. использования, ч", {}};
    CaptionedRow rate{"Интенсивность включений (Вкл. в час)", {}};
    for (std::size_t j = 0; j < 4; ++j) {
        // The rates have their own numbering, so the first rate is passed separately from the
        // first row. The two must name the same group, or counts would stand beside the hours of
        // other drives.
        const SwitchOnRate& switchOns = r.switchOnRates[firstRate + j];
        count.values[j] = Decimal(static_cast<unsigned long long>(switchOns.count));
        // No division by 60 here, unlike in the winch table: MechanismRow has already turned the
        // minutes into hours.
        time.values[j] =
            FormatFixed(static_cast<double>(r.classification[firstRow + j].time), 1, locale);
        rate.values[j] = FormatFixed(switchOns.perHour, 1, locale);
    }
    table.push_back(count);
    table.push_back(time);
    table.push_back(rate);
    return table;
}

// The classification and statistics results: the crane's figures, the winch and mechanism
// tables, the statistics views and the operational lists.
void ShowResults(const RecorderImage& image, Results& r, const PipelineOptions& options) {
    const LocaleFormat& locale = options.locale;
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));

    // The crane as a whole: classification row 0 and the totals of the statistics header.
    const ClassificationRow& crane = r.classification[0];
    // These fields come from row 0 of the last successful classification. If the current one
    // failed, the row is unchanged, and so are the class texts made from it.
    r.eKp = FormatFixed(static_cast<double>(crane.coefficient), 2, locale);
    r.eQi = ClassText("Q", crane.loadClass);
    r.eUi = ClassText("U", crane.utilisationClass);
    r.eAi = ClassText("A", crane.group);
    r.eKranHar = FormatFixed(static_cast<double>(crane.characteristic), 2, locale);
    r.eMass = FormatFixed(static_cast<double>(crane.totalLoad), 1, locale);
    // The cycle count is the header's own counter, not the sum over the load spectrum that the
    // classification stores in the crane row.
    r.eNcicl = Decimal(static_cast<unsigned long long>(header.cycleCount));
    r.eStop = Decimal(static_cast<unsigned long long>(header.tripCount));
    r.eMoto = FormatFixed(static_cast<double>(header.totalWorkMinutes) / 60.0, 1, locale);
    r.eTime = FormatFixed(static_cast<double>(header.timeUnderLoad[0]) / 60.0, 1, locale);

    // Winches (rows 1..4), mechanisms (5..8) and winches counted as mechanisms (9..12).
    r.lvCommon = WinchTable(r, locale);
    r.lvCom2 = MechanismTable(r, 5, 0, locale);
    r.lvCommon3 = MechanismTable(r, 9, 4, locale);

    // The statistics views in their bands, the note again, the last cycles and stops.
    r.lvLoad = FillCycleView(image, options.bandCycles, locale, r.lvLoad.seriesSwitchOn);
    // The view is replaced as a whole, so its present seriesSwitchOn is handed to the filling
    // function first. The other two views are rebuilt in the same way.
    r.lvTimes =
        FillMechanismHoursView(image, options.bandMechanisms, locale, r.lvTimes.seriesSwitchOn);
    r.lvLebs = FillWinchHoursView(image, options.bandWinches, locale, r.lvLebs.seriesSwitchOn);
    r.infoText = InfoText(image);
    // The index is built once and serves both lists, so cycles and stops are taken from the same
    // reading of the log.
    const OperationLogIndex index = OperationLogIndex::ForImage(image);
    r.lvLast = BuildCycleList(image, index, locale);
    r.lvStop = BuildStopList(image, index, locale);
}

} // namespace

// Uses the same 4 * m + s order as the normalisation step, which overwrites these rows. They stay
// visible when that step is not reached.
std::array<std::array<std::string, 6>, 16> InitialCalibrationRows() {
    std::array<std::array<std::string, 6>, 16> rows;
    for (std::size_t m = 0; m < 4; ++m) {
        for (std::size_t s = 0; s < 4; ++s) {
            rows[4 * m + s] = {"Режим №" + Decimal(static_cast<long long>(m + 1)),
                               "Датчик №" + Decimal(static_cast<long long>(s + 1)),
                               "-1",
                               "-1",
                               "-1",
                               m == 0 ? "-1" : ""};
        }
    }
    return rows;
}

// An unused mode returns early with blanks around the fixed text, so its remaining fields are not
// interpreted.
std::array<std::string, 3> ModeSummaryRow(const ModeRecord& mode, const LocaleFormat& locale) {
    if (!mode.flagsA.inUse)
        return {" ", kModeNotInUseText, " "};
    int winches = 0;
    // Each non-zero entry counts as one winch and each pair flag adds one more: two lone channels
    // with winch1IsPair set make 1 + 1 + 1 = 3.
    for (const std::uint8_t alone : mode.channelAlone)
        winches += alone != 0 ? 1 : 0;
    winches += mode.flagsA.winch1IsPair ? 1 : 0;
    winches += mode.flagsA.winch2IsPair ? 1 : 0;

    // Weighing modes other than 0 and 1 have no text, like equipment types beyond the list.
    const std::string weighing =
        mode.weighingMode >= 0 &&
                static_cast<std::size_t>(mode.weighingMode) < kWeighingModeLabels.size()
            ? std::string(kWeighingModeLabels[static_cast<std::size_t>(mode.weighingMode)])
            : std::string();
    std::string equipment = std::string(EquipmentLabel(mode.equipmentType)) + " (" + weighing + ")";

    // Capacities are rounded to one place and lose a zero decimal. With a comma as separator and
    // no pairs, a crane of 20 with channels 10, 5, 2.5 and 0 reads 20т (10;5;2,5;0).
    auto t = [&](float value) { return FormatOptionalDecimal(static_cast<double>(value), locale); };
    const auto& ch = mode.channelCapacities;
    const auto& pair = mode.pairCapacities;
    std::string capacity = t(mode.craneCapacity) + "т (";
    const bool pair1 = mode.flagsA.winch1IsPair, pair2 = mode.flagsA.winch2IsPair;
    if (pair1 && pair2)
        capacity += t(pair[0]) + ";" + t(pair[1]) + ";" + "0;" + "0)";
    else if (pair1)
        capacity += t(pair[0]) + ";" + t(ch[2]) + ";" + t(ch[3]) + ")";
    else if (pair2)
        capacity += std::string("0;") + t(pair[1]) + ";0;0)";
    else
        capacity += t(ch[0]) + ";" + t(ch[1]) + ";" + t(ch[2]) + ";" + t(ch[3]) + ")";
    return {Decimal(static_cast<long long>(winches)), equipment, capacity};
}

// Does not look at results.valid, so the caller decides when it may run. The modes must be decoded
// before the last loop, because the summary is made from results.modes and not from the image.
void ShowSettingsResults(const RecorderImage& image, Results& results, const LocaleFormat& locale) {
    // Modes are numbered from 1 for the page lookup, while the array counts from 0.
    for (int m = 1; m <= kModeCount; ++m)
        results.modes[static_cast<std::size_t>(m - 1)] = DecodeModeRecord(image.page(ModePage(m)));
    const OptionsRecord optionsBlock = DecodeOptionsBlock(image.page(kOptionsPage));
    results.mechanismMonitoring = optionsBlock.mechanismControl;
    results.winchMonitoring = optionsBlock.winchControl;
    for (std::size_t m = 0; m < results.lvGruz.size(); ++m)
        results.lvGruz[m] = ModeSummaryRow(results.modes[m], locale);
}

void DecodeAndShow(const RecorderImage& image, DateTime startOfPeriod, Results& results,
                   const PipelineOptions& options) {
    // Returns before the notices are cleared, so a call without a valid image leaves Results
    // exactly as it was.
    if (!results.valid)
        return;
    results.notices.clear();

    // The data model's own values and the image flags the documents read.
    results.startOfPeriod = startOfPeriod;
    // Classify and the identification display convert this timestamp again for themselves. They
    // treat a day that does not exist as a failure, whereas here it becomes 0 so that the stored
    // period has a defined value.
    const Outcome<DateTime> end =
        TimestampToDateTime(ReadTimestamp(image.page(kServicePage), kDateOfReadingOffset));
    results.endOfPeriod = end ? end.value() : 0; // a non-existent day counts as no date
    for (int m = 1; m <= kModeCount; ++m)
        results.modes[static_cast<std::size_t>(m - 1)] = DecodeModeRecord(image.page(ModePage(m)));
    const OptionsRecord optionsBlock = DecodeOptionsBlock(image.page(kOptionsPage));
    results.mechanismMonitoring = optionsBlock.mechanismControl;
    results.winchMonitoring = optionsBlock.winchControl;
    const StatisticsHeader header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    // Taken from the header minutes and not from the classification rows, so these totals are set
    // even when the classification fails.
    for (std::size_t k = 0; k < 4; ++k)
        results.mechanismHourTotals[k] = static_cast<double>(header.mechanismTime[k]) / 60.0;

    // The passport and service texts; a failure is said once, what was filled stays.
    const bool identificationShown =
        ShowIdentification(image, startOfPeriod, results, options.locale).ok();
    // The step's own failure text is dropped in favour of one general message. The classification
    // can still run, since it reads the image and not the fields filled above.
    if (!identificationShown)
        results.messages.emplace_back(kIdentificationDisplayFailureMessage);

    // The classification of the crane, its winches and mechanisms.
    const Status classified =
        Classify(image, startOfPeriod, results.classification, results.switchOnRates);
    // After a failure the rows and rates keep their earlier contents, and the winch totals and
    // tables below are made from those.
    if (!classified)
        results.messages.push_back(classified.message());
    // Row 0 is the crane as a whole, so winch w is found in row 1 + w.
    for (std::size_t w = 0; w < 4; ++w)
        results.winchCycleTotals[w] = results.classification[1 + w].cycles;

    // The figures, tables and lists built from it; a failure ends it silently.
    ShowResults(image, results, options);
}

// The initial calibration rows are set before the run, so an image that is not valid still returns
// a Results with a complete table.
Results AnalyseImage(const RecorderImage& image, DateTime startOfPeriod, bool valid,
                     const PipelineOptions& options) {
    Results results;
    results.lvCalibr = InitialCalibrationRows();
    results.valid = valid;
    DecodeAndShow(image, startOfPeriod, results, options);
    return results;
}

} // namespace kovl
