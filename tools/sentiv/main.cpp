// sentiv: our test monitor. A window titled "Sentiv" that lists the labels the programs send to
// 127.0.0.1:33568.
//
//   sentiv [--log FILE] [--quit-after N]
//
// --log appends every label as a UTF-8 line to FILE; --quit-after ends the program after N
// labels. Once listening, "listening" is printed on standard output so a test can start sending.

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include "tools/sentiv/monitor_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sentiv"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Test monitor: shows the labels it receives."));
    parser.addHelpOption();
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Append every label to <file>."),
                                 QStringLiteral("file"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Exit after <n> labels."),
                                       QStringLiteral("n"));
    parser.addOption(log);
    parser.addOption(quitAfter);
    parser.process(app);

    sentiv::MonitorOptions options;
    options.logPath = parser.value(log);
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        options.quitAfter = parser.value(quitAfter).toInt(&ok);
        if (!ok || options.quitAfter <= 0) {
            QTextStream(stderr) << "sentiv: --quit-after needs a positive number\n";
            return 2;
        }
    }

    sentiv::MonitorWindow window(options);
    window.show();
    if (!window.Listen()) {
        QTextStream(stderr) << "sentiv: cannot listen on port 33568\n";
        return 1;
    }
    QTextStream(stdout) << "listening\n" << Qt::flush;
    return app.exec();
}
