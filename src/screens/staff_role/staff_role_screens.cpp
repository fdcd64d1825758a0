#include "screens/staff_role/staff_role_screens.h"

#include "screens/staff_role/staff_role_parts.h"
#include "cubit/create_role/create_role_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "platform/connectivity.h"
#include "composition/service_locator.h"
#include "services/money/holder_permissions.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "utils/utils_texts.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/search_field.h"
#include "widgets/common/tab_switcher.h"
#include "widgets/empty_state_message.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QPointer>
#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace staff_role_parts;

RoleStaffScreenDesktop::RoleStaffScreenDesktop(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roleStaffScreenDesktop"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#roleStaffScreenDesktop { background: #F6F8FA; }"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    m_strip = new WidgetInternetWarning(this);
    col->addWidget(m_strip);
    QStringList labels;
    m_stack = new QStackedWidget(this);
    if (mayUse("view_user")) {
        labels << loc("staffTab");
        m_staff = new WidgetStaffListDesktop(m_stack);
        m_stack->addWidget(m_staff);
    }
    if (mayUse("view_role")) {
        labels << loc("roleTab");
        m_roles = new WidgetRoleList(m_stack);
        m_stack->addWidget(m_roles);
    }
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("tabStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("#tabStrip { background: white; border-bottom: 1px solid #E3E8F0; }"));
    auto* sh = new QHBoxLayout(strip);
    sh->setContentsMargins(16, 0, 16, 0);
    m_tabs = new TabSwitcher(labels, 0, [this](int i) {
        m_tabs->setSelectedIndex(i);
        m_stack->setCurrentIndex(i);
    }, strip);
    sh->addWidget(m_tabs);
    sh->addStretch(1);
    col->addWidget(strip);
    col->addWidget(m_stack, 1);
    QPointer<WidgetInternetWarning> s(m_strip);
    m_listener = NetworkHelper::listen([s](bool online) {
        if (s)
            s->setOnline(online);
    });
}

RoleStaffScreenDesktop::~RoleStaffScreenDesktop()
{
    NetworkHelper::unlisten(m_listener);
}
