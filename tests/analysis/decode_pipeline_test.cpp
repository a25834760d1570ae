/*
 * Checks how a recorder image built in memory turns into the texts, tables, notices and
 * classification results of the display. The fixture holds the identification, service and mode
 * records; a test changes some of them, and Run() encodes them into the image before analysing it,
 * so changes made before the call take effect. Pages a test fills directly, such as options,
 * statistics and spectra, are not rewritten by Run(). Tests that must see what a run keeps or
 * replaces call DecodeAndShow on Results they have filled beforehand. The formatting functions for
 * mode rows, calibration rows and day numbers are also tested without an image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analysis/classification.h"
#include "analysis/decode_pipeline.h"
#include "model/identification_page.h"
#include "model/mode_record.h"
#include "model/normalisation_block.h"
#include "model/options_block.h"
#include "model/service_page.h"
#include "model/spectra.h"
#include "model/statistics_header.h"
#include "model/text_field.h"

namespace kovl {
namespace {

// The default format; the expected texts show a decimal comma and dates as day.month.year.
const LocaleFormat kRussian{};

constexpr std::int32_t kInstallationDay = 42800; // 6 March 2017

ModeRecord FourChannelMode() {
    // A crane of 16 t with four channels of 4 t, each a winch of its own.
    ModeRecord mode;
    // With the weighing mode left at its default this is shown as "1 - Крюк (Миди)".
    mode.equipmentType = 1;
    mode.craneCapacity = 16.0f;
    mode.channelCapacities = {4.0f, 4.0f, 4.0f, 4.0f};
    mode.channelAlone = {1, 1, 1, 1};
    mode.flagsA.inUse = true;
    return mode;
}

ModeRecord PairAndTwoChannelsMode() {
    // Winch 1 is the pair 1+2; channels 3 and 4 work alone: three winches.
    ModeRecord mode;
    mode.equipmentType = 2;
    mode.weighingMode = 1;
    mode.craneCapacity = 12.5f;
    mode.channelCapacities = {4.0f, 4.0f, 3.0f, 12.5f};
    // In the summary the pair's 8 t takes the place of its two channels of 4 t, which gives
    // "8;3;12,5".
    mode.pairCapacities = {8.0f, 0.0f};
    mode.channelAlone = {0, 0, 1, 1};
    mode.flagsA.winch1IsPair = true;
    mode.flagsA.inUse = true;
    return mode;
}

// Starts from a complete set of records that decodes without messages or notices, so a test needs
// to change only the field it is about. Modes 1 and 2 are in use, 3 and 4 are left at their
// defaults and count as unused.
class DecodePipeline : public testing::Test {
  protected:
    DecodePipeline() {
        id_.regType = "КОВЛ-РП";
        id_.regNum = "1234";
        id_.regYear = 2016;
        id_.regProd = "Завод";
        id_.regSetupDay = kInstallationDay;
        id_.regSetupName = "Монтаж";
        id_.marka = "КС-45717";
        id_.number = "777";
        id_.year = 1998;
        id_.prod = "Ивановский завод";
        id_.owner = "ООО Кран";
        id_.group = "A5";
        id_.serviceLifeYears = 20;
        id_.enter = "01.01.1999";
        id_.otkSetupDay = 0;
        id_.installerName = "Петров П.П.";
        id_.installerWorkplace = "Сервис";
        id_.installerCertificate = "№ 5";
        id_.installerCertificateValidity = "2030";
        id_.srok = 25.0f;
        id_.groupL = "(-;-;-;-)";
        id_.groupM = "(1;2;3;4)";

        // Stamps are written as minute, hour, day, month and a two-digit year.
        service_.dateOfReading = {7, 14, 5, 3, 18}; // 05.03.2018 14:07
        service_.clockSetting = {{30, 9, 1, 2, 18}, "Сидоров"};
        service_.identificationChange = {{0, 0, 0, 0, 0}, "Иванов"}; // invalid stamp
        service_.programChange = {{5, 8, 10, 1, 17}, ""};
        service_.normalisationChange = {{59, 23, 31, 12, 99}, "Кузнецов"};
        service_.programId = "KOVL_RP";
        // The last part is a signed byte: 200 becomes 200 - 256 = -56, and the version text shows
        // it that way.
        service_.version = {4, 4, 0, static_cast<std::int8_t>(200)};

        modes_ = {FourChannelMode(), PairAndTwoChannelsMode(), ModeRecord{}, ModeRecord{}};
        Write();
    }

    // Modes are numbered from 1 in ModePage but from 0 in modes_, hence the m - 1.
    void Write() {
        EncodeIdentificationPage(id_, image_->page(kIdentificationPage));
        EncodeServicePage(service_, image_->page(kServicePage));
        for (int m = 1; m <= kModeCount; ++m)
            EncodeModeRecord(modes_[static_cast<std::size_t>(m - 1)], image_->page(ModePage(m)));
    }

    // Follows the installation day at the moment of the call, so a test that moves the day also
    // moves the start of the period.
    DateTime Start() const { return DateTimeFromDayNumber(id_.regSetupDay); }

    // Encodes the records again on each call, which lets a test change a field and run a second
    // time. The true marks the data as valid.
    Results Run(const PipelineOptions& options = {}) {
        Write();
        return AnalyseImage(*image_, Start(), true, options);
    }

    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
    IdentificationPage id_;
    ServicePage service_;
    std::array<ModeRecord, 4> modes_{};
};

// ---- Step 1 ----

TEST_F(DecodePipeline, PassportAndRecorderFields) {
    const Results r = Run();
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.eMarka, "КС-45717");
    EXPECT_EQ(r.eNumber, "777");
    EXPECT_EQ(r.eProd, "Ивановский завод");
    EXPECT_EQ(r.eOwner, "ООО Кран");
    EXPECT_EQ(r.eGroup, "A5");
    EXPECT_EQ(r.eEnter, "01.01.1999");
    EXPECT_EQ(r.eGroupL, "(-;-;-;-)");
    EXPECT_EQ(r.eGroupM, "(1;2;3;4)");
    EXPECT_EQ(r.eYear, "1998");
    EXPECT_EQ(r.eSrok, "25,0");
    EXPECT_EQ(r.eRegType, "КОВЛ-РП");
    EXPECT_EQ(r.eRegNum, "1234");
    EXPECT_EQ(r.eRegProd, "Завод");
    EXPECT_EQ(r.eRegSetupName, "Монтаж");
    EXPECT_EQ(r.eRegYear, "2016");
    EXPECT_EQ(r.eRegSetup, "06.03.2017");
    EXPECT_EQ(r.regSetupDay, kInstallationDay);
    EXPECT_EQ(r.eOTK_Setup, ""); // day number 0: no date, an empty field
    EXPECT_EQ(r.installerName, "Петров П.П.");
    EXPECT_EQ(r.installerWorkplace, "Сервис");
    EXPECT_EQ(r.installerCertificate, "№ 5");
    EXPECT_EQ(r.installerCertificateValidity, "2030");
    // Both an installer's name and an installation date are present, which locks the date.
    EXPECT_FALSE(r.regSetupEditable);
}

TEST_F(DecodePipeline, NegativeYearsShowTheirSign) {
    id_.year = -1;
    const Results r = Run();
    EXPECT_EQ(r.eYear, "-1");
}

// Either gap is enough to open the date for editing. The name is put back before the day is
// cleared, so the second run tests the missing date alone.
TEST_F(DecodePipeline, TheInstallationDateIsEditableWithoutInstallerOrDate) {
    id_.installerName = "";
    EXPECT_TRUE(Run().regSetupEditable);
    id_.installerName = "Петров П.П.";
    id_.regSetupDay = 0;
    const Results r = Run();
    EXPECT_TRUE(r.regSetupEditable);
    EXPECT_EQ(r.eRegSetup, "");
}

TEST_F(DecodePipeline, ServiceRecordTexts) {
    const Results r = Run();
    EXPECT_EQ(r.eChangeRTC, "01.02.2018  09:30 Сидоров");
    // An invalid stamp gives no text, but the space before the name stays. In the same way the
    // empty name in the next text leaves a space at its end.
    EXPECT_EQ(r.eChangePassport, " Иванов");
    EXPECT_EQ(r.eProgramChange, "10.01.2017  08:05 ");
    // The two-digit year counts from 2000: 99 is 2099, not 1999.
    EXPECT_EQ(r.eNormChange, "31.12.2099  23:59 Кузнецов");
}

TEST_F(DecodePipeline, VersionText) {
    EXPECT_EQ(Run().lVersion, "KOVL_RP (версия 4.4.0.-56)");
}

TEST_F(DecodePipeline, ReportingPeriodWithoutNotices) {
    const Results r = Run();
    // The end shows its time after two spaces. The start falls on midnight and is shown as a date
    // alone.
    EXPECT_EQ(r.eDateCheck, "05.03.2018  14:07");
    EXPECT_EQ(r.eStartDateCheck, "06.03.2017");
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(r.startOfPeriod, Start());
    EXPECT_EQ(r.endOfPeriod, TimestampToDateTime(service_.dateOfReading).value());
}

// Run() passes the bare installation day, so this test calls AnalyseImage itself with a start at
// 09:05. The time then follows the date after one space.
TEST_F(DecodePipeline, AStartWithATimeOfDayShowsIt) {
    Write();
    const DateTime start = MakeDateTime({{2017, 3, 6}, 9, 5, 0});
    const Results r = AnalyseImage(*image_, start, true, {});
    EXPECT_EQ(r.eStartDateCheck, "06.03.2017 09:05");
}

// An all-zero stamp is an expected state and gives a notice, not an error message. A stamp that is
// filled in but names no real day is treated differently, see
// ANonExistentDateOfReadingFailsIdentificationAndClassification.
TEST_F(DecodePipeline, AClockNeverSetGivesAnEmptyEndAndTheClockNotice) {
    service_.dateOfReading = {0, 0, 0, 0, 0};
    const Results r = Run();
    EXPECT_EQ(r.eDateCheck, "");
    EXPECT_EQ(r.eStartDateCheck, "06.03.2017");
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0],
              "Нет данных из часов реального времени! Необходимо установить часы реального "
              "времени.");
    EXPECT_EQ(r.endOfPeriod, 0.0);
    EXPECT_TRUE(r.messages.empty());
}

TEST_F(DecodePipeline, AnInstallationAfterTheReadingGivesTheMismatchNotice) {
    // 42800 + 400 = 43200 is 10.04.2018, so the period would start 36 days after it ends.
    id_.regSetupDay = kInstallationDay + 400; // after 05.03.2018
    const Results r = Run();
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0], "Внимание! Не соответствие даты начала периода регистрации данных с "
                            "датой его окончания.");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_FALSE(r.eKp.empty()); // the pipeline goes on
}

// The same Results are decoded twice. If the second run added to the notices instead of replacing
// them, there would be two.
TEST_F(DecodePipeline, NoticesAreReplacedOnEveryRun) {
    service_.dateOfReading = {0, 0, 0, 0, 0};
    Write();
    Results r = AnalyseImage(*image_, Start(), true, {});
    DecodeAndShow(*image_, Start(), r, {});
    EXPECT_EQ(r.notices.size(), 1u);
}

TEST_F(DecodePipeline, ModeSummaryRows) {
    const Results r = Run();
    EXPECT_EQ(r.lvGruz[0], (std::array<std::string, 3>{"4", "1 - Крюк (Миди)", "16т (4;4;4;4)"}));
    EXPECT_EQ(r.lvGruz[1],
              (std::array<std::string, 3>{"3", "2 - Грейфер одноканатный, захват, магнит (Нетто)",
                                          "12,5т (8;3;12,5)"}));
    // Unused modes hold a single space in the outer columns, not an empty string.
    EXPECT_EQ(r.lvGruz[2], (std::array<std::string, 3>{" ", "Не используется", " "}));
    EXPECT_EQ(r.lvGruz[3], (std::array<std::string, 3>{" ", "Не используется", " "}));
}

// The two pair bits choose which capacities are listed. With the first pair alone, its 10 replaces
// channels 1 and 2, and 3,5 and 4 follow. Once the second bit is set, the two pair places come
// first and zeros fill the rest, with 0 for a first pair that is not set.
TEST(ModeSummary, CapacityTextFollowsThePairBits) {
    ModeRecord mode;
    mode.flagsA.inUse = true;
    mode.craneCapacity = 20.0f;
    mode.channelCapacities = {1.0f, 2.0f, 3.5f, 4.0f};
    mode.pairCapacities = {10.0f, 6.0f};
    struct Case {
        bool pair1, pair2;
        const char* capacity;
        const char* winches;
    };
    // No channel is marked as working alone here, so only the pairs are counted as winches: 2, 1,
    // 1 and 0.
    const Case cases[] = {
        {true, true, "20т (10;6;0;0)", "2"},
        {true, false, "20т (10;3,5;4)", "1"},
        {false, true, "20т (0;6;0;0)", "1"},
        {false, false, "20т (1;2;3,5;4)", "0"},
    };
    for (const Case& c : cases) {
        mode.flagsA.winch1IsPair = c.pair1;
        mode.flagsA.winch2IsPair = c.pair2;
        const std::array<std::string, 3> row = ModeSummaryRow(mode, kRussian);
        EXPECT_EQ(row[2], c.capacity);
        EXPECT_EQ(row[0], c.winches);
        EXPECT_EQ(row[1], "0 - Специальный (Миди)");
    }
}

TEST(ModeSummary, CapacitiesUseTheLocaleSeparator) {
    ModeRecord mode = PairAndTwoChannelsMode();
    EXPECT_EQ(ModeSummaryRow(mode, kRussian)[2], "12,5т (8;3;12,5)");
    // Only the separator inside the numbers changes; the semicolons between the capacities stay.
    const LocaleFormat english{"."};
    EXPECT_EQ(ModeSummaryRow(mode, english)[2], "12.5т (8;3;12.5)");
    mode.craneCapacity = 12.46f; // "0.#" rounds to one decimal
    EXPECT_EQ(ModeSummaryRow(mode, kRussian)[2], "12,5т (8;3;12,5)");
}

TEST(ModeSummary, AModeNotInUseShowsOnlyThatWhateverItsBytes) {
    ModeRecord mode = FourChannelMode();
    mode.flagsA.winch1IsPair = true;
    mode.flagsA.winch2IsPair = true;
    mode.weighingMode = 1;
    // Cleared last, after the other fields got values that would show in the row if the mode were
    // in use.
    mode.flagsA.inUse = false;
    EXPECT_EQ(ModeSummaryRow(mode, kRussian),
              (std::array<std::string, 3>{" ", "Не используется", " "}));
}

TEST(ModeSummary, ValuesBeyondTheListsHaveNoText) {
    ModeRecord mode = FourChannelMode();
    // Both numbers lie outside their lists, -1 below and 5 above. The two texts are left out,
    // while the space and the brackets between them stay.
    mode.equipmentType = -1;
    mode.weighingMode = 5;
    EXPECT_EQ(ModeSummaryRow(mode, kRussian)[1], " ()");
}

TEST_F(DecodePipeline, InfoTextIsReadUpToTheFirstZeroByte) {
    // The two pages are taken as one run of bytes. The rest of the field is still zero, which ends
    // the text.
    WriteTextField(image_->pages(kInfoTextPage, 2), 0, kInfoTextSize, "Ограничитель ОНК-160");
    const Results r = Run();
    EXPECT_EQ(r.infoText, "Ограничитель ОНК-160");
}

TEST_F(DecodePipeline, AFullInfoTextSpansBothPages) {
    // Without a zero byte the text must end at kInfoTextSize; reading on would add characters from
    // beyond the field.
    std::fill_n(image_->pages(kInfoTextPage, 2).begin(), kInfoTextSize, std::uint8_t{'x'});
    EXPECT_EQ(Run().infoText, std::string(kInfoTextSize, 'x'));
}

// Rows run through the sensors of mode 1, then mode 2 and so on, so row 4 is mode 2, sensor 1. The
// last column belongs to the current readings, which only the four rows of mode 1 show; in the
// others it is empty from the start.
TEST(CalibrationRows, InitialRowsBeforeAnyImage) {
    const auto rows = InitialCalibrationRows();
    EXPECT_EQ(rows[0],
              (std::array<std::string, 6>{"Режим №1", "Датчик №1", "-1", "-1", "-1", "-1"}));
    EXPECT_EQ(rows[3][1], "Датчик №4");
    EXPECT_EQ(rows[3][5], "-1");
    EXPECT_EQ(rows[4], (std::array<std::string, 6>{"Режим №2", "Датчик №1", "-1", "-1", "-1", ""}));
    EXPECT_EQ(rows[15][0], "Режим №4");
    EXPECT_EQ(rows[15][1], "Датчик №4");
    EXPECT_EQ(rows[15][5], "");
}

TEST_F(DecodePipeline, CalibrationRowsFromTheNormalisationBlock) {
    NormalisationBlock block{};
    // The fifth column is nominal minus zero: 1150 - 1200 = -50, so a falling span keeps its sign.
    block[0][0] = {1200, 1150};
    // The widest case: 32767 - (-1) = 32768 no longer fits in 16 bits, so the difference has to be
    // formed in a wider type.
    block[0][3] = {-1, 32767};
    // Found in row 2 * 4 + 1 = 9.
    block[2][1] = {100, 900}; // mode 3, sensor 2
    EncodeNormalisationBlock(block, image_->page(kNormalisationPage));
    WriteI16(image_->page(kNormalisationPage), kCurrentReadingsOffset, 333);
    // Readings take two bytes each, so an offset of 6 is the reading of sensor 4.
    WriteI16(image_->page(kNormalisationPage), kCurrentReadingsOffset + 6, -7);
    const Results r = Run();
    EXPECT_EQ(r.lvCalibr[0],
              (std::array<std::string, 6>{"Режим №1", "Датчик №1", "1200", "1150", "-50", "333"}));
    EXPECT_EQ(r.lvCalibr[3],
              (std::array<std::string, 6>{"Режим №1", "Датчик №4", "-1", "32767", "32768", "-7"}));
    EXPECT_EQ(r.lvCalibr[9],
              (std::array<std::string, 6>{"Режим №3", "Датчик №2", "100", "900", "800", ""}));
    EXPECT_EQ(r.lvCalibr[15],
              (std::array<std::string, 6>{"Режим №4", "Датчик №4", "0", "0", "0", ""}));
}

TEST(DayNumberText, ZeroIsEmptyAndDatesUseTheShortFormat) {
    // Day 0 would be 30.12.1899, but it stands for "no date". Its neighbours 1 and -1 are shown as
    // ordinary dates.
    EXPECT_EQ(DayNumberText(0, kRussian).value(), "");
    EXPECT_EQ(DayNumberText(42800, kRussian).value(), "06.03.2017");
    EXPECT_EQ(DayNumberText(1, kRussian).value(), "31.12.1899");
    EXPECT_EQ(DayNumberText(-1, kRussian).value(), "29.12.1899");
    EXPECT_FALSE(DayNumberText(3000000, kRussian).ok()); // beyond 31.12.9999
    EXPECT_FALSE(DayNumberText(-700000, kRussian).ok()); // before 01.01.0001
}

// The identification display runs in steps, and the first failure leaves the later steps undone.
// The "old" values are placed in fields of those later steps to show that they are not touched.
TEST_F(DecodePipeline, AFailureInTheIdentificationDisplayEndsThatStepOnly) {
    Results r;
    // Without this DecodeAndShow would leave the results as they are, see
    // NothingChangesWhenTheDataAreNotValid.
    r.valid = true;
    r.eChangeRTC = "old";
    r.lvGruz[0][0] = "old";
    id_.regSetupDay = 3000000; // cannot be shown as a date
    SetLoadSpectrum(*image_, 0, [] {
        LoadSpectrumValues v{};
        // One cycle at 100 per cent load gives the coefficient 1, a value that can come only from
        // a classification that has run.
        v[100] = 1;
        return v;
    }());
    Write();
    // The start is passed as 0.0 because Start() would follow the impossible installation day.
    DecodeAndShow(*image_, 0.0, r, {});
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "Ошибка вывода идентификационной информации!");
    EXPECT_EQ(r.eMarka, "КС-45717"); // step A ran
    EXPECT_EQ(r.eRegYear, "2016");   // step B up to the date
    EXPECT_EQ(r.eRegSetup, "");      // kept
    EXPECT_EQ(r.eChangeRTC, "old");  // C and later kept
    EXPECT_EQ(r.lvGruz[0][0], "old");
    // Classification and the results display still ran.
    EXPECT_EQ(r.eKp, "1,00");
    EXPECT_EQ(r.eQi, "Q4");
}

TEST_F(DecodePipeline, ANonExistentDateOfReadingFailsIdentificationAndClassification) {
    // 31 April: each part is in its range, but the day does not exist, so the stamp can be written
    // as text and not converted to a date.
    service_.dateOfReading = {0, 10, 31, 4, 18};
    Results r;
    r.valid = true;
    r.lVersion = "old";
    // A marker: 77 is no result of a classification, so finding it afterwards, also as "A77",
    // shows that the rows were left alone.
    r.classification[0].group = 77;
    Write();
    DecodeAndShow(*image_, Start(), r, {});
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0], "Ошибка вывода идентификационной информации!");
    EXPECT_EQ(r.messages[1], "Ошибка при обработке данных!\nПроверьте введенные значения.");
    EXPECT_EQ(r.eDateCheck, "31.04.2018  10:00"); // the text is filled before the conversion
    EXPECT_EQ(r.eStartDateCheck, "06.03.2017");
    EXPECT_EQ(r.lVersion, "old");             // step E not reached
    EXPECT_EQ(r.classification[0].group, 77); // rows kept
    // The conversion that would have set the end of the period is the one that failed.
    EXPECT_EQ(r.endOfPeriod, 0.0);
    EXPECT_EQ(r.eAi, "A77"); // the results display shows the rows as they are
}

// r.valid stays false here. The fields are filled beforehand with recognisable values, because on
// empty results a run that clears them would look the same as one that does nothing.
TEST_F(DecodePipeline, NothingChangesWhenTheDataAreNotValid) {
    Results r;
    r.eMarka = "old";
    r.lvCalibr = InitialCalibrationRows();
    r.startOfPeriod = 5.0;
    Write();
    DecodeAndShow(*image_, Start(), r, {});
    EXPECT_EQ(r.eMarka, "old");
    EXPECT_EQ(r.lvCalibr, InitialCalibrationRows());
    EXPECT_EQ(r.startOfPeriod, 5.0);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.notices.empty());
    EXPECT_TRUE(r.eKp.empty());
    EXPECT_TRUE(r.lvLast.empty());
    EXPECT_FALSE(r.valid);

    Write();
    // Fresh results from invalid data hold the initial calibration rows and otherwise stay empty.
    const Results fresh = AnalyseImage(*image_, Start(), false, {});
    EXPECT_FALSE(fresh.valid);
    EXPECT_EQ(fresh.lvCalibr, InitialCalibrationRows());
    EXPECT_TRUE(fresh.eMarka.empty());
    EXPECT_TRUE(fresh.lvLoad.rows.empty());
}

// ---- Image flags ----

TEST_F(DecodePipeline, ImageFlagsForTheDocuments) {
    OptionsRecord options;
    options.mechanismControl = true;
    options.winchControl = false;
    EncodeOptionsBlock(options, image_->page(kOptionsPage));
    StatisticsHeader header;
    // Stored in minutes and expected in hours: 90 / 60 = 1.5 and 6000 / 60 = 100.
    header.mechanismTime = {90.0f, 0.0f, 30.0f, 6000.0f};
    EncodeStatisticsHeader(header, image_->page(kStatisticsPage));
    for (int winch = 1; winch <= 4; ++winch) {
        LoadSpectrumValues v{};
        // A different total for each winch, 10 to 40, so that a mix-up of the winches would show.
        // Spectrum 0 is the crane's, therefore the loop starts at 1.
        v[10] = static_cast<std::uint32_t>(winch * 10);
        v[0] = 1000; // not counted
        SetLoadSpectrum(*image_, winch, v);
    }
    const Results r = Run();
    EXPECT_TRUE(r.mechanismMonitoring);
    EXPECT_FALSE(r.winchMonitoring);
    EXPECT_EQ(r.mechanismHourTotals, (std::array<double, 4>{1.5, 0.0, 0.5, 100.0}));
    EXPECT_EQ(r.winchCycleTotals, (std::array<std::uint32_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(r.modes[0], FourChannelMode());
    EXPECT_EQ(r.modes[1], PairAndTwoChannelsMode());

    // Both switches are turned round for the second run, which shows that each flag follows its
    // own option and does not keep the earlier value.
    options.mechanismControl = false;
    options.winchControl = true;
    EncodeOptionsBlock(options, image_->page(kOptionsPage));
    const Results second = Run();
    EXPECT_FALSE(second.mechanismMonitoring);
    EXPECT_TRUE(second.winchMonitoring);
}

// ---- Step 3 ----

TEST_F(DecodePipeline, CraneResults) {
    StatisticsHeader header;
    header.totalWorkMinutes = 125; // 2.083 h
    header.tripCount = 17;
    // Above the signed 32-bit limit of 2 147 483 647, so the count must stay unsigned all the way
    // to its text.
    header.cycleCount = 4000000000u;
    header.totalLoad[0] = 1234.56f;
    header.timeUnderLoad[0] = 45.0f; // 0.75 h
    EncodeStatisticsHeader(header, image_->page(kStatisticsPage));
    LoadSpectrumValues crane{};
    // The load fraction enters with its third power: 4 * 0.5^3 + 3 * 1^3 = 3.5 is the
    // characteristic number, and 3.5 / 7 cycles = 0.5 is the coefficient.
    crane[50] = 4;
    crane[100] = 3; // Kp 0.5, S 3.5
    SetLoadSpectrum(*image_, 0, crane);
    const Results r = Run();
    EXPECT_EQ(r.eKp, "0,50");
    EXPECT_EQ(r.eQi, "Q4");
    EXPECT_EQ(r.eUi, "U0");
    EXPECT_EQ(r.eAi, "A2");
    EXPECT_EQ(r.eKranHar, "3,50");
    EXPECT_EQ(r.eMass, "1234,6");
    EXPECT_EQ(r.eNcicl, "4000000000");
    EXPECT_EQ(r.eStop, "17");
    EXPECT_EQ(r.eMoto, "2,1");
    EXPECT_EQ(r.eTime, "0,8");
}

TEST_F(DecodePipeline, WinchAndMechanismTables) {
    StatisticsHeader header;
    // Index 0 belongs to the crane and winch 1 is at index 1, whereas the switch-on and time
    // arrays below start with the first mechanism or winch at 0. The 10.25 lies halfway and is
    // rounded up to "10,3".
    header.totalLoad = {0.0f, 10.25f, 0.0f, 0.0f, 0.0f};
    header.timeUnderLoad = {0.0f, 90.0f, 0.0f, 0.0f, 0.0f};
    header.mechanismSwitchOns = {30, 0, 0, 0};
    // Differs on purpose from the 90 minutes in the spectrum below, so the table shows which
    // source is used: the duration of 1,5 h comes from the spectrum, the intensity from this
    // counter, 30 switch-ons / 2 h = 15,0. With the spectrum's time it would be 20,0.
    header.mechanismTime = {120.0f, 0.0f, 0.0f, 0.0f};
    header.winchSwitchOns = {0, 0, 0, 9};
    header.winchTime = {0.0f, 0.0f, 0.0f, 30.0f};
    EncodeStatisticsHeader(header, image_->page(kStatisticsPage));
    LoadSpectrumValues winch1{};
    winch1[100] = 2;
    SetLoadSpectrum(*image_, 1, winch1);
    TimeSpectrumValues mechanism1{};
    mechanism1[100] = 90.0f; // 1.5 h, Km 1
    SetMechanismTimeSpectrum(*image_, 1, mechanism1);
    TimeSpectrumValues winch4{};
    // Half load gives 0.5^3 = 0.125, which is shown as "0,13".
    winch4[50] = 30.0f; // 0.5 h, Km 0.125
    SetWinchTimeSpectrum(*image_, 4, winch4);
    const Results r = Run();

    auto captions = [](const std::vector<CaptionedRow>& table) {
        std::vector<std::string> out;
        for (const CaptionedRow& row : table)
            out.push_back(row.caption);
        return out;
    };
    // Captions are compared apart from the values, because the checks below address the rows by
    // index and depend on this order.
    EXPECT_EQ(captions(r.lvCommon),
              (std::vector<std::string>{
                  "Коэф. распред. нагрузки (Кm)", "Режим нагружения (L)", "Класс использования (T)",
                  "Группа классификации режима (M)", "Характеристическое число",
                  "Суммарная нагрузка, т", "Продолж. нагружения (ч.)"}));
    const std::vector<std::string> mechanismCaptions = {
        "Коэф. распред. нагрузки (Кm)", "Режим нагружения (L)",
        "Класс использования (T)",      "Группа классификации режима (M)",
        "Характеристическое число",     "Кол-во включений",
        "Продолж. использования, ч",    "Интенсивность включений (Вкл. в час)"};
    EXPECT_EQ(captions(r.lvCom2), mechanismCaptions);
    EXPECT_EQ(captions(r.lvCommon3), mechanismCaptions);

    using Values = std::array<std::string, 4>;
    EXPECT_EQ(r.lvCommon[0].values, (Values{"1,00", "0,00", "0,00", "0,00"}));
    // Winches without any cycles get the lowest classes, not empty cells; the same holds for T and
    // M below.
    EXPECT_EQ(r.lvCommon[1].values, (Values{"L4", "L1", "L1", "L1"}));
    EXPECT_EQ(r.lvCommon[2].values, (Values{"T0", "T0", "T0", "T0"}));
    EXPECT_EQ(r.lvCommon[3].values, (Values{"M2", "M1", "M1", "M1"}));
    EXPECT_EQ(r.lvCommon[4].values, (Values{"2,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(r.lvCommon[5].values, (Values{"10,3", "0,0", "0,0", "0,0"}));
    EXPECT_EQ(r.lvCommon[6].values, (Values{"1,5", "0,0", "0,0", "0,0"}));

    EXPECT_EQ(r.lvCom2[0].values, (Values{"1,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(r.lvCom2[4].values, (Values{"200,00", "0,00", "0,00", "0,00"})); // Km x 200
    EXPECT_EQ(r.lvCom2[5].values, (Values{"30", "0", "0", "0"}));
    EXPECT_EQ(r.lvCom2[6].values, (Values{"1,5", "0,0", "0,0", "0,0"}));
    EXPECT_EQ(r.lvCom2[7].values, (Values{"15,0", "0,0", "0,0", "0,0"}));

    EXPECT_EQ(r.lvCommon3[0].values, (Values{"0,00", "0,00", "0,00", "0,13"}));
    EXPECT_EQ(r.lvCommon3[1].values, (Values{"L1", "L1", "L1", "L2"}));
    EXPECT_EQ(r.lvCommon3[5].values, (Values{"0", "0", "0", "9"}));
    EXPECT_EQ(r.lvCommon3[6].values, (Values{"0,0", "0,0", "0,0", "0,5"}));
    // Winch 4 has 9 switch-ons in 0.5 h, thus 18,0. The others have no running time, and the rate
    // must come out as 0,0 in spite of the zero divisor.
    EXPECT_EQ(r.lvCommon3[7].values, (Values{"0,0", "0,0", "0,0", "18,0"}));
}

TEST_F(DecodePipeline, StatisticsViewsAndListsAreRebuilt) {
    LoadSpectrumValues winch1{};
    winch1[30] = 2;
    SetLoadSpectrum(*image_, 1, winch1);
    Write();
    Results r;
    r.valid = true;
    // Index 0 is the crane, so index 3 is winch 3, which has no data in this image. Winch 1 starts
    // switched off and must be switched on by its two cycles.
    r.lvLoad.seriesSwitchOn = {true, false, false, true, false}; // winch 3 switched on by hand
    PipelineOptions options;
    // Sets the band of the load table alone; the other two tables keep their own widths.
    options.bandCycles = 10;
    DecodeAndShow(*image_, Start(), r, options);
    EXPECT_EQ(r.lvLoad.bandWidth, 10);
    EXPECT_EQ(r.lvLoad.rows.size(), 12u); // 0..10, 11..20, ..., 111..120 (cut at bin 119)
    ASSERT_EQ(r.lvLoad.seriesSwitchOn.size(), 5u);
    EXPECT_TRUE(r.lvLoad.seriesSwitchOn[1]); // winch 1 has data
    EXPECT_TRUE(r.lvLoad.seriesSwitchOn[3]); // never switched off by a rebuild
    // Bands of 20 start with 0..20 and go on with 21..40, up to 101..120, which makes six rows.
    EXPECT_EQ(r.lvTimes.rows.size(), 6u);    // the default band of 20
    EXPECT_EQ(r.lvLebs.rows.size(), 6u);
    // A zero image: every slot is listed (as an empty row), none is empty (254).
    EXPECT_EQ(r.lvLast.size(), 2400u);
    EXPECT_EQ(r.lvStop.size(), 480u);
}

} // namespace
} // namespace kovl
