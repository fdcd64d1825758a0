#include "screens/expenses/expense_list_view.h"

#include "generated/app_localizations.h"
#include "screens/expenses/expense_form_parts.h"
#include "screens/expenses/expense_icons.h"
#include "screens/expenses/expense_tree.h"
#include "screens/payments/shared/money_ui.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ExpenseListView::ExpenseListView(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("expenseListView"));
    auto* root = bareLayout<QVBoxLayout>(this, 0);
    double total = 0;
    for (const auto& e : m_o.expenses)
        total += e.totalAmount;
    auto* summary = new QFrame(this);
    summary->setObjectName(QStringLiteral("expenseSummaryBar"));
    summary->setStyleSheet(QStringLiteral("#expenseSummaryBar { background: %1; border-bottom: 1px solid %2; }")
                               .arg(cssColor(AppColors::secondaryBlue), cssColor(AppColors::border)));
    auto* srow = new QHBoxLayout(summary);
    srow->setContentsMargins(16, 8, 16, 8);
    auto* count = new QLabel(loc("expenseTotalExpenses") + QStringLiteral(": ") + QString::number(m_o.expenses.size()), summary);
    count->setObjectName(QStringLiteral("expenseTotalCount"));
    count->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(cssColor(AppColors::textDark)));
    srow->addWidget(count);
    srow->addStretch(1);
    auto* sum = new QLabel(loc("expenseTotalAmount") + QStringLiteral(": ") + Utils::formatAmount(total), summary);
    sum->setObjectName(QStringLiteral("expenseTotalSum"));
    sum->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(cssColor(AppColors::primaryBlue)));
    srow->addWidget(sum);
    root->addWidget(summary);
    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = expense_form_parts::listArea(this, col);
    col->setSpacing(8);
    col->addStretch(1);
    root->addWidget(scroll, 1);
    m_cards = col;
    // A screenful of cards now, the rest a few at a time on the loop's next turns: fifty cards
    // took 150 ms to build, which the window spent unable to answer.
    buildCards(kFirstCards);
}

void ExpenseListView::buildCards(int count)
{
    const int end = std::min<int>(int(m_o.expenses.size()), m_built + count);
    for (; m_built < end; ++m_built)
        m_cards->insertWidget(m_cards->count() - 1, buildCard(m_o.expenses[size_t(m_built)], m_built, m_cards->parentWidget()));
    if (m_built < int(m_o.expenses.size()))
        QTimer::singleShot(0, this, [this] { buildCards(kCardsPerTurn); });
}

QToolButton* ExpenseListView::menuButton(int index) const
{
    return index >= 0 && index < int(m_menus.size()) ? m_menus[size_t(index)] : nullptr;
}

void ExpenseListView::choose(int index, const QString& value)
{
    if (index < 0 || index >= int(m_o.expenses.size()))
        return;
    const ExpenseModel& e = m_o.expenses[size_t(index)];
    if (value == QLatin1String("edit") && m_o.canEdit && m_o.onEdit)
        m_o.onEdit(e);
    else if (value == QLatin1String("delete") && m_o.canDelete && m_o.onDelete)
        m_o.onDelete(e);
}

QWidget* ExpenseListView::buildCard(const ExpenseModel& e, int index, QWidget* parent)
{
    const auto status = expense_codes::expenseStatus(e.status);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("expenseCard"));
    card->setProperty("expenseId", e.id);
    card->setStyleSheet(QStringLiteral("#expenseCard { background: white; border: %1; border-radius: 8px; } #expenseCard QLabel { border: none; }")
                            .arg(e.hasConflict ? QStringLiteral("1.2px solid %1").arg(cssColor(AppColors::errorRed))
                                               : QStringLiteral("1px solid %1").arg(cssColor(AppColors::border))));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 6, 10);
    row->setSpacing(12);
    auto* box = new QLabel(card);
    box->setFixedSize(50, 50);
    box->setAlignment(Qt::AlignCenter);
    QColor tint = status.color;
    tint.setAlphaF(0.12);
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
    box->setPixmap(expense_icons::pixmap(expense_icons::paymentModeGlyph(e.paymentMode), 26, status.color));
    row->addWidget(box, 0, Qt::AlignTop);
    auto* middle = new QVBoxLayout();
    middle->setSpacing(3);
    auto* title = new QLabel(e.title, card);
    title->setObjectName(QStringLiteral("expenseCardTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1;").arg(cssColor(AppColors::textDark)));
    middle->addWidget(title);
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    if (e.hasConflict)
        line->addWidget(money_ui::chip(QStringLiteral("Conflict"), AppColors::errorRed, card));
    auto* date = new QLabel(loc("date") + QStringLiteral(": ") + ShownDates::onCard(e.expenseDate.toLocalTime()), card);
    date->setObjectName(QStringLiteral("expenseCardDate"));
    date->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(AppColors::textGrey)));
    line->addWidget(date);
    if (e.recurringExpenseId) {
        const auto templateStatus = m_o.recurringStatus ? m_o.recurringStatus(*e.recurringExpenseId) : std::nullopt;
        const auto badge = expense_codes::recurringStatus(templateStatus);
        auto* chip = money_ui::chip(badge.text, badge.color, card);
        chip->setObjectName(QStringLiteral("expenseRecurringChip"));
        line->addWidget(chip);
    }
    line->addStretch(1);
    middle->addLayout(line);
    if (e.description && !e.description->isEmpty()) {
        auto* description = new QLabel(*e.description, card);
        description->setWordWrap(true);
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        description->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(AppColors::textGrey)));
        middle->addWidget(description);
    }
    row->addLayout(middle, 1);
    auto* right = new QVBoxLayout();
    right->setSpacing(4);
    auto* amount = new QLabel(Utils::formatAmount(e.totalAmount), card);
    amount->setObjectName(QStringLiteral("expenseCardAmount"));
    amount->setAlignment(Qt::AlignRight);
    amount->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(AppColors::primaryBlue)));
    right->addWidget(amount);
    auto* statusChip = money_ui::chip(status.text, status.color, card);
    statusChip->setObjectName(QStringLiteral("expenseStatusChip"));
    right->addWidget(statusChip, 0, Qt::AlignRight);
    right->addStretch(1);
    row->addLayout(right);
    QToolButton* menuButton = nullptr;
    if (m_o.canEdit || m_o.canDelete) {
        menuButton = new QToolButton(card);
        menuButton->setObjectName(QStringLiteral("expenseMenu"));
        menuButton->setToolTip(QStringLiteral("Menu"));
        menuButton->setIcon(expense_icons::icon(expense_icons::Glyph::dots, 18, AppColors::textDark));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
        auto* menu = new QMenu(menuButton);
        if (m_o.canEdit) {
            QAction* edit = menu->addAction(FrameIcons::icon(FrameIcons::Icon::edit, 14, AppColors::textDark), loc("expenseEdit"));
            edit->setData(QStringLiteral("edit"));
            connect(edit, &QAction::triggered, this, [this, index] { choose(index, QStringLiteral("edit")); });
        }
        if (m_o.canDelete) {
            QAction* remove = menu->addAction(FrameIcons::icon(FrameIcons::Icon::dash, 14, AppColors::errorRed), loc("delete"));
            remove->setData(QStringLiteral("delete"));
            connect(remove, &QAction::triggered, this, [this, index] { choose(index, QStringLiteral("delete")); });
        }
        menuButton->setMenu(menu);
        row->addWidget(menuButton, 0, Qt::AlignTop);
    }
    m_menus.push_back(menuButton);
    return card;
}
