/*
 * Runs the command-line tool's simulator as a child process for the lifetime of the object and
 * learns the port it chose from its output.
 */
#include "tests/wifitool/support/simulate_process.h"

#include <QRegularExpression>

namespace kovl::test {

SimulateProcess::SimulateProcess(const QString& imagePath, const QStringList& extra) {
    QStringList arguments = {QStringLiteral("simulate"), QStringLiteral("--image"), imagePath,
                             QStringLiteral("--port"), QStringLiteral("0")};
    arguments << extra;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QStringLiteral(KOVL_CLI_PATH), arguments);
    if (!process_->waitForStarted(5000))
        return;
    // The line may come in pieces, so they are joined until a newline; the 5 s limit applies to
    // each wait.
    QByteArray line;
    while (!line.contains('\n') && process_->waitForReadyRead(5000))
        line += process_->readAllStandardOutput();
    const auto match =
        QRegularExpression(QStringLiteral("listening on [0-9.]+:(\\d+)")).match(QString(line));
    if (match.hasMatch())
        port_ = static_cast<quint16>(match.captured(1).toUInt());
}

SimulateProcess::~SimulateProcess() {
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    if (!process_->waitForFinished(5000))
        process_->kill();
    process_->waitForFinished(1000);
}

} // namespace kovl::test
