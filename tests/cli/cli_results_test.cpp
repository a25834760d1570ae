// kovl-cli results: the main window's texts as JSON, keyed by the window's field names, for
// the options a script can pass, against the pipeline run in this process.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "model/data_file.h"
#include "model/period_combination.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/cli_runner.h"

namespace kovl::test {
namespace {

// Each row becomes one flat array with the caption in front: caption "A" with values "1" and "2"
// gives ["A","1","2"]. A row without values still gives an array holding its caption, so rows are
// never dropped or shifted.
Json CaptionedRows(const std::vector<CaptionedRow>& rows) {
    Json out = Json::array();
    for (const CaptionedRow& row : rows) {
        Json texts = Json::array({row.caption});
        for (const std::string& value : row.values)
            texts.push_back(value);
        out.push_back(texts);
    }
    return out;
}

// Rows become objects here, not flat arrays, so the band stays apart from the values. Because the
// result starts as an array, a view without rows gives [] and not null.
Json StatisticsRows(const StatisticsView& view) {
    Json out = Json::array();
    for (const StatisticsRow& row : view.rows)
        out.push_back({{"caption", row.caption}, {"band", row.band}, {"values", row.values}});
    return out;
}

// The image and the operation flag stand beside the cells, so a row with the right texts but
// another image still counts as a difference.
Json ListRows(const std::vector<OperationalRow>& rows) {
    Json out = Json::array();
    for (const OperationalRow& row : rows)
        out.push_back({{"caption", row.caption},
                       {"cells", Json(row.cells)},
                       {"image", row.image},
                       {"hasOperation", row.hasOperation}});
    return out;
}

// One object per row, in the order the pipeline produced them; that order is part of what is
// compared.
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

// Only the hourly rate is kept, so an entry is told apart by its position alone and a reordering
// shows up as changed values.
Json SwitchOnRates(const Results& r) {
    Json out = Json::array();
    for (const SwitchOnRate& rate : r.switchOnRates)
        out.push_back(rate.perHour);
    return out;
}

// The published document: every key in its order, and what each holds.
const std::vector<std::pair<const char*, std::function<Json(const Results&)>>> kFields = {
    {"valid", [](const Results& r) { return Json(r.valid); }},
    {"messages", [](const Results& r) { return Json(r.messages); }},
    {"notices", [](const Results& r) { return Json(r.notices); }},
    {"eMarka", [](const Results& r) { return Json(r.eMarka); }},
    {"eNumber", [](const Results& r) { return Json(r.eNumber); }},
    {"eProd", [](const Results& r) { return Json(r.eProd); }},
    {"eOwner", [](const Results& r) { return Json(r.eOwner); }},
    {"eGroup", [](const Results& r) { return Json(r.eGroup); }},
    {"eEnter", [](const Results& r) { return Json(r.eEnter); }},
    {"eGroupL", [](const Results& r) { return Json(r.eGroupL); }},
    {"eGroupM", [](const Results& r) { return Json(r.eGroupM); }},
    {"eYear", [](const Results& r) { return Json(r.eYear); }},
    {"eSrok", [](const Results& r) { return Json(r.eSrok); }},
    {"eRegType", [](const Results& r) { return Json(r.eRegType); }},
    {"eRegNum", [](const Results& r) { return Json(r.eRegNum); }},
    {"eRegProd", [](const Results& r) { return Json(r.eRegProd); }},
    {"eRegSetupName", [](const Results& r) { return Json(r.eRegSetupName); }},
    {"eRegYear", [](const Results& r) { return Json(r.eRegYear); }},
    {"eRegSetup", [](const Results& r) { return Json(r.eRegSetup); }},
    {"eOTK_Setup", [](const Results& r) { return Json(r.eOTK_Setup); }},
    {"eChangePassport", [](const Results& r) { return Json(r.eChangePassport); }},
    {"eChangeRTC", [](const Results& r) { return Json(r.eChangeRTC); }},
    {"eProgramChange", [](const Results& r) { return Json(r.eProgramChange); }},
    {"eNormChange", [](const Results& r) { return Json(r.eNormChange); }},
    {"eDateCheck", [](const Results& r) { return Json(r.eDateCheck); }},
    {"eStartDateCheck", [](const Results& r) { return Json(r.eStartDateCheck); }},
    {"lVersion", [](const Results& r) { return Json(r.lVersion); }},
    {"lvGruz", [](const Results& r) { return Json(r.lvGruz); }},
    {"lvCalibr", [](const Results& r) { return Json(r.lvCalibr); }},
    {"eKp", [](const Results& r) { return Json(r.eKp); }},
    {"eQi", [](const Results& r) { return Json(r.eQi); }},
    {"eUi", [](const Results& r) { return Json(r.eUi); }},
    {"eAi", [](const Results& r) { return Json(r.eAi); }},
    {"eKranHar", [](const Results& r) { return Json(r.eKranHar); }},
    {"eMass", [](const Results& r) { return Json(r.eMass); }},
    {"eNcicl", [](const Results& r) { return Json(r.eNcicl); }},
    {"eStop", [](const Results& r) { return Json(r.eStop); }},
    {"eMoto", [](const Results& r) { return Json(r.eMoto); }},
    {"eTime", [](const Results& r) { return Json(r.eTime); }},
    {"lvCommon", [](const Results& r) { return CaptionedRows(r.lvCommon); }},
    {"lvCom2", [](const Results& r) { return CaptionedRows(r.lvCom2); }},
    {"lvCommon3", [](const Results& r) { return CaptionedRows(r.lvCommon3); }},
    {"classification", Classification},
    {"switchOnRates", SwitchOnRates},
    {"lvLoad", [](const Results& r) { return StatisticsRows(r.lvLoad); }},
    {"lvTimes", [](const Results& r) { return StatisticsRows(r.lvTimes); }},
    {"lvLebs", [](const Results& r) { return StatisticsRows(r.lvLebs); }},
    {"lvLast", [](const Results& r) { return ListRows(r.lvLast); }},
    {"lvStop", [](const Results& r) { return ListRows(r.lvStop); }},
    {"infoText", [](const Results& r) { return Json(r.infoText); }},
};

// Walks kFields and lets each entry's function convert its own part of the results. Expected
// documents are built only here, so a new key needs an entry in that table and nothing else.
Json AsPrinted(const Results& results) {
    Json out = Json::object();
    for (const auto& [key, value] : kFields)
        out[key] = value(results);
    return out;
}

// One run of the program with what it must give. The defaults describe a successful run without
// options, so a case names only what departs from that. Designated initialisers must follow the
// declaration order, so moving a field means reordering the cases that set it.
struct ResultsCase {
    std::string name;
    std::filesystem::path file;
    std::vector<std::string> arguments = {}; // after "results FILE"
    std::vector<std::string> environment = {};
    // A successful run prints the in-process analysis of `file` with these.
    std::filesystem::path previous = {};
    // The in-process analysis does not read the arguments, so a case that passes --try must set
    // this as well.
    bool skipVersionCheck = false;
    // Not owned: it points at an options object local to the test, which has to outlive the table
    // of cases.
    const PipelineOptions* pipeline = nullptr;          // the defaults when null
    // Cases with a refusal leave `previous` empty, because the expected texts are then those of
    // the reading analysed alone.
    std::vector<std::string> refusals = {};             // shown before the pipeline's messages
    // Without this check, a sample on which the option has no effect would pass even if the
    // program ignored the option.
    bool differsFromPlain = false;                      // the option must change what is printed
    // These are checked against the printed text itself, so a mistake shared by the program and
    // the in-process analysis can still be caught.
    std::map<std::string, std::string> startsWith = {}; // printed texts known beforehand
    // Any value but 0 also turns off the comparison of documents: the run must then print nothing
    // on standard output.
    int exitCode = 0;
    std::string error = {}; // see ExpectStandardError
};

// The three numbers have the same type, so swapping two of them still compiles; the order is
// cycles, mechanisms, winches. Everything else keeps its default.
PipelineOptions Bands(int cycles, int mechanisms, int winches) {
    PipelineOptions options;
    options.bandCycles = cycles;
    options.bandMechanisms = mechanisms;
    options.bandWinches = winches;
    return options;
}

// Changes the number format only, leaving the bands at their defaults.
PipelineOptions Locale(const LocaleFormat& locale) {
    PipelineOptions options;
    options.locale = locale;
    return options;
}

// Each case runs the real program on an image file, repeats the analysis in this process with
// matching options, and compares the two documents. Options are therefore stated twice, once as
// arguments and once as pipeline settings, and the two must agree.
TEST(CliResults, PrintsTheWindowsTextsForEachOption) {
    ImageFolder images("results");
    const LocaleFormat russian = LocaleUnder(kRussianLocale);
    // Without the locale the defaults would come back, which group with another space.
    ASSERT_NE(russian.groupSeparator, LocaleFormat{}.groupSeparator)
        << "ru_RU.UTF-8 is missing: scripts/setup-debian.sh generates it";
    const LocaleFormat plain = LocaleUnder(kPlainLocale);
    // Stops early if this locale does not use a decimal point, since the case for the C locale
    // relies on that format.
    ASSERT_EQ(plain.decimalSeparator, ".");

    const auto first = images.Sample(1);
    const auto full = images.Sample(2, true);
    const auto third = images.Sample(3);
    const auto fourth = images.Sample(4);
    // The earlier reading and the other recorder's reading are both derived from the fourth
    // sample, which is why every case with --previous uses that sample as its current file.
    const auto current = ReadImage(fourth);
    constexpr std::uint32_t kNewCycles = 37;
    // The cycle count set here comes back in the "earlier reading" case: 37 goes in, and the
    // printed eNcicl must start with "37".
    const auto earlierImage = EarlierReading(*current, 20, kNewCycles);
    const auto earlier = images.Write("earlier.bbu", *earlierImage);
    const auto other = images.Write("other.bbu", *OtherRecorderReading(*current, 40, 20));
    // Made from the same earlier image, so the altered version is what separates this file from
    // the one that is accepted.
    const auto earlierRejected =
        images.Write("earlier-rejected.bbu", *WithRejectedVersion(*earlierImage));
    const auto rejected = images.Write("rejected.bbu", *WithRejectedVersion(*ReadImage(first)));
    const auto missing = images / "missing.bbu";
    // The first ten characters are kept as the day, and the printed eStartDateCheck has to begin
    // with them.
    const std::string previousDay = MomentText(DateOfReading(*earlierImage)).substr(0, 10);
    const std::string wrongFile = kWrongPreviousFileMessage;
    // The line break makes this a complete line of output, whereas the other failing cases give
    // just an option name or a path.
    const std::string versionRejected = std::string(kDataVersionMessage) + "\n";
    // These numbers must equal the ones in the arguments of the "bands" case. The options are
    // named variables because the cases keep pointers to them.
    const PipelineOptions bands = Bands(5, 10, 1);
    const PipelineOptions russianLocale = Locale(russian);
    const PipelineOptions plainLocale = Locale(plain);

    // Exit code 2 goes with an option value that is not offered, 3 with a rejected data version
    // and 4 with a missing file. A previous file from another recorder, or the same reading again,
    // is no failure: the run ends with 0 and reports the refusal among its messages. With --try, a
    // rejected version also ends with 0.
    const ResultsCase cases[] = {
        {.name = "plain reading", .file = first},
        {.name = "full image", .file = full},
        {.name = "bands",
         .file = full,
         .arguments = {"--band-cycles", "5", "--band-mechanisms", "10", "--band-winches", "1"},
         .pipeline = &bands,
         .differsFromPlain = true},
        {.name = "system locale, Russian",
         .file = third,
         .arguments = {"--locale", "system"},
         .environment = {"LC_ALL=ru_RU.UTF-8"},
         .pipeline = &russianLocale},
        {.name = "system locale, C",
         .file = third,
         .arguments = {"--locale", "system"},
         .environment = {"LC_ALL=C.UTF-8"},
         .pipeline = &plainLocale,
         .differsFromPlain = true},
        {.name = "ru whatever the environment",
         .file = third,
         .arguments = {"--locale", "ru"},
         .environment = {"LC_ALL=C.UTF-8"}},
        {.name = "earlier reading",
         .file = fourth,
         .arguments = {"--previous", earlier.string()},
         .previous = earlier,
         .differsFromPlain = true,
         .startsWith = {{"eStartDateCheck", previousDay}, {"eNcicl", std::to_string(kNewCycles)}}},
        {.name = "another recorder",
         .file = fourth,
         .arguments = {"--previous", other.string()},
         .refusals = {wrongFile}},
        {.name = "the same reading again",
         .file = fourth,
         .arguments = {"--previous", fourth.string()},
         .refusals = {wrongFile}},
        {.name = "previous of a rejected version",
         .file = fourth,
         .arguments = {"--previous", earlierRejected.string()},
         .exitCode = 3,
         .error = versionRejected},
        {.name = "previous of a rejected version, tried",
         .file = fourth,
         .arguments = {"--try", "--previous", earlierRejected.string()},
         .previous = earlierRejected,
         .skipVersionCheck = true,
         .differsFromPlain = true},
        {.name = "missing previous",
         .file = fourth,
         .arguments = {"--previous", missing.string()},
         .exitCode = 4,
         .error = missing.string()},
        {.name = "rejected version", .file = rejected, .exitCode = 3, .error = versionRejected},
        {.name = "rejected version, tried",
         .file = rejected,
         .arguments = {"--try"},
         .skipVersionCheck = true},
        {.name = "band not offered",
         .file = first,
         .arguments = {"--band-cycles", "7"},
         .exitCode = 2,
         .error = "--band-cycles"},
        {.name = "unknown locale",
         .file = first,
         .arguments = {"--locale", "en"},
         .exitCode = 2,
         .error = "--locale"},
    };

    for (const ResultsCase& c : cases) {
        // Adds the case's name to any failure below, which would otherwise show only a line shared
        // by all cases.
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"results", c.file.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = RunCli(arguments, c.environment);
        // A wrong exit code ends the whole test, not just this case, because the checks below
        // depend on which kind of run it was. The program's own error text is shown with the
        // failure.
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            // A script reading standard output must not receive part of a document from a failed
            // run.
            EXPECT_EQ(run.out, "");
            ExpectStandardError(run.err, c.error);
            continue;
        }
        // Success is silent on standard error even when a previous file was refused, since that
        // refusal belongs in the document's messages.
        EXPECT_EQ(run.err, "");
        const Json printed = Json::parse(run.out);
        // The previous file comes from the case and not from its arguments, so a refused file
        // never enters this analysis.
        Reference reference = Analyse(
            {c.file, c.previous, c.skipVersionCheck, c.pipeline ? *c.pipeline : PipelineOptions{}});
        // Refusals go in front: if the analysis alone gives the messages [m], a refused previous
        // file makes the expected list [wrongFile, m].
        reference.results.messages.insert(reference.results.messages.begin(), c.refusals.begin(),
                                          c.refusals.end());
        const Json expected = AsPrinted(reference.results);
        // An empty text means the documents agree; otherwise the failure prints the difference
        // that was returned.
        EXPECT_EQ(FirstDifference(printed, expected), "");
        if (c.differsFromPlain) {
            // The same file with every other setting at its default, so any difference comes from
            // the case's options.
            ReferenceOptions plainReading;
            plainReading.file = c.file;
            // Both sides come from this process. The printed document was already held against the
            // expected one above, so it is covered as well.
            EXPECT_NE(expected, AsPrinted(Analyse(plainReading).results));
        }
        // Only the beginning is compared, over the length of the known text, so whatever follows a
        // date or a number is left to the full comparison.
        for (const auto& [key, text] : c.startsWith)
            EXPECT_EQ(printed[key].get<std::string>().substr(0, text.size()), text) << key;
    }
}

} // namespace
} // namespace kovl::test
