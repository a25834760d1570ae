#pragma once
// A scratch program folder for the workstation's window tests: the window's executable path,
// KOVL.INI and the test's data files lie in it, and the per-user folders below it, so no test
// reads or writes the real ones.

#include <QAction>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <string>

#include "model/data_file.h"
#include "model/ini_file.h"
#include "qtui/settings_file.h"
#include "qtui/text_conversion.h"
#include "tests/qtui/support/scripted_prompt.h"
#include "tests/qtui/support/widget_lookup.h"
#include "tools/sample/sample_generator.h"
#include "workstation/main_window.h"

namespace kovl::test {

class ProgramFolder {
  public:
    bool valid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // What the window takes for its own executable: KOVL.INI and "Отчеты" are found beside it.
    std::filesystem::path Executable() const { return ToPath(FilePath(QStringLiteral("KOVL"))); }
    std::filesystem::path IniPath() const { return ToPath(FilePath(QStringLiteral("KOVL.INI"))); }

    // XDG_DATA_HOME and XDG_CONFIG_HOME below the folder, for this process and its children.
    void HoldUserFolders() const {
        qputenv("XDG_DATA_HOME", FilePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FilePath(QStringLiteral("config")).toUtf8());
    }

    // The usual start of a window test: the per-user folders below this folder and the sample
    // (seed 1) as "sample.bbu"; its path, empty when the folder or the file could not be made.
    QString PrepareWithSample() const {
        if (!valid())
            return {};
        HoldUserFolders();
        return WriteSample(QStringLiteral("sample.bbu"));
    }

    // `image` saved as the data file `name`; its path, empty when it could not be saved.
    QString WriteImage(const QString& name, const RecorderImage& image) const {
        const QString path = FilePath(name);
        return SaveDataFile(ToPath(path), image) ? path : QString();
    }
    // The generated sample of `seed` (rings not filled) saved as `name`.
    QString WriteSample(const QString& name, std::uint32_t seed = 1) const {
        return WriteImage(name, GenerateSampleImage({seed, false}));
    }

    // "Main"/"PSIPort" of KOVL.INI names the reading device's terminal.
    void NamePort(const std::string& port) const {
        const Status written = UpdateSettingsFile(
            IniPath(), [&port](IniFile& ini) { ini.WriteString("Main", "PSIPort", port); });
        QVERIFY(written.ok());
    }

  private:
    QTemporaryDir dir_;
};

// "Открыть" with the file dialog answered by `path`: the window then holds a valid reading.
inline void OpenDataFile(MainWindow& window, ScriptedPrompt& prompt, const QString& path) {
    prompt.openFiles.push_back(path);
    Find<QAction>(&window, "GetFromFile")->trigger();
    QVERIFY(window.dataValid());
}

} // namespace kovl::test
