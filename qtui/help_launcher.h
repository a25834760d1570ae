#pragma once
// F1 and "Справка": the program's manual opened at the section of the page or dialog in front.
//
// Each program names its sections by the object names of its windows, pages and controls. The
// section is that of the nearest named widget from the focus outward (a tab widget answers for
// its current page); without one the program's contents. F1 works in every window of the
// program, modal dialogs included.
//
// A desktop's opener drops the "#section" of a file address, so the manual is opened through a
// small page in the per-user cache folder that forwards the browser to the section.

#include <QObject>
#include <QString>

#include <filesystem>
#include <string_view>
#include <vector>

#include "model/outcome.h"

class QWidget;

namespace kovl {

struct HelpSection {
    std::string_view objectName;
    std::string_view anchor;
};

class HelpLauncher : public QObject {
    Q_OBJECT

  public:
    // `manualName` ("registrator.html") next to `executable`, or where the package puts it.
    HelpLauncher(std::filesystem::path executable, QString manualName,
                 std::vector<HelpSection> sections, QString contentsAnchor,
                 QObject* parent = nullptr);
    ~HelpLauncher() override;

    // The manual next to the program, else <prefix>/share/doc/kovl/; empty when neither is there.
    QString ManualPath() const;
    // The section for a widget: its own or its nearest named ancestor's.
    QString AnchorFor(const QWidget* widget) const;
    // The section of what is in front now: the focus in the active modal dialog or window
    // (`around`'s window when none is active), else that window.
    QString CurrentAnchor(const QWidget* around = nullptr) const;

    // Opens the manual at `anchor`; a missing manual or a failed opener is said to the user.
    void Open(const QString& anchor, QWidget* parent);
    void OpenForCurrent(QWidget* parent) { Open(CurrentAnchor(parent), parent); }

    // F1 anywhere in the program opens the section in front (installed on the application).
    void InstallF1();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Status OpenAt(const QString& manual, const QString& anchor);

    std::filesystem::path executable_;
    QString manualName_;
    std::vector<HelpSection> sections_;
    QString contentsAnchor_;
    bool filtering_ = false;
};

// The page that forwards to `manual` at `anchor`.
QString HelpForwardingPage(const QString& manual, const QString& anchor);

} // namespace kovl
