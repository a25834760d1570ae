#pragma once
// The documents of the main window: the popup menus of the three tool buttons and the flow that
// builds a document and views, prints or saves it.

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/format.h"
#include "analysis/resource.h"
#include "analysis/results.h"
#include "model/recorder_image.h"
#include "reports/document_runner.h"
#include "reports/report_context.h"
#include "reports/report_kind.h"

class QMenu;
class QToolButton;
class QWidget;

namespace kovl {

class ReportController : public QObject {
    Q_OBJECT

  public:
    enum Action { View = 0, Print = 1, Save = 2, SavePdf = 3 };

    struct Sources {
        std::function<const Results&()> results;
        std::function<const RecorderImage&()> image;
        // The remaining resource of the reading as loaded, for its document.
        std::function<ResourceAssessment()> resource;
        LocaleFormat locale; // the session's, read once
        std::function<SpecialistInfo()> specialist;
        std::function<void(const QString&)> sendLabel; // the test monitor
        QString programFolder;
        QString applicationTitle = QStringLiteral("KOVL");
    };

    ReportController(QWidget* window, Sources sources);

    // Gives each button its popup menu (PopMenuView, PopMenuPrint, PopMenuSave, PopMenuPdf) of
    // the documents; a click on the button itself builds protocol No 2. Alt+Down opens the menu
    // from the keyboard.
    void Attach(QToolButton* preview, QToolButton* print, QToolButton* save,
                QToolButton* pdf = nullptr);

    // The whole flow for one document; every dialog goes through CurrentPrompt().
    void ProduceReport(ReportKind kind, int action);

    // Where documents are written before they are viewed, printed or saved.
    QString TemporaryReportPath() const;
    // The file of the last confirmed save; empty before one.
    QString LastSavedPath() const { return lastSaved_; }
    QMenu* Menu(int action) const { return menus_.at(static_cast<std::size_t>(action)); }

  private:
    void AttachButton(QToolButton* button, int action, const char* menuName);
    void Run(ReportKind kind, int action);
    Status PrintDocument(std::string_view bytes);
    void SaveDocument(const QString& title, std::string_view bytes);
    void SavePdfDocument(const Document& document);
    void Fail(const QString& title, const std::string& reason);

    QWidget* window_;
    Sources sources_;
    std::array<QMenu*, 4> menus_{};
    QString lastSaved_;
};

} // namespace kovl
