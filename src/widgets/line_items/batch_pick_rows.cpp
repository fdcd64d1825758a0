#include "widgets/line_items/batch_pick_rows.h"

#include "utils/app_colors.h"
#include "utils/amounts/amount_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QToolButton>
#include <QVBoxLayout>

void showBatchRow(const BatchPickTally& tally, const BatchRowControls& row, const QString& status, int radius)
{
    const double stock = tally.stockOf(row.id);
    const double picked = tally.quantityOf(row.id);
    const bool exceed = tally.allowExceed();
    const bool outOfStock = !exceed && stock <= 0;
    row.status->setText(status);
    row.status->setStyleSheet(QStringLiteral("font-size:11px;color:%1;").arg(outOfStock ? QStringLiteral("#D32F2F") : QStringLiteral("#8F9BB3")));
    row.minus->setEnabled(picked > 0);
    row.plus->setEnabled(exceed || picked < stock);
    row.field->setEnabled(stock > 0 || exceed);
    if (!row.field->hasFocus() && row.field->text() != amounts::fmtQty(picked))
        row.field->setText(amounts::fmtQty(picked));
    if (picked > 0)
        row.frame->setStyleSheet(QStringLiteral("#batchRow{background:rgba(34,87,191,13);border:1.4px solid %1;border-radius:%2px;}")
                                     .arg(AppColors::primaryBlue.name())
                                     .arg(radius));
    else if (outOfStock)
        row.frame->setStyleSheet(QStringLiteral("#batchRow{background:#F4F4F4;border:1px solid #EEEEEE;border-radius:%1px;}").arg(radius));
    else
        row.frame->setStyleSheet(QStringLiteral("#batchRow{background:white;border:1px solid #E3E8F0;border-radius:%1px;}").arg(radius));
}

void addBatchTotals(QVBoxLayout* column, QWidget* parent, QLabel*& selected, QLabel*& available)
{
    auto* totals = new QHBoxLayout;
    selected = new QLabel(parent);
    selected->setObjectName(QStringLiteral("batchSelectedTotal"));
    available = new QLabel(parent);
    available->setObjectName(QStringLiteral("batchAvailableTotal"));
    totals->addWidget(selected);
    totals->addStretch(1);
    totals->addWidget(available);
    column->addLayout(totals);
}

void showBatchTotals(const BatchPickTally& tally, QLabel* selected, const QString& selectedText, QLabel* available,
                     const QString& availableText)
{
    selected->setText(selectedText);
    selected->setStyleSheet(
        QStringLiteral("font-weight:600;color:%1;").arg(tally.isSelectionValid() ? QStringLiteral("#43A047") : QStringLiteral("#D32F2F")));
    available->setText(availableText);
    available->setStyleSheet(QStringLiteral("font-weight:600;color:#43A047;"));
}

QVBoxLayout* addBatchList(const BatchPickTally& tally, QWidget* list, int spacing, const QString& emptyText, bool centreEmpty)
{
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(spacing);
    if (tally.offered().empty()) {
        auto* empty = new QLabel(emptyText, list);
        empty->setObjectName(QStringLiteral("batchEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color:#8F9BB3;"));
        if (centreEmpty)
            lv->addStretch(1);
        lv->addWidget(empty);
    }
    return lv;
}

BatchRowLayouts startBatchRow(BatchRowControls& row, const QString& id, QWidget* list, const QMargins& margins)
{
    row.id = id;
    row.frame = new QFrame(list);
    row.frame->setObjectName(QStringLiteral("batchRow"));
    BatchRowLayouts layouts;
    layouts.row = new QHBoxLayout(row.frame);
    layouts.row->setContentsMargins(margins);
    layouts.texts = new QVBoxLayout;
    layouts.texts->setSpacing(0);
    return layouts;
}

void endBatchRowTexts(BatchRowControls& row, QVBoxLayout* texts, const QString& expiry, bool wrapStatus)
{
    if (!expiry.isEmpty()) {
        auto* label = new QLabel(expiry, row.frame);
        label->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:11px;"));
        texts->addWidget(label);
    }
    row.status = new QLabel(row.frame);
    row.status->setObjectName(QStringLiteral("batchStatus"));
    row.status->setWordWrap(wrapStatus);
    texts->addWidget(row.status);
}
