#include "screens/printer_settings/settings_widgets.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

SettingSection::SettingSection(const QString& icon, const QString& title, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("settingSection"));
    setStyleSheet(QStringLiteral("#settingSection{border:1px solid #E3E8F0;border-radius:8px;background:white;}"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* i = new QLabel(icon);
    auto* t = new QLabel(title);
    t->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    i->setVisible(!icon.isEmpty());
    head->addWidget(i);
    head->addWidget(t, 1);
    col->addLayout(head);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    col->addWidget(rule);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    col->addLayout(m_rows);
}

PrinterChoiceCard::PrinterChoiceCard(const QString& label, QString value, std::function<void(const QString&)> onChosen,
                                     QWidget* parent)
    : QFrame(parent)
    , m_value(std::move(value))
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("printerChoice_") + m_value);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    m_mark = new QLabel;
    m_label = new QLabel(label);
    m_label->setFont(AppTheme::baseFont(14, QFont::Medium));
    row->addWidget(m_mark);
    row->addWidget(m_label, 1);
    setChosenValue(QString());
}

void PrinterChoiceCard::setChosenValue(const QString& chosen)
{
    m_chosen = chosen == m_value;
    m_mark->setText(m_chosen ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"));
    const QString blue = AppColors::primaryBlue.name();
    setStyleSheet(m_chosen ? QStringLiteral("#%1{background:#EEF3FD;border:2px solid %2;border-radius:8px;} QLabel{color:%2;}")
                                 .arg(objectName(), blue)
                           : QStringLiteral("#%1{background:white;border:1px solid #E3E8F0;border-radius:8px;} QLabel{color:#222B45;}")
                                 .arg(objectName()));
}

void PrinterChoiceCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onChosen)
        m_onChosen(m_value);
}

QFrame* settingsCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("settingsCard"));
    card->setStyleSheet(QStringLiteral("#settingsCard{background:white;border-radius:10px;}"));
    return card;
}
