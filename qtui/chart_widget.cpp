#include "qtui/chart_widget.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

namespace kovl {
namespace {

// Depth of the 3D look as parts of the visible ranges: the shadow sits up and to the right,
// as if the series stood in front of a back wall.
constexpr double kDepthX = 0.012;
constexpr double kDepthY = 0.03;
// Share of the visible range one arrow key moves the view.
constexpr double kKeyPanShare = 0.1;
// Size used for exports when the view was never laid out on screen.
const QSize kDefaultExportSize(900, 560);

const std::array<QColor, 6> kPalette = {QColor(0xd0, 0x30, 0x30), QColor(0x30, 0x70, 0xd0),
                                        QColor(0x30, 0xa0, 0x40), QColor(0xe0, 0xa0, 0x20),
                                        QColor(0x90, 0x40, 0xb0), QColor(0x20, 0xa0, 0xa0)};

// Each value holds until the next x, so a histogram outline needs a corner at every step.
QVector<QPointF> StairPoints(const QVector<QPointF>& points) {
    QVector<QPointF> stairs;
    stairs.reserve(points.size() * 2);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0)
            stairs.append(QPointF(points[i].x(), points[i - 1].y()));
        stairs.append(points[i]);
    }
    return stairs;
}

QVector<QPointF> Shifted(const QVector<QPointF>& points, double dx, double dy) {
    QVector<QPointF> shifted;
    shifted.reserve(points.size());
    for (const QPointF& p : points)
        shifted.append(QPointF(p.x() + dx, p.y() + dy));
    return shifted;
}

// The chart view with keyboard and mouse panning handed back to the owner.
class PanView final : public QChartView {
  public:
    PanView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
        setFocusPolicy(Qt::StrongFocus);
        setRenderHint(QPainter::Antialiasing);
    }

    std::function<bool()> panningEnabled;
    std::function<void(double pixels)> panPixels;
    std::function<void(int direction)> panStep;
    std::function<void()> doubleClicked;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && doubleClicked) {
            doubleClicked();
            event->accept();
            return;
        }
        QChartView::mouseDoubleClickEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (panningEnabled() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            panStep(event->key() == Qt::Key_Left ? -1 : 1);
            event->accept();
            return;
        }
        QChartView::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (panningEnabled() && event->button() == Qt::LeftButton) {
            dragging_ = true;
            last_ = event->position();
            event->accept();
            return;
        }
        QChartView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (dragging_) {
            panPixels(last_.x() - event->position().x());
            last_ = event->position();
            event->accept();
            return;
        }
        QChartView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (dragging_ && event->button() == Qt::LeftButton) {
            dragging_ = false;
            event->accept();
            return;
        }
        QChartView::mouseReleaseEvent(event);
    }

  private:
    bool dragging_ = false;
    QPointF last_;
};

} // namespace

struct ChartWidget::State {
    struct Series {
        QString title;
        SeriesStyle style = SeriesStyle::Line;
        QVector<QPointF> points;  // as given
        QVector<QPointF> outline; // as drawn (stair corners added)
        QStringList labels;
        QAbstractSeries* main = nullptr;
        QLineSeries* mainLine = nullptr; // the outline (upper line of an area)
        QAbstractSeries* shadow = nullptr;
        QLineSeries* shadowLine = nullptr;
        QLineSeries* shadowBase = nullptr;
        QLineSeries* labelSeries = nullptr; // carries the point labels at the given points only
        bool visible = true;
        bool pointLabels = false;
    };
    struct Range {
        double minimum = 0, maximum = 1;
        bool set = false;
    };

    QObject* owner = nullptr; // the widget; parent of the axes not attached
    QChart* chart = nullptr;
    PanView* view = nullptr;
    QValueAxis* left = nullptr;
    QValueAxis* right = nullptr;
    QValueAxis* bottomValues = nullptr;
    QCategoryAxis* bottomLabels = nullptr;
    QAbstractAxis* bottom = nullptr; // the one attached
    std::vector<Series> series;
    // Series of the last Clear, reused in order by the next AddSeries calls: recreating the
    // chart items costs more than replacing their points.
    std::deque<Series> spare;
    Range leftRange, bottomRange;
    std::vector<Range> zoomStack;
    bool rightShown = false;
    bool bottomLabelsVisible = false;
    bool is3D = true;
    bool panning = false;
    bool syncPending = false;

    std::pair<double, double> EffectiveBottom() const {
        if (bottomRange.set)
            return {bottomRange.minimum, bottomRange.maximum};
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const Series& s : series)
            for (const QPointF& p : s.points) {
                low = std::min(low, p.x());
                high = std::max(high, p.x());
            }
        if (low > high)
            return {0, 1};
        return {low, high > low ? high : low + 1};
    }
    std::pair<double, double> EffectiveLeft() const {
        if (leftRange.set)
            return {leftRange.minimum, leftRange.maximum};
        double high = 0;
        for (const Series& s : series)
            for (const QPointF& p : s.points)
                high = std::max(high, p.y());
        return {0, high > 0 ? high * 1.1 : 1};
    }

    void AttachAll(QAbstractAxis* axis) {
        for (Series& s : series)
            for (QAbstractSeries* item :
                 {s.shadow, s.main, static_cast<QAbstractSeries*>(s.labelSeries)})
                if (item)
                    item->attachAxis(axis);
    }

    void ChooseBottomAxis() {
        const Series* labelled = nullptr;
        for (const Series& s : series)
            if (!s.labels.isEmpty()) {
                labelled = &s;
                break;
            }
        QAbstractAxis* wanted = bottomValues;
        if (bottomLabelsVisible && labelled) {
            for (const QString& label : bottomLabels->categoriesLabels())
                bottomLabels->remove(label);
            // Category labels must be unique and their values increasing.
            double last = std::numeric_limits<double>::lowest();
            for (qsizetype i = 0; i < labelled->points.size() && i < labelled->labels.size(); ++i) {
                const double x = labelled->points[i].x();
                const QString& label = labelled->labels[i];
                if (x <= last || bottomLabels->categoriesLabels().contains(label))
                    continue;
                bottomLabels->append(label, x);
                last = x;
            }
            wanted = bottomLabels;
        }
        if (wanted == bottom)
            return;
        if (bottom) {
            chart->removeAxis(bottom);
            bottom->setParent(owner);
        }
        bottom = wanted;
        chart->addAxis(bottom, Qt::AlignBottom);
        AttachAll(bottom);
    }

    void ApplyRanges() {
        const auto [bottomMin, bottomMax] = EffectiveBottom();
        bottomValues->setRange(bottomMin, bottomMax);
        bottomLabels->setRange(bottomMin, bottomMax);
        bottomLabels->setStartValue(bottomMin);
        const auto [leftMin, leftMax] = EffectiveLeft();
        // An all-zero chart still needs a drawable axis; the requested maximum is kept.
        left->setRange(leftMin, leftMax > leftMin ? leftMax : leftMin + 1);
        UpdateShadows();
    }

    void UpdateShadows() {
        const auto [bottomMin, bottomMax] = EffectiveBottom();
        const auto [leftMin, leftMax] = EffectiveLeft();
        const double dx = (bottomMax - bottomMin) * kDepthX;
        const double dy = (leftMax > leftMin ? leftMax - leftMin : 1) * kDepthY;
        for (Series& s : series) {
            s.shadow->setVisible(s.visible && is3D);
            // A flat chart keeps no shadow points: a growing series would copy them all.
            if (!is3D)
                continue;
            s.shadowLine->replace(Shifted(s.outline, dx, dy));
            if (s.shadowBase && !s.outline.isEmpty())
                s.shadowBase->replace({QPointF(s.outline.front().x() + dx, leftMin + dy),
                                       QPointF(s.outline.back().x() + dx, leftMin + dy)});
        }
    }

    // Axis labels are laid out as rich text on every range change, so a rebuild of many series
    // applies ranges and shadows once: when the owner sets a range, before an export, or
    // before the next paint.
    void DropSpare() {
        for (Series& item : spare) {
            for (QAbstractSeries* part :
                 {item.shadow, item.main, static_cast<QAbstractSeries*>(item.labelSeries)})
                if (part) {
                    chart->removeSeries(part);
                    delete part;
                }
        }
        spare.clear();
    }

    void SetLegendMarkersVisible(QAbstractSeries* item, bool visible) {
        for (QLegendMarker* marker : chart->legend()->markers(item))
            marker->setVisible(visible);
    }

    void Sync() {
        syncPending = false;
        DropSpare();
        // The legend may recreate markers as series change; only the owners' series show.
        for (Series& item : series) {
            HideFromLegend(item.shadow);
            if (item.labelSeries)
                HideFromLegend(item.labelSeries);
        }
        ChooseBottomAxis();
        ApplyRanges();
    }
    void ScheduleSync() {
        if (syncPending)
            return;
        syncPending = true;
        // Dropped with the owner: the call runs in its context.
        QMetaObject::invokeMethod(
            owner,
            [this] {
                if (syncPending)
                    Sync();
            },
            Qt::QueuedConnection);
    }
    void SyncNow() {
        if (syncPending)
            Sync();
    }

    void HideFromLegend(QAbstractSeries* item) { SetLegendMarkersVisible(item, false); }
};

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent), state_(std::make_unique<State>()) {
    State& s = *state_;
    s.owner = this;
    s.chart = new QChart;
    s.chart->legend()->setAlignment(Qt::AlignBottom);
    s.chart->layout()->setContentsMargins(0, 0, 0, 0);
    s.view = new PanView(s.chart, this);
    s.view->panningEnabled = [this] { return state_->panning; };
    s.view->panPixels = [this](double pixels) {
        const double width = state_->chart->plotArea().width();
        if (width <= 0)
            return;
        const auto [low, high] = BottomAxisRange();
        PanBottom(pixels * (high - low) / width);
    };
    s.view->doubleClicked = [this] { emit doubleClicked(); };
    s.view->panStep = [this](int direction) {
        const auto [low, high] = BottomAxisRange();
        PanBottom(direction * (high - low) * kKeyPanShare);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(s.view);
    setFocusProxy(s.view);

    s.left = new QValueAxis(this);
    s.right = new QValueAxis(this);
    s.bottomValues = new QValueAxis(this);
    s.bottomLabels = new QCategoryAxis(this);
    s.bottomLabels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    s.chart->addAxis(s.left, Qt::AlignLeft);
    s.Sync();
}

ChartWidget::~ChartWidget() = default;

void ChartWidget::SetTitle(const QString& title) {
    state_->chart->setTitle(title);
}

QString ChartWidget::Title() const {
    return state_->chart->title();
}

void ChartWidget::SetAxisTitles(const QString& bottom, const QString& left) {
    state_->bottomValues->setTitleText(bottom);
    state_->bottomLabels->setTitleText(bottom);
    state_->left->setTitleText(left);
}

void ChartWidget::SetAxisLabelFormats(const QString& bottom, const QString& left) {
    state_->bottomValues->setLabelFormat(bottom);
    state_->left->setLabelFormat(left);
    state_->right->setLabelFormat(left);
}

void ChartWidget::SetLeftAxisTitleVisible(bool visible) {
    state_->left->setTitleVisible(visible);
}

bool ChartWidget::LeftAxisTitleVisible() const {
    return state_->left->isTitleVisible();
}

void ChartWidget::Clear() {
    State& s = *state_;
    s.DropSpare();
    for (State::Series& item : s.series) {
        item.main->setVisible(false);
        item.shadow->setVisible(false);
        s.SetLegendMarkersVisible(item.main, false);
        if (item.labelSeries) {
            s.chart->removeSeries(item.labelSeries);
            delete item.labelSeries;
            item.labelSeries = nullptr;
        }
        s.spare.push_back(std::move(item));
    }
    s.series.clear();
    s.zoomStack.clear();
    s.leftRange = {};
    s.bottomRange = {};
    state_->ScheduleSync();
}

int ChartWidget::AddSeries(const QString& title, SeriesStyle style, const QVector<QPointF>& points,
                           const QStringList& labels) {
    State& s = *state_;
    const int index = static_cast<int>(s.series.size());
    const QColor color = kPalette[static_cast<std::size_t>(index) % kPalette.size()];
    QColor shadowColor = color.darker(220);
    shadowColor.setAlpha(110);

    const QVector<QPointF> outline = style == SeriesStyle::Line ? points : StairPoints(points);
    if (!s.spare.empty() && s.spare.front().style == style) {
        State::Series item = std::move(s.spare.front());
        s.spare.pop_front();
        item.title = title;
        item.points = points;
        item.outline = outline;
        item.labels = labels;
        item.visible = true;
        item.pointLabels = false;
        item.mainLine->replace(outline);
        item.main->setName(title);
        item.shadow->setName(title);
        item.main->setVisible(true);
        item.shadow->setVisible(s.is3D);
        s.SetLegendMarkersVisible(item.main, true);
        s.series.push_back(std::move(item));
        s.ScheduleSync();
        return index;
    }
    // Reuse stops at the first mismatch, so the drawing order stays the order of the calls.
    s.DropSpare();

    State::Series item;
    item.title = title;
    item.style = style;
    item.points = points;
    item.outline = outline;
    item.labels = labels;

    // The shadow goes in first: Qt Charts draws series in the order they were added.
    item.shadowLine = new QLineSeries;
    if (style == SeriesStyle::StairArea) {
        item.shadowBase = new QLineSeries;
        auto* area = new QAreaSeries(item.shadowLine, item.shadowBase);
        // An area series does not own its lines; they go with it.
        item.shadowLine->setParent(area);
        item.shadowBase->setParent(area);
        area->setPen(QPen(shadowColor, 1));
        area->setBrush(shadowColor);
        item.shadow = area;
    } else {
        item.shadowLine->setPen(QPen(shadowColor, 3));
        item.shadow = item.shadowLine;
    }
    item.mainLine = new QLineSeries;
    item.mainLine->replace(item.outline);
    if (style == SeriesStyle::StairArea) {
        auto* area = new QAreaSeries(item.mainLine);
        item.mainLine->setParent(area);
        area->setPen(QPen(color.darker(130), 1.5));
        QColor fill = color;
        fill.setAlpha(170);
        area->setBrush(fill);
        item.main = area;
    } else {
        item.mainLine->setPen(QPen(color, 2));
        item.main = item.mainLine;
    }
    item.main->setName(title);
    item.shadow->setName(title);

    s.chart->addSeries(item.shadow);
    s.chart->addSeries(item.main);
    for (QAbstractSeries* added : {item.shadow, item.main}) {
        added->attachAxis(s.left);
        added->attachAxis(s.bottom);
    }
    s.HideFromLegend(item.shadow);
    s.series.push_back(std::move(item));
    state_->ScheduleSync();
    return index;
}

int ChartWidget::SeriesCount() const {
    return static_cast<int>(state_->series.size());
}

QString ChartWidget::SeriesTitle(int index) const {
    if (index < 0 || index >= SeriesCount())
        return {};
    return state_->series[static_cast<std::size_t>(index)].title;
}

QVector<QPointF> ChartWidget::SeriesPoints(int index) const {
    if (index < 0 || index >= SeriesCount())
        return {};
    return state_->series[static_cast<std::size_t>(index)].points;
}

void ChartWidget::SetSeriesColor(int index, const QColor& color) {
    if (index < 0 || index >= SeriesCount())
        return;
    State::Series& item = state_->series[static_cast<std::size_t>(index)];
    QColor shadowColor = color.darker(220);
    shadowColor.setAlpha(110);
    if (item.style == SeriesStyle::StairArea) {
        auto* area = static_cast<QAreaSeries*>(item.main);
        area->setPen(QPen(color.darker(130), 1.5));
        QColor fill = color;
        fill.setAlpha(170);
        area->setBrush(fill);
        auto* shadow = static_cast<QAreaSeries*>(item.shadow);
        shadow->setPen(QPen(shadowColor, 1));
        shadow->setBrush(shadowColor);
    } else {
        item.mainLine->setPen(QPen(color, 2));
        item.shadowLine->setPen(QPen(shadowColor, 3));
    }
}

QColor ChartWidget::SeriesColor(int index) const {
    if (index < 0 || index >= SeriesCount())
        return {};
    const State::Series& item = state_->series[static_cast<std::size_t>(index)];
    if (item.style == SeriesStyle::StairArea)
        return static_cast<QAreaSeries*>(item.main)->brush().color();
    return item.mainLine->pen().color();
}

void ChartWidget::AppendPoint(int index, const QPointF& point) {
    if (index < 0 || index >= SeriesCount())
        return;
    State::Series& item = state_->series[static_cast<std::size_t>(index)];
    if (item.style != SeriesStyle::Line && !item.points.isEmpty()) {
        const QPointF corner(point.x(), item.points.back().y());
        item.outline.append(corner);
        item.mainLine->append(corner);
    }
    item.points.append(point);
    item.outline.append(point);
    item.mainLine->append(point);
    if (item.labelSeries)
        item.labelSeries->append(point);
    state_->ScheduleSync();
}

void ChartWidget::SetSeriesVisible(int index, bool visible) {
    if (index < 0 || index >= SeriesCount())
        return;
    State::Series& item = state_->series[static_cast<std::size_t>(index)];
    item.visible = visible;
    item.main->setVisible(visible);
    item.shadow->setVisible(visible && state_->is3D);
    if (item.labelSeries)
        item.labelSeries->setVisible(visible && item.pointLabels);
}

bool ChartWidget::SeriesVisible(int index) const {
    if (index < 0 || index >= SeriesCount())
        return false;
    return state_->series[static_cast<std::size_t>(index)].visible;
}

void ChartWidget::SetPointLabelsVisible(int index, bool visible) {
    if (index < 0 || index >= SeriesCount())
        return;
    State& s = *state_;
    State::Series& item = s.series[static_cast<std::size_t>(index)];
    item.pointLabels = visible;
    if (visible && !item.labelSeries) {
        // Labels sit on the given points only, not on the corners the stair drawing adds.
        // Qt Charts 6.4 formats point labels from the values alone, so they show y.
        item.labelSeries = new QLineSeries;
        item.labelSeries->replace(item.points);
        item.labelSeries->setPen(Qt::NoPen);
        item.labelSeries->setPointLabelsFormat(QStringLiteral("@yPoint"));
        item.labelSeries->setPointLabelsVisible(true);
        item.labelSeries->setPointLabelsClipping(false);
        s.chart->addSeries(item.labelSeries);
        item.labelSeries->attachAxis(s.left);
        item.labelSeries->attachAxis(s.bottom);
        s.HideFromLegend(item.labelSeries);
    }
    if (item.labelSeries)
        item.labelSeries->setVisible(visible && item.visible);
}

bool ChartWidget::PointLabelsVisible(int index) const {
    if (index < 0 || index >= SeriesCount())
        return false;
    return state_->series[static_cast<std::size_t>(index)].pointLabels;
}

void ChartWidget::SetLeftAxisRange(double minimum, double maximum) {
    state_->leftRange = {minimum, maximum, true};
    state_->Sync();
}

double ChartWidget::LeftAxisMaximum() const {
    return state_->EffectiveLeft().second;
}

std::pair<double, double> ChartWidget::LeftAxisRange() const {
    return state_->EffectiveLeft();
}

void ChartWidget::SetRightAxisRange(double minimum, double maximum) {
    State& s = *state_;
    if (!s.rightShown) {
        s.chart->addAxis(s.right, Qt::AlignRight);
        s.rightShown = true;
    }
    s.right->setRange(minimum, maximum > minimum ? maximum : minimum + 1);
}

void ChartWidget::SetBottomAxisRange(double minimum, double maximum) {
    state_->bottomRange = {minimum, maximum, true};
    state_->Sync();
}

std::pair<double, double> ChartWidget::BottomAxisRange() const {
    return state_->EffectiveBottom();
}

void ChartWidget::SetBottomLabelsVisible(bool visible) {
    state_->bottomLabelsVisible = visible;
    state_->Sync();
}

bool ChartWidget::BottomLabelsVisible() const {
    return state_->bottomLabelsVisible;
}

void ChartWidget::SetLegendVisible(bool visible) {
    state_->chart->legend()->setVisible(visible);
}

bool ChartWidget::LegendVisible() const {
    return state_->chart->legend()->isVisible();
}

void ChartWidget::Set3D(bool on) {
    state_->is3D = on;
    state_->UpdateShadows();
}

bool ChartWidget::Is3D() const {
    return state_->is3D;
}

void ChartWidget::ZoomBottom(double from, double to) {
    if (!(to > from))
        return;
    State& s = *state_;
    const auto [low, high] = s.EffectiveBottom();
    s.zoomStack.push_back({low, high, s.bottomRange.set});
    s.bottomRange = {from, to, true};
    state_->Sync();
    emit viewChanged();
}

void ChartWidget::UndoZoom() {
    State& s = *state_;
    if (s.zoomStack.empty())
        return;
    s.bottomRange = s.zoomStack.front();
    s.zoomStack.clear();
    state_->Sync();
    emit viewChanged();
}

void ChartWidget::PanBottom(double delta) {
    if (delta == 0)
        return;
    State& s = *state_;
    const auto [low, high] = s.EffectiveBottom();
    s.bottomRange = {low + delta, high + delta, true};
    state_->Sync();
    emit viewChanged();
}

void ChartWidget::SetPanningEnabled(bool enabled) {
    state_->panning = enabled;
}

namespace {

// Lays the chart out at `logical` size and paints it into `target`: vector output on a printer,
// independent of how large the view happens to be on screen.
void PaintChart(QChart* chart, QPainter& painter, const QRectF& target, const QSizeF& logical) {
    const QRectF old = chart->geometry();
    chart->setGeometry(QRectF(QPointF(0, 0), logical));
    chart->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    chart->scene()->render(&painter, target, QRectF(QPointF(0, 0), logical), Qt::IgnoreAspectRatio);
    chart->setGeometry(old);
    chart->layout()->activate();
}

} // namespace

QImage ChartWidget::Render(const QSize& size) const {
    state_->SyncNow();
    QImage image(size.isValid() && !size.isEmpty() ? size : kDefaultExportSize,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintChart(state_->chart, painter, QRectF(QPointF(0, 0), QSizeF(image.size())),
               QSizeF(image.size()));
    return image;
}

bool ChartWidget::Print(QPrinter& printer) const {
    state_->SyncNow();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).toRectF();
    const QRectF target(QPointF(0, 0), page.size());
    // Laid out at screen-like size, then scaled up, so fonts keep their proportion to the page.
    const double scale = std::max(1.0, target.width() / 1100.0);
    PaintChart(state_->chart, painter, target, target.size() / scale);
    return painter.end();
}

bool ChartWidget::SaveBitmap(const QString& path) const {
    return SaveImage(path, "BMP");
}

bool ChartWidget::SaveImage(const QString& path, const char* format) const {
    const QSize shown = state_->view->size();
    const bool laidOut = state_->view->isVisible() && shown.width() >= 200 && shown.height() >= 150;
    const QImage image = Render(laidOut ? shown : kDefaultExportSize);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kovl
