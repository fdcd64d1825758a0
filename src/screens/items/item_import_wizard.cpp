#include "screens/items/item_import_wizard.h"

#include "generated/app_localizations.h"
#include "platform/file_dialogs.h"
#include "screens/items/grid_cell_delegate.h"
#include "screens/items/items_support.h"
#include "screens/items/warehouse_choice.h"
#include "service_locator.h"
#include "services/item_import/item_import_service.h"
#include "services/session_manager.h"
#include "theme/app_colors.h"
#include "utils/file_download_helper.h"
#include "utils/logger/logger.h"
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

enum Page { pickPage, errorPage, editorPage };

std::optional<Field> fieldOf(const ColumnMapping& mapping, int fileColumn)
{
    return fileColumn >= 0 && std::size_t(fileColumn) < mapping.size() ? mapping[std::size_t(fileColumn)] : std::nullopt;
}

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

QString taxTypeLabel(const QString& cell)
{
    return taxTypeOf(cell) == QLatin1String("with_tax") ? loc("itemImportWithTax") : loc("itemImportWithoutTax");
}

// 10,010 in Indian grouping (1,00,000).
QString indianCount(int n)
{
    return QLocale(QLocale::English, QLocale::India).toString(n);
}

QString rateChoice(double rate)
{
    return QString::number(rate, 'g', 15);
}

} // namespace

QCoro::Task<void> runImportAndReport(ImportJob job)
{
    auto task = ItemImportService::instance().runImport(std::move(job));
    const ImportOutcome outcome = co_await std::move(task);
    if (outcome.isError())
        CommonSnackbar::showError(outcome.message());
    else
        CommonSnackbar::showSuccess(outcome.message());
}

// --- grid model -------------------------------------------------------------------------------

ItemImportPreviewModel::ItemImportPreviewModel(ItemImportWizard& wizard)
    : QAbstractTableModel(&wizard)
    , m_wizard(wizard)
{
}

int ItemImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_wizard.rows().size());
}

int ItemImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_wizard.table().headers.size()) + 1;
}

QVariant ItemImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = fileColumn(index.column());
    if (col < 0) {
        if (role == Qt::DisplayRole)
            return row + 1;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    const QStringList& cells = m_wizard.rows()[std::size_t(row)];
    const QString text = col < cells.size() ? cells[col] : QString();
    const auto field = fieldOf(m_wizard.mapping(), col);
    const QString error = field ? m_wizard.messages().error(row, *field) : QString();
    const QString warning = field && error.isEmpty() ? m_wizard.messages().warning(row, *field) : QString();
    // What will be stored, where the stored value is not the cell's text.
    auto shown = [&]() -> QString {
        if (field == Field::serialNo && m_wizard.options().autoGenerateCode)
            return std::size_t(row) < m_wizard.shownCodes().size() ? m_wizard.shownCodes()[std::size_t(row)] : QString();
        if (field == Field::salePriceTaxType || field == Field::purchasePriceTaxType)
            return taxTypeLabel(text);
        return text;
    };
    switch (role) {
    case Qt::DisplayRole:
        return shown();
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole:
        if (!error.isEmpty())
            return error;
        if (!warning.isEmpty())
            return warning;
        return shown().isEmpty() ? m_wizard.table().headers.value(col) : shown();
    case Qt::BackgroundRole:
        if (!error.isEmpty())
            return QColor(211, 47, 47, 40);
        if (!warning.isEmpty())
            return QColor(245, 124, 0, 40);
        return {};
    case Qt::ForegroundRole:
        if (!error.isEmpty())
            return QColor(0xC6, 0x28, 0x28);
        if (field == Field::serialNo && m_wizard.options().autoGenerateCode)
            return QColor(0x6B, 0x72, 0x80);
        return {};
    default:
        return {};
    }
}

QVariant ItemImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int col = fileColumn(section);
    if (col < 0)
        return QStringLiteral("#");
    const QString header = m_wizard.table().headers.value(col);
    const auto field = fieldOf(m_wizard.mapping(), col);
    return field ? header + QStringLiteral("\n→ ") + fieldLabel(*field) : header;
}

Qt::ItemFlags ItemImportPreviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int col = fileColumn(index.column());
    if (col < 0)
        return f;
    const auto field = fieldOf(m_wizard.mapping(), col);
    const bool readOnly = (field == Field::serialNo && m_wizard.options().autoGenerateCode) || field == Field::salePriceTaxType
        || field == Field::purchasePriceTaxType;
    return readOnly ? f : f | Qt::ItemIsEditable;
}

bool ItemImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || fileColumn(index.column()) < 0)
        return false;
    m_wizard.setCell(index.row(), fileColumn(index.column()), value.toString());
    return true;
}

// --- cell editors -----------------------------------------------------------------------------

gridcells::CellEditor ItemImportWizard::cellEditor(const QModelIndex& index) const
{
    gridcells::CellEditor cell;
    const auto field = fieldOf(m_mapping, ItemImportPreviewModel::fileColumn(index.column()));
    if (!field)
        return cell;
    // Pick lists for the fields with fixed choices or lookups, each also taking a typed text (a
    // new category or unit is allowed); a number field for amounts; free text otherwise.
    QStringList choices;
    if (field == Field::itemType) {
        choices = {QStringLiteral("Product"), QStringLiteral("Service")};
    } else if (field == Field::discountType) {
        choices = {QStringLiteral("Fixed"), QStringLiteral("Percentage")};
    } else if (field == Field::taxRate) {
        for (const auto& g : m_lookups.taxGroups())
            choices << rateChoice(g.rate);
        choices.removeDuplicates();
    } else if (field == Field::category) {
        for (const auto& c : m_lookups.categories())
            choices << c.name;
    } else if (field == Field::unit || field == Field::secondaryUnit) {
        for (const auto& u : m_lookups.units())
            choices << (u.shortName.isEmpty() ? u.name : QStringLiteral("%1 (%2)").arg(u.name, u.shortName));
    }
    if (!choices.isEmpty() || field == Field::category || field == Field::unit || field == Field::secondaryUnit) {
        cell.kind = gridcells::EditorKind::comboText;
        cell.choices.emplace_back(QString(), QString());
        for (const QString& c : choices)
            cell.choices.emplace_back(c, c);
    } else if (isNumberField(*field)) {
        cell.kind = gridcells::EditorKind::number;
        cell.pattern = QStringLiteral("^[0-9]{0,12}(\\.[0-9]{0,4})?$");
    }
    return cell;
}

void ItemImportWizard::moveOnFrom(int row, int column)
{
    // The next cell that takes a value: along the row, then from the start of the next row; the
    // last cell of the grid stays current.
    const int columns = m_model->columnCount();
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
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 16, 8);
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("importBackButton"));
    back->setText(QStringLiteral("←"));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] { closeRightSideModal(this); });
    bar->addWidget(back);
    bar->addWidget(invTitle(loc("uploadItemsFromCsv"), 15, QColor(0x1F, 0x29, 0x37), this));
    bar->addStretch(1);
    m_save = invFilledButton(loc("save"), this, QStringLiteral("#2257BF"), 38);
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
    try {
        fillWarehouseChoices(m_warehouse, company);
        m_warehouseId = m_warehouse->currentData().toString();
        m_lookups = loadLookups(company);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ItemImport] lookups: ") + QString::fromUtf8(e.what()));
    }
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] { m_warehouseId = m_warehouse->currentData().toString(); });
    render();
}

QWidget* ItemImportWizard::buildPickPage()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(40, 32, 40, 32);
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("importPickCard"));
    card->setStyleSheet(QStringLiteral("#importPickCard { background: white; border: 1px solid #E3E8F0; border-radius: 12px; }"));
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(32, 28, 32, 28);
    c->setSpacing(12);
    auto* title = invTitle(loc("selectCsvFileToImport"), 14, QColor(0x1F, 0x29, 0x37), card);
    title->setAlignment(Qt::AlignCenter);
    c->addWidget(title);
    auto* hint = new QLabel(loc("csvImportInstructions"), card);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #6B7280;"));
    c->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* pick = invFilledButton(loc("selectCsvFile"), card, QStringLiteral("#2257BF"), 40);
    pick->setObjectName(QStringLiteral("importPickButton"));
    connect(pick, &QPushButton::clicked, this, [this] { pickFile(); });
    buttons->addWidget(pick);
    auto* sample = invSecondaryButton(loc("downloadSampleCsv"), card);
    sample->setObjectName(QStringLiteral("importSampleButton"));
    connect(sample, &QPushButton::clicked, this, [this] { downloadSample(); });
    buttons->addWidget(sample);
    buttons->addStretch(1);
    c->addLayout(buttons);

    auto* panel = new QFrame(card);
    panel->setObjectName(QStringLiteral("importFormatPanel"));
    panel->setStyleSheet(QStringLiteral("#importFormatPanel { background: #F5F8FF; border: 1px solid #C9D7F5; border-radius: 8px; }"));
    auto* p = new QVBoxLayout(panel);
    p->setContentsMargins(16, 12, 16, 12);
    p->addWidget(invTitle(loc("expectedCsvFormat"), 11, AppColors::primaryBlue, panel));
    auto* desc = new QLabel(loc("csvFormatDescription"), panel);
    desc->setWordWrap(true);
    p->addWidget(desc);
    auto* chips = new QGridLayout;
    chips->setHorizontalSpacing(8);
    chips->setVerticalSpacing(8);
    int at = 0;
    for (const auto& f : fields()) {
        auto* chip = new QLabel(loc(f.labelKey) + (f.required ? QStringLiteral(" *") : QString()), panel);
        chip->setStyleSheet(f.required ? QStringLiteral("background: #E8EEF9; border: 1px solid #2257BF; color: #2257BF; border-radius: 10px; padding: 3px 8px; font-weight: 600;")
                                       : QStringLiteral("background: white; border: 1px solid #D6DCE5; color: #4B5563; border-radius: 10px; padding: 3px 8px;"));
        chips->addWidget(chip, at / 5, at % 5);
        ++at;
    }
    p->addLayout(chips);
    auto* tip = new QLabel(loc("csvUnitFormatTip"), panel);
    tip->setWordWrap(true);
    tip->setStyleSheet(QStringLiteral("color: #2257BF; font-style: italic;"));
    p->addWidget(tip);
    auto* notes = new QLabel(loc("csvNotes"), panel);
    notes->setWordWrap(true);
    notes->setStyleSheet(QStringLiteral("color: #6B7280; font-style: italic;"));
    p->addWidget(notes);
    c->addWidget(panel);
    outer->addWidget(card);
    outer->addStretch(1);
    return page;
}

QWidget* ItemImportWizard::buildErrorPage()
{
    auto* page = new QWidget(this);
    auto* c = new QVBoxLayout(page);
    c->addStretch(1);
    auto* title = invTitle(loc("errorLoadingCsv"), 15, QColor(0xC6, 0x28, 0x28), page);
    title->setAlignment(Qt::AlignCenter);
    c->addWidget(title);
    m_errorMessage = new QLabel(page);
    m_errorMessage->setObjectName(QStringLiteral("importErrorMessage"));
    m_errorMessage->setAlignment(Qt::AlignCenter);
    m_errorMessage->setWordWrap(true);
    m_errorMessage->setStyleSheet(QStringLiteral("color: #4B5563;"));
    c->addWidget(m_errorMessage);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* again = invFilledButton(loc("tryAgain"), page, QStringLiteral("#2257BF"), 40);
    again->setObjectName(QStringLiteral("importTryAgain"));
    connect(again, &QPushButton::clicked, this, [this] { pickFile(); });
    row->addWidget(again);
    row->addStretch(1);
    c->addLayout(row);
    c->addStretch(1);
    return page;
}

QWidget* ItemImportWizard::buildEditorPage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* toolbarBox = new QFrame(page);
    toolbarBox->setObjectName(QStringLiteral("importToolbar"));
    toolbarBox->setStyleSheet(QStringLiteral("#importToolbar { background: #F6F8FA; }"));
    auto* tb = new QHBoxLayout(toolbarBox);
    tb->setContentsMargins(16, 8, 16, 8);
    tb->setSpacing(12);
    m_fileName = new QLabel(toolbarBox);
    m_fileName->setObjectName(QStringLiteral("importFileName"));
    m_fileName->setStyleSheet(QStringLiteral("font-weight: 600;"));
    tb->addWidget(m_fileName);
    m_rowBadge = new QLabel(toolbarBox);
    m_rowBadge->setObjectName(QStringLiteral("importRowBadge"));
    m_rowBadge->setStyleSheet(QStringLiteral("background: #E8EEF9; color: #2257BF; border-radius: 9px; padding: 2px 8px;"));
    tb->addWidget(m_rowBadge);
    m_autoCode = new QCheckBox(loc("autoGenerateItemCode"), toolbarBox);
    m_autoCode->setObjectName(QStringLiteral("importAutoCode"));
    m_autoCode->setChecked(true);
    tb->addWidget(m_autoCode);
    m_autoCategory = new QCheckBox(loc("autoCreateCategory"), toolbarBox);
    m_autoCategory->setObjectName(QStringLiteral("importAutoCategory"));
    m_autoCategory->setChecked(true);
    tb->addWidget(m_autoCategory);
    connect(m_autoCode, &QCheckBox::toggled, this, [this] { setOption(m_autoCode->isChecked(), m_autoCategory->isChecked()); });
    connect(m_autoCategory, &QCheckBox::toggled, this, [this] { setOption(m_autoCode->isChecked(), m_autoCategory->isChecked()); });
    tb->addStretch(1);
    m_warehouse = new QComboBox(toolbarBox);
    m_warehouse->setObjectName(QStringLiteral("importWarehouse"));
    m_warehouse->setPlaceholderText(loc("selectWarehouse"));
    m_warehouse->setFixedWidth(200);
    tb->addWidget(m_warehouse);
    auto* other = invSecondaryButton(loc("selectDifferentFile"), toolbarBox);
    other->setObjectName(QStringLiteral("importOtherFile"));
    connect(other, &QPushButton::clicked, this, [this] { pickFile(); });
    tb->addWidget(other);
    col->addWidget(toolbarBox);

    m_steps = new QStackedWidget(page);
    // The mapping step.
    auto* scroll = new QScrollArea(m_steps);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* mapping = new QWidget(scroll);
    auto* m = new QVBoxLayout(mapping);
    m->setContentsMargins(24, 16, 24, 16);
    m->addWidget(invTitle(loc("mapCsvColumnsToItemFields"), 13, QColor(0x1F, 0x29, 0x37), mapping));
    auto* md = new QLabel(loc("mapColumnsDescription"), mapping);
    md->setStyleSheet(QStringLiteral("color: #6B7280;"));
    m->addWidget(md);
    auto* gridBox = new QFrame(mapping);
    gridBox->setObjectName(QStringLiteral("importMappingPanel"));
    gridBox->setStyleSheet(QStringLiteral("#importMappingPanel { border: 1px solid #E3E8F0; border-radius: 8px; }"));
    m_mappingGrid = new QGridLayout(gridBox);
    m_mappingGrid->setContentsMargins(16, 16, 16, 16);
    m_mappingGrid->setHorizontalSpacing(20);
    m_mappingGrid->setVerticalSpacing(16);
    for (int c = 0; c < 5; ++c)
        m_mappingGrid->setColumnStretch(c, 1);
    m->addWidget(gridBox);
    m->addStretch(1);
    scroll->setWidget(mapping);
    m_steps->addWidget(scroll);
    // The preview step.
    auto* preview = new QWidget(m_steps);
    auto* pv = new QVBoxLayout(preview);
    pv->setContentsMargins(16, 8, 16, 8);
    m_grid = new QTableView(preview);
    m_grid->setObjectName(QStringLiteral("importPreviewGrid"));
    m_model = new ItemImportPreviewModel(*this);
    m_grid->setModel(m_model);
    new GridCellDelegate(*this, this, m_grid);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(36);
    m_grid->horizontalHeader()->setDefaultSectionSize(150);
    m_grid->horizontalHeader()->setMinimumHeight(48);
    m_grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #F5F8FF; border: none; border-bottom: 1px solid #E3E8F0; padding: 4px; font-weight: 600; }"));
    // The current cell in a calm blue: red is kept for the cells in error.
    m_grid->setStyleSheet(QStringLiteral("QTableView { border: 1px solid #E3E8F0; gridline-color: #EDF1F7; "
                                         "selection-background-color: #E8EEF9; selection-color: #222B45; }"));
    m_grid->installEventFilter(this);
    pv->addWidget(m_grid, 1);
    auto* under = new QHBoxLayout;
    m_counts = new QLabel(preview);
    m_counts->setObjectName(QStringLiteral("importCounts"));
    under->addWidget(m_counts);
    under->addStretch(1);
    auto* del = invSecondaryButton(loc("deleteRow"), preview);
    del->setObjectName(QStringLiteral("importDeleteRow"));
    del->setToolTip(loc("itemImportDeleteRowHint"));
    connect(del, &QPushButton::clicked, this, [this] {
        if (m_grid->currentIndex().isValid())
            deleteRow(m_grid->currentIndex().row());
    });
    under->addWidget(del);
    for (Field f : {Field::category, Field::unit, Field::secondaryUnit}) {
        auto* toggle = invSecondaryButton(QString(), preview);
        toggle->setObjectName(QStringLiteral("importToggle_") + fieldKey(f));
        connect(toggle, &QPushButton::clicked, this, [this, f] { toggleColumn(f); });
        under->addWidget(toggle);
        m_columnToggles.emplace_back(f, toggle);
    }
    pv->addLayout(under);
    m_steps->addWidget(preview);
    col->addWidget(m_steps, 1);

    auto* footer = new QFrame(page);
    footer->setObjectName(QStringLiteral("importFooter"));
    footer->setStyleSheet(QStringLiteral("#importFooter { background: white; border-top: 1px solid #E3E8F0; }"));
    auto* fb = new QHBoxLayout(footer);
    fb->setContentsMargins(16, 8, 16, 8);
    m_stepLabels[0] = new QLabel(footer);
    m_stepLabels[1] = new QLabel(footer);
    fb->addWidget(m_stepLabels[0]);
    auto* chevron = new QLabel(QStringLiteral("›"), footer);
    chevron->setStyleSheet(QStringLiteral("color: #9CA3AF;"));
    fb->addWidget(chevron);
    fb->addWidget(m_stepLabels[1]);
    fb->addStretch(1);
    m_back = invSecondaryButton(loc("back"), footer);
    m_back->setObjectName(QStringLiteral("importStepBack"));
    connect(m_back, &QPushButton::clicked, this, [this] { setStep(0); });
    fb->addWidget(m_back);
    m_next = invFilledButton(loc("next"), footer, QStringLiteral("#2257BF"), 38);
    m_next->setObjectName(QStringLiteral("importStepNext"));
    connect(m_next, &QPushButton::clicked, this, [this] { goToPreview(); });
    fb->addWidget(m_next);
    col->addWidget(footer);
    return page;
}

void ItemImportWizard::buildMappingControls()
{
    for (auto* b : m_mappingBoxes)
        b->parentWidget()->deleteLater();
    m_mappingBoxes.clear();
    const QStringList& headers = m_table.headers;
    for (qsizetype c = 0; c < headers.size(); ++c) {
        auto* cell = new QWidget(m_mappingGrid->parentWidget());
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        auto* name = new QLabel(cell);
        name->setText(name->fontMetrics().elidedText(headers[c].isEmpty() ? QStringLiteral("-") : headers[c], Qt::ElideRight, 220));
        name->setToolTip(headers[c]);
        name->setStyleSheet(QStringLiteral("color: #6B7280;"));
        v->addWidget(name);
        auto* box = new QComboBox(cell);
        box->setObjectName(QStringLiteral("importMapping%1").arg(c));
        box->setMinimumWidth(180);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->addItem(loc("ignore"), QString());
        for (const auto& f : fields())
            box->addItem(loc(f.labelKey) + (f.required ? QStringLiteral(" *") : QString()), QString::fromLatin1(f.key));
        // The list shows whole labels, also the code's "(auto)" note.
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 40);
        v->addWidget(box);
        m_mappingGrid->addWidget(cell, int(c / 5), int(c % 5));
        m_mappingBoxes.push_back(box);
        connect(box, &QComboBox::activated, this, [this, c, box](int at) {
            setMapping(int(c), fieldFromKey(box->itemData(at).toString()));
        });
    }
}

void ItemImportWizard::loadFile(const QString& path)
{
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
    m_original = m_table.rows;
    m_mapping = autoMap(m_table.headers);
    // Codes are drawn once per file, free of the stored ones: the code shown is the code stored.
    m_codes = drawItemCodes(m_rows.size(), m_lookups.storedCodes());
    buildMappingControls();
    revalidate();
    m_model->refresh();
    fitColumns();
    render();
}

QCoro::Task<void> ItemImportWizard::pickFile()
{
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
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    const QString path = FileDownloadHelper::resolveSavePath(*chosen, name, {QStringLiteral("csv")});
    QFile f(path);
    const QByteArray bytes = sampleFileText().toUtf8();
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush())
        CommonSnackbar::showSuccess(loc("itemImportSampleSaved"));
    else
        CommonSnackbar::showError(loc("itemImportSampleFailed"));
}

void ItemImportWizard::revalidate()
{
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
    m_grid->setColumnWidth(0, cells.horizontalAdvance(QString::number(m_rows.size() + 1)) + 32);
    for (int c = 1; c < m_model->columnCount(); ++c) {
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
    m_model->refresh();
    render();
}

void ItemImportWizard::setCell(int row, int fileColumn, const QString& text)
{
    if (row < 0 || std::size_t(row) >= m_rows.size() || fileColumn < 0 || fileColumn >= m_rows[std::size_t(row)].size())
        return;
    m_rows[std::size_t(row)][fileColumn] = text;
    revalidate();
    m_model->refreshCells();
}

void ItemImportWizard::deleteRow(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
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
    for (const auto& r : m_rows)
        if (c < r.size() && !(field == Field::secondaryUnit ? r[c].trimmed() : r[c]).isEmpty())
            return true;
    return false;
}

void ItemImportWizard::toggleColumn(Field field)
{
    std::vector<Field> touched{field};
    if (field == Field::unit)
        touched = {Field::unit, Field::secondaryUnit, Field::conversionRate};
    else if (field == Field::secondaryUnit)
        touched = {Field::secondaryUnit, Field::conversionRate};
    if (columnOf(m_mapping, field) < 0)
        return;
    const bool clear = columnHasValue(field);
    for (Field f : touched) {
        const int c = columnOf(m_mapping, f);
        if (c < 0)
            continue;
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (c >= m_rows[r].size())
                continue;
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
    m_saving = true;
    m_save->setEnabled(false);
    CommonSnackbar::showInfo(locFormat("itemImportSaving", {indianCount(int(m_rows.size()))}));
    runImportAndReport(std::move(job));
    closeRightSideModal(this, true);
    return true;
}

void ItemImportWizard::render()
{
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
        for (int i = 1; i < box->count(); ++i) {
            const auto f = fieldFromKey(box->itemData(i).toString());
            const bool heldElsewhere = f && f != own && columnOf(m_mapping, *f) >= 0;
            const bool generated = f == Field::serialNo && m_options.autoGenerateCode;
            auto* model = qobject_cast<QStandardItemModel*>(box->model());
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
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
