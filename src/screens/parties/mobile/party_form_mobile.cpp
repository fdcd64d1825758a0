#include "screens/parties/mobile/party_form_mobile.h"

#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "db/repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "platform/contact_picker.h"
#include "screens/parties/add_group_dialog.h"
#include "screens/parties/party_form_rules.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/payments/shared/payment_link.h"
#include "service_locator.h"
#include "services/line_items/place_of_supply.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_bar_save_button.h"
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

CommonTextField* field(const QString& label, QWidget* parent, CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text,
                       std::function<std::optional<QString>(const QString&)> validator = {}, int lines = 1)
{
    CommonTextField::Options o;
    o.keyboardType = kind;
    o.validator = std::move(validator);
    o.maxLines = lines;
    auto* f = new CommonTextField(label, o, parent);
    money_phone::touchHeight(f);
    return f;
}

// Keeps the holder's top margin at the height of the field's label, so what the holder carries
// stands level with the field's box, whatever the label's font.
class LevelWithBox : public QObject {
public:
    LevelWithBox(CommonTextField* field, QWidget* holder)
        : QObject(holder)
        , m_field(field)
        , m_holder(holder)
    {
        field->editor()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_holder->layout())
            m_holder->layout()->setContentsMargins(0, m_field->editor()->y(), 0, 0);
        return false;
    }

private:
    CommonTextField* m_field;
    QWidget* m_holder;
};

CustomSearchableDropdownMobile<StateModel>* statePick(QWidget* parent, std::function<void(std::optional<StateModel>)> onChanged)
{
    CustomSearchableDropdownMobile<StateModel>::Options o;
    o.itemLabel = [](const StateModel& s) { return s.name; };
    o.onChanged = std::move(onChanged);
    o.config.labelText = loc("msState");
    o.config.hintText = loc("msSelectState");
    return new CustomSearchableDropdownMobile<StateModel>(o, parent);
}

QWidget* box(QWidget* parent, QVBoxLayout*& col)
{
    auto* w = new QWidget(parent);
    col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    return w;
}

QString segmentStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:%1;color:white;font-weight:bold;border:none;border-radius:8px;min-height:40px;}")
                          .arg(AppColors::primaryBlue.name())
                    : QStringLiteral("QPushButton{background:transparent;color:%1;font-weight:bold;border:none;border-radius:8px;min-height:40px;}")
                          .arg(AppColors::primaryBlue.name());
}

} // namespace

PartyFormMobile::PartyFormMobile(std::optional<PartyModel> party, qint64 partyType, std::shared_ptr<PartyCubit> parties,
                                 std::shared_ptr<PartyGroupCubit> groups, QWidget* parent)
    : QWidget(parent)
    , m_party(std::move(party))
    , m_type(partyType == 2 ? 2 : 1)
    , m_parties(parties ? std::move(parties) : std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release()))
    , m_groups(std::move(groups))
    , m_asOfDate(QDateTime::currentDateTime())
    , m_tag(m_party ? QStringLiteral("[Party] EditPartyScreenMobile") : QStringLiteral("[Party] AddPartyScreenMobile"))
{
    if (!m_groups) {
        m_groups = std::shared_ptr<PartyGroupCubit>(getIt().create<PartyGroupCubit>().release());
        m_ownGroups = true;
    }
    setObjectName(isEdit() ? QStringLiteral("editPartyScreenMobile") : QStringLiteral("addPartyScreenMobile"));
    loggerDavuveZaz().info(m_tag + QStringLiteral(" initState"));
    // Shown once the page puts it into its bar.
    m_saveButton = new AppBarSaveButton([this] { saveParty(); }, loc("msSave"), this);
    m_saveButton->setObjectName(QStringLiteral("partySave"));
    m_saveButton->hide();

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 24);
    col->setSpacing(12);

    // Basic information.
    QVBoxLayout* basic = nullptr;
    QWidget* basicBox = box(this, basic);
    auto* nameRow = new QHBoxLayout();
    m_name = field(loc("pmnNameStar"), basicBox, CommonTextField::KeyboardType::text, party_form_rules::checkName);
    m_name->setObjectName(QStringLiteral("partyName"));
    nameRow->addWidget(m_name, 1);
    if (!isEdit()) {
        // The picker stands beside the name's box, as high as it, not beside its label.
        auto* holder = new QWidget(basicBox);
        holder->setObjectName(QStringLiteral("partyPickContactHolder"));
        auto* hcol = new QVBoxLayout(holder);
        hcol->setContentsMargins(0, m_name->editor()->y(), 0, 0);
        m_contact = new QToolButton(holder);
        m_contact->setObjectName(QStringLiteral("partyPickContact"));
        m_contact->setIcon(FrameIcons::icon(FrameIcons::Icon::person, 22, AppColors::primaryBlue));
        m_contact->setFixedSize(money_phone::kFieldHeight, money_phone::kFieldHeight);
        m_contact->setAutoRaise(true);
        m_contact->setToolTip(loc("pmnPickContact"));
        connect(m_contact, &QToolButton::clicked, this, [this] { pickContact(); });
        hcol->addWidget(m_contact);
        hcol->addStretch(1);
        new LevelWithBox(m_name, holder);
        m_contact->setVisible(ContactPicker::instance().hasPicker());
        holder->setVisible(ContactPicker::instance().hasPicker());
        nameRow->addWidget(holder, 0, Qt::AlignTop);
    }
    basic->addLayout(nameRow);
    m_business = field(loc("businessName"), basicBox, CommonTextField::KeyboardType::text, party_form_rules::checkBusinessName);
    m_business->setObjectName(QStringLiteral("partyBusinessName"));
    m_email = field(loc("email"), basicBox, CommonTextField::KeyboardType::email, party_form_rules::checkEmail);
    m_email->setObjectName(QStringLiteral("partyEmail"));
    m_mobile = field(loc("mobileNo"), basicBox, CommonTextField::KeyboardType::phone, party_form_rules::checkMobile);
    m_mobile->setObjectName(QStringLiteral("partyMobile"));
    m_gstin = field(QStringLiteral("GSTIN"), basicBox, CommonTextField::KeyboardType::text, party_form_rules::checkGstin);
    m_gstin->setObjectName(QStringLiteral("partyGstin"));
    {
        CustomSearchableDropdownMobile<PartyGroupModel>::Options o;
        o.itemLabel = [](const PartyGroupModel& g) { return g.name; };
        o.onChanged = [this](std::optional<PartyGroupModel> g) { m_selectedGroup = std::move(g); };
        o.config.labelText = loc("msGroup");
        o.config.hintText = loc("msSelectGroup");
        o.config.onAddNew = [this] { addGroup(); };
        o.config.addNewText = loc("msAddNewGroup");
        m_group = new CustomSearchableDropdownMobile<PartyGroupModel>(o, basicBox);
        m_group->setObjectName(QStringLiteral("partyGroupPick"));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_business, m_email, m_mobile, m_gstin, m_group})
        basic->addWidget(w);
    col->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::person, 20, AppColors::primaryBlue), loc("msBasicInformation"), basicBox, this));

    // Opening balance.
    QVBoxLayout* opening = nullptr;
    QWidget* openingBox = box(this, opening);
    m_opening = field(loc("openingBalance"), openingBox, CommonTextField::KeyboardType::decimal);
    m_opening->setObjectName(QStringLiteral("partyOpeningBalance"));
    m_opening->setText(QStringLiteral("0.00"));
    CommonDatePickerField::Options d;
    d.label = loc("msAsOfDate");
    d.selectedDate = m_asOfDate;
    d.onDateSelected = [this](const QDateTime& date) {
        m_asOfDate = date;
        m_asOf->setSelectedDate(date);
    };
    m_asOf = new CommonDatePickerField(d, openingBox);
    m_asOf->setObjectName(QStringLiteral("partyAsOfDate"));
    money_phone::touchHeight(m_asOf);
    opening->addWidget(m_opening);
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
    QWidget* creditBox = box(this, credit);
    m_credit = field(loc("creditLimit"), creditBox, CommonTextField::KeyboardType::decimal);
    m_credit->setObjectName(QStringLiteral("partyCreditLimit"));
    m_credit->setText(QStringLiteral("0.00"));
    credit->addWidget(m_credit);
    col->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::payments, 20, AppColors::primaryBlue), loc("msCreditControl"), creditBox, this));

    // Addresses.
    QVBoxLayout* address = nullptr;
    QWidget* addressBox = box(this, address);
    m_billing = field(loc("msBillingAddress"), addressBox, CommonTextField::KeyboardType::multiline, {}, isEdit() ? 1 : 2);
    m_billing->setObjectName(QStringLiteral("partyBillingAddress"));
    m_billingPincode = field(loc("pincode"), addressBox, CommonTextField::KeyboardType::number);
    m_billingCity = field(loc("city"), addressBox);
    m_billingStatePick = statePick(addressBox, [this](std::optional<StateModel> s) { m_billingState = std::move(s); });
    address->addWidget(m_billing);
    auto* bRow = new QHBoxLayout();
    bRow->addWidget(m_billingPincode, 1);
    bRow->addWidget(m_billingCity, 1);
    address->addLayout(bRow);
    address->addWidget(m_billingStatePick);
    m_same = new QCheckBox(loc("msSameAsBilling"), addressBox);
    m_same->setObjectName(QStringLiteral("partySameAsBilling"));
    m_same->setChecked(true);
    address->addWidget(m_same);
    m_shippingBox = new QWidget(addressBox);
    auto* shipping = new QVBoxLayout(m_shippingBox);
    shipping->setContentsMargins(0, 0, 0, 0);
    shipping->setSpacing(10);
    auto* shippingTitle = new QLabel(loc("msShippingAddress"), m_shippingBox);
    shippingTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    shipping->addWidget(shippingTitle);
    m_shipping = field(loc("msShippingAddress"), m_shippingBox, CommonTextField::KeyboardType::multiline, {}, isEdit() ? 1 : 2);
    m_shipping->setObjectName(QStringLiteral("partyShippingAddress"));
    m_shippingPincode = field(loc("pincode"), m_shippingBox, CommonTextField::KeyboardType::number);
    m_shippingCity = field(loc("city"), m_shippingBox);
    m_shippingStatePick = statePick(m_shippingBox, [this](std::optional<StateModel> s) { m_shippingState = std::move(s); });
    shipping->addWidget(m_shipping);
    auto* sRow = new QHBoxLayout();
    sRow->addWidget(m_shippingPincode, 1);
    sRow->addWidget(m_shippingCity, 1);
    shipping->addLayout(sRow);
    shipping->addWidget(m_shippingStatePick);
    address->addWidget(m_shippingBox);
    col->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::homeWork, 20, AppColors::primaryBlue), loc("msAddressInformation"), addressBox, this));
    col->addStretch(1);

    connect(m_same, &QCheckBox::toggled, this, &PartyFormMobile::renderShipping);
    connect(m_gstin, &CommonTextField::textChanged, this, [this](const QString& text) {
        if (m_billingState)
            return;
        if (const auto state = place_of_supply::stateOfGstin(text, m_states)) {
            m_billingState = state;
            m_billingStatePick->setSelectedItem(*state);
        }
    });
    connect(m_groups.get(), &CubitBase::changed, this, &PartyFormMobile::onGroups);

    try {
        m_states = getIt().get<StateRepository>()->getAll();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_tag + QStringLiteral(" _loadStates ") + QString::fromUtf8(e.what()));
    }
    m_billingStatePick->setItems(m_states);
    m_shippingStatePick->setItems(m_states);

    m_toReceive = party_form_rules::opensToReceive(m_type);
    if (m_party) {
        m_name->setText(m_party->name);
        m_business->setText(m_party->businessName.value_or(QString()));
        m_email->setText(m_party->email.value_or(QString()));
        m_mobile->setText(m_party->mobileNo.value_or(QString()));
        m_gstin->setText(m_party->gstin.value_or(QString()));
        m_credit->setText(Utils::toFixed(m_party->creditLimit.value_or(0.0), 2));
        m_toReceive = m_party->typeOfBalance == 1;
        const auto stored = party_form_rules::loadStored(*m_party, m_tag);
        auto fill = [this](const PartyAddressModel& a, CommonTextField* text, CommonTextField* pin, CommonTextField* city,
                           std::optional<StateModel>& state, CustomSearchableDropdownMobile<StateModel>* pick) {
            text->setText(a.address);
            pin->setText(a.pincode.value_or(QString()));
            city->setText(a.city.value_or(QString()));
            for (const auto& s : m_states) {
                if (a.stateId && s.id == a.stateId) {
                    state = s;
                    pick->setSelectedItem(s);
                }
            }
        };
        if (stored.billing)
            fill(*stored.billing, m_billing, m_billingPincode, m_billingCity, m_billingState, m_billingStatePick);
        if (stored.shipping) {
            fill(*stored.shipping, m_shipping, m_shippingPincode, m_shippingCity, m_shippingState, m_shippingStatePick);
            m_same->setChecked(false);
        }
        if (stored.openingBalance) {
            m_opening->setText(Utils::toFixed(*stored.openingBalance, 2));
            m_toReceive = stored.openingToReceive.value_or(m_toReceive);
        }
        if (stored.openingDate) {
            m_asOfDate = *stored.openingDate;
            m_asOf->setSelectedDate(m_asOfDate);
        }
    }
    setToReceive(m_toReceive);
    renderShipping();
    m_groups->getGroups(m_type);
}

PartyFormMobile::~PartyFormMobile()
{
    if (m_ownGroups)
        m_groups->close();
    loggerDavuveZaz().info(m_tag + QStringLiteral(" dispose"));
}

QString PartyFormMobile::title() const
{
    if (isEdit())
        return m_type == 1 ? loc("msEditCustomer") : loc("msEditSupplier");
    return m_type == 1 ? loc("pmnAddNewCustomer") : loc("pmnAddNewSupplier");
}

void PartyFormMobile::presetName(const QString& typed)
{
    if (!isEdit())
        m_name->setText(party_form_rules::nameFromTyped(typed));
}

void PartyFormMobile::setToReceive(bool on)
{
    m_toReceive = on;
    m_toReceiveButton->setStyleSheet(segmentStyle(on));
    m_toPayButton->setStyleSheet(segmentStyle(!on));
}

void PartyFormMobile::renderShipping()
{
    m_shippingBox->setVisible(!m_same->isChecked());
}

void PartyFormMobile::onGroups()
{
    const auto* loaded = std::get_if<PartyGroupLoaded>(&m_groups->state());
    if (!loaded)
        return;
    m_group->setItems(loaded->groupList);
    if (m_pendingGroup) {
        for (const auto& g : loaded->groupList) {
            if (g.name == *m_pendingGroup) {
                m_selectedGroup = g;
                m_pendingGroup.reset();
                m_groupChosen = true;
                if (QWidget* focus = focusWidget())
                    focus->clearFocus();
                break;
            }
        }
    }
    // An edited party starts with its own group; one whose group is gone starts with none.
    if (!m_groupChosen && !m_selectedGroup && m_party) {
        for (const auto& g : loaded->groupList) {
            if (g.id && *g.id == m_party->partyGroupId)
                m_selectedGroup = g;
        }
        m_groupChosen = true;
    }
    m_group->setSelectedItem(m_selectedGroup);
}

QCoro::Task<void> PartyFormMobile::addGroup()
{
    QPointer<PartyFormMobile> self(this);
    auto asking = showAddGroupDialog(this, m_type, m_groups.get());
    const auto name = co_await std::move(asking);
    if (!self || !name || name->isEmpty())
        co_return;
    m_pendingGroup = *name;
    m_groups->getGroups(m_type);
}

QCoro::Task<void> PartyFormMobile::pickContact()
{
    QPointer<PartyFormMobile> self(this);
    std::optional<ContactPicker::Contact> contact;
    try {
        auto picking = ContactPicker::instance().pick();
        contact = co_await std::move(picking);
    } catch (const std::exception& e) {
        loggerDavuveZaz().info(m_tag + QStringLiteral(" _pickContact ") + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!self || !contact)
        co_return;
    if (!contact->fullName.trimmed().isEmpty())
        m_name->setText(contact->fullName);
    if (!contact->phoneNumbers.isEmpty()) {
        QString digits = contact->phoneNumbers.front();
        digits.remove(QRegularExpression(QStringLiteral("\\D")));
        m_mobile->setText(digits);
    }
}

bool PartyFormMobile::validate()
{
    return CommonTextField::validateAll(this);
}

QCoro::Task<void> PartyFormMobile::saveParty()
{
    if (m_saving)
        co_return;
    QPointer<PartyFormMobile> self(this);
    loggerDavuveZaz().info(m_tag + QStringLiteral(" _saveParty"));
    if (!validate())
        co_return;
    party_form_rules::Inputs in;
    in.name = m_name->text();
    in.businessName = m_business->text();
    in.email = m_email->text();
    in.mobileNo = m_mobile->text();
    in.gstin = m_gstin->text();
    in.openingBalance = m_opening->text();
    in.creditLimit = m_credit->text();
    in.toReceive = m_toReceive;
    in.asOfDate = m_asOfDate;
    if (m_selectedGroup)
        in.groupId = m_selectedGroup->id;
    in.billingAddress = m_billing->text();
    in.billingPincode = m_billingPincode->text();
    in.billingCity = m_billingCity->text();
    in.billingStateId = m_billingState ? m_billingState->id : std::nullopt;
    in.shippingSameAsBilling = m_same->isChecked();
    in.shippingAddress = m_shipping->text();
    in.shippingPincode = m_shippingPincode->text();
    in.shippingCity = m_shippingCity->text();
    in.shippingStateId = m_shippingState ? m_shippingState->id : std::nullopt;
    const PartyForm form = party_form_rules::build(in, m_type, m_party);
    m_saving = true;
    m_saveButton->setEnabled(false);
    auto parties = m_parties;
    try {
        if (isEdit()) {
            auto updating = parties->updateParty(*m_party, form);
            co_await std::move(updating);
        } else {
            auto adding = parties->addParty(form);
            co_await std::move(adding);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_tag + QStringLiteral(" _saveParty catch ") + QString::fromUtf8(e.what()));
        if (self)
            CommonSnackbar::showError(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    m_saving = false;
    m_saveButton->setEnabled(true);
    const auto& state = parties->state();
    const bool ok = isEdit() ? !std::holds_alternative<PartyUpdateFailure>(state) && !std::holds_alternative<PartyFailure>(state)
                             : std::holds_alternative<PartyCreated>(state);
    if (!ok) {
        if (const auto* u = std::get_if<PartyUpdateFailure>(&state))
            CommonSnackbar::showError(u->errorMessage);
        else if (const auto* f = std::get_if<PartyFailure>(&state))
            CommonSnackbar::showError(f->errorMessage);
        co_return;
    }
    CommonSnackbar::showSuccess(isEdit() ? loc("msPartyUpdated") : loc("msPartySaved"));
    money_phone::closePage(this, true);
}

QCoro::Task<bool> pushPartyForm(QWidget* context, PartyFormMobile* form)
{
    const QString title = form->title();
    auto pushing = money_phone::pushPage(context, title, form, {form->saveButton()});
    const QVariant result = co_await std::move(pushing);
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

QCoro::Task<std::optional<PartyModel>> showAddPartyDialogMobile(QWidget* context, qint64 partyType, QString typedName)
{
    auto parties = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());
    auto* form = new AddPartyScreenMobile(partyType, parties, nullptr);
    form->presetName(typedName);
    auto pushing = pushPartyForm(context, form);
    const bool saved = co_await std::move(pushing);
    std::optional<PartyModel> created;
    if (saved) {
        if (const auto* c = std::get_if<PartyCreated>(&parties->state()))
            created = c->createdParty;
    }
    parties->close();
    co_return created;
}
