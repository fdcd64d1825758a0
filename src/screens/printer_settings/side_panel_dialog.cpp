#include "screens/printer_settings/side_panel_dialog.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/layouts/desktop/internal_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

SidePanelDialog::SidePanelDialog(QWidget* parent)
    : QWidget(parent)
    , m_root(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SidePanelDialog{background:#F6F8FA;}"));
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
}

void SidePanelDialog::rebuild()
{
    m_narrow = width() < kNarrowBelow && testAttribute(Qt::WA_Resized);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = buildLayout(m_narrow);
    m_root->addWidget(m_content);
    m_built = true;
}

void SidePanelDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_built && (event->size().width() < kNarrowBelow) != m_narrow)
        rebuild();
}

void SidePanelDialog::finish(const QVariant& result)
{
    emit finished(result);
    closeRightSideModal(this, result);
}

QPushButton* SidePanelDialog::actionButton(const QString& name, const QString& label, int standardIcon, bool primary)
{
    auto* b = new QPushButton(label);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    b->setMinimumHeight(36);
    const QString blue = AppColors::primaryBlue.name();
    b->setStyleSheet(primary ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;font-weight:600;padding:0 14px;}")
                                   .arg(blue)
                             : QStringLiteral("QPushButton{background:transparent;color:%1;border:none;font-weight:600;padding:0 10px;}"
                                              "QPushButton:hover{background:#EEF3FD;border-radius:6px;}")
                                   .arg(blue));
    return b;
}

QWidget* SidePanelDialog::desktopTitleBar(const QString& title, const std::vector<QWidget*>& actions)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("sidePanelTitleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#sidePanelTitleBar{background:white;border-bottom:1px solid #E3E8F0;}"));
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 16, 0);
    row->setSpacing(8);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("sidePanelBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::primaryBlue));
    back->setIconSize(QSize(22, 22));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QToolButton::clicked, this, [this] { finish(QVariant()); });
    row->addWidget(back);
    row->addStretch(1);
    if (!title.isEmpty()) {
        auto* t = new QLabel(title);
        t->setFont(AppTheme::baseFont(18, QFont::DemiBold));
        t->setStyleSheet(QStringLiteral("color:%1;").arg(AppColors::primaryBlue.name()));
        row->addWidget(t);
        row->addStretch(1);
    }
    for (QWidget* a : actions)
        row->addWidget(a);
    return bar;
}

QWidget* SidePanelDialog::narrowAppBar(const QString& title, const std::vector<QWidget*>& actions)
{
    auto* bar = new InternalAppBar(title, actions, true);
    // Outside a side panel (a test, a plain window) the back control still ends the dialog.
    connect(bar->backButton(), &QToolButton::clicked, this, [this] { emit finished(QVariant()); });
    return bar;
}
