#include "screens/reports/mobile/reports_hub_mobile.h"

#include "cubit/reports/reports_cubit.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "composition/service_locator.h"
#include "services/staff_permission_service.h"
#include "theme/app_theme.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"
#include "widgets/empty_state_message.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

ReportsHubMobile::ReportsHubMobile(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportsHubMobile"));
    m_cubit = getIt().isRegistered<ReportsCubit>() ? getIt().create<ReportsCubit>()
                                                   : std::make_unique<ReportsCubit>(getIt().isRegistered<StaffPermissionService>()
                                                                                        ? getIt().get<StaffPermissionService>()
                                                                                        : nullptr);
    auto* outer = bareLayout<QVBoxLayout>(this, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reportsHubMobileScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto* body = new QWidget(scroll);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 12, 16, 16);
    col->setSpacing(4);
    const std::vector<ReportSection>& sections = m_cubit->reportsList();
    for (const ReportSection& section : sections) {
        auto* head = new QLabel(section.header, body);
        head->setObjectName(QStringLiteral("reportsHubSection"));
        head->setFont(AppTheme::baseFont(15, QFont::Bold));
        head->setWordWrap(true);
        head->setContentsMargins(0, 12, 0, 4);
        head->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textDark)));
        col->addWidget(head);
        for (const ReportEntry& e : section.subItems) {
            // The report's name and an arrow at the row's end.
            auto* row = new QPushButton(body);
            row->setObjectName(QStringLiteral("reportsHubEntry_%1").arg(int(e.reportType)));
            row->setProperty("reportType", int(e.reportType));
            row->setAccessibleName(e.title);
            row->setMinimumHeight(48);
            row->setCursor(Qt::PointingHandCursor);
            row->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid %1;border-radius:8px;}")
                                   .arg(cssColor(AppColors::border)));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 8, 12, 8);
            auto* name = new QLabel(e.title, row);
            name->setObjectName(QStringLiteral("reportsHubEntryName"));
            name->setFont(AppTheme::baseFont(14));
            name->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(cssColor(AppColors::textDark)));
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(name, 1);
            auto* arrow = new QLabel(row);
            arrow->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::arrowRight, 18, AppColors::textGrey));
            arrow->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(arrow);
            const ReportType type = e.reportType;
            connect(row, &QPushButton::clicked, this, [this, type] { openReport(type); });
            col->addWidget(row);
        }
    }
    if (sections.empty()) {
        col->addWidget(new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::info, 64, AppColors::textGrey), loc("reportScreensNoReports"), {},
                                             body));
    }
    col->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

ReportsHubMobile::~ReportsHubMobile() = default;

QPushButton* ReportsHubMobile::entry(ReportType type) const
{
    return findChild<QPushButton*>(QStringLiteral("reportsHubEntry_%1").arg(int(type)));
}

bool ReportsHubMobile::openReport(ReportType type)
{
    Navigator* nav = Navigator::of(this);
    if (!nav || !m_cubit->offers(type))
        return false;
    m_cubit->selectReport(type);
    const report_screens::ReportDeclaration declaration = report_screens::declarationFor(type);
    const QString title = declaration.title;
    PageRoute route;
    route.page = MobilePage::innerPage(title, new ReportFrame(declaration));
    nav->push(std::move(route));
    return true;
}
