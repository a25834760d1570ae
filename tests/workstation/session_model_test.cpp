// The window's session object: which notifications each operation sends, in which order, and
// that a refusal sends none.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "model/data_file.h"
#include "model/service_page.h"
#include "qtui/text_conversion.h"
#include "tools/sample/sample_generator.h"
#include "workstation/session_model.h"

using namespace kovl;

// Turns every imageChanged and resultsChanged signal of a SessionModel into a line of text in one
// list, so that a single comparison checks the kind, the page range and the order of the signals.
// QtTest calls init before each test function, which therefore starts with an empty directory, a
// generated reading saved in it, a session without data and a cleared list. Tests that need loaded
// data load it first and clear the list again, so that only the signals of the operation under
// test are compared.
class SessionModelTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        sample_ = NewSampleImage({1, false});
        samplePath_ = Write(QStringLiteral("sample.bbu"), *sample_);
        // Assigning the new session destroys the previous one and with it the connections that
        // wrote into order_.
        session_ = std::make_unique<SessionModel>(LocaleFormat{});
        // QtTest runs all test functions on one object, so the entries of the previous test are
        // still in the list.
        order_.clear();
        connect(session_.get(), &SessionModel::imageChanged, this, [this](int first, int count) {
            order_ << QStringLiteral("image %1 %2").arg(first).arg(count);
        });
        connect(session_.get(), &SessionModel::resultsChanged, this,
                [this] { order_ << QStringLiteral("results"); });
    }

    void acceptedReadingChangesTheWholeImageThenTheResults() {
        QVERIFY(session_->Load(samplePath_, false).ok());
        // 746 pages, numbered 0 to 745, are the whole image.
        QCOMPARE(order_, QStringList({QStringLiteral("image 0 746"), QStringLiteral("results")}));
        QVERIFY(session_->valid());
        QVERIFY(!session_->results().eMarka.empty());
    }

    void refusedVersionChangesOnlyTheImage() {
        auto refused = NewSampleImage({1, false});
        refused->bytes[kDataVersionOffset] = 7;
        // The refused bytes still replace the image, so its views are told, but there are no
        // results to announce and the session is no longer valid.
        QCOMPARE(session_->LoadBytes(refused->all(), false).kind(), FailureKind::DataVersion);
        QCOMPARE(order_, QStringList{QStringLiteral("image 0 746")});
        QVERIFY(!session_->valid());
    }

    void unreadableFileSendsNothing() {
        QCOMPARE(session_->Load(ToPath(dir_->filePath(QStringLiteral("none.bbu"))), false).kind(),
                 FailureKind::File);
        QVERIFY(order_.isEmpty());
    }

    void combinationSendsItsPagesThenTheResults() {
        QVERIFY(session_->Load(samplePath_, false).ok());
        order_.clear();
        // A reading cannot be combined with itself. The copy accepted below differs from it only
        // in the date of reading.
        QCOMPARE(session_->Combine(samplePath_, false).kind(), FailureKind::WrongFile);
        QVERIFY(order_.isEmpty());

        auto previous = NewSampleImage({1, false});
        Timestamp stamp = ReadTimestamp(previous->page(kServicePage), kDateOfReadingOffset);
        // The subtraction is done in int, so the result has to be cast back to a byte.
        stamp[4] = static_cast<std::uint8_t>(stamp[4] - 1);
        WriteTimestamp(previous->page(kServicePage), kDateOfReadingOffset, stamp);
        const Outcome<PageRange> combined =
            session_->Combine(Write(QStringLiteral("previous.bbu"), *previous), false);
        QVERIFY(combined.ok());
        QVERIFY(!combined.value().empty());
        // The expected range is the one Combine returned, so the check does not depend on which
        // pages the sample fills.
        QCOMPARE(order_, QStringList({QStringLiteral("image %1 %2")
                                          .arg(combined.value().first)
                                          .arg(combined.value().count),
                                      QStringLiteral("results")}));
    }

    void editSendsItsPagesOnly() {
        QVERIFY(session_->Load(samplePath_, false).ok());
        order_.clear();
        const std::uint8_t old = session_->image().bytes[PageOffset(12) + 3];
        // The cast wraps 255 to 0, so the new byte differs from the old one whatever the sample
        // holds.
        const std::vector<ImageEdit> edit = {{12, 3, {static_cast<std::uint8_t>(old + 1)}}};
        QCOMPARE(session_->ApplyEdit(edit).value(), (PageRange{12, 1}));
        QCOMPARE(order_, QStringList{QStringLiteral("image 12 1")});
        order_.clear();
        QVERIFY(session_->ApplyEdit(edit).value().empty()); // the byte is there already
        QVERIFY(order_.isEmpty());
        // kPageCount is one past the last page.
        QCOMPARE(session_->ApplyEdit({{kPageCount, 0, {1}}}).kind(), FailureKind::InvalidInput);
        QVERIFY(order_.isEmpty());
    }

    void theDevicesWritesLandInTheLoadedImageAndAnnounceTheirPages() {
        // The reference is taken before loading, because whoever holds it must go on seeing the
        // session's image after a new reading.
        RecorderImage& device = session_->deviceImage();
        QVERIFY(session_->Load(samplePath_, false).ok());
        QCOMPARE(&device, &session_->deviceImage()); // a new reading keeps the address
        QCOMPARE(device.bytes[PageOffset(3) + 10], sample_->bytes[PageOffset(3) + 10]);
        const Results before = session_->results();
        order_.clear();
        // Flipping all bits makes sure that the byte changes. The write itself sends nothing;
        // PagesWritten announces it.
        device.bytes[PageOffset(1) + 5] ^= 0xFF;
        session_->PagesWritten(1, 1);
        QCOMPARE(session_->image().bytes[PageOffset(1) + 5], device.bytes[PageOffset(1) + 5]);
        QCOMPARE(order_, QStringList{QStringLiteral("image 1 1")}); // no new results
        QCOMPARE(session_->results().eMarka, before.eMarka);
        // Ranges from outside are cut to the image.
        const struct {
            int first, count;
            QStringList expected;
        } cases[] = {
            {745, 5, {QStringLiteral("image 745 1")}},
            {-2, 4, {QStringLiteral("image 0 2")}},
            {746, 1, {}},
            {3, 0, {}},
            {3, -1, {}},
            {2147483647, 2147483647, {}},
        };
        // Pages -2 to 1 leave 0 and 1, and 745 to 749 leave only 745. In the last case first +
        // count does not fit an int.
        for (const auto& c : cases) {
            order_.clear();
            session_->PagesWritten(c.first, c.count);
            QCOMPARE(order_, c.expected);
        }
    }

    void reanalyseNeedsValidData() {
        session_->Reanalyse();
        QVERIFY(order_.isEmpty());
        QVERIFY(session_->Load(samplePath_, false).ok());
        order_.clear();
        session_->SetBandWidths(1, 1, 1);
        session_->Reanalyse();
        // Setting the band widths and analysing again send one signal between them, and none for
        // the image, whose bytes stay as they were.
        QCOMPARE(order_, QStringList{QStringLiteral("results")});
        QCOMPARE(session_->results().lvLoad.bandWidth, 1);
    }

  private:
    std::filesystem::path Write(const QString& name, const RecorderImage& image) const {
        const std::filesystem::path path = ToPath(dir_->filePath(name));
        // QVERIFY expands to a plain return, which does not fit a function with a result, so a
        // failed write ends the program.
        if (!SaveDataFile(path, image))
            qFatal("cannot write a fixture");
        return path;
    }

    // Replacing or destroying this object deletes the directory with the files written into it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecorderImage> sample_;
    std::filesystem::path samplePath_;
    std::unique_ptr<SessionModel> session_;
    QStringList order_;
};

QTEST_GUILESS_MAIN(SessionModelTest)
#include "session_model_test.moc"
