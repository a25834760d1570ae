/*
 * Fills a fleet table in two background stages: one future finds the files below a folder, a
 * second maps each file to a row, and QFutureWatcher signals bring the results back to the GUI
 * thread. Start launches the search, FilesFound takes its result and launches the reading, and
 * RunFinished closes the run. The view sits on a sorting proxy, so its row numbers have to be
 * mapped back to the model before a row is opened or saved. Stop has to run before a new start and
 * before destruction, because the handlers work on members that belong to the current run.
 */
#include "workstation/dialogs/fleet_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

#include "model/atomic_file.h"
#include "model/bytes.h"
#include "model/file_type.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "reports/fleet_table.h"
#include "workstation/dialogs/fleet_table_model.h"

namespace kovl {
namespace {

const QString kFolderTitle = QStringLiteral("Выбор папки с файлами данных регистраторов");
const QString kSaveTitle = QStringLiteral("Сохранение сводки по парку");
const QString kSaveFilter = QStringLiteral("Таблица CSV (*.csv);;Страница HTML (*.html)");

} // namespace

FleetDialog::FleetDialog(LocaleFormat locale, QWidget* parent)
    : QDialog(parent), locale_(std::move(locale)) {
    setObjectName(QStringLiteral("FleetDialog"));
    setWindowTitle(QStringLiteral("Сводка по парку"));
    setModal(false);

    folderField_ = new QLineEdit;
    folderField_->setObjectName(QStringLiteral("eFleetFolder"));
    folderField_->setReadOnly(true);
    auto* folderLabel = new QLabel(QStringLiteral("&Папка:"));
    folderLabel->setBuddy(folderField_);
    auto* choose = new QPushButton(QStringLiteral("&Выбрать папку…"));
    choose->setObjectName(QStringLiteral("bbFleetFolder"));
    connect(choose, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderField_, 1);
    folderRow->addWidget(choose);

    model_ = new FleetTableModel(locale_, this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(FleetTableModel::SortRole);
    // Texts compare by the locale's collation instead of by code point; columns that give a double
    // under SortRole still compare as numbers.
    proxy_->setSortLocaleAware(true);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("lvFleet"));
    table_->setAccessibleName(QStringLiteral("Сводка по парку"));
    table_->setModel(proxy_);
    // Until a column is chosen the table keeps the summary's own order.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator, so the indicator must already be
    // at -1 here; the proxy then passes the rows on in the model's order.
    table_->setSortingEnabled(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Columns sized once by their captions, not measured over every row.
    const QFontMetrics metrics = table_->horizontalHeader()->fontMetrics();
    for (int c = 0; c < FleetTableModel::kColumnCount; ++c) {
        int widest = 0;
        // headerData may break a long caption in two, so the width needed is that of the longer
        // line, not of the whole caption.
        for (const QString& line : model_->headerData(c, Qt::Horizontal).toString().split('\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        table_->setColumnWidth(c, std::max(60, widest + 24));
    }
    const QFontMetrics cells = table_->fontMetrics();
    // Replaces the caption width of a column by that of a sample cell; the samples are measured
    // and not shown.
    const auto fit = [this, &cells](int column, const QString& sample) {
        table_->setColumnWidth(column, cells.horizontalAdvance(sample) + 12);
    };
    fit(0, QStringLiteral("north/crane-0000.bbu"));
    fit(3, QStringLiteral("ООО «Механизация-3», г. Тюмень"));
    fit(5, QStringLiteral("00.00.0000  00:00"));
    fit(14, QStringLiteral("ресурс близок к исчерпанию"));
    table_->horizontalHeader()->setStretchLastSection(true);
    // What needs attention stands next to the file: the crane's years left and used share, the
    // most worn element and its state, then the passport. The files keep the summary's order.
    const int attention[] = {11, 10, 12, 13, 14};
    // Only the visual places change, the logical column numbers used by the model stay. The visual
    // index is asked anew on each pass because earlier moves shift the columns between: once
    // column 11 stands at place 1, column 10 has gone from place 10 to place 11.
    for (int i = 0; i < int(std::size(attention)); ++i)
        table_->horizontalHeader()->moveSection(
            table_->horizontalHeader()->visualIndex(attention[i]), 1 + i);
    connect(table_, &QTableView::activated, this, &FleetDialog::OpenRow);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("pbFleet"));
    // The label beside the bar gives the count, so the bar carries no percentage of its own.
    progress_->setTextVisible(false);
    progressText_ = new QLabel;
    progressText_->setObjectName(QStringLiteral("lFleetProgress"));
    progressText_->setBuddy(progress_);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progressText_);
    progressRow->addWidget(progress_, 1);

    auto* buttons = new QDialogButtonBox;
    // A button with ActionRole leaves the dialog open; the one with RejectRole raises rejected,
    // which closes it.
    open_ = buttons->addButton(QStringLiteral("&Открыть"), QDialogButtonBox::ActionRole);
    open_->setObjectName(QStringLiteral("bbFleetOpen"));
    connect(open_, &QPushButton::clicked, this, [this] { OpenRow(table_->currentIndex()); });
    save_ = buttons->addButton(QStringLiteral("&Сохранить"), QDialogButtonBox::ActionRole);
    save_->setObjectName(QStringLiteral("bbFleetSave"));
    connect(save_, &QPushButton::clicked, this, &FleetDialog::SaveClicked);
    QPushButton* close =
        buttons->addButton(QStringLiteral("&Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("bbFleetClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QPushButton* button : {open_, save_, close})
        button->setAutoDefault(false);
    // Stays off until RunFinished sees at least one row in the model.
    save_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(table_, 1);
    layout->addLayout(progressRow);
    layout->addWidget(buttons);
    setTabOrder(choose, table_);
    setTabOrder(table_, open_);
    setTabOrder(open_, save_);
    setTabOrder(save_, close);
    resize(1200, 560);
}

FleetDialog::~FleetDialog() {
    // Ends the run while the members its handlers use still exist. As child objects the watchers
    // would be deleted only by the QObject base, after those members are gone. Destruction can
    // therefore wait for files still being read.
    Stop();
}

// Tells the state of the worker futures, not of their handlers: it can be false while a finished
// event still waits in the event loop. The end of a whole run is told by the dialog's own finished
// signal.
bool FleetDialog::running() const {
    return (finding_ && finding_->isRunning()) || (reading_ && reading_->isRunning());
}

void FleetDialog::Stop() {
    // The files being read are finished; no new one is started.
    for (QFutureWatcherBase* watcher :
         std::initializer_list<QFutureWatcherBase*>{finding_, reading_}) {
        if (!watcher)
            continue;
        // This stops mapped from taking further files, but a search begun with QtConcurrent::run
        // cannot be interrupted, so the next line waits it out on the calling thread.
        watcher->cancel();
        watcher->waitForFinished();
        // Results arrive as events posted to the watcher, and deleting an object discards its
        // pending events; that is why it is deleted at once and not with deleteLater.
        delete watcher;
    }
    finding_ = nullptr;
    reading_ = nullptr;
}

// True means that a run was started, not that it found anything. Without a choice the present run
// and table stay as they are.
bool FleetDialog::ChooseFolder() {
    const QString from = folder_.isEmpty() ? startFolder_ : folder_;
    const std::optional<QString> chosen = CurrentPrompt().AskFolder(this, kFolderTitle, from);
    if (!chosen)
        return false;
    Start(*chosen);
    return true;
}

void FleetDialog::Start(const QString& folder) {
    // Has to come before the table is cleared for good: a row of the old folder delivered later
    // would land in the new table.
    Stop();
    folder_ = folder;
    folderField_->setText(QDir::toNativeSeparators(folder));
    model_->Clear();
    inputs_.clear();
    save_->setEnabled(false);
    progress_->setRange(0, 0); // busy until the files are counted
    progressText_->setText(QStringLiteral("Поиск файлов данных…"));
    const std::vector<std::string> paths = {Utf8(QDir::cleanPath(folder))};
    finding_ = new QFutureWatcher<Found>(this);
    // Connected before setFuture, so that a search that ends at once is still reported.
    connect(finding_, &QFutureWatcherBase::finished, this, &FleetDialog::FilesFound);
    // The worker owns a copy of the path and touches no member of the dialog.
    finding_->setFuture(QtConcurrent::run([paths] {
        Outcome<std::vector<FleetInput>> found = FindFleetFiles(paths);
        // An empty refusal marks success; the list alone could not, since a successful search may
        // find nothing.
        return found ? Found{std::move(found.value()), {}} : Found{{}, found.message()};
    }));
}

// The step between the two stages. A refusal or an empty list ends the run here and emits
// finished; otherwise the reading starts and RunFinished emits it.
void FleetDialog::FilesFound() {
    Found found = finding_->result();
    if (!found.refusal.empty()) {
        progress_->setRange(0, 1);
        progressText_->setText(Q(found.refusal));
        ShowFailure(this, Q(found.refusal));
        emit finished();
        return;
    }
    inputs_ = std::move(found.inputs);
    // The table names each file below the chosen folder; its tooltip and the files saved keep
    // the same name.
    const std::filesystem::path root = ToPath(QDir::cleanPath(folder_));
    for (FleetInput& input : inputs_) {
        // Worked out from the path texts without touching the disk: below /data, the file
        // /data/north/crane-0001.bbu becomes north/crane-0001.bbu. Where no relative path exists
        // the result is empty and the input keeps the name it came with.
        const std::filesystem::path below = input.path.lexically_relative(root);
        if (!below.empty())
            input.file = below.string();
    }
    progress_->setRange(0, static_cast<int>(inputs_.size()));
    progress_->setValue(0);
    if (inputs_.empty()) {
        progressText_->setText(QStringLiteral("В папке нет файлов данных (*.bbu)."));
        emit finished();
        return;
    }
    ShowProgress();
    reading_ = new QFutureWatcher<FleetRow>(this);
    // Files may finish in another order than they were found; Insert looks up the place of each
    // row, so index serves only to fetch the result.
    connect(reading_, &QFutureWatcherBase::resultReadyAt, this, [this](int index) {
        model_->Insert(reading_->resultAt(index));
        ShowProgress();
    });
    connect(reading_, &QFutureWatcherBase::finished, this, &FleetDialog::RunFinished);
    // ReadFleetRow runs on pool threads and must stay away from widgets and from this dialog; the
    // rows cross over through the signals connected above.
    reading_->setFuture(QtConcurrent::mapped(inputs_, ReadFleetRow));
}

void FleetDialog::ShowProgress() {
    // The count is taken from the model itself, so bar, text and table agree; refused files have
    // rows too and count as done.
    const auto done = model_->rows().size();
    progress_->setValue(static_cast<int>(done));
    progressText_->setText(QStringLiteral("%1 из %2 файлов").arg(done).arg(inputs_.size()));
}

void FleetDialog::RunFinished() {
    ShowProgress();
    const std::size_t read = ReadRowCount(model_->rows());
    progressText_->setText(QStringLiteral("%1 из %2 файлов, прочитано %3")
                               .arg(model_->rows().size())
                               .arg(inputs_.size())
                               .arg(read));
    // Rows of refused files are enough to allow saving.
    save_->setEnabled(!model_->rows().empty());
    emit finished();
}

void FleetDialog::OpenRow(const QModelIndex& index) {
    // The button passes the table's current index, which is invalid while no row is current.
    if (!index.isValid())
        return;
    // The index belongs to the proxy: after a sort its row 0 may be row 7 of the model.
    const FleetRow& row = model_->row(proxy_->mapToSource(index).row());
    if (row.error) {
        ShowFailure(this, Q(*row.error));
        return;
    }
    emit openRequested(FromPath(row.path));
}

std::vector<FleetRow> FleetDialog::ShownRows() const {
    std::vector<FleetRow> rows;
    rows.reserve(static_cast<std::size_t>(proxy_->rowCount()));
    // Walking the proxy and not the model gives the order on screen, including a sort by column.
    for (int r = 0; r < proxy_->rowCount(); ++r)
        rows.push_back(model_->row(proxy_->mapToSource(proxy_->index(r, 0)).row()));
    return rows;
}

Status FleetDialog::SaveTo(const QString& path) const {
    const std::filesystem::path target = ToPath(path);
    // The name decides the format, not the filter picked in the prompt: summary.htm becomes a
    // page, summary.txt becomes CSV.
    const bool html = HasFileExtension(target, ".html") || HasFileExtension(target, ".htm");
    const std::vector<FleetRow> rows = ShownRows();
    // The files carry the numbers as a Russian spreadsheet reads them, as kovl-cli writes them.
    const std::string text = html ? FleetHtml(rows) : FleetCsv(rows);
    return WriteFileAtomically(target, TextBytes(text));
}

void FleetDialog::SaveClicked() {
    const std::optional<QString> target =
        CurrentPrompt().AskSaveFile(this, kSaveTitle, folder_, QStringLiteral("Сводка по парку"),
                                    kSaveFilter, QStringLiteral("csv"));
    if (!target)
        return;
    // A successful save is silent; a failed one is told with its message.
    if (const Status saved = SaveTo(*target); !saved)
        ShowFailure(this, Q(saved.message()));
}

} // namespace kovl
