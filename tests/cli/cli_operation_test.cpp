// kovl-cli operation: the operation viewer's title and series for a list row's caption, against
// the view built in this process; a caption without an operation and unreadable captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "analysis/operation_view.h"
#include "model/ring_records.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/cli_runner.h"

namespace kovl::test {
namespace {

// Runs the operation command for a table of cases and checks the exit code, standard error and
// printed JSON. The test picks rows from the analysed samples by whether their operation is still
// logged, and builds the table from them. A case carries its stamp twice: as text for the command
// line and as bytes for ViewerFor, whose view AsPrinted turns into the JSON to compare with.
// Title, message and series are also checked against values worked out without the view, so an
// error shared by the command and the view can still show.
constexpr const char* kBadStampMessage =
    "Метка времени задаётся в виде \"NNNNN / ДД.ММ.ГГГГ ЧЧ:ММ\"\n";

Json AsPrinted(const OperationView& view) {
    Json series = Json::array();
    for (const OperationSeries& s : view.series) {
        // Starting from an array keeps a series without points as [] instead of null, which the
        // not found cases depend on.
        Json points = Json::array();
        for (const ChartPoint& p : s.points)
            points.push_back({{"x", p.x}, {"label", p.label}, {"y", p.y}});
        series.push_back({{"name", s.name}, {"checked", s.checked}, {"points", points}});
    }
    return Json{{"found", view.found},
                {"message", view.message},
                {"title", view.title},
                {"series", series}};
}

// The viewer a fresh window opens for the stamp: no cycle viewed before it.
OperationView ViewerFor(const RecorderImage& image, const NumberedTimestamp& stamp) {
    // Local to the call, so no mode carries over from one case to the next.
    int lastCycleMode = 0;
    const auto target = FindViewerTarget(image, NumberedTimestampText(stamp), lastCycleMode);
    // Without a target the mode text is empty and the view is still built; the not found cases
    // compare with that view.
    return BuildOperationView(image, stamp, target ? target->modeText : "");
}

// row.slot counts within one ring, so the ring must be the one behind the list: Ring::Cycles for
// lvLast, Ring::Stops for lvStop. The stamp is read from the start of the slot.
NumberedTimestamp StampOf(const RecorderImage& image, Ring ring, const OperationalRow& row) {
    return ReadNumberedTimestamp(RingSlot(image, ring, row.slot), 0);
}

// The first row from `from` on with a caption and the given log state.
const OperationalRow* FirstRow(const std::vector<OperationalRow>& rows, bool hasOperation,
                               std::size_t from = 0) {
    // The result points into rows, which must outlive it. When from is past the end, say 100 in a
    // list of 80, the loop does not run and null comes back.
    for (std::size_t i = from; i < rows.size(); ++i) {
        if (!rows[i].caption.empty() && rows[i].hasOperation == hasOperation)
            return &rows[i];
    }
    return nullptr;
}

struct OperationCase {
    std::string name;
    std::filesystem::path file;
    std::string stamp;         // as typed
    NumberedTimestamp bytes{}; // what it stands for, when it can be read
    bool found = false;
    // Left empty, the title checks pass for any title: substr(0, 0) gives an empty text and
    // ends_with accepts one.
    std::string titleStart = {}; // known beforehand
    std::string titleEnd = {};
    // Compared for found stamps too, where the printed message must then be empty.
    std::string message = {}; // when not found
    int exitCode = 0;
    std::string error = {}; // see ExpectStandardError
};

TEST(CliOperation, ShowsTheViewersSeriesForACaption) {
    ImageFolder images("operation");
    const auto first = images.Sample(1);
    const auto full = images.Sample(2, true);
    // The row pointers chosen below point into the results of these two references, so both must
    // live to the end of the test.
    const Reference one = Analyse({first});
    const Reference two = Analyse({full});
    const auto& r = one.results;

    const OperationalRow* newest = FirstRow(r.lvLast, true);
    const OperationalRow* middle = FirstRow(two.results.lvLast, true, 100);
    const OperationalRow* notLogged = FirstRow(r.lvLast, false);
    const OperationalRow* stop = FirstRow(r.lvStop, true);
    // Has to come before the table, which dereferences these pointers; a null one ends the test
    // here.
    ASSERT_TRUE(newest && middle && notLogged && stop)
        << "the samples need cycles and stops with and without an operation";
    // The same image without the cycle record of a logged stop: the stop ring has it alone.
    auto stopAlone = std::make_unique<RecorderImage>(*one.image);
    // Goes through the whole ring without stopping at a match, so no cycle record with the stop's
    // stamp is left.
    for (std::size_t slot = 0; slot < kCycleRingSlots; ++slot) {
        const MutableBytes record = RingSlot(*stopAlone, Ring::Cycles, slot);
        // The caption in the list is the stamp's text, so equal texts mean the same stamp. The
        // fill writes through the record into stopAlone, while the image in one stays unchanged
        // and still supplies the stamp bytes for that case.
        if (NumberedTimestampText(DecodeRingRecord(record).stamp) == stop->caption)
            std::fill(record.begin(), record.end(), std::uint8_t{254});
    }
    const auto withoutCycle = images.Write("stop-alone.bbu", *stopAlone);
    // Its text is "00001 / 01.01.2001 00:00", well formed but expected in no record.
    const NumberedTimestamp unknownStamp =
        MakeNumberedTimestamp(1, MakeTimestamp(1, 1, 2001, 0, 0));
    const std::string unknown = NumberedTimestampText(unknownStamp);
    const auto notFound = [](const std::string& stamp) {
        return "Записей с меткой времени <" + stamp + "> в оперативной памяти не найдено!";
    };
    const std::string stamped = "Метка времени: ";
    // Read from the raw cycle record, so the expected title end does not come from the view under
    // test.
    const int newestMode =
        RecordModeNumber(DecodeRingRecord(RingSlot(*one.image, Ring::Cycles, newest->slot)));

    // The first five cases exit with 0: a stamp that is not found is an answer, not an error. The
    // other five must be refused with 2. Cutting the leading zeros from the unknown stamp gives "1
    // / 01.01.2001 00:00", which has too few digits; 70000 has five digits but exceeds 65535; a
    // single trailing blank is enough to refuse an otherwise good stamp.
    const OperationCase cases[] = {
        {.name = "newest cycle",
         .file = first,
         .stamp = newest->caption,
         .bytes = StampOf(*one.image, Ring::Cycles, *newest),
         .found = true,
         .titleStart = stamped + newest->caption,
         .titleEnd = "Режим №" + std::to_string(newestMode)},
        {.name = "cycle of a full image",
         .file = full,
         .stamp = middle->caption,
         .bytes = StampOf(*two.image, Ring::Cycles, *middle),
         .found = true,
         .titleStart = stamped + middle->caption},
        // A fresh viewer has no cycle mode to show for a stop of its own.
        {.name = "stop without a cycle",
         .file = withoutCycle,
         .stamp = stop->caption,
         .bytes = StampOf(*one.image, Ring::Stops, *stop),
         .found = true,
         .titleStart = stamped + stop->caption,
         .titleEnd = "Режим №"},
        {.name = "cycle whose operation is gone",
         .file = first,
         .stamp = notLogged->caption,
         .bytes = StampOf(*one.image, Ring::Cycles, *notLogged),
         .message = notFound(notLogged->caption)},
        {.name = "unknown caption",
         .file = first,
         .stamp = unknown,
         .bytes = unknownStamp,
         .message = notFound(unknown)},
        {.name = "not a caption",
         .file = first,
         .stamp = "abc",
         .exitCode = 2,
         .error = kBadStampMessage},
        {.name = "number not padded",
         .file = first,
         .stamp = unknown.substr(unknown.find_first_not_of('0')),
         .exitCode = 2,
         .error = kBadStampMessage},
        {.name = "text after the time",
         .file = first,
         .stamp = newest->caption + " ",
         .exitCode = 2,
         .error = kBadStampMessage},
        {.name = "no such day",
         .file = first,
         .stamp = "00001 / 32.01.2023 10:00",
         .exitCode = 2,
         .error = kBadStampMessage},
        {.name = "number beyond 16 bits",
         .file = first,
         .stamp = "70000 / 12.01.2023 10:00",
         .exitCode = 2,
         .error = kBadStampMessage},
    };

    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli({"operation", c.file.string(), "--stamp", c.stamp});
        // A wrong exit code ends the whole test, so later cases do not run; the command's error
        // text is shown with it.
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(run.out, "");
            ExpectStandardError(run.err, c.error);
            continue;
        }
        EXPECT_EQ(run.err, "");
        const Json printed = Json::parse(run.out);
        // Read again from the case's own file, so the expected view sees the altered image in the
        // stop without a cycle case.
        const auto image = ReadImage(c.file);
        EXPECT_EQ(FirstDifference(printed, AsPrinted(ViewerFor(*image, c.bytes))), "");
        EXPECT_EQ(printed["found"], c.found);
        EXPECT_EQ(printed["message"], c.message);
        const std::string title = printed["title"];
        EXPECT_EQ(title.substr(0, c.titleStart.size()), c.titleStart);
        EXPECT_TRUE(title.ends_with(c.titleEnd)) << title;
        // The number of series is the same whether or not the stamp is found; only their points
        // differ.
        ASSERT_EQ(printed["series"].size(), kOperationSeriesCount);
        for (const Json& series : printed["series"])
            EXPECT_EQ(series["points"].empty(), !c.found) << series["name"];
    }
}

} // namespace
} // namespace kovl::test
