/*
 * Lets a typed date reach the results only if it parses and the current adjuster name passes the
 * check. Whatever happens, the field ends up showing the stored text, so a refused entry reverts.
 * The session is captured by reference and must outlive the page's connection.
 */
#include "workstation/otk_date_guard.h"

#include <QLineEdit>

#include <memory>
#include <optional>
#include <utility>

#include "analysis/decode_pipeline.h"
#include "analysis/format.h"
#include "config/otk_date.h"
#include "qtui/text_conversion.h"
#include "workstation/pages/main_page.h"
#include "workstation/session_model.h"

namespace kovl {

void GuardOtkDate(MainPage* page, SessionModel& session, std::function<QString()> adjusterName,
                  std::vector<std::string> otkNames) {
    auto names = std::make_shared<const std::vector<std::string>>(std::move(otkNames));
    QObject::connect(
        page, &MainPage::otkDateEntered, page,
        [page, &session, adjusterName = std::move(adjusterName), names](const QString& typed) {
            Results& results = session.results();
            QLineEdit* field = page->otkDateField();
            const QString text = typed.trimmed();
            // Unchanged text skips the name check; only surrounding spaces are removed from the
            // field.
            if (text == Q(results.eOTK_Setup)) {
                field->setText(text);
                return;
            }
            const std::optional<CivilDate> date = ParseShortDate(Utf8(text), session.locale());
            if (date && OtkDateAcceptable(Utf8(adjusterName()), *names)) {
                // Going through the day number stores the date in the locale's standard form, not
                // as typed.
                const Outcome<std::string> shown =
                    DayNumberText(DayNumberFromDate(*date), session.locale());
                if (shown)
                    results.eOTK_Setup = shown.value();
            }
            field->setText(Q(results.eOTK_Setup));
        });
}

} // namespace kovl
