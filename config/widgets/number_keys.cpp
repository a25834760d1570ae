/*
 * Looks at key presses before a line edit gets them. A refused key is swallowed, an accepted one
 * goes on to the field, and one whose text was translated is inserted by the filter itself. Each
 * call of FilterNumberKeys adds one filter, which is the field's child and ends with it.
 */
#include "config/widgets/number_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>
#include <string>
#include <utility>

#include "config/number_text.h"
#include "qtui/text_conversion.h"

namespace kovl {
namespace {

class NumberKeyFilter final : public QObject {
  public:
    NumberKeyFilter(QLineEdit* field, LocaleFormat locale, NumberKeys keys)
        : QObject(field), field_(field), locale_(std::move(locale)), keys_(keys) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Control keys, shortcuts and keys without a character are the field's.
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QString inserted = typed;
        if (keys_.accepted != TypedKeys::Any) {
            const std::optional<std::string> accepted = keys_.accepted == TypedKeys::Digits
                                                            ? TypedDigitKey(Utf8(typed))
                                                            : TypedNumberKey(Utf8(typed), locale_);
            if (!accepted)
                return true;
            inserted = Q(*accepted);
        }
        // Typing replaces the selection, so selected characters do not count: with a limit of 6, a
        // full field with two selected takes a digit, as 4 + 1 is 5.
        const qsizetype kept = field_->text().size() - field_->selectedText().size();
        if (keys_.maxLength >= 0 && kept + inserted.size() > keys_.maxLength)
            return true;
        // A translated separator is inserted here and the original key swallowed; passing it on as
        // well would type both characters.
        if (inserted == typed)
            return false;
        field_->insert(inserted);
        return true;
    }

  private:
    QLineEdit* field_;
    LocaleFormat locale_;
    NumberKeys keys_;
};

} // namespace

void FilterNumberKeys(QLineEdit* field, const LocaleFormat& locale, NumberKeys keys) {
    field->installEventFilter(new NumberKeyFilter(field, locale, keys));
}

} // namespace kovl
