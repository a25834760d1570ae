// kovl-cli report: the bytes of each document against the document built in this process from
// the same results and options, the document's form, and the refusals of unusable options.
#include <gtest/gtest.h>

#include <fstream>

#include "analysis/period_view.h"
#include "model/cp1251.h"
#include "model/data_file.h"
#include "model/ini_file.h"
#include "model/operation_log.h"
#include "model/statistics_header.h"
#include "reports/protocol5.h"
#include "reports/report_kind.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/cli_runner.h"

namespace kovl::test {
namespace {

// Runs the report command for the five numbered kinds and protocol No 5 and compares the written
// file byte for byte with what Document builds from the same options. A case therefore states its
// options twice, as command line arguments and as values for Document, and both must agree. The
// output file holds old contents before a run, so a refusal can be shown to leave it untouched.
// Where an option is meant to matter, the expected document is also compared with one built
// without it.
constexpr const char* kOldContents = "old";
// Marks a case without a typed limit; Document replaces it with the number of rows in the list. It
// must differ from the limits that cases really type, and -1 is one of those.
constexpr int kProposed = -1000; // the row limit the dialog proposes

// Leaving out the third value gives the default minimum, which the comparison with the plain
// document uses.
struct Interval {
    CivilDateTime from, to;
    int minSeconds = kMinimumCycleSeconds;
};

std::string Moment(const CivilDateTime& t) {
    return MomentText(MakeDateTime(t));
}

// "HH:MM" and "DD.MM.YYYY" of a moment, as the period page's fields show them.
std::pair<std::string, std::string> FieldTexts(const CivilDateTime& t) {
    // The date is the first ten characters of the moment: "12.01.2023 08:00" gives "12.01.2023",
    // and the hour 8 gives "08:00".
    return {TwoDigitText(t.hour) + ":" + TwoDigitText(t.minute), Moment(t).substr(0, 10)};
}

// The pointers are not owned and must refer to objects that outlive the table. Null selects the
// default, except for interval: a successful case with kind 0 must set it, because Document
// dereferences it.
struct ReportCase {
    std::string name;
    std::filesystem::path file;
    std::vector<std::string> arguments = {}; // after "report FILE", before "-o OUT"
    std::vector<std::string> environment = {};
    // The document of a successful run.
    int kind = 0;                              // 1..5; 0 for protocol No 5
    const Interval* interval = nullptr;        // protocol No 5
    int rows = kProposed;                      // the limit the typed text stands for
    std::filesystem::path previous = {};       // combined before the analysis
    const PipelineOptions* pipeline = nullptr; // the defaults when null
    const SpecialistInfo* specialist = nullptr;
    const LocaleFormat* locale = nullptr;   // Russian conventions when null
    std::vector<std::string> contains = {}; // UTF-8 texts the document holds
    // Unlike the document without the case's previous file, bands, adjuster, locale and
    // minimum cycle length (and, when the row limit is what the case is about, its limit).
    bool differsFromPlain = false;
    // Has an effect only together with differsFromPlain.
    bool rowsMatter = false;
    int exitCode = 0;
    std::string error = {}; // see ExpectStandardError
};

// Analyses the case's file afresh and builds the document in one of two ways: through BuildReport
// for a kind from 1 to 5, or through the period view and BuildProtocol5 for kind 0. Called for
// successful cases only, since refused ones may have neither a kind nor an interval.
std::string Document(const ReportCase& c) {
    ReferenceOptions options;
    options.file = c.file;
    options.previous = c.previous;
    options.pipeline = c.pipeline ? *c.pipeline : PipelineOptions{};
    const LocaleFormat locale = c.locale ? *c.locale : LocaleFormat{};
    // Set after the pipeline options are copied, so the case's locale replaces the one they carry.
    // The same locale then serves the analysis, the period view and the report.
    options.pipeline.locale = locale;
    const Reference reference = Analyse(options);
    ReportContext ctx{reference.results,
                      *reference.image,
                      c.specialist ? *c.specialist : SpecialistInfo{},
                      "KOVL",
                      locale,
                      nullptr};
    if (c.kind != 0) {
        const auto kind = static_cast<ReportKind>(c.kind);
        // The proposed limit is the length of lvLast, whichever of the five kinds is built.
        const int rows =
            c.rows == kProposed ? static_cast<int>(reference.results.lvLast.size()) : c.rows;
        return ReportBytes(BuildReport(kind, ctx, ReportTitle(kind, reference.results), rows));
    }
    const RecorderImage& image = *reference.image;
    const auto header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    // The period view needs the operation log indexed from the position in this image's header.
    const auto index =
        OperationLogIndex::Build(OperationLog(image), OperationLogPosition(header.logPointer));
    const PeriodView view =
        ShowPeriodData(image, index, MakeDateTime(c.interval->from), MakeDateTime(c.interval->to),
                       c.interval->minSeconds, locale);
    // The context keeps only the address, so view must stay alive until the protocol is built.
    ctx.period = &view;
    const auto [fromTime, fromDate] = FieldTexts(c.interval->from);
    const auto [toTime, toDate] = FieldTexts(c.interval->to);
    // Here the proposed limit counts the cycles of the interval, not those of the whole image as
    // for the other kinds.
    const int rows = c.rows == kProposed ? static_cast<int>(view.lvLasts.size()) : c.rows;
    return ReportBytes(BuildProtocol5(ctx, {fromTime, fromDate, toTime, toDate}, rows));
}

// Windows-1251 text with CR LF line ends, as the workstation writes its documents.
void ExpectDocumentForm(const std::string& bytes) {
    EXPECT_TRUE(bytes.starts_with("<!DOCTYPE HTML PUBLIC")) << Head(bytes);
    EXPECT_NE(bytes.find("charset=windows-1251"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    // Both directions are needed: this loop finds a line feed without a return before it, the next
    // one a return without a line feed after it. Testing at > 0 first keeps the index valid when
    // the text begins with a line feed.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "bare line feed at " << at;
    // A return as the very last byte fails as well, because at + 1 then equals the size.
    for (std::size_t at = bytes.find('\r'); at != std::string::npos; at = bytes.find('\r', at + 1))
        ASSERT_TRUE(at + 1 < bytes.size() && bytes[at + 1] == '\n') << "bare return at " << at;
    // Decoding and encoding again must give back the same bytes, so a byte the conversion cannot
    // carry both ways is noticed.
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(bytes)), bytes);
}

TEST(CliReport, WritesTheWorkstationsDocuments) {
    ImageFolder images("report");
    const LocaleFormat russian = LocaleUnder(kRussianLocale);
    // Without the locale the defaults would come back, which group with another space.
    ASSERT_NE(russian.groupSeparator, LocaleFormat{}.groupSeparator)
        << "ru_RU.UTF-8 is missing: scripts/setup-debian.sh generates it";
    const LocaleFormat plain = LocaleUnder(kPlainLocale);
    const auto first = images.Sample(1);
    const auto current = ReadImage(first);
    // Saved as a file because --previous takes a path; the case hands the same path to Document.
    const auto earlier = images.Write("earlier.bbu", *EarlierReading(*current, 30, 25));
    const auto rejected = images.Write("rejected.bbu", *WithRejectedVersion(*current));

    // The ampersand and the angle brackets are there to show that the texts are escaped in the
    // document.
    const SpecialistInfo adjuster{"Иванов & Сыновья", "ООО «Кран-Сервис»", "№ 17 <от 2021>",
                                  "до 01.02.2030"};
    // The section and key names are the ones the command must look up; a wrong one would leave its
    // field out of the document and fail the adjuster cases.
    IniFile ini = IniFile::Parse("");
    ini.WriteString("Naladchik", "FIO", adjuster.eFIO_Naladchika);
    ini.WriteString("Naladchik", "MestoR", adjuster.eMestoRaboty);
    ini.WriteString("Naladchik", "Nomer", adjuster.eNomer_Ydostovereniya);
    ini.WriteString("Naladchik", "Srok", adjuster.eSrokDeistviya);
    const auto iniPath = images / "KOVL.INI";
    // The adjuster cases need this file: naming one that does not exist ends the command with 4.
    ASSERT_TRUE(ini.Save(iniPath));
    // What the fields become in the HTML: & turns into &amp;, < into &lt; and > into &gt;, while
    // the Russian quotes stay as they are.
    const std::vector<std::string> adjusterTexts = {
        "<U>Иванов &amp; Сыновья</U>", "<U>ООО «Кран-Сервис»</U>", "<U>№ 17 &lt;от 2021&gt;</U>",
        "<U>до 01.02.2030</U>"};

    // Must match the 5 and 10 that the bands case passes as --band-cycles and --band-mechanisms.
    const PipelineOptions bands = [] {
        PipelineOptions options;
        options.bandCycles = 5;
        options.bandMechanisms = 10;
        return options;
    }();
    // From 08:00 a month before the reading up to the reading.
    const CivilDateTime reading = SplitDateTime(DateOfReading(*current));
    // DateTime counts days, so subtracting 31 moves the date back while SplitDateTime takes care
    // of month and year ends. The early hour puts a leading zero into the texts.
    CivilDateTime monthBefore = SplitDateTime(DateOfReading(*current) - 31);
    monthBefore.hour = 8;
    monthBefore.minute = 0;
    const Interval month{monthBefore, reading};
    // The same ends as month, so the two intervals differ only in the minimum cycle length.
    const Interval longCycles{month.from, month.to, 300};
    const std::string monthFrom = Moment(month.from), monthTo = Moment(month.to);
    const auto [fromTime, fromDate] = FieldTexts(month.from);
    const auto [toTime, toDate] = FieldTexts(month.to);
    // The expected text below spells out 08:00, so the field text is confirmed first.
    ASSERT_EQ(fromTime, "08:00");
    std::string monthText = "с <B>08:00 ";
    monthText += fromDate + "</B> по <B>" + toTime + " " + toDate + "</B>";
    const std::string settings = iniPath.string();
    const auto unreadable = images / "folder.ini";
    // A folder under the name of a settings file: the path exists but cannot be read as a file. It
    // must end with 4, just like a path that does not exist.
    std::filesystem::create_directory(unreadable);
    const std::string badDate = "Дата и время задаются в виде \"ДД.ММ.ГГГГ ЧЧ:ММ\"\n";
    const std::string eitherKind = "Укажите одно из: --kind 1..5, --protocol5, --resource\n";

    // The kinds run with 7 rows and an adjuster, then single options follow, then protocol No 5,
    // then the refusals. A limit that is no number counts as 10, blanks around 12 are ignored, and
    // -1 is passed on as typed. Exactly one of --kind and --protocol5 may be given here: neither
    // and both end with 2, as do the kinds 0 and 6 just outside the range. 31.11.2022 is refused
    // because November has 30 days. Unusable settings files give 4 and a rejected version 3.
    const ReportCase cases[] = {
        {.name = "protocol 1",
         .file = first,
         .arguments = {"--kind", "1", "--rows", "7", "--ini", settings},
         .kind = 1,
         .rows = 7,
         .specialist = &adjuster,
         .contains = adjusterTexts,
         .differsFromPlain = true},
        {.name = "protocol 2",
         .file = first,
         .arguments = {"--kind", "2", "--rows", "7", "--ini", settings},
         .kind = 2,
         .rows = 7,
         .specialist = &adjuster,
         .contains = adjusterTexts},
        {.name = "protocol 3",
         .file = first,
         .arguments = {"--kind", "3", "--rows", "7", "--ini", settings},
         .kind = 3,
         .rows = 7,
         .specialist = &adjuster,
         .contains = adjusterTexts},
        {.name = "protocol 4",
         .file = first,
         .arguments = {"--kind", "4", "--rows", "7", "--ini", settings},
         .kind = 4,
         .rows = 7,
         .specialist = &adjuster,
         .contains = adjusterTexts},
        {.name = "journal",
         .file = first,
         .arguments = {"--kind", "5", "--rows", "7", "--ini", settings},
         .kind = 5,
         .rows = 7,
         .specialist = &adjuster,
         .contains = adjusterTexts},
        {.name = "proposed row limit", .file = first, .arguments = {"--kind", "5"}, .kind = 5},
        {.name = "limit that is no number",
         .file = first,
         .arguments = {"--kind", "3", "--rows", "abc"},
         .kind = 3,
         .rows = 10},
        {.name = "limit between blanks",
         .file = first,
         .arguments = {"--kind", "1", "--rows", " 12 "},
         .kind = 1,
         .rows = 12,
         .differsFromPlain = true,
         .rowsMatter = true},
        {.name = "negative limit",
         .file = first,
         .arguments = {"--kind", "4", "--rows", "-1"},
         .kind = 4,
         .rows = -1,
         .differsFromPlain = true,
         .rowsMatter = true},
        {.name = "bands",
         .file = first,
         .arguments = {"--kind", "2", "--rows", "3", "--band-cycles", "5", "--band-mechanisms",
                       "10"},
         .kind = 2,
         .rows = 3,
         .pipeline = &bands,
         .differsFromPlain = true},
        {.name = "earlier reading",
         .file = first,
         .arguments = {"--kind", "2", "--rows", "3", "--previous", earlier.string()},
         .kind = 2,
         .rows = 3,
         .previous = earlier,
         .differsFromPlain = true},
        {.name = "system locale, Russian",
         .file = first,
         .arguments = {"--kind", "2", "--rows", "3", "--locale", "system"},
         .environment = {"LC_ALL=ru_RU.UTF-8"},
         .kind = 2,
         .rows = 3,
         .locale = &russian},
        {.name = "system locale, C",
         .file = first,
         .arguments = {"--kind", "2", "--rows", "3", "--locale", "system"},
         .environment = {"LC_ALL=C.UTF-8"},
         .kind = 2,
         .rows = 3,
         .locale = &plain,
         .differsFromPlain = true},
        {.name = "protocol 5",
         .file = first,
         .arguments = {"--protocol5", "--from", monthFrom, "--to", monthTo, "--rows", "4", "--ini",
                       settings},
         .interval = &month,
         .rows = 4,
         .specialist = &adjuster,
         .contains = {monthText, adjusterTexts[0]},
         .differsFromPlain = true},
        {.name = "protocol 5, proposed row limit",
         .file = first,
         .arguments = {"--protocol5", "--from", monthFrom, "--to", monthTo},
         .interval = &month,
         .contains = {monthText}},
        {.name = "protocol 5, long cycles",
         .file = first,
         .arguments = {"--protocol5", "--from", monthFrom, "--to", monthTo, "--min-seconds", "300"},
         .interval = &longCycles,
         .differsFromPlain = true},
        {.name = "neither", .file = first, .arguments = {}, .exitCode = 2, .error = eitherKind},
        {.name = "both",
         .file = first,
         .arguments = {"--kind", "2", "--protocol5", "--from", monthFrom, "--to", monthTo},
         .exitCode = 2,
         .error = eitherKind},
        {.name = "kind 6",
         .file = first,
         .arguments = {"--kind", "6"},
         .exitCode = 2,
         .error = "--kind"},
        {.name = "kind 0",
         .file = first,
         .arguments = {"--kind", "0"},
         .exitCode = 2,
         .error = "--kind"},
        {.name = "protocol 5 without an interval",
         .file = first,
         .arguments = {"--protocol5"},
         .exitCode = 2,
         .error = badDate},
        {.name = "protocol 5 with an impossible date",
         .file = first,
         .arguments = {"--protocol5", "--from", "31.11.2022 00:00", "--to", monthTo},
         .exitCode = 2,
         .error = badDate},
        {.name = "a settings file named but missing",
         .file = first,
         .arguments = {"--kind", "1", "--rows", "2", "--ini", (images / "none.ini").string()},
         .exitCode = 4,
         .error = (images / "none.ini").string() + "»: нет такого файла или папки"},
        {.name = "settings that cannot be read",
         .file = first,
         .arguments = {"--kind", "1", "--ini", unreadable.string()},
         .exitCode = 4,
         .error = unreadable.string()},
        {.name = "rejected version",
         .file = rejected,
         .arguments = {"--kind", "1"},
         .exitCode = 3,
         .error = std::string(kDataVersionMessage) + "\n"},
    };

    const auto out = images / "out.html";
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is shared by the whole table, so the file is made anew for each case; otherwise
        // a document from the case before could be taken for this one's.
        std::filesystem::remove(out);
        {
            // The inner block closes the stream, so the old contents are on disk before the
            // command starts.
            std::ofstream old(out, std::ios::binary);
            old << kOldContents;
        }
        std::vector<std::string> arguments = {"report", c.file.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The output option comes last, after whatever the case adds.
        arguments.insert(arguments.end(), {"-o", out.string()});
        const CliRun run = RunCli(arguments, c.environment);
        // Ends the whole test on a mismatch, so the file is not judged by the rules for the wrong
        // kind of run.
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        // The document goes to the file alone, so standard output stays empty for successful and
        // refused runs alike.
        EXPECT_EQ(run.out, "");
        // Read before the branch because both outcomes check it: a refusal against the old
        // contents, a success against the new document.
        const std::string written = ReadWholeFile(out);
        if (c.exitCode != 0) {
            EXPECT_EQ(written, kOldContents); // a refused run leaves the file alone
            ExpectStandardError(run.err, c.error);
            continue;
        }
        EXPECT_EQ(run.err, "");
        ExpectDocumentForm(written);
        const std::string expected = Document(c);
        // Compared as a condition, so a failure reports the two sizes instead of printing both
        // documents in full.
        EXPECT_TRUE(written == expected)
            << "the document differs from the one built here (" << written.size() << " and "
            << expected.size() << " bytes)";
        // The texts are kept in UTF-8 and the document is in Windows-1251, so they are converted
        // before the search.
        for (const std::string& text : c.contains)
            EXPECT_NE(written.find(Utf8ToCp1251(text)), std::string::npos) << text;
        // Equality alone would also hold if an option changed nothing in this sample. Building the
        // document again without the options shows that they do have an effect.
        if (c.differsFromPlain) {
            ReportCase plainCase = c;
            plainCase.previous.clear();
            plainCase.pipeline = nullptr;
            plainCase.specialist = nullptr;
            plainCase.locale = nullptr;
            // Declared in this block so that it outlives the call to Document below, which reads
            // it through the pointer.
            const Interval defaultMinimum =
                c.interval ? Interval{c.interval->from, c.interval->to} : Interval{};
            plainCase.interval = c.interval ? &defaultMinimum : nullptr;
            // Otherwise the case's own limit stays: with 3 rows on both sides, a difference must
            // come from the bands, the locale or the earlier reading and not from the length of
            // the list.
            if (c.rowsMatter)
                plainCase.rows = kProposed;
            EXPECT_TRUE(expected != Document(plainCase));
        }
    }
}

} // namespace
} // namespace kovl::test
