#pragma once
// main() of the window tests that make documents: the documents and the temporary files of this
// process and of every kovl-cli it starts go to a temporary folder of their own (TMPDIR), kept
// out of the real one, and nothing is opened on the desktop unless a test names an opener.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace kovl::test {

enum class TestLocale { AsGiven, Russian };

// `locale` Russian: everything runs under ru_RU.UTF-8, as on the operator's desktop.
template <class Test>
int RunDocumentsTest(int argc, char** argv, TestLocale locale = TestLocale::AsGiven) {
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    if (locale == TestLocale::Russian)
        qputenv("LC_ALL", "ru_RU.UTF-8");
    if (qEnvironmentVariableIsEmpty("KOVL_OPEN_COMMAND"))
        qputenv("KOVL_OPEN_COMMAND", "true");
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace kovl::test
