#include "widgets/line_items/mobile/money_sections_mobile.h"

#include "generated/app_localizations.h"
#include "models/gst_split.h"
#include "models/stored_codes.h"
#include "utils/amounts/amount_text.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/captioned_field.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTouch = 48;

QString sectionStyle(const QString& name)
{
    return QStringLiteral("QFrame#%1{background:white;border:1px solid %2;border-radius:10px;}"
                          "QLineEdit{min-height:46px;padding:0 8px;border:1px solid %2;border-radius:6px;background:white;}"
                          "QLineEdit:disabled{background:#F6F8FA;color:#8F9BB3;}")
        .arg(name, AppColors::border.name());
}

// The title row of a section: title, count badge and the add button.
QHBoxLayout* header(QWidget* parent, const QString& title, QLabel*& badge, QToolButton*& add, const QString& addName)
{
    auto* row = new QHBoxLayout;
    auto* t = new QLabel(title, parent);
    t->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:%1;").arg(AppColors::textDark.name()));
    row->addWidget(t);
    badge = new QLabel(parent);
    badge->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:9px;padding:1px 7px;font-size:11px;").arg(AppColors::primaryBlue.name()));
    badge->setFixedHeight(18);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addStretch(1);
    add = new QToolButton(parent);
    add->setObjectName(addName);
    add->setText(QStringLiteral("+"));
    add->setMinimumSize(kTouch, kTouch);
    add->setStyleSheet(QStringLiteral("QToolButton{font-size:22px;color:%1;border:none;}QToolButton:disabled{color:#C5CEE0;}").arg(AppColors::primaryBlue.name()));
    row->addWidget(add);
    return row;
}

QToolButton* removeButton(QWidget* parent, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("✕"));
    b->setMinimumSize(kTouch, kTouch);
    b->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-size:18px;border:none;}").arg(AppColors::errorRed.name()));
    return b;
}

void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace

// ------------------------------------------------------------------------------- the card

PhoneMoneySection::PhoneMoneySection(const QString& name, const QString& title, const QString& addName, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    setStyleSheet(sectionStyle(objectName()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 8, 12, 12);
    col->addLayout(header(this, title, m_badge, m_add, addName));
    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    col->addLayout(m_body);
}

bool PhoneMoneySection::reshaped(const QString& shape)
{
    if (shape == m_shape)
        return false;
    m_shape = shape;
    return true;
}

bool PhoneMoneySection::startRows(int count, const QString& emptyHint, const QString& emptyName)
{
    clearLayout(m_body);
    m_badge->setText(QString::number(count));
    m_badge->setVisible(count > 0);
    if (count > 0)
        return true;
    auto* empty = new QLabel(emptyHint, this);
    empty->setObjectName(emptyName);
    empty->setWordWrap(true);
    empty->setStyleSheet(QStringLiteral("font-style:italic;color:%1;").arg(AppColors::textGrey.name()));
    m_body->addWidget(empty);
    return false;
}

// ------------------------------------------------------------------------------- payments

PaymentDetailsSectionMobile::PaymentDetailsSectionMobile(RowsChanged onChanged, QString logTag, QWidget* parent)
    : PhoneMoneySection(QStringLiteral("phonePaymentsSection"), loc("gridPaymentDetails"), QStringLiteral("phoneAddPayment"), parent)
    , m_onChanged(std::move(onChanged))
    , m_logTag(std::move(logTag))
{
    connect(addButton(), &QToolButton::clicked, this, [this] {
        QList<PaymentRow> rows = m_rows;
        rows << PaymentRow(m_accounts.empty() ? QString() : m_accounts.front().id.value_or(QString()), QString());
        if (!m_logTag.isEmpty())
            loggerDavuveZaz().info(m_logTag + QStringLiteral(" Adding payment row"));
        if (m_onChanged)
            m_onChanged(rows);
    });
    rebuild();
}

QString PaymentDetailsSectionMobile::shownMode(const QString& mode, const std::vector<AccountModel>& accounts)
{
    if (mode.isEmpty())
        return mode;
    for (const auto& a : accounts)
        if (a.id && *a.id == mode)
            return mode;
    return accounts.empty() ? QStringLiteral("-") : accounts.front().id.value_or(QString());
}

void PaymentDetailsSectionMobile::setRows(const QList<PaymentRow>& rows, const std::vector<AccountModel>& accounts,
                                        const std::optional<QString>& cashHint)
{
    QString shape = QString::number(rows.size());
    for (const auto& r : rows)
        shape += QLatin1Char('|') + r.accountId;
    for (const auto& a : accounts)
        shape += QLatin1Char('#') + a.id.value_or(QString()) + a.name;
    shape += QLatin1Char('~') + cashHint.value_or(QString());
    m_rows = rows;
    m_accounts = accounts;
    m_hint = cashHint;
    if (reshaped(shape))
        rebuild();
}

void PaymentDetailsSectionMobile::change(int row, const std::function<void(PaymentRow&)>& edit)
{
    if (row < 0 || row >= m_rows.size())
        return;
    QList<PaymentRow> rows = m_rows;
    edit(rows[row]);
    m_rows = rows;
    if (m_onChanged)
        m_onChanged(rows);
}

void PaymentDetailsSectionMobile::rebuild()
{
    if (!startRows(int(m_rows.size()), loc("gridNoPayments"), QStringLiteral("phoneNoPayments")))
        return;
    std::vector<QString> modes{QString()};
    for (const auto& a : m_accounts)
        if (a.id)
            modes.push_back(*a.id);
    for (int i = 0; i < m_rows.size(); ++i) {
        const PaymentRow& r = m_rows[i];
        auto* block = new QWidget(this);
        block->setObjectName(QStringLiteral("phonePaymentRow"));
        auto* col = bareLayout<QVBoxLayout>(block, 6);
        CustomSearchableDropdownMobile<QString>::Options o;
        o.items = modes;
        const QString shown = shownMode(r.accountId, m_accounts);
        if (shown != QLatin1String("-"))
            o.selectedItem = shown;
        o.itemLabel = [accounts = m_accounts](const QString& id) {
            if (id.isEmpty())
                return loc("phSaleCheque");
            for (const auto& a : accounts)
                if (a.id && *a.id == id)
                    return a.name;
            return id;
        };
        o.onChanged = [this, i](std::optional<QString> id) {
            if (id)
                change(i, [&](PaymentRow& row) { row.accountId = *id; });
        };
        o.config.labelText = loc("phSalePaymentMode");
        auto* mode = new CustomSearchableDropdownMobile<QString>(std::move(o), block);
        mode->setObjectName(QStringLiteral("phonePaymentMode"));
        col->addWidget(mode);

        auto* line = new QHBoxLayout;
        auto* amount = new QLineEdit(r.amountText(), block);
        amount->setObjectName(QStringLiteral("phonePaymentAmount"));
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(amount, &QLineEdit::textEdited, this, [this, i](const QString& t) { change(i, [&](PaymentRow& row) { row.setAmountText(t); }); });
        auto* amountBox = captionedField(loc("gridAmount"), amount, block);
        bool cash = false;
        for (const auto& a : m_accounts)
            cash = cash || (a.id && *a.id == r.accountId && a.type == AccountType::cash);
        if (cash && m_hint) {
            auto* hint = new QLabel(*m_hint, amountBox);
            hint->setObjectName(QStringLiteral("phoneCashHint"));
            hint->setWordWrap(true);
            hint->setStyleSheet(QStringLiteral("font-size:11px;color:%1;").arg(AppColors::successGreen.name()));
            amountBox->layout()->addWidget(hint);
        }
        line->addWidget(amountBox, 1);
        auto* ref = new QLineEdit(r.ref, block);
        ref->setObjectName(QStringLiteral("phonePaymentRef"));
        connect(ref, &QLineEdit::textEdited, this, [this, i](const QString& t) { change(i, [&](PaymentRow& row) { row.ref = t; }); });
        line->addWidget(captionedField(loc("phSaleRefNo"), ref, block), 1);
        auto* remove = removeButton(block, QStringLiteral("phoneRemovePayment"));
        connect(remove, &QToolButton::clicked, this, [this, i] {
            QList<PaymentRow> rows = m_rows;
            if (i < rows.size())
                rows.removeAt(i);
            if (!m_logTag.isEmpty())
                loggerDavuveZaz().info(m_logTag + QStringLiteral(" Removing payment row at index %1").arg(i));
            if (m_onChanged)
                m_onChanged(rows);
        });
        line->addWidget(remove, 0, Qt::AlignBottom);
        col->addLayout(line);
        body()->addWidget(block);
    }
}

// ------------------------------------------------------------------------------- charges

AdditionalChargesSectionMobile::AdditionalChargesSectionMobile(ChargesChanged onChanged, QWidget* parent)
    : PhoneMoneySection(QStringLiteral("phoneChargesSection"), loc("gridAdditionalCharges"), QStringLiteral("phoneAddCharge"), parent)
    , m_onChanged(std::move(onChanged))
{
    connect(addButton(), &QToolButton::clicked, this, [this] {
        auto charges = charge_list::withNewCharge(m_charges);
        if (charges && m_onChanged)
            m_onChanged(*charges);
    });
    rebuild();
}

void AdditionalChargesSectionMobile::setCharges(const std::vector<AdditionalChargeModel>& charges, const std::vector<TaxGroupModel>& taxGroups,
                                                bool interState)
{
    m_interState = interState;
    QString shape = QString::number(charges.size());
    for (const auto& c : charges)
        shape += QLatin1Char('|') + c.id + (c.isTaxable ? QLatin1Char('t') : QLatin1Char('f')) + (c.isSystemGenerated ? QStringLiteral("s") : QString())
                 + amounts::shortestReal(c.taxRate) + (c.isSystemGenerated ? amounts::shortestReal(c.amount) : QString());
    for (const auto& g : taxGroups)
        shape += QLatin1Char('#') + g.id.value_or(QString());
    m_charges = charges;
    m_groups = taxGroups;
    // The tax amounts follow the typed amounts without a rebuild under the cursor.
    for (int i = 0; i < int(m_charges.size()); ++i) {
        if (auto* l = findChild<QLabel*>(QStringLiteral("phoneChargeTax%1").arg(i)))
            l->setText(QStringLiteral("₹") + amounts::fixed2(gst_split::chargeTax(m_charges[size_t(i)].amount, true, m_charges[size_t(i)].taxRate, m_interState).rupees()));
    }
    if (reshaped(shape))
        rebuild();
}

void AdditionalChargesSectionMobile::change(int index, const AdditionalChargeModel& charge)
{
    auto charges = charge_list::withChargeAt(m_charges, index, charge);
    if (charges && m_onChanged)
        m_onChanged(*charges);
}

void AdditionalChargesSectionMobile::rebuild()
{
    addButton()->setEnabled(!charge_list::isFull(m_charges));
    if (!startRows(int(m_charges.size()), loc("phSaleChargesHint"), QStringLiteral("phoneNoCharges")))
        return;
    for (int i = 0; i < int(m_charges.size()); ++i) {
        const AdditionalChargeModel& c = m_charges[size_t(i)];
        const bool locked = c.isSystemGenerated;
        auto* block = new QWidget(this);
        block->setObjectName(QStringLiteral("phoneChargeRow"));
        auto* col = bareLayout<QVBoxLayout>(block, 6);

        auto* first = new QHBoxLayout;
        auto* name = new QLineEdit(c.name, block);
        name->setObjectName(QStringLiteral("phoneChargeName"));
        name->setEnabled(!locked);
        connect(name, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            AdditionalChargeModel::Patch p;
            p.name = t.trimmed();
            change(i, m_charges[size_t(i)].copyWith(p));
        });
        first->addWidget(captionedField(loc("gridChargeName"), name, block), 1);
        if (locked) {
            auto* lock = new QLabel(QStringLiteral("🔒"), block);
            lock->setObjectName(QStringLiteral("phoneChargeLock"));
            lock->setMinimumSize(kTouch, kTouch);
            lock->setAlignment(Qt::AlignCenter);
            first->addWidget(lock, 0, Qt::AlignBottom);
        } else {
            auto* remove = removeButton(block, QStringLiteral("phoneRemoveCharge"));
            connect(remove, &QToolButton::clicked, this, [this, i] {
                std::vector<AdditionalChargeModel> charges = m_charges;
                if (i < int(charges.size()))
                    charges.erase(charges.begin() + i);
                if (m_onChanged)
                    m_onChanged(charges);
            });
            first->addWidget(remove, 0, Qt::AlignBottom);
        }
        col->addLayout(first);

        auto* second = new QHBoxLayout;
        auto* amount = new QLineEdit(c.amount == 0 ? QString() : amounts::shortestReal(c.amount), block);
        amount->setObjectName(QStringLiteral("phoneChargeAmount"));
        amount->setEnabled(!locked);
        amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(amount, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            AdditionalChargeModel::Patch p;
            // Unreadable text counts as 0; a leading minus makes a discount.
            p.amount = amounts::readNumber(t.trimmed()).value_or(0.0);
            change(i, m_charges[size_t(i)].copyWith(p));
        });
        second->addWidget(captionedField(loc("gridAmount"), amount, block), 1);
        auto* taxed = new QCheckBox(loc("phSaleTax"), block);
        taxed->setObjectName(QStringLiteral("phoneChargeTaxable"));
        taxed->setChecked(c.isTaxable);
        taxed->setEnabled(!locked);
        taxed->setMinimumHeight(kTouch);
        connect(taxed, &QCheckBox::toggled, this, [this, i](bool on) {
            AdditionalChargeModel::Patch p;
            p.isTaxable = on;
            p.taxRate = on ? m_charges[size_t(i)].taxRate : 0.0;
            change(i, m_charges[size_t(i)].copyWith(p));
        });
        second->addWidget(taxed, 0, Qt::AlignBottom);
        col->addLayout(second);

        if (c.isTaxable) {
            auto* third = new QHBoxLayout;
            std::vector<QString> ids;
            std::optional<QString> chosen;
            for (const auto& g : m_groups) {
                if (!g.id)
                    continue;
                ids.push_back(*g.id);
                if (!chosen && g.rate == c.taxRate)
                    chosen = *g.id;
            }
            CustomSearchableDropdownMobile<QString>::Options o;
            o.items = ids;
            o.selectedItem = chosen;
            o.itemLabel = [groups = m_groups](const QString& id) {
                for (const auto& g : groups)
                    if (g.id && *g.id == id)
                        return g.name + QStringLiteral(" (") + amounts::shortestReal(g.rate) + QStringLiteral("%)");
                return id;
            };
            o.onChanged = [this, i](std::optional<QString> id) {
                if (!id) {
                    // A cleared choice leaves the charge without a group and untaxed by rate.
                    AdditionalChargeModel::Patch p;
                    p.taxRate = 0.0;
                    p.taxGroupId.emplace(std::nullopt);
                    change(i, m_charges[size_t(i)].copyWith(p));
                    return;
                }
                for (const auto& g : m_groups) {
                    if (g.id && *g.id == *id) {
                        AdditionalChargeModel::Patch p;
                        p.taxRate = g.rate;
                        p.taxGroupId.emplace(g.id);
                        change(i, m_charges[size_t(i)].copyWith(p));
                        return;
                    }
                }
            };
            o.config.labelText = loc("gridTaxRate");
            auto* group = new CustomSearchableDropdownMobile<QString>(std::move(o), block);
            group->setObjectName(QStringLiteral("phoneChargeTaxGroup"));
            third->addWidget(group, 1);
            auto* tax = new QLabel(QStringLiteral("₹") + amounts::fixed2(gst_split::chargeTax(c.amount, true, c.taxRate, m_interState).rupees()), block);
            tax->setObjectName(QStringLiteral("phoneChargeTax%1").arg(i));
            tax->setMinimumHeight(kTouch);
            tax->setStyleSheet(QStringLiteral("background:#F6F8FA;color:%1;border-radius:6px;padding:0 8px;").arg(AppColors::textGrey.name()));
            third->addWidget(captionedField(loc("gridTaxAmount"), tax, block), 1);
            col->addLayout(third);
        }
        body()->addWidget(block);
    }
}
