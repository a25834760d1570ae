#include "wifitool/monitoring_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "device/session_texts.h"
#include "model/atomic_file.h"
#include "protocol/status_texts.h"
#include "qtui/chart_widget.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "reports/chart_metafile.h"
#include "wifitool/device_session.h"
#include "wifitool/label_files.h"
#include "wifitool/message_boxes.h"
#include "wifitool/status_lists.h"
#include "wifitool/text_log_window.h"
#include "wifitool/traffic_lamp.h"
#include "wifitool/window_placement.h"

namespace kovl {

namespace {

// Indexed by sensor, in step with the chart series, the series boxes and the record's adc array:
// index 0 is red and belongs to the box "Д1".
const QColor kSeriesColors[4] = {QColor(Qt::red), QColor(Qt::green), QColor(0xFF, 0xA5, 0x00),
                                 QColor(Qt::blue)};
const QColor kLime(0x00, 0xFF, 0x00);

// Builds a read-only table of two columns with an item in each cell, which FillTable depends on:
// it uses item() without a null test.
QTableWidget* ValueTable(const char* objectName, std::size_t rows) {
    auto* table = new QTableWidget(static_cast<int>(rows), 2);
    table->setObjectName(QString::fromLatin1(objectName));
    table->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get one fixed height from the font, so later texts cannot change the total that FitRows
    // works out.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            table->setItem(row, column, new QTableWidgetItem);
    return table;
}

// Stops at the shorter of the two row counts; table rows past the end of the data keep their text.
// A cell is set only when its text differs, which spares repaints at each display tick.
void FillTable(QTableWidget* table, const std::vector<StatusValueRow>& rows) {
    for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < table->rowCount(); ++i) {
        const int row = static_cast<int>(i);
        const QString name = Q(rows[i].name);
        const QString value = Q(rows[i].value);
        if (table->item(row, 0)->text() != name)
            table->item(row, 0)->setText(name);
        if (table->item(row, 1)->text() != value)
            table->item(row, 1)->setText(value);
    }
}

// The height that shows every row of the table without a scroll bar.
void FitRows(QTableWidget* table) {
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    table->setFixedHeight(height);
}

} // namespace

MonitoringWindow::MonitoringWindow(DeviceSession& session, Folders folders,
                                   std::function<int()> pollInterval, LabelSink labels,
                                   QWidget* parent)
    : QDialog(parent), session_(session), folders_(std::move(folders)),
      pollInterval_(std::move(pollInterval)), labels_(std::move(labels)) {
    setObjectName(QStringLiteral("monitoringWindow"));
    setWindowTitle(QString::fromUtf8(kMonitoringCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    pollBox_ = new QCheckBox(QStringLiteral("Включить опрос прибора"));
    pollBox_->setObjectName(QStringLiteral("pollBox"));
    chartBox_ = new QCheckBox(QStringLiteral("Включить/Отключить гафики"));
    chartBox_->setObjectName(QStringLiteral("chartBox"));
    chartBox_->setChecked(true);
    listsButton_ = new QPushButton(QStringLiteral("Только график"));
    listsButton_->setObjectName(QStringLiteral("listsButton"));
    listsButton_->setCheckable(true);
    auto* logButton = new QPushButton(QStringLiteral("Текстовый лог"));
    logButton->setObjectName(QStringLiteral("textLogButton"));
    sendLamp_ = new TrafficLamp(QStringLiteral("Передача"));
    sendLamp_->setObjectName(QStringLiteral("sendLamp"));
    receiveLamp_ = new TrafficLamp(QStringLiteral("Приём"));
    receiveLamp_->setObjectName(QStringLiteral("receiveLamp"));
    receiveLamp_->SetColor(Qt::red);
    auto* top = new QHBoxLayout;
    top->addWidget(pollBox_);
    top->addWidget(chartBox_);
    top->addStretch(1);
    top->addWidget(listsButton_);
    top->addWidget(logButton);
    top->addWidget(sendLamp_);
    top->addWidget(receiveLamp_);

    lists_ = new StatusLists;
    leftTable_ = ValueTable("leftValues", kLeftValueNames.size());
    rightTable_ = ValueTable("rightValues", kRightValueNames.size());
    const StatusRecord empty;
    ShowValues(empty);
    FitRows(leftTable_);
    FitRows(rightTable_);
    auto* tables = new QVBoxLayout;
    tables->addWidget(leftTable_);
    tables->addWidget(rightTable_);
    tables->addStretch(1);
    dataArea_ = new QWidget;
    auto* dataLayout = new QHBoxLayout(dataArea_);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(lists_, 3);
    dataLayout->addLayout(tables, 1);

    chart_ = new ChartWidget;
    chart_->setObjectName(QStringLiteral("adcChart"));
    chart_->setAccessibleName(QStringLiteral("АЦП датчиков во времени"));
    chart_->SetTitle(QString::fromUtf8(kChartTitle));
    chart_->Set3D(false);
    chart_->setMinimumHeight(220);
    ResetChart();

    auto* rangeLabel = new QLabel(QStringLiteral("Диапазон"));
    range_ = new QSlider(Qt::Horizontal);
    range_->setObjectName(QStringLiteral("rangeSlider"));
    range_->setRange(100, 17000);
    range_->setValue(1000);
    range_->setMinimumWidth(160);
    rangeLabel->setBuddy(range_);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(rangeLabel);
    chartRow->addWidget(range_);
    for (int k = 0; k < 4; ++k) {
        seriesBoxes_[k] = new QCheckBox(QStringLiteral("Д%1").arg(k + 1));
        seriesBoxes_[k]->setObjectName(QStringLiteral("seriesBox%1").arg(k + 1));
        seriesBoxes_[k]->setChecked(true);
        chartRow->addWidget(seriesBoxes_[k]);
        connect(seriesBoxes_[k], &QCheckBox::toggled, this, [this, k](bool on) {
            chart_->SetSeriesVisible(k, on);
            UpdateLegend();
        });
    }
    chartRow->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Сохранить"));
    save->setObjectName(QStringLiteral("saveChartButton"));
    chartRow->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dataArea_);
    layout->addLayout(chartRow);
    layout->addWidget(chart_, 1);

    textLog_ = new TextLogWindow(folders_.program, this);

    connect(pollBox_, &QCheckBox::toggled, this, &MonitoringWindow::SetPolling);
    connect(chartBox_, &QCheckBox::toggled, this, &MonitoringWindow::SetChartOn);
    connect(listsButton_, &QPushButton::toggled, this, [this](bool chartOnly) {
        dataArea_->setVisible(!chartOnly);
        listsButton_->setText(chartOnly ? QStringLiteral("Показать списки")
                                        : QStringLiteral("Только график"));
    });
    connect(logButton, &QPushButton::clicked, this, [this] {
        textLog_->show();
        textLog_->raise();
    });
    connect(range_, &QSlider::valueChanged, this, &MonitoringWindow::SetRange);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString said = SaveChart();
        if (saveFailed_)
            ShowWarning(this, QString::fromUtf8(kMonitoringCaption), said);
        else
            ShowInformation(this, QString::fromUtf8(kMonitoringCaption), said);
    });
    connect(chart_, &ChartWidget::doubleClicked, this, &MonitoringWindow::ResetChart);
    connect(&session, &DeviceSession::sent, this, [this] { sendLamp_->SetColor(Qt::blue); });
    connect(&session, &DeviceSession::received, this,
            [this] { receiveLamp_->SetColor(Qt::green); });
}

MonitoringWindow::~MonitoringWindow() {
    if (poll_ != 0)
        session_.Unsubscribe(poll_);
}

void MonitoringWindow::Open() {
    lists_->LoadLabels(folders_.labels);
    axisMinimum_ = 8000;
    axisMaximum_ = 24000;
    chart_->SetRange(ChartWidget::Axis::Left, axisMinimum_, axisMaximum_);
    setWindowTitle(QString::fromUtf8(kMonitoringCaption));
    chart_->SetTitle(QString::fromUtf8(kChartTitle));
    pollBox_->setEnabled(true);
    // Most of the screen, however large it is.
    FillMostOfScreen(*this);
    setModal(true);
    show();
    raise();
    activateWindow();
}

void MonitoringWindow::done(int result) {
    pollBox_->setChecked(false);
    SetPolling(false);
    lists_->FinishRename();
    if (const Status saved = lists_->SaveLabels(folders_.labels); !saved)
        ShowWarning(this, QString::fromUtf8(kMonitoringCaption), Q(saved.message()));
    textLog_->hide();
    QDialog::done(result);
}

void MonitoringWindow::SetPolling(bool on) {
    if (pollBox_->isChecked() != on) {
        pollBox_->setChecked(on); // comes back here through the box
        return;
    }
    const bool changed = polling_ != on;
    polling_ = on;
    pollBox_->setText(on ? QStringLiteral("Отключить опрос прибора")
                         : QStringLiteral("Включить опрос прибора"));
    const int interval = pollInterval_ ? pollInterval_() : 300;
    if (poll_ != 0)
        session_.Unsubscribe(poll_);
    poll_ = 0;
    if (on) {
        device::StatusSubscription subscription;
        subscription.interval = Milliseconds{interval};
        subscription.request = device::StatusRequestKind::Monitoring;
        // Ended when the window is destroyed or polling is switched off.
        subscription.polled = [this](const Outcome<ReceivedStatus>& polled) {
            Polled(polled);
            return true;
        };
        subscription.stopped = [this](const Failure&) { Stopped(); };
        poll_ = session_.Subscribe(std::move(subscription));
    }
    receiveLamp_->SetColor(on ? kLime : QColor(Qt::red));
    if (changed && labels_)
        labels_(QStringLiteral("Monitoring ") +
                (on ? QStringLiteral("True") : QStringLiteral("False")));
}

void MonitoringWindow::SetChartOn(bool on) {
    if (chartBox_->isChecked() != on) {
        chartBox_->setChecked(on);
        return;
    }
    // Only the adding of points is switched. DisplayTick goes on counting, so points added after a
    // pause continue at the later counter value and not where the line stopped.
    chartOn_ = on;
    if (labels_)
        labels_(QStringLiteral("MonGraf ") +
                (on ? QStringLiteral("True") : QStringLiteral("False")));
}

void MonitoringWindow::Polled(const Outcome<ReceivedStatus>& polled) {
    // A failed exchange leaves the buffer zero: the display shows it as a CRC error.
    status_.Zero();
    if (polled)
        status_.Fill(polled.value());
    Display();
}

void MonitoringWindow::Display() {
    setWindowTitle(Q(MonitoringCaption(status_.Crc())));
    ++counter_;
    const StatusRecord record = status_.Record();
    lists_->Show(record);
    ShowValues(record);
    if (chartOn_)
        for (int k = 0; k < 4; ++k)
            chart_->AppendPoint(k, QPointF(counter_, record.adc[static_cast<std::size_t>(k)]));
    sendLamp_->SetColor(Qt::black);
    receiveLamp_->SetColor(Qt::black);
    if (textLog_->recording()) {
        const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        textLog_->Append(Q(TextLogLine(Utf8(time), record, Utf8(QLocale().decimalPoint()))));
    }
}

void MonitoringWindow::Stopped() {
    poll_ = 0;
    pollBox_->setChecked(false);
    pollBox_->setEnabled(false);
    // The chart stays as it was, said to be stopped; nothing else passes for live.
    chart_->SetTitle(QString::fromUtf8(kChartStoppedTitle));
    setWindowTitle(QString::fromUtf8(device::kNoLinkText));
    lists_->Show(StatusRecord());
    for (QTableWidget* table : {leftTable_, rightTable_})
        for (int row = 0; row < table->rowCount(); ++row)
            table->item(row, 1)->setText(QString());
    receiveLamp_->SetColor(Qt::red);
}

// The decimal separator is taken from the default locale at each call, as it is for the text log
// and the saved picture.
void MonitoringWindow::ShowValues(const StatusRecord& record) {
    const std::string separator = Utf8(QLocale().decimalPoint());
    FillTable(leftTable_, LeftValueRows(record, separator));
    FillTable(rightTable_, RightValueRows(record, separator));
}

void MonitoringWindow::SetRange(int position) {
    axisMinimum_ = kAdcAxisCentre - position;
    axisMaximum_ = kAdcAxisCentre + position;
    chart_->SetRange(ChartWidget::Axis::Left, axisMinimum_, axisMaximum_);
}

void MonitoringWindow::ResetChart() {
    counter_ = 0;
    chart_->Clear();
    for (int k = 0; k < 4; ++k) {
        chart_->AddSeries(QStringLiteral("Датчик %1").arg(k + 1), ChartWidget::SeriesStyle::Line,
                          {});
        chart_->SetSeriesColor(k, kSeriesColors[k]);
        if (seriesBoxes_[k])
            chart_->SetSeriesVisible(k, seriesBoxes_[k]->isChecked());
    }
    chart_->SetRange(ChartWidget::Axis::Left, axisMinimum_, axisMaximum_);
    UpdateLegend();
}

void MonitoringWindow::UpdateLegend() {
    int shown = 0;
    for (QCheckBox* box : seriesBoxes_)
        shown += box && box->isChecked() ? 1 : 0;
    // One visible series, or none, needs no legend. A null first box means the constructor is
    // still running; the boxes will start checked, so the legend is shown.
    chart_->SetLegendVisible(shown > 1 || !seriesBoxes_[0]);
}

QString MonitoringWindow::SaveChart() {
    // "График АЦП 0.wmf": the name the message spells.
    const QString prefix = QStringLiteral("График АЦП ");
    const int n =
        FirstFreeNumber(folders_.program, prefix, {QStringLiteral(".wmf"), QStringLiteral(".png")});
    const QString wmfName = prefix + QString::number(n) + QStringLiteral(".wmf");
    const QString pngName = prefix + QString::number(n) + QStringLiteral(".png");

    const ChartState shown = chart_->State();
    ChartPicture picture;
    picture.title = Utf8(shown.title);
    std::tie(picture.xMinimum, picture.xMaximum) = chart_->Range(ChartWidget::Axis::Bottom);
    std::tie(picture.yMinimum, picture.yMaximum) = chart_->Range(ChartWidget::Axis::Left);
    picture.legend = shown.legendVisible;
    picture.decimalSeparator = Utf8(QLocale().decimalPoint());
    for (const ChartSeriesState& drawn : shown.series) {
        if (!drawn.visible)
            continue;
        ChartPictureSeries series;
        series.name = Utf8(drawn.title);
        series.color = {static_cast<std::uint8_t>(drawn.color.red()),
                        static_cast<std::uint8_t>(drawn.color.green()),
                        static_cast<std::uint8_t>(drawn.color.blue())};
        for (const QPointF& point : drawn.points)
            series.points.emplace_back(point.x(), point.y());
        picture.series.push_back(std::move(series));
    }
    const std::vector<std::uint8_t> metafile = ChartMetafile(picture);
    saveFailed_ = true;
    if (const Status saved = WriteFileAtomically(folders_.program / ToPath(wmfName), metafile);
        !saved)
        return Q(saved.message());
    // Each file the message names was written.
    const QString wrote = QStringLiteral("Сохранено в ") + wmfName;
    if (!chart_->SaveImage(FromPath(folders_.program / ToPath(pngName)), "PNG"))
        return wrote + QStringLiteral("\nНе удалось записать файл ") + pngName;
    saveFailed_ = false;
    return wrote + QStringLiteral(" и ") + pngName;
}

} // namespace kovl
