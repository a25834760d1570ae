#pragma once
// "Текст лог": while its switch is on, every status the monitoring window shows becomes a line
// (time, then the ADC readings and sensor loads, TAB-separated), to copy or save as
// "ADCLog" + n + ".txt" in the program's folder.

#include <QDialog>
#include <QString>

#include <filesystem>

class QCheckBox;
class QPlainTextEdit;

namespace kovl {

class TextLogWindow : public QDialog {
    Q_OBJECT

  public:
    TextLogWindow(std::filesystem::path programFolder, QWidget* parent = nullptr);

    bool recording() const;
    void Append(const QString& line);
    QString text() const;

    void Clear();
    void CopyToClipboard();
    // "Сохранено в ADCLog" + n + ".txt", or why it failed.
    QString SaveToDisk();

  private:
    std::filesystem::path programFolder_;
    QCheckBox* recording_;
    QPlainTextEdit* log_;
};

} // namespace kovl
