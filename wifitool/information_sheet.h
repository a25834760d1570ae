#pragma once
// The limiter information sheet of the parameter editor (factory mode): the 1056 bytes of
// Windows-1251 text of pages 22 and 23 in a plain-text memo, "Загрузить шаблон" from
// "$ИНФО_шаблон$.txt" in the program's folder, "Записать в память прибора".

#include <QString>
#include <QWidget>

#include <filesystem>

#include "protocol/settings_blocks.h"

class QPlainTextEdit;

namespace kovl {

class EditorHost;

inline constexpr const char* kInformationTemplateName = "$ИНФО_шаблон$.txt";
inline constexpr const char* kInformationNotLoadedMessage =
    "Информация об ограничителе не загружена! Повторите действие ещё раз.";

// The memo's text from the device's bytes (up to the first zero byte; CR LF as line breaks).
QString InformationText(ConstBytes bytes);
// The memo's text as the device keeps it: Windows-1251, CR LF, zero-padded or cut to 1056 bytes.
LimiterInformationBytes InformationBytes(const QString& text);

class InformationSheet : public QWidget {
    Q_OBJECT

  public:
    InformationSheet(EditorHost& host, std::filesystem::path programFolder,
                     QWidget* parent = nullptr);

    void Load();
    // False when there is no template file.
    bool LoadTemplate();
    void Write();
    QPlainTextEdit* memo() const { return memo_; }

  private:
    EditorHost& host_;
    std::filesystem::path programFolder_;
    QPlainTextEdit* memo_ = nullptr;
};

} // namespace kovl
