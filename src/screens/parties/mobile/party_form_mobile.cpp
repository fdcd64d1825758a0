/*
 * Builds the phone form that adds or edits a party, saves it and hands the result back to the
 * opener. The constructor lays out the cards, connects the widgets and only then fills them, from
 * defaults or from the stored party. Typed text stays in the widgets of m_f until saveParty builds
 * a model from it, while the picked group, states and balance side go into m_form as they are
 * chosen. A successful save closes the page with true, which pushPartyForm turns into a bool;
 * showAddPartyDialogMobile then reads the new party from the cubit it shares with the form.
 */
#include "screens/parties/mobile/party_form_mobile.h"

#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "models/company_model.h"
#include "generated/app_localizations.h"
#include "platform/contact_picker.h"
#include "screens/parties/add_group_dialog.h"
#include "screens/parties/party_form_fields.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/section_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using StatePick = CustomSearchableDropdownMobile<StateModel>;

// A touch-sized text field.
CommonTextField* field(const QString& label, QWidget* parent, CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text,
                       std::function<std::optional<QString>(const QString&)> validator = {}, int lines = 1)
{
    auto* f = party_form_fields::field(label, parent, kind, std::move(validator), lines);
    money_phone::touchHeight(f);
    return f;
}

// Keeps the holder's top margin at the height of the field's label, so what the holder carries
// stands level with the field's box, whatever the label's font.
class LevelWithBox : public QObject {
public:
    // Being a child of the holder, the object is deleted with it and needs no other owner. It
    // watches the field's editor, whose position inside the field is the height of what stands
    // above the box.
    LevelWithBox(CommonTextField* field, QWidget* holder)
        : QObject(holder)
        , m_field(field)
        , m_holder(holder)
    {
        field->editor()->installEventFilter(this);
    }

protected:
    // Copies the editor's y to the holder's top margin whenever the editor moves or resizes: an
    // editor at y 22 gives a top margin of 22. It returns false so that the editor still handles
    // the event itself.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_holder->layout())
            m_holder->layout()->setContentsMargins(0, m_field->editor()->y(), 0, 0);
        return false;
    }

private:
    // Neither widget is owned here; both pointers must stay valid for as long as the filter
    // receives events.
    CommonTextField* m_field;
    QWidget* m_holder;
};

// Both looks share the same minimum height and radius, so switching sides changes only the colours
// and does not move the layout.
QString segmentStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:%1;color:white;font-weight:bold;border:none;border-radius:8px;min-height:40px;}")
                          .arg(AppColors::primaryBlue.name())
                    : QStringLiteral("QPushButton{background:transparent;color:%1;font-weight:bold;border:none;border-radius:8px;min-height:40px;}")
                          .arg(AppColors::primaryBlue.name());
}

} // namespace

// Either cubit may be null, and the form then creates its own. m_form is given m_parties and not
// the parameter, which has been moved from by then, so m_parties must stay declared before m_form.
PartyFormMobile::PartyFormMobile(std::optional<PartyModel> party, qint64 partyType, std::shared_ptr<PartyCubit> parties,
                                 std::shared_ptr<PartyGroupCubit> groups, QWidget* parent)
    : QWidget(parent)
    , m_parties(parties ? std::move(parties) : std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release()))
    , m_form(m_parties, std::move(party), partyType, QStringLiteral("Mobile"))
    , m_groups(std::move(groups))
{
    if (!m_groups) {
        m_groups = std::shared_ptr<PartyGroupCubit>(getIt().create<PartyGroupCubit>().release());
        // Remembered for the destructor, which may close only a group cubit created here.
        m_ownGroups = true;
    }
    setObjectName(isEdit() ? QStringLiteral("editPartyScreenMobile") : QStringLiteral("addPartyScreenMobile"));
    loggerDavuveZaz().info(m_form.logTag() + QStringLiteral(" initState"));
    // Shown once the page puts it into its bar.
    m_saveButton = new AppBarSaveButton([this] { saveParty(); }, loc("msSave"), this);
    m_saveButton->setObjectName(QStringLiteral("partySave"));
    m_saveButton->hide();

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 24);
    col->setSpacing(12);

    // Basic information.
    QVBoxLayout* basic = nullptr;
    // column returns the box and also sets the layout pointer passed to it, so the pointer is
    // usable only after this call. The cards below follow the same pattern.
    QWidget* basicBox = money_phone::column(this, basic);
    auto* nameRow = new QHBoxLayout();
    m_f.name = field(loc("pmnNameStar"), basicBox, CommonTextField::KeyboardType::text, PartyEditForm::checkName);
    nameRow->addWidget(m_f.name, 1);
    // Picking a contact would replace the name and the mobile number, so the button is built only
    // for a new party.
    if (!isEdit()) {
        // The picker stands beside the name's box, as high as it, not beside its label.
        auto* holder = new QWidget(basicBox);
        holder->setObjectName(QStringLiteral("partyPickContactHolder"));
        auto* hcol = new QVBoxLayout(holder);
        // Gives the margin a first value from the editor's present position; LevelWithBox corrects
        // it once the layout moves the editor.
        hcol->setContentsMargins(0, m_f.name->editor()->y(), 0, 0);
        m_contact = new QToolButton(holder);
        m_contact->setObjectName(QStringLiteral("partyPickContact"));
        m_contact->setIcon(FrameIcons::icon(FrameIcons::Icon::person, 22, AppColors::primaryBlue));
        m_contact->setFixedSize(money_phone::kFieldHeight, money_phone::kFieldHeight);
        m_contact->setAutoRaise(true);
        m_contact->setToolTip(loc("pmnPickContact"));
        connect(m_contact, &QToolButton::clicked, this, [this] { pickContact(); });
        hcol->addWidget(m_contact);
        hcol->addStretch(1);
        new LevelWithBox(m_f.name, holder);
        m_contact->setVisible(ContactPicker::instance().hasPicker());
        // The holder is hidden along with the button; left visible, it would still take part in
        // the row and keep spacing beside the name.
        holder->setVisible(ContactPicker::instance().hasPicker());
        nameRow->addWidget(holder, 0, Qt::AlignTop);
    }
    basic->addLayout(nameRow);
    m_f.business = field(loc("businessName"), basicBox, CommonTextField::KeyboardType::text, PartyEditForm::checkBusinessName);
    m_f.email = field(loc("email"), basicBox, CommonTextField::KeyboardType::email, PartyEditForm::checkEmail);
    m_f.mobile = field(loc("mobileNo"), basicBox, CommonTextField::KeyboardType::phone, PartyEditForm::checkMobile);
    m_f.gstin = field(QStringLiteral("GSTIN"), basicBox, CommonTextField::KeyboardType::text, PartyEditForm::checkGstin);
    // The first callback records the chosen group in m_form, the second starts the dialog for a
    // new one. A group added there reaches the list through onGroups.
    m_group = party_form_fields::groupPick<CustomSearchableDropdownMobile<PartyGroupModel>>(
        basicBox, [this](std::optional<PartyGroupModel> g) { m_form.pickGroup(std::move(g)); }, [this] { addGroup(); });
    for (QWidget* w : std::initializer_list<QWidget*>{m_f.business, m_f.email, m_f.mobile, m_f.gstin, m_group})
        basic->addWidget(w);
    col->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::person, 20, AppColors::primaryBlue), loc("msBasicInformation"), basicBox, this));

    // Opening balance.
    QVBoxLayout* opening = nullptr;
    QWidget* openingBox = money_phone::column(this, opening);
    m_f.opening = field(loc("openingBalance"), openingBox, CommonTextField::KeyboardType::decimal);
    m_asOf = party_form_fields::asOfField(openingBox, &m_form);
    money_phone::touchHeight(m_asOf);
    opening->addWidget(m_f.opening);
    opening->addWidget(m_asOf);
    auto* toggle = new QFrame(openingBox);
    toggle->setObjectName(QStringLiteral("partyBalanceToggle"));
    toggle->setStyleSheet(QStringLiteral("#partyBalanceToggle{background:%1;border-radius:10px;}").arg(AppColors::lightBlue.name()));
    auto* trow = new QHBoxLayout(toggle);
    trow->setContentsMargins(4, 4, 4, 4);
    trow->setSpacing(4);
    m_toReceiveButton = new QPushButton(loc("msToReceive"), toggle);
    m_toReceiveButton->setObjectName(QStringLiteral("partyToReceive"));
    m_toPayButton = new QPushButton(loc("msToPay"), toggle);
    m_toPayButton->setObjectName(QStringLiteral("partyToPay"));
    trow->addWidget(m_toReceiveButton, 1);
    trow->addWidget(m_toPayButton, 1);
    opening->addWidget(toggle);
    connect(m_toReceiveButton, &QPushButton::clicked, this, [this] { setToReceive(true); });
    connect(m_toPayButton, &QPushButton::clicked, this, [this] { setToReceive(false); });
    col->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::money, 20, AppColors::primaryBlue), loc("openingBalance"), openingBox, this));

    // Credit control.
    QVBoxLayout* credit = nullptr;
    QWidget* creditBox = money_phone::column(this, credit);
    m_f.credit = field(loc("creditLimit"), creditBox, CommonTextField::KeyboardType::decimal);
    credit->addWidget(m_f.credit);
    col->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::payments, 20, AppColors::primaryBlue), loc("msCreditControl"), creditBox, this));

    // Addresses.
    QVBoxLayout* address = nullptr;
    QWidget* addressBox = money_phone::column(this, address);
    // The address gets two lines when adding and one when editing; the shipping address below
    // follows the same rule.
    m_f.billing = field(loc("msBillingAddress"), addressBox, CommonTextField::KeyboardType::multiline, {}, isEdit() ? 1 : 2);
    m_f.billingPincode = field(loc("pincode"), addressBox, CommonTextField::KeyboardType::number);
    m_f.billingCity = field(loc("city"), addressBox);
    m_billingStatePick = party_form_fields::statePick<StatePick>(addressBox, [this](std::optional<StateModel> s) { m_form.pickBillingState(std::move(s)); });
    address->addWidget(m_f.billing);
    auto* bRow = new QHBoxLayout();
    bRow->addWidget(m_f.billingPincode, 1);
    bRow->addWidget(m_f.billingCity, 1);
    address->addLayout(bRow);
    address->addWidget(m_billingStatePick);
    m_f.same = new QCheckBox(loc("msSameAsBilling"), addressBox);
    // Ticked before its signal is connected, so this does not call renderShipping; the constructor
    // calls it at the end.
    m_f.same->setChecked(true);
    address->addWidget(m_f.same);
    m_shippingBox = new QWidget(addressBox);
    auto* shipping = bareLayout<QVBoxLayout>(m_shippingBox, 10);
    auto* shippingTitle = new QLabel(loc("msShippingAddress"), m_shippingBox);
    shippingTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    shipping->addWidget(shippingTitle);
    m_f.shipping = field(loc("msShippingAddress"), m_shippingBox, CommonTextField::KeyboardType::multiline, {}, isEdit() ? 1 : 2);
    m_f.shippingPincode = field(loc("pincode"), m_shippingBox, CommonTextField::KeyboardType::number);
    m_f.shippingCity = field(loc("city"), m_shippingBox);
    m_shippingStatePick = party_form_fields::statePick<StatePick>(m_shippingBox, [this](std::optional<StateModel> s) { m_form.pickShippingState(std::move(s)); });
    shipping->addWidget(m_f.shipping);
    auto* sRow = new QHBoxLayout();
    sRow->addWidget(m_f.shippingPincode, 1);
    sRow->addWidget(m_f.shippingCity, 1);
    shipping->addLayout(sRow);
    shipping->addWidget(m_shippingStatePick);
    address->addWidget(m_shippingBox);
    col->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::homeWork, 20, AppColors::primaryBlue), loc("msAddressInformation"), addressBox, this));
    col->addStretch(1);

    m_f.nameWidgets();
    connect(m_f.same, &QCheckBox::toggled, this, &PartyFormMobile::renderShipping);
    // Only when the text yields a state is the billing pick changed, so a partial GSTIN leaves the
    // current choice alone. The connection is made before fill, so text that filling puts into the
    // field passes through here too.
    connect(m_f.gstin, &CommonTextField::textChanged, this, [this](const QString& text) {
        if (const auto state = m_form.takeStateOfGstin(text))
            m_billingStatePick->setSelectedItem(*state);
    });
    // Connected before getGroups is called below, so that a change it emits at once is not missed.
    connect(m_groups.get(), &CubitBase::changed, this, &PartyFormMobile::onGroups);

    // The picks get their items before a stored state is selected in them further down.
    m_billingStatePick->setItems(m_form.states());
    m_shippingStatePick->setItems(m_form.states());
    m_f.fill(m_form);
    // The stored values go in after the general fill and so replace what it set. The date field is
    // touched only when the stored party has a date; otherwise it keeps what it already shows.
    if (isEdit()) {
        const auto stored = m_form.loadStored();
        m_f.fillStored(stored);
        party_form_fields::showStoredStates(stored, m_billingStatePick, m_shippingStatePick);
        if (stored.hasDate)
            m_asOf->setSelectedDate(m_form.asOf());
    }
    // Has to run after loading, so that it takes the side m_form holds by then. It is also what
    // first styles the two buttons, which have no style until this call.
    setToReceive(m_form.toReceive());
    // Called directly because toggled fires only on a change: if filling leaves the box ticked, no
    // signal comes and the shipping part would stay visible.
    renderShipping();
    m_groups->getGroups(m_form.type());
}

// A group cubit passed in still belongs to the opener and stays open; only one made by the
// constructor is closed.
PartyFormMobile::~PartyFormMobile()
{
    if (m_ownGroups)
        m_groups->close();
    loggerDavuveZaz().info(m_form.logTag() + QStringLiteral(" dispose"));
}

// Type 1 is a customer and every other value is treated as a supplier, so adding with type 2 gives
// the text of pmnAddNewSupplier.
QString PartyFormMobile::title() const
{
    if (isEdit())
        return m_form.type() == 1 ? loc("msEditCustomer") : loc("msEditSupplier");
    return m_form.type() == 1 ? loc("pmnAddNewCustomer") : loc("pmnAddNewSupplier");
}

// Does nothing when editing, so a typed search text cannot replace the name of an existing party.
void PartyFormMobile::presetName(const QString& typed)
{
    if (!isEdit())
        m_f.name->setText(PartyEditForm::nameFromTyped(typed));
}

// The one place that changes the balance side: it updates m_form and both buttons together, so
// what is highlighted matches what will be saved.
void PartyFormMobile::setToReceive(bool on)
{
    m_form.setToReceive(on);
    m_toReceiveButton->setStyleSheet(segmentStyle(on));
    m_toPayButton->setStyleSheet(segmentStyle(!on));
}

// Only hides or shows the box. Its fields keep their text, so unticking again brings back what was
// typed.
void PartyFormMobile::renderShipping()
{
    m_shippingBox->setVisible(!m_f.same->isChecked());
}

void PartyFormMobile::onGroups()
{
    // A group just added is chosen with the keyboard put away.
    if (party_form_fields::showGroups(m_form, *m_groups, m_group)) {
        // Clearing the focus is what puts the keyboard away. focusWidget is null when no child has
        // had the focus, hence the check.
        if (QWidget* focus = focusWidget())
            focus->clearFocus();
    }
}

QCoro::Task<void> PartyFormMobile::addGroup()
{
    auto adding = party_form_fields::addGroup(this, &m_form, m_groups.get());
    co_await std::move(adding);
}

QCoro::Task<void> PartyFormMobile::pickContact()
{
    QPointer<PartyFormMobile> self(this);
    std::optional<ContactPicker::Contact> contact;
    try {
        auto picking = ContactPicker::instance().pick();
        contact = co_await std::move(picking);
    } catch (const std::exception& e) {
        loggerDavuveZaz().info(m_form.logTag() + QStringLiteral(" _pickContact ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // The page may have been closed while the picker was open, and leaving the picker without a
    // choice gives no contact; the fields stay as they were in both cases.
    if (!self || !contact)
        co_return;
    // A contact with a blank name leaves the typed name in place, while its number is still used.
    if (!contact->fullName.trimmed().isEmpty())
        m_f.name->setText(contact->fullName);
    if (!contact->phoneNumbers.isEmpty()) {
        // Only the first number is used, and everything but digits is removed, a leading plus
        // included: "+1 (555) 010-0199" becomes "15550100199".
        QString digits = contact->phoneNumbers.front();
        digits.remove(QRegularExpression(QStringLiteral("\\D")));
        m_f.mobile->setText(digits);
    }
}

// Runs the validators of the text fields under this page; those given here are for the name,
// business name, email, mobile and GSTIN.
bool PartyFormMobile::validate()
{
    return CommonTextField::validateAll(this);
}

// Validates, submits and closes the page only after a successful save; after a failure it stays
// open with the typed values.
QCoro::Task<void> PartyFormMobile::saveParty()
{
    // A second tap while a save is running ends here, so the same party is not submitted twice.
    // submit receives the address of this flag.
    if (m_saving)
        co_return;
    QPointer<PartyFormMobile> self(this);
    const QString step = m_form.logTag() + QStringLiteral(" _saveParty");
    loggerDavuveZaz().info(step);
    if (!validate())
        co_return;
    // The model is built from the fields at this point, so later typing does not alter what is
    // being saved. m_form.party() goes along to tell an edit from a new party.
    auto saving = party_form_fields::submit(this, m_saveButton, &m_saving, m_parties, m_form.party(), m_f.build(m_form), step);
    const bool saved = co_await std::move(saving);
    // The true given to closePage is the value that pushPartyForm waits for.
    if (self && saved)
        money_phone::closePage(this, true);
}

QCoro::Task<bool> pushPartyForm(QWidget* context, PartyFormMobile* form)
{
    // Title and save button are read from the form before the wait; after it the form may be gone
    // and is not touched again.
    const QString title = form->title();
    auto pushing = money_phone::pushPage(context, title, form, {form->saveButton()});
    const QVariant result = co_await std::move(pushing);
    // A page left without saving may give a variant that holds no bool. Checking the type first
    // makes such a result false instead of relying on a conversion.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

// Returns the party just created, or nothing when the page was left without a save.
QCoro::Task<std::optional<PartyModel>> showAddPartyDialogMobile(QWidget* context, qint64 partyType, QString typedName)
{
    // Shared between this coroutine and the form, so its state can still be read after the page
    // and its form have gone.
    auto parties = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());
    // The null group cubit makes the form create its own and close it again in its destructor.
    auto* form = new AddPartyScreenMobile(partyType, parties, nullptr);
    form->presetName(typedName);
    auto pushing = pushPartyForm(context, form);
    const bool saved = co_await std::move(pushing);
    std::optional<PartyModel> created;
    if (saved) {
        // The created party is available only in the PartyCreated state; if the cubit has moved on
        // to another one, the result stays empty.
        if (const auto* c = std::get_if<PartyCreated>(&parties->state()))
            created = c->createdParty;
    }
    // Closed after the party has been copied out of its state, and also when nothing was saved.
    parties->close();
    co_return created;
}
