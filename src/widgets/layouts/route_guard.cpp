#include "widgets/layouts/route_guard.h"

#include "widgets/common/access_denied_page.h"
#include "composition/service_locator.h"
#include "services/staff_permission_service.h"
#include "widgets/layouts/desktop/desktop_menu_table.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

QCoro::Task<void> decideWhenLoaded(QPointer<RouteGuard> guard, std::shared_ptr<StaffPermissionService> service,
                                   std::function<void()> decide)
{
    try {
        co_await service->initialize();
    } catch (const std::exception&) {
    }
    if (guard)
        decide();
}

} // namespace

RouteGuard::RouteGuard(QString moduleKey, std::function<QWidget*()> build, QWidget* parent)
    : QWidget(parent)
    , m_moduleKey(std::move(moduleKey))
    , m_build(std::move(build))
{
    setObjectName(QStringLiteral("routeGuard"));
    m_col = new QVBoxLayout(this);
    m_col->setContentsMargins(0, 0, 0, 0);
    if (m_moduleKey.isEmpty() || !getIt().isRegistered<StaffPermissionService>()) {
        m_permitted = m_moduleKey.isEmpty();
        decide();
        return;
    }
    auto service = getIt().get<StaffPermissionService>();
    QPointer<RouteGuard> self(this);
    decideWhenLoaded(self, service, [self] { self->decide(); });
}

void RouteGuard::decide()
{
    if (m_decided)
        return;
    if (!m_moduleKey.isEmpty() && getIt().isRegistered<StaffPermissionService>())
        m_permitted = desktopMenuPermits(*getIt().get<StaffPermissionService>(), m_moduleKey);
    m_decided = true;
    m_page = m_permitted ? m_build() : buildAccessDeniedWidget(this);
    m_page->setParent(this);
    m_col->addWidget(m_page);
}
