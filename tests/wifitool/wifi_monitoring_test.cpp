// The monitoring window of KOVL_WIFI: against kovl-cli simulate it shows the simulator's
// sensor values; against a peer of our own the CRC captions, the zeroed record of a failed
// poll, the label files, the text log, the chart and its .wmf and .png files, the lamps.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "model/data_file.h"
#include "protocol/command_exchanges.h"
#include "protocol/crc8.h"
#include "protocol/qt/tcp_link.h"
#include "protocol/replies.h"
#include "qtui/chart_widget.h"
#include "qtui/text_conversion.h"
#include "tests/wifitool/support/fault_peer.h"
#include "tests/wifitool/support/simulate_process.h"
#include "tests/wifitool/support/wifi_fixture.h"
#include "tools/sample/sample_generator.h"
#include "wifitool/monitoring_window.h"
#include "wifitool/status_lists.h"
#include "wifitool/text_log_window.h"
#include "wifitool/traffic_lamp.h"

using namespace kovl;
using kovl::test::Fault;
using kovl::test::FaultPeer;
using kovl::test::Find;
using kovl::test::Reaction;
using kovl::test::SimulateProcess;
using kovl::test::WifiFixture;

namespace {

// Column 1 holds the value and column 0 the caption. The result of item() is used unchecked, so
// ask only for cells the window has filled.
QString Cell(MonitoringWindow& window, const char* table, int row, int column = 1) {
    return Find<QTableWidget>(&window, table)->item(row, column)->text();
}

// Two digits with a leading zero, in capitals: 0x0A gives "0A", the form the CRC captions are
// compared in.
QString Hex2(std::uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// Values picked to be told apart from a zeroed record and to exercise the formatting: a load of
// 1050 is shown as 10,5, indicator 1234 as 12,34, mode 2 as 3, and 0x81 checks outputs 0 and 7
// only.
StatusRecord SampleStatus() {
    StatusRecord record;
    record.adc = {12000, 13000, 0, 0};
    record.sensorLoad = {1050, 0, 0, 0};
    record.currentMode = 2;
    record.indicator1 = 1234;
    record.bits[kStatusOutputs] = 0x81;
    return record;
}

// A file that can't be opened gives an empty array, just as an empty file does; the comparisons
// made with the result then fail.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The recorder image and its saved copy are made once and shared by the tests. Beyond them a test
// relies on nothing from another: it starts its own simulator or peer and makes its own fixture.
class WifiMonitoringTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before the tests and skips them all if a check here fails. The locale is
    // set before any window exists, and its decimal comma agrees with the expected texts such as
    // "10,5".
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(dir_.isValid());
        image_ = NewSampleImage({2, false});
        imagePath_ = dir_.filePath(QStringLiteral("served.bbu"));
        QVERIFY(SaveDataFile(imagePath_.toStdString(), *image_).ok());
    }

    // The expected numbers aren't written down: a second link sets the sensors and reads the
    // status back, and the window must then show what that link was told.
    void showsTheSimulatorsSensorValues() {
        SimulateProcess simulator(imagePath_);
        QVERIFY(simulator.port() != 0);
        // The simulator's track bars, set over the wire, then what it reports for them.
        TcpLink control;
        QVERIFY(control.Connect(QStringLiteral("127.0.0.1"), simulator.port(), Milliseconds{5000}));
        const auto request = SimulatedSensorsRequest({11111, 12222, 13333, 14444});
        QVERIFY(control.Write(request));
        // The write above isn't followed by reading a reply, so the pause gives the simulator time
        // to take the new values before the status is asked for.
        control.Pause(Milliseconds{100});
        const auto served = ReadStatus(control, StatusRequestMonitoring());
        QVERIFY(served.ok());
        const StatusRecord expected = DecodeStatusRecord(served.value().record).value();
        // A zero here would let the first cell match a zeroed buffer with no reply shown at all.
        QVERIFY(expected.adc[0] != 0);

        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(simulator.port()));
        Find<QPushButton>(&window, "monitoringButton")->click();
        MonitoringWindow& monitoring = window.monitoring();
        QVERIFY(monitoring.isVisible());
        QVERIFY(monitoring.isModal());
        QCOMPARE(monitoring.windowTitle(), QStringLiteral("Мониторинг работы прибора"));
        Find<QCheckBox>(&monitoring, "pollBox")->setChecked(true);
        QCOMPARE(Find<QCheckBox>(&monitoring, "pollBox")->text(),
                 QStringLiteral("Отключить опрос прибора"));
        QVERIFY(fixture.labels.contains(QStringLiteral("Monitoring True")));
        // The replies come while the event loop runs, so each cell is waited for, up to five
        // seconds.
        for (int k = 0; k < 4; ++k)
            QTRY_COMPARE_WITH_TIMEOUT(Cell(monitoring, "leftValues", k),
                                      QString::number(expected.adc[static_cast<std::size_t>(k)]),
                                      5000);
        QCOMPARE(Cell(monitoring, "leftValues", 0, 0), QStringLiteral("Датчик 1 АЦП="));
        // The record counts modes from 0, the window from 1.
        QCOMPARE(Cell(monitoring, "rightValues", 4), QString::number(expected.currentMode + 1));
        QCOMPARE(monitoring.windowTitle(), QStringLiteral("Прямая связь"));
        QTRY_VERIFY(!monitoring.chart().State().series[0].points.isEmpty());
        // Nothing from here to the counter check runs the event loop, so the last points and
        // pollCounter() belong to the same poll. A point's x is the poll number and its y the raw
        // ADC value; checking the first and last series shows that they aren't swapped.
        QCOMPARE(monitoring.chart().State().series[0].points.back().y(), double(expected.adc[0]));
        QCOMPARE(monitoring.chart().State().series[3].points.back().y(), double(expected.adc[3]));
        QVERIFY(monitoring.pollCounter() > 0);
        QCOMPARE(monitoring.chart().State().series[0].points.back().x(),
                 double(monitoring.pollCounter()));

        // A disconnect closes the window.
        Find<QPushButton>(&window, "connectButton")->click();
        QVERIFY(!monitoring.isVisible());
        QVERIFY(!monitoring.polling());
    }

    void aGarbledStatusShowsBothCrcsAndStillItsBytes() {
        FaultPeer peer(*image_);
        const StatusRecord record = SampleStatus();
        peer.status = EncodeStatusRecord(record);
        // Only status requests are garbled; the others, those made while connecting among them,
        // are answered normally.
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionStatus ? Reaction{Fault::Garble} : Reaction{};
        };
        // The flip is made on a copy, so peer.status keeps the intact bytes. The caption names the
        // CRC of the 63 bytes with the flipped bit first, then the CRC of the same 63 bytes before
        // the flip.
        StatusRecordBytes garbled = peer.status;
        garbled[0] ^= 0x01;
        const QString caption = QStringLiteral("Ошибка CRC ") + Hex2(Crc8(garbled.data(), 63)) +
                                QStringLiteral(" и ") + Hex2(Crc8(peer.status.data(), 63));

        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        window.OpenMonitoring();
        MonitoringWindow& monitoring = window.monitoring();
        monitoring.SetPolling(true);
        QTRY_COMPARE_WITH_TIMEOUT(monitoring.windowTitle(), caption, 5000);
        // The fields come through in spite of the CRC mismatch, since the garbling touches byte 0
        // alone.
        QCOMPARE(Cell(monitoring, "leftValues", 0), QStringLiteral("12000"));
        QCOMPARE(Cell(monitoring, "leftValues", 4), QStringLiteral("10,5"));
        QCOMPARE(Cell(monitoring, "rightValues", 4), QStringLiteral("3"));
        QCOMPARE(Cell(monitoring, "rightValues", 5), QStringLiteral("12,34"));
        // "Входы" shows the flipped bit; "Выходы" bits 0 and 7.
        QListWidget* inputs = monitoring.lists().List(1);
        QCOMPARE(inputs->item(0)->checkState(), Qt::Checked);
        QListWidget* outputs = monitoring.lists().List(0);
        QCOMPARE(outputs->item(0)->checkState(), Qt::Checked);
        QCOMPARE(outputs->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(outputs->item(7)->checkState(), Qt::Checked);
        monitoring.close();
    }

    // The peer holds a record full of non-zero values, so any of it leaking into the window would
    // fail the checks. Zeroes are expected instead, and the mode cell reads 1 because mode 0 is
    // shown as 0 + 1.
    void aFailedPollShowsTheZeroedRecord() {
        FaultPeer peer(*image_);
        peer.status = EncodeStatusRecord(SampleStatus());
        peer.plan = [](const ParsedRequest& request, int) {
            return request.function == kFunctionStatus ? Reaction{Fault::Drop} : Reaction{};
        };
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        window.OpenMonitoring();
        MonitoringWindow& monitoring = window.monitoring();
        monitoring.SetPolling(true);
        QTRY_COMPARE_WITH_TIMEOUT(monitoring.windowTitle(), QStringLiteral("Ошибка CRC EE и 00"),
                                  5000);
        QCOMPARE(Cell(monitoring, "leftValues", 0), QStringLiteral("0"));
        QCOMPARE(Cell(monitoring, "rightValues", 4), QStringLiteral("1"));
        QCOMPARE(monitoring.lists().List(0)->item(0)->checkState(), Qt::Unchecked);
        // The window is closed with polling still on; the label below is expected without a call
        // of SetPolling(false).
        monitoring.close();
        QVERIFY(fixture.labels.contains(QStringLiteral("Monitoring False")));
    }

    void renamedItemsAreKeptInTheLabelFiles() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        window.OpenMonitoring();
        MonitoringWindow& monitoring = window.monitoring();
        QListWidget* outputs = monitoring.lists().List(0);
        // Item views take mouse events through their viewport, so the double click goes there and
        // not to the list itself.
        QTest::mouseDClick(outputs->viewport(), Qt::LeftButton);
        QVERIFY(monitoring.lists().Renaming());
        auto* text = Find<QPlainTextEdit>(&monitoring, "renameText");
        QCOMPARE(text->toPlainText().split(u'\n').first(), QStringLiteral("Выход 1"));
        // One line is one item: three lines leave the list with three items, whatever its length
        // was before.
        text->setPlainText(QStringLiteral("Подъём\nОпускание\nСтоп"));
        Find<QPushButton>(&monitoring, "renameCloseButton")->click();
        QCOMPARE(monitoring.lists().Items(0),
                 (QStringList{QStringLiteral("Подъём"), QStringLiteral("Опускание"),
                              QStringLiteral("Стоп")}));
        monitoring.close();

        const QString data = FromPath(window.dataFolder());
        // All eight files are expected although only one list was renamed.
        for (int n = 1; n <= 8; ++n)
            QVERIFY(QFile::exists(data + QStringLiteral("/Box%1").arg(n)));
        // List 0 is kept in Box6. The text is in code page 1251, with CR LF after each item, the
        // last one included.
        QCOMPARE(
            FileBytes(data + QStringLiteral("/Box6")),
            QByteArray::fromStdString(ToCp1251(QStringLiteral("Подъём\r\nОпускание\r\nСтоп\r\n"))));
        // A list nobody renamed is written with its default captions.
        QCOMPARE(FileBytes(data + QStringLiteral("/Box1")),
                 QByteArray::fromStdString(ToCp1251(
                     QStringLiteral("Нет даты\r\nБатарейка\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n"))));

        // Read back at the next opening; a file edited outside counts too.
        QFile edited(data + QStringLiteral("/Box5"));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        // List 1 is read from Box5. The last line has no line break here and must still count as
        // an item.
        edited.write(QByteArray::fromStdString(ToCp1251(QStringLiteral("Кнопка\r\nКлюч"))));
        // Closing flushes the text to disk, which has to happen before the window reads the file.
        edited.close();
        window.OpenMonitoring();
        QCOMPARE(monitoring.lists().Items(0).first(), QStringLiteral("Подъём"));
        QCOMPARE(monitoring.lists().Items(1),
                 (QStringList{QStringLiteral("Кнопка"), QStringLiteral("Ключ")}));
        monitoring.close();
    }

    void theTextLogRecordsEveryShownStatus() {
        FaultPeer peer(*image_);
        peer.status = EncodeStatusRecord(SampleStatus());
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        window.OpenMonitoring();
        MonitoringWindow& monitoring = window.monitoring();
        Find<QPushButton>(&monitoring, "textLogButton")->click();
        TextLogWindow& log = monitoring.textLog();
        QVERIFY(log.isVisible());
        QCOMPARE(log.windowTitle(), QStringLiteral("Текст лог"));
        // Recording goes on before polling, so that the first status shown is already logged.
        Find<QCheckBox>(&log, "recordingBox")->setChecked(true);
        monitoring.SetPolling(true);
        // A display tick that comes before the first reply shows the zeroed buffer; the
        // lines after it show the record.
        const QRegularExpression shown(QStringLiteral(
            "^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\t12000\\t13000\\t0\\t0\\t10,5\\t0\\t0\\t0$"));
        // Looser than the pattern above: a time and eight tab-separated numbers of any value,
        // which a line of the zeroed buffer matches too.
        const QRegularExpression anyLine(
            QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\t[0-9,-]+){8}$"));
        QTRY_VERIFY_WITH_TIMEOUT(log.text().split(u'\n').filter(shown).size() >= 1, 5000);
        // Polling stops before the text is copied, so the log doesn't grow between this copy and
        // the saved file compared with it.
        monitoring.SetPolling(false);
        const QStringList lines = log.text().split(u'\n');
        for (const QString& line : lines)
            QVERIFY2(anyLine.match(line).hasMatch(), qPrintable(line));
        const QString first = lines.first();

        const QString program = fixture.folder();
        // Each save takes the next number, so the second leaves ADCLog0.txt as it was.
        QCOMPARE(log.SaveToDisk(), QStringLiteral("Сохранено в ADCLog0.txt"));
        QCOMPARE(log.SaveToDisk(), QStringLiteral("Сохранено в ADCLog1.txt"));
        const QByteArray saved = FileBytes(program + QStringLiteral("/ADCLog0.txt"));
        // The window's text breaks lines with a bare LF, the file with CR LF. Latin-1 is enough,
        // as the line holds only digits, tabs and punctuation.
        QVERIFY(saved.startsWith(first.toLatin1() + "\r\n"));
        Find<QPushButton>(&log, "clearLogButton")->click();
        QVERIFY(log.text().isEmpty());
        // Closing the monitoring window must take the log window with it.
        monitoring.close();
        QVERIFY(!log.isVisible());
    }

    void theChartFollowsItsControlsAndIsSavedAsMetafileAndPicture() {
        FaultPeer peer(*image_);
        peer.status = EncodeStatusRecord(SampleStatus());
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        window.OpenMonitoring();
        MonitoringWindow& monitoring = window.monitoring();
        ChartWidget& chart = monitoring.chart();
        QCOMPARE(chart.Range(ChartWidget::Axis::Left), std::make_pair(8000.0, 24000.0));
        QCOMPARE(chart.SeriesCount(), 4);
        QCOMPARE(chart.State().series[2].title, QStringLiteral("Датчик 3"));
        QCOMPARE(chart.State().series[0].color, QColor(Qt::red));
        QCOMPARE(chart.State().series[3].color, QColor(Qt::blue));
        // The slider gives half the height of the range around 16384: 16384 - 17000 = -616 and
        // 16384 + 17000 = 33384. The opening range, 8000 to 24000, is centred on 16000 instead.
        Find<QSlider>(&monitoring, "rangeSlider")->setValue(17000);
        QCOMPARE(chart.Range(ChartWidget::Axis::Left), std::make_pair(-616.0, 33384.0));

        // Box numbers start at 1 and series indexes at 0, so seriesBox2 governs series[1]. With a
        // single series left the legend goes; a second one brings it back.
        for (const char* box : {"seriesBox2", "seriesBox3", "seriesBox4"})
            Find<QCheckBox>(&monitoring, box)->setChecked(false);
        QVERIFY(!chart.State().legendVisible);
        QVERIFY(!chart.State().series[1].visible);
        Find<QCheckBox>(&monitoring, "seriesBox2")->setChecked(true);
        QVERIFY(chart.State().legendVisible);

        monitoring.SetPolling(true);
        // Three polls first, so that the series has had time to gain points before the chart is
        // switched off.
        QTRY_VERIFY_WITH_TIMEOUT(monitoring.pollCounter() >= 3, 5000);
        // Off: the series stop growing while the counter goes on.
        Find<QCheckBox>(&monitoring, "chartBox")->setChecked(false);
        QVERIFY(fixture.labels.contains(QStringLiteral("MonGraf False")));
        // Both numbers are read without running the event loop in between, so they describe the
        // same moment.
        const auto points = chart.State().series[0].points.size();
        const unsigned counter = monitoring.pollCounter();
        // Waits for at least two further polls: from a counter of 3 it goes on until 5. The number
        // of points must be unchanged after them.
        QTRY_VERIFY_WITH_TIMEOUT(monitoring.pollCounter() > counter + 1, 5000);
        QCOMPARE(chart.State().series[0].points.size(), points);
        monitoring.SetPolling(false);

        const QString program = fixture.folder();
        // The files are named as the message spells them.
        QCOMPARE(monitoring.SaveChart(),
                 QStringLiteral("Сохранено в График АЦП 0.wmf и График АЦП 0.png"));
        const QByteArray wmf = FileBytes(program + QStringLiteral("/График АЦП 0.wmf"));
        QVERIFY(wmf.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)));
        // Series 2 was switched on again and series 3 was not, so only the first of these titles
        // may be in the metafile. Titles are stored in code page 1251.
        QVERIFY(wmf.contains(QByteArray::fromStdString(ToCp1251(QStringLiteral("Датчик 2")))));
        QVERIFY(!wmf.contains(QByteArray::fromStdString(ToCp1251(QStringLiteral("Датчик 3")))));
        QVERIFY(FileBytes(program + QStringLiteral("/График АЦП 0.png")).startsWith("\x89PNG"));
        QCOMPARE(monitoring.SaveChart(),
                 QStringLiteral("Сохранено в График АЦП 1.wmf и График АЦП 1.png"));

        // The signal is emitted directly in place of a mouse event. It clears the points and the
        // counter but keeps the range and the hidden series; with polling stopped above, nothing
        // can raise the counter again before it is checked.
        emit chart.doubleClicked();
        QCOMPARE(monitoring.pollCounter(), 0u);
        QVERIFY(chart.State().series[0].points.isEmpty());
        QCOMPARE(chart.Range(ChartWidget::Axis::Left), std::make_pair(-616.0, 33384.0));
        QVERIFY(!chart.State().series[2].visible);
        monitoring.close();
    }

    void theLampsShowTheTraffic() {
        FaultPeer peer(*image_);
        WifiFixture fixture;
        WifiMainWindow& window = fixture.Make();
        QVERIFY(fixture.Connect(peer.port()));
        window.OpenMonitoring();
        MonitoringWindow& monitoring = window.monitoring();
        auto* send = Find<TrafficLamp>(&monitoring, "sendLamp");
        auto* receive = Find<TrafficLamp>(&monitoring, "receiveLamp");
        // The session's signals are raised by hand, so the lamp colours can be checked at once
        // without waiting for real traffic.
        emit window.session().sent();
        emit window.session().received();
        QCOMPARE(send->color(), QColor(Qt::blue));
        QCOMPARE(receive->color(), QColor(Qt::green));
        monitoring.SetPolling(true);
        // This is the same colour as Qt::green: switching polling on must leave the receive lamp
        // as it is.
        QCOMPARE(receive->color(), QColor(0x00, 0xFF, 0x00));
        QTRY_VERIFY_WITH_TIMEOUT(monitoring.pollCounter() >= 1, 5000);
        monitoring.SetPolling(false);
        // Red is expected once polling is off, even though the last poll was answered.
        QCOMPARE(receive->color(), QColor(Qt::red));
        monitoring.close();
    }

  private:
    // Members are destroyed in reverse order, so the folder with the served file goes last, after
    // the image.
    QTemporaryDir dir_;
    std::unique_ptr<RecorderImage> image_;
    QString imagePath_;
};

QTEST_MAIN(WifiMonitoringTest)
#include "wifi_monitoring_test.moc"
