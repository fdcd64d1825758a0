#include "screens/reports/reports_hub_screen.h"

#include "cubit/reports/reports_cubit.h"
#include "generated/app_localizations.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "composition/service_locator.h"
#include "services/staff_permission_service.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kTypeRole = Qt::UserRole + 1;
}

ReportsHubScreen::ReportsHubScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportsHub"));
    m_cubit = getIt().isRegistered<ReportsCubit>() ? getIt().create<ReportsCubit>()
                                                   : std::make_unique<ReportsCubit>(getIt().isRegistered<StaffPermissionService>()
                                                                                        ? getIt().get<StaffPermissionService>()
                                                                                        : nullptr);
    auto* row = bareLayout<QHBoxLayout>(this, 0);
    m_menu = new QTreeWidget(this);
    m_menu->setObjectName(QStringLiteral("reportsMenu"));
    m_menu->setHeaderHidden(true);
    m_menu->setFixedWidth(215);
    m_menu->setRootIsDecorated(false);
    m_menu->setIndentation(12);
    row->addWidget(m_menu);
    auto* pane = new QWidget(this);
    m_pane = new QVBoxLayout(pane);
    m_pane->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pane, 1);
    buildMenu();
    connect(m_menu, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, kTypeRole).isValid())
            openReport(static_cast<ReportType>(item->data(0, kTypeRole).toInt()));
    });
    const auto* loaded = std::get_if<ReportsLoaded>(&m_cubit->state());
    if (loaded && loaded->selectedReport) {
        openReport(*loaded->selectedReport);
    } else {
        m_empty = new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::info, 64, AppColors::textGrey), loc("reportScreensNoReports"), {}, pane);
        m_pane->addWidget(m_empty);
    }
}

ReportsHubScreen::~ReportsHubScreen() = default;

void ReportsHubScreen::buildMenu()
{
    for (const ReportSection& section : m_cubit->reportsList()) {
        auto* head = new QTreeWidgetItem(m_menu, QStringList{section.header});
        QFont f = head->font(0);
        f.setBold(true);
        head->setFont(0, f);
        head->setFlags(Qt::ItemIsEnabled);
        for (const ReportEntry& entry : section.subItems) {
            auto* item = new QTreeWidgetItem(head, QStringList{entry.title});
            item->setData(0, kTypeRole, static_cast<int>(entry.reportType));
        }
        head->setExpanded(true);
    }
}

bool ReportsHubScreen::openReport(ReportType type)
{
    if (!m_cubit->offers(type))
        return false;
    m_cubit->selectReport(type);
    if (m_shown) {
        m_pane->removeWidget(m_shown);
        m_shown->deleteLater();
        m_shown = nullptr;
    }
    m_shown = new ReportFrame(report_screens::declarationFor(type), m_pane->parentWidget());
    m_pane->addWidget(m_shown);
    for (QTreeWidgetItemIterator it(m_menu); *it; ++it) {
        if ((*it)->data(0, kTypeRole).isValid() && (*it)->data(0, kTypeRole).toInt() == static_cast<int>(type)) {
            const QSignalBlocker block(m_menu);
            m_menu->setCurrentItem(*it);
        }
    }
    return true;
}
