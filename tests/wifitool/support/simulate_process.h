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

} // namespace kovl::test
