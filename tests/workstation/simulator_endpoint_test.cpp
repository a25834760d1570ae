// Where the simulator page listens: port 8888 on this computer only unless the settings file or
// the environment says otherwise, nothing unparsable taken for a port or an address, and the
// address shown as the operator writes it.

#include <QtTest>

#include "workstation/pages/simulator_endpoint.h"

using namespace kovl;

// The tests go from the parser outwards. SimulatorEndpointFrom turns two texts into a port and an
// address, SimulatorEndpointFor lays the environment variables over the address setting, and
// ListeningText writes the result for the operator. The variables belong to the whole process, so
// each test has to start and end with them unset.
class SimulatorEndpointTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test slot, so a value exported in the shell that starts the
    // test cannot override the defaults checked here.
    void init() {
        qunsetenv("KOVL_SIMULATOR_PORT");
        qunsetenv("KOVL_SIMULATOR_ADDRESS");
    }
    // Runs after a failed test too, so the values set by theSettingThenTheEnvironment do not
    // outlive it.
    void cleanup() { init(); }

    void portsAndAddressesFromText() {
        const QHostAddress loopback(QHostAddress::LocalHost);
        const struct {
            const char* port;
            const char* address;
            // Port 0 is a valid value and is kept, while 65536, one above the quint16 range, gives
            // 8888 and does not wrap round to 0.
            quint16 expectedPort;
            QHostAddress expectedAddress;
            // The trimmed text that was not an address; empty when the address was good or none
            // was given.
            const char* rejected;
        } cases[] = {
            {"", "", 8888, loopback, ""},
            {"0", "", 0, loopback, ""},
            {"9000", "127.0.0.1", 9000, loopback, ""},
            {" 8899 ", " 127.0.0.1 ", 8899, loopback, ""},
            {"65535", "", 65535, loopback, ""},
            {"65536", "", 8888, loopback, ""},
            {"-1", "", 8888, loopback, ""},
            {"+80", "", 8888, loopback, ""},
            {"80x", "", 8888, loopback, ""},
            {"99999999999999999999", "", 8888, loopback, ""},
            {"", "0.0.0.0", 8888, QHostAddress(QHostAddress::AnyIPv4), ""},
            {"", "::", 8888, QHostAddress(QHostAddress::AnyIPv6), ""},
            {"", "192.168.4.10", 8888, QHostAddress(QStringLiteral("192.168.4.10")), ""},
            {"", "LocalHost", 8888, loopback, ""},
            {"", "::1", 8888, QHostAddress(QHostAddress::LocalHostIPv6), ""},
            // Not an address: loopback, and the text kept so the page can say so.
            {"", " not an address ", 8888, loopback, "not an address"},
            {"", "192.168.4.300", 8888, loopback, "192.168.4.300"},
            {"", "kovl.example", 8888, loopback, "kovl.example"},
        };
        for (const auto& c : cases) {
            const SimulatorEndpoint endpoint =
                SimulatorEndpointFrom(QString::fromLatin1(c.port), QString::fromLatin1(c.address));
            QCOMPARE(endpoint.port, c.expectedPort);
            QCOMPARE(endpoint.address, c.expectedAddress);
            QCOMPARE(endpoint.rejectedAddress, QString::fromLatin1(c.rejected));
        }
    }

    void theSettingThenTheEnvironment() {
        SimulatorEndpoint endpoint = SimulatorEndpointFromEnvironment();
        QCOMPARE(endpoint.port, quint16{8888});
        QCOMPARE(endpoint.address, QHostAddress(QHostAddress::LocalHost));
        endpoint = SimulatorEndpointFor(QStringLiteral("0.0.0.0"));
        QCOMPARE(endpoint.address, QHostAddress(QHostAddress::AnyIPv4));
        QCOMPARE(SimulatorEndpointFor(QStringLiteral("nowhere")).rejectedAddress,
                 QStringLiteral("nowhere"));

        // Both overrides are good here, so the setting "nowhere" is not used and must not be
        // reported as rejected either.
        qputenv("KOVL_SIMULATOR_PORT", "0");
        qputenv("KOVL_SIMULATOR_ADDRESS", "127.0.0.1");
        endpoint = SimulatorEndpointFor(QStringLiteral("nowhere"));
        QCOMPARE(endpoint.port, quint16{0});
        QCOMPARE(endpoint.address, QHostAddress(QHostAddress::LocalHost));
        QVERIFY(endpoint.rejectedAddress.isEmpty());
        // An override that does not parse is left out.
        qputenv("KOVL_SIMULATOR_ADDRESS", "nowhere");
        QCOMPARE(SimulatorEndpointFor(QStringLiteral("0.0.0.0")).address,
                 QHostAddress(QHostAddress::AnyIPv4));
    }

    // An IPv6 address goes in square brackets, since its own colons would otherwise run into the
    // one before the port.
    void theShownAddress() {
        const struct {
            QHostAddress address;
            quint16 port;
            const char* text;
        } cases[] = {
            {QHostAddress(QHostAddress::LocalHost), 8888, "127.0.0.1:8888"},
            {QHostAddress(QStringLiteral("192.168.4.10")), 9000, "192.168.4.10:9000"},
            {QHostAddress(QHostAddress::LocalHostIPv6), 8888, "[::1]:8888"},
        };
        for (const auto& c : cases)
            QCOMPARE(ListeningText(c.address, c.port), QString::fromLatin1(c.text));
        const QString every = QStringLiteral(" (все сетевые интерфейсы)");
        QCOMPARE(ListeningText(QHostAddress(QHostAddress::AnyIPv4), 8888),
                 QStringLiteral("0.0.0.0:8888") + every);
        // Any covers IPv4 and IPv6 together, and is shown in the same way as AnyIPv4.
        QCOMPARE(ListeningText(QHostAddress(QHostAddress::Any), 8888),
                 QStringLiteral("0.0.0.0:8888") + every);
        QCOMPARE(ListeningText(QHostAddress(QHostAddress::AnyIPv6), 8888),
                 QStringLiteral("[::]:8888") + every);
    }
};

// No widgets are used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(SimulatorEndpointTest)
#include "simulator_endpoint_test.moc"
