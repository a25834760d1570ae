/*
 * Maps the operator's choice to a builder, collects the document in memory and then puts its bytes
 * on disk. RunDocument drives both steps: BuildDocument visits the variant to pick the builder,
 * then WriteDocument hands the finished bytes to the atomic writer. The title is worked out once
 * and serves both the report's head and the failure text.
 */
#include "reports/document_runner.h"

#include <utility>

#include "model/atomic_file.h"
#include "model/bytes.h"

namespace kovl {
namespace {

// The alternatives of a choice, one overload each.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// Clang 14 does not deduce aggregate arguments by itself.
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

std::string DocumentTitle(const DocumentChoice& choice, const Results& results) {
    return std::visit(Overloaded{[&](ReportKind kind) { return ReportTitle(kind, results); },
                                 [](const PeriodFieldTexts&) { return Protocol5Title(); }},
                      choice);
}

Document BuildDocument(const DocumentChoice& choice, const ReportContext& ctx, int rowLimit) {
    Document document{DocumentTitle(choice, ctx.results), {}};
    // The title is already set at this point because the ReportKind branch passes document.title
    // on; BuildProtocol5 asks for its own title instead.
    document.lines =
        std::visit(Overloaded{[&](ReportKind kind) {
                                  return BuildReport(kind, ctx, document.title, rowLimit);
                              },
                              [&](const PeriodFieldTexts& interval) {
                                  return BuildProtocol5(ctx, interval, rowLimit);
                              }},
                   choice);
    return document;
}

Status WriteDocument(const std::filesystem::path& file, std::string_view title,
                     const ReportLines& lines) {
    const Status written = WriteFileAtomically(file, TextBytes(lines.Bytes()));
    if (written)
        return Success();
    // Only the text is wrapped: the failure keeps the writer's kind, so callers can still branch
    // on it.
    std::string message = "Ошибка формирования:\n ";
    message += title;
    message += '\n';
    message += written.message();
    return Failure{written.kind(), std::move(message)};
}

Outcome<Document> RunDocument(const DocumentChoice& choice, const ReportContext& ctx, int rowLimit,
                              const std::filesystem::path& file) {
    Document document = BuildDocument(choice, ctx, rowLimit);
    // A failed write drops the built document too, so a caller has something to print or save only
    // after the file is in place.
    if (const Status written = WriteDocument(file, document.title, document.lines); !written)
        return written.failure();
    return document;
}

} // namespace kovl
