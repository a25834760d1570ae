#include "qtui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace kovl {
namespace {

// Texts Qt asks for that its Russian translation lacks: the file dialogs' "Тип" column says
// "Folder" and "Drive" otherwise.
class MissingQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        (void)disambiguation;
        (void)n;
        if (context == nullptr || sourceText == nullptr ||
            std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct {
            const char* source;
            const char* russian;
        } kTexts[] = {{"Folder", "Папка"},    {"File Folder", "Папка с файлами"},
                      {"Drive", "Диск"},      {"Shortcut", "Ярлык"},
                      {"Alias", "Псевдоним"}, {"Unknown", "Неизвестно"}};
        for (const auto& text : kTexts)
            if (std::strcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.russian);
        return {};
    }
};

} // namespace

bool InstallQtTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    // Installed first, so asked last: Qt's own translation wins where it has the text.
    QCoreApplication::installTranslator(new MissingQtTexts(&application));
    return QCoreApplication::installTranslator(translator);
}

} // namespace kovl
