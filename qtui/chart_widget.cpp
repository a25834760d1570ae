// The chart: what it is told (series, title, legend), the scene made from it on the first
// show or export, and the scene's upkeep.

#include "qtui/chart_widget.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QVBoxLayout>

#include "qtui/chart_widget_scene.h"
#include "qtui/chart_widget_view.h"

namespace kovl {
namespace {

// Share of the visible range one arrow key moves the view.
constexpr double kKeyPanShare = 0.1;

// Blanks after a blank become no-break spaces: the chart lays its title out as rich text,
// which would collapse a run of blanks into one.
QString KeepBlanks(const QString& text) {
    QString kept = text;
    for (qsizetype i = 1; i < kept.size(); ++i)
        if (kept[i] == u' ' && (kept[i - 1] == u' ' || kept[i - 1] == QChar(0x00A0)))
            kept[i] = QChar(0x00A0);
    return kept;
}

// Counts are shown as the tables show them: the locale's decimal separator, no grouping.
QLocale NumberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

void SetLegendMarkersVisible(QChart& chart, QAbstractSeries* series, bool visible) {
    if (!series)
        return;
    // Always set: a marker that the legend has not laid out yet reads as hidden.
    for (QLegendMarker* marker : chart.legend()->markers(series))
        marker->setVisible(visible);
}

} // namespace

ChartScene::ChartScene(ChartWidget& owner, const ChartModel& model, ChartCanvas& canvas)
    : owner_(owner), model_(model), canvas_(canvas), chart_(new QChart), axes_(&owner) {
    chart_->setLocalizeNumbers(true);
    chart_->setLocale(NumberLocale());
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    canvas_.SetChart(chart_);
    Sync();
    // A new plot size may hold more or fewer ticks and point labels. Followed after the
    // layout that changed it, so the axes are laid out again rather than in the middle of it.
    plotAreaChanged_ =
        QObject::connect(chart_, &QChart::plotAreaChanged, &owner_, [this] { Schedule(); });
}

ChartScene::~ChartScene() {
    QObject::disconnect(plotAreaChanged_);
}

void ChartScene::Schedule() {
    if (pending_)
        return;
    pending_ = true;
    // Dropped with the owner: the call runs in its context.
    QMetaObject::invokeMethod(
        &owner_,
        [this] {
            if (pending_)
                Sync();
        },
        Qt::QueuedConnection);
}

void ChartScene::SyncNow() {
    if (pending_)
        Sync();
}

void ChartScene::Appended(int index, const QPointF& point, bool cornerAdded) {
    const auto i = static_cast<std::size_t>(index);
    if (i < drawn_.size() && i < model_.series.size())
        drawn_[i].Append(model_.series[i], point, cornerAdded);
}

void ChartScene::Sync() {
    pending_ = false;
    if (title_ != model_.title) {
        title_ = model_.title;
        chart_->setTitle(KeepBlanks(title_));
    }
    // The axes first: new series are drawn against them.
    axes_.Follow(*chart_, model_, chart_->plotArea().size(), canvas_.width());

    // Drawn series are reused in order while their style matches, so the drawing order stays
    // the order of the model; recreating chart items costs more than replacing their points.
    std::size_t kept = 0;
    while (kept < drawn_.size() && kept < model_.series.size() &&
           drawn_[kept].Style() == model_.series[kept].style)
        ++kept;
    while (drawn_.size() > kept) {
        drawn_.back().Remove(*chart_);
        drawn_.pop_back();
    }
    const bool added = drawn_.size() < model_.series.size();
    while (drawn_.size() < model_.series.size()) {
        drawn_.emplace_back(*chart_, model_.series[drawn_.size()].style);
        Attach(drawn_.back().Shadow());
        Attach(drawn_.back().Main());
    }

    const auto [dx, dy] = DepthOffset(model_);
    const auto [from, to] = BottomSpan(model_);
    const double baseline = LeftSpan(model_).first;
    const auto attach = [this](QAbstractSeries* series) { Attach(series); };
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        const ChartSeriesModel& series = model_.series[i];
        drawn_[i].Follow(series, model_.depth);
        drawn_[i].PlaceShadow(series, model_.depth, dx, dy, baseline);
        drawn_[i].PlaceLabels(*chart_, series, from, to, attach);
    }
    if (added)
        StackLinesOverShadows(*chart_, drawn_, attach);

    // The legend may recreate markers as series change; only the owner's series show.
    if (chart_->legend()->isVisible() != model_.legendVisible)
        chart_->legend()->setVisible(model_.legendVisible);
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        SetLegendMarkersVisible(*chart_, drawn_[i].Main(), model_.series[i].visible);
        SetLegendMarkersVisible(*chart_, drawn_[i].Shadow(), false);
        SetLegendMarkersVisible(*chart_, drawn_[i].Labels(), false);
    }
}

void ChartScene::LayOut(const QSizeF& size) {
    SyncNow();
    shownGeometry_ = chart_->geometry();
    chart_->setGeometry(QRectF(QPointF(0, 0), size));
    chart_->layout()->activate();
    // Ticks and point labels for the picture's plot, then its layout.
    Sync();
    chart_->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    pending_ = false;
}

void ChartScene::Restore() {
    chart_->setGeometry(shownGeometry_);
    chart_->layout()->activate();
    Schedule();
}

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    canvas_ = new ChartCanvas(this);
    canvas_->panningEnabled = [this] { return model_.panning; };
    canvas_->panPixels = [this](double pixels) {
        const double width = scene_ ? scene_->Chart().plotArea().width() : 0;
        if (width <= 0)
            return;
        const auto [low, high] = BottomSpan(model_);
        PanBottom(pixels * (high - low) / width);
    };
    canvas_->panStep = [this](int direction) {
        const auto [low, high] = BottomSpan(model_);
        PanBottom(direction * (high - low) * kKeyPanShare);
    };
    canvas_->doubleClicked = [this] { emit doubleClicked(); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);
    setFocusProxy(canvas_);
}

ChartWidget::~ChartWidget() = default;

ChartScene& ChartWidget::Scene() const {
    if (!scene_)
        scene_ = std::make_unique<ChartScene>(const_cast<ChartWidget&>(*this), model_, *canvas_);
    return *scene_;
}

void ChartWidget::Changed() {
    if (scene_)
        scene_->Schedule();
}

void ChartWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Scene().SyncNow();
}

void ChartWidget::SetTitle(const QString& title) {
    model_.title = title;
    Changed();
}

void ChartWidget::Clear() {
    model_.series.clear();
    model_.beforeZoom.reset();
    model_.axis(Axis::Left).range = {};
    model_.axis(Axis::Bottom).range = {};
    Changed();
}

int ChartWidget::AddSeries(const QString& title, SeriesStyle style, const QVector<QPointF>& points,
                           const QStringList& labels) {
    const std::size_t index = model_.series.size();
    ChartSeriesModel series;
    series.title = title;
    series.style = style;
    series.points = points;
    series.outline = Outline(style, points);
    series.labels = labels;
    series.color = PaletteColor(index);
    series.revision = model_.nextRevision++;
    model_.series.push_back(std::move(series));
    Changed();
    return static_cast<int>(index);
}

void ChartWidget::AppendPoint(int index, const QPointF& point) {
    if (index < 0 || index >= SeriesCount())
        return;
    ChartSeriesModel& series = model_.series[static_cast<std::size_t>(index)];
    const bool corner = series.style != SeriesStyle::Line && !series.points.isEmpty();
    if (corner)
        series.outline.append(QPointF(point.x(), series.points.back().y()));
    series.points.append(point);
    series.outline.append(point);
    if (scene_)
        scene_->Appended(index, point, corner);
    Changed();
}

void ChartWidget::SetSeriesColor(int index, const QColor& color) {
    if (index < 0 || index >= SeriesCount())
        return;
    model_.series[static_cast<std::size_t>(index)].color = color;
    Changed();
}

void ChartWidget::SetSeriesVisible(int index, bool visible) {
    if (index < 0 || index >= SeriesCount())
        return;
    model_.series[static_cast<std::size_t>(index)].visible = visible;
    Changed();
}

void ChartWidget::SetPointLabelsVisible(int index, bool visible) {
    if (index < 0 || index >= SeriesCount())
        return;
    model_.series[static_cast<std::size_t>(index)].pointLabels = visible;
    Changed();
}

void ChartWidget::SetLegendVisible(bool visible) {
    model_.legendVisible = visible;
    Changed();
}

std::pair<double, double> ChartWidget::Range(Axis axis) const {
    switch (axis) {
    case Axis::Bottom:
        return BottomSpan(model_);
    case Axis::Left:
        return LeftSpan(model_);
    case Axis::Right:
        break;
    }
    const ChartRange& right = model_.axis(Axis::Right).range;
    return {right.minimum, right.maximum};
}

ChartState ChartWidget::State() const {
    ChartState state;
    state.title = model_.title;
    for (const ChartSeriesModel& series : model_.series) {
        QColor color = series.color;
        color.setAlpha(255);
        state.series.push_back(
            {series.title, series.points, color, series.visible, series.pointLabels});
    }
    state.leftTitleVisible = model_.axis(Axis::Left).titleVisible;
    state.legendVisible = model_.legendVisible;
    state.depth = model_.depth;
    state.bottomLabelsVisible = model_.bottomLabels;
    if (scene_) {
        scene_->SyncNow();
        state.bottomLabels = scene_->Axes().BottomLabels();
        state.plotArea = scene_->Chart().mapRectToScene(scene_->Chart().plotArea());
    }
    return state;
}

} // namespace kovl
