#include "screens/expenses/recurring_expense_list_widget.h"

#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/expenses/expense_form_parts.h"
#include "screens/expenses/expense_icons.h"
#include "screens/expenses/expense_tree.h"
#include "screens/payments/shared/money_ui.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/styled_frame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

RecurringExpenseListWidget::RecurringExpenseListWidget(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
{
    setObjectName(QStringLiteral("recurringExpenseList"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = expense_form_parts::listArea(this, col);
    col->setSpacing(10);
    for (int i = 0; i < int(m_o.recurringExpenses.size()); ++i)
        col->addWidget(buildRecurringExpenseCard(m_o.recurringExpenses[size_t(i)], i));
    col->addStretch(1);
    root->addWidget(scroll);
}

QStringList RecurringExpenseListWidget::menuValues(const ExpenseModel& tmpl, bool canEdit, bool canDelete)
{
    QStringList values;
    if (canEdit)
        values << QStringLiteral("edit");
    if (canEdit && tmpl.status == RecurringExpenseStatus::active)
        values << QStringLiteral("pause");
    if (canEdit && tmpl.status == RecurringExpenseStatus::paused)
        values << QStringLiteral("resume");
    if (tmpl.status != RecurringExpenseStatus::stopped)
        values << QStringLiteral("stop");
    if (canDelete)
        values << QStringLiteral("delete");
    return values;
}

QToolButton* RecurringExpenseListWidget::menuButton(int index) const
{
    return index >= 0 && index < int(m_menus.size()) ? m_menus[size_t(index)] : nullptr;
}

void RecurringExpenseListWidget::choose(int index, const QString& value)
{
    if (index < 0 || index >= int(m_o.recurringExpenses.size()))
        return;
    const ExpenseModel& t = m_o.recurringExpenses[size_t(index)];
    const Action* action = value == QLatin1String("edit")     ? &m_o.onEdit
                           : value == QLatin1String("pause")  ? &m_o.onPause
                           : value == QLatin1String("resume") ? &m_o.onResume
                           : value == QLatin1String("stop")   ? &m_o.onStop
                           : value == QLatin1String("delete") ? &m_o.onDelete
                                                              : nullptr;
    if (action && *action)
        (*action)(t);
}

QWidget* RecurringExpenseListWidget::buildInfoItem(const QString& label, const QString& value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = bareLayout<QHBoxLayout>(box, 6);
    auto* icon = new QLabel(box);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::calendar, 16, AppColors::textGrey));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto* caption = new QLabel(label, box);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(cssColor(AppColors::textGrey)));
    auto* text = new QLabel(value, box);
    text->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(cssColor(AppColors::textDark)));
    texts->addWidget(caption);
    texts->addWidget(text);
    row->addLayout(texts);
    return box;
}

QFrame* RecurringExpenseListWidget::buildRecurringExpenseCard(const ExpenseModel& t, int index)
{
    const auto status = expense_codes::recurringStatus(t.status);
    auto* card = borderedCard(this, QStringLiteral("recurringExpenseCard"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(14, 12, 10, 12);
    auto* top = new QHBoxLayout();
    auto* box = new QLabel(card);
    box->setFixedSize(44, 44);
    box->setAlignment(Qt::AlignCenter);
    QColor tint = status.color;
    tint.setAlphaF(0.12);
    box->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 8px;").arg(tint.name(QColor::HexArgb)));
    box->setPixmap(expense_icons::pixmap(expense_icons::Glyph::repeat, 22, status.color));
    top->addWidget(box, 0, Qt::AlignTop);
    auto* middle = new QVBoxLayout();
    auto* title = new QLabel(t.title, card);
    title->setObjectName(QStringLiteral("recurringTitle"));
    title->setStyleSheet(QStringLiteral("border: none; font-weight: 600; font-size: 15px; color: %1;").arg(cssColor(AppColors::textDark)));
    middle->addWidget(title);
    auto* badges = new QHBoxLayout();
    auto* statusChip = money_ui::chip(status.text, status.color, card);
    statusChip->setObjectName(QStringLiteral("recurringStatus"));
    badges->addWidget(statusChip);
    auto* frequencyChip = money_ui::chip(expense_codes::frequencyWord(t.frequency), AppColors::primaryBlue, card);
    frequencyChip->setObjectName(QStringLiteral("recurringFrequency"));
    badges->addWidget(frequencyChip);
    badges->addStretch(1);
    middle->addLayout(badges);
    top->addLayout(middle, 1);
    auto* amount = new QLabel(Utils::formatAmount(t.totalAmount), card);
    amount->setObjectName(QStringLiteral("recurringAmount"));
    amount->setStyleSheet(QStringLiteral("border: none; font-weight: bold; font-size: 18px; color: %1;").arg(cssColor(AppColors::textDark)));
    top->addWidget(amount, 0, Qt::AlignTop | Qt::AlignRight);
    const QStringList values = menuValues(t, m_o.canEdit, m_o.canDelete);
    QToolButton* menuButton = nullptr;
    if (m_o.canEdit || m_o.canDelete) {
        menuButton = new QToolButton(card);
        menuButton->setObjectName(QStringLiteral("recurringMenu"));
        menuButton->setIcon(expense_icons::icon(expense_icons::Glyph::dots, 18, AppColors::textDark));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        menuButton->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
        auto* menu = new QMenu(menuButton);
        for (const QString& value : values) {
            const QString text = value == QLatin1String("edit")     ? loc("expenseEdit")
                                 : value == QLatin1String("pause")  ? loc("expensePause")
                                 : value == QLatin1String("resume") ? loc("expenseResume")
                                 : value == QLatin1String("stop")   ? loc("expenseStop")
                                                                    : loc("delete");
            QAction* action = menu->addAction(text);
            action->setData(value);
            if (value == QLatin1String("delete"))
                action->setIcon(FrameIcons::icon(FrameIcons::Icon::dash, 14, AppColors::errorRed));
            connect(action, &QAction::triggered, this, [this, index, value] { choose(index, value); });
        }
        menuButton->setMenu(menu);
        top->addWidget(menuButton, 0, Qt::AlignTop);
    }
    m_menus.push_back(menuButton);
    col->addLayout(top);
    auto* rule = new QFrame(card);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(AppColors::border)));
    col->addWidget(rule);
    auto* dates = new QHBoxLayout();
    dates->setSpacing(24);
    dates->addWidget(buildInfoItem(loc("expenseStartDate"), ShownDates::onCard(t.startDate.value_or(t.expenseDate).toLocalTime()), card));
    dates->addWidget(buildInfoItem(loc("expenseNextRun"), ShownDates::onCard(t.nextExecutionDate.value_or(t.expenseDate).toLocalTime()), card));
    if (t.endDate)
        dates->addWidget(buildInfoItem(loc("expenseEndDate"), ShownDates::onCard(t.endDate->toLocalTime()), card));
    dates->addStretch(1);
    col->addLayout(dates);
    if (t.description && !t.description->isEmpty()) {
        auto* description = new QLabel(*t.description, card);
        description->setWordWrap(true);
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        description->setStyleSheet(QStringLiteral("border: none; color: %1; font-size: 12px;").arg(cssColor(AppColors::textGrey)));
        col->addWidget(description);
    }
    return card;
}
