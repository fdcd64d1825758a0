/*
 * Leads a CSV file through an import: it is read, its columns are mapped to item fields, its cells
 * are previewed and edited, and the rows go to the import service. The wizard owns the rows,
 * mapping, options, messages and drawn codes that the preview model shows. A change to any of
 * these inputs has to pass through revalidate() before the model is refreshed, or cells would show
 * stale messages. render() derives the state of the widgets from the members, so handlers change
 * members and then call it. The import started by save() runs on after the panel is closed.
 */
#include "screens/items/item_import_wizard.h"

#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "screens/items/grid_cell_delegate.h"
#include "screens/items/items_support.h"
#include "screens/items/item_grid_screen_parts.h"
#include "composition/service_locator.h"
#include "services/item_import/item_import_service.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "utils/file_download_helper.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/right_side_modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace itemimport;

namespace {

// The values are stack indexes and must match the order in which the constructor adds the pages to
// m_body.
enum Page { pickPage, errorPage, editorPage };

bool isNumberField(Field f)
{
    switch (f) {
    case Field::sellingPrice:
    case Field::purchasePrice:
    case Field::discount:
    case Field::conversionRate:
    case Field::openingStock:
    case Field::minStock:
    case Field::asPricePerUnit:
        return true;
    default:
        return false;
    }
}

// 10,010 in Indian grouping (1,00,000).
QString indianCount(int n)
{
    return QLocale(QLocale::English, QLocale::India).toString(n);
}

QString rateChoice(double rate)
{
    // Fifteen significant digits drop trailing zeros and binary noise: 18.0 gives "18" and 0.1 +
    // 0.2 gives "0.3". Equal rates thus become equal texts, which removeDuplicates() relies on.
    return QString::number(rate, 'g', 15);
}

} // namespace

// Takes the job by value and touches no widget of the wizard, because it goes on after save() has
// closed the panel.
QCoro::Task<void> runImportAndReport(ImportJob job)
{
    // The service is held until the import ends.
    const std::shared_ptr<ItemImportService> service = getIt().get<ItemImportService>();
    auto task = service->runImport(std::move(job));
    const ImportOutcome outcome = co_await std::move(task);
    if (outcome.isError())
        CommonSnackbar::showError(outcome.message());
    else
        CommonSnackbar::showSuccess(outcome.message());
}

// --- cell editors -----------------------------------------------------------------------------

gridcells::CellEditor ItemImportWizard::cellEditor(const QModelIndex& index) const
{
    gridcells::CellEditor cell;
    const auto field = ItemImportPreviewModel::fieldOf(m_mapping, ItemImportPreviewModel::fileColumn(index.column()));
    if (!field)
        return cell;
    // Pick lists for the fields with fixed choices or lookups, each also taking a typed text (a
    // new category or unit is allowed); a number field for amounts; free text otherwise.
    QStringList choices;
    if (field == Field::itemType) {
        // The picked word is put into the cell as if it had come from the file, so it is plain
        // text for validateRows() and not a translated label.
        choices = {QStringLiteral("Product"), QStringLiteral("Service")};
    } else if (field == Field::discountType) {
        choices = {QStringLiteral("Fixed"), QStringLiteral("Percentage")};
    } else if (field == Field::taxRate) {
        for (const auto& g : m_lookups.taxGroups())
            choices << rateChoice(g.rate);
        // Several tax groups can share a rate; two at 18 would otherwise list "18" twice.
        choices.removeDuplicates();
    } else if (field == Field::category) {
        for (const auto& c : m_lookups.categories())
            choices << c.name;
    } else if (field == Field::unit || field == Field::secondaryUnit) {
        // A unit "Kilogram" with the short name "kg" is offered as "Kilogram (kg)".
        for (const auto& u : m_lookups.units())
            choices << (u.shortName.isEmpty() ? u.name : QStringLiteral("%1 (%2)").arg(u.name, u.shortName));
    }
    // Category and units stay combo boxes even when their lookups are empty, so a new name can
    // still be typed. A tax rate without any tax group fails this test, and as it is no number
    // field either it keeps the default editor.
    if (!choices.isEmpty() || field == Field::category || field == Field::unit || field == Field::secondaryUnit) {
        cell.kind = gridcells::EditorKind::comboText;
        // The empty first entry lets the user blank the cell.
        cell.choices.emplace_back(QString(), QString());
        for (const QString& c : choices)
            cell.choices.emplace_back(c, c);
    } else if (isNumberField(*field)) {
        cell.kind = gridcells::EditorKind::number;
        // Up to 12 digits, then optionally a point and up to 4 decimals: "1250.5" and ".5" match,
        // "-3" and "1,000" do not. Every part may be missing, so half-typed text such as "12." is
        // accepted too.
        cell.pattern = QStringLiteral("^[0-9]{0,12}(\\.[0-9]{0,4})?$");
    }
    return cell;
}

void ItemImportWizard::moveOnFrom(int row, int column)
{
    // The next cell that takes a value: along the row, then from the start of the next row; the
    // last cell of the grid stays current.
    const int columns = m_model->columnCount();
    // Only the first row starts behind `column`; the loop step sets c to 0 for the rows after it.
    // From the last column of row 2 the inner loop does nothing and the search goes on at row 3,
    // where the "#" cell is skipped as not editable.
    for (int r = row, c = column + 1; r < m_model->rowCount(); ++r, c = 0) {
        for (; c < columns; ++c) {
            const QModelIndex at = m_model->index(r, c);
            if (!(m_model->flags(at) & Qt::ItemIsEditable))
                continue;
            m_grid->setFocus();
            m_grid->setCurrentIndex(at);
            m_grid->scrollTo(at);
            m_grid->edit(at);
            return;
        }
    }
    m_grid->setFocus();
}

// --- the wizard -------------------------------------------------------------------------------

ItemImportWizard::ItemImportWizard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("itemImportWizard"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#itemImportWizard { background: white; }"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 16, 8);
    bar->addWidget(panelBackButton(this, QStringLiteral("importBackButton")));
    bar->addWidget(invTitle(loc("uploadItemsFromCsv"), 15, QColor(0x1F, 0x29, 0x37), this));
    bar->addStretch(1);
    m_save = invFilledButton(loc("save"), this, AppColors::primaryBlue.name(), 38);
    m_save->setObjectName(QStringLiteral("importSaveButton"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    bar->addWidget(m_save);
    col->addLayout(bar);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(rule);

    m_body = new QStackedWidget(this);
    m_body->addWidget(buildPickPage());
    m_body->addWidget(buildErrorPage());
    m_body->addWidget(buildEditorPage());
    col->addWidget(m_body, 1);

    // The warehouse that receives the opening stock: the default one, else the first.
    const QString company = SessionManager::getCompanyId().value_or(QString());
    // An exception must not leave the constructor, so the wizard still opens when a read fails.
    // The warehouses come first: if only loadLookups() throws, the warehouse is already chosen.
    try {
        fillWarehouseChoices(m_warehouse, company);
        m_warehouseId = m_warehouse->currentData().toString();
        m_lookups = getIt().get<ItemImportService>()->loadLookups(company);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ItemImport] lookups: ") + QString::fromUtf8(e.what()));
    }
    // Connected after the filling, so adding entries does not run the handler; that is why the
    // first id is set by hand above.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { m_warehouseId = m_warehouse->currentData().toString(); });
    render();
}

void ItemImportWizard::loadFile(const QString& path)
{
    // Read into a local first: a refused file only sets m_error, and a file loaded earlier keeps
    // its rows, mapping and codes.
    csvimport::CsvTable table = csvimport::readFile(path);
    if (table.hasError()) {
        m_error = readErrorText(table);
        loggerDavuveZaz().error(QStringLiteral("[ItemImport] file refused: ") + m_error);
        render();
        return;
    }
    m_error.clear();
    m_table = std::move(table);
    m_loaded = true;
    m_rows = m_table.rows;
    // toggleColumn() restores cleared cells from this second copy. m_rows, m_original and m_codes
    // run in parallel by row index, so whatever removes a row has to cut all three.
    m_original = m_table.rows;
    m_mapping = autoMap(m_table.headers);
    // Codes are drawn once per file, free of the stored ones: the code shown is the code stored.
    m_codes = drawItemCodes(m_rows.size(), m_lookups.storedCodes());
    // Has to follow autoMap() and precede render(), which looks up m_mapping by the index of each
    // mapping box.
    buildMappingControls();
    revalidate();
    m_model->refresh();
    fitColumns();
    render();
}

QCoro::Task<void> ItemImportWizard::pickFile()
{
    // The panel can be closed while the file dialog is open. The QPointer is null then, so it has
    // to be tested after the wait before any member is used.
    QPointer<ItemImportWizard> self(this);
    // The picker starts where a downloaded or exported sheet lands, not in the program's folder.
    const QString start = FileDownloadHelper::getDefaultDownloadsDirectory().value_or(QDir::homePath());
    auto dialog = FileDialogs::instance().openFile({loc("itemImportCsvFiles"), {QStringLiteral("csv"), QStringLiteral("txt")}}, start);
    const std::optional<QString> path = co_await std::move(dialog);
    if (!self || !path || path->isEmpty())
        co_return;
    self->loadFile(*path);
}

QCoro::Task<void> ItemImportWizard::downloadSample()
{
    QPointer<ItemImportWizard> self(this);
    const QString name = QStringLiteral("sample_items_import.csv");
    const QString start = FileDownloadHelper::getDefaultDownloadsDirectory().value_or(QDir::homePath());
    auto dialog = FileDialogs::instance().saveFile(name, {loc("itemImportCsvFiles"), {QStringLiteral("csv")}}, start);
    const std::optional<QString> chosen = co_await std::move(dialog);
    // A cancelled dialog or a wizard that is gone by now ends the task with nothing written and no
    // message.
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    const QString path = FileDownloadHelper::resolveSavePath(*chosen, name, {QStringLiteral("csv")});
    try {
        file_writing::writeWhole(path, sampleFileText().toUtf8());
    } catch (const file_writing::CannotWrite& e) {
        loggerDavuveZaz().error(QStringLiteral("The sample import file was not written: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(loc("itemImportSampleFailed"));
        co_return;
    }
    CommonSnackbar::showSuccess(loc("itemImportSampleSaved"));
}

void ItemImportWizard::revalidate()
{
    // All rows are checked again, whatever changed, because messages are looked up by row number
    // and would sit on the wrong rows after a deletion.
    m_messages = validateRows(m_rows, m_mapping, m_lookups, m_options);
    if (m_counts)
        m_counts->setText(locFormat("itemImportCounts", {indianCount(m_messages.errorCount()), indianCount(m_messages.warningCount())}));
}

void ItemImportWizard::fitColumns()
{
    // Each column as wide as its two header lines (file column, item field), the "#" column as
    // wide as the largest row number.
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics fm(bold);
    const QFontMetrics cells(m_grid->font());
    // Measures one past the row count, so 99 rows leave room for "100", plus 32 pixels of padding.
    m_grid->setColumnWidth(0, cells.horizontalAdvance(QString::number(m_rows.size() + 1)) + 32);
    for (int c = 1; c < m_model->columnCount(); ++c) {
        // Widths stay between 150 and 320 pixels. A widest line of 100 makes 128, so 150 is kept;
        // a line of 400 makes 428 and is cut to 320.
        int width = 150;
        for (const QString& line : m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(QLatin1Char('\n')))
            width = std::max(width, fm.horizontalAdvance(line) + 28);
        m_grid->setColumnWidth(c, std::min(width, 320));
    }
}

void ItemImportWizard::setStep(int step)
{
    if (step == 1)
        revalidate();
    m_step = step;
    render();
}

void ItemImportWizard::setMapping(int fileColumn, std::optional<Field> field)
{
    if (fileColumn < 0 || std::size_t(fileColumn) >= m_mapping.size())
        return;
    // A field is fed by one column: a field chosen here leaves the column that held it.
    if (field)
        for (auto& m : m_mapping)
            if (m == field)
                m.reset();
    // Has to come after the loop, which would otherwise clear it again: choosing the field this
    // column already has resets it there and puts it back here. Without a field the loop is
    // skipped and the column simply feeds nothing.
    m_mapping[std::size_t(fileColumn)] = field;
    revalidate();
    m_model->refresh();
    fitColumns();
    render();
}

void ItemImportWizard::setOption(bool autoCode, bool autoCategory)
{
    m_options.autoGenerateCode = autoCode;
    m_options.autoCreateCategory = autoCategory;
    revalidate();
    // A full reset, since the code option also changes which cells can be edited and not only
    // their texts.
    m_model->refresh();
    render();
}

void ItemImportWizard::setCell(int row, int fileColumn, const QString& text)
{
    // The column is tested against this row's own length, because a row can be shorter than the
    // header line.
    if (row < 0 || std::size_t(row) >= m_rows.size() || fileColumn < 0 || fileColumn >= m_rows[std::size_t(row)].size())
        return;
    m_rows[std::size_t(row)][fileColumn] = text;
    revalidate();
    // Unlike a model reset, this keeps the current cell and the selection, so the user can go on
    // editing from the same place.
    m_model->refreshCells();
}

void ItemImportWizard::deleteRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    // The same index goes from all three lists, so each code stays with its row: deleting row 1 of
    // codes A, B, C leaves A and C with their rows.
    m_rows.erase(m_rows.begin() + row);
    m_original.erase(m_original.begin() + row);
    if (std::size_t(row) < m_codes.size())
        m_codes.erase(m_codes.begin() + row);
    revalidate();
    m_model->refresh();
    render();
}

bool ItemImportWizard::columnHasValue(Field field) const
{
    const int c = columnOf(m_mapping, field);
    if (c < 0)
        return false;
    // One filled cell is enough. Blanks alone count as empty for a secondary unit, but as a value
    // for other fields.
    for (const auto& r : m_rows)
        if (c < r.size() && !(field == Field::secondaryUnit ? r[c].trimmed() : r[c]).isEmpty())
            return true;
    return false;
}

void ItemImportWizard::toggleColumn(Field field)
{
    // A unit takes the secondary unit and the conversion rate along, and a secondary unit takes
    // the rate, so no rate is left behind without its units.
    std::vector<Field> touched{field};
    if (field == Field::unit)
        touched = {Field::unit, Field::secondaryUnit, Field::conversionRate};
    else if (field == Field::secondaryUnit)
        touched = {Field::secondaryUnit, Field::conversionRate};
    if (columnOf(m_mapping, field) < 0)
        return;
    // Decided once, before any cell changes, and by the pressed field alone: the columns that go
    // with it are cleared or restored together with it.
    const bool clear = columnHasValue(field);
    for (Field f : touched) {
        const int c = columnOf(m_mapping, f);
        if (c < 0)
            continue;
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (c >= m_rows[r].size())
                continue;
            // A restore brings back the file's text, not later edits: "Box" changed to "Bag" and
            // then cleared returns as "Box".
            m_rows[r][c] = clear ? QString() : (r < m_original.size() ? m_original[r].value(c) : QString());
        }
    }
    revalidate();
    m_model->refreshCells();
    render();
}

void ItemImportWizard::goToPreview()
{
    if (m_validating)
        return;
    m_validating = true;
    render();
    // A short pause with "..." on the button, so the press is seen before the checks run.
    QPointer<ItemImportWizard> self(this);
    // Going back to the event loop lets the button repaint before setStep(1) checks the rows. With
    // `this` as context, the timer does not fire once the wizard is destroyed.
    QTimer::singleShot(50, this, [self] {
        if (!self)
            return;
        self->m_validating = false;
        self->setStep(1);
    });
}

bool ItemImportWizard::save()
{
    // A second press while the panel goes would store the rows twice.
    if (m_saving)
        return false;
    // An empty text means that nothing stands in the way; any other is shown to the user and the
    // wizard stays open.
    const QString blocker = saveBlocker(m_loaded, m_rows.size(), m_warehouseId, m_mapping, m_messages);
    if (!blocker.isEmpty()) {
        CommonSnackbar::showError(blocker);
        return false;
    }
    ImportJob job;
    job.rows = m_rows;
    job.mapping = m_mapping;
    job.warehouseId = m_warehouseId;
    job.options = m_options;
    job.shownCodes = m_codes;
    // Set only after the blocker test, so a refused save can be tried again.
    m_saving = true;
    m_save->setEnabled(false);
    CommonSnackbar::showInfo(locFormat("itemImportSaving", {indianCount(int(m_rows.size()))}));
    // The task starts at once and is not awaited. QCoro keeps it running after the returned object
    // is gone, so the panel can close while the rows are being stored, and the outcome is reported
    // by the task itself.
    runImportAndReport(std::move(job));
    closeRightSideModal(this, true);
    return true;
}

void ItemImportWizard::render()
{
    // An error goes before a loaded file: while m_error is set, the error page covers the data of
    // an earlier file.
    m_body->setCurrentIndex(!m_error.isEmpty() ? errorPage : m_loaded ? editorPage : pickPage);
    m_errorMessage->setText(m_error);
    m_save->setVisible(m_loaded && !m_rows.empty());
    if (!m_loaded)
        return;
    m_fileName->setText(m_table.fileName);
    // Indian grouping: 1,00,000.
    m_rowBadge->setText(QStringLiteral("%1 %2").arg(QLocale(QLocale::English, QLocale::India).toString(qlonglong(m_rows.size())), loc("rows")));
    for (std::size_t c = 0; c < m_mappingBoxes.size(); ++c) {
        QComboBox* box = m_mappingBoxes[c];
        const auto own = m_mapping[c];
        // Entry 0 stands for "no field" and is always selectable, so the loop starts at 1.
        for (int i = 1; i < box->count(); ++i) {
            const auto f = fieldFromKey(box->itemData(i).toString());
            // If column 2 holds the category, that entry is disabled in the other boxes but stays
            // enabled in box 2, whose own choice it is.
            const bool heldElsewhere = f && f != own && columnOf(m_mapping, *f) >= 0;
            const bool generated = f == Field::serialNo && m_options.autoGenerateCode;
            auto* model = qobject_cast<QStandardItemModel*>(box->model());
            // While codes are generated, the code field cannot be newly chosen; a column that
            // already has it keeps its entry enabled.
            if (model && model->item(i))
                model->item(i)->setEnabled(!(heldElsewhere || (generated && own != Field::serialNo)));
            if (f == Field::serialNo)
                box->setItemText(i, fieldLabel(Field::serialNo) + (generated ? QStringLiteral("  (%1)").arg(loc("itemImportAutoCode")) : QString()));
        }
        box->setCurrentIndex(own ? box->findData(fieldKey(*own)) : 0);
    }
    m_steps->setCurrentIndex(m_step);
    for (int i = 0; i < 2; ++i) {
        const QString label = i == 0 ? loc("fieldMapping") : loc("previewData");
        // In step 1 the first label reads "✓" and the second "2"; in step 0 they read "1" and "2".
        const bool done = i < m_step;
        m_stepLabels[i]->setText(QStringLiteral("%1  %2").arg(done ? QStringLiteral("✓") : QString::number(i + 1), label));
        m_stepLabels[i]->setStyleSheet(i == m_step ? QStringLiteral("color: #1F2937; font-weight: 600;")
                                                   : QStringLiteral("color: #6B7280;"));
    }
    m_back->setVisible(m_step == 1);
    m_next->setVisible(m_step == 0);
    m_next->setEnabled(!m_validating);
    m_next->setText(m_validating ? QStringLiteral("...") : loc("next"));
    for (const auto& [field, toggle] : m_columnToggles) {
        toggle->setVisible(columnOf(m_mapping, field) >= 0);
        // The same test as in toggleColumn(), so the button's text names what a press will do:
        // deselect while a cell has a value, select once the column is empty.
        const bool any = columnHasValue(field);
        const char* key = field == Field::category ? (any ? "itemImportDeselectCategories" : "itemImportSelectCategories")
            : field == Field::unit                 ? (any ? "itemImportDeselectUnits" : "itemImportSelectUnits")
                                                   : (any ? "itemImportDeselectSecondaryUnits" : "itemImportSelectSecondaryUnits");
        toggle->setText(loc(key));
        toggle->setToolTip(loc(key));
    }
    m_counts->setText(locFormat("itemImportCounts", {indianCount(m_messages.errorCount()), indianCount(m_messages.warningCount())}));
}

bool ItemImportWizard::eventFilter(QObject* watched, QEvent* event)
{
    // Delete removes the current row (while a cell is edited its editor has the keys).
    if (watched == m_grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && m_grid->currentIndex().isValid()) {
        deleteRow(m_grid->currentIndex().row());
        // True ends the key press here, so the grid does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
