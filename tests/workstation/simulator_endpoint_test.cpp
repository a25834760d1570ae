// Where the simulator page listens: port 8888 on every address unless the environment says
// otherwise, and nothing unparsable taken for a port or an address.

#include <QtTest>

#include "workstation/pages/simulator_endpoint.h"

using namespace kovl;

// Checks how a port and an address given as text become the endpoint of the simulator, first from
// strings passed directly and then from the two environment variables. Text that cannot be used
// gives the default for its field instead of an error.
class SimulatorEndpointTest : public QObject {
    Q_OBJECT

  private slots:
    void portsAndAddressesFromText() {
        const QHostAddress any(QHostAddress::Any);
        const QHostAddress loopback(QHostAddress::LocalHost);
        const struct {
            const char* port;
            const char* address;
            quint16 expectedPort;
            QHostAddress expectedAddress;
        } cases[] = {
            {"", "", 8888, any},
            {"0", "", 0, any},
            {"9000", "127.0.0.1", 9000, loopback},
            {" 8899 ", " 127.0.0.1 ", 8899, loopback},
            {"65535", "", 65535, any},
            {"65536", "", 8888, any},
            {"-1", "", 8888, any},
            {"+80", "", 8888, any},
            {"80x", "", 8888, any},
            {"99999999999999999999", "", 8888, any},
            {"", "not an address", 8888, any},
            {"", "::1", 8888, QHostAddress(QHostAddress::LocalHostIPv6)},
        };
        // Spaces around a value are dropped, but a sign or trailing letters spoil it. Port 0 is a
        // value of its own, not a missing one, and 65535 is the largest accepted: 65536 already
        // gives 8888.
        for (const auto& c : cases) {
            const SimulatorEndpoint endpoint =
                SimulatorEndpointFrom(QString::fromLatin1(c.port), QString::fromLatin1(c.address));
            QCOMPARE(endpoint.port, c.expectedPort);
            QCOMPARE(endpoint.address, c.expectedAddress);
        }
    }

    void theEnvironmentOverridesTheDefaults() {
        // The variables may be set where the tests are run, which would hide the defaults.
        qunsetenv("KOVL_SIMULATOR_PORT");
        qunsetenv("KOVL_SIMULATOR_ADDRESS");
        // QCOMPARE wants the same type on both sides, hence quint16{8888}.
        QCOMPARE(SimulatorEndpointFromEnvironment().port, quint16{8888});
        qputenv("KOVL_SIMULATOR_PORT", "0");
        qputenv("KOVL_SIMULATOR_ADDRESS", "127.0.0.1");
        const SimulatorEndpoint endpoint = SimulatorEndpointFromEnvironment();
        QCOMPARE(endpoint.port, quint16{0});
        QCOMPARE(endpoint.address, QHostAddress(QHostAddress::LocalHost));
        // The environment belongs to the whole process, so the variables are removed again.
        qunsetenv("KOVL_SIMULATOR_PORT");
        qunsetenv("KOVL_SIMULATOR_ADDRESS");
    }
};

QTEST_GUILESS_MAIN(SimulatorEndpointTest)
#include "simulator_endpoint_test.moc"
