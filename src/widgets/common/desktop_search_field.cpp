/*
 * Joins a line edit, a clear button and an optional trailing widget into one search row. Every
 * change of the text passes through textChanged, which first refreshes the clear button and then
 * calls `onChanged`.
 */
#include "widgets/common/desktop_search_field.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

DesktopSearchField::DesktopSearchField(const QString& hintText, std::function<void(const QString&)> onChanged,
                                       std::function<void()> onClear, QWidget* trailing, int padding, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_clear(new QPushButton(this))
    , m_onChanged(std::move(onChanged))
    , m_onClear(std::move(onClear))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(6);
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_edit->setPlaceholderText(hintText);
    m_edit->addAction(AppIcons::icon(AppIcons::Icon::search, 18, AppColors::primaryBlue), QLineEdit::LeadingPosition);
    m_edit->setMinimumHeight(36);
    row->addWidget(m_edit, 1);
    m_clear->setObjectName(QStringLiteral("searchClearButton"));
    m_clear->setProperty("variant", QStringLiteral("icon"));
    m_clear->setIcon(AppIcons::icon(AppIcons::Icon::close, 18, AppColors::textGrey));
    m_clear->setFixedSize(32, 32);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        // A given `onClear` replaces the built-in clearing: the box keeps its text unless that
        // callback empties it, for instance through setText().
        if (m_onClear) {
            m_onClear();
        } else {
            m_edit->clear();
            if (m_onChanged)
                m_onChanged(QString());
        }
        // The typing goes on in the box: the button hides now, and the focus it took would
        // otherwise pass to the next control of the page.
        m_edit->setFocus(Qt::OtherFocusReason);
        updateClear();
    });
    row->addWidget(m_clear);
    // The trailing widget becomes a child of this field and is destroyed with it.
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing);
    }
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateClear();
        if (m_onChanged)
            m_onChanged(text);
    });
    // The box starts empty and no signal has fired yet, so the button is hidden by hand here.
    updateClear();
}

QString DesktopSearchField::text() const
{
    return m_edit->text();
}

// QLineEdit emits textChanged for changes made in code too, so this also runs `onChanged`; setting
// the text it already holds emits nothing.
void DesktopSearchField::setText(const QString& text)
{
    m_edit->setText(text);
}

void DesktopSearchField::updateClear()
{
    m_clear->setVisible(!m_edit->text().isEmpty());
}
