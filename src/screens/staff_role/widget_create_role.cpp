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

namespace {

// A module's tile of the role form: drawn as a bordered tile across its grid cell, it takes a
// click anywhere inside that tile, not only on its tick and its words.
class ModuleTile : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

WidgetCreateRole::WidgetCreateRole(std::shared_ptr<CreateRoleCubit> cubit, bool editing, std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
    , m_editing(editing)
    , m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("createRoleForm"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#createRoleForm { background: white; }"));
    m_mayEdit = mayUse("edit_role");
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(panelBar(this));
    auto* body = new QVBoxLayout();
    body->setContentsMargins(20, 4, 20, 20);
    body->setSpacing(10);
    m_notice = new QLabel(QStringLiteral("This is a system role and cannot be edited"), this);
    m_notice->setObjectName(QStringLiteral("systemRoleNotice"));
    m_notice->setStyleSheet(QStringLiteral("color: #E65100; background: #FFF3E0; border: 1px solid #FFB74D; border-radius: 8px; padding: 8px;"));
    m_notice->hide();
    body->addWidget(m_notice);
    CommonTextField::Options no;
    no.maxLines = 1;
    no.autofocus = true;
    no.validator = [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("roleNameRequired");
        if (t.trimmed().size() < 3)
            return loc("roleNameShort");
        return std::nullopt;
    };
    no.onChanged = [this](const QString& t) { m_cubit->updateRoleName(t); };
    m_name = new CommonTextField(loc("roleName"), no, this);
    m_name->setObjectName(QStringLiteral("roleNameField"));
    body->addWidget(m_name);
    body->addWidget(bold(loc("roleModuleAccess"), 15, this));
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_groups = new QWidget(scroll);
    m_groups->setObjectName(QStringLiteral("roleGroups"));
    m_groups->setAttribute(Qt::WA_StyledBackground);
    m_groups->setStyleSheet(QStringLiteral("#roleGroups { background: white; }"));
    m_groupCol = new QVBoxLayout(m_groups);
    m_groupCol->setContentsMargins(0, 0, 0, 0);
    m_groupCol->setSpacing(10);
    scroll->setWidget(m_groups);
    body->addWidget(scroll, 1);
    m_save = new CustomButton(loc("roleSave"), [this] {
        if (m_name->validate())
            m_cubit->saveRole();
    }, this, 50);
    m_save->setObjectName(QStringLiteral("roleSaveButton"));
    m_save->setFixedWidth(150);
    body->addWidget(m_save, 0, Qt::AlignLeft);
    col->addLayout(body, 1);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] {
        const auto& s = m_cubit->state();
        // The form's checks ("Please select at least one module") close after their time.
        if (const auto* e = std::get_if<CreateRoleError>(&s))
            CommonSnackbar::showError(e->errorMessage, true);
        if (std::holds_alternative<CreateRoleSaved>(s)) {
            CommonSnackbar::showSuccess(loc("roleSaved"));
            if (m_onSaved)
                m_onSaved();
            return;
        }
        render();
    });
    if (!m_editing)
        m_cubit->loadRoles();
    render();
}

bool WidgetCreateRole::editable(const CreateRoleState& s) const
{
    if (std::holds_alternative<CreateRoleSaving>(s) || !m_mayEdit)
        return false;
    const auto* loaded = std::get_if<CreateRoleLoaded>(&s);
    if (m_editing && loaded && loaded->editedRole && (!loaded->editedRole->companyId || loaded->editedRole->companyId->isEmpty()))
        return false;
    return true;
}

QCheckBox* WidgetCreateRole::groupBox(const QString& groupName) const
{
    for (auto* b : m_groups->findChildren<QCheckBox*>(QStringLiteral("groupBox")))
        if (b->property("groupName").toString() == groupName && b->isVisibleTo(m_groups))
            return b;
    return nullptr;
}

QCheckBox* WidgetCreateRole::moduleBox(const QString& moduleId) const
{
    for (auto* b : m_groups->findChildren<QCheckBox*>(QStringLiteral("moduleBox")))
        if (b->property("moduleId").toString() == moduleId && b->isVisibleTo(m_groups))
            return b;
    return nullptr;
}

void WidgetCreateRole::render()
{
    // A copy: filling the name field tells the holder, which publishes again meanwhile.
    const CreateRoleState s = m_cubit->state();
    if (std::holds_alternative<CreateRoleLoading>(s))
        return;
    const auto* loaded = std::get_if<CreateRoleLoaded>(&s);
    if (loaded) {
        const bool system = m_editing && loaded->editedRole && (!loaded->editedRole->companyId || loaded->editedRole->companyId->isEmpty());
        if (system)
            m_notice->show();
        if (m_name->text() != loaded->roleName)
            m_name->setText(loaded->roleName);
    }
    const bool enabled = editable(s);
    m_name->setEnabled(enabled);
    m_save->setEnabled(enabled);
    m_save->setText(std::holds_alternative<CreateRoleSaving>(s) ? loc("staffSaving") : loc("roleSave"));
    // The selection and the groups as the holder holds them now.
    const QStringList selected = loaded ? loaded->selectedModuleIds : m_cubit->currentSelectedModules();
    const std::vector<ModuleGroupWithModules> groups = loaded ? loaded->moduleGroupList : m_cubit->currentModuleGroups();
    // The boxes are drawn again: the list keeps its place and the keyboard stays on the box it was on.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    QString focusedModule;
    QString focusedGroup;
    if (auto* f = qobject_cast<QCheckBox*>(QApplication::focusWidget()); f && m_groups->isAncestorOf(f)) {
        focusedModule = f->property("moduleId").toString();
        focusedGroup = f->property("groupName").toString();
    }
    const auto restore = qScopeGuard([this, scrolled, focusedModule, focusedGroup] {
        QCheckBox* again = !focusedModule.isEmpty() ? moduleBox(focusedModule) : !focusedGroup.isEmpty() ? groupBox(focusedGroup) : nullptr;
        if (again)
            again->setFocus(Qt::OtherFocusReason);
        m_groups->adjustSize();
        m_scroll->verticalScrollBar()->setValue(scrolled);
        QTimer::singleShot(0, m_scroll, [s = QPointer<QScrollArea>(m_scroll), scrolled] {
            if (s)
                s->verticalScrollBar()->setValue(scrolled);
        });
    });
    clearLayout(m_groupCol);
    if (groups.empty()) {
        auto* none = new QLabel(loc("roleNoModules"), m_groups);
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
        m_groupCol->addWidget(none);
        m_groupCol->addStretch(1);
        return;
    }
    for (const auto& g : groups) {
        QStringList ids;
        for (const auto& m : g.modules)
            if (!m.moduleId.isEmpty())
                ids << m.moduleId;
        bool full = !ids.isEmpty();
        for (const auto& id : ids)
            full = full && selected.contains(id);
        auto* c = new QFrame(m_groups);
        c->setObjectName(QStringLiteral("groupCard"));
        c->setStyleSheet(QStringLiteral("#groupCard { border: 1px solid %1; border-radius: 8px; background: white; }")
                             .arg(full ? AppColors::primaryBlue.name() : QStringLiteral("#E3E8F0")));
        auto* v = new QVBoxLayout(c);
        v->setContentsMargins(12, 8, 12, 10);
        auto* box = new QCheckBox(g.moduleGroup.name, c);
        box->setObjectName(QStringLiteral("groupBox"));
        box->setProperty("groupName", g.moduleGroup.name);
        box->setChecked(full);
        box->setEnabled(enabled);
        box->setStyleSheet(QStringLiteral("font-weight: 600;"));
        const auto modules = g.modules;
        connect(box, &QCheckBox::clicked, this, [this, modules, selected, full] {
            for (const auto& m : modules) {
                const bool on = selected.contains(m.moduleId);
                if (full ? on : !on)
                    m_cubit->toggleModule(m.moduleId);
            }
            // A refused toggle publishes nothing: the boxes show the holder's selection again.
            render();
        });
        v->addWidget(box);
        auto* tiles = new QWidget(c);
        auto* grid = new QGridLayout(tiles);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        int i = 0;
        for (const auto& m : g.modules) {
            const bool on = selected.contains(m.moduleId);
            auto* tile = new ModuleTile(m.name, tiles);
            tile->setObjectName(QStringLiteral("moduleBox"));
            tile->setProperty("moduleId", m.moduleId);
            tile->setChecked(on);
            tile->setEnabled(enabled);
            tile->setStyleSheet(on ? QStringLiteral("QCheckBox { font-weight: 600; background: #EEF3FD; border: 1px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; border-radius: 6px; padding: 4px 8px; }")
                                   : QStringLiteral("QCheckBox { border: 1px solid #E3E8F0; border-radius: 6px; padding: 4px 8px; }"));
            const QString id = m.moduleId;
            connect(tile, &QCheckBox::clicked, this, [this, id] {
                if (!id.isEmpty())
                    m_cubit->toggleModule(id);
                render();
            });
            grid->addWidget(tile, i / 4, i % 4);
            ++i;
        }
        v->addWidget(tiles);
        m_groupCol->addWidget(c);
        // Shown now, not on the layout's later call: the keyboard and the list's place are put
        // back on these boxes before this returns.
        if (m_groups->isVisible())
            c->show();
    }
    m_groupCol->addStretch(1);
}
