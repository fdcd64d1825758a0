#include "widgets/line_items/batch_pick_rows.h"

#include "theme/app_colors.h"
#include "utils/amounts/amount_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
