#include "screens/expenses/expense_form_parts.h"

#include "generated/app_localizations.h"
#include "screens/expenses/expense_icons.h"
#include "screens/payments/shared/money_ui.h"
#include "utils/app_colors.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/one_line_field.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace expense_form_parts {

Bar formBar(QWidget* parent, const QString& title, bool withSaveAndNew, std::function<void()> onBack)
{
    Bar bar;
    bar.widget = new QWidget(parent);
    bar.widget->setObjectName(QStringLiteral("expenseFormBar"));
    bar.widget->setAttribute(Qt::WA_StyledBackground);
    bar.widget->setStyleSheet(QStringLiteral("#expenseFormBar { background: white; border-bottom: 1px solid %1; }").arg(cssColor(AppColors::border)));
    auto* row = new QHBoxLayout(bar.widget);
    row->setContentsMargins(8, 8, 20, 8);
    auto* back = new BackButtonRow(std::move(onBack), nullptr, std::nullopt, bar.widget);
    back->backButton()->setObjectName(QStringLiteral("expenseFormBack"));
    back->backButton()->setToolTip(loc("back"));
    row->addWidget(back);
    auto* heading = new QLabel(title, bar.widget);
    // The name a phone page looks for: its own bar then carries the title and the one back arrow.
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: %1;").arg(cssColor(AppColors::textDark)));
    row->addWidget(heading);
    row->addStretch(1);
    if (withSaveAndNew) {
        // "&" would otherwise mark a keyboard shortcut.
        bar.saveAndNew = money_ui::outlineButton(QString(loc("expenseSaveAndNew")).replace(QLatin1Char('&'), QStringLiteral("&&")), bar.widget);
        bar.saveAndNew->setObjectName(QStringLiteral("expenseSaveAndNew"));
        bar.saveAndNew->setIcon(expense_icons::icon(expense_icons::Glyph::add, 16, AppColors::primaryBlue));
        row->addWidget(bar.saveAndNew);
    }
    bar.save = money_ui::primaryButton(loc("save"), bar.widget);
    bar.save->setObjectName(QStringLiteral("expenseSave"));
    row->addWidget(bar.save);
    return bar;
}

CommonTextField* textField(const QString& label, QWidget* parent, std::function<std::optional<QString>(const QString&)> validator,
                           CommonTextField::KeyboardType kind)
{
    return oneLineField(label, parent, std::move(validator), kind);
}

QLabel* fieldError(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(AppColors::errorRed)));
    label->hide();
    return label;
}

QScrollArea* listArea(QWidget* parent, QVBoxLayout*& column)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("expenseListBody"));
    body->setStyleSheet(QStringLiteral("#expenseListBody { background: #F6F8FA; }"));
    column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    scroll->setWidget(body);
    return scroll;
}

void hideScrollBar(CommonTextField* field)
{
    if (auto* box = qobject_cast<QAbstractScrollArea*>(field->editor()))
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace expense_form_parts
