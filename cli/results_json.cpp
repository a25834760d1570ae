/*
 * Copies finished results, period and operation views into ordered JSON, with no calculation of
 * its own. Table rows take one of two forms: plain arrays where a row is only texts, and objects
 * where it also carries things such as a band, an image or a flag. Tables built here stay [] when
 * empty, because their lists start as explicit arrays. Validity flags are written beside the data
 * and do not suppress it.
 */
#include "cli/results_json.h"

namespace kovl::cli {
namespace {

using Json = nlohmann::ordered_json;

// Accepts any table whose rows can be iterated and whose cells convert to std::string. The copy
// into a vector gives each row the same array form whatever container the table uses.
template <class Rows> Json TextRows(const Rows& rows) {
    Json out = Json::array();
    for (const auto& row : rows)
        out.push_back(Json(std::vector<std::string>(row.begin(), row.end())));
    return out;
}

Json CaptionedRows(const std::vector<CaptionedRow>& rows) {
    Json out = Json::array();
    for (const CaptionedRow& row : rows) {
        // The caption becomes element 0, so caption A with values 1 and 2 gives ["A", "1", "2"],
        // and the first value sits at index 1. Json::array is spelled out because a Json made from
        // the caption alone would be a string, and push_back on a string throws.
        Json texts = Json::array({row.caption});
        for (const std::string& value : row.values)
            texts.push_back(value);
        out.push_back(texts);
    }
    return out;
}

// The caption keeps its own key here, so values start at index 0, unlike in CaptionedRows.
Json StatisticsRows(const StatisticsView& view) {
    Json out = Json::array();
    for (const StatisticsRow& row : view.rows)
        out.push_back({{"caption", row.caption}, {"band", row.band}, {"values", row.values}});
    return out;
}

Json OperationalRows(const std::vector<OperationalRow>& rows) {
    Json out = Json::array();
    for (const OperationalRow& row : rows)
        out.push_back({{"caption", row.caption},
                       {"cells", std::vector<std::string>(row.cells.begin(), row.cells.end())},
                       {"image", row.image},
                       {"hasOperation", row.hasOperation}});
    return out;
}

Json Classification(const Results& r) {
    Json out = Json::array();
    for (const ClassificationRow& row : r.classification)
        out.push_back({{"characteristic", row.characteristic},
                       {"coefficient", row.coefficient},
                       {"loadClass", row.loadClass},
                       {"utilisationClass", row.utilisationClass},
                       {"group", row.group},
                       {"cycles", row.cycles},
                       {"totalLoad", row.totalLoad},
                       {"time", row.time}});
    return out;
}

} // namespace

// A reader of the output has to test valid itself before relying on the rest. Keys repeat the
// member names, so renaming one changes the format that scripts read.
nlohmann::ordered_json ResultsToJson(const Results& r) {
    // Only perHour is kept, so a rate is told apart by its position alone, which follows
    // r.switchOnRates.
    Json rates = Json::array();
    for (const SwitchOnRate& rate : r.switchOnRates)
        rates.push_back(rate.perHour);
    return Json{
        {"valid", r.valid},
        {"messages", r.messages},
        {"notices", r.notices},
        {"eMarka", r.eMarka},
        {"eNumber", r.eNumber},
        {"eProd", r.eProd},
        {"eOwner", r.eOwner},
        {"eGroup", r.eGroup},
        {"eEnter", r.eEnter},
        {"eGroupL", r.eGroupL},
        {"eGroupM", r.eGroupM},
        {"eYear", r.eYear},
        {"eSrok", r.eSrok},
        {"eRegType", r.eRegType},
        {"eRegNum", r.eRegNum},
        {"eRegProd", r.eRegProd},
        {"eRegSetupName", r.eRegSetupName},
        {"eRegYear", r.eRegYear},
        {"eRegSetup", r.eRegSetup},
        {"eOTK_Setup", r.eOTK_Setup},
        {"eChangePassport", r.eChangePassport},
        {"eChangeRTC", r.eChangeRTC},
        {"eProgramChange", r.eProgramChange},
        {"eNormChange", r.eNormChange},
        {"eDateCheck", r.eDateCheck},
        {"eStartDateCheck", r.eStartDateCheck},
        {"lVersion", r.lVersion},
        {"lvGruz", TextRows(r.lvGruz)},
        {"lvCalibr", TextRows(r.lvCalibr)},
        {"eKp", r.eKp},
        {"eQi", r.eQi},
        {"eUi", r.eUi},
        {"eAi", r.eAi},
        {"eKranHar", r.eKranHar},
        {"eMass", r.eMass},
        {"eNcicl", r.eNcicl},
        {"eStop", r.eStop},
        {"eMoto", r.eMoto},
        {"eTime", r.eTime},
        {"lvCommon", CaptionedRows(r.lvCommon)},
        {"lvCom2", CaptionedRows(r.lvCom2)},
        {"lvCommon3", CaptionedRows(r.lvCommon3)},
        {"classification", Classification(r)},
        {"switchOnRates", rates},
        {"lvLoad", StatisticsRows(r.lvLoad)},
        {"lvTimes", StatisticsRows(r.lvTimes)},
        {"lvLebs", StatisticsRows(r.lvLebs)},
        {"lvLast", OperationalRows(r.lvLast)},
        {"lvStop", OperationalRows(r.lvStop)},
        {"infoText", r.infoText},
    };
}

// Rows keep the order of lvLasts. The totals are taken from the view and not summed from the rows
// here.
nlohmann::ordered_json PeriodToJson(const PeriodView& period) {
    Json rows = Json::array();
    for (const PeriodRow& row : period.lvLasts)
        rows.push_back({{"caption", row.caption},
                        {"cells", std::vector<std::string>(row.cells.begin(), row.cells.end())},
                        {"state", row.state},
                        {"image", row.image},
                        {"hasOperation", row.hasOperation}});
    return Json{{"lvLasts", rows},
                {"deAllTime", period.deAllTime},
                {"deAllCnt", period.deAllCnt},
                {"deSTime", period.deSTime},
                {"deStopCnt", period.deStopCnt},
                {"deSumNagruz", period.deSumNagruz}};
}

// found is not tested: a view with found false still gives its message, its title and whatever
// series it holds.
nlohmann::ordered_json OperationToJson(const OperationView& view) {
    Json series = Json::array();
    for (const OperationSeries& s : view.series) {
        Json points = Json::array();
        for (const ChartPoint& p : s.points)
            points.push_back({{"x", p.x}, {"label", p.label}, {"y", p.y}});
        series.push_back({{"name", s.name}, {"checked", s.checked}, {"points", points}});
    }
    return Json{{"found", view.found},
                {"message", view.message},
                {"title", view.title},
                {"series", series}};
}

} // namespace kovl::cli
