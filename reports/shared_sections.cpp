/*
 * Appends the HTML of the sections and tables that several reports share to a ReportLines buffer.
 * WriteSectionOpening leaves a paragraph open, and the writers that call it close it with their
 * last line. Both WriteRecordTable overloads feed one template, WriteRecordRows, which reaches the
 * two row types through the overloaded LoadCells and State. Nothing is kept between calls, so the
 * order of the calls is the order of the text in the document.
 */
#include "reports/shared_sections.h"

#include <span>

#include "reports/report_fragments.h"

namespace kovl {
namespace {

// Sensors 1 and 2 form the pair of winch 1, sensors 3 and 4 that of winch 2. Sensor 3 is thus
// listed when channelAlone[2] is nonzero or winch2IsPair is set. Numbering starts at 1; a sensor
// of 0 would wrap the index to a huge value.
bool SensorListed(const ModeRecord& mode, int sensor) {
    const bool pair = sensor <= 2 ? mode.flagsA.winch1IsPair : mode.flagsA.winch2IsPair;
    return mode.channelAlone[static_cast<std::size_t>(sensor - 1)] != 0 || pair;
}

// The load cells of a record row (winches 1..4, the crane, then the mechanisms when shown) and
// its state.
std::span<const std::string> LoadCells(const OperationalRow& row, bool mechanisms) {
    // Cells 0..4 are the winches and the crane, 5..8 the mechanisms. The state stays at index 9 in
    // both cases, so hiding the mechanisms leaves a gap rather than shifting it.
    return std::span(row.cells).first(mechanisms ? 9 : 5);
}
const std::string& State(const OperationalRow& row) {
    return row.cells[9];
}
// All the cells are returned whatever the flag says, so their number has to match the five load
// columns of a head without mechanisms.
std::span<const std::string> LoadCells(const PeriodRow& row, bool /*mechanisms*/) {
    return row.cells;
}
const std::string& State(const PeriodRow& row) {
    return row.state;
}

// LoadCells and State are picked by overload on Row. A further row type needs its own pair,
// declared above this template, because later ones in this unnamed namespace would not be found.
template <typename Row>
void WriteRecordRows(ReportLines& lines, const std::vector<Row>& rows, bool mechanisms,
                     int rowLimit, std::string_view closing) {
    WriteRecordTableHead(lines, mechanisms);
    // The limit counts list positions, not printed rows. With a limit of 3 and an empty caption in
    // the second row, the table shows numbers 1 and 3, and the fourth row is not pulled in to fill
    // the gap.
    const std::size_t count = VisitedRowCount(rows.size(), rowLimit);
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        if (row.caption.empty())
            continue;
        // The break comes before each row because the head leaves its own row open. The last row
        // stays open in turn until `closing`.
        lines.AppendLine(kRowBreak);
        lines.AppendLine(kTd2, i + 1, kCellEnd);
        lines.AppendLine(kTd17, Escaped{row.caption}, kCellEnd);
        for (const std::string& cell : LoadCells(row, mechanisms))
            lines.AppendLine(kTd8, Escaped{cell}, kCellEnd);
        lines.AppendLine(kTd17, Escaped{State(row)}, kCellEnd);
    }
    // Written even when no row was printed, since the head has already opened the table.
    lines.AppendLine(closing);
}

} // namespace

std::size_t VisitedRowCount(std::size_t listSize, int rowLimit) {
    // This test has to precede the cast: -1 converted to size_t would be a huge number and lift
    // the limit altogether.
    if (rowLimit <= 0)
        return 0;
    const auto limit = static_cast<std::size_t>(rowLimit);
    return listSize < limit ? listSize : limit;
}

void ReserveForTableRows(ReportLines& lines, std::size_t rows) {
    // The widest row, of protocol No 1 with mechanisms, has 18 lines and some 900 bytes.
    constexpr std::size_t kRowBytes = 1024;
    // A row from WriteRecordRows with mechanisms takes 13 of these: the break, the number, the
    // time, nine load cells and the state.
    constexpr std::size_t kRowLines = 18;
    constexpr std::size_t kRestBytes = 64 * 1024;
    constexpr std::size_t kRestLines = 512;
    // For 1000 rows this asks for 65,536 + 1,024,000 = 1,089,536 bytes and 512 + 18,000 = 18,512
    // lines. The fixed part covers the text around the tables.
    lines.Reserve(kRestBytes + rows * kRowBytes, kRestLines + rows * kRowLines);
}

// The caller must append "</P>" once its section is complete.
void WriteSectionOpening(ReportLines& lines, std::string_view n, std::string_view title) {
    lines.AppendLine(kH2Open, n, ". ", title, kH2Close);
    lines.AppendLine(kParagraphOpen);
}

void WriteCraneIdentification(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    WriteSectionOpening(lines, n, "Идентификационная информация крана");
    lines.AppendLine(n, ".1. Тип и индекс крана . . . . . . . . . . . . . . . <B>",
                     Escaped{r.eMarka}, "</B><BR>");
    lines.AppendLine(n, ".2. Предприятие-изготовитель крана . . . <B>", Escaped{r.eProd},
                     "</B><BR>");
    lines.AppendLine(n, ".3. Заводской номер крана &nbsp;. . . . . . . . . . . <B>",
                     Escaped{r.eNumber}, "</B><BR>");
    lines.AppendLine(n, ".4. Год изготовления крана . . . . . . . . . . . <B>", Escaped{r.eYear},
                     " г.</B><BR>");
    lines.AppendLine(n, ".5. Информация о владельце крана &nbsp;. . . . <B>", Escaped{r.eOwner},
                     "</B><BR>");
    lines.AppendLine(n, ".6. Грузоподъемность крана<BR>");
    // One line per operating mode, with column 2 as the load and column 1 in the brackets. For n =
    // "2" and k = 0 the line is numbered 2.6.1 and names mode 1.
    for (std::size_t k = 0; k < 4; ++k) {
        const std::array<std::string, 3>& row = r.lvGruz[k];
        lines.AppendLine("&nbsp;", n, ".6.", k + 1, ". Грузоподъемность в режиме №", k + 1,
                         " &nbsp;. . <B>", Escaped{row[2]}, " т  (", Escaped{row[1]}, ")</B><BR>");
    }
    lines.AppendLine(n, ".7. Группа классификации крана . . . . . . <B>", Escaped{r.eGroup},
                     "</B><BR>");
    lines.AppendLine(n, ".8. Группа классификации лебёдок . . . . . . . .<B>Млеб ",
                     Escaped{r.eGroupL}, "</B><BR>");
    lines.AppendLine(n, ".9. Группа классификации механизмов . . . . <B>Ммех ", Escaped{r.eGroupM},
                     "</B><BR>");
    lines.AppendLine(n, ".10. Дата ввода крана в эксплуатацию &nbsp;. . <B>", Escaped{r.eEnter},
                     " г.</B><BR>");
    lines.AppendLine(n, ".11. Нормативный срок службы крана &nbsp;. . <B>", Escaped{r.eSrok},
                     " лет</B><BR>");
    lines.AppendLine("</P>");
}

// The first two elements are joined into one cell, so "1" and "3" print as "1-3". Elements 4 and 5
// are not printed. The row is left open for the next break or the end of the table.
void WriteSensorSettingsRow(ReportLines& lines, const std::array<std::string, 6>& calibration) {
    lines.AppendLine(kRowBreak);
    lines.AppendLine("<TD width=\"40%\" align=\"center\">&nbsp;", Escaped{calibration[0]}, "-",
                     Escaped{calibration[1]}, kCellEnd);
    lines.AppendLine("<TD width=\"30%\" align=\"center\">&nbsp;", Escaped{calibration[2]},
                     kCellEnd);
    lines.AppendLine("<TD width=\"30%\" align=\"center\">&nbsp;", Escaped{calibration[3]},
                     kCellEnd);
}

void WriteRecorderIdentification(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    WriteSectionOpening(lines, n, "Идентификационная информация регистратора параметров");
    lines.AppendLine(n, ".1. Тип и модификация РП . . . . . . . . . . <B>", Escaped{r.eRegType},
                     "&nbsp;/&nbsp;", Escaped{r.lVersion}, "</B><BR>");
    lines.AppendLine(n, ".2. Заводской номер РП &nbsp;. . . . . . . . . . . . <B>",
                     Escaped{r.eRegNum}, "</B><BR>");
    lines.AppendLine(n, ".3. Год изготовления РП . . . . . . . . . . . . <B>", Escaped{r.eRegYear},
                     " г.</B><BR>");
    lines.AppendLine(n, ".4. Предприятие-изготовитель РП . . . . <B>", Escaped{r.eRegProd},
                     "</B><BR>");
    // Day number 0 stands for a date that was not set. It is caught before the conversion, which
    // would otherwise print it as a real date.
    const std::string setupDate =
        r.regSetupDay == 0 ? std::string("-----")
                           : FormatShortDate(DateTimeFromDayNumber(r.regSetupDay), ctx.locale);
    lines.AppendLine(n, ".5. Дата установки РП на кран . . . . . . . <B>", Escaped{setupDate},
                     "</B><BR>");
    lines.AppendLine(n, ".6. Организация, установившая РП на кран &nbsp;. . <B>",
                     Escaped{r.eRegSetupName}, "</B><BR>");
    lines.AppendLine(n, ".7. Параметры настройки датчиков:<BR>");
    lines.AppendLine(kRuledTable);
    lines.AppendLine("<TR>");
    lines.AppendLine("<TH width=\"40%\" align=\"center\">Настройка датчиков</TH>");
    lines.AppendLine("<TH width=\"30%\" align=\"center\">Нормировка Qo</TH>");
    lines.AppendLine("<TH width=\"30%\" align=\"center\">Нормировка Qнoм</TH>");
    for (std::size_t m = 0; m < r.modes.size(); ++m) {
        const ModeRecord& mode = r.modes[m];
        if (!mode.flagsA.inUse)
            continue;
        for (int s = 1; s <= 4; ++s) {
            // lvCalibr holds four rows for each mode, unused modes included, so the index comes
            // from m and not from a count of printed rows: m = 1 with sensor 3 gives row 4 + 2 =
            // 6.
            if (SensorListed(mode, s))
                WriteSensorSettingsRow(lines, r.lvCalibr[4 * m + static_cast<std::size_t>(s - 1)]);
        }
    }
    // Closes whichever row came last; this is the heading row when no sensor was listed.
    lines.AppendLine("</TR></TABLE>");
    lines.AppendLine("</P>");
}

void WriteCheckConditions(ReportLines& lines, const ReportContext& /*ctx*/, std::string_view n) {
    WriteSectionOpening(lines, n, "Условия проведения проверки");
    lines.AppendLine(
        n, ".1. Температура окружающей среды _______________________________________________<BR>");
    lines.AppendLine(
        n, ".2. Скорость ветра ______________________________________________________________<BR>");
    lines.AppendLine(
        n, ".3. Другие сведения _____________________________________________________________<BR>");
    lines.AppendLine(kBlankLine, "<BR>");
    lines.AppendLine("</P>");
}

void WriteSpecialistSection(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    WriteSectionOpening(lines, n, "Сведения о специалисте по обработке информации РП");
    WriteSpecialistFields(lines, ctx);
}

// Ends with "</P>" although it opens nothing, so a caller that skips WriteSpecialistSection must
// have opened the paragraph itself.
void WriteSpecialistFields(ReportLines& lines, const ReportContext& ctx) {
    const SpecialistInfo& s = ctx.specialist;
    if (s.eFIO_Naladchika.empty())
        lines.AppendLine("Ф.И.О. ", Repeated{'_', 72}, "<BR>");
    else
        lines.AppendLine("Ф.И.О. <U>", Escaped{s.eFIO_Naladchika}, "</U><BR>");
    if (s.eMestoRaboty.empty())
        lines.AppendLine("Место работы ", Repeated{'_', 66}, "<BR>");
    else
        lines.AppendLine("Место работы <U>", Escaped{s.eMestoRaboty}, "</U><BR>");
    // The blank form takes a second full line here, because number, date and place of issue all
    // have to fit.
    if (s.eNomer_Ydostovereniya.empty()) {
        lines.AppendLine("№ удостоверения, дата и место выдачи ", Repeated{'_', 45}, "<BR>");
        lines.AppendLine(kBlankLine, "<BR>");
    } else {
        lines.AppendLine("№ удостоверения, дата и место выдачи<BR>");
        lines.AppendLine("<U>", Escaped{s.eNomer_Ydostovereniya}, "</U><BR>");
    }
    if (s.eSrokDeistviya.empty())
        lines.AppendLine("Срок действия удостоверения ", Repeated{'_', 53}, "<BR>");
    else
        lines.AppendLine("Срок действия удостоверения <U>", Escaped{s.eSrokDeistviya}, "</U><BR>");
    lines.AppendLine("Подпись:", Repeated{'_', 71}, "<BR>");
    lines.AppendLine("</P>");
}

// Opens and closes its own paragraph and has no section number, so it can follow any finished
// section.
void WriteConclusionBlock(ReportLines& lines) {
    lines.AppendLine(kParagraphOpen);
    lines.AppendLine("Заключение:", Repeated{'_', 68}, "<BR>");
    for (int i = 0; i < 3; ++i)
        lines.AppendLine(kBlankLine, "<BR>");
    lines.AppendLine(kPlainTable);
    lines.AppendLine("<BR><TR>");
    lines.AppendLine("<TD width=\"40%\" align=\"left\">&nbsp;Инженерно-технический работник, "
                     "ответственный за содержание кранов в исправном состоянии</TD>");
    lines.AppendLine("<TD width=\"20%\" align=\"center\">&nbsp;</TD>");
    lines.AppendLine("<TD width=\"40%\" align=\"left\">&nbsp;Работник от организации, "
                     "проводившей проверку РП</TD>");
    lines.AppendLine("</TR></TABLE>");
    lines.AppendLine("</P>");
}

// Prints 8 columns, or 12 with mechanisms. WriteRecordRows must be given the same flag, or cells
// and headings no longer line up. The heading row is left open.
void WriteRecordTableHead(ReportLines& lines, bool mechanisms) {
    lines.AppendLine(kRuledTable);
    lines.AppendLine("<TR>");
    lines.AppendLine(kTh2, "№</TH>");
    lines.AppendLine(kTh17, "Дата/время</TH>");
    for (int k = 1; k <= 4; ++k)
        lines.AppendLine(kTh7, "Лебедка №", k, "</TH>");
    lines.AppendLine(kTh7, "Кран</TH>");
    if (mechanisms) {
        for (int k = 1; k <= 4; ++k)
            lines.AppendLine(kTh7, "Механизм ", k, "</TH>");
    }
    lines.AppendLine(kTh17, "Состояние</TH>");
}

void WriteRecordTable(ReportLines& lines, const std::vector<OperationalRow>& rows, bool mechanisms,
                      int rowLimit, std::string_view closing) {
    WriteRecordRows(lines, rows, mechanisms, rowLimit, closing);
}

void WriteRecordTable(ReportLines& lines, const std::vector<PeriodRow>& rows, int rowLimit,
                      std::string_view closing) {
    WriteRecordRows(lines, rows, false, rowLimit, closing);
}

void WriteTripTable(ReportLines& lines, const ReportContext& ctx, int rowLimit) {
    const Results& r = ctx.results;
    // The mechanism columns follow the monitoring flag in the results, and the closing text ends
    // just the last row and the table.
    WriteRecordTable(lines, r.lvStop, r.mechanismMonitoring, rowLimit, "</TR></TABLE>");
}

} // namespace kovl
