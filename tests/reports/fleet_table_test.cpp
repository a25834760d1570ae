/*
 * Checks the CSV, JSON and HTML forms of the fleet summary against the same sample rows. ReadRow
 * gives a file that was read and RefusedRow one that carries an error; the tests alter copies of
 * the first to get unknown values or awkward text. The CSV is compared as a whole, the JSON is
 * parsed back and compared by key, and the HTML is searched for fragments. A change to a sample
 * value therefore has to be followed through the expectations of several tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/fleet_table.h"

namespace kovl {
namespace {

// The fractions have more digits than the tables print, so rounding shows: 90113.94 becomes
// 90113,9, one third becomes 0,3 and 80.85 becomes 80,9, while the JSON must keep them whole. The
// semicolon in the owner forces quotes in the CSV.
FleetRow ReadRow() {
    FleetRow r;
    r.file = "park/кран 1.bbu";
    r.craneType = "КС-45717";
    r.craneSerial = "597";
    r.owner = "ООО «Механизация-3»; г. Тюмень";
    r.recorderSerial = "08232";
    r.dateOfReading = "12.01.2023  10:07";
    r.cycles = 11065;
    r.limiterTrips = 431;
    r.totalLoad = 90113.94;
    r.craneGroup = "A2";
    r.craneUsedPercent = 1.0 / 3.0;
    r.craneYearsLeft = 80.85;
    r.worst = "Лебёдка 2";
    r.worstUsedPercent = 7.725366010213406;
    r.state = "в пределах ресурса";
    return r;
}

// Setting error is what makes the row a refused one. Its text contains a semicolon, so the CSV has
// to quote it.
FleetRow RefusedRow() {
    FleetRow r;
    r.file = "park/short.bbu";
    r.error = "Размер файла: 1 000 байт; файл данных занимает ровно 393 888 байт.";
    r.craneType = "left over"; // never printed for a refused file
    return r;
}

TEST(FleetTable, CsvIsASpreadsheetTableWithTheWindowsNumbers) {
    FleetRow unknown = ReadRow();
    unknown.file = "b.bbu";
    // Each value reset here must come out as an empty cell, not as a zero, with its separator kept
    // so that the later columns stay in place.
    unknown.craneUsedPercent.reset();
    unknown.craneYearsLeft.reset();
    unknown.worst.reset();
    unknown.worstUsedPercent.reset();
    unknown.state = "нет данных";
    // Two rules meet in this cell: an apostrophe goes before the leading "=", and the inner quotes
    // are doubled within a quoted cell.
    unknown.owner = "=HYPERLINK(\"x\")";
    // The refused row keeps all sixteen columns: the file name, fifteen separators, then the
    // error.
    const std::string csv = FleetCsv({ReadRow(), unknown, RefusedRow()});
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "Файл;Тип крана;Зав. № крана;Владелец;Зав. № РП;Дата считывания;Циклов;"
                   "Срабатываний ограничителя;Суммарный груз, т;Группа крана;"
                   "Использовано ресурса крана, %;Осталось лет (кран);"
                   "Наиболее изношенный элемент;Использовано, %;Состояние;Ошибка\r\n"
                   "park/кран 1.bbu;КС-45717;597;\"ООО «Механизация-3»; г. Тюмень\";08232;"
                   "12.01.2023  10:07;11065;431;90113,9;A2;0,3;80,9;Лебёдка 2;7,7;"
                   "в пределах ресурса;\r\n"
                   // A formula from a passport field stays a text.
                   "b.bbu;КС-45717;597;\"'=HYPERLINK(\"\"x\"\")\";08232;12.01.2023  10:07;11065;"
                   "431;90113,9;A2;;;;;нет данных;\r\n"
                   "park/short.bbu;;;;;;;;;;;;;;;"
                   "\"Размер файла: 1 000 байт; файл данных занимает ровно 393 888 байт.\"\r\n");
}

TEST(FleetTable, JsonKeepsFullPrecisionAndNullsForUnknowns) {
    FleetRow unknown = ReadRow();
    unknown.craneYearsLeft.reset();
    unknown.worst.reset();
    // Going through text and back checks what a reader of the file would get. The ordered type
    // keeps the keys as written, so the comparison with the list below also fixes their order.
    const nlohmann::ordered_json json =
        nlohmann::ordered_json::parse(FleetJson({ReadRow(), unknown, RefusedRow()}).dump(2));
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 3u);
    const std::vector<std::string> keys = {"file",       "craneType",        "craneSerial",
                                           "owner",      "recorderSerial",   "dateOfReading",
                                           "cycles",     "limiterTrips",     "totalLoad",
                                           "craneGroup", "craneUsedPercent", "craneYearsLeft",
                                           "worst",      "worstUsedPercent", "state",
                                           "error"};
    // Every row must have the full set of keys, the refused one included: an unknown value is a
    // null, not a missing key.
    for (const auto& row : json) {
        std::vector<std::string> present;
        for (const auto& item : row.items())
            present.push_back(item.key());
        EXPECT_EQ(present, keys);
    }
    const auto& read = json[0];
    EXPECT_EQ(read["file"], "park/кран 1.bbu");
    EXPECT_EQ(read["cycles"], 11065);
    EXPECT_EQ(read["limiterTrips"], 431);
    EXPECT_EQ(read["totalLoad"].get<double>(), 90113.94);
    // Compared exactly on purpose: a value rounded as in the tables, 0.3 for one third, would fail
    // here.
    EXPECT_EQ(read["craneUsedPercent"].get<double>(), 1.0 / 3.0);
    EXPECT_EQ(read["worstUsedPercent"].get<double>(), 7.725366010213406);
    EXPECT_EQ(read["worst"], "Лебёдка 2");
    EXPECT_TRUE(read["error"].is_null());
    EXPECT_TRUE(json[1]["craneYearsLeft"].is_null());
    EXPECT_TRUE(json[1]["worst"].is_null());
    const auto& refused = json[2];
    EXPECT_EQ(refused["file"], "park/short.bbu");
    EXPECT_EQ(refused["error"], *RefusedRow().error);
    // craneType matters most in this loop, since RefusedRow fills it and it must still come out as
    // null.
    for (const std::string& key : keys) {
        if (key != "file" && key != "error") {
            EXPECT_TRUE(refused[key].is_null()) << key;
        }
    }
}

TEST(FleetTable, HtmlIsAUtf8TableInTheDocumentsLook) {
    FleetRow marked = ReadRow();
    // Markup in a passport field has to appear as text: the escaped form is expected below and the
    // raw tag must be absent.
    marked.owner = "<b>Владелец</b> & сын";
    const std::string html = FleetHtml({marked, RefusedRow()});
    EXPECT_NE(html.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(html.find("<H1 align=\"center\">Сводка по парку кранов</H1>"), std::string::npos);
    EXPECT_NE(html.find("border=\"1\" bordercolor=\"#111111\""), std::string::npos);
    EXPECT_NE(html.find("&nbsp;&lt;b&gt;Владелец&lt;/b&gt; &amp; сын</TD>"), std::string::npos);
    EXPECT_EQ(html.find("<b>Владелец"), std::string::npos);
    EXPECT_NE(html.find("&nbsp;90113,9</TD>"), std::string::npos);
    // Both rows count as files, but only the one without an error counts as read.
    EXPECT_NE(html.find("Файлов: 2, прочитано: 1"), std::string::npos);
    std::size_t rows = 0;
    for (std::size_t at = html.find("<TR>"); at != std::string::npos;
         at = html.find("<TR>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 3u); // the head and two rows
    // The crane type set in RefusedRow must not reach the page.
    EXPECT_EQ(html.find("left over"), std::string::npos);
}

} // namespace
} // namespace kovl
