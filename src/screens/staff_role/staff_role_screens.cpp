#include "screens/staff_role/staff_role_screens.h"

#include "cubit/create_role/create_role_cubit.h"
#include "cubit/staff/staff_cubit.h"
#include "db/repositories/role_permission_repository.h"
#include "db/repositories/staff_repository.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "platform/connectivity.h"
#include "service_locator.h"
#include "services/money/holder_permissions.h"
#include "services/session_manager.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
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

namespace {

bool mayUse(const char* key)
{
    struct Check : PermissionMixin {};
    AppModule m;
    m.key = QString::fromLatin1(key);
    m.name = m.key;
    return Check().hasPermissionFor(m);
}

template <typename T>
std::shared_ptr<T> fromRegistry()
{
    return std::shared_ptr<T>(getIt().create<T>().release());
}

QString initialOf(const QString& name, QChar fallback)
{
    const QString t = name.trimmed();
    return t.isEmpty() ? QString(fallback) : t.left(1).toUpper();
}

QLabel* avatar(const QString& letter, bool active, int size, QWidget* parent)
{
    auto* a = new QLabel(letter, parent);
    a->setFixedSize(size, size);
    a->setAlignment(Qt::AlignCenter);
    a->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: %2px; font-weight: 600; font-size: %3px;")
                         .arg(active ? AppColors::primaryBlue.name() : QStringLiteral("#9E9E9E"))
                         .arg(size / 2)
                         .arg(size / 2 - 2));
    return a;
}

QFrame* card(QWidget* parent)
{
    auto* c = new QFrame(parent);
    c->setObjectName(QStringLiteral("adminCard"));
    c->setStyleSheet(QStringLiteral("#adminCard { background: white; border: 1px solid #E3E8F0; border-radius: 10px; }"));
    return c;
}

QLabel* bold(const QString& text, int size, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 600; color: #222B45; border: none; background: transparent;").arg(size));
    return l;
}

// A module's tile of the role form: drawn as a bordered tile across its grid cell, it takes a
// click anywhere inside that tile, not only on its tick and its words.
class ModuleTile : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

void clearLayout(QLayout* layout)
{
    while (auto* item = layout->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (auto* l = item->layout())
            clearLayout(l);
        delete item;
    }
}

// A plain top bar with the back arrow that closes the side panel with no result.
QWidget* panelBar(QWidget* owner)
{
    auto* bar = new QWidget(owner);
    bar->setFixedHeight(52);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 0, 8, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("panelBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::textDark));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    QObject::connect(back, &QToolButton::clicked, owner, [owner] { closeRightSideModal(owner); });
    h->addWidget(back);
    h->addStretch(1);
    return bar;
}

class ClickRow : public QFrame {
public:
    ClickRow(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QFrame::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// ---- WidgetInternetWarning ----

WidgetInternetWarning::WidgetInternetWarning(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("internetWarning"));
    setAttribute(Qt::WA_StyledBackground);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(16, 8, 16, 8);
    h->setSpacing(10);
    m_icon = new QLabel(this);
    h->addWidget(m_icon);
    m_text = new QLabel(utilsText(UtilsText::InternetRequiredForStaff), this);
    m_text->setWordWrap(true);
    h->addWidget(m_text, 1);
    setOnline(false);
}

void WidgetInternetWarning::setOnline(bool online)
{
    m_online = online;
    const QColor c = online ? QColor(0x43, 0xA0, 0x47) : QColor(0xD3, 0x2F, 0x2F);
    setStyleSheet(QStringLiteral("#internetWarning { background: rgba(%1, %2, %3, 38); }").arg(c.red()).arg(c.green()).arg(c.blue()));
    m_icon->setPixmap(AppIcons::pixmap(online ? AppIcons::Icon::wifi : AppIcons::Icon::wifiOff, 20, c));
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
    setProperty("online", online);
}

// ---- WidgetStaffListDesktop ----

WidgetStaffListDesktop::WidgetStaffListDesktop(QWidget* parent)
    : QWidget(parent)
    , m_cubit(fromRegistry<StaffCubit>())
{
    setObjectName(QStringLiteral("staffListDesktop"));
    m_mayEdit = mayUse("edit_user");
    m_mayAdd = mayUse("create_user");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("staffLeft"));
    left->setAttribute(Qt::WA_StyledBackground);
    left->setStyleSheet(QStringLiteral("#staffLeft { background: white; border-right: 1px solid #E3E8F0; }"));
    left->setFixedWidth(340); // room for the whole search hint beside the add button
    auto* lcol = new QVBoxLayout(left);
    lcol->setContentsMargins(12, 12, 12, 12);
    lcol->setSpacing(10);
    SearchField::Options o;
    o.hintText = loc("staffSearchHint");
    o.keepsText = false;
    o.onChanged = [this](const QString& t) { m_cubit->searchStaff(t); };
    if (m_mayAdd)
        o.onAdd = [this] { openForm(std::nullopt); };
    m_search = new SearchField(o, left);
    m_search->setObjectName(QStringLiteral("staffSearch"));
    if (m_search->addButton()) {
        m_search->addButton()->setObjectName(QStringLiteral("staffAdd"));
    }
    lcol->addWidget(m_search);
    auto* scroll = new QScrollArea(left);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHost = new QWidget(scroll);
    m_listHost->setObjectName(QStringLiteral("staffRows"));
    m_listHost->setAttribute(Qt::WA_StyledBackground);
    m_listHost->setStyleSheet(QStringLiteral("#staffRows { background: white; }"));
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(6);
    scroll->setWidget(m_listHost);
    lcol->addWidget(scroll, 1);
    row->addWidget(left);
    m_detail = new QWidget(this);
    m_detailCol = new QVBoxLayout(m_detail);
    m_detailCol->setContentsMargins(16, 16, 16, 16);
    m_detailCol->setSpacing(12);
    row->addWidget(m_detail, 1);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] {
        const auto& s = m_cubit->state();
        if (std::holds_alternative<StaffLoading>(s) || std::holds_alternative<StaffLoaded>(s))
            render();
    });
    m_cubit->loadStaff();
}

QWidget* WidgetStaffListDesktop::rowOf(const QString& staffId) const
{
    return m_listHost->findChild<QWidget*>(QStringLiteral("staffRow-") + staffId);
}

void WidgetStaffListDesktop::render()
{
    clearLayout(m_list);
    clearLayout(m_detailCol);
    m_edit = nullptr;
    m_devices = nullptr;
    m_deviceSpinner = nullptr;
    const auto* loaded = std::get_if<StaffLoaded>(&m_cubit->state());
    if (!loaded) {
        m_list->addWidget(new CircularProgressIndicator(m_listHost), 0, Qt::AlignHCenter);
        m_list->addStretch(1);
        return;
    }
    m_selected = loaded->selectedStaff;
    if (loaded->staffList.empty()) {
        m_list->addWidget(new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::person, 48, AppColors::textGrey), loc("staffNoneAdded"), {},
                                                m_listHost));
    }
    QPointer<WidgetStaffListDesktop> self(this);
    for (const StaffModel& s : loaded->staffList) {
        const bool selected = m_selected && m_selected->staffId == s.staffId;
        auto* r = new ClickRow([self, s] {
            if (self)
                self->m_cubit->selectStaff(s);
        }, m_listHost);
        r->setObjectName(QStringLiteral("staffRow-") + s.staffId.value_or(QString()));
        r->setStyleSheet(selected ? QStringLiteral("QFrame#%1 { background: #EEF3FD; border: 1px solid #2257BF; border-radius: 8px; }").arg(r->objectName())
                                  : QStringLiteral("QFrame#%1 { background: white; border: 1px solid transparent; border-radius: 8px; }").arg(r->objectName()));
        auto* h = new QHBoxLayout(r);
        h->setContentsMargins(8, 6, 8, 6);
        h->addWidget(avatar(initialOf(s.name, QLatin1Char('S')), s.isActive, 32, r));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(0);
        auto* name = new QLabel(s.name, r);
        name->setStyleSheet(QStringLiteral("font-weight: 600; border: none; color: %1;").arg(selected ? AppColors::primaryBlue.name() : QStringLiteral("#222B45")));
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        auto* phone = new QLabel(s.phone, r);
        phone->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 11px; border: none;"));
        texts->addWidget(phone);
        h->addLayout(texts, 1);
        auto* dot = new QLabel(r);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(s.isActive ? QStringLiteral("#43A047") : QStringLiteral("#D32F2F")));
        h->addWidget(dot);
        m_list->addWidget(r);
    }
    m_list->addStretch(1);

    if (!m_selected) {
        auto* none = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::person, 72, AppColors::textGrey), loc("staffSelectToView"), {}, m_detail);
        m_detailCol->addStretch(1);
        // The full width: the message centres its own lines and wraps them without losing one.
        m_detailCol->addWidget(none);
        m_detailCol->addStretch(2);
        return;
    }
    const StaffModel s = *m_selected;
    auto* header = card(m_detail);
    auto* hh = new QHBoxLayout(header);
    hh->setContentsMargins(16, 12, 16, 12);
    hh->addWidget(avatar(initialOf(s.name, QLatin1Char('U')), s.isActive, 48, header));
    hh->addWidget(bold(s.name, 18, header));
    auto* chip = new QLabel(s.isActive ? loc("staffActive") : loc("staffInactive"), header);
    chip->setObjectName(QStringLiteral("staffStatusChip"));
    chip->setStyleSheet(s.isActive ? QStringLiteral("color: #43A047; background: #E8F5E9; border-radius: 10px; padding: 2px 10px;")
                                   : QStringLiteral("color: #D32F2F; background: #FDECEA; border-radius: 10px; padding: 2px 10px;"));
    hh->addWidget(chip);
    hh->addStretch(1);
    if (m_mayEdit) {
        m_edit = new QToolButton(header);
        m_edit->setObjectName(QStringLiteral("staffEdit"));
        m_edit->setIcon(FrameIcons::icon(FrameIcons::Icon::edit, 20, AppColors::primaryBlue));
        m_edit->setToolTip(loc("staffEdit"));
        m_edit->setAutoRaise(true);
        connect(m_edit, &QToolButton::clicked, this, [self, s] {
            if (self)
                self->openForm(s);
        });
        hh->addWidget(m_edit);
    }
    m_detailCol->addWidget(header);

    auto* details = card(m_detail);
    auto* dcol = new QVBoxLayout(details);
    dcol->setContentsMargins(16, 12, 16, 12);
    dcol->addWidget(bold(loc("staffDetails"), 15, details));
    auto detailRow = [&](const QString& label, const QString& value) {
        auto* r = new QHBoxLayout();
        auto* l = new QLabel(label, details);
        l->setFixedWidth(120);
        l->setStyleSheet(QStringLiteral("color: #8F9BB3; border: none;"));
        r->addWidget(l);
        auto* v = new QLabel(value, details);
        v->setStyleSheet(QStringLiteral("color: #222B45; border: none;"));
        r->addWidget(v, 1);
        dcol->addLayout(r);
    };
    if (s.roleId && !s.roleId->isEmpty())
        detailRow(loc("staffRole"), m_cubit->getRoleNameById(*s.roleId).value_or(QStringLiteral("Loading...")));
    detailRow(loc("staffPhoneNumber"), s.phone);
    detailRow(loc("createdAt"), Utils::formatDate(s.createdAt));
    detailRow(loc("staffLastUpdated"), Utils::formatDate(s.updatedAt));
    m_detailCol->addWidget(details);

    auto* devicesCard = card(m_detail);
    auto* vcol = new QVBoxLayout(devicesCard);
    vcol->setContentsMargins(16, 12, 16, 12);
    auto* title = new QHBoxLayout();
    title->addWidget(bold(loc("staffDevices"), 15, devicesCard));
    title->addStretch(1);
    m_deviceSpinner = new QLabel(devicesCard);
    m_deviceSpinner->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::hourglass, 16, AppColors::textGrey));
    m_deviceSpinner->setObjectName(QStringLiteral("deviceSpinner"));
    title->addWidget(m_deviceSpinner);
    vcol->addLayout(title);
    m_devices = new QWidget(devicesCard);
    m_devices->setObjectName(QStringLiteral("deviceArea"));
    new QVBoxLayout(m_devices);
    vcol->addWidget(m_devices, 1);
    m_detailCol->addWidget(devicesCard, 1);

    const QString id = s.staffId.value_or(QString());
    if (m_lastSeen != id) {
        m_lastSeen = id;
        if (!m_deviceLists.contains(id) && !m_loading.value(id))
            QTimer::singleShot(0, this, [self, id] {
                if (self)
                    self->loadDevices(id);
            });
    }
    renderDevices();
}

void WidgetStaffListDesktop::renderDevices()
{
    if (!m_devices || !m_selected)
        return;
    const QString id = m_selected->staffId.value_or(QString());
    if (m_deviceSpinner)
        m_deviceSpinner->setVisible(m_loading.value(id));
    auto* col = static_cast<QVBoxLayout*>(m_devices->layout());
    clearLayout(col);
    col->setContentsMargins(0, 0, 0, 0);
    const QList<StaffDeviceModel> list = m_deviceLists.value(id);
    if (m_errors.contains(id)) {
        auto* e = new QLabel(m_errors.value(id), m_devices);
        e->setObjectName(QStringLiteral("deviceError"));
        e->setWordWrap(true);
        e->setAlignment(Qt::AlignCenter);
        e->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 11px; border: none;"));
        col->addWidget(e);
        col->addStretch(1);
        return;
    }
    if (list.isEmpty() && !m_loading.value(id)) {
        auto* none = new QLabel(QStringLiteral("No devices registered"), m_devices);
        none->setObjectName(QStringLiteral("noDevices"));
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet(QStringLiteral("color: #8F9BB3; border: none;"));
        col->addWidget(none);
        col->addStretch(1);
        return;
    }
    QPointer<WidgetStaffListDesktop> self(this);
    for (const StaffDeviceModel& d : list) {
        auto* item = new QWidget(m_devices);
        item->setObjectName(QStringLiteral("device-") + QString::number(d.id));
        auto* h = new QHBoxLayout(item);
        h->setContentsMargins(0, 6, 0, 6);
        auto* box = new QLabel(item);
        box->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::pointOfSale, 18, AppColors::primaryBlue));
        box->setFixedSize(32, 32);
        box->setAlignment(Qt::AlignCenter);
        box->setStyleSheet(QStringLiteral("background: #EEF3FD; border-radius: 6px; border: none;"));
        h->addWidget(box);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(0);
        auto* name = new QLabel(d.deviceName && !d.deviceName->isEmpty() ? *d.deviceName : d.deviceTypeName, item);
        name->setObjectName(QStringLiteral("deviceName"));
        name->setStyleSheet(QStringLiteral("font-weight: 600; border: none;"));
        texts->addWidget(name);
        auto* did = new QLabel(d.deviceId, item);
        did->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 11px; border: none;"));
        texts->addWidget(did);
        h->addLayout(texts, 1);
        auto* when = new QLabel(QStringLiteral("\u25CF ") + Utils::formatDate(d.updatedAt), item);
        when->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; border: none;").arg(d.isActive ? QStringLiteral("#43A047") : QStringLiteral("#9E9E9E")));
        h->addWidget(when);
        auto* remove = new QToolButton(item);
        remove->setObjectName(QStringLiteral("removeDevice"));
        remove->setText(QStringLiteral("\u2715"));
        remove->setToolTip(loc("staffRemoveDevice"));
        remove->setStyleSheet(QStringLiteral("QToolButton { color: #D32F2F; border: none; font-size: 15px; }"));
        const QString record = QString::number(d.id);
        connect(remove, &QToolButton::clicked, this, [self, id, record] {
            if (self)
                self->removeDevice(id, record);
        });
        // Only a user who may edit staff signs a member's device out; others see the list alone.
        remove->setVisible(m_mayEdit);
        h->addWidget(remove);
        col->addWidget(item);
    }
    col->addStretch(1);
}

QCoro::Task<void> WidgetStaffListDesktop::loadDevices(QString staffId)
{
    if (m_deviceLists.contains(staffId) || m_loading.value(staffId))
        co_return;
    QPointer<WidgetStaffListDesktop> self(this);
    m_loading[staffId] = true;
    m_errors.remove(staffId);
    renderDevices();
    auto repository = getIt().get<StaffRepository>();
    std::optional<QList<StaffDeviceModel>> devices;
    QString failure;
    try {
        auto task = repository->getStaffDevices(staffId);
        const StaffDeviceResponse response = co_await std::move(task);
        devices = response.devices;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (devices)
        m_deviceLists[staffId] = *devices;
    else
        m_errors[staffId] = failure;
    m_loading[staffId] = false;
    renderDevices();
}

QCoro::Task<void> WidgetStaffListDesktop::removeDevice(QString staffId, QString deviceRecordId)
{
    QPointer<WidgetStaffListDesktop> self(this);
    DeleteAlertDialog::Options o;
    o.title = QStringLiteral("Remove Device");
    o.message = QStringLiteral("Are you sure you want to remove this device?");
    o.confirmText = QStringLiteral("Remove");
    auto asking = DeleteAlertDialog::show(this, o);
    const std::optional<bool> yes = co_await std::move(asking);
    if (!self || yes != true)
        co_return;
    auto cubit = m_cubit;
    auto task = cubit->removeDevice(staffId, deviceRecordId);
    const std::optional<QString> failure = co_await std::move(task);
    if (!self)
        co_return;
    if (failure) {
        CommonSnackbar::showError(*failure == holder_permissions::refusedText() ? *failure : QStringLiteral("Failed to remove device: ") + *failure);
        co_return;
    }
    CommonSnackbar::showSuccess(loc("staffDeviceRemoved"));
    m_deviceLists.remove(staffId);
    auto again = loadDevices(staffId);
    co_await std::move(again);
}

QCoro::Task<void> WidgetStaffListDesktop::openForm(std::optional<StaffModel> staff)
{
    QPointer<WidgetStaffListDesktop> self(this);
    auto online = Utils::isInternetRequired();
    if (!co_await std::move(online) || !self)
        co_return;
    auto cubit = m_cubit;
    auto roles = fromRegistry<CreateRoleCubit>();
    roles->loadRoles();
    auto form = fromRegistry<StaffFormCubit>();
    auto panel = showRightSideModal([cubit, roles, form, staff] { return new WidgetCreateStaff(cubit, roles, form, staff); }, this, 0.4);
    const QVariant result = co_await std::move(panel);
    if (self && result.toBool())
        self->m_cubit->loadStaff();
}

// ---- WidgetCreateStaff ----

WidgetCreateStaff::WidgetCreateStaff(std::shared_ptr<StaffCubit> staff, std::shared_ptr<CreateRoleCubit> roles, std::shared_ptr<StaffFormCubit> form,
                                     std::optional<StaffModel> member, QWidget* parent)
    : QWidget(parent)
    , m_staff(std::move(staff))
    , m_roles(std::move(roles))
    , m_form(std::move(form))
    , m_member(std::move(member))
{
    setObjectName(QStringLiteral("createStaffForm"));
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
        QSignalBlocker block(m_active);
        m_active->setChecked(f.isActive);
        m_status->setText(f.isActive ? loc("staffActive") : loc("staffInactive"));
        m_status->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(f.isActive ? QStringLiteral("#43A047") : QStringLiteral("#D32F2F")));
    };
    connect(m_form.get(), &CubitBase::changed, this, syncForm);
    connect(m_roles.get(), &CubitBase::changed, this, [this] { onRoles(); });
    connect(m_staff.get(), &CubitBase::changed, this, [this] { onStaff(); });
    syncForm();
    onRoles();
}

void WidgetCreateStaff::onRoles()
{
    const auto* loaded = std::get_if<CreateRoleLoaded>(&m_roles->state());
    m_role->setEnabledState(loaded != nullptr);
    if (!loaded)
        return;
    m_role->setItems(loaded->roleList);
    if (m_member && !m_applied) {
        m_form->initFormForEdit(*m_member, loaded->roleList);
        m_applied = true;
    }
    m_role->setSelectedItem(m_form->state().selectedRole);
}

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

QCoro::Task<void> WidgetCreateStaff::save()
{
    QPointer<WidgetCreateStaff> self(this);
    auto online = Utils::isInternetRequired();
    if (!co_await std::move(online) || !self)
        co_return;
    bool valid = m_name->validate();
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
    if (m_member)
        form.staffId = m_member->staffId;
    m_sent = true;
    auto cubit = m_staff;
    auto saving = cubit->saveStaff(form);
    co_await std::move(saving);
}

// ---- WidgetRoleList ----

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
    scroll->setWidget(host);
    outer->addWidget(scroll);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    m_cubit->loadRoles();
}

void WidgetRoleList::render()
{
    const auto& s = m_cubit->state();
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
    const std::vector<RoleModel> roles = loaded ? loaded->roleList : std::vector<RoleModel>{};
    auto* header = new QHBoxLayout();
    auto* title = bold(loc("rolesTitle") + QStringLiteral(" (%1)").arg(roles.size()), 20, host);
    title->setObjectName(QStringLiteral("rolesTitle"));
    header->addWidget(title);
    header->addStretch(1);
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
    m_col->addLayout(header);
    if (roles.empty()) {
        m_col->addWidget(new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::person, 48, AppColors::textGrey), loc("roleNoneFound"), {}, host));
        m_col->addStretch(1);
        return;
    }
    const bool mayEdit = mayUse("edit_role");
    auto permissions = getIt().get<RolePermissionRepository>();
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
        try {
            names = permissions->getModuleNamesForRole(role.roleId.value_or(QString()));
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
        for (int i = 0; i < std::min<qsizetype>(5, names.size()); ++i) {
            auto* chip = new QLabel(names.at(i), c);
            chip->setObjectName(QStringLiteral("roleChip"));
            chip->setStyleSheet(QStringLiteral("color: #2257BF; background: #E8EEFA; border-radius: 10px; padding: 2px 10px; border: none;"));
            chips->addWidget(chip);
        }
        if (names.size() > 5) {
            auto* more = new QPushButton(locFormat("roleMoreModules", {QString::number(names.size() - 5)}), c);
            more->setObjectName(QStringLiteral("roleMore"));
            more->setCursor(Qt::PointingHandCursor);
            more->setStyleSheet(QStringLiteral("color: #555; background: #EEEEEE; border-radius: 10px; padding: 2px 10px; border: none;"));
            connect(more, &QPushButton::clicked, this, [this, names] { showAllPermissionsDialog(this, names); });
            chips->addWidget(more);
        }
        chips->addStretch(1);
        v->addLayout(chips);
        m_col->addWidget(c);
    }
    m_col->addStretch(1);
}

ModalOverlay* showAllPermissionsDialog(QWidget* context, const QStringList& moduleNames)
{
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
    scroll->setFixedHeight(300);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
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
    rows->addStretch(1);
    scroll->setWidget(list);
    col->addWidget(scroll);
    ModalOverlay::Options o;
    o.maxWidth = 400;
    o.accessibleName = loc("roleAllPermissions");
    auto* overlay = new ModalOverlay(context, card, o);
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
    close->setFocus();
    return overlay;
}

QCoro::Task<void> WidgetRoleList::openForm(std::optional<RoleModel> role)
{
    QPointer<WidgetRoleList> self(this);
    auto online = Utils::isInternetRequired();
    if (!co_await std::move(online) || !self)
        co_return;
    auto cubit = fromRegistry<CreateRoleCubit>();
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
    co_await std::move(panel);
}

// ---- WidgetCreateRole ----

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
            tile->setStyleSheet(on ? QStringLiteral("QCheckBox { font-weight: 600; background: #EEF3FD; border: 1px solid #2257BF; border-radius: 6px; padding: 4px 8px; }")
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

// ---- RoleStaffScreenDesktop ----

RoleStaffScreenDesktop::RoleStaffScreenDesktop(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("roleStaffScreenDesktop"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#roleStaffScreenDesktop { background: #F6F8FA; }"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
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
