#pragma once
// kovl-cli as a program, for the tests that compare it with the windows or drive a peer with it.

#include <QByteArray>
#include <QStringList>

namespace kovl::test {

// Runs kovl-cli with `arguments` while the event loop keeps serving (a peer in this process
// answers meanwhile); gives up after `timeoutMs`. exitCode is -1 when it crashed or timed out.
struct CliRun {
    int exitCode = -1;
    QByteArray out, err;
};
CliRun RunCli(const QStringList& arguments, int timeoutMs = 120000);

} // namespace kovl::test
