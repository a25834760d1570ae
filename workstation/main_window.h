#pragma once
// The workstation's main window: toolbar, pages, status bar, data files and settings.
// It shows what the decoding pipeline produced and computes nothing itself: the reading and its
// results belong to the session, which the pages follow by themselves.
//
// Start-up messages (damaged settings, a command-line file with the wrong extension, and what
// loading the command-line file has to say) wait until the window is on screen and painted, so
// no message box stands over an empty frame.

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

#include "analysis/results.h"
#include "model/recorder_image.h"
#include "reports/report_context.h"
#include "workstation/command_line.h"
#include "workstation/settings.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QToolButton;

namespace kovl {

class HelpLauncher;
class MainPage;
class OperationsPage;
class ReadingDeviceRunner;
class ServiceWriteBack;
class NormalisationCorrectionDialog;
class ReportController;
class TestMonitorClient;
class OperatorDialog;
class InstallerDialog;
class OperationalPage;
class SessionModel;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(const CommandLine& commandLine, const std::filesystem::path& executable,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    const Results& results() const;
    const RecorderImage& image() const;
    bool dataValid() const;

    // Loads a data file as "Открыть" does after its dialog (drops use it too).
    void OpenChosenFile(const QString& path);
    // The adjuster fields of the page "Сервис" -> "Наладчик".
    SpecialistInfo Specialist() const;
    void SendLabel(const QString& label);

    // False when the default size does not fit the screen: the window is then shown maximised.
    bool FitsScreen() const { return fitsScreen_; }
    // The start-up after the first showing has run (messages shown, command-line file loaded).
    bool StartUpFinished() const { return startUpFinished_; }

  signals:
    void startUpFinished();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Construction, in main_window.cpp / main_window_pages.cpp / main_window_actions.cpp.
    void CreateActions();
    void CreateStatusBar();
    void CreatePages();
    QWidget* CreateServicePage();
    QWidget* CreateOperationsPage();
    QWidget* CreateModesPage();
    QWidget* CreateExtraPage();
    QWidget* CreateInfoPage();
    QWidget* CreateStatisticsPage();
    QWidget* CreateOperationalPage();
    void CreateDialogs();
    void LoadAdjusterFields();
    // The reading device and the service operations, in main_window_service.cpp.
    void WireServiceOperations();
    bool CorrectNormalisation();
    void CloseInstallationDate();

    // Actions.
    void GetFromCopyrExecute();
    void HelpExecute();
    void GetFromFileExecute();
    void SaveDataExecute();
    void OpenPrevExecute();

    // Data files, in main_window_datafiles.cpp.
    bool LoadFile(const QString& path);
    bool ShowLoad(const Status& loaded);
    void AfterLoad(const QString& path);
    void ShowPipelineTexts();
    void ShowResults();
    void InstallationDateEntered(const QString& text);
    void InstallationDateCleared();
    void EnableAfterLoad();

    void SetStatusText(const QString& text);
    void SetStatusPath(const QString& path);
    void ShowPanel1();
    // A hint shows in panel 1 while the pointer is over its action; an empty one ends it.
    void ShowHint(const QString& hint);
    void HoldHints();
    void BringMainToFront();
    void RunStartUp();

    CommandLine commandLine_;
    std::filesystem::path executable_;
    std::filesystem::path settingsPath_;
    WorkstationSettings settings_;

    SessionModel* session_ = nullptr;
    bool fitsScreen_ = true;
    bool shownOnce_ = false;
    bool startUpRun_ = false;
    bool startUpFinished_ = false;
    QStringList startUpMessages_;
    bool handlingDate_ = false;
    std::optional<QString> commandLineFile_;

    QAction* getFromCopyr_ = nullptr;
    QAction* getFromFile_ = nullptr;
    QAction* saveData_ = nullptr;
    QAction* openPrev_ = nullptr;
    QAction* help_ = nullptr;
    HelpLauncher* manual_ = nullptr;
    QAction* shutDown_ = nullptr;
    QToolButton* preview_ = nullptr;
    QToolButton* print_ = nullptr;
    QToolButton* saveHtml_ = nullptr;
    QToolButton* savePdf_ = nullptr;

    QTabWidget* pages_ = nullptr;
    QTabWidget* servicePages_ = nullptr;
    QTabWidget* extraPages_ = nullptr;
    int mainPageIndex_ = 0;
    int extraPageIndex_ = 0;
    MainPage* mainPage_ = nullptr;
    OperationalPage* operational_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    QLineEdit* adjusterFio_ = nullptr;
    QLineEdit* adjusterPlace_ = nullptr;
    QLineEdit* adjusterNumber_ = nullptr;
    QLineEdit* adjusterValidity_ = nullptr;

    QLabel* panel1_ = nullptr;
    QString panel1Text_;
    bool panel1IsPath_ = false;
    QString hint_;
    // News in panel 1 holds off the hints of the control the pointer already rests on (it may
    // announce itself again when a run enables it); a hint shows again once the pointer moves.
    bool hintsHeld_ = false;
    QPoint hintsHeldAt_;
    QProgressBar* progress_ = nullptr;

    TestMonitorClient* monitor_ = nullptr;
    ReportController* reports_ = nullptr;
    OperatorDialog* ident_ = nullptr;
    InstallerDialog* installer_ = nullptr;

    QAction* pkrSave_ = nullptr;
    OperationsPage* operations_ = nullptr;
    ReadingDeviceRunner* psi_ = nullptr;
    ServiceWriteBack* writeBack_ = nullptr;
    NormalisationCorrectionDialog* normir_ = nullptr;
};

} // namespace kovl
