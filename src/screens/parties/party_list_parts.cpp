#include "screens/parties/party_list_parts.h"

#include "db/repositories/party_repository.h"
#include "generated/app_localizations.h"
#include "screens/access_denied/access_denied_page.h"
#include "service_locator.h"
#include "theme/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/tab_switcher.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel* figure(const QString& label, const QColor& color, const char* name, QHBoxLayout* row, QWidget* parent)
{
    auto* box = new QVBoxLayout();
    box->setSpacing(2);
    auto* caption = new QLabel(label, parent);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::textGrey.name()));
    auto* value = new QLabel(Utils::formatAmount(0), parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
    box->addWidget(caption);
    box->addWidget(value);
    row->addLayout(box, 1);
    return value;
}

} // namespace

PartyFiguresStrip::PartyFiguresStrip(PartyListCore& core, const QString& style, const QMargins& margins, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partySummary"));
    setStyleSheet(QStringLiteral("#partySummary { %1 }").arg(style));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margins);
    m_toReceive = figure(loc("msToReceive"), AppColors::successGreen, "summaryToReceive", row, this);
    m_toPay = figure(loc("msToPay"), AppColors::errorRed, "summaryToPay", row, this);
    m_net = figure(loc("msNetBalance"), AppColors::accentOrange, "summaryNet", row, this);
    QPointer<PartyFiguresStrip> self(this);
    core.watchFigures([self](const PartyListCore::Figures& figures) {
        if (!self)
            return;
        self->m_toReceive->setText(Utils::formatAmount(figures.toReceive));
        self->m_toPay->setText(Utils::formatAmount(figures.toPay));
        self->m_net->setText(Utils::formatAmount(figures.net()));
    });
}

PartyTabsView::PartyTabsView(std::optional<int> menuIndex, const Look& look, std::function<QWidget*(qint64, QWidget*)> makeScreen,
                             QWidget* parent)
    : QWidget(parent)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_types = PartyListCore::allowedTypes();
    if (m_types.empty()) {
        root->addWidget(new AccessDeniedPage(this));
        return;
    }
    m_selected = PartyListCore::startTab(menuIndex, m_types.size());
    QStringList labels;
    for (qint64 t : m_types)
        labels << PartyListCore::tabLabel(t, 0);
    m_tabs = new TabSwitcher(labels, m_selected, [this](int index) { selectTab(index); }, this);
    m_tabs->setObjectName(QStringLiteral("partyTabs"));
    if (look.tabMinimumHeight > 0) {
        for (auto* tab : m_tabs->findChildren<QPushButton*>())
            tab->setMinimumHeight(look.tabMinimumHeight);
    }
    auto* strip = new QWidget(this);
    if (!look.stripName.isEmpty()) {
        strip->setObjectName(look.stripName);
        strip->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(look.stripName));
    }
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(look.stripMargins);
    sl->addWidget(m_tabs, look.fillWidth ? 1 : 0);
    if (!look.fillWidth)
        sl->addStretch(1);
    root->addWidget(strip);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    root->addWidget(rule);
    m_stack = new QStackedWidget(this);
    for (size_t i = 0; i < m_types.size(); ++i) {
        QWidget* screen = makeScreen(m_types[i], m_stack);
        m_screens.push_back(screen);
        m_stack->addWidget(screen);
        QPointer<TabSwitcher> tabs(m_tabs);
        const qint64 type = m_types[i];
        m_counts.push_back(getIt().get<PartyRepository>()->watchCountByType(type, [tabs, i, type](qint64 n) {
            if (tabs)
                tabs->tab(int(i))->setText(PartyListCore::tabLabel(type, n));
        }));
    }
    m_stack->setCurrentIndex(m_selected);
    root->addWidget(m_stack, 1);
}

void PartyTabsView::selectTab(int index)
{
    if (index < 0 || index >= int(m_screens.size()))
        return;
    m_selected = index;
    m_tabs->setSelectedIndex(index);
    m_stack->setCurrentIndex(index);
}

QWidget* PartyTabsView::screenAt(int index) const
{
    return index >= 0 && index < int(m_screens.size()) ? m_screens[size_t(index)] : nullptr;
}
