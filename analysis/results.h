#pragma once
// The working model of the workstation's main window: every text the window shows, named like
// its field. The window, the documents and kovl-cli all show these same texts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Structu.h"
#include "model/mode_record.h"

namespace kovl {

// One of the thirteen classification rows: crane, winches 1..4, mechanisms 1..4, winches
// counted as mechanisms 1..4.
struct ClassificationRow {
    float characteristic = 0;
    float coefficient = 0;
    int loadClass = 0;
    int utilisationClass = 0;
    int group = 0;
    std::uint32_t cycles = 0;
    float totalLoad = 0;
    float time = 0; // rows 0..4 minutes under load, rows 5..12 hours of use
};
inline constexpr std::size_t kClassificationRowCount = 13;

struct SwitchOnRate {
    std::uint32_t count = 0;
    double perHour = 0;
};

// A caption and four value texts (the winch and mechanism tables).
struct CaptionedRow {
    std::string caption;
    std::array<std::string, 4> values;
};

// One row of a statistics table: row number, band label, one value text per unit.
struct StatisticsRow {
    std::string caption;
    std::string band;
    std::vector<std::string> values;
};

struct ChartPoint {
    double x = 0;
    std::string label;
    double y = 0;
};

struct ChartSeries {
    std::string title;
    std::vector<ChartPoint> points;
};

struct StatisticsView {
    int bandWidth = 20;
    int extent = 120; // bins shown
    std::vector<StatisticsRow> rows;
    std::vector<ChartSeries> series;
    std::vector<bool> seriesSwitchOn; // switches the rebuild turned on
};

// A row of the cycle or stop list.
struct OperationalRow {
    std::string caption; // numbered-timestamp text, empty for a slot without a valid time
    std::array<std::string, 10> cells;
    int image = 0; // 0 none, 1 warning, 2 service state
    bool hasOperation = false;
    std::size_t slot = 0; // ring slot the row stands for
};

struct Results {
    bool valid = false;
    std::vector<std::string> messages; // message-box texts, in the order shown
    std::vector<std::string> notices;  // reporting-period notices

    // Passport of the crane.
    std::string eMarka, eNumber, eProd, eOwner, eGroup, eEnter, eGroupL, eGroupM, eYear, eSrok;
    // Recorder.
    std::string eRegType, eRegNum, eRegProd, eRegSetupName, eRegYear, eRegSetup, eOTK_Setup;
    std::int32_t regSetupDay = 0;
    bool regSetupEditable = false;
    std::string installerName, installerWorkplace, installerCertificate,
        installerCertificateValidity;
    // Last service operations.
    std::string eChangePassport, eChangeRTC, eProgramChange, eNormChange;
    // Reporting period.
    std::string eDateCheck, eStartDateCheck;
    DateTime startOfPeriod = 0;
    DateTime endOfPeriod = 0;
    std::string lVersion;

    std::array<std::array<std::string, 3>, 4> lvGruz;    // winches, equipment, capacity
    std::array<std::array<std::string, 6>, 16> lvCalibr; // mode, sensor, Qo, Qnom, span, Qcur
    std::string infoText;

    // Crane results.
    std::string eKp, eQi, eUi, eAi, eKranHar, eMass, eNcicl, eStop, eMoto, eTime;
    std::vector<CaptionedRow> lvCommon;  // winches
    std::vector<CaptionedRow> lvCom2;    // mechanisms
    std::vector<CaptionedRow> lvCommon3; // winches counted as mechanisms

    std::array<ClassificationRow, kClassificationRowCount> classification{};
    std::array<SwitchOnRate, 8> switchOnRates{};

    StatisticsView lvLoad, lvTimes, lvLebs;

    std::vector<OperationalRow> lvLast, lvStop;

    // Image flags the documents print from directly.
    std::array<ModeRecord, 4> modes{};
    bool mechanismMonitoring = false;
    bool winchMonitoring = false;
    std::array<std::uint32_t, 4> winchCycleTotals{};
    std::array<double, 4> mechanismHourTotals{};
};

} // namespace kovl
