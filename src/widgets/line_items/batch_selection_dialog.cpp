#include "widgets/line_items/batch_selection_dialog.h"

#include "utils/app_colors.h"
#include "utils/amounts/amount_text.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using amounts::fmtQty;
using amounts::shortestReal;

BatchSelectionDialog::BatchSelectionDialog(std::vector<BatchModel> availableBatches,
                                           std::function<void(const std::vector<BatchModel>&)> onBatchesSelected,
                                           std::optional<std::vector<BatchModel>> preselectedBatches, bool allowExceedAvailable,
                                           QWidget* parent)
    : QDialog(parent)
    , m_tally(std::move(availableBatches), preselectedBatches, allowExceedAvailable)
    , m_onSelected(std::move(onBatchesSelected))
{
    setObjectName(QStringLiteral("batchSelectionDialog"));
    setWindowTitle(QStringLiteral("Select Batches"));
    setModal(true);
    setFixedSize(600, 500);
    setStyleSheet(QStringLiteral("QDialog{background:white;}"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    auto* title = new QLabel(QStringLiteral("▦  Select Batches"), this);
    title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:#222B45;"));
    v->addWidget(title);
    addBatchTotals(v, this, m_selectedLabel, m_availableLabel);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("batchChips"));
    new QHBoxLayout(m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_chips);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab runs through the batches' quantities (then Cancel and Confirm); the list scrolls to
    // the field that has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget;
    auto* lv = addBatchList(m_tally, list, 6, QStringLiteral("No batches available for this item"), true);
    for (const auto& b : m_tally.offered()) {
        Row row;
        const auto [h, texts] = startBatchRow(row, b.id, list, QMargins(10, 6, 10, 6));
        auto* top = new QHBoxLayout;
        row.number = new QLabel(b.batchNumber, row.frame);
        row.check = new QLabel(QStringLiteral("✔"), row.frame);
        row.check->setStyleSheet(QStringLiteral("color:#43A047;"));
        top->addWidget(row.number);
        top->addWidget(row.check);
        top->addStretch(1);
        texts->addLayout(top);
        endBatchRowTexts(row, texts, b.expiryDate ? QStringLiteral("Expiry: ") + ShownDates::format(*b.expiryDate) : QString(), false);
        h->addLayout(texts, 1);
        auto* stepper = new QFrame(row.frame);
        stepper->setFixedHeight(28);
        stepper->setStyleSheet(QStringLiteral("QFrame{background:white;border:1px solid #E3E8F0;border-radius:4px;}"));
        auto* sh = bareLayout<QHBoxLayout>(stepper, 0);
        row.minus = new QToolButton(stepper);
        row.minus->setText(QStringLiteral("−"));
        row.minus->setObjectName(QStringLiteral("batchMinus"));
        row.plus = new QToolButton(stepper);
        row.plus->setText(QStringLiteral("+"));
        row.plus->setObjectName(QStringLiteral("batchPlus"));
        row.field = new QLineEdit(stepper);
        row.field->setObjectName(QStringLiteral("batchQty"));
        // Room for a quantity of up to five digits with three decimals (or the batch's own
        // available quantity, when longer), so no typed figure is cut.
        {
            const QFontMetrics fm(row.field->font());
            const int widest = std::max(fm.horizontalAdvance(QStringLiteral("99999.999")), fm.horizontalAdvance(fmtQty(b.quantity)));
            row.field->setFixedWidth(widest + 16);
        }
        row.field->setAlignment(Qt::AlignCenter);
        row.field->setFrame(false);
        row.field->setText(fmtQty(quantityOf(b.id)));
        row.field->installEventFilter(this);
        for (auto* btn : {row.minus, row.plus}) {
            btn->setAutoRaise(true);
            btn->setFixedSize(26, 26);
            btn->setFocusPolicy(Qt::NoFocus); // the steppers are for the mouse; keys type the quantity
        }
        sh->addWidget(row.minus);
        sh->addWidget(row.field);
        sh->addWidget(row.plus);
        h->addWidget(stepper);
        const QString id = b.id;
        connect(row.minus, &QToolButton::clicked, this, [this, id] { decrement(id); });
        connect(row.plus, &QToolButton::clicked, this, [this, id] { increment(id); });
        connect(row.field, &QLineEdit::textEdited, this, [this, id](const QString& text) {
            if (text.trimmed().isEmpty()) {
                handleQuantityInput(id, 0);
                return;
            }
            if (const auto v = amounts::readNumber(text))
                handleQuantityInput(id, *v);
        });
        connect(row.field, &QLineEdit::returnPressed, row.field, [f = row.field] { f->clearFocus(); });
        connect(row.field, &QLineEdit::textEdited, scroll, [scroll, f = row.field] { scroll->ensureWidgetVisible(f); });
        lv->addWidget(row.frame);
        m_rows.push_back(row);
    }
    lv->addStretch(1);
    scroll->setWidget(list);
    v->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("batchCancel"));
    m_confirm = new QPushButton(QStringLiteral("Confirm Selection"), this);
    m_confirm->setObjectName(QStringLiteral("batchConfirm"));
    m_confirm->setDefault(true);
    m_confirm->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border-radius:4px;padding:8px;}"
                                            "QPushButton:disabled{background:#E3E8F0;color:#8F9BB3;}")
                                 .arg(AppColors::primaryBlue.name()));
    cancel->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #E3E8F0;border-radius:4px;padding:8px;background:white;}"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(m_confirm, 1);
    v->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!isSelectionValid())
            return;
        const auto picked = selectedBatches();
        if (m_onSelected)
            m_onSelected(picked);
        m_result = picked;
        accept();
    });
    refresh();
}

std::optional<std::vector<BatchModel>> BatchSelectionDialog::pick(QWidget* parent, std::vector<BatchModel> available,
                                                                  std::optional<std::vector<BatchModel>> preselected, bool allowExceed,
                                                                  std::function<void(const std::vector<BatchModel>&)> onSelected)
{
    BatchSelectionDialog dialog(std::move(available), std::move(onSelected), std::move(preselected), allowExceed, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

void BatchSelectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog opens with the focus in the first batch that can take a quantity, so that the
    // quantity is typed at once and Enter confirms it.
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        for (Row& r : m_rows) {
            if (r.field->isEnabled()) {
                r.field->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    });
}

double BatchSelectionDialog::handleQuantityInput(const QString& batchId, double typed)
{
    const double v = m_tally.setQuantity(batchId, typed);
    refresh();
    return v;
}

void BatchSelectionDialog::increment(const QString& batchId)
{
    m_tally.increment(batchId);
    refresh();
}

void BatchSelectionDialog::decrement(const QString& batchId)
{
    m_tally.decrement(batchId);
    refresh();
}

void BatchSelectionDialog::refreshRow(Row& row)
{
    const double stock = m_tally.stockOf(row.id);
    const double picked = quantityOf(row.id);
    const bool allowExceed = m_tally.allowExceed();
    const bool outOfStock = !allowExceed && stock <= 0;
    const bool fullyUsed = !allowExceed && stock > 0 && picked >= stock;
    row.number->setStyleSheet(QStringLiteral("font-weight:600;color:%1;").arg(outOfStock ? QStringLiteral("#8F9BB3") : QStringLiteral("#222B45")));
    row.check->setVisible(fullyUsed);
    row.field->setStyleSheet(QStringLiteral("color:%1;").arg(picked > 0 ? AppColors::primaryBlue.name() : QStringLiteral("#8F9BB3")));
    showBatchRow(m_tally, row, m_tally.statusOf(row.id), 6);
}

void BatchSelectionDialog::refresh()
{
    showBatchTotals(m_tally, m_selectedLabel, QStringLiteral("Selected: ") + shortestReal(m_tally.totalSelected()), m_availableLabel,
                    QStringLiteral("Available: ") + shortestReal(m_tally.remaining()));
    auto* chipLayout = static_cast<QHBoxLayout*>(m_chips->layout());
    while (QLayoutItem* item = chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    bool any = false;
    for (const auto& [id, q] : m_tally.quantities()) {
        if (q <= 0)
            continue;
        any = true;
        auto* chip = new QLabel(m_tally.batchNumberFor(id), m_chips);
        chip->setObjectName(QStringLiteral("batchChip"));
        chip->setStyleSheet(QStringLiteral("background:#F5F8FF;color:%1;border-radius:10px;padding:2px 8px;").arg(AppColors::primaryBlue.name()));
        chipLayout->addWidget(chip);
    }
    chipLayout->addStretch(1);
    m_chips->setVisible(any);
    for (Row& r : m_rows)
        refreshRow(r);
    m_confirm->setEnabled(isSelectionValid());
}

bool BatchSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    for (Row& r : m_rows) {
        if (watched != r.field)
            continue;
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(r.field, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (event->type() == QEvent::FocusOut && r.field->text() != fmtQty(quantityOf(r.id)))
            r.field->setText(fmtQty(quantityOf(r.id)));
    }
    return QDialog::eventFilter(watched, event);
}
