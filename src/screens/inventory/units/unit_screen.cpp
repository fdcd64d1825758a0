/*
 * Shows the units in a list beside the conversions of the selected one, with dialogs to add, edit
 * and delete units and a form that saves a conversion rate. The add and edit dialogs share the
 * screen's UnitCubit: a dialog marks its request as sent and calls the cubit, and endUnitRequest()
 * closes it or reports the failure once the state changes. The same change reaches
 * UnitScreen::render(), which asks for the list again when the state is neither loaded, loading
 * nor failed. select() joins both halves by loading the conversions that renderConversions()
 * draws.
 */
#include "screens/inventory/units/unit_screen.h"

#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/desktop_alert_dialogs.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/styled_frame.h"
#include "widgets/empty_state_message.h"
#include "utils/amounts/amount_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ends the request a unit dialog sent once the holder answers it: success closes the dialog with
// true, a failure goes to `failed` with the holder's message. Nothing while no request is out.
void endUnitRequest(QWidget* dialog, const UnitCubit& cubit, bool& sent, const std::function<void(const QString&)>& failed)
{
    // The cubit is shared with the screen, so a dialog also hears changes it did not cause, such
    // as a list being loaded. The flag keeps those from closing it.
    if (!sent)
        return;
    if (std::holds_alternative<UnitSuccess>(cubit.state())) {
        // Cleared before closing, so another state change that arrives while the dialog goes away
        // is not taken as a second answer.
        sent = false;
        closeInvDialog(dialog, true);
    } else if (const auto* f = std::get_if<UnitFailure>(&cubit.state())) {
        sent = false;
        // The message is copied because f points into the cubit's state, which may be replaced
        // while the handler runs, for example while it shows an alert.
        failed(QString(f->message));
    }
}

} // namespace

// Builds the form with two required fields. The failure line at the top is filled by onState() and
// hidden again by the next submit().
AddUnitDialog::AddUnitDialog(std::shared_ptr<UnitCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("addUnitDialog"));
    setFixedWidth(420);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->addWidget(invTitle(loc("itemsAddUnit"), 14, AppColors::textDark, this));
    m_failure = invFailureLine(this);
    col->addWidget(m_failure);
    m_name = invTextField(loc("itemsUnitName"), QString(), invRequired("itemsUnitNameRequired"), this);
    m_name->setObjectName(QStringLiteral("unitName"));
    m_short = invTextField(loc("itemsUnitShortName"), QString(), invRequired("itemsUnitShortNameRequired"), this);
    m_short->setObjectName(QStringLiteral("unitShortName"));
    col->addWidget(m_name);
    col->addWidget(m_short);
    m_submit = invFilledButton(loc("authSubmit"), this);
    m_submit->setObjectName(QStringLiteral("unitSubmit"));
    col->addLayout(invDialogButtons(this, m_submit));
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    // By keyboard: Enter in the name goes on to the short name, Enter there submits the form.
    connect(m_name, &CommonTextField::submitted, this, [this] { m_short->editor()->setFocus(Qt::TabFocusReason); });
    connect(m_short, &CommonTextField::submitted, this, [this] {
        // Enter does not go through the button, so its enabled state is checked here. Otherwise
        // Enter could send a second request while the first is still out.
        if (m_submit->isEnabled())
            submit();
    });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
}

// True means that the request was sent, not that the unit was stored. The answer arrives in
// onState().
bool AddUnitDialog::submit()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] AddUnitForm _submit"));
    // Both fields are validated before the results are combined, so that two empty fields both
    // show their message. Joining the calls in one condition would skip the second after the first
    // failure.
    const bool a = m_name->validate();
    const bool b = m_short->validate();
    if (!a || !b || !itemsEnsureRight(QStringLiteral("view_unit")))
        return false;
    // Set before the cubit is called, because the cubit may report its new state during the call
    // and endUnitRequest() would ignore it without the flag.
    m_sent = true;
    m_submit->setEnabled(false);
    m_failure->hide();
    m_cubit->addUnit(m_name->text().trimmed(), m_short->text().trimmed());
    return true;
}

void AddUnitDialog::onState()
{
    // On failure the button comes back and the typed names stay, so the user can correct them and
    // submit again. Success is handled in endUnitRequest(), which closes the dialog.
    endUnitRequest(this, *m_cubit, m_sent, [this](const QString& message) {
        m_submit->setEnabled(true);
        m_failure->setText(message);
        m_failure->show();
    });
}

// Works on its own copy of the unit, so a reload of the list while the dialog is open does not
// change what is being edited.
EditUnitDialog::EditUnitDialog(UnitModel unit, std::shared_ptr<UnitCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_unit(std::move(unit))
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("editUnitDialog"));
    loggerDavuveZaz().info(QStringLiteral("[Item] EditUnitDialog initState"));
    setFixedWidth(420);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->addWidget(invTitle(loc("itemsEditUnit"), 14, AppColors::textDark, this));
    auto* name = invTextField(loc("itemsUnitName"), m_unit.name, {}, this);
    name->setObjectName(QStringLiteral("editUnitName"));
    auto* shortName = invTextField(loc("shortName"), m_unit.shortName, {}, this);
    shortName->setObjectName(QStringLiteral("editUnitShort"));
    col->addWidget(name);
    col->addWidget(shortName);
    auto* row = new QHBoxLayout();
    auto* del = invFilledButton(loc("delete"), this, QStringLiteral("#D32F2F"));
    del->setObjectName(QStringLiteral("editUnitDelete"));
    auto* upd = invFilledButton(loc("itemsUpdate"), this);
    upd->setObjectName(QStringLiteral("editUnitUpdate"));
    row->addWidget(del, 1);
    row->addWidget(upd, 1);
    col->addLayout(row);
    connect(upd, &QPushButton::clicked, this, [this, name, shortName] {
        loggerDavuveZaz().info(QStringLiteral("[Item] EditUnitDialog _onUpdate"));
        // Without an id there is no stored unit to address, so neither update nor delete sends
        // anything.
        if (!itemsEnsureRight(QStringLiteral("view_unit")) || !m_unit.id)
            return;
        // As in the add dialog, the flag has to be set before the call, so that an answer given
        // during the call is recognised.
        m_sent = true;
        m_cubit->updateUnit(*m_unit.id, name->text().trimmed(), shortName->text().trimmed());
    });
    connect(del, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
}

// Asks for confirmation first and sends the request afterwards. The dialog then closes through
// onState(), not from here.
QCoro::Task<void> EditUnitDialog::onDelete()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] EditUnitDialog _onDelete"));
    if (!itemsEnsureRight(QStringLiteral("view_unit")) || !m_unit.id)
        co_return;
    QPointer<EditUnitDialog> self(this);
    QCoro::Task<bool> asked = invConfirmDelete(this, loc("itemsDeleteUnit"), loc("itemsDeleteUnitMessage"));
    const bool confirmed = co_await std::move(asked);
    // The dialog may have been destroyed while the question was open, so self is tested before any
    // member is used.
    if (!self || !confirmed)
        co_return;
    m_sent = true;
    m_cubit->deleteUnit(*m_unit.id);
}

void EditUnitDialog::onState()
{
    // A failure of either action appears in an alert above the dialog, which stays open with the
    // user's input.
    endUnitRequest(this, *m_cubit, m_sent, [this](const QString& message) { ErrorAlertDialog::show(this, message); });
}

// Offers two unit boxes and a rate, and lists the conversions the cubit has loaded for the chosen
// pair.
UnitConversationForm::UnitConversationForm(std::vector<UnitModel> units, std::shared_ptr<UnitConversationCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_units(std::move(units))
    , m_cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("unitConversationForm"));
    setFixedWidth(560);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(invTitle(loc("itemsUnitConversion"), 14, AppColors::textDark, this));
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("conversionBanner"));
    m_banner->setWordWrap(true);
    m_banner->setStyleSheet(QStringLiteral("color: white; background: #D32F2F; border-radius: 6px; padding: 8px;"));
    m_banner->hide();
    col->addWidget(m_banner);
    // Creates one labelled box with its error line and stores both through the references, so the
    // same code serves the primary and the secondary unit.
    auto pick = [this, col](const QString& label, QComboBox*& box, QLabel*& error, const char* name) {
        col->addWidget(new QLabel(label, this));
        box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumHeight(40);
        // The first entry shows the label and carries empty data, which stands for no choice.
        // save() and the handler below test for that empty value.
        box->addItem(label, QString());
        // Units without an id cannot be referred to by a conversion and are not offered.
        for (const auto& u : m_units)
            if (u.id)
                box->addItem(u.name, *u.id);
        col->addWidget(box);
        error = new QLabel(this);
        error->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        error->hide();
        col->addWidget(error);
        // Connected after the entries are added. The first entry moves the current index from -1
        // to 0, and a handler connected earlier would then read m_secondary before the second call
        // of pick has set it.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            const QString p = m_primary->currentData().toString();
            const QString s = m_secondary->currentData().toString();
            // Loading starts once both boxes hold a unit. Until then a change in one box has no
            // effect on the list below.
            if (!p.isEmpty() && !s.isEmpty())
                m_cubit->loadConversations(p, s);
        });
    };
    pick(loc("itemsPrimaryUnit"), m_primary, m_primaryError, "conversionPrimary");
    pick(loc("secondaryUnit"), m_secondary, m_secondaryError, "conversionSecondary");
    CommonTextField::Options o;
    o.maxLines = 1;
    o.keyboardType = CommonTextField::KeyboardType::decimal;
    o.initialValue = QStringLiteral("1.0");
    // Empty text and an unusable number get different messages. A rate of 0 or less is refused
    // like unreadable text, since a conversion needs a positive factor.
    o.validator = [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("itemsConversionRateRequired");
        const auto v = amounts::readNumber(t);
        if (!v || *v <= 0)
            return loc("itemsEnterValidRate");
        return std::nullopt;
    };
    m_rate = new CommonTextField(loc("conversionRateSection"), o, this);
    m_rate->setObjectName(QStringLiteral("conversionRate"));
    col->addWidget(m_rate);
    auto* existingBox = new QWidget(this);
    m_existing = new QVBoxLayout(existingBox);
    m_existing->setContentsMargins(0, 0, 0, 0);
    col->addWidget(existingBox);
    auto* save = invFilledButton(loc("save"), this);
    save->setObjectName(QStringLiteral("conversionSave"));
    col->addLayout(invDialogButtons(this, save));
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    // Draws the state the cubit is already in, because the signal reports later changes alone.
    render();
}

UnitConversationForm::~UnitConversationForm()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitConversationForm dispose"));
    // Disconnected before the reset, so that a change reported by reset() cannot call render() on
    // a form that is being destroyed. The reset leaves no result of this form behind in the cubit,
    // which others may still hold.
    QObject::disconnect(m_cubit.get(), nullptr, this, nullptr);
    m_cubit->reset();
}

// Visibility in Qt includes the parents, so the text is also empty while the form itself is not
// shown.
QString UnitConversationForm::errorText() const { return m_banner->isVisible() ? m_banner->text() : QString(); }

// An id that is not in a box gives -1 from findData(), and the maximum with 0 turns that into the
// entry for no choice. Starting from two empty boxes, the first line changes the primary unit
// without loading, and the second completes the pair and starts the load.
void UnitConversationForm::choose(const QString& primaryId, const QString& secondaryId)
{
    m_primary->setCurrentIndex(std::max(0, m_primary->findData(primaryId)));
    m_secondary->setCurrentIndex(std::max(0, m_secondary->findData(secondaryId)));
}

void UnitConversationForm::setRateText(const QString& text) { m_rate->setText(text); }

// Falls back to the id itself when the unit is not among those the form was given, so a line never
// shows an empty name for it.
QString UnitConversationForm::unitName(const QString& id) const
{
    for (const auto& u : m_units)
        if (u.id == id)
            return u.name;
    return id;
}

// Redraws the banner and the list of conversions from the cubit's state. Any state other than an
// error hides the banner, including the message that save() sets for two equal units.
void UnitConversationForm::render()
{
    const auto& st = m_cubit->state();
    if (const auto* e = std::get_if<UnitConversationError>(&st)) {
        loggerDavuveZaz().error(QStringLiteral("[Item] UnitConversationForm listener UnitConversationError: ") + e->message);
        m_banner->setText(e->message);
        m_banner->show();
    } else {
        m_banner->hide();
    }
    // takeAt() hands over the layout item but does not delete the widget in it, so both have to be
    // released. Without this, every state change would add another list below the old one.
    while (QLayoutItem* it = m_existing->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    // A state that is neither loading nor loaded leaves the area empty, as it is before a pair has
    // been chosen.
    if (std::holds_alternative<UnitConversationLoading>(st)) {
        m_existing->addWidget(new CircularProgressIndicator(nullptr, 24), 0, Qt::AlignCenter);
    } else if (const auto* l = std::get_if<UnitConversationLoaded>(&st)) {
        if (l->conversions.empty()) {
            m_existing->addWidget(new QLabel(loc("itemsNoConversionFound")));
        } else {
            auto* head = new QLabel(loc("itemsOtherTransactions"));
            head->setStyleSheet(QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold;"));
            m_existing->addWidget(head);
            auto* box = new QScrollArea;
            box->setFixedHeight(200);
            box->setWidgetResizable(true);
            box->setStyleSheet(QStringLiteral("QScrollArea { background: #F5F8FF; border-radius: 8px; border: none; }"));
            auto* inner = new QWidget;
            auto* v = new QVBoxLayout(inner);
            v->setAlignment(Qt::AlignTop);
            for (const auto& c : l->conversions) {
                // A conversion from Box to Piece with the rate 12 reads as 1 BOX = 12 PIECE, with
                // the number written the way realText() formats it.
                auto* line = new QLabel(QStringLiteral("1 ") + unitName(c.primaryUnitId).toUpper() + QStringLiteral(" = ") + realText(c.conversationRate)
                                        + QStringLiteral(" ") + unitName(c.secondaryUnitId).toUpper());
                line->setObjectName(QStringLiteral("conversionLine"));
                v->addWidget(line);
            }
            box->setWidget(inner);
            m_existing->addWidget(box);
        }
    }
}

// Gives true after the conversion was saved and the form closed, and false for every earlier stop.
QCoro::Task<bool> UnitConversationForm::save()
{
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitConversationForm _onSave"));
    const QString p = m_primary->currentData().toString();
    const QString s = m_secondary->currentData().toString();
    // Both error lines are updated on every attempt, so a message from the last attempt disappears
    // once its box has a unit. All three inputs are checked before returning, which shows every
    // problem at once.
    m_primaryError->setText(loc("itemsSelectPrimaryUnit"));
    m_primaryError->setVisible(p.isEmpty());
    m_secondaryError->setText(loc("itemsSelectSecondaryUnit"));
    m_secondaryError->setVisible(s.isEmpty());
    const bool rateOk = m_rate->validate();
    if (p.isEmpty() || s.isEmpty() || !rateOk)
        co_return false;
    // A unit cannot be converted into itself. The message uses the same banner as errors from the
    // cubit and stays until the next state change.
    if (p == s) {
        m_banner->setText(QStringLiteral("Primary and secondary units must be different."));
        m_banner->show();
        co_return false;
    }
    if (!itemsEnsureRight(QStringLiteral("view_unit")))
        co_return false;
    QPointer<UnitConversationForm> self(this);
    // The form may be destroyed during the wait, and m_cubit with it. This copy keeps the cubit
    // alive, so its state can still be read afterwards.
    auto cubit = m_cubit;
    const QString rateText = m_rate->text();
    // The text has already passed the validator, so the fallback of 1.0 merely gives the optional
    // a value in every case.
    const double rate = amounts::readNumber(rateText).value_or(1.0);
    auto adding = cubit->addConversationWithFields(p, s, rate);
    co_await std::move(adding);
    // The cubit reports a failure through its state, which render() has shown in the banner. The
    // form stays open then. If the form is gone, there is nothing left to close.
    if (std::holds_alternative<UnitConversationError>(cubit->state()) || !self)
        co_return false;
    loggerDavuveZaz().info(QStringLiteral("[Item] UnitConversationForm _onSave try success"));
    CommonSnackbar::showSuccess(QStringLiteral("Conversation saved successfully."));
    closeInvDialog(self, true);
    co_return true;
}

// Takes both cubits from the service locator and builds the list on the left and the conversions
// on the right. The order in which pages are added to the stacks matters, because the render
// methods choose them by number.
UnitScreen::UnitScreen(QWidget* parent)
    : QWidget(parent)
    , m_units(getIt().get<UnitCubit>())
    , m_conversions(getIt().get<UnitConversationCubit>())
{
    setObjectName(QStringLiteral("unitScreen"));
    const InvMasterDetail md = invMasterDetail(this, QStringLiteral("unit"), loc("itemsSelectUnitTitle"), loc("itemsEditUnit"));
    QWidget* left = md.left;
    QVBoxLayout* lcol = md.leftColumn;
    lcol->addWidget(new DesktopSearchField(loc("itemsSearchUnit"), [this](const QString& t) { m_units->searchUnits(t); }, {}, nullptr, 8, left));
    lcol->addWidget(invTitle(loc("itemsAllUnits"), 11, AppColors::textDark, left));
    // Pages of this stack: 0 for progress, 1 for the load error, 2 for no units, 3 for the list.
    // render() uses these numbers, so a new page belongs at the end.
    m_list = new QStackedWidget(left);
    m_list->addWidget(progressPage(m_list));
    m_listError = invFailureLine(m_list);
    m_listError->show();
    m_list->addWidget(m_listError);
    m_list->addWidget(invEmptyPage(InvIcon::ruler, loc("itemsNoUnitsFound"), loc("itemsTryAddingUnit"), m_list));
    m_unitList = invListWidget(QStringLiteral("unitList"), m_list);
    m_list->addWidget(m_unitList);
    lcol->addWidget(m_list, 1);
    auto* add = invFilledButton(loc("itemsAddUnit"), left, AppColors::primaryBlue.name(), 44, invIcon(InvIcon::plus, Qt::white, 18));
    add->setObjectName(QStringLiteral("addUnitButton"));
    connect(add, &QPushButton::clicked, this, [this] { addUnit(); });
    lcol->addWidget(add);

    QWidget* right = md.right;
    QVBoxLayout* rcol = md.rightColumn;
    m_title = md.title;
    md.edit->setObjectName(QStringLiteral("editUnitButton"));
    connect(md.edit, &QToolButton::clicked, this, [this] { editUnit(); });
    m_editButton = md.edit;
    auto* addConv = invSecondaryButton(loc("itemsAddConversion"), right);
    addConv->setObjectName(QStringLiteral("addConversionButton"));
    connect(addConv, &QPushButton::clicked, this, [this] { addConversion(); });
    md.header->addWidget(addConv);
    // Pages of this stack: 0 for no unit selected, 1 for progress, 2 for the table card, 3 for the
    // error, 4 for a blank page. renderConversions() depends on this order.
    m_body = new QStackedWidget(right);
    m_body->addWidget(invEmptyPage(InvIcon::info, loc("itemsSelectUnitForConversions"), loc("itemsChooseUnitHint"), m_body));
    m_body->addWidget(progressPage(m_body));
    auto* card = styledFrame(m_body, QStringLiteral("conversationTable"),
                             QStringLiteral("#conversationTable { background: white; border: 1px solid #E3E8F0; border-radius: 8px; }"));
    auto* ccol = new QVBoxLayout(card);
    ccol->addWidget(invTitle(loc("itemsUnits"), 11, AppColors::textDark, card));
    auto* stack = new QStackedWidget(card);
    m_table = new QTableWidget(0, 2, stack);
    m_table->setObjectName(QStringLiteral("conversionTable"));
    m_table->setHorizontalHeaderLabels({loc("itemsUnitName"), loc("conversationRate")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #F5F8FF; font-weight: bold; }"));
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stack->addWidget(m_table);
    stack->addWidget(invEmptyPage(InvIcon::swap, loc("itemsNoConversionFound"), loc("itemsStartAddingConversion"), stack));
    ccol->addWidget(stack, 1);
    m_body->addWidget(card);
    m_convError = new QLabel(m_body);
    m_convError->setAlignment(Qt::AlignCenter);
    m_convError->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    m_body->addWidget(m_convError);
    m_body->addWidget(new QWidget(m_body));
    rcol->addWidget(m_body, 1);

    // The list is filled in the order of the loaded units, so the row number is also the index
    // into them. The row is -1 when the list has no current entry, which the range check filters
    // out.
    connect(m_unitList, &QListWidget::currentRowChanged, this, [this](int r) {
        const auto* loaded = std::get_if<UnitLoaded>(&m_units->state());
        if (loaded && r >= 0 && r < int(loaded->units.size())) {
            loggerDavuveZaz().info(QStringLiteral("[Item] UnitScreenDesktop _onUnitTap"));
            select(loaded->units[size_t(r)]);
        }
    });
    connect(m_units.get(), &CubitBase::changed, this, [this] { render(); });
    connect(m_conversions.get(), &CubitBase::changed, this, [this] { renderConversions(); });
    render();
    renderConversions();
}

UnitScreen::~UnitScreen() { loggerDavuveZaz().info(QStringLiteral("[Item] UnitScreenDesktop dispose")); }

// Keeps a copy of the unit, since the argument may refer into the cubit's list, which the next
// load replaces. m_selected has to be set before the conversions are requested, because
// renderConversions() shows the empty page without it and filters by its id.
void UnitScreen::select(const UnitModel& unit)
{
    m_selected = unit;
    m_title->setText(unit.name);
    if (unit.id)
        m_conversions->loadConversationsForUnit(*unit.id);
    render();
}

// Chooses the page for the unit cubit's state and, when units are loaded, rebuilds the list with
// the selected one highlighted.
void UnitScreen::render()
{
    m_editButton->setVisible(m_selected.has_value());
    const auto& st = m_units->state();
    if (std::holds_alternative<UnitLoading>(st))
        return m_list->setCurrentIndex(0);
    if (const auto* f = std::get_if<UnitFailure>(&st)) {
        m_listError->setText(loc("itemsFailedToLoadUnits") + f->message);
        return m_list->setCurrentIndex(1);
    }
    const auto* loaded = std::get_if<UnitLoaded>(&st);
    if (!loaded) {
        m_list->setCurrentIndex(0);
        // Reached before the first load and also after a dialog's success state. The request is
        // deferred because the open dialog listens to the same cubit and was connected later than
        // this screen: a new state set right here could hide the success from it. The state is
        // checked again because several such timers may be queued, or another load may have begun.
        QTimer::singleShot(0, this, [this] {
            if (!std::holds_alternative<UnitLoaded>(m_units->state()) && !std::holds_alternative<UnitLoading>(m_units->state())
                && !std::holds_alternative<UnitFailure>(m_units->state()))
                m_units->getUnits();
        });
        return;
    }
    if (loaded->units.empty())
        return m_list->setCurrentIndex(2);
    m_list->setCurrentIndex(3);
    // Clearing the list and setting the current row would otherwise emit currentRowChanged, which
    // calls select(), which calls render() again while the list is half built.
    QSignalBlocker block(m_unitList);
    m_unitList->clear();
    for (int i = 0; i < int(loaded->units.size()); ++i) {
        const auto& u = loaded->units[size_t(i)];
        // Compared by id, so a unit stays highlighted after its name was changed and the list was
        // loaded again.
        const bool sel = m_selected && m_selected->id == u.id;
        auto* item = new QListWidgetItem(m_unitList);
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(8, 4, 8, 4);
        auto* texts = new QVBoxLayout();
        auto* name = new QLabel(u.name, w);
        name->setStyleSheet(sel ? QStringLiteral("color: ") + AppColors::primaryBlue.name() + QStringLiteral("; font-weight: bold;") : QStringLiteral("color: #222B45;"));
        auto* shortName = new QLabel(u.shortName, w);
        shortName->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 11px;"));
        texts->addWidget(name);
        texts->addWidget(shortName);
        h->addLayout(texts, 1);
        auto* arrow = new QLabel(w);
        arrow->setPixmap(invIcon(InvIcon::arrowRight, sel ? AppColors::primaryBlue : AppColors::textGrey, 16).pixmap(16, 16));
        h->addWidget(arrow);
        if (sel) {
            w->setObjectName(QStringLiteral("unitRowSelected"));
            w->setStyleSheet(QStringLiteral("#unitRowSelected { background: rgba(34,87,191,0.13); }"));
            m_unitList->setCurrentRow(i);
        }
        // The height has to be given here, because a list item does not take its size from the
        // widget placed on it.
        item->setSizeHint(QSize(0, 52));
        m_unitList->setItemWidget(item, w);
    }
    // With nothing selected yet, the first unit is chosen after this pass has finished. The
    // selection is tested again at that point, since the user may have picked a unit in the
    // meantime.
    if (!m_selected)
        QTimer::singleShot(0, this, [this] {
            const auto* l = std::get_if<UnitLoaded>(&m_units->state());
            if (!m_selected && l && !l->units.empty())
                select(l->units.front());
        });
}

// Chooses the page for the conversion cubit's state. A missing selection takes priority over
// everything else, and a state that is neither loading, failed nor loaded shows the blank page.
void UnitScreen::renderConversions()
{
    if (!m_selected)
        return m_body->setCurrentIndex(0);
    const auto& st = m_conversions->state();
    if (std::holds_alternative<UnitConversationLoading>(st))
        return m_body->setCurrentIndex(1);
    if (const auto* e = std::get_if<UnitConversationError>(&st)) {
        m_convError->setText(QStringLiteral("Error: ") + e->message);
        return m_body->setCurrentIndex(3);
    }
    const auto* loaded = std::get_if<UnitConversationLoaded>(&st);
    if (!loaded)
        return m_body->setCurrentIndex(4);
    m_body->setCurrentIndex(2);
    // Keeps the conversions that start from the selected unit. With Box selected, Box to Piece is
    // listed and Crate to Box is not, because there Box is the secondary unit.
    std::vector<UnitConversationModel> rows;
    for (const auto& c : loaded->conversions)
        if (m_selected->id && c.primaryUnitId == *m_selected->id)
            rows.push_back(c);
    // The table sits directly in the inner stack of the card, so its parent is that stack. Page 0
    // is the table and page 1 the hint that there are no conversions.
    auto* stack = qobject_cast<QStackedWidget*>(m_table->parentWidget());
    if (stack)
        stack->setCurrentIndex(rows.empty() ? 1 : 0);
    const auto* units = std::get_if<UnitLoaded>(&m_units->state());
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // The id stands in for the name when the units are not loaded or the unit is not in the
        // current list, for instance because a search has narrowed it.
        QString name = rows[size_t(r)].secondaryUnitId;
        if (units)
            for (const auto& u : units->units)
                if (u.id == rows[size_t(r)].secondaryUnitId) {
                    name = u.name;
                    break;
                }
        m_table->setItem(r, 0, new QTableWidgetItem(name));
        m_table->setItem(r, 1, new QTableWidgetItem(realText(rows[size_t(r)].conversationRate)));
    }
}

// The dialog's result is not needed here: a stored unit changes the shared cubit, and render()
// reacts to that.
QCoro::Task<void> UnitScreen::addUnit()
{
    if (!itemsEnsureRight(QStringLiteral("view_unit")))
        co_return;
    auto* dialog = new AddUnitDialog(m_units);
    auto showing = showInvDialog(this, dialog, 460);
    co_await std::move(showing);
}

QCoro::Task<void> UnitScreen::editUnit()
{
    if (!m_selected || !itemsEnsureRight(QStringLiteral("view_unit")))
        co_return;
    // m_selected is a copy from the time of the selection. When the loaded list has the same unit,
    // its current values are edited instead.
    UnitModel unit = *m_selected;
    if (const auto* l = std::get_if<UnitLoaded>(&m_units->state()))
        for (const auto& u : l->units)
            if (u.id == m_selected->id)
                unit = u;
    QPointer<UnitScreen> self(this);
    auto* dialog = new EditUnitDialog(unit, m_units);
    auto showing = showInvDialog(this, dialog, 460);
    const QVariant v = co_await std::move(showing);
    // The dialog closes with true after the cubit reported success; any other way of leaving it
    // shows no message. The screen may have been destroyed during the wait, which self detects.
    if (self && v.toBool()) {
        const QString title = QStringLiteral("Success");
        const QString message = loc("itemsUnitUpdated");
        auto telling = SuccessAlertDialog::show(self, title, message);
        co_await std::move(telling);
    }
}

QCoro::Task<void> UnitScreen::addConversion()
{
    if (!itemsEnsureRight(QStringLiteral("view_unit")))
        co_return;
    // While the units are not loaded the list stays empty, and the form offers no unit to choose.
    std::vector<UnitModel> units;
    if (const auto* l = std::get_if<UnitLoaded>(&m_units->state()))
        units = l->units;
    // The form works on this cubit instead of m_conversions, because it loads single pairs and
    // resets its cubit when it is destroyed. On m_conversions both would reach renderConversions()
    // and replace the table of the selected unit.
    auto cubit = getIt().get<UnitConversationCubit>()->fresh();
    auto* dialog = new UnitConversationForm(units, cubit);
    auto showing = showInvDialog(this, dialog, 600);
    co_await std::move(showing);
}
