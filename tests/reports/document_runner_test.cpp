/*
 * Checks how a document is chosen, titled, built and written to disk. A choice is either a report
 * kind or a set of period field texts, and both go through the same BuildDocument, DocumentTitle
 * and RunDocument calls. The expected bytes come from calling the report builders directly. The
 * sample recording and what is derived from it are made once for the suite, while each test gets a
 * fresh folder for its files.
 */
#include "reports/document_runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "analysis/decode_pipeline.h"
#include "analysis/period_view.h"
#include "model/cp1251.h"
#include "model/operation_log.h"
#include "model/statistics_header.h"
#include "tools/sample/sample_generator.h"

namespace kovl {
namespace {

namespace fs = std::filesystem;

// A generated recording, its results and period view, and a folder of its own per test.
class DocumentRunner : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        image_ = NewSampleImage({2, false});
        results_ = std::make_unique<Results>(AnalyseImage(*image_, 43900, true, {}));
        // The decoded header supplies the log pointer for building the index, and the period view
        // takes that index, so these steps must stay in this order.
        const auto header = DecodeStatisticsHeader(image_->page(kStatisticsPage));
        const auto index = OperationLogIndex::Build(OperationLog(*image_),
                                                    OperationLogPosition(header.logPointer));
        period_ = std::make_unique<PeriodView>(ShowPeriodData(*image_, index, 43900, 46000, 5, {}));
    }
    // Released in reverse order of creation, so the image outlives the results and the period view
    // made from it.
    static void TearDownTestSuite() {
        period_.reset();
        results_.reset();
        image_.reset();
    }
    // The process id and test name keep simultaneous runs apart. Clearing the folder first removes
    // leftovers from an earlier process that had the same id.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kovl_runner_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    ReportContext Context() const {
        SpecialistInfo specialist{"Петров П.П.", "", "№ 17 <от 2023>", ""};
        return {*results_, *image_, specialist, "KOVL", {}, period_.get()};
    }
    // Binary mode keeps the CR LF pairs untouched, which the byte comparisons rely on.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Shared by the tests of the suite, which only read them; a test that changed one would affect
    // those run after it.
    static inline std::unique_ptr<RecorderImage> image_;
    static inline std::unique_ptr<Results> results_;
    static inline std::unique_ptr<PeriodView> period_;
    fs::path folder_;
};

// Each kind is built with 0, 3 and 12 rows, so a document that ignores its row count or is paired
// with the wrong builder differs from the direct call.
TEST_F(DocumentRunner, EachChoiceIsBuiltByItsOwnDocument) {
    const ReportContext ctx = Context();
    const PeriodFieldTexts interval{"08:00", "01.03.2024", "17:30", ""};
    for (const ReportKindInfo& info : kReportKinds) {
        for (const int rows : {0, 3, 12}) {
            const Document document = BuildDocument(info.kind, ctx, rows);
            const std::string title = ReportTitle(info.kind, *results_);
            EXPECT_EQ(document.title, title);
            EXPECT_EQ(document.Bytes(), ReportBytes(BuildReport(info.kind, ctx, title, rows)))
                << info.documentName << ", " << rows << " rows";
        }
    }
    const Document protocol5 = BuildDocument(interval, ctx, 4);
    EXPECT_EQ(protocol5.title, "");
    EXPECT_EQ(protocol5.Bytes(), ReportBytes(BuildProtocol5(ctx, interval, 4)));
    // Four and five rows must give different bytes, which shows that the row count reaches the
    // period document too.
    EXPECT_NE(protocol5.Bytes(), BuildDocument(interval, ctx, 5).Bytes());
}

TEST_F(DocumentRunner, TitleOfTheChoice) {
    EXPECT_EQ(DocumentTitle(ReportKind::Protocol3, *results_),
              ReportTitle(ReportKind::Protocol3, *results_));
    EXPECT_EQ(DocumentTitle(PeriodFieldTexts{}, *results_), "");
}

TEST_F(DocumentRunner, FileGetsExactlyTheDocumentsBytes) {
    // The file exists beforehand with other text, so the equality below also proves that the old
    // content is fully replaced.
    const fs::path file = folder_ / "$temp$.html";
    { std::ofstream(file) << "an older, longer page that must not survive in part"; }
    const Outcome<Document> document = RunDocument(ReportKind::Protocol1, Context(), 7, file);
    ASSERT_TRUE(document.ok()) << document.message();
    const std::string bytes = Read(file);
    EXPECT_EQ(bytes, document.value().Bytes());
    EXPECT_TRUE(bytes.ends_with("</HTML>\r\n"));
    EXPECT_NE(bytes.find("charset=windows-1251"), std::string::npos);
    // The source literals are UTF-8, so the heading is converted before the search; the next check
    // looks for the unconverted form, which must not occur.
    EXPECT_NE(bytes.find(Utf8ToCp1251("ПРОТОКОЛ<BR>\r\n")), std::string::npos);
    EXPECT_EQ(bytes.find("ПРОТОКОЛ"), std::string::npos) << "UTF-8 left in the file";
    // Nothing else in the folder: the temporary file of the atomic write is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(DocumentRunner, FailedWriteNamesTheDocumentAndKeepsItsKind) {
    // The folder "absent" is never created, so opening the file for writing fails.
    const fs::path file = folder_ / "absent" / "$temp$.html";
    for (const DocumentChoice& choice :
         {DocumentChoice(ReportKind::Journal), DocumentChoice(PeriodFieldTexts{})}) {
        const Outcome<Document> document = RunDocument(choice, Context(), 2, file);
        ASSERT_FALSE(document.ok());
        EXPECT_EQ(document.kind(), FailureKind::File);
        // A period choice has an empty title, so the second line of its expected message is a
        // single blank. Only the opening is compared, which leaves the rest of the message free.
        std::string opening = "Ошибка формирования:\n ";
        opening += DocumentTitle(choice, *results_);
        opening += "\nНе удалось записать файл";
        EXPECT_TRUE(document.message().starts_with(opening)) << document.message();
        EXPECT_FALSE(fs::exists(file));
    }
}

} // namespace
} // namespace kovl
