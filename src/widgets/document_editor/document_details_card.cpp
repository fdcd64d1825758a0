#include "widgets/document_editor/document_details_card.h"

#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"

#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/party_rows.h"
#include "widgets/document_editor/editor_tab_order.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString shownName(const PartyModel& p)
{
    return partyShownName(p.businessName, p.name);
}

QWidget* labelled(const QString& label, QWidget* field, QWidget* parent, int width)
{
    auto* box = new QWidget(parent);
    auto* col = bareLayout<QVBoxLayout>(box, 4);
    auto* l = new QLabel(label, box);
    l->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(AppColors::textGrey.name()));
    col->addWidget(l);
    col->addWidget(field);
    col->addStretch(1);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

} // namespace

DocumentDetailsCard::DocumentDetailsCard(Labels labels, Callbacks callbacks, QWidget* parent)
    : QFrame(parent)
    , m_labels(std::move(labels))
    , m_cb(std::move(callbacks))
{
    setObjectName(QStringLiteral("partyOrderDetailsCard"));
    setStyleSheet(QStringLiteral("QFrame#partyOrderDetailsCard { background: white; border: 1px solid %1; border-radius: 8px; }").arg(AppColors::border.name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    auto* title = new QLabel(m_labels.title, this);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1;").arg(AppColors::textDark.name()));
    col->addWidget(title);
    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("partyBalance"));
    m_balance->hide();
    col->addWidget(m_balance);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    CustomSearchableDropdownDesktop<PartyModel>::Options o;
    o.itemLabel = shownName;
    o.onChanged = [this](std::optional<PartyModel> p) {
        if (m_cb.partyChosen)
            m_cb.partyChosen(std::move(p));
        m_number->setFocus();
    };
    o.itemBuilder = [](const PartyModel& p) -> QWidget* { return new PartyDropdownMenuDesign(p); };
    o.config.hintText = m_labels.partyHint;
    o.config.filterLocally = false;
    o.config.allowNewItem = false;
    o.config.addNewText = m_labels.addNewParty;
    o.config.onAddNew = [this] {
        if (m_cb.addParty)
            m_cb.addParty(m_party->typedTextAtAddNew());
    };
    o.config.onSearchChanged = [this](const QString& t) {
        if (m_cb.partySearch)
            m_cb.partySearch(t);
    };
    m_party = new CustomSearchableDropdownDesktop<PartyModel>(o, this);
    m_party->setObjectName(QStringLiteral("partyPicker"));
    first->addWidget(m_party, 1, Qt::AlignTop);

    auto* numberBox = new QWidget(this);
    m_numberRow = new QHBoxLayout(numberBox);
    m_numberRow->setContentsMargins(0, 0, 0, 0);
    m_numberRow->setSpacing(0);
    m_number = new QLineEdit(numberBox);
    m_number->setObjectName(QStringLiteral("orderNoField"));
    m_number->setPlaceholderText(m_labels.numberHint);
    m_number->setMinimumHeight(36);
    m_numberRow->addWidget(m_number, 1);
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_cb.numberEdited)
            m_cb.numberEdited(t);
    });
    m_numberSlot = new QWidget(this);
    auto* slot = new QVBoxLayout(m_numberSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    m_numberDefault = labelled(m_labels.number, numberBox, m_numberSlot, 0);
    slot->addWidget(m_numberDefault);
    m_numberSlot->setFixedWidth(220);
    first->addWidget(m_numberSlot, 0, Qt::AlignTop);

    CommonDatePickerField::Options od;
    od.onDateSelected = [this](const QDateTime& d) {
        if (m_cb.orderDateChosen)
            m_cb.orderDateChosen(d);
        m_dueDate->setFocus();
    };
    m_orderDate = new CommonDatePickerField(od, this);
    m_orderDate->setObjectName(QStringLiteral("orderDateField"));
    first->addWidget(labelled(m_labels.orderDate + QStringLiteral(" *"), m_orderDate, this, 180), 0, Qt::AlignTop);
    CommonDatePickerField::Options dd;
    dd.onDateSelected = [this](const QDateTime& d) {
        if (m_cb.dueDateChosen)
            m_cb.dueDateChosen(d);
    };
    m_dueDate = new CommonDatePickerField(dd, this);
    m_dueDate->setObjectName(QStringLiteral("dueDateField"));
    first->addWidget(labelled(m_labels.dueDate, m_dueDate, this, 180), 0, Qt::AlignTop);
    col->addLayout(first);

    if (m_labels.showReference) {
        auto* second = new QHBoxLayout;
        second->setSpacing(12);
        m_referenceNo = new QLineEdit(this);
        m_referenceNo->setObjectName(QStringLiteral("referenceNoField"));
        m_referenceNo->setMinimumHeight(36);
        connect(m_referenceNo, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (m_cb.referenceNoEdited)
                m_cb.referenceNoEdited(t);
        });
        second->addWidget(labelled(m_labels.referenceNo, m_referenceNo, this, 200), 0, Qt::AlignTop);
        CommonDatePickerField::Options rd;
        rd.onDateSelected = [this](const QDateTime& d) {
            if (m_cb.referenceDateChosen)
                m_cb.referenceDateChosen(d);
        };
        m_referenceDate = new CommonDatePickerField(rd, this);
        m_referenceDate->setObjectName(QStringLiteral("referenceDateField"));
        second->addWidget(labelled(m_labels.referenceDate, m_referenceDate, this, 180), 0, Qt::AlignTop);
        second->addStretch(1);
        col->addLayout(second);
    }
    setTabOrder(m_party->lineEdit(), m_number);
    setTabOrder(m_number, m_orderDate->lineEdit());
    setTabOrder(m_orderDate->lineEdit(), m_dueDate->lineEdit());
    if (m_referenceNo) {
        setTabOrder(m_dueDate->lineEdit(), m_referenceNo);
        setTabOrder(m_referenceNo, m_referenceDate->lineEdit());
    }
}

std::pair<QString, QString> DocumentDetailsCard::balanceLabel(const PartyModel& party)
{
    const double balance = party.totalBalance.value_or(0.0);
    if (balance == 0)
        return {loc("msBalanced"), AppColors::textGrey.name()};
    if (party.typeOfBalance == 1)
        return {loc("msToReceive"), AppColors::successGreen.name()};
    return {loc("msToPay"), AppColors::errorRed.name()};
}

void DocumentDetailsCard::setValues(const Values& v)
{
    m_party->setItems(v.parties);
    m_party->setSelectedItem(v.selectedParty);
    m_party->setErrorText(v.partyError);
    if (v.selectedParty) {
        const auto [label, colour] = balanceLabel(*v.selectedParty);
        m_balance->setText(label + QStringLiteral(": ") + Utils::formatAmount(v.selectedParty->totalBalance.value_or(0.0)));
        m_balance->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; color: %1;").arg(colour));
        m_balance->show();
    } else {
        m_balance->hide();
    }
    if (m_number->text() != v.number)
        m_number->setText(v.number);
    m_number->setReadOnly(v.numberBusy);
    m_orderDate->setSelectedDate(v.orderDate);
    m_dueDate->setSelectedDate(v.dueDate);
    if (m_referenceNo && m_referenceNo->text() != v.referenceNo)
        m_referenceNo->setText(v.referenceNo);
    if (m_referenceDate)
        m_referenceDate->setSelectedDate(v.referenceDate);
}

void DocumentDetailsCard::setNumberControl(QWidget* control)
{
    control->setParent(m_numberSlot);
    m_numberSlot->layout()->addWidget(control);
    m_numberDefault->hide();
}

QWidget* DocumentDetailsCard::dueDateField() const
{
    return m_dueDate;
}

QWidget* DocumentDetailsCard::firstFocus() const
{
    return m_party->lineEdit();
}

std::vector<QWidget*> DocumentDetailsCard::focusOrder() const
{
    std::vector<QWidget*> out{m_party->lineEdit()};
    for (QWidget* w : editor_tab_order::readingOrder(m_numberSlot))
        out.push_back(w);
    out.push_back(m_orderDate->lineEdit());
    out.push_back(m_dueDate->lineEdit());
    if (m_referenceNo) {
        out.push_back(m_referenceNo);
        out.push_back(m_referenceDate->lineEdit());
    }
    return out;
}
