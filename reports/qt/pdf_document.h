#pragma once
// A document as PDF: the same HTML the browser shows, laid out by Qt's text document on A4
// portrait pages with 15 mm margins and "Стр. N из M" at the foot of every page. The fonts are
// DejaVu (fonts-dejavu-core), embedded, so the text is selectable and searchable anywhere. No
// text line and no table row is split across a page break, and no word inside a table cell.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>

#include "model/outcome.h"
#include "reports/document_runner.h"

namespace kovl {

inline constexpr const char* kPdfExtension = ".pdf";

struct PdfRendering {
    QByteArray bytes; // empty when the document could not be rendered
    int pageCount = 0;
    // The page is drawn at this share of the document's size: 0.85, less where a table needs
    // more width than the page has.
    double scale = 0;
    std::string failure; // why not, for the user
};

// The text layout counts in fixed point: a document longer than this (in the page's device
// units, some four thousand pages) would overflow it and is refused.
inline constexpr double kMaxPdfStripHeight = 3.0e7;
inline constexpr const char* kPdfTooLongMessage =
    "Документ слишком длинный для PDF. Уменьшите число выводимых циклов.";

// `html` as the document's file holds it, already decoded from Windows-1251. The title goes
// into the file's properties.
PdfRendering RenderPdf(const QString& html, const QString& title,
                       double maxStripHeight = kMaxPdfStripHeight);

// The document rendered and written over `file` in one step (a failure leaves an old file as
// it was); the failure carries the message box text "Ошибка формирования:\n " + title + ...
Status WritePdfDocument(const std::filesystem::path& file, const Document& document);

// Rendering needs Qt's GUI application object. A program without one (kovl-cli) keeps this
// while it renders: it creates the object, on the screenless platform unless another is asked
// for, and nothing when the program already has one.
class PdfRenderingScope {
  public:
    PdfRenderingScope();
    ~PdfRenderingScope();
    PdfRenderingScope(const PdfRenderingScope&) = delete;
    PdfRenderingScope& operator=(const PdfRenderingScope&) = delete;

    // False when the program has a non-GUI application object already: nothing can render.
    bool ready() const;

  private:
    struct Owned;
    std::unique_ptr<Owned> owned_;
};

} // namespace kovl
