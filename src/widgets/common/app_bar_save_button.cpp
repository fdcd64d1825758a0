/*
 * Builds two buttons that hand a click to a function given by the caller. The save button is
 * itself the QPushButton; the add button is a child of a wrapper widget, whose bottom margin lifts
 * it off the edge. Both move the function into the lambda connected to clicked, so it lives as
 * long as that connection.
 */
#include "widgets/common/app_bar_save_button.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"

#include <QHBoxLayout>

AppBarSaveButton::AppBarSaveButton(std::function<void()> onPressed, const QString& label, QWidget* parent)
    : QPushButton(label.isEmpty() ? loc("save") : label, parent)
{
    setObjectName(QStringLiteral("appBarSaveButton"));
    QFont f = AppTheme::baseFont(16, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:1px solid white;border-radius:12px;"
                                 "padding:6px 18px;margin:8px 10px;}")
                      .arg(cssColor(AppColors::primaryBlue)));
    // Calling an empty std::function throws, so without one nothing is connected and the button is
    // greyed out instead.
    if (onPressed)
        connect(this, &QPushButton::clicked, this, [f = std::move(onPressed)] { f(); });
    else
        setEnabled(false);
}

StickyBottomButton::StickyBottomButton(const QString& label, std::function<void()> onPressed, const QColor& color,
                                       int bottomPadding, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(AppIcons::icon(AppIcons::Icon::add, 22, Qt::white), label, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, bottomPadding);
    m_button->setObjectName(QStringLiteral("stickyBottomButton"));
    m_button->setFixedSize(200, 48);
    m_button->setIconSize(QSize(22, 22));
    m_button->setFont(AppTheme::baseFont(16, QFont::Bold));
    m_button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:8px;}").arg(cssColor(color)));
    // Without a function this button stays enabled, and a caller can still connect to its clicked
    // signal through button().
    if (onPressed)
        connect(m_button, &QPushButton::clicked, this, [f = std::move(onPressed)] { f(); });
    row->addWidget(m_button, 0, Qt::AlignHCenter | Qt::AlignBottom);
}
