/*
 * Shows the warehouses in a table with search, add, edit and delete, and holds the dialog that
 * adds or edits one. Screen and dialog share a single cubit: user actions call it, and its changed
 * signal drives both render() on the screen and onState() in the dialog. An add or edit therefore
 * runs through the dialog, the cubit and back to the waiting coroutine, which reloads the list
 * before it reports success. Success states carry no list here, so each successful change has to
 * be followed by getWarehouses().
 */
#include "screens/inventory/warehouses/warehouse_screen.h"

#include "composition/holders_from_registry.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/desktop_alert_dialogs.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/styled_frame.h"
#include "widgets/empty_state_message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the form for both modes: a filled existing means edit, nullopt means add. The argument is
// moved into m_existing, so the body must read the member and not the parameter.
WarehouseDialogDesktop::WarehouseDialogDesktop(std::shared_ptr<WarehouseCubit> cubit, std::optional<WarehouseModel> existing, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
    , m_existing(std::move(existing))
{
    setObjectName(m_existing ? QStringLiteral("editWarehouseDialog") : QStringLiteral("addWarehouseDialog"));
    if (m_existing)
        loggerDavuveZaz().info(QStringLiteral("[Warehouse] EditWarehouseDialogDesktop initState"));
    setFixedWidth(584);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(32, 28, 32, 28);
    col->addWidget(invTitle(m_existing ? loc("itemsEditWarehouse") : loc("itemsAddWarehouse"), 15, AppColors::textDark, this));
    col->addSpacing(16);
    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("warehouseFailure"));
    m_failure->setWordWrap(true);
    m_failure->setStyleSheet(QStringLiteral("color: white; background: #D32F2F; border-radius: 6px; padding: 8px;"));
    m_failure->hide();
    col->addWidget(m_failure);
    // Alias for the optional: the fields below prefill from it in edit mode and start blank in add
    // mode.
    const auto& w = m_existing;
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(14);
    m_name = invTextField(loc("itemsWarehouseName") + QStringLiteral(" *"), w ? w->name : QString(), invRequired("itemsWarehouseNameRequired"), this);
    m_name->setObjectName(QStringLiteral("warehouseName"));
    auto* typeBox = new QWidget(this);
    auto* tcol = new QVBoxLayout(typeBox);
    tcol->setContentsMargins(0, 0, 0, 0);
    tcol->addWidget(new QLabel(loc("itemsSelectType") + QStringLiteral(" *"), typeBox));
    m_type = new QComboBox(typeBox);
    m_type->setObjectName(QStringLiteral("warehouseType"));
    m_type->setMinimumHeight(40);
    // The placeholder carries code 0, which saveWarehouse() treats as no choice. Codes 1 to 6
    // follow it, so index and code happen to match, yet lookups go through the item data.
    m_type->addItem(loc("itemsSelectType"), 0);
    for (int code = 1; code <= 6; ++code)
        m_type->addItem(WarehouseCubit::typeName(code), code);
    // findData() returns -1 for a code that is not in the list, and max() turns that into the
    // placeholder. A stored type 3 selects index 3; a stored type 9 gives -1, then 0, so the user
    // must pick a type before saving.
    if (w)
        m_type->setCurrentIndex(std::max(0, m_type->findData(int(w->type))));
    m_typeError = new QLabel(loc("itemsTypeRequired"), typeBox);
    m_typeError->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_typeError->hide();
    tcol->addWidget(m_type);
    tcol->addWidget(m_typeError);
    m_location = invTextField(loc("itemsLocation") + QStringLiteral(" *"), w ? w->address.value_or(QString()) : QString(), invRequired("itemsLocationRequired"),
                              this);
    m_location->setObjectName(QStringLiteral("warehouseLocation"));
    // The email is optional: blank or only spaces passes, anything else is checked after trimming,
    // the same form in which it is saved.
    m_email = invTextField(loc("itemsEmailAddress"), w ? w->emailId.value_or(QString()) : QString(), [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return std::nullopt;
        return Utils::validateEmail(t.trimmed());
    }, this, CommonTextField::KeyboardType::email);
    m_email->setObjectName(QStringLiteral("warehouseEmail"));
    // The phone is optional too, but it is matched untrimmed: an empty text or exactly ten digits
    // passes, while "12345" or ten digits with a leading space is rejected. A prefilled number in
    // another format has to be corrected or cleared before an edit can be saved.
    m_phone = invTextField(loc("itemsPhoneNumber"), w ? w->phoneNo.value_or(QString()) : QString(), [](const QString& t) -> std::optional<QString> {
        static const QRegularExpression re(QStringLiteral("^[0-9]{10}$"));
        if (t.isEmpty() || re.match(t).hasMatch())
            return std::nullopt;
        return loc("authInvalidMobile");
    }, this, CommonTextField::KeyboardType::phone);
    m_phone->setObjectName(QStringLiteral("warehousePhone"));
    grid->addWidget(m_name, 0, 0);
    grid->addWidget(typeBox, 1, 0);
    grid->addWidget(m_location, 2, 0);
    grid->addWidget(m_email, 0, 1);
    grid->addWidget(m_phone, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);
    auto* card = styledFrame(this, QStringLiteral("defaultCard"),
                             QStringLiteral("#defaultCard { background: #F5F8FF; border-radius: 8px; }"));
    auto* crow = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout();
    texts->addWidget(invTitle(loc("itemsSetAsDefault"), 10, AppColors::textDark, card));
    auto* sub = new QLabel(loc("itemsMakePrimaryWarehouse"), card);
    sub->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    texts->addWidget(sub);
    crow->addLayout(texts, 1);
    m_default = new QCheckBox(card);
    m_default->setObjectName(QStringLiteral("warehouseDefault"));
    m_default->setChecked(w && w->isDefault);
    crow->addWidget(m_default);
    col->addSpacing(12);
    col->addWidget(card);
    col->addSpacing(16);
    auto* save = invFilledButton(m_existing ? loc("itemsUpdate") : loc("authSubmit"), this);
    save->setObjectName(QStringLiteral("warehouseSave"));
    col->addLayout(invDialogButtons(this, save));
    connect(save, &QPushButton::clicked, this, [this] { saveWarehouse(); });
    // Using the dialog as context ends the connection when the dialog is destroyed, which matters
    // because the screen keeps the same cubit alive afterwards.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
}

// Checks the right, validates and hands the data to the cubit. True means only that the request
// was sent; the outcome arrives later in onState(), which closes the dialog or shows the failure.
bool WarehouseDialogDesktop::saveWarehouse()
{
    loggerDavuveZaz().info(QStringLiteral("[Warehouse]Saving warehouse: ") + m_name->text());
    if (!itemsEnsureRight(m_existing ? QStringLiteral("edit_warehouse") : QStringLiteral("add_warehouse")))
        return false;
    bool valid = true;
    // validate() stands left of && so that it runs for every field even after one has failed. With
    // the operands swapped, the first invalid field would keep the later ones from showing their
    // errors.
    for (auto* f : {m_name, m_location, m_email, m_phone})
        valid = f->validate() && valid;
    const int type = m_type->currentData().toInt();
    m_typeError->setVisible(type == 0);
    if (!valid || type == 0)
        return false;
    loggerDavuveZaz().info(QStringLiteral("[Warehouse]Form is valid"));
    m_failure->hide();
    // Set before the cubit is called, because a state change emitted during that call would
    // otherwise be ignored by onState().
    m_sent = true;
    if (m_existing) {
        // Starts from a copy of the stored model so that its id and whatever else the form does
        // not edit go back unchanged.
        WarehouseModel w = *m_existing;
        w.name = m_name->text().trimmed();
        w.type = type;
        w.phoneNo = m_phone->text().trimmed();
        w.emailId = m_email->text().trimmed();
        w.address = m_location->text().trimmed();
        w.isDefault = m_default->isChecked();
        m_cubit->updateWarehouse(w);
    } else {
        WarehouseForm f;
        f.name = m_name->text().trimmed();
        f.type = type;
        f.phoneNo = m_phone->text().trimmed();
        f.emailId = m_email->text().trimmed();
        f.address = m_location->text().trimmed();
        f.isDefault = m_default->isChecked();
        m_cubit->addWarehouse(f);
    }
    return true;
}

// Reacts only while a request from this dialog is pending. The cubit is shared with the screen, so
// its signal also fires for changes this dialog did not cause. States other than success and
// failure, such as loading, leave m_sent set and the dialog waiting.
void WarehouseDialogDesktop::onState()
{
    if (!m_sent)
        return;
    if (std::holds_alternative<WarehouseSuccess>(m_cubit->state())) {
        // Cleared before closing so that further state changes, such as the screen's reload,
        // cannot close the dialog a second time.
        m_sent = false;
        closeInvDialog(this, true);
    } else if (const auto* f = std::get_if<WarehouseFailure>(&m_cubit->state())) {
        // Ends the pending request but keeps the dialog and its input, so the user can submit
        // again; the next valid save hides the banner.
        m_sent = false;
        m_failure->setText(f->message);
        m_failure->show();
    }
}

// Opens the dialog and waits for its result. onState() closes it with true after a success; a
// close without a value leaves an invalid QVariant, which toBool() turns into false.
QCoro::Task<bool> WarehouseDialogDesktop::show(QWidget* context, std::shared_ptr<WarehouseCubit> cubit, std::optional<WarehouseModel> existing)
{
    auto* dialog = new WarehouseDialogDesktop(std::move(cubit), std::move(existing));
    auto showing = showInvDialog(context, dialog, 600);
    const QVariant v = co_await std::move(showing);
    co_return v.toBool();
}

// Creates the cubit, builds the header and the stacked pages, then connects and renders. The add
// button exists only if the right is held at construction, whereas the edit and delete rights are
// read again at each table render.
WarehouseScreenDesktop::WarehouseScreenDesktop(QWidget* parent)
    : QWidget(parent)
    , m_cubit(makeShared<WarehouseCubit>())
{
    setObjectName(QStringLiteral("warehouseScreenDesktop"));
    auto* col = invWhitePage(this);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("warehouseHeader"));
    header->setFixedHeight(60);
    header->setStyleSheet(QStringLiteral("#warehouseHeader { border-bottom: 1px solid #E3E8F0; }"));
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(16, 0, 16, 0);
    h->addWidget(invTitle(loc("warehouse"), 15, AppColors::primaryBlue, header));
    h->addSpacing(16);
    auto* search = new DesktopSearchField(loc("itemsSearchWarehouses"), [this](const QString& t) { m_cubit->searchWarehouses(t); }, {}, nullptr, 8, header);
    search->setFixedWidth(320);
    h->addWidget(search);
    h->addStretch(1);
    if (itemsHasRight(QStringLiteral("add_warehouse"))) {
        auto* add = invSecondaryButton(loc("itemsAddWarehouse"), header);
        add->setObjectName(QStringLiteral("addWarehouseButton"));
        connect(add, &QPushButton::clicked, this, [this] { addWarehouse(); });
        h->addWidget(add);
    }
    col->addWidget(header);
    // render() picks pages by number, so the order in which they are added is fixed: 0 progress, 1
    // empty message, 2 table, 3 error, 4 blank. A new page belongs at the end, or the indexes in
    // render() must change with it.
    m_body = new QStackedWidget(this);
    m_body->addWidget(progressPage(m_body));
    m_body->addWidget(invEmptyPage(InvIcon::store, loc("itemsNoWarehousesFound"), loc("itemsTryAddingWarehouse"), m_body));
    m_table = new QTableWidget(0, 6, m_body);
    m_table->setObjectName(QStringLiteral("warehouseTable"));
    m_table->setHorizontalHeaderLabels({loc("name"), loc("type"), loc("phoneNo"), loc("email"), loc("address"), loc("actions")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    invStyleTable(m_table, 40);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { border: none; }"));
    m_body->addWidget(m_table);
    m_error = new QLabel(m_body);
    m_error->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_error);
    m_body->addWidget(new QWidget(m_body));
    col->addWidget(m_body, 1);
    // Connected before the first render(), because that call may start the load whose state
    // changes have to be heard. Both come last, since render() uses the pages and the table built
    // above.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    render();
}

// Maps the cubit's current state to one page and, for a loaded list, rebuilds the table rows. It
// runs on every state change, including those caused by an open dialog.
void WarehouseScreenDesktop::render()
{
    const auto& st = m_cubit->state();
    if (std::holds_alternative<WarehouseInitial>(st)) {
        // The blank page is set before the load starts: if getWarehouses() changes the state at
        // once, a nested render() chooses the page, and setting it afterwards would overwrite that
        // choice. The return also avoids reading on through st after the state may have changed.
        m_body->setCurrentIndex(4);
        m_cubit->getWarehouses();
        return;
    }
    if (std::holds_alternative<WarehouseLoading>(st))
        return m_body->setCurrentIndex(0);
    if (const auto* f = std::get_if<WarehouseFailure>(&st)) {
        m_error->setText(QStringLiteral("Error: ") + f->message);
        return m_body->setCurrentIndex(3);
    }
    const auto* loaded = std::get_if<WarehouseLoaded>(&st);
    // Remaining states, WarehouseSuccess among them, hold no list, so the page stays blank until
    // the caller of the change reloads.
    if (!loaded)
        return m_body->setCurrentIndex(4);
    if (loaded->warehouses.empty())
        return m_body->setCurrentIndex(1);
    m_body->setCurrentIndex(2);
    // Rows are reused between renders. Going from five warehouses to three drops rows 3 and 4 with
    // their widgets, and the loop replaces the contents of rows 0 to 2.
    m_table->setRowCount(int(loaded->warehouses.size()));
    const bool mayEdit = itemsHasRight(QStringLiteral("edit_warehouse"));
    const bool mayDelete = itemsHasRight(QStringLiteral("delete_warehouse"));
    for (int r = 0; r < int(loaded->warehouses.size()); ++r) {
        // A copy, since the edit handler below captures it and must not depend on the cubit's
        // list, which a reload can replace.
        const WarehouseModel w = loaded->warehouses[size_t(r)];
        auto* name = new QWidget;
        auto* nh = new QHBoxLayout(name);
        nh->setContentsMargins(6, 0, 6, 0);
        // A name longer than its cell ends in "…" before the "Default" badge, which stays whole
        // beside it.
        auto* nl = new ElidedLabel(w.name, 1);
        nl->setObjectName(QStringLiteral("warehouseName"));
        QFont nameFont = nl->font();
        nameFont.setWeight(QFont::DemiBold);
        nl->setFont(nameFont);
        nl->setColor(QColor(0x22, 0x2B, 0x45));
        nh->addWidget(nl, 0, Qt::AlignVCenter);
        if (w.isDefault) {
            auto* badge = new QLabel(loc("itemsDefault"));
            badge->setObjectName(QStringLiteral("defaultBadge"));
            badge->setStyleSheet(QStringLiteral("color: #43A047; font-weight: bold; font-size: 12px; background: rgba(34,87,191,0.10);"
                                                " border-radius: 8px; padding: 2px 8px;"));
            badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            nh->addWidget(badge);
        }
        nh->addStretch(1);
        m_table->setCellWidget(r, 0, name);
        auto* typeBox = new QWidget;
        auto* th = new QHBoxLayout(typeBox);
        th->setContentsMargins(6, 0, 6, 0);
        auto* type = new QLabel(WarehouseCubit::typeName(w.type));
        type->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold; background: rgba(34,87,191,0.15); border-radius: 10px; padding: 3px 10px;"));
        th->addWidget(type);
        th->addStretch(1);
        m_table->setCellWidget(r, 1, typeBox);
        // Only a missing value becomes a dash; a stored empty string leaves the cell blank.
        auto text = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("-"); };
        m_table->setItem(r, 2, new QTableWidgetItem(text(w.phoneNo)));
        m_table->setItem(r, 3, new QTableWidgetItem(text(w.emailId)));
        m_table->setItem(r, 4, new QTableWidgetItem(text(w.address)));
        auto* actions = new QWidget;
        auto* ah = new QHBoxLayout(actions);
        ah->setContentsMargins(4, 0, 4, 0);
        if (mayEdit) {
            auto* e = invIconButton(InvIcon::pencil, AppColors::primaryBlue, loc("itemsEdit"), actions);
            e->setObjectName(QStringLiteral("warehouseEdit"));
            connect(e, &QToolButton::clicked, this, [this, w] { editWarehouse(w); });
            ah->addWidget(e);
        }
        if (mayDelete) {
            auto* d = invIconButton(InvIcon::bin, AppColors::errorRed, loc("delete"), actions);
            d->setObjectName(QStringLiteral("warehouseDelete"));
            connect(d, &QToolButton::clicked, this, [this, id = w.id] { deleteWarehouse(id); });
            ah->addWidget(d);
        }
        ah->addStretch(1);
        m_table->setCellWidget(r, 5, actions);
        m_table->setRowHeight(r, 52);
    }
}

// Checks the right, runs the dialog and, if it ends with true, reloads and then reports success. A
// cancelled dialog gives false and leaves the list as it is.
QCoro::Task<void> WarehouseScreenDesktop::addWarehouse()
{
    if (!itemsEnsureRight(QStringLiteral("add_warehouse")))
        co_return;
    // The screen can be destroyed while the coroutine is suspended, so self must be checked after
    // each co_await before any member is touched.
    QPointer<WarehouseScreenDesktop> self(this);
    const bool ok = co_await WarehouseDialogDesktop::show(this, m_cubit, std::nullopt);
    if (!self || !ok)
        co_return;
    co_await m_cubit->getWarehouses();
    if (self) {
        const QString title = QStringLiteral("Success");
        const QString message = loc("itemsWarehouseAdded");
        auto telling = SuccessAlertDialog::show(self, title, message);
        co_await std::move(telling);
    }
}

// Takes the model by value so that the coroutine owns it: the row button whose handler supplied it
// can be replaced by a render while the dialog is open.
QCoro::Task<void> WarehouseScreenDesktop::editWarehouse(WarehouseModel warehouse)
{
    if (!itemsEnsureRight(QStringLiteral("edit_warehouse")))
        co_return;
    QPointer<WarehouseScreenDesktop> self(this);
    const bool ok = co_await WarehouseDialogDesktop::show(this, m_cubit, warehouse);
    if (!self || !ok)
        co_return;
    co_await m_cubit->getWarehouses();
    if (self) {
        const QString title = QStringLiteral("Success");
        const QString message = loc("itemsWarehouseUpdated");
        auto telling = SuccessAlertDialog::show(self, title, message);
        co_await std::move(telling);
    }
}

// Asks for confirmation, deletes, remembers the outcome, reloads and only then tells the user. The
// id is taken by value because it is needed again after the first suspension.
QCoro::Task<void> WarehouseScreenDesktop::deleteWarehouse(QString id)
{
    if (!itemsEnsureRight(QStringLiteral("delete_warehouse")))
        co_return;
    QPointer<WarehouseScreenDesktop> self(this);
    QCoro::Task<bool> asked = invConfirmDelete(this, loc("itemsDeleteWarehouse"), loc("itemsDeleteWarehouseMessage"));
    const bool confirmed = co_await std::move(asked);
    if (!self || !confirmed)
        co_return;
    co_await m_cubit->softDeleteWarehouse(id);
    if (!self)
        co_return;
    QString failure;
    // The outcome is copied out before the reload, as getWarehouses() puts its own states in place
    // of the success or failure of the delete.
    if (const auto* f = std::get_if<WarehouseFailure>(&m_cubit->state()))
        failure = f->message;
    const bool succeeded = std::holds_alternative<WarehouseSuccess>(m_cubit->state());
    // Reloads after a failure as well: render() has by then replaced the table with the error
    // page, and a fresh load brings the list back.
    co_await m_cubit->getWarehouses();
    if (!self)
        co_return;
    if (succeeded) {
        const QString title = QStringLiteral("Success");
        const QString message = loc("itemsWarehouseDeleted");
        auto telling = SuccessAlertDialog::show(self, title, message);
        co_await std::move(telling);
    } else if (!failure.isEmpty())
        CommonSnackbar::showError(failure);
}
