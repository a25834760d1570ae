/*
 * Shows how much of the design resource the crane's elements have used, as six facts, a table and
 * a bar chart. The constructor builds the widgets once. After that the session's results signal
 * drives Refresh, which either clears the page or passes a new assessment to Show, and Show fills
 * the facts and the table before calling FillChart. StateColor serves both table and chart, so an
 * element's state has the same hue in each.
 */
#include "workstation/pages/resource_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "analysis/resource_texts.h"
#include "qtui/chart_widget.h"
#include "qtui/text_conversion.h"
#include "workstation/session_model.h"

namespace kovl {
namespace {

// Bars stand on whole numbers 1..9, 0.7 wide.
constexpr double kBarHalfWidth = 0.35;
// Darker shades of the colours StateColor gives the near and exhausted states, so a limit line
// stays distinct from a bar of its own state.
const QColor kNearLineColor(0xe0, 0x8a, 0x00);
const QColor kExhaustedLineColor(0xc6, 0x28, 0x28);

QString Note() {
    return Q(std::string(kResourceAssumptionText) + " " + kResourceComparisonText);
}

} // namespace

// The state is compared by its display text, so the texts must come from the same constants.
// Anything else, an empty string included, gets grey.
QColor ResourcePage::StateColor(const std::string& state) {
    if (state == kResourceWithinText)
        return QColor(0x43, 0xa0, 0x47);
    if (state == kResourceNearText)
        return QColor(0xf5, 0xa6, 0x23);
    if (state == kResourceExhaustedText)
        return QColor(0xd3, 0x2f, 0x2f);
    return QColor(0x9e, 0x9e, 0x9e);
}

ResourcePage::ResourcePage(SessionModel& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("tsResource"));

    auto* factsGroup = new QGroupBox(QStringLiteral(" Исходные данные "));
    factsGroup->setObjectName(QStringLiteral("gbResourceFacts"));
    auto* grid = new QGridLayout(factsGroup);
    const struct {
        const char* name;
        QString label;
    } facts[] = {
        {"eResDateCheck", QStringLiteral("Дата и время считывания")},
        {"eResInstalled", QStringLiteral("Дата установки РП на кран")},
        {"eResCommissioned", QStringLiteral("Дата ввода крана в эксплуатацию")},
        {"eResRecordedYears", QStringLiteral("Период регистрации, лет")},
        {"eResUnrecordedYears", QStringLiteral("Период работы до установки РП, лет")},
        {"eResServiceLife", QStringLiteral("Нормативный срок службы крана (РП), лет")},
    };
    // facts[i] belongs to facts_[i], and Show fills the fields by the same index, so a new or
    // moved fact has to be changed in this list, in Show's list and in the size of facts_.
    for (std::size_t i = 0; i < facts_.size(); ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(facts[i].name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(
            edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000  00:00")) + 16);
        auto* caption = new QLabel(facts[i].label);
        caption->setBuddy(edit);
        // Three facts per column pair: i = 4 gives row 1 and column 2, so its caption stands in
        // column 2 and its field in column 3.
        const int row = static_cast<int>(i % 3), column = static_cast<int>(i / 3) * 2;
        grid->addWidget(caption, row, column);
        grid->addWidget(edit, row, column + 1);
        facts_[i] = edit;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The table gets its size here and Show does not resize it, so an assessment has to fit these
    // rows and columns.
    table_ = new QTableWidget(static_cast<int>(kResourceElementCount),
                              static_cast<int>(kResourceColumnCount));
    table_->setObjectName(QStringLiteral("lvResource"));
    table_->setAccessibleName(QStringLiteral("Использование расчётного ресурса"));
    QStringList captions;
    for (const std::string_view caption : kResourceColumnCaptions)
        captions << Q(caption);
    table_->setHorizontalHeaderLabels(captions);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Room for the header and all the rows, so the table need not scroll vertically. It uses the
    // row height set above and must stay after it.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             static_cast<int>(kResourceElementCount) *
                                 table_->verticalHeader()->defaultSectionSize() +
                             4);

    chart_ = new ChartWidget;
    chart_->setObjectName(QStringLiteral("ChartResource"));
    chart_->SetTitle(QStringLiteral("Использование расчётного ресурса"));
    chart_->SetAxisTitle(ChartWidget::Axis::Bottom, QString());
    chart_->SetAxisTitle(ChartWidget::Axis::Left, QStringLiteral("Использовано, %"));
    chart_->setAccessibleName(QStringLiteral("График использования расчётного ресурса"));
    chart_->Set3D(false);
    chart_->SetLegendVisible(false);
    // One tick per whole number, which is where the bars stand and their names belong.
    chart_->SetTickBase(ChartWidget::Axis::Bottom, 1);
    // Low enough that the page fits a laptop screen beside the table of nine rows.
    chart_->setMinimumHeight(200);

    auto* lines = new QLabel(
        QStringLiteral("Столбцы — использовано ресурса, %, в цвете состояния; линии 80 % и "
                       "100 % — границы состояний «%1» и «%2».")
            .arg(Q(kResourceNearText), Q(kResourceExhaustedText)));
    lines->setObjectName(QStringLiteral("lResourceLegend"));
    lines->setWordWrap(true);
    note_ = new QLabel(Note());
    note_->setObjectName(QStringLiteral("lResourceNote"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* chartBox = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(chart_, 1);
    chartLayout->addWidget(lines);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("ResourceSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(table_);
    splitter->addWidget(chartBox);
    // Extra height goes to the chart; the table keeps its own, since more would add nothing but
    // blank space under its last row.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(factsGroup);
    layout->addWidget(splitter, 1);
    layout->addWidget(note_);
    connect(&session_, &SessionModel::resultsChanged, this, &ResourcePage::Refresh);
    Clear();
}

void ResourcePage::Refresh() {
    if (!session_.valid())
        return Clear();
    Show(AssessSessionResource(session_.session()));
}

void ResourcePage::Clear() {
    for (QLineEdit* edit : facts_)
        edit->clear();
    // Removes the cells but keeps the headers and the row count, which Show depends on.
    table_->clearContents();
    chart_->Clear();
    // The same range FillChart arrives at when no bar passes the 100 % line: 100 * 1.1 = 110.
    chart_->SetRange(ChartWidget::Axis::Left, 0, 110);
}

void ResourcePage::Show(const ResourceAssessment& a) {
    const LocaleFormat& locale = session_.locale();
    const ResourceFactTexts facts = ResourceFacts(a, locale);
    // The order must match the fact list in the constructor. The pointers refer to the local
    // `facts`, which lives until the end of this method.
    const std::array<const std::string*, 6> texts = {&facts.dateOfReading,   &facts.installed,
                                                     &facts.commissioned,    &facts.recordedYears,
                                                     &facts.unrecordedYears, &facts.serviceLife};
    for (std::size_t i = 0; i < facts_.size(); ++i)
        facts_[i]->setText(Q(*texts[i]));

    for (std::size_t r = 0; r < a.elements.size(); ++r) {
        const ResourceElement& element = a.elements[r];
        const auto cells = ResourceRowTexts(element, locale);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(Q(cells[c]));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            if (c + 1 == cells.size()) {
                QColor background = StateColor(element.state);
                // About a third of full opacity (90 of 255), which keeps the text readable on the
                // tint.
                background.setAlpha(90);
                item->setBackground(background);
            }
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // readings do not pile up cells.
            table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    FillChart(a);
}

void ResourcePage::FillChart(const ResourceAssessment& a) {
    chart_->Clear();
    // The line at 80 % carries the names the bottom axis shows under the bars.
    QVector<QPointF> near{QPointF(0.4, kResourceNearPercent)};
    QVector<QPointF> exhausted{QPointF(0.4, kResourceExhaustedPercent)};
    // Names are matched to the points of the 80 % line, so there must be one for each. The two end
    // points, which merely extend the line past the bars, get empty names: nine elements make
    // eleven points and eleven names.
    QStringList names{QString()};
    for (std::size_t e = 0; e < a.elements.size(); ++e) {
        near.append(QPointF(static_cast<double>(e + 1), kResourceNearPercent));
        names << Q(a.elements[e].name);
    }
    // With nine elements this is 9.6. The last bar ends at 9.35 and the first begins at 0.65, so
    // the margin is 0.25 on both sides, the left edge being 0.4.
    const double right = static_cast<double>(a.elements.size()) + 0.6;
    near.append(QPointF(right, kResourceNearPercent));
    names << QString();
    exhausted.append(QPointF(right, kResourceExhaustedPercent));

    // Starting from the upper limit keeps both lines in view when the bars are low. A bar of 140 %
    // raises the axis to 154.
    double highest = kResourceExhaustedPercent;
    for (std::size_t e = 0; e < a.elements.size(); ++e) {
        const ResourceElement& element = a.elements[e];
        // An element without a value is drawn at zero, and a negative value is raised to zero.
        const double used = std::max(0.0, element.usedPercent.value_or(0));
        highest = std::max(highest, used);
        const double x = static_cast<double>(e + 1);
        // Two points of equal height make one flat bar: element 3 spans 2.65 to 3.35. Each element
        // is a series of its own because the colour is set per series.
        const int bar =
            chart_->AddSeries(Q(element.name), ChartWidget::SeriesStyle::StairArea,
                              {QPointF(x - kBarHalfWidth, used), QPointF(x + kBarHalfWidth, used)});
        chart_->SetSeriesColor(bar, StateColor(element.state));
    }
    const int nearLine =
        chart_->AddSeries(QStringLiteral("80 %"), ChartWidget::SeriesStyle::Line, near, names);
    chart_->SetSeriesColor(nearLine, kNearLineColor);
    const int exhaustedLine =
        chart_->AddSeries(QStringLiteral("100 %"), ChartWidget::SeriesStyle::Line, exhausted);
    chart_->SetSeriesColor(exhaustedLine, kExhaustedLineColor);
    chart_->SetRange(ChartWidget::Axis::Bottom, 0.4, right);
    chart_->SetBottomLabelsVisible(true);
    chart_->SetRange(ChartWidget::Axis::Left, 0, highest * 1.1);
    chart_->SetLegendVisible(false);
}

} // namespace kovl
