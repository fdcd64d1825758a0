#include "screens/parties/party_form_desktop.h"

#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "db/repositories/state_repository.h"
#include "services/line_items/place_of_supply.h"
#include "generated/app_localizations.h"
#include "screens/parties/add_group_dialog.h"
#include "screens/parties/party_form_rules.h"
#include "screens/payments/shared/money_ui.h"
#include "service_locator.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/back_button_row.h"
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

namespace {

CommonTextField* field(const QString& label, QWidget* parent, CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text,
                       std::function<std::optional<QString>(const QString&)> validator = {}, std::optional<int> lines = 1)
{
    CommonTextField::Options o;
    o.keyboardType = kind;
    o.validator = std::move(validator);
    o.maxLines = lines;
    return new CommonTextField(label, o, parent);
}

CustomSearchableDropdownDesktop<StateModel>* statePick(QWidget* parent, std::function<void(std::optional<StateModel>)> onChanged)
{
    CustomSearchableDropdownDesktop<StateModel>::Options o;
    o.itemLabel = [](const StateModel& s) { return s.name; };
    o.onChanged = std::move(onChanged);
    o.config.labelText = loc("msState");
    o.config.hintText = loc("msSelectState");
    return new CustomSearchableDropdownDesktop<StateModel>(o, parent);
}

} // namespace

PartyFormDesktop::PartyFormDesktop(std::optional<PartyModel> party, qint64 partyType, std::shared_ptr<PartyCubit> parties, QWidget* parent)
    : QWidget(parent)
    , m_party(std::move(party))
    , m_type(partyType == 2 ? 2 : 1)
    , m_parties(std::move(parties))
    , m_groups(std::shared_ptr<PartyGroupCubit>(getIt().create<PartyGroupCubit>().release()))
    , m_asOfDate(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("partyForm"));
    setStyleSheet(QStringLiteral("#partyForm { background: white; }"));
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Party] EditPartyScreenDesktop initState")
                                    : QStringLiteral("[Party] AddPartyScreenDesktop initState"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* header = new QWidget(this);
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(8, 6, 20, 6);
    auto* back = new BackButtonRow([this] {
        if (!closeRightSideModal(this))
            close();
    }, nullptr, std::nullopt, header);
    back->backButton()->setToolTip(loc("back"));
    hl->addWidget(back);
    if (isEdit())
        hl->addWidget(money_ui::pageTitle(m_type == 1 ? loc("msEditCustomer") : loc("msEditSupplier"), header));
    else
        hl->addWidget(money_ui::pageTitle(m_type == 1 ? loc("msAddCustomer") : loc("msAddSupplier"), header));
    hl->addStretch(1);
    m_saveButton = money_ui::primaryButton(loc("msSave"), header);
    m_saveButton->setObjectName(QStringLiteral("partySave"));
    hl->addWidget(m_saveButton);
    root->addWidget(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 8, 24, 24);
    col->setSpacing(8);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // Basic information.
    col->addWidget(money_ui::sectionHeader(loc("msBasicInformation"), body));
    auto* basic = new QGridLayout();
    basic->setHorizontalSpacing(16);
    basic->setVerticalSpacing(8);
    m_name = field(loc("name"), body, CommonTextField::KeyboardType::text, party_form_rules::checkNameShort);
    m_name->setObjectName(QStringLiteral("partyName"));
    m_business = field(loc("businessName"), body, CommonTextField::KeyboardType::text, party_form_rules::checkBusinessName);
    m_business->setObjectName(QStringLiteral("partyBusinessName"));
    m_email = field(loc("email"), body, CommonTextField::KeyboardType::email, party_form_rules::checkEmail);
    m_email->setObjectName(QStringLiteral("partyEmail"));
    m_mobile = field(loc("mobileNo"), body, CommonTextField::KeyboardType::phone);
    m_mobile->setObjectName(QStringLiteral("partyMobile"));
    m_gstin = field(loc("msGstinOptional"), body);
    m_gstin->setObjectName(QStringLiteral("partyGstin"));
    {
        CustomSearchableDropdownDesktop<PartyGroupModel>::Options o;
        o.itemLabel = [](const PartyGroupModel& g) { return g.name; };
        o.onChanged = [this](std::optional<PartyGroupModel> g) { m_selectedGroup = std::move(g); };
        o.config.labelText = loc("msGroup");
        o.config.hintText = loc("msSelectGroup");
        o.config.onAddNew = [this] { addGroup(); };
        o.config.addNewText = loc("msAddNewGroup");
        m_group = new CustomSearchableDropdownDesktop<PartyGroupModel>(o, body);
        m_group->setObjectName(QStringLiteral("partyGroupPick"));
    }
    basic->addWidget(m_name, 0, 0);
    basic->addWidget(m_business, 0, 1);
    basic->addWidget(m_email, 1, 0);
    basic->addWidget(m_mobile, 1, 1);
    basic->addWidget(m_gstin, 2, 0);
    basic->addWidget(m_group, 2, 1, Qt::AlignTop);
    col->addLayout(basic);

    // Opening balance.
    col->addWidget(money_ui::sectionHeader(loc("openingBalance"), body));
    auto* opening = new QGridLayout();
    opening->setHorizontalSpacing(16);
    m_opening = field(loc("openingBalance"), body, CommonTextField::KeyboardType::decimal);
    m_opening->setObjectName(QStringLiteral("partyOpeningBalance"));
    m_opening->setText(QStringLiteral("0.00"));
    CommonDatePickerField::Options d;
    d.label = loc("msAsOfDate");
    d.selectedDate = m_asOfDate;
    d.onDateSelected = [this](const QDateTime& date) {
        m_asOfDate = date;
        m_asOf->setSelectedDate(date);
    };
    m_asOf = new CommonDatePickerField(d, body);
    m_asOf->setObjectName(QStringLiteral("partyAsOfDate"));
    opening->addWidget(m_opening, 0, 0);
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
    (party_form_rules::opensToReceive(m_type) ? m_toReceive : m_toPay)->setChecked(true);
    direction->addWidget(m_toReceive);
    direction->addWidget(m_toPay);
    direction->addStretch(1);
    col->addLayout(direction);

    // Credit control.
    col->addWidget(money_ui::sectionHeader(loc("msCreditControl"), body));
    m_credit = field(loc("creditLimit"), body, CommonTextField::KeyboardType::decimal);
    m_credit->setObjectName(QStringLiteral("partyCreditLimit"));
    m_credit->setText(QStringLiteral("0.00"));
    auto* creditRow = new QHBoxLayout();
    creditRow->addWidget(m_credit, 1);
    creditRow->addStretch(1);
    col->addLayout(creditRow);

    // Addresses.
    col->addWidget(money_ui::sectionHeader(loc("msAddressInformation"), body));
    auto* addresses = new QHBoxLayout();
    addresses->setSpacing(16);
    auto* billingBox = new QVBoxLayout();
    billingBox->addWidget(new QLabel(loc("msBillingAddress"), body));
    m_billing = field(loc("address"), body, CommonTextField::KeyboardType::multiline, {}, 2);
    m_billing->setObjectName(QStringLiteral("partyBillingAddress"));
    m_billingPincode = field(loc("pincode"), body, CommonTextField::KeyboardType::number);
    m_billingPincode->setObjectName(QStringLiteral("partyBillingPincode"));
    m_billingCity = field(loc("city"), body);
    m_billingStatePick = statePick(body, [this](std::optional<StateModel> s) { m_billingState = std::move(s); });
    billingBox->addWidget(m_billing);
    auto* bRow = new QHBoxLayout();
    bRow->addWidget(m_billingPincode);
    bRow->addWidget(m_billingCity);
    billingBox->addLayout(bRow);
    billingBox->addWidget(m_billingStatePick);
    m_same = new QCheckBox(loc("msSameAsBilling"), body);
    m_same->setObjectName(QStringLiteral("partySameAsBilling"));
    m_same->setChecked(true);
    billingBox->addWidget(m_same);
    billingBox->addStretch(1);
    m_shippingBox = new QWidget(body);
    auto* shippingCol = new QVBoxLayout(m_shippingBox);
    shippingCol->setContentsMargins(0, 0, 0, 0);
    shippingCol->addWidget(new QLabel(loc("msShippingAddress"), m_shippingBox));
    m_shipping = field(loc("address"), m_shippingBox, CommonTextField::KeyboardType::multiline, {}, 2);
    m_shipping->setObjectName(QStringLiteral("partyShippingAddress"));
    m_shippingPincode = field(loc("pincode"), m_shippingBox, CommonTextField::KeyboardType::number);
    m_shippingCity = field(loc("city"), m_shippingBox);
    m_shippingStatePick = statePick(m_shippingBox, [this](std::optional<StateModel> s) { m_shippingState = std::move(s); });
    shippingCol->addWidget(m_shipping);
    auto* sRow = new QHBoxLayout();
    sRow->addWidget(m_shippingPincode);
    sRow->addWidget(m_shippingCity);
    shippingCol->addLayout(sRow);
    shippingCol->addWidget(m_shippingStatePick);
    shippingCol->addStretch(1);
    addresses->addLayout(billingBox, 1);
    addresses->addWidget(m_shippingBox, 1);
    col->addLayout(addresses);
    col->addStretch(1);

    connect(m_same, &QCheckBox::toggled, this, &PartyFormDesktop::renderShipping);
    // A GSTIN names the party's state in its first two digits: an empty billing state takes it.
    connect(m_gstin, &CommonTextField::textChanged, this, [this](const QString& text) {
        if (m_billingState)
            return;
        if (const auto state = place_of_supply::stateOfGstin(text, m_states)) {
            m_billingState = state;
            m_billingStatePick->setSelectedItem(*state);
        }
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(m_groups.get(), &CubitBase::changed, this, &PartyFormDesktop::onGroups);

    try {
        m_states = getIt().get<StateRepository>()->getAll();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PartyFormDesktop _loadStates ") + QString::fromUtf8(e.what()));
    }
    m_billingStatePick->setItems(m_states);
    m_shippingStatePick->setItems(m_states);

    if (m_party) {
        m_name->setText(m_party->name);
        m_business->setText(m_party->businessName.value_or(QString()));
        m_email->setText(m_party->email.value_or(QString()));
        m_mobile->setText(m_party->mobileNo.value_or(QString()));
        m_gstin->setText(m_party->gstin.value_or(QString()));
        m_credit->setText(Utils::toFixed(m_party->creditLimit.value_or(0.0), 2));
        (m_party->typeOfBalance == 1 ? m_toReceive : m_toPay)->setChecked(true);
        loadStored();
    }
    renderShipping();
    m_groups->getGroups(m_type);
}

PartyFormDesktop::~PartyFormDesktop()
{
    m_groups->close();
    loggerDavuveZaz().info(isEdit() ? QStringLiteral("[Party] EditPartyScreenDesktop dispose")
                                    : QStringLiteral("[Party] AddPartyScreenDesktop dispose"));
}

void PartyFormDesktop::renderShipping()
{
    m_shippingBox->setVisible(!m_same->isChecked());
}

void PartyFormDesktop::onGroups()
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
                break;
            }
        }
    }
    // An edited party shows its own group; a party without one keeps none.
    if (!m_groupChosen && m_party && !m_party->partyGroupId.isEmpty()) {
        for (const auto& g : loaded->groupList) {
            if (g.id == m_party->partyGroupId)
                m_selectedGroup = g;
        }
        m_groupChosen = true;
    }
    m_group->setSelectedItem(m_selectedGroup);
}

QCoro::Task<void> PartyFormDesktop::addGroup()
{
    QPointer<PartyFormDesktop> self(this);
    const auto name = co_await showAddGroupDialog(this, m_type, m_groups.get());
    if (!self || !name || name->isEmpty())
        co_return;
    m_pendingGroup = *name;
    m_groups->getGroups(m_type);
}

void PartyFormDesktop::loadStored()
{
    const auto stored = party_form_rules::loadStored(*m_party, QStringLiteral("[Party] EditPartyScreenDesktop"));
    auto fill = [this](const PartyAddressModel& a, bool billing) {
        (billing ? m_billing : m_shipping)->setText(a.address);
        (billing ? m_billingPincode : m_shippingPincode)->setText(a.pincode.value_or(QString()));
        (billing ? m_billingCity : m_shippingCity)->setText(a.city.value_or(QString()));
        for (const auto& s : m_states) {
            if (a.stateId && s.id == a.stateId) {
                (billing ? m_billingState : m_shippingState) = s;
                (billing ? m_billingStatePick : m_shippingStatePick)->setSelectedItem(s);
            }
        }
    };
    if (stored.billing)
        fill(*stored.billing, true);
    if (stored.shipping) {
        fill(*stored.shipping, false);
        m_same->setChecked(false);
    }
    if (stored.openingBalance) {
        m_opening->setText(Utils::toFixed(*stored.openingBalance, 2));
        (stored.openingToReceive.value_or(m_party->typeOfBalance == 1) ? m_toReceive : m_toPay)->setChecked(true);
    }
    if (stored.openingDate) {
        m_asOfDate = *stored.openingDate;
        m_asOf->setSelectedDate(m_asOfDate);
    }
}

bool PartyFormDesktop::validate()
{
    return CommonTextField::validateAll(this);
}

PartyForm PartyFormDesktop::collect() const
{
    party_form_rules::Inputs in;
    in.name = m_name->text();
    in.businessName = m_business->text();
    in.email = m_email->text();
    in.mobileNo = m_mobile->text();
    in.gstin = m_gstin->text();
    in.openingBalance = m_opening->text();
    in.creditLimit = m_credit->text();
    in.toReceive = m_toReceive->isChecked();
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
    return party_form_rules::build(in, m_type, m_party);
}

QCoro::Task<void> PartyFormDesktop::save()
{
    if (m_saving)
        co_return;
    QPointer<PartyFormDesktop> self(this);
    const QString tag = isEdit() ? QStringLiteral("[Party] EditPartyScreenDesktop _save") : QStringLiteral("[Party] AddPartyScreenDesktop _save");
    loggerDavuveZaz().info(tag);
    if (!validate())
        co_return;
    m_saving = true;
    m_saveButton->setEnabled(false);
    const PartyForm form = collect();
    try {
        if (isEdit())
            co_await m_parties->updateParty(*m_party, form);
        else
            co_await m_parties->addParty(form);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(tag + QStringLiteral(" catch ") + QString::fromUtf8(e.what()));
        if (self)
            CommonSnackbar::showError(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return;
    m_saving = false;
    m_saveButton->setEnabled(true);
    const auto& state = m_parties->state();
    const bool ok = isEdit() ? !std::holds_alternative<PartyUpdateFailure>(state) && !std::holds_alternative<PartyFailure>(state)
                             : std::holds_alternative<PartyCreated>(state);
    if (!ok) {
        if (const auto* f = std::get_if<PartyFailure>(&state))
            CommonSnackbar::showError(f->errorMessage);
        else if (const auto* u = std::get_if<PartyUpdateFailure>(&state))
            CommonSnackbar::showError(u->errorMessage);
        co_return;
    }
    loggerDavuveZaz().info(tag + QStringLiteral(" success"));
    CommonSnackbar::showSuccess(isEdit() ? loc("msPartyUpdated") : loc("msPartySaved"));
    if (!closeRightSideModal(this, true))
        close();
}

void PartyFormDesktop::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!closeRightSideModal(this))
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PartyFormDesktop::presetName(const QString& typed)
{
    if (!isEdit())
        m_name->setText(party_form_rules::nameFromTyped(typed));
}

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
    if (result.isValid() && result.toBool()) {
        if (const auto* c = std::get_if<PartyCreated>(&parties->state()))
            created = c->createdParty;
    }
    parties->close();
    co_return created;
}
