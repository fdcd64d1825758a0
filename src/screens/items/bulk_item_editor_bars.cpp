// The bulk item editor's bars (toolbar, add-row bar, footer) and its column settings.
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
#include "widgets/common/styled_frame.h"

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

QString chipStyle(const QString& color)
{
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px; font-weight: 500; }")
        .arg(color, QColor(color).lighter(190).name());
}

} // namespace

QWidget* BulkItemEditor::buildToolbar()
{
    auto* box = styledFrame(this, QStringLiteral("bulkToolbar"), QStringLiteral("#bulkToolbar { background: #F6F8FA; }"));
    auto* tb = new QHBoxLayout(box);
    tb->setContentsMargins(16, 8, 16, 8);
    tb->setSpacing(8);
    m_rowChip = new QLabel(box);
    m_rowChip->setObjectName(QStringLiteral("bulkRowChip"));
    m_rowChip->setStyleSheet(chipStyle(AppColors::primaryBlue.name()));
    tb->addWidget(m_rowChip);
    tb->addSpacing(4);
    m_autoCodeSwitch = new QCheckBox(loc("autoGenerateItemCode"), box);
    m_autoCodeSwitch->setObjectName(QStringLiteral("bulkAutoCode"));
    m_autoCodeSwitch->setChecked(true);
    connect(m_autoCodeSwitch, &QCheckBox::toggled, this, [this](bool on) { setAutoGenerateCodes(on); });
    tb->addWidget(m_autoCodeSwitch);
    m_autoCategorySwitch = new QCheckBox(loc("autoCreateCategory"), box);
    m_autoCategorySwitch->setObjectName(QStringLiteral("bulkAutoCategory"));
    m_autoCategorySwitch->setChecked(true);
    connect(m_autoCategorySwitch, &QCheckBox::toggled, this, [this](bool on) { setAutoCreateCategories(on); });
    tb->addWidget(m_autoCategorySwitch);
    tb->addStretch(1);
    m_warehouse = new QComboBox(box);
    m_warehouse->setObjectName(QStringLiteral("bulkWarehouse"));
    m_warehouse->setPlaceholderText(loc("selectWarehouse"));
    m_warehouse->setFixedWidth(200);
    tb->addWidget(m_warehouse);
    tb->addSpacing(4);
    auto* tidy = new QToolButton(box);
    tidy->setObjectName(QStringLiteral("bulkRemoveEmpty"));
    tidy->setText(loc("removeEmptyRows"));
    tidy->setToolTip(loc("removeEmptyRows"));
    tidy->setAutoRaise(true);
    connect(tidy, &QToolButton::clicked, this, [this] { removeEmptyRows(); });
    tb->addWidget(tidy);
    auto* clear = new QToolButton(box);
    clear->setObjectName(QStringLiteral("bulkClearAll"));
    clear->setIcon(invIcon(InvIcon::bin, QColor(0xD3, 0x2F, 0x2F), 18));
    clear->setToolTip(loc("clearAllRows"));
    clear->setAutoRaise(true);
    connect(clear, &QToolButton::clicked, this, [this] { confirmClearAll(); });
    tb->addWidget(clear);
    auto* columnsButton = new QToolButton(box);
    columnsButton->setObjectName(QStringLiteral("bulkColumns"));
    columnsButton->setIcon(invIcon(InvIcon::sliders, AppColors::primaryBlue, 18));
    columnsButton->setToolTip(loc("bulkEdColumns"));
    columnsButton->setAutoRaise(true);
    connect(columnsButton, &QToolButton::clicked, this, [this] { openColumnSettings(); });
    tb->addWidget(columnsButton);
    return box;
}

QWidget* BulkItemEditor::buildAddRowBar()
{
    auto* box = styledFrame(this, QStringLiteral("bulkAddRowBar"),
                            QStringLiteral("#bulkAddRowBar { background: white; border-top: 1px solid #E3E8F0; }"));
    auto* b = new QHBoxLayout(box);
    b->setContentsMargins(16, 8, 16, 8);
    b->setSpacing(12);
    auto* one = invFilledButton(QStringLiteral("+  ") + loc("addRow"), box, AppColors::primaryBlue.name(), 36);
    one->setObjectName(QStringLiteral("bulkAddRow"));
    connect(one, &QPushButton::clicked, this, [this] { addRows(1); });
    b->addWidget(one);
    auto* ten = invSecondaryButton(loc("addMultipleRows"), box);
    ten->setObjectName(QStringLiteral("bulkAddTenRows"));
    connect(ten, &QPushButton::clicked, this, [this] { addRows(10); });
    b->addWidget(ten);
    b->addStretch(1);
    auto* hint = new QLabel(loc("bulkEdKeyboardHint"), box);
    hint->setStyleSheet(QStringLiteral("color: #8F9BB3; font-style: italic; font-size: 11px;"));
    b->addWidget(hint);
    return box;
}

QWidget* BulkItemEditor::buildFooter()
{
    auto* box = styledFrame(this, QStringLiteral("bulkFooter"),
                            QStringLiteral("#bulkFooter { background: white; border-top: 1px solid #E3E8F0; }"));
    auto* f = new QHBoxLayout(box);
    f->setContentsMargins(16, 6, 16, 6);
    f->setSpacing(10);
    m_itemCount = new QLabel(box);
    m_itemCount->setObjectName(QStringLiteral("bulkItemCount"));
    m_itemCount->setStyleSheet(QStringLiteral("font-weight: 500;"));
    f->addWidget(m_itemCount);
    f->addStretch(1);
    m_errorChip = new QLabel(box);
    m_errorChip->setObjectName(QStringLiteral("bulkErrorChip"));
    m_errorChip->setStyleSheet(chipStyle(QStringLiteral("#D32F2F")));
    f->addWidget(m_errorChip);
    m_warningChip = new QLabel(box);
    m_warningChip->setObjectName(QStringLiteral("bulkWarningChip"));
    m_warningChip->setStyleSheet(chipStyle(QStringLiteral("#E67E00")));
    f->addWidget(m_warningChip);
    return box;
}

QCoro::Task<void> BulkItemEditor::openColumnSettings()
{
    QPointer<BulkItemEditor> self(this);
    const QSet<Field> current = m_hidden;
    std::function<QWidget*()> builder = [current] {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("bulkColumnPanel"));
        panel->setAttribute(Qt::WA_StyledBackground, true);
        panel->setStyleSheet(QStringLiteral("#bulkColumnPanel { background: white; }"));
        auto* col = bareLayout<QVBoxLayout>(panel, 0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 16, 8);
        auto* back = new QToolButton(panel);
        back->setText(QStringLiteral("←"));
        back->setToolTip(loc("back"));
        back->setAutoRaise(true);
        QObject::connect(back, &QToolButton::clicked, panel, [panel] { closeRightSideModal(panel); });
        bar->addWidget(back);
        bar->addWidget(invTitle(loc("bulkEdManageColumns"), 14, QColor(0x1F, 0x29, 0x37), panel));
        bar->addStretch(1);
        col->addLayout(bar);
        auto* note = new QLabel(loc("bulkEdColumnsNote"), panel);
        note->setWordWrap(true);
        note->setContentsMargins(16, 4, 16, 8);
        note->setStyleSheet(QStringLiteral("color: #6B7280;"));
        col->addWidget(note);
        auto* scroll = new QScrollArea(panel);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* list = new QWidget(scroll);
        auto* l = new QVBoxLayout(list);
        l->setContentsMargins(16, 8, 16, 8);
        auto checks = std::make_shared<std::vector<std::pair<Field, QCheckBox*>>>();
        for (const auto& c : columns()) {
            auto* line = new QHBoxLayout;
            auto* check = new QCheckBox(columnLabel(c.field), list);
            check->setObjectName(QStringLiteral("bulkColumnCheck_") + itemimport::fieldKey(c.field));
            check->setChecked(c.required || !current.contains(c.field));
            check->setEnabled(!c.required);
            line->addWidget(check, 1);
            if (c.required) {
                auto* req = new QLabel(loc("bulkEdRequired"), list);
                req->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 11px;"));
                line->addWidget(req);
            }
            l->addLayout(line);
            checks->emplace_back(c.field, check);
        }
        l->addStretch(1);
        scroll->setWidget(list);
        col->addWidget(scroll, 1);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(16, 8, 16, 12);
        buttons->addStretch(1);
        auto* cancel = invSecondaryButton(loc("cancel"), panel);
        cancel->setObjectName(QStringLiteral("bulkColumnsCancel"));
        QObject::connect(cancel, &QPushButton::clicked, panel, [panel] { closeRightSideModal(panel); });
        buttons->addWidget(cancel);
        auto* apply = invFilledButton(loc("save"), panel, AppColors::primaryBlue.name(), 38);
        apply->setObjectName(QStringLiteral("bulkColumnsSave"));
        QObject::connect(apply, &QPushButton::clicked, panel, [panel, checks] {
            QStringList hidden;
            for (const auto& [field, check] : *checks)
                if (!check->isChecked())
                    hidden << itemimport::fieldKey(field);
            closeRightSideModal(panel, hidden);
        });
        buttons->addWidget(apply);
        col->addLayout(buttons);
        return panel;
    };
    QCoro::Task<QVariant> shown = showRightSideModal(std::move(builder), this, 0.3);
    const QVariant result = co_await std::move(shown);
    if (!self || !result.isValid())
        co_return;
    QSet<Field> hidden;
    for (const QString& key : result.toStringList())
        if (const auto f = itemimport::fieldFromKey(key))
            hidden.insert(*f);
    self->setHiddenColumns(hidden);
}
