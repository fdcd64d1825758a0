#include "widgets/line_items/additional_charges_section.h"

#include "cubit/tax_group/tax_group_cubit.h"
#include "generated/app_localizations.h"
#include "models/gst_split.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/amounts/amount_text.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/line_items/collapsible_card.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

AdditionalChargeItem::AdditionalChargeItem(AdditionalChargeModel charge, std::function<void(const AdditionalChargeModel&)> onChanged,
                                           std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , m_charge(std::move(charge))
    , m_onChanged(std::move(onChanged))
    , m_onRemove(std::move(onRemove))
    , m_isTaxable(m_charge.isTaxable)
{
    setObjectName(QStringLiteral("chargeRow"));
    const bool locked = m_charge.isSystemGenerated;
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 6, 0, 6);
    CommonTextField::Options no;
    no.initialValue = m_charge.name;
    no.maxLines = 1;
    no.enabled = !locked;
    no.readOnly = locked;
    no.onChanged = [this](const QString&) { updateCharge(); };
    m_name = new CommonTextField(loc("gridChargeName"), no, this);
    m_name->setObjectName(QStringLiteral("chargeName"));
    CommonTextField::Options ao;
    ao.initialValue = m_charge.amount == 0 ? QString() : amounts::shortestReal(m_charge.amount);
    ao.maxLines = 1;
    ao.keyboardType = CommonTextField::KeyboardType::decimal;
    ao.enabled = !locked;
    ao.readOnly = locked;
    ao.onChanged = [this](const QString&) {
        refreshTax();
        updateCharge();
    };
    m_amount = new CommonTextField(loc("gridAmount"), ao, this);
    m_amount->setObjectName(QStringLiteral("chargeAmount"));
    auto* tickBox = new QWidget(this);
    auto* tv = new QVBoxLayout(tickBox);
    tv->setContentsMargins(0, 0, 0, 0);
    m_tick = new QCheckBox(tickBox);
    m_tick->setObjectName(QStringLiteral("chargeTaxable"));
    m_tick->setChecked(m_isTaxable);
    m_tick->setEnabled(!locked);
    auto* tickCaption = new QLabel(loc("gridTaxGroup"), tickBox);
    tickCaption->setStyleSheet(QStringLiteral("font-size:11px;color:#8F9BB3;"));
    tv->addWidget(m_tick, 0, Qt::AlignHCenter);
    tv->addWidget(tickCaption, 0, Qt::AlignHCenter);
    connect(m_tick, &QCheckBox::toggled, this, [this](bool on) {
        m_isTaxable = on;
        if (!on)
            m_selectedTaxGroup.reset();
        rebuildTaxList();
        refreshTax();
        updateCharge();
    });
    m_taxHost = new QWidget(this);
    auto* th = new QHBoxLayout(m_taxHost);
    th->setContentsMargins(0, 0, 0, 0);
    m_taxAmount = new QLabel(m_taxHost);
    m_taxAmount->setObjectName(QStringLiteral("chargeTaxAmount"));
    m_taxAmount->setStyleSheet(QStringLiteral("background:#F4F4F4;color:#8F9BB3;border-radius:4px;padding:8px;"));
    m_taxAmount->setToolTip(loc("gridTaxAmount"));
    th->addWidget(m_taxAmount, 1);
    m_spacer = new QWidget(this);
    h->addWidget(m_name, 2);
    h->addWidget(m_amount, 2);
    h->addWidget(tickBox, 0);
    h->addWidget(m_taxHost, 4);
    h->addWidget(m_spacer, 4);
    auto* del = new QToolButton(this);
    del->setObjectName(locked ? QStringLiteral("chargeLocked") : QStringLiteral("chargeDelete"));
    del->setFixedSize(32, 32);
    del->setAutoRaise(true);
    if (locked) {
        del->setText(QStringLiteral("🔒"));
        del->setEnabled(false);
    } else {
        del->setText(QStringLiteral("🗑"));
        del->setToolTip(loc("gridDeleteCharge"));
        del->setStyleSheet(QStringLiteral("color:#D32F2F;"));
        connect(del, &QToolButton::clicked, this, [this] {
            if (m_onRemove)
                QMetaObject::invokeMethod(this, [cb = m_onRemove] { cb(); }, Qt::QueuedConnection);
        });
    }
    h->addWidget(del, 0, Qt::AlignTop);

    if (getIt().isRegistered<TaxGroupCubit>()) {
        m_taxGroupCubit = getIt().create<TaxGroupCubit>();
        connect(m_taxGroupCubit.get(), &CubitBase::changed, this, [this] {
            if (const auto* loaded = std::get_if<TaxGroupLoaded>(&m_taxGroupCubit->state()))
                m_groups = loaded->taxGroups;
            else
                m_groups.clear();
            matchTaxGroup();
            rebuildTaxList();
            refreshTax();
        });
        m_taxGroupCubit->fetchTaxGroups();
    }
    rebuildTaxList();
    refreshTax();
}

AdditionalChargeItem::~AdditionalChargeItem()
{
    if (m_taxGroupCubit)
        m_taxGroupCubit->close();
}

void AdditionalChargeItem::setCharge(const AdditionalChargeModel& charge)
{
    if (charge.id != m_charge.id) {
        m_charge = charge;
        m_isTaxable = charge.isTaxable;
        m_selectedTaxGroup.reset();
        m_name->setText(charge.name);
        m_amount->setText(charge.amount == 0 ? QString() : amounts::shortestReal(charge.amount));
        m_tick->blockSignals(true);
        m_tick->setChecked(m_isTaxable);
        m_tick->blockSignals(false);
        matchTaxGroup();
        rebuildTaxList();
    } else {
        m_charge = charge;
    }
    refreshTax();
}

void AdditionalChargeItem::setCallbacks(std::function<void(const AdditionalChargeModel&)> onChanged, std::function<void()> onRemove)
{
    m_onChanged = std::move(onChanged);
    m_onRemove = std::move(onRemove);
}

void AdditionalChargeItem::matchTaxGroup()
{
    if (m_selectedTaxGroup || m_groups.empty() || !(m_charge.taxRate > 0))
        return;
    for (const auto& g : m_groups)
        if (g.rate == m_charge.taxRate) {
            m_selectedTaxGroup = g;
            return;
        }
}

double AdditionalChargeItem::effectiveRate() const
{
    if (!m_isTaxable)
        return 0;
    return m_selectedTaxGroup ? m_selectedTaxGroup->rate : m_charge.taxRate;
}

void AdditionalChargeItem::rebuildTaxList()
{
    delete m_rate;
    m_rate = nullptr;
    if (!m_isTaxable)
        return;
    AppDropdown::Options o;
    o.label = loc("gridTaxRate");
    o.hintText = loc("gridSelectTaxGroup");
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const auto& g = m_groups[i];
        o.items.push_back({int(i), g.name + QStringLiteral(" (") + amounts::shortestReal(g.rate) + QStringLiteral("%)")});
        if (m_selectedTaxGroup && g == *m_selectedTaxGroup)
            o.value = int(i);
    }
    o.onChanged = [this](const QVariant& v) {
        if (!v.isValid() || v.toInt() < 0 || v.toInt() >= int(m_groups.size()))
            return;
        m_selectedTaxGroup = m_groups[size_t(v.toInt())];
        refreshTax();
        updateCharge();
    };
    m_rate = new AppDropdown(o, m_taxHost);
    m_rate->setObjectName(QStringLiteral("chargeTaxRate"));
    static_cast<QHBoxLayout*>(m_taxHost->layout())->insertWidget(0, m_rate, 1);
}

void AdditionalChargeItem::refreshTax()
{
    m_taxHost->setVisible(m_isTaxable);
    m_spacer->setVisible(!m_isTaxable);
    const double amount = amounts::parseAmount(m_amount->text());
    const double tax = gst_split::chargeTax(amount, true, effectiveRate(), m_interState).rupees();
    m_taxAmount->setText(QStringLiteral("₹") + amounts::fixed2(tax));
}

void AdditionalChargeItem::setInterState(bool interState)
{
    if (interState == m_interState)
        return;
    m_interState = interState;
    refreshTax();
}

void AdditionalChargeItem::updateCharge()
{
    if (m_charge.isSystemGenerated)
        return;
    AdditionalChargeModel::Patch p;
    p.name = m_name->text().trimmed();
    p.amount = amounts::parseAmount(m_amount->text());
    p.isTaxable = m_isTaxable;
    p.taxRate = effectiveRate();
    const AdditionalChargeModel edited = m_charge.copyWith(p);
    if (m_onChanged)
        m_onChanged(edited);
}

AdditionalChargesSection::AdditionalChargesSection(std::vector<AdditionalChargeModel> charges,
                                                   std::function<void(const std::vector<AdditionalChargeModel>&)> onChargesChanged,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_charges(std::move(charges))
    , m_onChanged(std::move(onChargesChanged))
{
    setObjectName(QStringLiteral("additionalChargesSection"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_card = new CollapsibleCard(true, this);
    m_card->setTitle(loc("gridAdditionalCharges"));
    m_card->setSubtitle(loc("gridChargesSubtitle"));
    m_card->addButton()->setToolTip(loc("gridAddAdditionalCharge"));
    m_card->addButton()->setObjectName(QStringLiteral("chargeAdd"));
    v->addWidget(m_card);
    connect(m_card->addButton(), &QToolButton::clicked, this, [this] {
        if (charge_list::isFull(m_charges))
            return;
        m_card->setExpanded(true);
        addNewCharge();
    });
    connect(m_card, &CollapsibleCard::expandedChanged, this, [this] { rebuildBody(); });
    refreshHead();
}

std::vector<AdditionalChargeItem*> AdditionalChargesSection::items() const
{
    std::vector<AdditionalChargeItem*> out;
    for (const auto& c : m_charges)
        if (auto it = m_rows.find(c.id); it != m_rows.end())
            out.push_back(it->second);
    return out;
}

void AdditionalChargesSection::refreshHead()
{
    m_card->setBadge(int(m_charges.size()));
    const bool active = !charge_list::isFull(m_charges);
    m_card->addButton()->setEnabled(active);
    m_card->addButton()->setStyleSheet(QStringLiteral("font-size:18px;color:%1;").arg(active ? AppColors::primaryBlue.name() : QStringLiteral("#8F9BB3")));
}

void AdditionalChargesSection::setCharges(std::vector<AdditionalChargeModel> charges)
{
    m_charges = std::move(charges);
    refreshHead();
    rebuildBody();
}

void AdditionalChargesSection::setInterState(bool interState)
{
    m_interState = interState;
    for (auto& [id, row] : m_rows)
        row->setInterState(interState);
}

void AdditionalChargesSection::addNewCharge()
{
    auto next = charge_list::withNewCharge(m_charges);
    if (!next)
        return;
    m_charges = *next;
    refreshHead();
    rebuildBody();
    if (m_onChanged)
        m_onChanged(*next);
}

void AdditionalChargesSection::updateCharge(int position, const AdditionalChargeModel& charge)
{
    auto next = charge_list::withChargeAt(m_charges, position, charge);
    if (!next)
        return;
    m_charges = *next;
    if (m_onChanged)
        m_onChanged(*next);
}

void AdditionalChargesSection::removeCharge(int position)
{
    if (position < 0 || position >= int(m_charges.size()))
        return;
    std::vector<AdditionalChargeModel> next = m_charges;
    next.erase(next.begin() + position);
    m_charges = next;
    refreshHead();
    rebuildBody();
    if (m_onChanged)
        m_onChanged(next);
}

void AdditionalChargesSection::rebuildBody()
{
    QVBoxLayout* body = m_card->body();
    // Rows are kept by charge id while the card is open, so typed texts survive.
    std::map<QString, AdditionalChargeItem*> kept;
    while (QLayoutItem* item = body->takeAt(0)) {
        if (auto* row = qobject_cast<AdditionalChargeItem*>(item->widget()))
            row->hide();
        else if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (!m_card->isExpanded()) {
        for (auto& [id, row] : m_rows)
            row->deleteLater();
        m_rows.clear();
        return;
    }
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    body->addWidget(line);
    if (m_charges.empty()) {
        auto* empty = new QLabel(loc("gridNoCharges"));
        empty->setObjectName(QStringLiteral("chargesEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color:#8F9BB3;padding:12px;"));
        body->addWidget(empty);
    }
    for (int i = 0; i < int(m_charges.size()); ++i) {
        const auto& c = m_charges[size_t(i)];
        auto onChanged = [this, i](const AdditionalChargeModel& edited) { updateCharge(i, edited); };
        auto onRemove = [this, i] { removeCharge(i); };
        AdditionalChargeItem* row;
        if (auto it = m_rows.find(c.id); it != m_rows.end()) {
            row = it->second;
            m_rows.erase(it);
            row->setCharge(c);
            row->setCallbacks(onChanged, onRemove);
        } else {
            row = new AdditionalChargeItem(c, onChanged, onRemove);
        }
        row->setInterState(m_interState);
        kept[c.id] = row;
        if (i > 0) {
            auto* d = new QFrame;
            d->setFrameShape(QFrame::HLine);
            d->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
            body->addWidget(d);
        }
        body->addWidget(row);
        row->show();
    }
    for (auto& [id, row] : m_rows)
        row->deleteLater();
    m_rows = std::move(kept);
}
