// The item import wizard's pages: picking a file, the file's errors, and the mapping and preview steps.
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
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/styled_frame.h"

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

QWidget* ItemImportWizard::buildPickPage()
{
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(40, 32, 40, 32);
    const auto [card, c] = whiteCardColumn(page, QStringLiteral("importPickCard"), QMargins(32, 28, 32, 28), 12);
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
    auto* pick = invFilledButton(loc("selectCsvFile"), card, AppColors::primaryBlue.name(), 40);
    pick->setObjectName(QStringLiteral("importPickButton"));
    connect(pick, &QPushButton::clicked, this, [this] { pickFile(); });
    buttons->addWidget(pick);
    auto* sample = invSecondaryButton(loc("downloadSampleCsv"), card);
    sample->setObjectName(QStringLiteral("importSampleButton"));
    connect(sample, &QPushButton::clicked, this, [this] { downloadSample(); });
    buttons->addWidget(sample);
    buttons->addStretch(1);
    c->addLayout(buttons);

    auto* panel = styledFrame(card, QStringLiteral("importFormatPanel"),
                              QStringLiteral("#importFormatPanel { background: #F5F8FF; border: 1px solid #C9D7F5; border-radius: 8px; }"));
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
        chip->setStyleSheet(f.required ? QStringLiteral("background: #E8EEF9; border: 1px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 10px; padding: 3px 8px; font-weight: 600;")
                                       : QStringLiteral("background: white; border: 1px solid #D6DCE5; color: #4B5563; border-radius: 10px; padding: 3px 8px;"));
        chips->addWidget(chip, at / 5, at % 5);
        ++at;
    }
    p->addLayout(chips);
    auto* tip = new QLabel(loc("csvUnitFormatTip"), panel);
    tip->setWordWrap(true);
    tip->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-style: italic;"));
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
    auto* again = invFilledButton(loc("tryAgain"), page, AppColors::primaryBlue.name(), 40);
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
    auto* col = bareLayout<QVBoxLayout>(page, 0);

    auto* toolbarBox = styledFrame(page, QStringLiteral("importToolbar"), QStringLiteral("#importToolbar { background: #F6F8FA; }"));
    auto* tb = new QHBoxLayout(toolbarBox);
    tb->setContentsMargins(16, 8, 16, 8);
    tb->setSpacing(12);
    m_fileName = new QLabel(toolbarBox);
    m_fileName->setObjectName(QStringLiteral("importFileName"));
    m_fileName->setStyleSheet(QStringLiteral("font-weight: 600;"));
    tb->addWidget(m_fileName);
    m_rowBadge = new QLabel(toolbarBox);
    m_rowBadge->setObjectName(QStringLiteral("importRowBadge"));
    m_rowBadge->setStyleSheet(QStringLiteral("background: #E8EEF9; color: ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 9px; padding: 2px 8px;"));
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
    auto* gridBox = styledFrame(mapping, QStringLiteral("importMappingPanel"),
                                QStringLiteral("#importMappingPanel { border: 1px solid #E3E8F0; border-radius: 8px; }"));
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

    auto* footer = styledFrame(page, QStringLiteral("importFooter"),
                               QStringLiteral("#importFooter { background: white; border-top: 1px solid #E3E8F0; }"));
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
    m_next = invFilledButton(loc("next"), footer, AppColors::primaryBlue.name(), 38);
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
        auto* v = bareLayout<QVBoxLayout>(cell, 4);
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
