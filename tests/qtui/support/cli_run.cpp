/*
 * Starts the program named by KOVL_CLI_PATH and waits in a local event loop, which the process
 * finishing, a process error or the timeout ends, whichever comes first.
 */
#include "tests/qtui/support/cli_run.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace kovl::test {

CliRun RunCli(const QStringList& arguments, int timeoutMs) {
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(KOVL_CLI_PATH), arguments);
    loop.exec();
    CliRun run;
    // A process that outlived the wait is killed and its output dropped, so the caller gets
    // exitCode -1 and empty texts.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace kovl::test
