#include "widgets/layouts/desktop/desktop_page.h"

#include "widgets/layouts/desktop/desktop_sidebar.h"

#include <QHBoxLayout>

DesktopPage::DesktopPage(int menuIndex, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("desktopPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new DesktopSidebar(menuIndex, this);
    row->addWidget(m_sidebar);
    content->setParent(this);
    row->addWidget(content, 1);
}
