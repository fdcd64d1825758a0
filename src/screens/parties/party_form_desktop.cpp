/*
 * Builds the desktop page for adding or editing a party and runs it until it closes.
 * PartyFormFields holds the text widgets, while m_form holds what has no text field, such as
 * group, states, date and balance direction; collect() joins the two for the write. The
 * constructor lays out the widgets, connects them and then fills them, in that order, so that
 * filling already reaches the handlers. save() checks the fields, hands the write to
 * party_form_fields::submit and closes the surrounding panel with true. showAddPartyDialog puts
 * the form in such a panel and reads the new party from the cubit it shares with the form.
 */
#include "screens/parties/party_form_desktop.h"

#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "models/company_model.h"
#include "services/line_items/place_of_supply.h"
#include "generated/app_localizations.h"
#include "screens/parties/add_group_dialog.h"
#include "screens/parties/party_form_fields.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/right_side_modal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

using party_form_fields::field;
using StatePick = CustomSearchableDropdownDesktop<StateModel>;

// m_form is given m_parties rather than the parameter, which has been moved from by then. This
// depends on m_parties being declared before m_form in the class, as members are initialised in
// declaration order.
PartyFormDesktop::PartyFormDesktop(std::optional<PartyModel> party, qint64 partyType, std::shared_ptr<PartyCubit> parties, QWidget* parent)
    : QWidget(parent)
    , m_parties(std::move(parties))
    , m_form(m_parties, std::move(party), partyType, QStringLiteral("Desktop"))
    , m_groups(std::shared_ptr<PartyGroupCubit>(getIt().create<PartyGroupCubit>().release()))
{
    setObjectName(QStringLiteral("partyForm"));
    setStyleSheet(QStringLiteral("#partyForm { background: white; }"));
    loggerDavuveZaz().info(m_form.logTag() + QStringLiteral(" initState"));
    auto* root = bareLayout<QVBoxLayout>(this, 0);
    auto* header = new QWidget(this);
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(8, 6, 20, 6);
    // When closeRightSideModal() returns false the form has to close itself. No true is passed
    // here, unlike in save(), so leaving this way isn't reported as a saved party.
    auto* back = new BackButtonRow([this] {
        if (!closeRightSideModal(this))
            close();
    }, nullptr, std::nullopt, header);
    back->backButton()->setToolTip(loc("back"));
    hl->addWidget(back);
    if (isEdit())
        hl->addWidget(money_ui::pageTitle(m_form.type() == 1 ? loc("msEditCustomer") : loc("msEditSupplier"), header));
    else
        hl->addWidget(money_ui::pageTitle(m_form.type() == 1 ? loc("msAddCustomer") : loc("msAddSupplier"), header));
    hl->addStretch(1);
    m_saveButton = money_ui::primaryButton(loc("msSave"), header);
    m_saveButton->setObjectName(QStringLiteral("partySave"));
    hl->addWidget(m_saveButton);
    root->addWidget(header);

    QWidget* body = nullptr;
    // scrolledForm() sets body, which is null until then and is the parent of most widgets below,
    // so this call has to come before them.
    auto* col = money_ui::scrolledForm(this, root, QMargins(24, 8, 24, 24), body, 8);

    // Basic information.
    col->addWidget(money_ui::sectionHeader(loc("msBasicInformation"), body));
    auto* basic = new QGridLayout();
    basic->setHorizontalSpacing(16);
    basic->setVerticalSpacing(8);
    // The desktop form takes the mobile number and the GSTIN as typed; the phone form checks them.
    m_f.name = field(loc("name"), body, CommonTextField::KeyboardType::text, PartyEditForm::checkNameShort);
    m_f.business = field(loc("businessName"), body, CommonTextField::KeyboardType::text, PartyEditForm::checkBusinessName);
    m_f.email = field(loc("email"), body, CommonTextField::KeyboardType::email, PartyEditForm::checkEmail);
    m_f.mobile = field(loc("mobileNo"), body, CommonTextField::KeyboardType::phone);
    m_f.gstin = field(loc("msGstinOptional"), body);
    // The pick reports a choice straight to m_form. Its add action drops the task addGroup()
    // returns, as a QCoro coroutine starts at once and runs on without being awaited.
    m_group = party_form_fields::groupPick<CustomSearchableDropdownDesktop<PartyGroupModel>>(
        body, [this](std::optional<PartyGroupModel> g) { m_form.pickGroup(std::move(g)); }, [this] { addGroup(); });
    basic->addWidget(m_f.name, 0, 0);
    basic->addWidget(m_f.business, 0, 1);
    basic->addWidget(m_f.email, 1, 0);
    basic->addWidget(m_f.mobile, 1, 1);
    basic->addWidget(m_f.gstin, 2, 0);
    basic->addWidget(m_group, 2, 1, Qt::AlignTop);
    col->addLayout(basic);

    // Opening balance.
    col->addWidget(money_ui::sectionHeader(loc("openingBalance"), body));
    auto* opening = new QGridLayout();
    opening->setHorizontalSpacing(16);
    m_f.opening = field(loc("openingBalance"), body, CommonTextField::KeyboardType::decimal);
    m_asOf = party_form_fields::asOfField(body, &m_form);
    opening->addWidget(m_f.opening, 0, 0);
    opening->addWidget(m_asOf, 0, 1, Qt::AlignTop);
    col->addLayout(opening);
    auto* direction = new QHBoxLayout();
    m_toReceive = new QRadioButton(loc("msToReceive"), body);
    m_toReceive->setObjectName(QStringLiteral("partyToReceive"));
    m_toPay = new QRadioButton(loc("msToPay"), body);
    m_toPay->setObjectName(QStringLiteral("partyToPay"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_toReceive);
    group->addButton(m_toPay);
    direction->addWidget(m_toReceive);
    direction->addWidget(m_toPay);
    direction->addStretch(1);
    col->addLayout(direction);

    // Credit control.
    col->addWidget(money_ui::sectionHeader(loc("msCreditControl"), body));
    m_f.credit = field(loc("creditLimit"), body, CommonTextField::KeyboardType::decimal);
    auto* creditRow = new QHBoxLayout();
    creditRow->addWidget(m_f.credit, 1);
    creditRow->addStretch(1);
    col->addLayout(creditRow);

    // Addresses.
    col->addWidget(money_ui::sectionHeader(loc("msAddressInformation"), body));
    auto* addresses = new QHBoxLayout();
    addresses->setSpacing(16);
    auto* billingBox = new QVBoxLayout();
    billingBox->addWidget(new QLabel(loc("msBillingAddress"), body));
    m_f.billing = field(loc("address"), body, CommonTextField::KeyboardType::multiline, {}, 2);
    m_f.billingPincode = field(loc("pincode"), body, CommonTextField::KeyboardType::number);
    m_f.billingCity = field(loc("city"), body);
    m_billingStatePick = party_form_fields::statePick<StatePick>(body, [this](std::optional<StateModel> s) { m_form.pickBillingState(std::move(s)); });
    billingBox->addWidget(m_f.billing);
    auto* bRow = new QHBoxLayout();
    bRow->addWidget(m_f.billingPincode);
    bRow->addWidget(m_f.billingCity);
    billingBox->addLayout(bRow);
    billingBox->addWidget(m_billingStatePick);
    m_f.same = new QCheckBox(loc("msSameAsBilling"), body);
    m_f.same->setChecked(true);
    billingBox->addWidget(m_f.same);
    billingBox->addStretch(1);
    // Shipping has a widget of its own, where billing is just a layout, so that renderShipping()
    // can hide the whole column in one call. Its fields must therefore be children of
    // m_shippingBox, not of body.
    m_shippingBox = new QWidget(body);
    auto* shippingCol = new QVBoxLayout(m_shippingBox);
    shippingCol->setContentsMargins(0, 0, 0, 0);
    shippingCol->addWidget(new QLabel(loc("msShippingAddress"), m_shippingBox));
    m_f.shipping = field(loc("address"), m_shippingBox, CommonTextField::KeyboardType::multiline, {}, 2);
    m_f.shippingPincode = field(loc("pincode"), m_shippingBox, CommonTextField::KeyboardType::number);
    m_f.shippingCity = field(loc("city"), m_shippingBox);
    m_shippingStatePick = party_form_fields::statePick<StatePick>(m_shippingBox, [this](std::optional<StateModel> s) { m_form.pickShippingState(std::move(s)); });
    shippingCol->addWidget(m_f.shipping);
    auto* sRow = new QHBoxLayout();
    sRow->addWidget(m_f.shippingPincode);
    sRow->addWidget(m_f.shippingCity);
    shippingCol->addLayout(sRow);
    shippingCol->addWidget(m_shippingStatePick);
    shippingCol->addStretch(1);
    addresses->addLayout(billingBox, 1);
    addresses->addWidget(m_shippingBox, 1);
    col->addLayout(addresses);
    col->addStretch(1);

    // The fields and the check box have to exist by now, as nameWidgets() uses their pointers
    // unchecked.
    m_f.nameWidgets();
    connect(m_f.same, &QCheckBox::toggled, this, &PartyFormDesktop::renderShipping);
    // Listening to one button is enough: the two are exclusive, so m_toReceive also toggles off
    // when m_toPay is chosen.
    connect(m_toReceive, &QRadioButton::toggled, this, [this](bool on) { m_form.setToReceive(on); });
    // A GSTIN names the party's state in its first two digits: an empty billing state takes it.
    connect(m_f.gstin, &CommonTextField::textChanged, this, [this](const QString& text) {
        if (const auto state = m_form.takeStateOfGstin(text))
            m_billingStatePick->setSelectedItem(*state);
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    // showGroups() ignores states other than PartyGroupLoaded, so a change that brings no list
    // leaves the pick as it is.
    connect(m_groups.get(), &CubitBase::changed, this, [this] { party_form_fields::showGroups(m_form, *m_groups, m_group); });

    // The state lists go in before fill() and loadStored(), because a GSTIN or a stored address
    // may select an entry in them.
    m_billingStatePick->setItems(m_form.states());
    m_shippingStatePick->setItems(m_form.states());
    // fill() sets the starting texts and loadStored() then replaces the opening balance with the
    // stored one; swapped, the starting text would end up on top. The direction button follows
    // both, so it shows what m_form holds after loading.
    m_f.fill(m_form);
    if (isEdit())
        loadStored();
    (m_form.toReceive() ? m_toReceive : m_toPay)->setChecked(true);
    // Needed although the check box is connected: it was ticked before the connection was made, so
    // for a new party no signal has hidden the shipping column yet.
    renderShipping();
    // The answer comes back through the changed connection made above, which is why the request is
    // left to the end.
    m_groups->getGroups(m_form.type());
}

PartyFormDesktop::~PartyFormDesktop()
{
    // The group cubit is closed here because this form created it. m_parties stays open, as it
    // came from outside: showAddPartyDialog() still reads its state after the form has closed.
    m_groups->close();
    loggerDavuveZaz().info(m_form.logTag() + QStringLiteral(" dispose"));
}

// Hiding keeps the shipping texts, so unticking the box again brings back what was typed.
// collect() passes the tick on along with the texts.
void PartyFormDesktop::renderShipping()
{
    m_shippingBox->setVisible(!m_f.same->isChecked());
}

// The new group isn't selected here. The helper makes m_form expect its name and reloads the list,
// and showGroups() selects the group when that list arrives.
QCoro::Task<void> PartyFormDesktop::addGroup()
{
    auto adding = party_form_fields::addGroup(this, &m_form, m_groups.get());
    co_await std::move(adding);
}

// Runs in the constructor, for an edit only, once the pick lists have their items. Without a
// stored date the date field keeps the one it was built with.
void PartyFormDesktop::loadStored()
{
    const auto stored = m_form.loadStored();
    m_f.fillStored(stored);
    party_form_fields::showStoredStates(stored, m_billingStatePick, m_shippingStatePick);
    if (stored.hasDate)
        m_asOf->setSelectedDate(m_form.asOf());
}

// The constructor hands a check to the name, business name and email fields only.
bool PartyFormDesktop::validate()
{
    return CommonTextField::validateAll(this);
}

PartyForm PartyFormDesktop::collect() const
{
    return m_f.build(m_form);
}

// The form may be closed while the write is running; self tells, and no member is touched once it
// is null. A failed check returns before m_saving is set, so the user can correct the field and
// press Save again.
QCoro::Task<void> PartyFormDesktop::save()
{
    // submit() sets m_saving before its first wait, so a second click during a write ends here.
    if (m_saving)
        co_return;
    QPointer<PartyFormDesktop> self(this);
    const QString tag = m_form.logTag() + QStringLiteral(" _save");
    loggerDavuveZaz().info(tag);
    if (!validate())
        co_return;
    auto saving = party_form_fields::submit(this, m_saveButton, &m_saving, m_parties, m_form.party(), collect(), tag);
    const bool saved = co_await std::move(saving);
    if (!self || !saved)
        co_return;
    loggerDavuveZaz().info(tag + QStringLiteral(" success"));
    // The true is the result showAddPartyDialog() looks for before it reads the new party.
    if (!closeRightSideModal(this, true))
        close();
}

void PartyFormDesktop::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Escape leaves the form; Shift+Escape, for example, goes on to QWidget like
    // other keys. The handled key returns early because QWidget::keyPressEvent() would ignore the
    // event and let it travel on to the parent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!closeRightSideModal(this))
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// An edited party keeps its own name, whatever was typed.
void PartyFormDesktop::presetName(const QString& typed)
{
    if (!isEdit())
        m_f.name->setText(PartyEditForm::nameFromTyped(typed));
}

// The cubit is made here and shared with the form, so it outlives the form and its state can still
// be read once the panel is gone.
QCoro::Task<std::optional<PartyModel>> showAddPartyDialog(QWidget* context, qint64 partyType, QString typedName)
{
    auto parties = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());
    QCoro::Task<QVariant> form = showRightSideModal(
        [parties, partyType, typedName] {
            auto* f = new PartyFormDesktop(std::nullopt, partyType, parties);
            f->presetName(typedName);
            return f;
        },
        context, 0.82, false);
    const QVariant result = co_await std::move(form);
    std::optional<PartyModel> created;
    // An invalid or false result yields no party. Even after true, one is taken only if the
    // cubit's current state is PartyCreated.
    if (result.isValid() && result.toBool()) {
        if (const auto* c = std::get_if<PartyCreated>(&parties->state()))
            created = c->createdParty;
    }
    // Closed only after the party has been copied out of the state.
    parties->close();
    co_return created;
}
