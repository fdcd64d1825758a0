/*
 * Shows the roles as a scrolling column of cards, each with its module names, and opens the panel
 * that creates or edits a role. The whole column is rebuilt from the state of CreateRoleCubit
 * whenever that changes, so the rows hold no state of their own. A card shows at most five modules
 * and leaves the full list to a modal dialog. After a save the panel's callback asks the cubit to
 * load again, and the resulting state change redraws the cards.
 */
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

WidgetRoleList::WidgetRoleList(QWidget* parent)
    : QWidget(parent)
    , m_cubit(fromRegistry<CreateRoleCubit>())
{
    setObjectName(QStringLiteral("roleList"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* host = new QWidget(scroll);
    host->setObjectName(QStringLiteral("roleRows"));
    host->setAttribute(Qt::WA_StyledBackground);
    host->setStyleSheet(QStringLiteral("#roleRows { background: #F6F8FA; }"));
    m_col = new QVBoxLayout(host);
    m_col->setContentsMargins(16, 16, 16, 16);
    m_col->setSpacing(10);
    // The layout is already installed on host, which is why render() can find the parent for new
    // widgets through m_col->parentWidget().
    scroll->setWidget(host);
    outer->addWidget(scroll);
    // Connected before loadRoles(), so that no state change from the first load is missed.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    m_cubit->loadRoles();
}

// Rebuilds the column from the current state: a spinner while loading, a message on error,
// otherwise the title and one card per role.
void WidgetRoleList::render()
{
    const auto& s = m_cubit->state();
    // These two states carry no list to draw, so the rows already on screen are left as they are.
    // Going on would clear the column and show it as empty.
    if (std::holds_alternative<CreateRoleUpdated>(s) || std::holds_alternative<CreateRoleSaving>(s))
        return;
    clearLayout(m_col);
    QWidget* host = m_col->parentWidget();
    if (std::holds_alternative<CreateRoleLoading>(s)) {
        m_col->addWidget(new CircularProgressIndicator(host), 0, Qt::AlignHCenter);
        m_col->addStretch(1);
        return;
    }
    if (const auto* e = std::get_if<CreateRoleError>(&s)) {
        auto* err = new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::errorOutline, 48, AppColors::errorRed), loc("roleErrorLoading"),
                                          e->errorMessage, host);
        m_col->addWidget(err);
        m_col->addStretch(1);
        return;
    }
    const auto* loaded = std::get_if<CreateRoleLoaded>(&s);
    // Any state that gets this far without being loaded counts as an empty list: the title ends in
    // (0) and the empty message follows.
    const std::vector<RoleModel> roles = loaded ? loaded->roleList : std::vector<RoleModel>{};
    auto* header = new QHBoxLayout();
    auto* title = bold(loc("rolesTitle") + QStringLiteral(" (%1)").arg(roles.size()), 20, host);
    title->setObjectName(QStringLiteral("rolesTitle"));
    header->addWidget(title);
    header->addStretch(1);
    // The button callbacks below test this guard, as they may outlive the list widget.
    QPointer<WidgetRoleList> self(this);
    // Creating a role needs the role right (the holder refuses it otherwise), not the user right.
    if (mayUse("edit_role")) {
        auto* create = new CustomButton(loc("roleCreate"), [self] {
            if (self)
                self->openForm(std::nullopt);
        }, host, 40);
        create->setObjectName(QStringLiteral("roleCreateButton"));
        create->setFixedWidth(150);
        header->addWidget(create);
    }
    // The header goes in before the empty check, so a user with the right can create the first
    // role from an empty list.
    m_col->addLayout(header);
    if (roles.empty()) {
        m_col->addWidget(new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::person, 48, AppColors::textGrey), loc("roleNoneFound"), {}, host));
        m_col->addStretch(1);
        return;
    }
    const bool mayEdit = mayUse("edit_role");
    for (const RoleModel& role : roles) {
        auto* c = card(host);
        c->setObjectName(QStringLiteral("adminCard"));
        c->setProperty("roleId", role.roleId.value_or(QString()));
        auto* v = new QVBoxLayout(c);
        v->setContentsMargins(16, 12, 16, 12);
        auto* top = new QHBoxLayout();
        top->addWidget(bold(role.name, 18, c), 1);
        if (mayEdit) {
            auto* edit = new QToolButton(c);
            edit->setObjectName(QStringLiteral("roleEdit"));
            edit->setIcon(FrameIcons::icon(FrameIcons::Icon::edit, 20, AppColors::primaryBlue));
            edit->setAutoRaise(true);
            // The role is captured by value, because the loop's vector is local to this call and
            // is gone by the time of a click.
            connect(edit, &QToolButton::clicked, this, [self, role] {
                if (self)
                    self->openForm(role);
            });
            top->addWidget(edit);
        }
        v->addLayout(top);
        auto* label = new QLabel(loc("rolePermissions"), c);
        label->setStyleSheet(QStringLiteral("color: #8F9BB3; border: none;"));
        v->addWidget(label);
        QStringList names;
        // The lookup is caught for each role, so one that throws is logged and the remaining cards
        // are still built.
        try {
            names = m_cubit->moduleNamesForRole(role.roleId.value_or(QString()));
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Role] module names: ") + QString::fromUtf8(e.what()));
        }
        auto* chips = new QHBoxLayout();
        chips->setSpacing(8);
        if (names.isEmpty()) {
            auto* none = new QLabel(loc("roleNoPermissions"), c);
            none->setStyleSheet(QStringLiteral("color: #8F9BB3; font-style: italic; border: none;"));
            chips->addWidget(none);
        }
        // The type is spelled out because the literal 5 is an int and size() is a qsizetype, which
        // std::min cannot deduce together.
        for (int i = 0; i < std::min<qsizetype>(5, names.size()); ++i) {
            auto* chip = new QLabel(names.at(i), c);
            chip->setObjectName(QStringLiteral("roleChip"));
            chip->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; background: #E8EEFA; border-radius: 10px; padding: 2px 10px; border: none;"));
            chips->addWidget(chip);
        }
        // With 7 modules there are five chips and a button that counts the other 2; with exactly 5
        // there is no button.
        if (names.size() > 5) {
            auto* more = new QPushButton(locFormat("roleMoreModules", {QString::number(names.size() - 5)}), c);
            more->setObjectName(QStringLiteral("roleMore"));
            more->setCursor(Qt::PointingHandCursor);
            more->setStyleSheet(QStringLiteral("color: #555; background: #EEEEEE; border-radius: 10px; padding: 2px 10px; border: none;"));
            // The dialog gets the complete list, including the five names already shown as chips.
            connect(more, &QPushButton::clicked, this, [this, names] { showAllPermissionsDialog(this, names); });
            chips->addWidget(more);
        }
        chips->addStretch(1);
        v->addLayout(chips);
        m_col->addWidget(c);
    }
    m_col->addStretch(1);
}

// Builds the card first, then the overlay around it, then the close button, which needs the
// overlay to exist. The body is handed to the card once it is complete, and the overlay opens
// last. The caller gets the open overlay back.
ModalOverlay* showAllPermissionsDialog(QWidget* context, const QStringList& moduleNames)
{
    // This local name hides the card() helper that render() uses, so the helper cannot be called
    // by its plain name in this function.
    auto* card = new DialogCard(16);
    card->setObjectName(QStringLiteral("allPermissionsDialog"));
    card->setFixedWidth(400);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 20, 24, 20);
    col->setSpacing(12);
    auto* title = bold(loc("roleAllPermissions"), 18, body);
    title->setObjectName(QStringLiteral("allPermissionsTitle"));
    col->addWidget(title);
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("allPermissionsList"));
    // A fixed height makes a long list scroll instead of stretching the dialog. With the
    // horizontal bar off, long names have to wrap, which the labels below allow.
    scroll->setFixedHeight(300);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content widget sits inside the scroll area's viewport, hence the two child steps in the
    // selector.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* list = new QWidget(scroll);
    auto* rows = bareLayout<QVBoxLayout>(list, 6);
    for (const QString& name : moduleNames) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        auto* tick = new QLabel(list);
        tick->setPixmap(AppIcons::pixmap(AppIcons::Icon::checkCircle, 18, AppColors::primaryBlue));
        row->addWidget(tick);
        auto* label = new QLabel(name, list);
        label->setObjectName(QStringLiteral("allPermissionsName"));
        label->setWordWrap(true);
        row->addWidget(label, 1);
        rows->addLayout(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading over the
    // 300 pixels.
    rows->addStretch(1);
    scroll->setWidget(list);
    col->addWidget(scroll);
    ModalOverlay::Options o;
    o.maxWidth = 400;
    o.accessibleName = loc("roleAllPermissions");
    auto* overlay = new ModalOverlay(context, card, o);
    // The button callback goes through this guard, so a click that comes after the overlay is
    // destroyed does nothing.
    QPointer<ModalOverlay> guard(overlay);
    auto* close = new CustomButton(loc("roleClose"), [guard] {
        if (guard)
            guard->closeWith();
    }, body, 40);
    close->setObjectName(QStringLiteral("allPermissionsClose"));
    close->setFixedWidth(200);
    col->addWidget(close, 0, Qt::AlignHCenter);
    card->setBody(body);
    overlay->open();
    // Moves the keyboard focus into the dialog, away from the page beneath it.
    close->setFocus();
    return overlay;
}

// Opens the role panel, empty for std::nullopt or filled for a given role. The role is taken by
// value because the coroutine outlives the click that started it.
QCoro::Task<void> WidgetRoleList::openForm(std::optional<RoleModel> role)
{
    QPointer<WidgetRoleList> self(this);
    auto online = Utils::isInternetRequired();
    if (!co_await std::move(online) || !self)
        co_return;
    auto cubit = fromRegistry<CreateRoleCubit>();
    // For an edit the role is selected in the cubit before the form is built on it. Both steps use
    // only the local cubit, so the guard is tested once, after them and before this is used as the
    // panel's parent.
    if (role) {
        auto loading = cubit->loadRoles();
        co_await std::move(loading);
        auto selecting = cubit->selectRole(*role);
        co_await std::move(selecting);
        if (!self)
            co_return;
    }
    const bool editing = role.has_value();
    auto panel = showRightSideModal(
        [cubit, editing, self]() -> QWidget* {
            auto* form = new WidgetCreateRole(cubit, editing, {});
            // The form and the list are guarded separately, as closing the panel may destroy the
            // form while the list lives on.
            QPointer<WidgetCreateRole> f(form);
            // Saved: the panel closes and the list reads the roles again.
            form->setOnSaved([f, self] {
                if (f)
                    closeRightSideModal(f, true);
                if (self)
                    self->m_cubit->loadRoles();
            });
            return form;
        },
        this, 0.82);
    // The panel's result is not used here: the reload has already been started by the saved
    // callback.
    co_await std::move(panel);
}
