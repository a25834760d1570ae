#include "reports/qt/pdf_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/atomic_file.h"
#include "model/bytes.h"
#include "model/cp1251.h"
#include "reports/page_cuts.h"

namespace kovl {
namespace {

// Fine enough for the text's metrics, coarse enough that a document of thousands of rows stays
// within the layout's fixed-point range as one strip.
constexpr int kResolution = 600;
constexpr qreal kMarginMm = 15;
// The family a browser on this system shows the documents in; fonts-dejavu-core carries it.
const char* const kFontFamily = "DejaVu Serif";
constexpr qreal kBodyPointSize = 12;
// DejaVu Serif runs about a sixth wider than the Times the documents' tables were sized for; the
// page is drawn at this scale so their columns hold the same words per line.
constexpr qreal kScale = 0.85;
// A table whose words do not fit side by side widens the strip, and the page is drawn smaller,
// as a browser prints a page too wide for the paper; a word is never split inside a cell.
constexpr int kWideningRounds = 4;
constexpr qreal kFooterPointSize = 9;

QString Utf16(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Every text line of the document, where it lies in the strip.
void AddLines(const QTextDocument& document, std::vector<KeepTogether>& spans) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (lines == nullptr || !block.isVisible())
            continue;
        const QRectF placed = layout->blockBoundingRect(block);
        const qreal shift = placed.top() - lines->boundingRect().top();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            spans.push_back({shift + line.y(), shift + line.y() + line.height()});
        }
    }
}

// The extent of a cell's text, from its first block's top to its last block's bottom.
std::optional<KeepTogether> CellExtent(const QTextDocument& document, const QTextTableCell& cell) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    std::optional<KeepTogether> extent;
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid();
         block = block.next()) {
        const QRectF placed = layout->blockBoundingRect(block);
        if (!placed.isNull()) {
            if (!extent)
                extent = KeepTogether{placed.top(), placed.bottom()};
            extent->top = std::min(extent->top, placed.top());
            extent->bottom = std::max(extent->bottom, placed.bottom());
        }
        if (block == last)
            break;
    }
    return extent;
}

// Every row of every table (nested ones too): the cells of a row stay together.
void AddRows(const QTextDocument& document, QTextFrame* frame, std::vector<KeepTogether>& spans) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            for (int row = 0; row < table->rows(); ++row) {
                std::optional<KeepTogether> extent;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // A cell spanning rows holds those rows together as well.
                    if (!cell.isValid() || cell.column() != column)
                        continue;
                    if (const auto part = CellExtent(document, cell)) {
                        if (!extent)
                            extent = part;
                        extent->top = std::min(extent->top, part->top);
                        extent->bottom = std::max(extent->bottom, part->bottom);
                    }
                }
                if (extent)
                    spans.push_back(*extent);
            }
        }
        AddRows(document, child, spans);
    }
}

void DrawFooter(QPainter& painter, const QRectF& content, qreal bottomMargin, int page, int pages) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSizeF(kFooterPointSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // In the middle of the bottom margin.
    const QRectF band(content.left(), content.bottom() + bottomMargin / 4, content.width(),
                      bottomMargin / 2);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Стр. %1 из %2").arg(page).arg(pages));
}

} // namespace

PdfRendering RenderPdf(const QString& html, const QString& title, double maxStripHeight) {
    PdfRendering rendering;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KOVL"));
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    const QRectF content(QPointF(0, 0),
                         QSizeF(writer.pageLayout().paintRectPixels(kResolution).size()));
    const qreal bottomMargin = writer.pageLayout().fullRectPixels(kResolution).height() -
                               writer.pageLayout().paintRectPixels(kResolution).bottom() - 1;

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    QFont body(QString::fromLatin1(kFontFamily));
    body.setPointSizeF(kBodyPointSize);
    document.setDefaultFont(body);
    document.setDocumentMargin(0);
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    document.setHtml(html);
    // One strip as wide as the page's text area, laid out without pages of its own.
    qreal width = content.width() / kScale;
    document.setPageSize(QSizeF(width, -1));
    for (int round = 0; round < kWideningRounds && document.size().width() > width + 0.5; ++round) {
        width = document.size().width();
        document.setPageSize(QSizeF(width, -1));
    }
    const qreal scale = content.width() / width;
    rendering.scale = scale;
    const qreal height = document.size().height();
    if (!(height <= maxStripHeight)) {
        rendering.failure = kPdfTooLongMessage;
        return rendering;
    }

    std::vector<KeepTogether> spans;
    AddLines(document, spans);
    AddRows(document, document.rootFrame(), spans);
    const std::vector<double> cuts = PageCuts(height, content.height() / scale, std::move(spans));
    rendering.pageCount = static_cast<int>(cuts.size()) - 1;

    QPainter painter(&writer);
    for (int page = 0; page < rendering.pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        const qreal top = cuts[static_cast<std::size_t>(page)];
        const qreal bottom = cuts[static_cast<std::size_t>(page) + 1];
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -top);
        const QRectF visible(0, top, width, bottom - top);
        painter.setClipRect(visible);
        QAbstractTextDocumentLayout::PaintContext context;
        // A line is drawn on the page that holds it, not also on the next one: the layout skips
        // lines outside the clip only when they do not touch it.
        context.clip = visible.adjusted(0, 0.5, 0, -0.5);
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        DrawFooter(painter, content, bottomMargin, page + 1, rendering.pageCount);
    }
    painter.end();
    buffer.close();
    rendering.bytes = std::move(bytes);
    return rendering;
}

Status WritePdfDocument(const std::filesystem::path& file, const Document& document) {
    const QString title = Utf16(document.title);
    const PdfRendering rendering = RenderPdf(Utf16(Cp1251ToUtf8(document.Bytes())), title);
    const std::string_view bytes(rendering.bytes.constData(),
                                 static_cast<std::size_t>(rendering.bytes.size()));
    Status written = rendering.bytes.isEmpty()
                         ? Status(Failure{FailureKind::InvalidInput,
                                          rendering.failure.empty() ? "Документ PDF не построен."
                                                                    : rendering.failure})
                         : WriteFileAtomically(file, TextBytes(bytes));
    if (written)
        return Success();
    std::string message = "Ошибка формирования:\n ";
    message += document.title;
    message += '\n';
    message += written.message();
    return Failure{written.kind(), std::move(message)};
}

namespace {

QtMessageHandler previousHandler = nullptr;

// The screenless platform asks for a runtime folder a command line has no use for.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

struct PdfRenderingScope::Owned {
    int argc = 1;
    char name[9] = "kovl-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
};

PdfRenderingScope::PdfRenderingScope() {
    if (QCoreApplication::instance() != nullptr)
        return;
    // A command line has no screen to ask; a platform given by the caller is taken as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(QuietHandler);
    owned_ = std::make_unique<Owned>();
    owned_->application = std::make_unique<QGuiApplication>(owned_->argc, owned_->argv);
}

PdfRenderingScope::~PdfRenderingScope() {
    if (owned_) {
        owned_.reset();
        qInstallMessageHandler(previousHandler);
    }
}

bool PdfRenderingScope::ready() const {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace kovl
