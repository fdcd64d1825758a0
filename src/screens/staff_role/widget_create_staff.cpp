/*
 * Builds the form that adds a staff member, or edits one when a StaffModel is passed in. Name and
 * phone live in the text fields, while the role and the active flag live in StaffFormCubit, whose
 * changes are written back into the picker, the checkbox and the status label. The role picker
 * stays disabled until CreateRoleCubit holds a loaded list. The save coroutine checks the input
 * and hands a StaffForm to StaffCubit, and the outcome comes back through that cubit's state
 * changes, not through the coroutine's result.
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

// The arguments are moved into the fields, so the body has to read m_form, m_member and the
// others, not the parameters.
WidgetCreateStaff::WidgetCreateStaff(std::shared_ptr<StaffCubit> staff, std::shared_ptr<CreateRoleCubit> roles, std::shared_ptr<StaffFormCubit> form,
                                     std::optional<StaffModel> member, QWidget* parent)
    : QWidget(parent)
    , m_staff(std::move(staff))
    , m_roles(std::move(roles))
    , m_form(std::move(form))
    , m_member(std::move(member))
{
    setObjectName(QStringLiteral("createStaffForm"));
    // A QWidget subclass paints a style sheet background only with this attribute. The selector by
    // object name keeps the white off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#createStaffForm { background: white; }"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(panelBar(this));
    auto* body = new QVBoxLayout();
    body->setContentsMargins(20, 8, 20, 20);
    body->setSpacing(12);
    CommonTextField::Options no;
    no.initialValue = m_member ? m_member->name : QString();
    no.maxLines = 1; // one line: a growing box shows a scroll thumb inside the field
    no.autofocus = true;
    // Length is measured after trimming, so " Al " counts as 2 characters and gets the short-name
    // message.
    no.validator = [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("staffNameRequired");
        if (t.trimmed().size() < 3)
            return loc("staffNameShort");
        return std::nullopt;
    };
    no.prefixIcon = FrameIcons::icon(FrameIcons::Icon::person, 18, AppColors::textGrey);
    m_name = new CommonTextField(loc("staffName"), no, this);
    m_name->setObjectName(QStringLiteral("staffNameField"));
    body->addWidget(m_name);
    CommonTextField::Options mo;
    mo.initialValue = m_member ? m_member->phone : QString();
    mo.maxLines = 1;
    mo.keyboardType = CommonTextField::KeyboardType::phone;
    mo.validator = [](const QString& t) -> std::optional<QString> {
        // Static, so the pattern is built once. It is matched against the trimmed text: "
        // 9876543210 " passes, but "98765 43210" fails because the inner space stays.
        static const QRegularExpression ten(QStringLiteral("^[0-9]{10}$"));
        if (t.trimmed().isEmpty())
            return loc("staffMobileRequired");
        if (!ten.match(t.trimmed()).hasMatch())
            return loc("staffMobileInvalid");
        return std::nullopt;
    };
    m_mobile = new CommonTextField(loc("staffMobile"), mo, this);
    m_mobile->setObjectName(QStringLiteral("staffMobileField"));
    body->addWidget(m_mobile);
    body->addWidget(bold(loc("staffSelectRole"), 13, this));
    CustomSearchableDropdownDesktop<RoleModel>::Options ro;
    ro.itemLabel = [](const RoleModel& r) { return r.name; };
    ro.onChanged = [this](std::optional<RoleModel> r) { m_form->updateSelectedRole(std::move(r)); };
    ro.config.hintText = loc("staffSelectARole");
    m_role = new CustomSearchableDropdownDesktop<RoleModel>(ro, this);
    m_role->setObjectName(QStringLiteral("staffRolePicker"));
    body->addWidget(m_role);
    auto* statusRow = new QHBoxLayout();
    statusRow->addWidget(bold(loc("status"), 13, this));
    statusRow->addStretch(1);
    m_status = new QLabel(this);
    statusRow->addWidget(m_status);
    m_active = new QCheckBox(this);
    m_active->setObjectName(QStringLiteral("staffActiveSwitch"));
    // Done before toggled is connected, so this starting value is not written into the form cubit.
    m_active->setChecked(true);
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_form->updateIsActive(on); });
    statusRow->addWidget(m_active);
    body->addLayout(statusRow);
    m_save = new CustomButton(m_member ? loc("staffUpdate") : loc("staffSave"), [this] { save(); }, this, 50);
    m_save->setObjectName(QStringLiteral("staffSaveButton"));
    m_save->setFixedWidth(200);
    body->addSpacing(8);
    body->addWidget(m_save, 0, Qt::AlignLeft);
    body->addStretch(1);
    col->addLayout(body, 1);
    auto syncForm = [this] {
        const StaffFormState& f = m_form->state();
        m_role->setSelectedItem(f.selectedRole);
        // Without the blocker, setChecked would fire toggled, which calls updateIsActive and
        // writes the cubit's own value back into it.
        QSignalBlocker block(m_active);
        m_active->setChecked(f.isActive);
        m_status->setText(f.isActive ? loc("staffActive") : loc("staffInactive"));
        m_status->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(f.isActive ? QStringLiteral("#43A047") : QStringLiteral("#D32F2F")));
    };
    connect(m_form.get(), &CubitBase::changed, this, syncForm);
    connect(m_roles.get(), &CubitBase::changed, this, [this] { onRoles(); });
    connect(m_staff.get(), &CubitBase::changed, this, [this] { onStaff(); });
    // The signals report changes only, so both are run once by hand to show whatever state the
    // cubits already hold.
    syncForm();
    onRoles();
}

// Fills the picker from the role cubit. In any state but loaded the picker is disabled and keeps
// the items it had.
void WidgetCreateStaff::onRoles()
{
    const auto* loaded = std::get_if<CreateRoleLoaded>(&m_roles->state());
    m_role->setEnabledState(loaded != nullptr);
    if (!loaded)
        return;
    m_role->setItems(loaded->roleList);
    // Prefilling needs the role list, so it waits for the first loaded state. m_applied makes it
    // happen once; a later reload of the roles would otherwise overwrite what the user has changed
    // since.
    if (m_member && !m_applied) {
        m_form->initFormForEdit(*m_member, loaded->roleList);
        m_applied = true;
    }
    m_role->setSelectedItem(m_form->state().selectedRole);
}

// Follows the staff cubit, which the list screen shares. The button mirrors any save in progress,
// but the outcome is handled only while m_sent says that this form started one.
void WidgetCreateStaff::onStaff()
{
    const auto& s = m_staff->state();
    const bool saving = std::holds_alternative<StaffSaving>(s);
    m_save->setEnabled(!saving);
    m_save->setText(saving ? loc("staffSaving") : (m_member ? loc("staffUpdate") : loc("staffSave")));
    if (!m_sent)
        return;
    if (std::holds_alternative<StaffSaved>(s)) {
        m_sent = false;
        CommonSnackbar::showSuccess(loc("staffSaved"));
        closeRightSideModal(this, true);
    } else if (const auto* e = std::get_if<StaffError>(&s)) {
        m_sent = false;
        // A refused save is a message to read, not a notice to dismiss: it closes after its time.
        CommonSnackbar::showError(e->errorMessage, true);
    }
}

// The button drops the returned task, yet the coroutine runs on after a suspension, so the panel
// may be gone when it resumes. The guard is tested after the wait and before any member is
// touched.
QCoro::Task<void> WidgetCreateStaff::save()
{
    QPointer<WidgetCreateStaff> self(this);
    auto online = Utils::isInternetRequired();
    if (!co_await std::move(online) || !self)
        co_return;
    bool valid = m_name->validate();
    // validate() stands on the left of && so that it runs even when the name has failed, and both
    // fields show their message at once.
    valid = m_mobile->validate() && valid;
    if (!valid)
        co_return;
    const StaffFormState f = m_form->state();
    if (!f.selectedRole) {
        CommonSnackbar::showError(loc("staffPleaseSelectRole"), true);
        co_return;
    }
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        CommonSnackbar::showError(QStringLiteral("Company not found in session"));
        co_return;
    }
    StaffForm form;
    form.companyIds = {*company};
    form.isActive = f.isActive;
    form.name = m_name->text().trimmed();
    form.phone = m_mobile->text().trimmed();
    form.roleId = f.selectedRole->roleId;
    // Only an edit carries a staffId; for a new member the field keeps its default.
    if (m_member)
        form.staffId = m_member->staffId;
    // Set before the call, because the cubit can change state while saveStaff is still running and
    // onStaff ignores those changes without the flag.
    m_sent = true;
    // The local copy keeps the cubit alive if the panel closes during the save. Nothing after the
    // wait uses the widget.
    auto cubit = m_staff;
    auto saving = cubit->saveStaff(form);
    co_await std::move(saving);
}
