#include "widgets/common/search_field.h"

#include "generated/app_localizations.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

SearchField::SearchField(Options options, QWidget* parent)
    : QWidget(parent)
    , m_o(std::move(options))
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("searchField"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#searchField{background:white;}"));
    setFixedHeight(70);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 10);
    row->setSpacing(0);
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_edit->setPlaceholderText(m_o.hintText);
    m_edit->addAction(AppIcons::icon(AppIcons::Icon::search, 18, AppColors::primaryBlue), QLineEdit::LeadingPosition);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{border-radius:8px;border:1px solid %1;}").arg(cssColor(AppColors::border)));
    row->addWidget(m_edit, 1);
    if (m_o.trailing) {
        m_o.trailing->setParent(this);
        row->addWidget(m_o.trailing);
    } else if (m_o.keepsText) {
        m_clear = new QPushButton(this);
        m_clear->setObjectName(QStringLiteral("searchClearButton"));
        m_clear->setProperty("variant", QStringLiteral("icon"));
        m_clear->setToolTip(loc("clear"));
        m_clear->setIcon(AppIcons::icon(AppIcons::Icon::close, 18, AppColors::textGrey));
        m_clear->setFixedSize(32, 32);
        m_clear->hide();
        connect(m_clear, &QPushButton::clicked, this, [this] {
            if (m_o.onClear)
                m_o.onClear();
        });
        row->addWidget(m_clear);
    }
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_clear)
            m_clear->setVisible(!text.isEmpty());
        if (m_o.onChanged)
            m_o.onChanged(text);
    });
    if (m_o.onAdd) {
        row->addSpacing(10);
        m_add = new QPushButton(this);
        m_add->setObjectName(QStringLiteral("searchAddButton"));
        m_add->setIcon(AppIcons::icon(AppIcons::Icon::add, 22, Qt::white));
        m_add->setFixedSize(48, 48);
        m_add->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:12px;}").arg(cssColor(AppColors::primaryBlue)));
        connect(m_add, &QPushButton::clicked, this, [this] { m_o.onAdd(); });
        row->addWidget(m_add);
    }
}
