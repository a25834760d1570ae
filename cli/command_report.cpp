/*
 * Writes one inspection document from a data file as HTML or PDF. Run checks the arguments and the
 * output target first, then opens the analysis session, reads the adjuster's details and gathers
 * both in a ReportContext. The chosen kind of document adds its own part to that context, a period
 * or a resource assessment, before the document is built. Each failing step prints its message,
 * and its exit code becomes the command's result.
 */
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "analysis/format.h"
#include "analysis/resource.h"
#include "cli/analysis_session.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "cli/period_arguments.h"
#include "model/atomic_file.h"
#include "model/file_reader.h"
#include "model/ini_file.h"
#include "model/period_combination.h"
#include "reports/document_runner.h"
#include "reports/protocol5.h"
#include "reports/report_kind.h"
#ifdef KOVL_HAVE_PDF
#include "reports/qt/pdf_document.h"
#endif

namespace kovl::cli {
namespace {

struct ReportOptions {
    // 0 stands for "not given"; the parser lets only 1 to 5 through.
    int kind = 0;
    bool protocol5 = false;
    bool resource = false;
    // Kept as text: empty asks for a proposed limit in the kinds that have one, and ParseRowLimit
    // reads the rest.
    std::string rows;
    std::string ini;
    std::string output;
    std::string format = "html";
    bool force = false;
    bool ignorePreviousErrors = false;
    PeriodArguments period;
};

// The workstation's settings keep the service access code; the window makes such a file
// readable by its owner alone when it reads it. kovl-cli only reads it, so it says so.
void WarnOfReadableServiceCode(const std::string& iniPath, const IniFile& ini) {
    if (ini.ReadString("Main", "ServiceCode", "").empty())
        return;
    std::error_code error;
    const auto permissions = std::filesystem::status(iniPath, error).permissions();
    // Any single permission bit of the group or of others is enough for the notice: mode 0600
    // leaves nothing under this mask, while 0640 leaves the group's read bit.
    constexpr auto kOthers = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    if (error || (permissions & kOthers) == std::filesystem::perms::none)
        return;
    // Only a notice: the returned code is dropped and the document is still written.
    PrintError("Внимание: файл настроек «" + iniPath +
                   "» хранит код доступа и открыт другим пользователям; KOVL оставит его "
                   "доступным только владельцу, kovl-cli его не меняет (chmod 600).",
               kExitOk);
}

Outcome<SpecialistInfo> ReadSpecialist(const std::string& iniPath) {
    SpecialistInfo info;
    // No settings file is a normal case, not a failure: the document gets empty adjuster fields.
    if (iniPath.empty())
        return info;
    // A settings file that is named must be there: a mistyped name would quietly print a
    // document without the adjuster.
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined gives false
    // and is reported like a missing file.
    if (!std::filesystem::exists(iniPath, error))
        return Failure{FailureKind::File,
                       std::string("Не удалось открыть файл ") + FileErrorText(iniPath, ENOENT)};
    auto ini = IniFile::Load(iniPath);
    if (!ini)
        return ini.failure();
    if (ini.value().Damaged()) // said once; the document goes on with empty fields
        PrintError(DamagedSettingsMessage(iniPath), kExitOk);
    WarnOfReadableServiceCode(iniPath, ini.value());
    // A missing key falls back to an empty string, so an incomplete section does not stop the
    // document.
    info.eFIO_Naladchika = ini.value().ReadString("Naladchik", "FIO", "");
    info.eMestoRaboty = ini.value().ReadString("Naladchik", "MestoR", "");
    info.eNomer_Ydostovereniya = ini.value().ReadString("Naladchik", "Nomer", "");
    info.eSrokDeistviya = ini.value().ReadString("Naladchik", "Srok", "");
    return info;
}

// "HH:MM" and the short date of a command-line moment, as the period page's fields show them.
PeriodFieldTexts IntervalTexts(DateTime start, DateTime end, const LocaleFormat& locale) {
    auto time = [](DateTime value) {
        const CivilDateTime t = SplitDateTime(value);
        return TwoDigitText(t.hour) + ":" + TwoDigitText(t.minute);
    };
    return {time(start), FormatShortDate(start, locale), time(end), FormatShortDate(end, locale)};
}

int Run(const AnalysisOptions& options, const ReportOptions& report) {
    int exitCode = kExitOk;
    // Counts the choices made: none gives 0, --kind 2 with --resource gives 2, and both are
    // refused because only a sum of 1 names a single document.
    if (int(report.protocol5) + int(report.resource) + int(report.kind != 0) != 1)
        return PrintError("Укажите одно из: --kind 1..5, --protocol5, --resource", kExitUsage);
    if (!CheckPeriodArguments(report.period, exitCode))
        return exitCode;
    // Every file the command reads is listed, the settings file included, so that the target check
    // can refuse to overwrite one of them.
    std::vector<std::filesystem::path> inputs{options.file};
    for (const std::string* input : {&options.previous, &report.ini}) {
        if (!input->empty())
            inputs.emplace_back(*input);
    }
    const bool pdf = report.format == "pdf";
#ifndef KOVL_HAVE_PDF
    // The parser accepts "pdf" in every build, so a build without PDF support has to refuse it
    // here, before any work is done.
    if (pdf)
        return PrintError("Эта сборка kovl-cli не пишет PDF (нужна сборка с Qt)", kExitUsage);
#endif
    // Done before the session is opened, so that an unusable target is reported without waiting
    // for the analysis.
    exitCode = CheckOutputTarget(report.output, inputs,
                                 pdf ? kPdfDocumentExtension : kDocumentExtension, report.force);
    if (exitCode != kExitOk)
        return exitCode;

    bool previousRefused = false;
    const auto session = OpenAnalysis(options, exitCode, &previousRefused);
    if (!session)
        return exitCode;
    // Without the previous file the document would cover the recorder's whole life instead of
    // the period asked for.
    if (previousRefused && !report.ignorePreviousErrors)
        return PrintError(kWrongPreviousFileMessage, kExitPreviousRefused);
    const auto specialist = ReadSpecialist(report.ini);
    if (!specialist)
        return PrintError(specialist.message(), kExitFileError);

    ReportContext ctx{session->results(), session->image(), specialist.value(), "KOVL",
                      session->locale(),  nullptr};
    // The context keeps plain pointers to view and resource. Both are declared at function level,
    // not inside the branches, so that they still exist when BuildDocument runs.
    PeriodView view;
    std::optional<ResourceAssessment> resource;
    DocumentChoice choice;
    std::string rows = report.rows;
    if (report.protocol5) {
        if (!BuildPeriod(*session, report.period, view, exitCode))
            return exitCode;
        // Set before the row limit is proposed, because the proposal works from the context and so
        // must find the period in it.
        ctx.period = &view;
        if (rows.empty())
            rows = ProposedProtocol5RowLimit(ctx);
        const auto start = *ParseDateTimeArgument(report.period.from);
        const auto end = *ParseDateTimeArgument(report.period.to);
        choice = IntervalTexts(start, end, session->locale());
    } else if (report.resource) {
        // The whole recorded life, never the combination with a previous file.
        resource = AssessSessionResource(*session);
        // Points into the optional, so resource must not be assigned again before the document is
        // built.
        ctx.resource = &*resource;
        choice = ReportKind::Resource;
    } else {
        // The cast relies on the parser's range of 1 to 5 and on the count above, which rules out
        // 0 in this branch.
        choice = static_cast<ReportKind>(report.kind);
        if (rows.empty())
            rows = ProposedRowLimit(ctx.results);
    }
    // In the resource branch rows is still just what the user typed, possibly empty; the other two
    // replace an empty text with a proposal first.
    const Document document = BuildDocument(choice, ctx, ParseRowLimit(rows));
#ifdef KOVL_HAVE_PDF
    if (pdf) {
        // The scope object has to outlive the PDF writing below, so it is a named local and not a
        // temporary.
        const PdfRenderingScope rendering;
        if (!rendering.ready())
            return PrintError("PDF не построен: нет графической подсистемы Qt", kExitFileError);
        const Status written = WritePdfDocument(report.output, document);
        return written ? kExitOk : PrintError(written.message(), kExitFileError);
    }
#endif
    // The HTML path writes the document's bytes through the atomic writer, whereas the PDF path
    // gives the file name to its own writer.
    const Status written = WriteFileAtomically(report.output, TextBytes(document.Bytes()));
    return written ? kExitOk : PrintError(written.message(), kExitFileError);
}

} // namespace

void AddReportCommand(CLI::App& app, int& exitCode) {
    auto* command = app.add_subcommand("report", "Write an inspection document as HTML or PDF");
    // Both structures are filled during parsing, after this function has returned; the callback's
    // copies of the pointers keep them alive until Run has used them.
    auto options = std::make_shared<AnalysisOptions>();
    auto report = std::make_shared<ReportOptions>();
    AddFileOptions(*command, *options);
    AddPreviousOption(*command, *options);
    AddBandOptions(*command, *options, false);
    AddLocaleOption(*command, *options);
    // This range is what makes the cast to ReportKind in Run valid, so a new kind needs both
    // changed.
    command->add_option("--kind", report->kind, "1..4 protocol No 1..4, 5 the journal")
        ->check(CLI::Range(1, 5));
    command->add_flag("--protocol5", report->protocol5, "Protocol No 5 of an interval");
    command->add_flag("--resource", report->resource, "The remaining-resource assessment");
    AddPeriodOptions(*command, report->period, false);
    command->add_option("--rows", report->rows, "Row limit, as typed into the dialog");
    command->add_option("--ini", report->ini, "Settings file with the \"Naladchik\" section");
    command->add_option("--format", report->format, "html (the document's own bytes) or pdf")
        ->check(CLI::IsMember({"html", "pdf"}));
    // Required, so Run has no case for writing to stdout.
    command->add_option("-o,--output", report->output, "Output .html or .pdf file")->required();
    AddForceOption(*command, report->force);
    command->add_flag("--ignore-previous-errors", report->ignorePreviousErrors,
                      "Write the document even when --previous is refused (as the window does)");
    command->callback([options, report, &exitCode] { exitCode = Run(*options, *report); });
}

} // namespace kovl::cli
