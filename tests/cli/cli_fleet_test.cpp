// kovl-cli fleet: one row per recording in JSON, CSV or HTML, worst first, read in parallel; the
// rows' resource figures agree with `kovl-cli resource` on each file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/format.h"
#include "model/data_file.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/cli_runner.h"

namespace kovl::test {
namespace {

namespace fs = std::filesystem;

// The order matters: ordered_json keeps keys as they were written, and the test compares whole
// lists. The CSV columns follow the same order, so index 6 is the cycles in both.
const std::vector<std::string> kKeys = {
    "file",   "craneType",        "craneSerial", "owner",      "recorderSerial",   "dateOfReading",
    "cycles", "limiterTrips",     "totalLoad",   "craneGroup", "craneUsedPercent", "craneYearsLeft",
    "worst",  "worstUsedPercent", "state",       "error"};

// The first three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
// encoding of Cyrillic text. Cells are parted by semicolons because the comma is the decimal
// separator.
constexpr const char* kCsvHeader =
    "\xEF\xBB\xBF"
    "Файл;Тип крана;Зав. № крана;Владелец;Зав. № РП;Дата считывания;Циклов;"
    "Срабатываний ограничителя;Суммарный груз, т;Группа крана;Использовано ресурса крана, %;"
    "Осталось лет (кран);Наиболее изношенный элемент;Использовано, %;Состояние;Ошибка\r\n";

// A park: three recordings in nested folders (one with an upper-case extension), a short file,
// and a file that is no recording beside them.
class Park {
  public:
    // `root_` is computed from `images_`, so the members must stay declared in this order. The
    // samples are written beside the park folder and copied in, which keeps the originals out of
    // the scan.
    Park() : images_("fleet"), root_(images_ / "park") {
        fs::create_directories(root_ / "north/old");
        fs::copy_file(images_.Sample(1), root_ / "north/a.bbu");
        fs::copy_file(images_.Sample(2), root_ / "north/old/B.BBU");
        fs::copy_file(images_.Sample(3), root_ / "c.bbu");
        // 600 bytes are too few for an image, so this file has the right extension and still gives
        // a row with an error.
        WriteWholeFile(root_ / "north/short.bbu", ReadWholeFile(images_.Sample(1)).substr(0, 600));
        WriteWholeFile(root_ / "notes.txt", "x");
    }
    const fs::path& root() const { return root_; }
    // Gives a path beside the park, not inside it, so output files written there can't turn up in
    // a later scan; `Read` gives paths inside.
    fs::path operator/(const std::string& name) const { return images_ / name; }
    std::string Read(const std::string& name) const { return (root_ / name).string(); }

  private:
    ImageFolder images_;
    fs::path root_;
};

// The cells of a CSV row, quotes taken off.
std::vector<std::string> CsvCells(const std::string& line) {
    // Begins with one empty cell, so a row has one cell more than it has separators, and a
    // separator at the end yields an empty last cell.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one, so both characters are consumed here,
        // before the next branch could take them for the end of the quoting. The row "a;""b""";c
        // gives the cells a;"b" and c.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// Runs the other command as a reference for the fleet rows. If it fails without output, the parser
// throws and the calling test ends there.
Json ResourceOf(const std::string& file) {
    const CliRun run = RunCli({"resource", file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Json::parse(run.out);
}

TEST(CliFleet, JsonRowsWorstFirstWithTheResourceOfEachFile) {
    Park park;
    const std::string root = park.root().string();
    const CliRun run = RunCli({"fleet", root});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, ""); // no progress line without a terminal
    const Json rows = Json::parse(run.out);
    ASSERT_TRUE(rows.is_array());
    // Three recordings and the short file make four rows; notes.txt is passed over when a folder
    // is scanned.
    ASSERT_EQ(rows.size(), 4u);
    for (const Json& row : rows) {
        std::vector<std::string> keys;
        for (const auto& item : row.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, kKeys);
    }
    // The read rows by years left, then the refused one.
    std::vector<std::string> files;
    for (const Json& row : rows)
        files.push_back(row["file"]);
    // A refused file has no years left to sort by, so it comes after the rows that were read.
    EXPECT_EQ(files.back(), root + "/north/short.bbu");
    EXPECT_EQ(rows[3]["error"], DataFileSizeText(600));
    for (const std::string& key : kKeys) {
        if (key != "file" && key != "error") {
            EXPECT_TRUE(rows[3][key].is_null()) << key;
        }
    }
    // Which recording is worst depends on the samples, so the paths are sorted before they are
    // compared; the order by years is checked separately below.
    std::vector<std::string> read(files.begin(), files.end() - 1);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{root + "/c.bbu", root + "/north/a.bbu",
                                              root + "/north/old/B.BBU"}));
    // Compares rows 0 with 1 and 1 with 2; the refused row is left out because its value is null.
    // Equal years are allowed.
    for (std::size_t i = 0; i + 1 < 3; ++i)
        EXPECT_LE(rows[i]["craneYearsLeft"].get<double>(),
                  rows[i + 1]["craneYearsLeft"].get<double>());

    for (std::size_t i = 0; i < 3; ++i) {
        const Json& row = rows[i];
        SCOPED_TRACE(row["file"].get<std::string>());
        const Json resource = ResourceOf(row["file"]);
        // The first element is the crane as a whole; the mechanisms compete with it for the worst
        // place further down.
        const Json& crane = resource["elements"][0];
        EXPECT_EQ(row["craneUsedPercent"], crane["usedPercent"]);
        EXPECT_EQ(row["craneYearsLeft"], crane["yearsLeft"]);
        EXPECT_EQ(row["dateOfReading"], resource["dateOfReading"]);
        // The worst: the first element with the highest used share, and its state.
        const Json* worst = nullptr;
        // The strict comparison keeps the earlier element on a tie: shares of 40, 75 and 75 select
        // the second. Elements without a share are skipped, since a null can't be read as a
        // number.
        for (const Json& element : resource["elements"])
            if (!element["usedPercent"].is_null() &&
                (!worst ||
                 element["usedPercent"].get<double>() > (*worst)["usedPercent"].get<double>()))
                worst = &element;
        // Must stop the test here, as the next lines dereference the pointer.
        ASSERT_NE(worst, nullptr);
        EXPECT_EQ(row["worst"], (*worst)["name"]);
        EXPECT_EQ(row["worstUsedPercent"], (*worst)["usedPercent"]);
        EXPECT_EQ(row["state"], (*worst)["state"]);
        EXPECT_TRUE(row["error"].is_null());

        // The passport and the counters are compared with an analysis done in this process, so
        // they don't depend on another command of the same program.
        const auto reference = Analyse({.file = row["file"].get<std::string>()});
        const Results& r = reference.results;
        EXPECT_EQ(row["craneType"], r.eMarka);
        EXPECT_EQ(row["craneSerial"], r.eNumber);
        EXPECT_EQ(row["owner"], r.eOwner);
        EXPECT_EQ(row["recorderSerial"], r.eRegNum);
        EXPECT_EQ(row["cycles"], r.classification[0].cycles);
        // The window's field is text while the row has a number, so the number is turned into text
        // for the comparison.
        EXPECT_EQ(std::to_string(row["limiterTrips"].get<unsigned>()), r.eStop);
        EXPECT_EQ(row["totalLoad"], static_cast<double>(r.classification[0].totalLoad));
        EXPECT_EQ(row["craneGroup"], r.eAi);
    }

    // Files as given: a file of another extension is a row with the window's message.
    const CliRun files2 = RunCli({"fleet", park.Read("notes.txt"), park.Read("c.bbu")});
    // One unreadable file doesn't fail the command as long as another one was read.
    ASSERT_EQ(files2.exitCode, 0) << files2.err;
    const Json two = Json::parse(files2.out);
    ASSERT_EQ(two.size(), 2u);
    // The readable file comes first although it was given second: the sorting also applies to
    // files named on the command line.
    EXPECT_EQ(two[0]["file"], park.Read("c.bbu"));
    EXPECT_EQ(two[1]["file"], park.Read("notes.txt"));
    EXPECT_EQ(two[1]["error"], kWrongExtensionMessage);

    // The same rows on one thread as on many.
    EXPECT_EQ(RunCli({"fleet", root, "--jobs", "1"}).out, run.out);
    EXPECT_EQ(RunCli({"fleet", root, "--jobs", "7"}).out, run.out);
}

TEST(CliFleet, CsvAndHtmlFilesInTheFormatOfTheirExtension) {
    Park park;
    const std::string root = park.root().string();
    const Json rows = Json::parse(RunCli({"fleet", root}).out);
    ASSERT_EQ(rows.size(), 4u);

    // The upper-case extension must select CSV just as the lower-case one does.
    const fs::path csv = park / "park.CSV";
    const CliRun written = RunCli({"fleet", root, "-o", csv.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");
    const std::string text = ReadWholeFile(csv);
    ASSERT_TRUE(text.starts_with(kCsvHeader)) << Head(text);
    std::vector<std::string> lines;
    // Cuts the text at CR LF and steps over both characters. A last row without the line end fails
    // the test instead of being dropped.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every row ends with CR LF";
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> cells = CsvCells(lines[i + 1]);
        ASSERT_EQ(cells.size(), 16u) << lines[i + 1];
        const Json& row = rows[i];
        EXPECT_EQ(cells[0], row["file"]);
        // The JSON keeps the exact number and the CSV shows one decimal, so the number is
        // formatted before comparing; with the default conventions 12.34 becomes 12,3. A null
        // becomes an empty cell.
        const auto shown = [](const Json& value) {
            return value.is_null() ? std::string() : FormatFixed(value.get<double>(), 1, {});
        };
        if (row["error"].is_null()) {
            EXPECT_EQ(cells[6], std::to_string(row["cycles"].get<unsigned>()));
            EXPECT_EQ(cells[8], shown(row["totalLoad"]));
            EXPECT_EQ(cells[10], shown(row["craneUsedPercent"]));
            EXPECT_EQ(cells[11], shown(row["craneYearsLeft"]));
            EXPECT_NE(cells[11].find(','), std::string::npos) << "a decimal comma";
            EXPECT_EQ(cells[13], shown(row["worstUsedPercent"]));
            EXPECT_EQ(cells[14], row["state"]);
            EXPECT_EQ(cells[15], "");
        } else {
            // Cells 1 to 14 are empty for a refused file, so that zeros can't be taken for figures
            // of a crane; the file name and the error remain at the two ends.
            for (std::size_t c = 1; c < 15; ++c)
                EXPECT_EQ(cells[c], "") << c;
            EXPECT_EQ(cells[15], row["error"]);
        }
    }
    // CSV on standard output, the same bytes.
    EXPECT_EQ(RunCli({"fleet", root, "--format", "csv"}).out, text);

    const fs::path html = park / "park.html";
    ASSERT_EQ(RunCli({"fleet", root, "-o", html.string()}).exitCode, 0);
    const std::string page = ReadWholeFile(html);
    EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(page.find("Сводка по парку кранов"), std::string::npos);
    EXPECT_NE(page.find(rows[0]["craneType"].get<std::string>()), std::string::npos);
}

TEST(CliFleet, UsageErrorsWriteNothing) {
    Park park;
    const std::string root = park.root().string();
    const fs::path out = park / "out.json";
    // An empty `error` leaves the message unchecked. The texts that end with a line end must be
    // the whole of standard error; the option parser's messages are matched in part.
    const struct {
        const char* label;
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {"a path that does not exist",
         {"fleet", root, (park / "nowhere").string(), "-o", out.string()},
         "Нет такого файла или папки: " + (park / "nowhere").string() + "\n"},
        {"an extension that names no format",
         {"fleet", root, "-o", (park / "out.txt").string()},
         "Формат сводки не следует из расширения «" + (park / "out.txt").string() +
             "»: укажите --format csv, json или html.\n"},
        {"a format against the extension",
         {"fleet", root, "--format", "csv", "-o", out.string()},
         "Файл сводки в формате csv должен быть с расширением *.csv (другое расширение — только "
         "с --force).\n"},
        {"a folder as the output", {"fleet", root, "-o", root + "/north.json"}, ""},
        {"no path", {"fleet"}, "PATH is required"},
        {"an unknown format", {"fleet", root, "--format", "xml"}, "xml"},
        {"no threads", {"fleet", root, "--jobs", "0"}, "--jobs"},
    };
    // A folder that bears the name of an output file: its extension is accepted, so the refusal
    // must come from its being a folder. It has to exist before the cases run.
    fs::create_directories(park.root() / "north.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.out, "");
        if (!c.error.empty())
            ExpectStandardError(run.err, c.error);
        // The first case names a good folder and a valid output next to the missing path, so the
        // arguments must be checked before the output is created.
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(park / "out.txt"));
    }
    // --force writes a format under another extension.
    const CliRun forced = RunCli({"fleet", root, "--format", "csv", "-o", out.string(), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_TRUE(ReadWholeFile(out).starts_with(kCsvHeader));
}

TEST(CliFleet, NothingReadEndsWithAFileError) {
    Park park;
    const fs::path out = park / "none.json";
    const fs::path empty = park / "empty";
    fs::create_directories(empty);
    const CliRun refused =
        RunCli({"fleet", park.Read("north/short.bbu"), park.Read("notes.txt"), "-o", out.string()});
    // Exit code 4 means that no file could be read, as opposed to 2 for wrong arguments. Both
    // inputs here are refused, one for its size and one for its extension.
    EXPECT_EQ(refused.exitCode, 4);
    EXPECT_EQ(refused.err, "Не прочитан ни один файл данных.\n");
    const Json rows = Json::parse(ReadWholeFile(out));
    ASSERT_EQ(rows.size(), 2u); // the rows are written all the same
    EXPECT_FALSE(rows[0]["error"].is_null());

    // A folder without recordings ends the same way, and standard output still holds a valid empty
    // array that a calling program can parse.
    const CliRun none = RunCli({"fleet", empty.string()});
    EXPECT_EQ(none.exitCode, 4);
    EXPECT_EQ(Json::parse(none.out), Json::array());
}

// On a terminal the progress is shown on standard error; `script` gives the program one.
TEST(CliFleet, ProgressOnATerminal) {
    // The test needs a pseudo-terminal, which the other runs lack; without the tool it is skipped,
    // not failed.
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "script(1) is not installed";
    Park park;
    const fs::path out = park / "progress.csv";
    const fs::path typescript = park / "typescript.txt";
    // The option e of script passes on the program's exit status and c takes the command. The
    // double quotes are for the outer shell, the single quotes for the shell that script starts.
    // The recording goes to /dev/null, and what the terminal shows is caught from the standard
    // output of script.
    const std::string command = std::string("script -qec \"'") + KOVL_CLI_PATH + "' fleet '" +
                                park.root().string() + "' -o '" + out.string() +
                                "'\" /dev/null >'" + typescript.string() + "' </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string shown = ReadWholeFile(typescript);
    // The count takes in the short file that was refused, so progress is measured in files
    // handled, not in files read.
    EXPECT_NE(shown.find("4 из 4 файлов"), std::string::npos) << shown;
    EXPECT_TRUE(ReadWholeFile(out).starts_with(kCsvHeader));
}

} // namespace
} // namespace kovl::test
