/*
 * Edits the limiter's information text, which the device keeps as a block of fixed size. Load puts
 * the block into the memo, LoadTemplate replaces the memo's text from a file without an exchange,
 * and Write sends what the memo holds. The memo works with LF line ends and the block with CRLF,
 * so InformationText and InformationBytes convert between them. The shared copy of the block
 * changes only after a successful read or write.
 */
#include "wifitool/information_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "config/widgets/form_fields.h"
#include "config/widgets/tab_order.h"
#include "model/file_reader.h"
#include "model/text_field.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "wifitool/block_link.h"
#include "wifitool/device_blocks.h"
#include "wifitool/editor_host.h"
#include "wifitool/sheet_widgets.h"

namespace kovl {

namespace {

// A template larger than this is no template of a 1056-byte text.
constexpr std::size_t kMaxTemplateSize = 64 * 1024;

} // namespace

// The smaller of the two sizes keeps the read inside a span shorter than the full block.
QString InformationText(ConstBytes bytes) {
    QString text = Q(ReadTextField(bytes, 0, std::min(bytes.size(), kLimiterInformationSize)));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Line ends are first reduced to LF, then expanded: CRLF expanded directly would become CR CR LF.
// Each line break therefore takes two bytes of the block.
LimiterInformationBytes InformationBytes(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\n', QStringLiteral("\r\n"));
    LimiterInformationBytes bytes{};
    WriteTextField(bytes, 0, bytes.size(), Utf8(lines));
    return bytes;
}

InformationSheet::InformationSheet(EditorHost& host, std::filesystem::path programFolder,
                                   QWidget* parent)
    : QWidget(parent), host_(host), programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("informationSheet"));
    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("memoInfo"));
    // Tab moves on to the buttons instead of typing a tab, so the keyboard can leave the memo.
    memo_->setTabChangesFocus(true);
    auto* caption = CaptionFor(memo_, QStringLiteral("Информация об ограничителе"));
    auto* load = NewButton("bLoadTemplate", QStringLiteral("Загрузить шаблон"));
    auto* write = NewButton("bWriteInfo", QStringLiteral("Записать в память прибора"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load);
    buttons->addWidget(write);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(memo_, 1);
    layout->addLayout(buttons);
    connect(load, &QPushButton::clicked, this, &InformationSheet::LoadTemplate);
    connect(write, &QPushButton::clicked, this, &InformationSheet::Write);
    ChainTabOrder(this);
}

void InformationSheet::Load() {
    host_.link().ReadInformation(this, [this](const Outcome<LimiterInformationBytes>& read) {
        if (!host_.ReadDone(read ? Success() : Status(read.failure()),
                            QString::fromUtf8(kInformationNotLoadedMessage)))
            return;
        host_.blocks().information = read.value();
        // The device's text is text: never markup.
        memo_->setPlainText(InformationText(read.value()));
        host_.ShowSheet(this);
    });
}

// Returns false and keeps the memo's text when the file cannot be read.
bool InformationSheet::LoadTemplate() {
    const auto bytes = ReadFileBytes(
        programFolder_ / ToPath(QString::fromUtf8(kInformationTemplateName)), kMaxTemplateSize);
    if (!bytes)
        return false;
    const std::string cp1251(bytes.value().begin(), bytes.value().end());
    QString text = FromCp1251(cp1251);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo_->setPlainText(text);
    return true;
}

void InformationSheet::Write() {
    if (!host_.link().ConfirmWrite(host_.dialogParent()))
        return;
    // The whole block is made from the memo, with no earlier contents merged in. The callback
    // keeps its own copy, so the shared block gets exactly the bytes sent, even if the memo is
    // edited meanwhile.
    const LimiterInformationBytes bytes = InformationBytes(memo_->toPlainText());
    host_.link().WriteInformation(bytes, this, [this, bytes](const Status& done) {
        if (host_.WriteDone(done))
            host_.blocks().information = bytes;
    });
}

} // namespace kovl
