/*
 * Lets the user choose how the party list is narrowed and sorted, and returns the choice as one
 * PartyFilterResult. The constructor sets the controls from the current filter. Only the sort
 * direction is written back to m_current as it is clicked; the other choices stay in their widgets
 * until applied() reads them. Apply and Clear both emit finished, the signal
 * showPartyFilterModal() waits for.
 */
#include "screens/parties/party_filter_modal.h"

#include "cubit/party/party_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/centred_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString PartyFilterModal::allGroups()
{
    return loc("msAllGroups");
}

// A field without a case of its own sorts by name, so the switch always yields a column.
PartySortColumn PartyFilterModal::sortColumn(PartySortField field)
{
    switch (field) {
    case PartySortField::balance:
        return PartySortColumn::balance;
    case PartySortField::createdAt:
        return PartySortColumn::createdAt;
    default:
        return PartySortColumn::name;
    }
}

PartyFilterResult PartyFilterModal::cleared()
{
    return PartyFilterResult{BalanceFilter::all, std::nullopt, allGroups(), PartySortField::name, SortDirection::ascending};
}

// Must agree with cleared(), whose result has to count as default here. The group name is left out
// because it is only display text; the id decides whether a group is chosen.
bool PartyFilterModal::isDefault(const PartyFilterResult& r)
{
    return r.balance == BalanceFilter::all && !r.groupId && r.sortField == PartySortField::name && r.direction == SortDirection::ascending;
}

PartyFilterModal::PartyFilterModal(PartyFilterResult current, qint64 partyType, QWidget* parent)
    : QWidget(parent)
    , m_current(std::move(current))
{
    setObjectName(QStringLiteral("partyFilterModal"));
    setStyleSheet(QStringLiteral("#partyFilterModal { background: white; border-radius: 10px; }"));
    setMinimumWidth(380);
    // If loading the groups throws, the error is logged and the dialog still opens with the groups
    // gathered so far. With none, a group chosen earlier is dropped by the check below.
    try {
        for (const auto& g : getIt().create<PartyCubit>()->groupsOf(partyType)) {
            const QString id = g.id.value_or(QString());
            // Keeps one entry per name: for two groups called Retail with ids a and b, the combo
            // box lists Retail once and it stands for b, the later one.
            auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& e) { return e.first == g.name; });
            if (it != m_groups.end())
                it->second = id;
            else
                m_groups.emplace_back(g.name, id);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] PartyFilterModal _loadGroups ") + QString::fromUtf8(e.what()));
    }
    // A group that no longer exists falls back to all groups.
    if (m_current.groupId && std::none_of(m_groups.begin(), m_groups.end(), [&](const auto& e) { return e.second == m_current.groupId; })) {
        // Id and name are reset together, so the result never pairs the name of a lost group with
        // no id.
        m_current.groupId.reset();
        m_current.groupName = allGroups();
    }

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    auto* title = new QLabel(loc("msFilterParties"), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf = money_ui::larger(tf, 3);
    title->setFont(tf);
    col->addWidget(title);
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        col->addWidget(l);
    };
    caption(loc("msBalanceType"));
    m_balance = new QButtonGroup(this);
    const QStringList labels = {loc("msAll"), loc("msToReceive"), loc("msToPay")};
    // The button's number is the BalanceFilter value: it is compared here and cast back in
    // applied(). The labels above must therefore stay in the order of the enum.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(labels[i], this);
        r->setObjectName(QStringLiteral("filterBalance%1").arg(i));
        r->setChecked(int(m_current.balance) == i);
        m_balance->addButton(r, i);
        col->addWidget(r);
    }
    caption(loc("msPartyGroup"));
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("filterGroup"));
    // Sits at index 0 and carries an empty id, which applied() reads as no group.
    m_group->addItem(allGroups(), QString());
    for (const auto& [name, id] : m_groups)
        m_group->addItem(name, id);
    // findData() gives -1 for an id it cannot find, and the max() below turns that into the
    // all-groups entry.
    const int gi = m_current.groupId ? m_group->findData(*m_current.groupId) : 0;
    m_group->setCurrentIndex(std::max(0, gi));
    col->addWidget(m_group);
    caption(loc("msSortBy"));
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("filterSort"));
    // The position in this list is cast to and from PartySortField, so a new or moved entry needs
    // the same change in the enum.
    m_sort->addItems({loc("name"), loc("msPayBalance"), loc("date")});
    m_sort->setCurrentIndex(int(m_current.sortField));
    col->addWidget(m_sort);
    caption(loc("msSortOrder"));
    auto* dirRow = new QHBoxLayout();
    dirRow->setSpacing(12);
    m_ascending = new QPushButton(QStringLiteral("↑ ") + loc("msAscending"), this);
    m_descending = new QPushButton(QStringLiteral("↓ ") + loc("msDescending"), this);
    m_ascending->setObjectName(QStringLiteral("filterAscending"));
    m_descending->setObjectName(QStringLiteral("filterDescending"));
    dirRow->addWidget(m_ascending, 1);
    dirRow->addWidget(m_descending, 1);
    col->addLayout(dirRow);
    // Needs both buttons to exist, and shows the direction that was passed in before anything is
    // clicked.
    renderDirection();
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    auto* clear = money_ui::outlineButton(loc("msClear"), this);
    clear->setObjectName(QStringLiteral("filterClear"));
    auto* apply = money_ui::primaryButton(loc("msApplyFilters"), this);
    apply->setObjectName(QStringLiteral("filterApply"));
    buttons->addWidget(clear, 1);
    buttons->addWidget(apply, 1);
    col->addSpacing(8);
    col->addLayout(buttons);

    connect(m_ascending, &QPushButton::clicked, this, [this] {
        m_current.direction = SortDirection::ascending;
        renderDirection();
    });
    connect(m_descending, &QPushButton::clicked, this, [this] {
        m_current.direction = SortDirection::descending;
        renderDirection();
    });
    // Sends the default filter straight away and closes the question; the controls are neither
    // reset nor read.
    connect(clear, &QPushButton::clicked, this, [this] { emit finished(cleared()); });
    connect(apply, &QPushButton::clicked, this, [this] { emit finished(applied()); });
}

// Styles both buttons on each call, so the one chosen before loses its mark when the other is
// clicked.
void PartyFilterModal::renderDirection()
{
    const auto style = [](bool chosen) {
        return chosen ? QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %2; font-weight: 600; border-radius: 6px;"
                                       " padding: 8px; }")
                            .arg(AppColors::secondaryBlue.name(), AppColors::primaryBlue.name())
                      : QStringLiteral("QPushButton { background: white; border: 1px solid %1; color: %2; border-radius: 6px; padding: 8px; }")
                            .arg(AppColors::border.name(), AppColors::textDark.name());
    };
    m_ascending->setStyleSheet(style(m_current.direction == SortDirection::ascending));
    m_descending->setStyleSheet(style(m_current.direction == SortDirection::descending));
}

PartyFilterResult PartyFilterModal::applied() const
{
    PartyFilterResult r;
    // checkedId() is -1 when no button is checked; max() makes that 0, the first choice.
    r.balance = BalanceFilter(std::max(0, m_balance->checkedId()));
    const QString id = m_group->currentData().toString();
    if (!id.isEmpty()) {
        r.groupId = id;
        r.groupName = m_group->currentText();
    } else {
        r.groupName = allGroups();
    }
    r.sortField = PartySortField(m_sort->currentIndex());
    // The direction has no widget that holds it, so it comes from m_current, where the two buttons
    // store it.
    r.direction = m_current.direction;
    return r;
}

QCoro::Task<std::optional<PartyFilterResult>> showPartyFilterModal(QWidget* context, PartyFilterResult current, qint64 partyType)
{
    auto* modal = new PartyFilterModal(std::move(current), partyType);
    // The value given for closing is true whatever was chosen. The filter itself travels as the
    // argument of finished.
    const auto closeValue = [](const PartyFilterResult&) { return QVariant(true); };
    auto showing = showCentredUntilFinished<std::optional<PartyFilterResult>>(context, modal, 420, &PartyFilterModal::finished, closeValue);
    co_return co_await std::move(showing);
}
