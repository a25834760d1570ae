#pragma once
// The decoding pipeline of the main window: turns a recorder image into the window's texts
// (Results). Identification and service display, classification, results display, in this order.

#include <array>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "analysis/results.h"
#include "model/Structu.h"
#include "model/mode_record.h"
#include "model/outcome.h"
#include "model/recorder_image.h"

namespace kovl {

struct PipelineOptions {
    LocaleFormat locale;
    // Band widths of the three statistics views (the window's band choices).
    int bandCycles = 20, bandMechanisms = 20, bandWinches = 20;
};

inline constexpr const char* kIdentificationDisplayFailureMessage =
    "Ошибка вывода идентификационной информации!";
inline constexpr const char* kClockNotSetNotice =
    "Нет данных из часов реального времени! Необходимо установить часы реального времени.";
inline constexpr const char* kPeriodMismatchNotice =
    "Внимание! Не соответствие даты начала периода регистрации данных с датой его окончания.";
inline constexpr const char* kModeNotInUseText = "Не используется";

// Column captions of the winch and mechanism tables (lvCommon, lvCom2, lvCommon3).
inline constexpr std::array<std::string_view, 4> kWinchColumnCaptions = {"Лебёдка 1", "Лебёдка 2",
                                                                         "Лебёдка 3", "Лебёдка 4"};
inline constexpr std::array<std::string_view, 4> kMechanismColumnCaptions = {"Мех. 1", "Мех. 2",
                                                                             "Мех. 3", "Мех. 4"};

// lvCalibr as the window first shows it: "Режим №m", "Датчик №s", "-1" in Qo, Qном and
// Qном-Qо, "-1" in Qтек for mode 1 and "" for the other modes.
std::array<std::array<std::string, 6>, 16> InitialCalibrationRows();

// One row of lvGruz (winches, equipment, capacity) from a mode record.
std::array<std::string, 3> ModeSummaryRow(const ModeRecord& mode, const LocaleFormat& locale);

// The results that follow the settings pages: the four mode records, the mode summary (lvGruz)
// and the mechanism and winch monitoring switches, made again from the image after an editor
// changed those pages. Every other text stays as it is, the operator's edits included.
void ShowSettingsResults(const RecorderImage& image, Results& results, const LocaleFormat& locale);

// Runs the pipeline on `image` when results.valid is set (the caller sets it after the data
// version check); does nothing otherwise.
//
// Before the steps: startOfPeriod, endOfPeriod (date of reading as a date-time, 0 when invalid
// or non-existent), modes, the monitoring switches and the mechanism hour totals.
// Then the passport, recorder, service history, period, modes and normalisations: any failure
//    ends that part with kIdentificationDisplayFailureMessage in results.messages; what was
//    filled stays filled. The period's notices go to results.notices (replaced on every run).
// Then the classification into results.classification / switchOnRates; a failure adds its
//    message. winchCycleTotals are then taken from rows 1..4.
// Then the crane's figures, the winch and mechanism tables, the statistics views and the
//    lists. Any failure ends it silently.
// Messages are appended to results.messages (the caller shows and clears them); the notices
// describe the current reading, so results.notices is emptied at the start of every run.
void DecodeAndShow(const RecorderImage& image, DateTime startOfPeriod, Results& results,
                   const PipelineOptions& options);

// A fresh Results (with the initial calibration rows) run through the pipeline.
Results AnalyseImage(const RecorderImage& image, DateTime startOfPeriod, bool valid,
                     const PipelineOptions& options);

} // namespace kovl
