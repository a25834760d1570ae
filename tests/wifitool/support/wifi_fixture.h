#pragma once
// The main window of KOVL_WIFI in a scratch folder (its settings file and folders land there),
// with scripted prompts, the labels it sends, and a connection made as an adjuster would.

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "model/ini_file.h"
#include "qtui/access_code.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "wifitool/main_window.h"

namespace kovl::test {

// The code these tests give the adjuster; the settings file holds only its hash.
inline const QString kTestCode = QStringLiteral("Проверка-17");

class WifiFixture {
  public:
    // `withCode`: a settings file holding the hash of kTestCode is written first.
    explicit WifiFixture(bool withCode = true) {
        executable_ = std::filesystem::path(dir_.path().toStdString()) / "KOVL_WIFI";
        if (withCode) {
            IniFile ini;
            ini.WriteString("Main", "ServiceCode", NewServiceCodeHash(kTestCode).toStdString());
            (void)ini.Save(iniPath());
        }
    }

    std::filesystem::path iniPath() const {
        return std::filesystem::path(dir_.path().toStdString()) / "KOVL_WIFI.INI";
    }
    const std::filesystem::path& executable() const { return executable_; }
    QString folder() const { return dir_.path(); }

    WifiMainWindow& Make(bool factoryMode = false) {
        window_ = std::make_unique<WifiMainWindow>(executable_, factoryMode);
        window_->SetLabelObserver([this](const QString& label) { labels << label; });
        window_->show();
        return *window_;
    }
    WifiMainWindow& window() { return *window_; }
    void Destroy() { window_.reset(); }

    void SetAddress(const QString& address, quint16 port) {
        auto* edit = Find<QLineEdit>(window_.get(), "addressEdit");
        edit->setText(address);
        emit edit->editingFinished();
        Find<QSpinBox>(window_.get(), "portSpin")->setValue(port);
    }

    // Connects with the name and code answered; true when authorised.
    bool Connect(quint16 port, const QString& name = QStringLiteral("Иванов И.И."),
                 const QString& code = kTestCode) {
        SetAddress(QStringLiteral("127.0.0.1"), port);
        if (Find<QLineEdit>(window_.get(), "adjusterNameEdit")->text().trimmed().isEmpty())
            prompt.texts.push_back(name);
        prompt.texts.push_back(code);
        Find<QPushButton>(window_.get(), "connectButton")->click();
        prompt.texts.clear(); // the code is not asked again once accepted
        return window_->session().authorised();
    }

    // Starts a whole-image run and waits for its end, whatever its outcome; false when it did
    // not end in time.
    bool RunToEnd(const std::function<void()>& start, int timeoutMs = 120000) {
        QSignalSpy finished(window_.get(), &WifiMainWindow::runFinished);
        start();
        return finished.count() > 0 || finished.wait(timeoutMs);
    }

    ScriptedPrompt prompt;
    QStringList labels;

  private:
    QTemporaryDir dir_;
    std::filesystem::path executable_;
    std::unique_ptr<WifiMainWindow> window_;
};

} // namespace kovl::test
