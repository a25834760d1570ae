#include "reports/shared_sections.h"

#include "reports/report_fragments.h"

namespace kovl {
namespace {

std::string Underscores(std::size_t count) {
    return std::string(count, '_');
}

std::string Item(std::string_view n, std::string_view rest) {
    std::string out(n);
    out += rest;
    return out;
}

bool SensorListed(const ModeRecord& mode, int sensor) {
    const bool pair = sensor <= 2 ? mode.flagsA.winch1IsPair : mode.flagsA.winch2IsPair;
    return mode.channelAlone[static_cast<std::size_t>(sensor - 1)] != 0 || pair;
}

} // namespace

std::size_t VisitedRowCount(std::size_t listSize, int rowLimit) {
    if (rowLimit <= 0)
        return 0;
    const auto limit = static_cast<std::size_t>(rowLimit);
    return listSize < limit ? listSize : limit;
}

void ReserveForTableRows(ReportLines& lines, std::size_t rows) {
    // The widest row, of protocol No 1 with mechanisms, has 18 lines and some 900 bytes.
    constexpr std::size_t kRowBytes = 1024;
    constexpr std::size_t kRowLines = 18;
    constexpr std::size_t kRestBytes = 64 * 1024;
    constexpr std::size_t kRestLines = 512;
    lines.Reserve(kRestBytes + rows * kRowBytes, kRestLines + rows * kRowLines);
}

void WriteCraneIdentification(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    lines.push_back(SectionHeading(n, "Идентификационная информация крана"));
    lines.emplace_back(kParagraphOpen);
    lines.push_back(
        NumberedValue(n, ".1. Тип и индекс крана . . . . . . . . . . . . . . . <B>", r.eMarka));
    lines.push_back(NumberedValue(n, ".2. Предприятие-изготовитель крана . . . <B>", r.eProd));
    lines.push_back(
        NumberedValue(n, ".3. Заводской номер крана &nbsp;. . . . . . . . . . . <B>", r.eNumber));
    lines.push_back(NumberedValue(n, ".4. Год изготовления крана . . . . . . . . . . . <B>",
                                  r.eYear, " г.</B><BR>"));
    lines.push_back(
        NumberedValue(n, ".5. Информация о владельце крана &nbsp;. . . . <B>", r.eOwner));
    lines.push_back(Item(n, ".6. Грузоподъемность крана<BR>"));
    for (std::size_t k = 0; k < 4; ++k) {
        const std::array<std::string, 3>& row = r.lvGruz[k];
        std::string line = "&nbsp;";
        line += n;
        line += ".6." + std::to_string(k + 1) + ". Грузоподъемность в режиме №" +
                std::to_string(k + 1) + " &nbsp;. . <B>";
        line += HtmlEscape(row[2]) + " т  (" + HtmlEscape(row[1]) + ")</B><BR>";
        lines.push_back(std::move(line));
    }
    lines.push_back(NumberedValue(n, ".7. Группа классификации крана . . . . . . <B>", r.eGroup));
    lines.push_back(
        NumberedValue(n, ".8. Группа классификации лебёдок . . . . . . . .<B>Млеб ", r.eGroupL));
    lines.push_back(
        NumberedValue(n, ".9. Группа классификации механизмов . . . . <B>Ммех ", r.eGroupM));
    lines.push_back(NumberedValue(n, ".10. Дата ввода крана в эксплуатацию &nbsp;. . <B>", r.eEnter,
                                  " г.</B><BR>"));
    lines.push_back(NumberedValue(n, ".11. Нормативный срок службы крана &nbsp;. . <B>", r.eSrok,
                                  " лет</B><BR>"));
    lines.emplace_back("</P>");
}

void WriteSensorSettingsRow(ReportLines& lines, const std::array<std::string, 6>& calibration) {
    lines.emplace_back("</TR><TR>");
    lines.push_back("<TD width=\"40%\" align=\"center\">&nbsp;" + HtmlEscape(calibration[0]) + "-" +
                    HtmlEscape(calibration[1]) + "</TD>");
    lines.push_back("<TD width=\"30%\" align=\"center\">&nbsp;" + HtmlEscape(calibration[2]) +
                    "</TD>");
    lines.push_back("<TD width=\"30%\" align=\"center\">&nbsp;" + HtmlEscape(calibration[3]) +
                    "</TD>");
}

void WriteRecorderIdentification(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const Results& r = ctx.results;
    lines.push_back(SectionHeading(n, "Идентификационная информация регистратора параметров"));
    lines.emplace_back(kParagraphOpen);
    lines.push_back(Item(n, ".1. Тип и модификация РП . . . . . . . . . . <B>") +
                    HtmlEscape(r.eRegType) + "&nbsp;/&nbsp;" + HtmlEscape(r.lVersion) + "</B><BR>");
    lines.push_back(
        NumberedValue(n, ".2. Заводской номер РП &nbsp;. . . . . . . . . . . . <B>", r.eRegNum));
    lines.push_back(NumberedValue(n, ".3. Год изготовления РП . . . . . . . . . . . . <B>",
                                  r.eRegYear, " г.</B><BR>"));
    lines.push_back(NumberedValue(n, ".4. Предприятие-изготовитель РП . . . . <B>", r.eRegProd));
    const std::string setupDate =
        r.regSetupDay == 0 ? std::string("-----")
                           : FormatShortDate(DateTimeFromDayNumber(r.regSetupDay), ctx.locale);
    lines.push_back(NumberedValue(n, ".5. Дата установки РП на кран . . . . . . . <B>", setupDate));
    lines.push_back(NumberedValue(n, ".6. Организация, установившая РП на кран &nbsp;. . <B>",
                                  r.eRegSetupName));
    lines.push_back(Item(n, ".7. Параметры настройки датчиков:<BR>"));
    lines.emplace_back(kRuledTable);
    lines.emplace_back("<TR>");
    lines.emplace_back("<TH width=\"40%\" align=\"center\">Настройка датчиков</TH>");
    lines.emplace_back("<TH width=\"30%\" align=\"center\">Нормировка Qo</TH>");
    lines.emplace_back("<TH width=\"30%\" align=\"center\">Нормировка Qнoм</TH>");
    for (std::size_t m = 0; m < r.modes.size(); ++m) {
        const ModeRecord& mode = r.modes[m];
        if (!mode.flagsA.inUse)
            continue;
        for (int s = 1; s <= 4; ++s) {
            if (SensorListed(mode, s))
                WriteSensorSettingsRow(lines, r.lvCalibr[4 * m + static_cast<std::size_t>(s - 1)]);
        }
    }
    lines.emplace_back("</TR></TABLE>");
    lines.emplace_back("</P>");
}

void WriteCheckConditions(ReportLines& lines, const ReportContext& /*ctx*/, std::string_view n) {
    lines.push_back(SectionHeading(n, "Условия проведения проверки"));
    lines.emplace_back(kParagraphOpen);
    lines.push_back(Item(
        n, ".1. Температура окружающей среды _______________________________________________<BR>"));
    lines.push_back(Item(
        n,
        ".2. Скорость ветра ______________________________________________________________<BR>"));
    lines.push_back(Item(
        n,
        ".3. Другие сведения _____________________________________________________________<BR>"));
    lines.push_back(Underscores(79) + "<BR>");
    lines.emplace_back("</P>");
}

void WriteSpecialistSection(ReportLines& lines, const ReportContext& ctx, std::string_view n) {
    const SpecialistInfo& s = ctx.specialist;
    lines.push_back(SectionHeading(n, "Сведения о специалисте по обработке информации РП"));
    lines.emplace_back(kParagraphOpen);
    if (s.eFIO_Naladchika.empty())
        lines.push_back("Ф.И.О. " + Underscores(72) + "<BR>");
    else
        lines.push_back("Ф.И.О. <U>" + HtmlEscape(s.eFIO_Naladchika) + "</U><BR>");
    if (s.eMestoRaboty.empty())
        lines.push_back("Место работы " + Underscores(66) + "<BR>");
    else
        lines.push_back("Место работы <U>" + HtmlEscape(s.eMestoRaboty) + "</U><BR>");
    if (s.eNomer_Ydostovereniya.empty()) {
        lines.push_back("№ удостоверения, дата и место выдачи " + Underscores(45) + "<BR>");
        lines.push_back(Underscores(79) + "<BR>");
    } else {
        lines.emplace_back("№ удостоверения, дата и место выдачи<BR>");
        lines.push_back("<U>" + HtmlEscape(s.eNomer_Ydostovereniya) + "</U><BR>");
    }
    if (s.eSrokDeistviya.empty())
        lines.push_back("Срок действия удостоверения " + Underscores(53) + "<BR>");
    else
        lines.push_back("Срок действия удостоверения <U>" + HtmlEscape(s.eSrokDeistviya) +
                        "</U><BR>");
    lines.push_back("Подпись:" + Underscores(71) + "<BR>");
    lines.emplace_back("</P>");
}

void WriteConclusionBlock(ReportLines& lines) {
    lines.emplace_back(kParagraphOpen);
    lines.push_back("Заключение:" + Underscores(68) + "<BR>");
    for (int i = 0; i < 3; ++i)
        lines.push_back(Underscores(79) + "<BR>");
    lines.emplace_back(kPlainTable);
    lines.emplace_back("<BR><TR>");
    lines.emplace_back("<TD width=\"40%\" align=\"left\">&nbsp;Инженерно-технический работник, "
                       "ответственный за содержание кранов в исправном состоянии</TD>");
    lines.emplace_back("<TD width=\"20%\" align=\"center\">&nbsp;</TD>");
    lines.emplace_back("<TD width=\"40%\" align=\"left\">&nbsp;Работник от организации, "
                       "проводившей проверку РП</TD>");
    lines.emplace_back("</TR></TABLE>");
    lines.emplace_back("</P>");
}

void WriteRecordTableHead(ReportLines& lines, bool mechanisms) {
    lines.emplace_back(kRuledTable);
    lines.emplace_back("<TR>");
    lines.push_back(std::string(kTh2) + "№</TH>");
    lines.push_back(std::string(kTh17) + "Дата/время</TH>");
    for (int k = 1; k <= 4; ++k)
        lines.push_back(std::string(kTh7) + "Лебедка №" + std::to_string(k) + "</TH>");
    lines.push_back(std::string(kTh7) + "Кран</TH>");
    if (mechanisms) {
        for (int k = 1; k <= 4; ++k)
            lines.push_back(std::string(kTh7) + "Механизм " + std::to_string(k) + "</TH>");
    }
    lines.push_back(std::string(kTh17) + "Состояние</TH>");
}

void WriteTripTable(ReportLines& lines, const ReportContext& ctx, int rowLimit) {
    const Results& r = ctx.results;
    const bool mechanisms = r.mechanismMonitoring;
    WriteRecordTableHead(lines, mechanisms);
    const std::size_t count = VisitedRowCount(r.lvStop.size(), rowLimit);
    for (std::size_t i = 0; i < count; ++i) {
        const OperationalRow& row = r.lvStop[i];
        if (row.caption.empty())
            continue;
        lines.emplace_back("</TR><TR>");
        lines.AppendLine(kTd2, i + 1, "</TD>");
        lines.AppendLine(kTd17, Escaped{row.caption}, "</TD>");
        for (std::size_t c = 0; c < 5; ++c)
            lines.AppendLine(kTd8, Escaped{row.cells[c]}, "</TD>");
        if (mechanisms) {
            for (std::size_t c = 5; c < 9; ++c)
                lines.AppendLine(kTd8, Escaped{row.cells[c]}, "</TD>");
        }
        lines.AppendLine(kTd17, Escaped{row.cells[9]}, "</TD>");
    }
    lines.emplace_back("</TR></TABLE>");
}

} // namespace kovl
