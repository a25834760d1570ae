// The caption a window shows after a block read: its own, or the direct-link error with both
// CRCs when the reply failed its check.

#include <QRegularExpression>
#include <QTest>

#include <vector>

#include "protocol/page_exchanges.h"
#include "protocol/qt/tcp_link.h"
#include "protocol/reply_checks.h"
#include "tests/wifitool/support/fault_peer.h"
#include "wifitool/exchange_captions.h"

using namespace kovl;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Reaction;

class WifiExchangeCaptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void aGarbledReplyShowsBothCrcsAfterThreeBlanks() {
        RecorderImage image;
        image.page(6)[0] = 0x41;
        FaultPeer peer(image);
        peer.plan = [](const ParsedRequest&, int earlier) {
            return earlier == 0 ? Reaction{Fault::Garble} : Reaction{};
        };
        TcpLink link;
        QVERIFY(link.Connect(QStringLiteral("127.0.0.1"), peer.port(), Milliseconds{5000}));
        const auto garbled = ReadBlockPage(link, 6);
        QVERIFY(!garbled);
        const Status failed = garbled.failure();
        const QString caption = DirectLinkCaption(failed, QStringLiteral("Изменение параметров"));
        QVERIFY(caption.startsWith(
            QStringLiteral("Ошибка прямой связи! Перезапустите прибор КОВЛ!   ")));
        QVERIFY2(QRegularExpression(QStringLiteral("   [0-9A-F]{2} и [0-9A-F]{2}$"))
                     .match(caption)
                     .hasMatch(),
                 qPrintable(caption));

        const auto proper = ReadBlockPage(link, 6);
        QVERIFY(proper.ok());
        QCOMPARE(DirectLinkCaption(Success(), QStringLiteral("Изменение параметров")),
                 QStringLiteral("Изменение параметров"));
        // A time-out is not a CRC error: the window keeps its caption and says what it says.
        const Status timedOut = Failure{FailureKind::Timeout, "Прибор не ответил за 1000 мс"};
        QCOMPARE(DirectLinkCaption(timedOut, QStringLiteral("Настройка груза")),
                 QStringLiteral("Настройка груза"));
    }
};

QTEST_MAIN(WifiExchangeCaptionsTest)
#include "wifi_exchange_captions_test.moc"
