// kovl-cli period: the cycles and totals of an interval as the period view shows them, against
// the view built in this process, and the refusal of dates that cannot be read.
#include <gtest/gtest.h>

#include "analysis/period_view.h"
#include "model/operation_log.h"
#include "model/ring_records.h"
#include "model/statistics_header.h"
#include "tests/cli/cli_fixtures.h"
#include "tests/cli/cli_runner.h"

namespace kovl::test {
namespace {

// Runs the period command over intervals cut from a sample's own cycles and compares the printed
// JSON with a view that ViewOf computes from the same file. The interval ends come from records at
// known places in the newest-first order, so the test can tell which captions have to be listed
// and which left out. A case holds the interval as typed text and as DateTime values, and the two
// must describe the same moments. Options are also compared with the default view, to prove that
// they change something in this sample.
constexpr const char* kBadDateMessage = "Дата и время задаются в виде \"ДД.ММ.ГГГГ ЧЧ:ММ\"\n";

Json AsPrinted(const PeriodView& view) {
    // An interval without cycles must give [] here, not null, as the reversed interval may leave
    // no rows.
    Json rows = Json::array();
    for (const PeriodRow& row : view.lvLasts)
        rows.push_back({{"caption", row.caption},
                        {"cells", Json(row.cells)},
                        {"state", row.state},
                        {"image", row.image},
                        {"hasOperation", row.hasOperation}});
    return Json{{"lvLasts", rows},
                {"deAllTime", view.deAllTime},
                {"deAllCnt", view.deAllCnt},
                {"deSTime", view.deSTime},
                {"deStopCnt", view.deStopCnt},
                {"deSumNagruz", view.deSumNagruz}};
}

// Takes the path from image to view: the statistics header gives the log pointer, the pointer
// gives the position from which the operation log is indexed, and the index goes with the image
// into the period view. Header, log and index must come from the same image.
PeriodView ViewOf(const RecorderImage& image, DateTime start, DateTime end, int minSeconds,
                  const LocaleFormat& locale) {
    const auto header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const auto index =
        OperationLogIndex::Build(OperationLog(image), OperationLogPosition(header.logPointer));
    return ShowPeriodData(image, index, start, end, minSeconds, locale);
}

// The time of the n-th newest cycle of the ring.
DateTime NewestCycleTime(const RecorderImage& image, std::size_t n) {
    const auto header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    // n counts from zero, so 0 is the newest cycle and a larger n an older one. A position beyond
    // the order makes at() throw, which fails the test.
    const std::size_t slot = NewestFirstOrder(header.cycleRing, Ring::Cycles).at(n);
    const auto time =
        NumberedTimestampToDateTime(DecodeRingRecord(RingSlot(image, Ring::Cycles, slot)).stamp);
    // An ASSERT cannot stand in a function that returns a value, so an unreadable stamp is
    // recorded as a failure and 0 is returned.
    EXPECT_TRUE(time.ok());
    return time ? time.value() : 0;
}

// Uses the same order as NewestCycleTime, so for equal n the caption and the time belong to the
// same record.
std::string NewestCycleCaption(const RecorderImage& image, std::size_t n) {
    const auto header = DecodeStatisticsHeader(image.page(kStatisticsPage));
    const std::size_t slot = NewestFirstOrder(header.cycleRing, Ring::Cycles).at(n);
    return NumberedTimestampText(DecodeRingRecord(RingSlot(image, Ring::Cycles, slot)).stamp);
}

// Looks for the whole caption, number and date together; a list without rows gives false.
bool Lists(const Json& printed, const std::string& caption) {
    for (const Json& row : printed["lvLasts"])
        if (row["caption"] == caption)
            return true;
    return false;
}

// The table names the fields in designated initialisers, which must keep the order of declaration.
// A new field therefore has to go where the existing entries can still be written in order.
struct PeriodCase {
    std::string name;
    std::filesystem::path file;
    std::string from, to; // as typed
    // Appended after --to; an option given here needs its counterpart in minSeconds or locale, or
    // the expected view is built with other settings than the command used.
    std::vector<std::string> more = {};
    std::vector<std::string> environment = {};
    // A successful run prints the view of this interval.
    DateTime start = 0, end = 0;
    int minSeconds = kMinimumCycleSeconds;
    // Not owned: it must point to an object that outlives the table.
    const LocaleFormat* locale = nullptr;            // Russian conventions when null
    std::vector<std::string> listed = {}, left = {}; // captions that must be, must not be there
    // Against the same interval with the default minimum and conventions.
    bool differsFromDefault = false, sameAsDefault = false;
    // With a code other than 0 only the error text and the empty output are checked; start, end
    // and the caption lists are then ignored.
    int exitCode = 0;
    std::string error = {}; // see ExpectStandardError
};

TEST(CliPeriod, ListsTheIntervalsCyclesAndRefusesUnreadableDates) {
    ImageFolder images("period");
    const LocaleFormat plain = LocaleUnder(kPlainLocale);
    // The system locale case expects output unlike the Russian defaults, so the point as separator
    // is confirmed before anything relies on it.
    ASSERT_EQ(plain.decimalSeparator, ".");
    const auto first = images.Sample(1);
    const auto full = images.Sample(2, true);
    const auto image = ReadImage(first);
    const auto rejected = images.Write("rejected.bbu", *WithRejectedVersion(*image));

    // The interval runs from the 40th newest cycle to the 5th newest, both left out.
    const DateTime from = NewestCycleTime(*image, 40);
    // A smaller position is a later cycle, so to lies after from.
    const DateTime to = NewestCycleTime(*image, 5);
    // In the order of the interval: the cycle at its start, then the one at its end.
    const std::string boundaries[] = {NewestCycleCaption(*image, 40),
                                      NewestCycleCaption(*image, 5)};
    // Position 20 lies between 5 and 40, so this cycle must appear in the interval and disappear
    // when the ends are swapped.
    const std::string inside = NewestCycleCaption(*image, 20);
    // DateTime counts in days and a day has 86400 seconds. Moving the start back by this much
    // brings in the cycle that lies exactly on it, which shows that the start itself is excluded.
    const double second = 1.0 / 86400;
    const DateTime everything = MakeDateTime({{2000, 1, 1}, 0, 0, 0});
    const DateTime never = MakeDateTime({{2099, 12, 31}, 23, 59, 0});

    // A reversed interval is no error: it exits with 0 and does not list the inner cycle. A
    // minimum of 0 is refused because the limit is 5. 29.02.2023 fails because 2023 is not a leap
    // year, and 24:00 because hours end at 23. The last two cases share a file whose version is
    // rejected: with a bad date the code is 2, with good dates 3, so the arguments are judged
    // before the image.
    const PeriodCase cases[] = {
        {.name = "interval",
         .file = first,
         .from = MomentText(from),
         .to = MomentText(to),
         .start = from,
         .end = to,
         .listed = {inside},
         .left = {boundaries[0], boundaries[1]}},
        {.name = "a second earlier takes the first cycle in",
         .file = first,
         .from = MomentText(from - second),
         .to = MomentText(to),
         .start = from - second,
         .end = to,
         .listed = {boundaries[0]}},
        {.name = "long cycles only",
         .file = first,
         .from = MomentText(from),
         .to = MomentText(to),
         .more = {"--min-seconds", "300"},
         .start = from,
         .end = to,
         .minSeconds = 300,
         .differsFromDefault = true},
        {.name = "minimum below the field's limit",
         .file = first,
         .from = MomentText(from),
         .to = MomentText(to),
         .more = {"--min-seconds", "0"},
         .exitCode = 2,
         .error = "Минимальная длина цикла задаётся в секундах, не меньше 5."},
        {.name = "reversed interval",
         .file = first,
         .from = MomentText(to),
         .to = MomentText(from),
         .start = to,
         .end = from,
         .left = {inside}},
        {.name = "every cycle of a full image",
         .file = full,
         .from = MomentText(everything),
         .to = MomentText(never),
         .start = everything,
         .end = never},
        {.name = "system locale",
         .file = first,
         .from = MomentText(from),
         .to = MomentText(to),
         .more = {"--locale", "system"},
         .environment = {"LC_ALL=C.UTF-8"},
         .start = from,
         .end = to,
         .locale = &plain,
         .differsFromDefault = true},
        {.name = "no such day",
         .file = first,
         .from = "32.01.2023 10:00",
         .to = MomentText(to),
         .exitCode = 2,
         .error = kBadDateMessage},
        {.name = "29 February of a common year",
         .file = first,
         .from = MomentText(from),
         .to = "29.02.2023 10:00",
         .exitCode = 2,
         .error = kBadDateMessage},
        {.name = "no time",
         .file = first,
         .from = "12.01.2023",
         .to = MomentText(to),
         .exitCode = 2,
         .error = kBadDateMessage},
        {.name = "no such hour",
         .file = first,
         .from = "12.01.2023 24:00",
         .to = MomentText(to),
         .exitCode = 2,
         .error = kBadDateMessage},
        {.name = "another order",
         .file = first,
         .from = "2023-01-12 10:00",
         .to = MomentText(to),
         .exitCode = 2,
         .error = kBadDateMessage},
        {.name = "text after the time",
         .file = first,
         .from = MomentText(from) + " x",
         .to = MomentText(to),
         .exitCode = 2,
         .error = kBadDateMessage},
        {.name = "unreadable minimum",
         .file = first,
         .from = MomentText(from),
         .to = MomentText(to),
         .more = {"--min-seconds", "abc"},
         .exitCode = 2,
         .error = "--min-seconds"},
        {.name = "arguments before the file",
         .file = rejected,
         .from = "32.01.2023 10:00",
         .to = MomentText(to),
         .exitCode = 2,
         .error = kBadDateMessage},
        {.name = "version of a good interval's file",
         .file = rejected,
         .from = MomentText(from),
         .to = MomentText(to),
         .exitCode = 3,
         .error = std::string(kDataVersionMessage) + "\n"},
    };

    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"period", c.file.string(), "--from",
                                              c.from,   "--to",          c.to};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        const CliRun run = RunCli(arguments, c.environment);
        // Ends the whole test on a mismatch, because the checks below depend on which kind of run
        // this was.
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(run.out, "");
            ExpectStandardError(run.err, c.error);
            continue;
        }
        EXPECT_EQ(run.err, "");
        const Json printed = Json::parse(run.out);
        const auto shown = ReadImage(c.file);
        // A null locale stands for a default LocaleFormat, the same conventions the command must
        // use without --locale.
        const PeriodView view =
            ViewOf(*shown, c.start, c.end, c.minSeconds, c.locale ? *c.locale : LocaleFormat{});
        EXPECT_EQ(FirstDifference(printed, AsPrinted(view)), "");
        // Same file and interval, but with the default minimum and conventions, so only the case's
        // own options can cause a difference.
        const Json byDefault =
            AsPrinted(ViewOf(*shown, c.start, c.end, kMinimumCycleSeconds, LocaleFormat{}));
        // Without this check, a sample with no cycle shorter than 300 seconds would let the long
        // cycles case pass even if the option were ignored.
        if (c.differsFromDefault) {
            EXPECT_NE(printed, byDefault);
        }
        if (c.sameAsDefault) {
            EXPECT_EQ(printed, byDefault);
        }
        for (const std::string& caption : c.listed)
            EXPECT_TRUE(Lists(printed, caption)) << caption;
        // Guards against a fault that the command and ViewOf could share, such as counting the
        // ends in.
        for (const std::string& caption : c.left)
            EXPECT_FALSE(Lists(printed, caption)) << caption;
    }
}

} // namespace
} // namespace kovl::test
