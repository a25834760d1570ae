// The test reader of spreadsheet files, against the writer and against files of the wrong form.
#include <gtest/gtest.h>

#include "reports/csv_table.h"
#include "tests/reports/csv_reader.h"

namespace kovl::test {
namespace {

TEST(CsvReader, ReadsBackWhatTheWriterWrites) {
    // The cells hold what a round trip could lose: a double space, a row of three empty fields,
    // the separator, inner quotes, a line break inside a field, and spaces at either end.
    const CsvTable table{{"Дата и время", "Леб 1", "Состояние"},
                         {{"11065 / 12.01.2023 08:39", "33%", "Реж1  Анемометр"},
                          {"", "", ""},
                          {"a;b", "say \"hi\"", "two\nlines"},
                          {" leading", "trailing ", "0,5т"}}};
    const auto rows = ReadCsv(CsvText(table));
    ASSERT_TRUE(rows);
    // The header and four data rows; this is why table.rows[i] is compared with row i + 1.
    ASSERT_EQ(rows->size(), 5u);
    EXPECT_EQ(rows->front(), table.header);
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        EXPECT_EQ((*rows)[i + 1], table.rows[i]);
}

TEST(CsvReader, RefusesFilesOfAnotherForm) {
    // In order: no byte-order mark, a bare LF, a last row without CR LF, an unclosed quote, text
    // after a closing quote, a bare CR. The literals are split after \xBF because a following "a"
    // would be read as one more hex digit.
    for (const char* text : {"a;b\r\n",
                             "\xEF\xBB\xBF"
                             "a;b\n",
                             "\xEF\xBB\xBF"
                             "a;b",
                             "\xEF\xBB\xBF\"a;b\r\n", "\xEF\xBB\xBF\"a\"b;c\r\n",
                             "\xEF\xBB\xBF"
                             "a\rb\r\n"})
        EXPECT_FALSE(ReadCsv(text)) << text;
}

} // namespace
} // namespace kovl::test
