/*
 * Pins the CSV writer to exact text: first how CsvCell quotes a single cell, then how CsvText
 * joins cells into a table with a byte-order mark.
 */
#include <gtest/gtest.h>

#include "reports/csv_table.h"

namespace kovl {
namespace {

TEST(CsvTable, CellsQuotedOnlyWhereASpreadsheetWouldMisreadThem) {
    struct Case {
        std::string_view text;
        std::string_view cell;
    };
    // The separator is a semicolon, so the decimal comma in "12,5" needs no quotes, while a
    // leading space does.
    const Case cases[] = {
        {"", ""},
        {"12,5", "12,5"},
        {"Кран №5", "Кран №5"},
        {"a;b", "\"a;b\""},
        {"ГОСТ \"A\"", "\"ГОСТ \"\"A\"\"\""},
        {"две\r\nстроки", "\"две\r\nстроки\""},
        {" отступ", "\" отступ\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

TEST(CsvTable, MarkHeaderAndRowsWithCrLf) {
    const CsvTable table{{"Файл", "Циклы"}, {{"a.bbu", "1 234,0"}, {"b;c.bbu", ""}}};
    EXPECT_EQ(CsvText(table), "\xEF\xBB\xBF"
                              "Файл;Циклы\r\n"
                              "a.bbu;1 234,0\r\n"
                              "\"b;c.bbu\";\r\n");
}

} // namespace
} // namespace kovl
