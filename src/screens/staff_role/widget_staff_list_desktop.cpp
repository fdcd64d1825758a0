/*
 * Holds the online/offline banner and the two-pane staff screen: a searchable list on the left,
 * the selected member and their devices on the right. Both panes are redrawn from StaffCubit
 * whenever it is loading or loaded. Devices are fetched apart from that, once per member, and kept
 * with their loading flags and errors in maps keyed by staffId, so they survive a redraw. The
 * device area is drawn from those maps for whoever is selected at that moment, which lets a late
 * answer for another member be stored without showing up in the wrong place.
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
    // Starts as offline through the same path as later changes, so colour, icon and property agree
    // from the first paint. Both labels must exist by now.
    setOnline(false);
}

// Derives the whole look from one colour. Offline gives 0xD3, 0x2F, 0x2F, so the background
// becomes rgba(211, 47, 47, 38), a faint tint at 38 of 255, while the icon and the text take the
// colour at full strength.
void WidgetInternetWarning::setOnline(bool online)
{
    m_online = online;
    const QColor c = online ? QColor(0x43, 0xA0, 0x47) : QColor(0xD3, 0x2F, 0x2F);
    // The selector by name keeps the tint off the two labels, which would otherwise paint it again
    // over the banner.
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
    // Both rights are read once here. The edit button and the device remove buttons later rely on
    // the stored m_mayEdit.
    m_mayEdit = mayUse("edit_user");
    m_mayAdd = mayUse("create_user");
    auto* row = bareLayout<QHBoxLayout>(this, 0);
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
    // Without the right the callback stays unset. The add button is then not taken for granted,
    // which is why addButton() is tested before it is named.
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
    // The edit form works on this same cubit, so its saving, saved and error states pass through
    // here too. They are left to the form, and the list stays on screen meanwhile.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] {
        const auto& s = m_cubit->state();
        if (std::holds_alternative<StaffLoading>(s) || std::holds_alternative<StaffLoaded>(s))
            render();
    });
    // Comes after the connection, so the first loading state already draws the spinner.
    m_cubit->loadStaff();
}

// Finds a row by the object name that render() gives it, and returns null when no such row exists.
QWidget* WidgetStaffListDesktop::rowOf(const QString& staffId) const
{
    return m_listHost->findChild<QWidget*>(QStringLiteral("staffRow-") + staffId);
}

// Rebuilds both panes from the cubit's state. The device area is set up here but filled by
// renderDevices(), which can then be called alone when a device load starts or ends.
void WidgetStaffListDesktop::render()
{
    clearLayout(m_list);
    clearLayout(m_detailCol);
    // These three point at widgets that belonged to the detail pane just cleared. They are reset
    // before any early return, and renderDevices() takes a null m_devices as a sign that there is
    // nothing to draw on. A device load that ends during StaffLoading is thus only stored, and the
    // next full redraw shows it.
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
    // There is no return here: the loop below does nothing for an empty list, and the right pane
    // still gets its own content.
    if (loaded->staffList.empty()) {
        m_list->addWidget(new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::person, 48, AppColors::textGrey), loc("staffNoneAdded"), {},
                                                m_listHost));
    }
    QPointer<WidgetStaffListDesktop> self(this);
    for (const StaffModel& s : loaded->staffList) {
        const bool selected = m_selected && m_selected->staffId == s.staffId;
        // The member is copied into the callback, because the list it comes from belongs to the
        // cubit's state and can be replaced before the click.
        auto* r = new ClickRow([self, s] {
            if (self)
                self->m_cubit->selectStaff(s);
        }, m_listHost);
        r->setObjectName(QStringLiteral("staffRow-") + s.staffId.value_or(QString()));
        // The selector names this one row, so the border and the fill do not reach the labels
        // inside it. The selected row differs only in colour; the others have a transparent border
        // of the same width, so the text does not shift on selection.
        r->setStyleSheet(selected ? QStringLiteral("QFrame#%1 { background: #EEF3FD; border: 1px solid %2; border-radius: 8px; }").arg(r->objectName(), AppColors::primaryBlue.name())
                                  : QStringLiteral("QFrame#%1 { background: white; border: 1px solid transparent; border-radius: 8px; }").arg(r->objectName()));
        auto* h = new QHBoxLayout(r);
        h->setContentsMargins(8, 6, 8, 6);
        h->addWidget(avatar(initialOf(s.name, QLatin1Char('S')), s.isActive, 32, r));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(0);
        auto* name = new QLabel(s.name, r);
        name->setStyleSheet(QStringLiteral("font-weight: 600; border: none; color: %1;").arg(selected ? AppColors::primaryBlue.name() : QStringLiteral("#222B45")));
        // With the width hint ignored, a long name is cut at the edge of the row instead of
        // forcing the list wider than its column.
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
        // The stretches of 1 above and 2 below place the message about a third of the way down the
        // free space.
        m_detailCol->addStretch(1);
        // The full width: the message centres its own lines and wraps them without losing one.
        m_detailCol->addWidget(none);
        m_detailCol->addStretch(2);
        return;
    }
    // A copy, so that the callbacks and the rest of this redraw do not depend on m_selected, which
    // the next redraw replaces.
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
    // Without the edit right m_edit stays null, as reset at the top.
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
    // Captures by reference, which holds because it is called only within this function, while
    // details and dcol are alive.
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
    // The row is left out for a member without a role. When the cubit has no name for the id, a
    // placeholder text stands in its place.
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
    // The layout attaches itself to m_devices. renderDevices() fetches it with layout() and casts
    // it to QVBoxLayout, so the type here must stay the same.
    new QVBoxLayout(m_devices);
    vcol->addWidget(m_devices, 1);
    m_detailCol->addWidget(devicesCard, 1);

    const QString id = s.staffId.value_or(QString());
    // A redraw happens far more often than a new selection, and m_lastSeen tells the two apart. It
    // also stops a failed load from being repeated on each redraw: the error stays until the user
    // selects another member and comes back, which makes the id differ again and starts a new
    // attempt.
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

// Redraws only the device area, for the member selected now and not for the one whose load has
// just ended. If A's answer arrives while B is shown, A's devices are already in the map and B's
// are drawn again. An error takes precedence over the list, and the list over the empty message.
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
    // value() gives an empty list for a member not loaded yet, so emptiness alone does not prove
    // that there are no devices.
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
    // While a load is running this message is held back, and the area stays blank beside the
    // visible hourglass.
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
        // An absent or empty device name falls back to the name of the device type.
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
        // Removal goes by the numeric record id, not by the deviceId text shown in the row. It is
        // turned into a string because removeDevice() takes one.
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

// Loads a member's devices unless they are already stored or on their way. The id is taken by
// value, since a reference could dangle once the coroutine is suspended.
QCoro::Task<void> WidgetStaffListDesktop::loadDevices(QString staffId)
{
    if (m_deviceLists.contains(staffId) || m_loading.value(staffId))
        co_return;
    QPointer<WidgetStaffListDesktop> self(this);
    // The flag is set before the first wait, so a second call for the same member returns at once.
    // The old error is dropped as well, or it would hide the new attempt.
    m_loading[staffId] = true;
    m_errors.remove(staffId);
    renderDevices();
    // Holds the cubit for the length of the request, even if this widget is destroyed meanwhile.
    const std::shared_ptr<StaffCubit> staff = m_cubit;
    std::optional<QList<StaffDeviceModel>> devices;
    QString failure;
    // Both outcomes are gathered in locals, so that a single guard test afterwards covers success
    // and failure before any member is written.
    try {
        auto task = staff->staffDevices(staffId);
        const StaffDeviceResponse response = co_await std::move(task);
        devices = response.devices;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    // An empty answer is stored too. The optional separates "no devices" from "failed", and the
    // stored empty list keeps the member from being asked for again.
    if (devices)
        m_deviceLists[staffId] = *devices;
    else
        m_errors[staffId] = failure;
    // Cleared before the redraw, which reads it for the hourglass and the empty message.
    m_loading[staffId] = false;
    renderDevices();
}

// Asks first, then removes the device and reads the member's list again. The widget may vanish
// during the question or the request, so the guard is tested after each.
QCoro::Task<void> WidgetStaffListDesktop::removeDevice(QString staffId, QString deviceRecordId)
{
    QPointer<WidgetStaffListDesktop> self(this);
    const DeleteAlertDialog::Options o{.title = QStringLiteral("Remove Device"),
                                       .message = QStringLiteral("Are you sure you want to remove this device?"),
                                       .confirmText = QStringLiteral("Remove")};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    auto cubit = m_cubit;
    auto task = cubit->removeDevice(staffId, deviceRecordId);
    const std::optional<QString> failure = co_await std::move(task);
    if (!self)
        co_return;
    // On failure the stored list is kept, so the device stays on screen.
    if (failure) {
        // A refusal for lack of rights is shown in its own words. Any other text gets the prefix,
        // so "timeout" reads "Failed to remove device: timeout".
        CommonSnackbar::showError(*failure == holder_permissions::refusedText() ? *failure : QStringLiteral("Failed to remove device: ") + *failure);
        co_return;
    }
    CommonSnackbar::showSuccess(loc("staffDeviceRemoved"));
    // The stored list has to go first, because loadDevices() returns at once for a member it still
    // finds there.
    m_deviceLists.remove(staffId);
    auto again = loadDevices(staffId);
    co_await std::move(again);
}

// Opens the staff form in a side panel, for a new member when staff is std::nullopt, and waits
// until the panel closes.
QCoro::Task<void> WidgetStaffListDesktop::openForm(std::optional<StaffModel> staff)
{
    QPointer<WidgetStaffListDesktop> self(this);
    auto online = Utils::isInternetRequired();
    if (!co_await std::move(online) || !self)
        co_return;
    auto cubit = m_cubit;
    auto roles = fromRegistry<CreateRoleCubit>();
    // Not awaited: the panel opens at once, and the form keeps its role picker disabled until the
    // roles are loaded.
    roles->loadRoles();
    auto form = fromRegistry<StaffFormCubit>();
    // The form gets this screen's own staff cubit, and the captured shared pointers keep all three
    // cubits alive while the panel is being built.
    auto panel = showRightSideModal([cubit, roles, form, staff] { return new WidgetCreateStaff(cubit, roles, form, staff); }, this, 0.4);
    const QVariant result = co_await std::move(panel);
    // WidgetCreateStaff closes its panel with true after a save. An empty QVariant reads as false,
    // so closing without a result does not reload the list.
    if (self && result.toBool())
        self->m_cubit->loadStaff();
}
