#include "screens/parties/add_group_dialog.h"

#include "cubit/party_group/party_group_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/shared/money_ui.h"
#include "widgets/common/centred_dialog.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/required_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

AddGroupDialog::AddGroupDialog(qint64 partyType, PartyGroupCubit* groups, QWidget* parent)
    : QWidget(parent)
    , m_type(partyType)
    , m_groups(groups)
{
    setObjectName(QStringLiteral("addGroupDialog"));
    setAttribute(Qt::WA_StyledBackground, true); // the card paints its own white background
    setStyleSheet(QStringLiteral("#addGroupDialog { background: white; border-radius: 10px; }"));
    setMinimumWidth(420);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 18, 20, 18);
    col->setSpacing(12);
    col->addWidget(money_ui::pageTitle(loc("msAddNewGroup"), this));
    CommonTextField::Options o;
    o.maxLines = 1;
    o.maxLength = 40;
    o.validator = required_field::notBlank([] { return loc("msGroupNameRequired"); });
    o.onFieldSubmitted = [this](const QString&) { onSave(); };
    m_name = new CommonTextField(loc("msGroupName"), o, this);
    m_name->setObjectName(QStringLiteral("groupNameField"));
    col->addWidget(m_name);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    auto* cancel = money_ui::outlineButton(loc("cancel"), this);
    auto* save = money_ui::primaryButton(loc("msSave"), this);
    save->setObjectName(QStringLiteral("groupSave"));
    buttons->addWidget(cancel, 1);
    buttons->addWidget(save, 1);
    col->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { emit finished(std::nullopt); });
    connect(save, &QPushButton::clicked, this, &AddGroupDialog::onSave);
}

void AddGroupDialog::onSave()
{
    if (!m_name->validate())
        return;
    const QString name = m_name->text().trimmed();
    if (m_groups)
        m_groups->addGroup(name, m_type);
    emit finished(name);
}

QCoro::Task<std::optional<QString>> showAddGroupDialog(QWidget* context, qint64 partyType, PartyGroupCubit* groups)
{
    auto* dialog = new AddGroupDialog(partyType, groups);
    const auto closeValue = [](const std::optional<QString>& name) { return name ? QVariant(*name) : QVariant(); };
    auto showing = showCentredUntilFinished<std::optional<QString>>(context, dialog, 520, &AddGroupDialog::finished, closeValue);
    co_return co_await std::move(showing);
}
