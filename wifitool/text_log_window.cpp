/*
 * Keeps a log whose only store is a read-only text view: Append adds to it, and copying and saving
 * read it back as plain text. The recording check box is just a flag for callers to query, since
 * Append does not look at it. The buttons run the same public methods that callers can use, and
 * the save button also shows the returned text in a message box.
 */
#include "wifitool/text_log_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/label_files.h"
#include "wifitool/message_boxes.h"

namespace kovl {

TextLogWindow::TextLogWindow(std::filesystem::path programFolder, QWidget* parent)
    : QDialog(parent), programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("textLogWindow"));
    setWindowTitle(QStringLiteral("Текст лог"));
    recording_ = new QCheckBox(QStringLiteral("Вкл/Выкл текст лог"));
    recording_->setObjectName(QStringLiteral("recordingBox"));
    auto* clear = new QPushButton(QStringLiteral("Очистить лог"));
    clear->setObjectName(QStringLiteral("clearLogButton"));
    auto* copy = new QPushButton(QStringLiteral("Копировать в буфер обмена"));
    copy->setObjectName(QStringLiteral("copyLogButton"));
    auto* save = new QPushButton(QStringLiteral("Сохранить на диск"));
    save->setObjectName(QStringLiteral("saveLogButton"));
    log_ = new QPlainTextEdit;
    log_->setObjectName(QStringLiteral("logText"));
    log_->setAccessibleName(QStringLiteral("Текст лог"));
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(recording_);
    buttons->addStretch(1);
    buttons->addWidget(clear);
    buttons->addWidget(copy);
    buttons->addWidget(save);
    // The buttons and the text view are created without a parent; this layout hands them to the
    // dialog, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(log_, 1);
    resize(760, 420);

    connect(clear, &QPushButton::clicked, this, &TextLogWindow::Clear);
    connect(copy, &QPushButton::clicked, this, &TextLogWindow::CopyToClipboard);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString said = SaveToDisk();
        const QString title = QStringLiteral("Текст лог");
        // Success is told from failure by this opening word alone, so it must match the text
        // SaveToDisk returns; otherwise a finished save would appear as a warning.
        if (said.startsWith(QStringLiteral("Сохранено")))
            ShowInformation(this, title, said);
        else
            ShowWarning(this, title, said);
    });
}

bool TextLogWindow::recording() const {
    return recording_->isChecked();
}

void TextLogWindow::Append(const QString& line) {
    // Adds the line as a paragraph of its own, so callers pass it without a newline.
    log_->appendPlainText(line);
}

QString TextLogWindow::text() const {
    return log_->toPlainText();
}

void TextLogWindow::Clear() {
    log_->clear();
}

void TextLogWindow::CopyToClipboard() {
    QApplication::clipboard()->setText(log_->toPlainText());
}

QString TextLogWindow::SaveToDisk() {
    const QString prefix = QStringLiteral("ADCLog");
    const int n = FirstFreeNumber(programFolder_, prefix, {QStringLiteral(".txt")});
    const QString name = prefix + QString::number(n) + QStringLiteral(".txt");
    QStringList lines = log_->toPlainText().split(u'\n');
    // Splitting an empty text still gives one empty element; without this an empty log would be
    // handed to WriteLines as one blank line.
    if (lines.size() == 1 && lines.front().isEmpty())
        lines.clear();
    const Status saved = WriteLines(programFolder_ / ToPath(name), lines);
    if (!saved)
        return Q(saved.message());
    return QStringLiteral("Сохранено в ") + name;
}

} // namespace kovl
