// Documents as PDF, read back with poppler's tools as a reader's program would: every line of the
// HTML document is in the PDF's text, the pages are A4 and numbered "Стр. N из M", the fonts are
// embedded, and no table row is split across a page break.

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

#include "analysis/decode_pipeline.h"
#include "analysis/period_view.h"
#include "model/Structu.h"
#include "model/cp1251.h"
#include "model/identification_page.h"
#include "model/operation_log.h"
#include "reports/document_runner.h"
#include "reports/qt/pdf_document.h"
#include "reports/report_kind.h"
#include "tools/sample/sample_generator.h"

using namespace kovl;

namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

QString WithoutSpace(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (!c.isSpace())
            kept += c;
    return kept;
}

// The text a reader sees of a line of markup: tags dropped, entities resolved. Whitespace is
// dropped as well: the PDF wraps long lines and narrow cells wherever the page needs it.
QString VisibleText(QString line) {
    line.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    line.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    line.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    line.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    line.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    line.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return WithoutSpace(line);
}

// Words between any spaces, the non-breaking ones too (pdftotext prints those as blanks).
QStringList Words(QString text) {
    text.replace(QChar(0x00A0), u' ');
    text.replace(QChar(0x202F), u' ');
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The words of a line of markup, as a reader sees them.
QStringList VisibleWords(QString line) {
    line.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    line.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    line.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Words(line);
}

} // namespace

class PdfDocumentTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir folder_;
    std::unique_ptr<RecorderImage> image_ = std::make_unique<RecorderImage>();
    Results results_;
    PeriodView period_;
    QString pdftotext_, pdfinfo_, pdffonts_;

    ReportContext Context() const {
        return {results_, *image_,        {"Иванов И. И.", "ООО «Кран & Ко»", "№ 5", "до 2030"},
                "KOVL",   LocaleFormat{}, &period_};
    }

    QString Write(const PdfRendering& rendering, const QString& name) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(rendering.bytes) != rendering.bytes.size())
            return {};
        return path;
    }

    QString PageText(const QString& pdf, int first, int last) {
        return RunTool(pdftotext_,
                       {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                        QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                        QString::number(last), pdf, QStringLiteral("-")})
            .out;
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        pdftotext_ = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        pdfinfo_ = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        pdffonts_ = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
        QVERIFY2(!pdftotext_.isEmpty() && !pdfinfo_.isEmpty() && !pdffonts_.isEmpty(),
                 "poppler-utils is missing: scripts/setup-debian.sh installs it");
        GenerateSampleImageInto(*image_, {3, false});
        const auto id = DecodeIdentificationPage(image_->page(kIdentificationPage));
        results_ = AnalyseImage(*image_, DateTimeFromDayNumber(id.regSetupDay), true, {});
        QVERIFY(results_.valid);
        const OperationLogIndex index = OperationLogIndex::ForImage(*image_);
        period_ = ShowPeriodData(*image_, index, results_.endOfPeriod - 20, results_.endOfPeriod,
                                 kMinimumCycleSeconds, LocaleFormat{});
        QVERIFY(period_.lvLasts.size() > 40);
    }

    void everyLineIsInThePdf_data() {
        QTest::addColumn<int>("kind"); // 0: protocol No 5
        for (const ReportKindInfo& info : kReportKinds)
            QTest::newRow(info.menuCaption.data()) << static_cast<int>(info.kind);
        QTest::newRow("protocol 5") << 0;
    }

    void everyLineIsInThePdf() {
        QFETCH(int, kind);
        const DocumentChoice choice =
            kind == 0
                ? DocumentChoice(PeriodFieldTexts{"08:00", "01.01.2023", "10:07", "12.01.2023"})
                : DocumentChoice(static_cast<ReportKind>(kind));
        const Document document = BuildDocument(choice, Context(), 60);
        const PdfRendering rendering =
            RenderPdf(Text(Cp1251ToUtf8(document.Bytes())), Text(document.title));
        const QString pdf = Write(rendering, QStringLiteral("document.pdf"));
        QVERIFY(!pdf.isEmpty());

        const QString info = RunTool(pdfinfo_, {pdf}).out;
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(pages.hasMatch(), qPrintable(info));
        QCOMPARE(pages.captured(1).toInt(), rendering.pageCount);
        QVERIFY2(rendering.pageCount >= 2, "sixty rows run over more than one page");
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        const QRegularExpressionMatch title =
            QRegularExpression(QStringLiteral("Title:[ ]*([^\\n]*)\\n")).match(info);
        QCOMPARE(title.hasMatch() ? title.captured(1) : QString(), Text(document.title));

        const QString text = PageText(pdf, 1, rendering.pageCount);
        for (int page = 1; page <= rendering.pageCount; ++page)
            QVERIFY2(
                text.contains(QStringLiteral("Стр. %1 из %2").arg(page).arg(rendering.pageCount)),
                qPrintable(QStringLiteral("no footer on page %1").arg(page)));
        const QString flat = WithoutSpace(text);
        bool inBody = false;
        int checked = 0;
        for (const std::string_view line : document.lines) {
            if (!inBody) {
                inBody = line.starts_with("<BODY");
                continue;
            }
            const QString visible = VisibleText(Text(line));
            if (visible.isEmpty())
                continue;
            ++checked;
            QVERIFY2(flat.contains(visible), qPrintable(QStringLiteral("missing: ") + Text(line)));
        }
        QVERIFY(checked > 100);

        // A cell's words stay whole: a table wider than the page makes the page smaller, it
        // does not cut "Состояние" into "Состояни" and "е".
        // pdftotext runs neighbouring cells together ("ГруппаРасчётный"), so a word is looked
        // for inside the printed words, never across a line or a space.
        const QString printedWords = Words(text).join(u'\n');
        int cellWords = 0;
        for (const std::string_view line : document.lines) {
            const QString cell = Text(line).trimmed();
            if (!cell.startsWith(QStringLiteral("<TD")) && !cell.startsWith(QStringLiteral("<TH")))
                continue;
            for (const QString& word : VisibleWords(cell)) {
                // A hyphen or a slash may end a line as it ends a word.
                if (word.contains(u'-') || word.contains(u'/'))
                    continue;
                ++cellWords;
                QVERIFY2(printedWords.contains(word), qPrintable(QStringLiteral("split: ") + word));
            }
        }
        QVERIFY(cellWords > 20);
        QVERIFY(rendering.scale > 0.5 && rendering.scale <= 0.85);

        // Every font is in the file, so the text reads the same on any computer.
        const QStringList fonts =
            RunTool(pdffonts_, {pdf}).out.split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts) {
            const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 7 && columns.first().contains(QStringLiteral("DejaVu")),
                     qPrintable(font));
            // name, type (two words), encoding, emb, sub, uni, object, generation
            QCOMPARE(columns.at(columns.size() - 5), QStringLiteral("yes"));
        }
    }

    // Rows whose second cell wraps over several lines: the token of a row's first cell stands
    // on the row's first line, the one ending its second cell on the row's last line. Both are
    // on the same page, and every row is on exactly one page.
    void tableRowsStayOnOnePage() {
        QString html = QStringLiteral("<HTML><BODY><TABLE border=\"1\" width=\"100%\">");
        constexpr int kRows = 240;
        for (int row = 0; row < kRows; ++row) {
            const QString number = QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0'));
            html += QStringLiteral("<TR><TD width=\"15%\">A") + number +
                    QStringLiteral("</TD><TD width=\"85%\">");
            html += QStringLiteral("строка таблицы ").repeated(4 + (row % 5) * 9);
            html += QStringLiteral("Z") + number + QStringLiteral("</TD></TR>");
        }
        html += QStringLiteral("</TABLE></BODY></HTML>");
        const PdfRendering rendering = RenderPdf(html, QStringLiteral("Таблица"));
        const QString pdf = Write(rendering, QStringLiteral("table.pdf"));
        QVERIFY(!pdf.isEmpty());
        QVERIFY(rendering.pageCount >= 4);

        const QRegularExpression token(QStringLiteral("([AZ])(\\d{3})"));
        std::map<int, int> firstCellPage, lastCellPage;
        for (int page = 1; page <= rendering.pageCount; ++page) {
            const QString text = PageText(pdf, page, page);
            for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
                auto& pages = match.captured(1) == u'A' ? firstCellPage : lastCellPage;
                const int row = match.captured(2).toInt();
                QVERIFY2(!pages.contains(row), qPrintable(match.captured(0) + " twice"));
                pages[row] = page;
            }
        }
        QCOMPARE(static_cast<int>(firstCellPage.size()), kRows);
        QCOMPARE(static_cast<int>(lastCellPage.size()), kRows);
        for (int row = 0; row < kRows; ++row)
            QVERIFY2(firstCellPage[row] == lastCellPage[row],
                     qPrintable(QStringLiteral("row %1 split over pages %2 and %3")
                                    .arg(row)
                                    .arg(firstCellPage[row])
                                    .arg(lastCellPage[row])));
    }

    // A document beyond what the layout can count is refused, not rendered wrongly.
    void aDocumentTooLongIsRefused() {
        const Document document = BuildDocument(ReportKind::Journal, Context(), 200);
        const QString html = Text(Cp1251ToUtf8(document.Bytes()));
        const PdfRendering whole = RenderPdf(html, Text(document.title));
        QVERIFY(whole.pageCount >= 2);
        const PdfRendering refused = RenderPdf(html, Text(document.title), 20000);
        QVERIFY(refused.bytes.isEmpty());
        QCOMPARE(refused.pageCount, 0);
        QCOMPARE(refused.failure, std::string(kPdfTooLongMessage));
    }

    void failedWriteLeavesNothing() {
        const Document document = BuildDocument(ReportKind::Protocol2, Context(), 3);
        const QString target = folder_.filePath(QStringLiteral("missing/folder/p2.pdf"));
        const Status written =
            WritePdfDocument(std::filesystem::path(target.toStdU16String()), document);
        QVERIFY(!written);
        QVERIFY(written.message().starts_with("Ошибка формирования:\n " + document.title + "\n"));
        QVERIFY(!QFile::exists(target));
    }
};

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    PdfDocumentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pdf_document_test.moc"
