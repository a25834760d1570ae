/*
 * Turns the rows of a fleet survey into three forms: CSV, JSON and an HTML page. CSV and HTML
 * share FleetCellTexts, which fixes the sixteen columns and formats numbers for the locale, while
 * JSON takes the values straight from the row. In all three a file that could not be read keeps
 * its row, with just its name and its error filled in.
 */
#include "reports/fleet_table.h"

#include "reports/csv_table.h"
#include "reports/json_null.h"
#include "reports/report_fragments.h"

namespace kovl {
namespace {

// A missing value becomes an empty cell, so it cannot be mistaken for a computed zero.
std::string Number(const std::optional<double>& value, const LocaleFormat& locale) {
    return value ? FormatFixed(*value, 1, locale) : std::string();
}

// The columns that hold texts from the image or the file system rather than numbers.
constexpr std::array<bool, 16> kTextColumn = {true,  true, true,  true,  true, true,  false, false,
                                              false, true, false, false, true, false, true,  true};

// A text that a spreadsheet would take for a formula is opened with an apostrophe, so a passport
// field read from a recording can never run as one.
std::string SpreadsheetText(std::string text) {
    // For example, =1+1 becomes '=1+1. Only the first character decides, and an empty text is left
    // as it is, since front() needs at least one character.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        text.insert(0, 1, '\'');
    return text;
}

} // namespace

// The indexes here must keep step with kFleetColumnCaptions and kTextColumn: moving a column means
// changing all three.
std::array<std::string, 16> FleetCellTexts(const FleetRow& row, const LocaleFormat& locale) {
    std::array<std::string, 16> cells;
    cells[0] = row.file;
    // Returning early leaves cells 1 to 14 as empty strings, so a refused file still fills a row
    // of full width. For a file that was read, cell 15 is the one that stays empty.
    if (row.error) {
        cells[15] = *row.error;
        return cells;
    }
    cells[1] = row.craneType;
    cells[2] = row.craneSerial;
    cells[3] = row.owner;
    cells[4] = row.recorderSerial;
    cells[5] = row.dateOfReading;
    cells[6] = std::to_string(row.cycles);
    cells[7] = std::to_string(row.limiterTrips);
    cells[8] = FormatFixed(row.totalLoad, 1, locale);
    cells[9] = row.craneGroup;
    cells[10] = Number(row.craneUsedPercent, locale);
    cells[11] = Number(row.craneYearsLeft, locale);
    cells[12] = row.worst.value_or(std::string());
    cells[13] = Number(row.worstUsedPercent, locale);
    cells[14] = row.state;
    return cells;
}

std::string FleetCsv(const std::vector<FleetRow>& rows, const LocaleFormat& locale) {
    CsvTable table;
    table.header.assign(kFleetColumnCaptions.begin(), kFleetColumnCaptions.end());
    table.rows.reserve(rows.size());
    for (const FleetRow& row : rows) {
        const std::array<std::string, 16> cells = FleetCellTexts(row, locale);
        // The reference points into table.rows and is used only until the next emplace_back.
        std::vector<std::string>& out = table.rows.emplace_back();
        // Number columns skip the apostrophe, so a negative value such as -3,5 stays a number in
        // the spreadsheet. The apostrophe goes in before CsvText quotes the cell: =A;B ends up as
        // "'=A;B" with the quotes around it.
        for (std::size_t i = 0; i < cells.size(); ++i)
            out.push_back(kTextColumn[i] ? SpreadsheetText(cells[i]) : cells[i]);
    }
    return CsvText(table);
}

// Values are neither rounded nor localised and get no apostrophe, as they are meant for programs.
// The ordered type keeps the keys in the order they are assigned below.
nlohmann::ordered_json FleetJson(const std::vector<FleetRow>& rows) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const FleetRow& row : rows) {
        nlohmann::ordered_json item;
        // A refused file knows only its name and its message.
        const bool read = !row.error;
        // Gives null instead of the field's default for a refused file, so its cycles do not read
        // as a real 0. Both branches build a JSON value because the conditional needs one common
        // type.
        const auto known = [read](const auto& value) {
            return read ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
        };
        item["file"] = row.file;
        item["craneType"] = known(row.craneType);
        item["craneSerial"] = known(row.craneSerial);
        item["owner"] = known(row.owner);
        item["recorderSerial"] = known(row.recorderSerial);
        item["dateOfReading"] = known(row.dateOfReading);
        item["cycles"] = known(row.cycles);
        item["limiterTrips"] = known(row.limiterTrips);
        item["totalLoad"] = known(row.totalLoad);
        item["craneGroup"] = known(row.craneGroup);
        // The row itself may lack these values even when its file was read, so each is tested on
        // its own rather than through `read`.
        item["craneUsedPercent"] = OrNull(row.craneUsedPercent);
        item["craneYearsLeft"] = OrNull(row.craneYearsLeft);
        item["worst"] = OrNull(row.worst);
        item["worstUsedPercent"] = OrNull(row.worstUsedPercent);
        item["state"] = known(row.state);
        item["error"] = OrNull(row.error);
        array.push_back(std::move(item));
    }
    return array;
}

std::string FleetHtml(const std::vector<FleetRow>& rows, const LocaleFormat& locale) {
    std::string html;
    // Every line of the page goes through here, which keeps the CR LF endings uniform.
    const auto line = [&html](std::string_view text) {
        html += text;
        html += "\r\n";
    };
    line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    line("<HTML>");
    line("<HEAD>");
    line(std::string("<TITLE>") + kFleetTitle + "</TITLE>");
    line("<META http-equiv=Content-Type content=\"text/html; charset=utf-8\">");
    line("<META name=GENERATOR content=\"KOVL\">");
    line("</HEAD>");
    line("<BODY  style=\"font-size: 12pt; margin-left: 0; margin-top: 0; margin-bottom: 0\">");
    line(std::string(kH1Open) + kFleetTitle + kH1Close);
    // The first number counts all rows, refused files included.
    line(std::string(kParagraphOpen) + "Файлов: " + std::to_string(rows.size()) +
         ", прочитано: " + std::to_string(ReadRowCount(rows)) + "</P>");
    line(kRuledTable);
    std::string head = "<TR>";
    for (const std::string_view caption : kFleetColumnCaptions)
        head += std::string("<TH align=\"center\">") + std::string(caption) + "</TH>";
    line(head + "</TR>");
    for (const FleetRow& row : rows) {
        std::string cells = "<TR>";
        // Cell texts may come from a recording, so they are escaped before they enter the markup.
        // The &nbsp; is added outside HtmlEscape, which would otherwise turn it into visible text,
        // and it gives empty cells some content. The spreadsheet apostrophe is not applied here.
        for (const std::string& cell : FleetCellTexts(row, locale))
            cells += "<TD align=\"center\">&nbsp;" + HtmlEscape(cell) + "</TD>";
        line(cells + "</TR>");
    }
    line("</TABLE>");
    line("</BODY>");
    line("</HTML>");
    return html;
}

} // namespace kovl
