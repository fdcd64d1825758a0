#pragma once

#include "cubit/create_role/create_role_cubit.h"
#include "models/auth/role_model.h"
#include "models/auth/staff_device_model.h"
#include "models/auth/staff_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CommonTextField;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class SearchField;
class StaffCubit;
class StaffFormCubit;
class TabSwitcher;
template <typename T>
class CustomSearchableDropdownDesktop;

// The strip above the staff and role tabs: green while online, red while offline.
class WidgetInternetWarning : public QWidget {
    Q_OBJECT
public:
    explicit WidgetInternetWarning(QWidget* parent = nullptr);
    bool showsOnline() const { return m_online; }
    void setOnline(bool online);

private:
    QLabel* m_icon;
    QLabel* m_text;
    bool m_online = false;
};

// The staff tab: the members with a search box on the left, the selected member with the devices
// signed in under that member on the right. A member's devices are asked of the server once for
// as long as the tab lives (again only after a removal or a failed fetch).
class WidgetStaffListDesktop : public QWidget {
    Q_OBJECT
public:
    explicit WidgetStaffListDesktop(QWidget* parent = nullptr);
    std::shared_ptr<StaffCubit> cubit() const { return m_cubit; }
    SearchField* searchField() const { return m_search; }
    QWidget* rowOf(const QString& staffId) const;
    QToolButton* addButton() const { return m_add; }
    QToolButton* editButton() const { return m_edit; }
    QWidget* deviceArea() const { return m_devices; }
    bool isFetching(const QString& staffId) const { return m_loading.value(staffId); }
    QCoro::Task<void> loadDevices(QString staffId);
    QCoro::Task<void> removeDevice(QString staffId, QString deviceRecordId);
    QCoro::Task<void> openForm(std::optional<StaffModel> staff);

private:
    void render();
    void renderDevices();

    std::shared_ptr<StaffCubit> m_cubit;
    SearchField* m_search;
    QToolButton* m_add = nullptr;
    QToolButton* m_edit = nullptr;
    QWidget* m_listHost;
    QVBoxLayout* m_list;
    QWidget* m_detail;
    QVBoxLayout* m_detailCol;
    QWidget* m_devices = nullptr;
    QLabel* m_deviceSpinner = nullptr;
    QHash<QString, QList<StaffDeviceModel>> m_deviceLists;
    QHash<QString, bool> m_loading;
    QHash<QString, QString> m_errors;
    std::optional<QString> m_lastSeen;
    std::optional<StaffModel> m_selected;
    bool m_mayEdit = false;
    bool m_mayAdd = false;
};

// The staff form in its side panel: name, mobile number, role and status.
class WidgetCreateStaff : public QWidget {
    Q_OBJECT
public:
    WidgetCreateStaff(std::shared_ptr<StaffCubit> staff, std::shared_ptr<CreateRoleCubit> roles, std::shared_ptr<StaffFormCubit> form,
                      std::optional<StaffModel> member, QWidget* parent = nullptr);
    QCoro::Task<void> save();
    CommonTextField* nameField() const { return m_name; }
    CommonTextField* mobileField() const { return m_mobile; }
    CustomSearchableDropdownDesktop<RoleModel>* rolePicker() const { return m_role; }
    QCheckBox* statusSwitch() const { return m_active; }
    QPushButton* saveButton() const { return m_save; }

private:
    void onRoles();
    void onStaff();

    std::shared_ptr<StaffCubit> m_staff;
    std::shared_ptr<CreateRoleCubit> m_roles;
    std::shared_ptr<StaffFormCubit> m_form;
    std::optional<StaffModel> m_member;
    CommonTextField* m_name;
    CommonTextField* m_mobile;
    CustomSearchableDropdownDesktop<RoleModel>* m_role;
    QCheckBox* m_active;
    QLabel* m_status;
    QPushButton* m_save;
    bool m_applied = false;
    bool m_sent = false;
};

class ModalOverlay;

// The "All Permissions" dialog over the window of `context`: every module name of a role, each
// behind a tick, and "Close" (Escape and a click beside it close it as well).
ModalOverlay* showAllPermissionsDialog(QWidget* context, const QStringList& moduleNames);

// The role tab: every role of the company and the shared system roles with their modules.
class WidgetRoleList : public QWidget {
    Q_OBJECT
public:
    explicit WidgetRoleList(QWidget* parent = nullptr);
    std::shared_ptr<CreateRoleCubit> cubit() const { return m_cubit; }
    QCoro::Task<void> openForm(std::optional<RoleModel> role);

private:
    void render();

    std::shared_ptr<CreateRoleCubit> m_cubit;
    QVBoxLayout* m_col;
};

// The role form in its side panel: the name and the modules by group.
class WidgetCreateRole : public QWidget {
    Q_OBJECT
public:
    WidgetCreateRole(std::shared_ptr<CreateRoleCubit> cubit, bool editing, std::function<void()> onSaved, QWidget* parent = nullptr);
    CommonTextField* nameField() const { return m_name; }
    QPushButton* saveButton() const { return m_save; }
    // The check box of a module group, by the group's name.
    QCheckBox* groupBox(const QString& groupName) const;
    QCheckBox* moduleBox(const QString& moduleId) const;
    void setOnSaved(std::function<void()> onSaved) { m_onSaved = std::move(onSaved); }

private:
    void render();
    bool editable(const CreateRoleState& state) const;

    std::shared_ptr<CreateRoleCubit> m_cubit;
    bool m_editing;
    std::function<void()> m_onSaved;
    bool m_mayEdit = false;
    QLabel* m_notice;
    CommonTextField* m_name;
    QWidget* m_groups;
    QVBoxLayout* m_groupCol;
    class QScrollArea* m_scroll;
    QPushButton* m_save;
};

// The staff and role management page: the connectivity strip, the tabs the user may see and their
// panels (both created at once and kept while the page lives).
class RoleStaffScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit RoleStaffScreenDesktop(QWidget* parent = nullptr);
    ~RoleStaffScreenDesktop() override;
    TabSwitcher* tabs() const { return m_tabs; }
    WidgetInternetWarning* strip() const { return m_strip; }
    WidgetStaffListDesktop* staffPanel() const { return m_staff; }
    WidgetRoleList* rolePanel() const { return m_roles; }
    QStackedWidget* panels() const { return m_stack; }

private:
    WidgetInternetWarning* m_strip;
    TabSwitcher* m_tabs = nullptr;
    QStackedWidget* m_stack;
    WidgetStaffListDesktop* m_staff = nullptr;
    WidgetRoleList* m_roles = nullptr;
    int m_listener = -1;
};
