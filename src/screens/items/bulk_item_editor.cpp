/*
 * Builds a side panel in which new items are typed into a table, one per row, and passes the
 * filled rows to a bulk import. The rows live as string lists in m_rows; the model reads them, and
 * the delegate asks cellEditor how to edit a cell and moveOnFrom where to go next. The methods
 * that change rows or switches follow one order: change the data, run revalidate, tell the model,
 * then render. Messages are kept per checked row, so error and warning go through m_checkedIndex,
 * which is valid only after revalidate. save runs the checks once more, starts the import and
 * closes the panel.
 */
#include "screens/items/bulk_item_editor.h"

#include "generated/app_localizations.h"
#include "screens/items/grid_cell_delegate.h"
#include "screens/items/item_import_wizard.h"
#include "screens/items/items_support.h"
#include "screens/items/item_grid_screen_parts.h"
#include "composition/service_locator.h"
#include "services/item_import/item_import_service.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/right_side_modal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using itemimport::Field;
using namespace bulkedit;

namespace {

// Shared by the grid and the delete column; with different heights the buttons would drift away
// from their rows.
constexpr int kRowHeight = 40;

// These kinds offer a fixed pick list, and a single click opens it. Type-ahead cells are left out,
// so a click on them only selects or follows the normal edit triggers.
bool isMenu(CellKind k)
{
    return k == CellKind::itemType || k == CellKind::discountType || k == CellKind::taxRate;
}

bool isTypeAhead(CellKind k)
{
    return k == CellKind::category || k == CellKind::unit || k == CellKind::secondaryUnit;
}

} // namespace

// --- cell editors -----------------------------------------------------------------------------

gridcells::CellEditor BulkItemEditor::cellEditor(const QModelIndex& index) const
{
    gridcells::CellEditor cell;
    const auto field = m_model->fieldAt(index.column());
    // The delete column has no field and gets the default editor description, as do text cells and
    // the fixed tax type cells further down.
    if (!field)
        return cell;
    const CellKind kind = bulkedit::columnOf(*field).kind;
    if (isMenu(kind)) {
        cell.kind = gridcells::EditorKind::menu;
        cell.choices = menuOptions(*field);
    } else if (isTypeAhead(kind)) {
        cell.kind = gridcells::EditorKind::typeAhead;
        // The row is passed along because the secondary unit's choices depend on the unit chosen
        // in that same row.
        cell.choices = typeAheadOptions(index.row(), *field);
    } else if (kind == CellKind::number) {
        cell.kind = gridcells::EditorKind::number;
        // The pattern limits the characters, not their arrangement: empty text and a lone "-"
        // match as well as "-2.5", so a cell can be cleared or half typed.
        cell.pattern = QStringLiteral("[0-9.\\-]*");
    }
    return cell;
}

void BulkItemEditor::moveOnFrom(int row, int column)
{
    // Columns are turned back into fields because navigation works on fields. The delete column
    // has none, so nothing moves from there.
    if (const auto field = m_model->fieldAt(column))
        focusNextCell(row, *field);
}

// --- the editor -------------------------------------------------------------------------------

BulkItemEditor::BulkItemEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bulkItemEditor"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#bulkItemEditor { background: white; }"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);

    // Header bar: back, title, save.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 16, 8);
    bar->addWidget(panelBackButton(this, QStringLiteral("bulkBackButton")));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(invTitle(loc("bulkEdTitle"), 15, QColor(0x1F, 0x29, 0x37), this));
    auto* subtitle = new QLabel(loc("bulkEdSubtitle"), this);
    subtitle->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
    titles->addWidget(subtitle);
    bar->addLayout(titles);
    bar->addStretch(1);
    auto* saveButton = invFilledButton(loc("save"), this, AppColors::primaryBlue.name(), 38);
    saveButton->setObjectName(QStringLiteral("bulkSaveButton"));
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    bar->addWidget(saveButton);
    col->addLayout(bar);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(rule);
    col->addWidget(buildToolbar());

    // The grid, and beside it the delete buttons, which stay in view while the grid scrolls sideways.
    m_model = new BulkItemEditorModel(*this);
    auto* gridRow = bareLayout<QHBoxLayout>(nullptr, 0);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("bulkGrid"));
    m_grid->setModel(m_model);
    new GridCellDelegate(*this, this, m_grid);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setFixedWidth(48);
    m_grid->horizontalHeader()->setFixedHeight(44);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setStyleSheet(QStringLiteral(
        "QTableView { border: none; gridline-color: #E3E8F0; alternate-background-color: #FAFBFC; selection-background-color: #E8EEF9; selection-color: #222B45; }"
        "QHeaderView::section { background: #EEF3FB; border: none; border-bottom: 1px solid #E3E8F0; border-right: 1px solid #E3E8F0; padding: 0 8px; font-weight: 600; color: #222B45; }"
        "QHeaderView::section:vertical { color: #8F9BB3; font-weight: 400; padding: 0; }"));
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& at) {
        // A click opens a pick menu at once.
        const auto field = m_model->fieldAt(at.column());
        // The flags are asked too, because a cell of a menu kind may still be closed to editing in
        // its row.
        if (field && isMenu(bulkedit::columnOf(*field).kind) && (m_model->flags(at) & Qt::ItemIsEditable))
            m_grid->edit(at);
    });
    gridRow->addWidget(m_grid, 1);

    m_deleteColumn = new QTableView(this);
    m_deleteColumn->setObjectName(QStringLiteral("bulkDeleteColumn"));
    // Both tables show the same model, so a row added or removed appears in both at once; render()
    // hides in each the columns that belong to the other.
    m_deleteColumn->setModel(m_model);
    m_deleteColumn->setFocusPolicy(Qt::NoFocus);
    m_deleteColumn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_deleteColumn->setSelectionMode(QAbstractItemView::NoSelection);
    m_deleteColumn->verticalHeader()->hide();
    m_deleteColumn->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_deleteColumn->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Same header height as the grid's, so that the first rows of both tables start at the same
    // level.
    m_deleteColumn->horizontalHeader()->setFixedHeight(44);
    m_deleteColumn->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_deleteColumn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid always shows a horizontal scroll bar, which takes height from its rows. This table
    // keeps one as well, painted white, so both have the same visible height and scroll range.
    m_deleteColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_deleteColumn->setFixedWidth(60);
    m_deleteColumn->setStyleSheet(QStringLiteral(
        "QTableView { border: none; border-left: 1px solid #E3E8F0; gridline-color: #E3E8F0; }"
        "QHeaderView::section { background: #EEF3FB; border: none; border-bottom: 1px solid #E3E8F0; color: #8F9BB3; }"
        "QScrollBar:horizontal { background: white; } QScrollBar::handle:horizontal { background: white; }"));
    connect(m_deleteColumn, &QTableView::clicked, this, [this](const QModelIndex& at) {
        if (at.column() == m_model->deleteColumn())
            confirmDeleteRow(at.row());
    });
    // The two lists scroll together.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, m_deleteColumn->verticalScrollBar(), &QScrollBar::setValue);
    // The two connections do not chase each other: QScrollBar emits valueChanged only when the
    // value differs, so the second call ends the exchange.
    connect(m_deleteColumn->verticalScrollBar(), &QScrollBar::valueChanged, m_grid->verticalScrollBar(), &QScrollBar::setValue);
    gridRow->addWidget(m_deleteColumn);
    col->addLayout(gridRow, 1);
    col->addWidget(buildAddRowBar());
    // The toolbar, add-row bar and footer must all be built before this point's successors: the
    // warehouse block and render() use m_warehouse, the chips and the count label without a null
    // check.
    col->addWidget(buildFooter());

    // The warehouse that receives the opening stock: the default one, else the first.
    const QString company = SessionManager::getCompanyId().value_or(QString());
    // A failure here is only logged and the panel still opens. m_warehouseId then stays empty, and
    // save() refuses until a warehouse is chosen.
    try {
        fillWarehouseChoices(m_warehouse, company);
        m_warehouseId = m_warehouse->currentData().toString();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[BulkUploadEditor] warehouses: ") + QString::fromUtf8(e.what()));
    }
    // Connected after the filling, so the first choice is read explicitly above and this handler
    // follows later changes.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { m_warehouseId = m_warehouse->currentData().toString(); });

    for (int i = 0; i < 10; ++i)
        m_rows.push_back(blankRow());
    // Codes come before the check, so that revalidate() and the first display see the finished
    // rows.
    fillAutoCodes();
    revalidate();
    // These rows were pushed without beginAppend, so the model has to be told as a whole.
    // refresh() serves such changes of rows or columns; refreshCells() is used where only texts or
    // messages changed.
    m_model->refresh();
    render();

    // The lookups arrive on the next turn of the loop; the rows are checked again then.
    QPointer<BulkItemEditor> self(this);
    QTimer::singleShot(0, this, [self, company] {
        if (!self)
            return;
        // When the lookups cannot be loaded the editor keeps its empty ones and goes on working;
        // the exception must not leave the timer callback.
        try {
            self->setLookups(getIt().get<itemimport::ItemImportService>()->loadLookups(company));
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[BulkUploadEditor] lookups: ") + QString::fromUtf8(e.what()));
        }
    });
}

BulkItemEditor::~BulkItemEditor()
{
    // The views ask the model while they go; the model reads this editor, which is gone by then.
    m_grid->setModel(nullptr);
    m_deleteColumn->setModel(nullptr);
}

// --- rows -------------------------------------------------------------------------------------

void BulkItemEditor::fillAutoCodes()
{
    // Codes are drawn free of the stored ones and of those in the rows.
    QSet<QString> taken = m_lookups.storedCodes();
    // All rows are read before any code is drawn. A blank first row must not receive a code that
    // is typed in the fifth.
    std::vector<std::size_t> blank;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const QString code = cellOf(m_rows[r], Field::serialNo).trimmed();
        if (code.isEmpty())
            blank.push_back(r);
        else
            taken.insert(code.toLower());
    }
    // One code is needed per blank row: codes[i] belongs to row blank[i]. With rows 1 and 4 blank,
    // codes[0] goes to row 1 and codes[1] to row 4. Codes already present are not touched.
    const auto codes = itemimport::drawItemCodes(blank.size(), taken);
    for (std::size_t i = 0; i < blank.size(); ++i)
        m_rows[blank[i]][int(Field::serialNo)] = codes[i];
}

void BulkItemEditor::addRows(int count)
{
    if (count <= 0)
        return;
    const int first = int(m_rows.size());
    // Qt wants the insertion announced before the data changes, with an inclusive range: 10 rows
    // plus 5 new ones gives 10 to 14.
    m_model->beginAppend(first, first + count - 1);
    for (int i = 0; i < count; ++i)
        m_rows.push_back(blankRow());
    if (m_autoCodes)
        fillAutoCodes();
    revalidate();
    // Ends the insertion only after codes and messages are up to date, because the views may read
    // the new rows from here on.
    m_model->endAppend();
    render();
}

void BulkItemEditor::deleteRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    m_model->beginRemove(row);
    m_rows.erase(m_rows.begin() + row);
    // Every row below the erased one has moved up, so m_checkedIndex must be rebuilt before
    // endRemove lets the views read again.
    revalidate();
    m_model->endRemove();
    // The removal signals cover the missing row only. The messages of the remaining rows were
    // worked out anew and need repainting too.
    m_model->refreshCells();
    render();
}

QCoro::Task<void> BulkItemEditor::confirmDeleteRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        co_return;
    // The editor can be destroyed while the question is open. After the await nothing of it may be
    // touched before self is checked.
    QPointer<BulkItemEditor> self(this);
    QString title = loc("deleteRow");
    // The question counts from 1, so index 0 is asked about as row 1.
    QString message = locFormat("bulkEdDeleteRowQuestion", {QString::number(row + 1)});
    auto asked = invConfirmDelete(this, std::move(title), std::move(message));
    const bool yes = co_await std::move(asked);
    if (self && yes)
        self->deleteRow(row);
}

QCoro::Task<void> BulkItemEditor::confirmClearAll()
{
    QPointer<BulkItemEditor> self(this);
    // A named local lives in the coroutine frame until the answer arrives, so the options outlast
    // the whole dialog.
    const DeleteAlertDialog::Options o{.title = loc("clearAllRows"), .message = loc("bulkEdClearAllQuestion"),
                                       .confirmText = loc("clearAllRows")};
    QCoro::Task<bool> asked = DeleteAlertDialog::confirmed(this, o);
    const bool answer = co_await std::move(asked);
    if (self && answer)
        self->clearAll();
}

void BulkItemEditor::clearAll()
{
    m_rows.clear();
    for (int i = 0; i < 10; ++i)
        m_rows.push_back(blankRow());
    // The new rows have not been through a save attempt, so the error and warning chips stay
    // hidden until the next one.
    m_showValidation = false;
    revalidate();
    m_model->refresh();
    render();
}

void BulkItemEditor::removeEmptyRows()
{
    std::erase_if(m_rows, [](const Row& r) { return isRowEmpty(r); });
    // At least one row is left to type in, even when all of them were empty.
    if (m_rows.empty())
        m_rows.push_back(blankRow());
    revalidate();
    m_model->refresh();
    render();
}

void BulkItemEditor::setCell(int row, Field field, const QString& text)
{
    // The field is used directly as an index into the row, so values at or beyond kFieldCount are
    // turned away along with unknown rows.
    if (row < 0 || std::size_t(row) >= m_rows.size() || int(field) >= itemimport::kFieldCount)
        return;
    Row& r = m_rows[std::size_t(row)];
    r[int(field)] = text;
    // Without a unit there is no secondary unit, and without that no conversion rate.
    if (field == Field::unit && text.trimmed().isEmpty())
        r[int(Field::secondaryUnit)].clear();
    // Must follow the step above to carry a cleared unit through. With Box, Piece and 12 in the
    // row, clearing Box empties Piece there, and this test then finds it empty and drops the 12.
    if ((field == Field::unit || field == Field::secondaryUnit) && r[int(Field::secondaryUnit)].trimmed().isEmpty())
        r[int(Field::conversionRate)].clear();
    // The whole table is checked again, not just this row, since validateRows takes all filled
    // rows together.
    revalidate();
    m_model->refreshCells();
    render();
}

void BulkItemEditor::setAutoGenerateCodes(bool on)
{
    // Set before the switch is touched, so that code reacting to its signal sees the new value. A
    // switch that already agrees is left alone, which keeps the two from calling each other in
    // turn.
    m_autoCodes = on;
    if (m_autoCodeSwitch && m_autoCodeSwitch->isChecked() != on)
        m_autoCodeSwitch->setChecked(on);
    if (on) {
        fillAutoCodes();
    } else {
        // Rows with content keep their codes, generated or typed.
        for (auto& r : m_rows)
            if (isRowEmpty(r))
                r[int(Field::serialNo)].clear();
    }
    revalidate();
    m_model->refreshCells();
    render();
}

void BulkItemEditor::setAutoCreateCategories(bool on)
{
    m_autoCategories = on;
    if (m_autoCategorySwitch && m_autoCategorySwitch->isChecked() != on)
        m_autoCategorySwitch->setChecked(on);
    // The flag is part of the options given to the checks, so the messages can change although no
    // cell did.
    revalidate();
    m_model->refreshCells();
    render();
}

void BulkItemEditor::setWarehouse(const QString& id)
{
    // An unknown id gives index -1, which leaves no selection and an empty m_warehouseId; save()
    // then asks for a warehouse.
    m_warehouse->setCurrentIndex(m_warehouse->findData(id));
    // Read here as well because no signal comes when the index stays the same.
    m_warehouseId = m_warehouse->currentData().toString();
}

void BulkItemEditor::setHiddenColumns(const QSet<Field>& hidden)
{
    m_hidden.clear();
    // Required columns cannot be hidden: they are dropped from the request without notice, so
    // hiddenColumns() may hold fewer fields than were passed in.
    for (Field f : hidden)
        if (!bulkedit::columnOf(f).required)
            m_hidden.insert(f);
    m_model->refresh();
    render();
}

void BulkItemEditor::setLookups(itemimport::Lookups lookups)
{
    m_lookups = std::move(lookups);
    revalidate();
    m_model->refreshCells();
    render();
}

int BulkItemEditor::itemCount() const
{
    // A row that holds only a generated code counts as empty, so a fresh editor with ten coded
    // rows reports 0 items.
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return !isRowEmpty(r); }));
}

QString BulkItemEditor::error(int row, Field field) const
{
    // A row out of range and an empty row both end at -1 and give an empty text, so callers need
    // no check of their own.
    const int at = row >= 0 && std::size_t(row) < m_checkedIndex.size() ? m_checkedIndex[std::size_t(row)] : -1;
    return at < 0 ? QString() : m_messages.error(at, field);
}

QString BulkItemEditor::warning(int row, Field field) const
{
    const int at = row >= 0 && std::size_t(row) < m_checkedIndex.size() ? m_checkedIndex[std::size_t(row)] : -1;
    return at < 0 ? QString() : m_messages.warning(at, field);
}

void BulkItemEditor::revalidate()
{
    // Empty rows are neither checked nor saved; the others go through the import's own checks.
    std::vector<Row> checked;
    // Maps table rows to positions in the checked list. With rows 0 and 2 filled and row 1 empty
    // it becomes 0, -1, 1, so a message for row 2 is looked up at position 1.
    m_checkedIndex.assign(m_rows.size(), -1);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (isRowEmpty(m_rows[r]))
            continue;
        m_checkedIndex[r] = int(checked.size());
        checked.push_back(m_rows[r]);
    }
    m_messages = itemimport::validateRows(checked, itemimport::fieldOrderMapping(), m_lookups,
                                          itemimport::bulkEditorOptions(m_autoCategories));
}

std::vector<std::pair<QString, QString>> BulkItemEditor::menuOptions(Field field) const
{
    switch (bulkedit::columnOf(field).kind) {
    case CellKind::itemType:
        return {{loc("itemFormProduct"), QStringLiteral("Product")}, {loc("itemFormService"), QStringLiteral("Service")}};
    case CellKind::discountType:
        return {{loc("itemFormFixed"), QStringLiteral("fixed")}, {loc("bulkEdPercentage"), QStringLiteral("percentage")}};
    case CellKind::taxRate: {
        // Several tax groups can share a rate, but the cell stores the rate alone, so each is
        // listed once. Groups at 18, 5 and 18 give None, 5 and 18; None stores an empty text.
        std::vector<double> rates;
        for (const auto& g : m_lookups.taxGroups())
            if (std::find(rates.begin(), rates.end(), g.rate) == rates.end())
                rates.push_back(g.rate);
        std::sort(rates.begin(), rates.end());
        std::vector<std::pair<QString, QString>> out{{loc("bulkEdNone"), QString()}};
        for (double r : rates)
            out.emplace_back(realText(r) + QLatin1Char('%'), realText(r));
        return out;
    }
    default:
        return {};
    }
}

std::vector<std::pair<QString, QString>> BulkItemEditor::typeAheadOptions(int row, Field field) const
{
    std::vector<std::pair<QString, QString>> out;
    if (field == Field::category) {
        for (const auto& c : m_lookups.categories())
            out.emplace_back(c.name, c.name);
        return out;
    }
    const QString primary = row >= 0 && std::size_t(row) < m_rows.size() ? cellOf(m_rows[std::size_t(row)], Field::unit).trimmed() : QString();
    // The cell's text is reduced to the unit's name before comparing, ignoring case, so "box" also
    // removes "Box" from the secondary choices. An invalid row or an empty unit removes nothing.
    const QString primaryName = itemimport::parseUnitText(primary).name;
    for (const auto& u : m_lookups.units()) {
        // The secondary unit is never the unit itself.
        if (field == Field::secondaryUnit && !primaryName.isEmpty() && u.name.compare(primaryName, Qt::CaseInsensitive) == 0)
            continue;
        // The short form is only shown: "Kilogram (kg)" in the list stores "Kilogram".
        out.emplace_back(u.shortName.isEmpty() ? u.name : QStringLiteral("%1 (%2)").arg(u.name, u.shortName), u.name);
    }
    return out;
}

// --- navigation -------------------------------------------------------------------------------

std::vector<Field> BulkItemEditor::navigableFields() const
{
    std::vector<Field> out;
    for (const auto& c : columns())
        if (!m_hidden.contains(c.field) && c.kind != CellKind::taxTypeDisabled)
            out.push_back(c.field);
    return out;
}

void BulkItemEditor::focusNextCell(int row, Field field)
{
    const auto keys = navigableFields();
    auto at = std::find(keys.begin(), keys.end(), field);
    // A hidden or fixed column is not in the list, so there is no next cell to work out. Past this
    // test keys holds at least one field.
    if (at == keys.end() || row < 0 || std::size_t(row) >= m_rows.size())
        return;
    for (++at; at != keys.end(); ++at) {
        // A conversion rate without a secondary unit has nothing to type: it is passed over.
        if (*at == Field::conversionRate && conversionDisabled(m_rows[std::size_t(row)]))
            continue;
        focusCell(row, *at);
        return;
    }
    // The row has to exist before focusCell is called, which ignores rows beyond the end. Leaving
    // the last cell of row 9 out of 10 adds row 10 and goes to its first field.
    if (std::size_t(row) + 1 == m_rows.size())
        addRows(1);
    focusCell(row + 1, keys.front());
}

void BulkItemEditor::focusCell(int row, Field field)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    const int column = m_model->columnFor(field);
    // A hidden field has no column to go to.
    if (column < 0)
        return;
    const QModelIndex at = m_model->index(row, column);
    m_grid->setFocus();
    m_grid->setCurrentIndex(at);
    m_grid->scrollTo(at);
    // The cell becomes current either way, but an editor is opened only where the model allows it.
    if (m_model->flags(at) & Qt::ItemIsEditable)
        m_grid->edit(at);
}

// --- frame ------------------------------------------------------------------------------------

void BulkItemEditor::render()
{
    const QLocale indian(QLocale::English, QLocale::India);
    m_rowChip->setText(QStringLiteral("%1 %2").arg(indian.toString(qlonglong(m_rows.size())), loc("rows")));
    m_itemCount->setText(QStringLiteral("%1 %2").arg(loc("totalItems"), indian.toString(itemCount())));
    // Messages are counted all along but shown only after a save attempt, so a half-typed row does
    // not raise errors at once.
    m_errorChip->setVisible(m_showValidation && m_messages.errorCount() > 0);
    m_errorChip->setText(QStringLiteral("%1 %2").arg(indian.toString(m_messages.errorCount()), loc("errors")));
    m_warningChip->setVisible(m_showValidation && m_messages.warningCount() > 0);
    m_warningChip->setText(QStringLiteral("%1 %2").arg(indian.toString(m_messages.warningCount()), loc("warnings")));
    // Column widths and the delete column beside the grid.
    const int del = m_model->deleteColumn();
    // A column is at least as wide as its header in the user's language ("Purchase Tax Type").
    QFont bold = m_grid->horizontalHeader()->font();
    // Measured in the weight the style sheet gives the headers (600), because the header's own
    // font need not reflect it; a lighter font would give too small a width.
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics headerMetrics(bold);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const auto field = m_model->fieldAt(c);
        m_grid->setColumnHidden(c, !field);
        m_deleteColumn->setColumnHidden(c, c != del);
        if (field) {
            // The 24 pixels cover the 8 of padding on each side and leave 8 spare. A text of 130
            // needs 154, which wins over a preset width of 120.
            const int header = headerMetrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
            m_grid->setColumnWidth(c, std::max(bulkedit::columnOf(*field).width, header));
        }
    }
    // The table is 60 wide and its left border takes 1; a wider column would scroll sideways.
    m_deleteColumn->setColumnWidth(del, 59);
}

// --- save -------------------------------------------------------------------------------------

bool BulkItemEditor::save()
{
    // A second press while the panel goes would store the rows twice.
    if (m_saving)
        return false;
    if (m_warehouseId.isEmpty()) {
        CommonSnackbar::showError(loc("itemImportSelectWarehouse"));
        return false;
    }
    // Switched on before the checks, so that a refused save leaves the messages visible in the
    // cells and chips.
    m_showValidation = true;
    revalidate();
    std::vector<Row> rows;
    for (const auto& r : m_rows)
        if (!isRowEmpty(r))
            rows.push_back(r);
    if (rows.empty()) {
        render();
        CommonSnackbar::showError(loc("itemImportNoData"));
        return false;
    }
    // Only errors block the save; warnings let it pass.
    if (m_messages.errorCount() > 0) {
        m_model->refreshCells();
        render();
        CommonSnackbar::showError(loc("itemImportFixErrors"));
        return false;
    }
    loggerDavuveZaz().info(QStringLiteral("[BulkUploadEditor] saving %1 items").arg(rows.size()));
    // Set only once all checks have passed, so a refused save can be tried again. It is not reset,
    // as the panel closes below.
    m_saving = true;
    if (auto* button = findChild<QPushButton*>(QStringLiteral("bulkSaveButton")))
        button->setEnabled(false);
    CommonSnackbar::showInfo(locFormat("bulkEdPreparing", {QLocale(QLocale::English, QLocale::India).toString(qlonglong(rows.size()))}));
    // The rows are moved into the job, so their number had to be read for the messages above.
    runImportAndReport(itemimport::bulkEditorJob(std::move(rows), m_warehouseId, m_autoCategories));
    // Comes last: the panel may take this editor with it, and no member is used afterwards.
    closeRightSideModal(this, true);
    return true;
}
