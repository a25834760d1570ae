#pragma once
// `kovl-cli simulate` as a separate program on loopback, for the end-to-end tests.

#include <QProcess>
#include <QString>

#include <memory>

namespace kovl::test {

class SimulateProcess {
  public:
    // Serves `imagePath` on a free port; check port() != 0.
    explicit SimulateProcess(const QString& imagePath, const QStringList& extra = {});
    ~SimulateProcess();

    quint16 port() const { return port_; }

  private:
    std::unique_ptr<QProcess> process_ = std::make_unique<QProcess>();
    quint16 port_ = 0;
};

// Runs kovl-cli with `arguments` while the event loop keeps serving (a peer in this process
// answers meanwhile); gives up after `timeoutMs`.
struct CliRun {
    int exitCode = -1;
    QByteArray out, err;
};
CliRun RunCli(const QStringList& arguments, int timeoutMs = 120000);

} // namespace kovl::test
