/*
 * Builds the full-page refusal notice and a guard that shows or hides a wrapped child by
 * permission. The guard puts the child in its layout, then decides through refresh(), which asks
 * isPermitted() and applies the answer to the child's visibility, the size policy and the maximum
 * size. It decides in the constructor and at each show event, so a permission change while the
 * guard stays on screen needs a refresh() call from outside.
 */
#include "widgets/common/access_denied_page.h"

#include "generated/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

AccessDeniedPage::AccessDeniedPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("accessDeniedPage"));
    auto* col = new QVBoxLayout(this);
    col->addStretch(1);
    auto* lock = new QLabel(QStringLiteral("🔒"), this);
    lock->setAlignment(Qt::AlignCenter);
    lock->setStyleSheet(QStringLiteral("font-size:72px; color:#D32F2F;"));
    col->addWidget(lock);
    auto* title = new QLabel(loc("authAccessDenied"), this);
    title->setObjectName(QStringLiteral("accessDeniedTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:24px; font-weight:700;"));
    col->addWidget(title);
    auto* message = new QLabel(loc("authAccessDeniedCustomers"), this);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    col->addWidget(message);
    col->addStretch(1);
}

QWidget* buildAccessDeniedWidget(QWidget* parent)
{
    return new AccessDeniedPage(parent);
}

PermissionGuard::PermissionGuard(std::optional<AppModule> module, std::vector<AppModule> modules, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_module(std::move(module))
    , m_modules(std::move(modules))
    , m_child(child)
{
    setObjectName(QStringLiteral("permissionGuard"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        col->addWidget(m_child);
    refresh();
}

bool PermissionGuard::isPermitted() const
{
    if (m_module)
        return permissionService()->hasModulePermissionByKey(m_module->key);
    // With neither a module nor a list the answer is no, given before the service is asked.
    if (m_modules.empty())
        return false;
    return permissionService()->canAccessAny(m_modules);
}

void PermissionGuard::refresh()
{
    const bool permitted = isPermitted();
    // Only the child is hidden, not the guard, so the guard still gets the show events that let it
    // decide again.
    if (m_child)
        m_child->setVisible(permitted);
    setSizePolicy(permitted ? QSizePolicy::Preferred : QSizePolicy::Ignored, permitted ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // A maximum of 0 x 0 gives up the space inside a layout; QWIDGETSIZE_MAX is Qt's value for no
    // limit and undoes an earlier collapse.
    setMaximumSize(permitted ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : QSize(0, 0));
}

void PermissionGuard::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}
