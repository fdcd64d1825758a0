#include "screens/parties/party_screen.h"

#include "cubit/party/party_cubit.h"
#include "db/repositories/party_address_repository.h"
#include "db/repositories/party_repository.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "screens/access_denied/access_denied_page.h"
#include "screens/parties/party_card_desktop.h"
#include "screens/parties/party_details_desktop.h"
#include "screens/parties/party_form_desktop.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "screens/payments/shared/money_rights.h"
#include "screens/payments/shared/money_ui.h"
#include "service_locator.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/tab_switcher.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* summaryItem(const QString& label, const QColor& color, QVBoxLayout*& box, QWidget* parent)
{
    box = new QVBoxLayout();
    box->setSpacing(2);
    auto* caption = new QLabel(label, parent);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::textGrey.name()));
    auto* value = new QLabel(Utils::formatAmount(0), parent);
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
    box->addWidget(caption);
    box->addWidget(value);
    return value;
}

std::vector<AppModule> tabModules(qint64 type)
{
    const QString t = type == 1 ? QStringLiteral("customer") : QStringLiteral("supplier");
    const QString name = type == 1 ? QStringLiteral("Customers") : QStringLiteral("Suppliers");
    return {{QStringLiteral("view_") + t, name}, {QStringLiteral("edit_") + t, name}, {QStringLiteral("create_") + t, name},
            {QStringLiteral("delete_") + t, name}};
}

} // namespace

PartyScreen::PartyScreen(qint64 partyType, QWidget* parent)
    : QWidget(parent)
    , m_type(partyType)
    , m_cubit(std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release()))
    , m_filter(PartyFilterModal::cleared())
{
    setObjectName(partyType == 1 ? QStringLiteral("customerList") : QStringLiteral("supplierList"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);
    auto* loading = new QWidget(m_stack);
    (new QVBoxLayout(loading))->addWidget(new CircularProgressIndicator(loading), 0, Qt::AlignCenter);
    m_failure = new QLabel(m_stack);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    auto* page = new QWidget(m_stack);
    m_stack->addWidget(loading);
    m_stack->addWidget(m_failure);
    m_stack->addWidget(page);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* pane = new QWidget(page);
    pane->setObjectName(QStringLiteral("partyListPane"));
    pane->setFixedWidth(380);
    pane->setStyleSheet(QStringLiteral("#partyListPane { background: white; border-right: 1px solid %1; }").arg(AppColors::lightBlue.darker(110).name()));
    auto* pcol = new QVBoxLayout(pane);
    pcol->setContentsMargins(12, 12, 12, 0);
    pcol->setSpacing(8);
    auto* bar = new QHBoxLayout();
    bar->setSpacing(6);
    auto* searchBox = new QWidget(pane);
    searchBox->setObjectName(QStringLiteral("partySearchBox"));
    searchBox->setStyleSheet(QStringLiteral("#partySearchBox { border: 1px solid %1; border-radius: 8px; background: white; }").arg(AppColors::border.name()));
    auto* sl = new QHBoxLayout(searchBox);
    sl->setContentsMargins(8, 2, 2, 2);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("partySearch"));
    m_search->setPlaceholderText(partyType == 1 ? loc("msSearchCustomers") : loc("msSearchSuppliers"));
    m_search->setFrame(false);
    m_search->setMinimumHeight(34);
    m_filterButton = new QPushButton(searchBox);
    m_filterButton->setIcon(FrameIcons::icon(FrameIcons::Icon::list, 18, AppColors::textGrey));
    m_filterButton->setFlat(true);
    m_filterButton->setObjectName(QStringLiteral("partyFilterButton"));
    m_filterButton->setToolTip(loc("msFilterParties"));
    m_filterButton->setFixedSize(34, 34);
    m_filterButton->setCursor(Qt::PointingHandCursor);
    sl->addWidget(m_search, 1);
    sl->addWidget(m_filterButton);
    bar->addWidget(searchBox, 1);
    auto* download = new CommonDownloadMenu([this](const QString& kind) { exportList(kind); }, 36, 36, pane);
    download->setObjectName(QStringLiteral("partyDownload"));
    bar->addWidget(download);
    PermissionMixin rights;
    const QString createKey = partyType == 1 ? QStringLiteral("create_customer") : QStringLiteral("create_supplier");
    if (rights.hasPermissionFor({createKey, partyType == 1 ? QStringLiteral("Create Customer") : QStringLiteral("Create Supplier")})) {
        m_addButton = money_ui::primaryButton(QStringLiteral("+"), pane);
        m_addButton->setObjectName(QStringLiteral("partyAddButton"));
        m_addButton->setFixedSize(40, 38);
        m_addButton->setToolTip(partyType == 1 ? loc("msAddCustomer") : loc("msAddSupplier"));
        bar->addWidget(m_addButton);
        connect(m_addButton, &QPushButton::clicked, this, [this] { openAddParty(); });
    }
    pcol->addLayout(bar);
    m_scroll = new QScrollArea(pane);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listBox = new QWidget(m_scroll);
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(4, 4, 4, 4);
    m_listLayout->setSpacing(8);
    m_scroll->setWidget(m_listBox);
    pcol->addWidget(m_scroll, 1);
    auto* summary = new QWidget(pane);
    summary->setObjectName(QStringLiteral("partySummary"));
    summary->setStyleSheet(QStringLiteral("#partySummary { border-top: 1px solid %1; }").arg(AppColors::border.name()));
    auto* srow = new QHBoxLayout(summary);
    srow->setContentsMargins(4, 8, 4, 10);
    QVBoxLayout* box = nullptr;
    m_toReceive = summaryItem(loc("msToReceive"), AppColors::successGreen, box, summary);
    srow->addLayout(box, 1);
    m_toPay = summaryItem(loc("msToPay"), AppColors::errorRed, box, summary);
    srow->addLayout(box, 1);
    m_net = summaryItem(loc("msNetBalance"), AppColors::accentOrange, box, summary);
    srow->addLayout(box, 1);
    m_toReceive->setObjectName(QStringLiteral("summaryToReceive"));
    m_toPay->setObjectName(QStringLiteral("summaryToPay"));
    m_net->setObjectName(QStringLiteral("summaryNet"));
    pcol->addWidget(summary);
    row->addWidget(pane);
    m_detailsHost = new QWidget(page);
    m_detailsHost->setObjectName(QStringLiteral("partyDetailsHost"));
    m_detailsHost->setStyleSheet(QStringLiteral("#partyDetailsHost { background: %1; }").arg(AppColors::scafflodBackground.name()));
    m_detailsLayout = new QVBoxLayout(m_detailsHost);
    m_detailsLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_detailsHost, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_cubit->searchParties(text); });
    connect(m_filterButton, &QPushButton::clicked, this, [this] { openFilter(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PartyScreen::onScroll);
    connect(m_cubit.get(), &CubitBase::changed, this, &PartyScreen::render);
    QPointer<PartyScreen> self(this);
    m_summaryWatch = getIt().get<PartyRepository>()->getBalanceSummaryByPartyType([self](const std::map<QString, double>& sums) {
        if (!self)
            return;
        const auto get = [&](const char* key) {
            auto it = sums.find(QString::fromLatin1(key));
            return it == sums.end() ? 0.0 : it->second;
        };
        self->m_toReceive->setText(Utils::formatAmount(get("toReceive")));
        self->m_toPay->setText(Utils::formatAmount(get("toPay")));
        self->m_net->setText(Utils::formatAmount(get("toReceive") - get("toPay")));
    });
    m_cubit->init(m_type);
}

PartyScreen::~PartyScreen()
{
    m_cubit->close();
}

void PartyScreen::render()
{
    const auto& state = m_cubit->state();
    if (const auto* f = std::get_if<PartyFailure>(&state)) {
        CommonSnackbar::showError(f->errorMessage);
        m_failure->setText(f->errorMessage);
        m_stack->setCurrentIndex(1);
        return;
    }
    if (const auto* u = std::get_if<PartyUpdateFailure>(&state)) {
        CommonSnackbar::showError(u->errorMessage);
        return;
    }
    if (std::holds_alternative<PartyLoading>(state)) {
        m_stack->setCurrentIndex(0);
        return;
    }
    const auto* loaded = std::get_if<PartyLoaded>(&state);
    if (!loaded)
        return;
    m_stack->setCurrentIndex(2);
    const auto& list = loaded->partyList;
    std::optional<PartyModel> next;
    if (m_selected) {
        for (const auto& p : list) {
            if (p.id == m_selected->id)
                next = p;
        }
    }
    if (!next && !list.empty())
        next = list.front();
    const bool changed = next != m_selected || !m_details;
    m_selected = next;
    renderCards(list);
    if (changed)
        showDetails();
}

void PartyScreen::renderCards(const std::vector<PartyModel>& parties)
{
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (parties.empty()) {
        auto* empty = new QWidget(m_listBox);
        auto* col = new QVBoxLayout(empty);
        auto* title = new QLabel(m_type == 1 ? loc("msNoCustomers") : loc("msNoSuppliers"), empty);
        title->setObjectName(QStringLiteral("partyListEmpty"));
        title->setAlignment(Qt::AlignCenter);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        auto* text = new QLabel(m_type == 1 ? loc("msAddCustomerHint") : loc("msAddSupplierHint"), empty);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
        col->addSpacing(120);
        col->addWidget(title);
        col->addWidget(text);
        m_listLayout->addWidget(empty);
        m_listLayout->addStretch(1);
        return;
    }
    for (const auto& p : parties) {
        auto* card = new PartyCardDesktop(p, m_selected && p == *m_selected, m_listBox);
        connect(card, &PartyCardDesktop::tapped, this, &PartyScreen::select);
        connect(card, &PartyCardDesktop::editRequested, this, [this](const PartyModel& party) {
            select(party);
            if (m_details)
                m_details->onEdit();
        });
        connect(card, &PartyCardDesktop::deleteRequested, this, [this](const PartyModel& party) {
            select(party);
            if (m_details)
                m_details->onDelete();
        });
        m_listLayout->addWidget(card);
    }
    m_listLayout->addStretch(1);
}

void PartyScreen::select(const PartyModel& party)
{
    if (m_selected && *m_selected == party)
        return;
    m_selected = party;
    if (const auto* loaded = std::get_if<PartyLoaded>(&m_cubit->state()))
        renderCards(loaded->partyList);
    showDetails();
}

void PartyScreen::showDetails()
{
    if (m_details) {
        m_detailsLayout->removeWidget(m_details);
        m_details->deleteLater();
    }
    m_details = new PartyDetailsDesktop(m_selected, m_cubit, m_detailsHost);
    m_detailsLayout->addWidget(m_details);
}

void PartyScreen::onScroll()
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->maximum() - bar->value() < 300) {
        if (const auto* loaded = std::get_if<PartyLoaded>(&m_cubit->state()); loaded && loaded->hasMore)
            m_cubit->loadMore();
    }
}

void PartyScreen::applyFilter(const PartyFilterResult& result)
{
    m_filter = result;
    m_filterButton->setText(PartyFilterModal::isDefault(result) ? QStringLiteral("⚲") : QStringLiteral("⚲✓"));
    if (!result.groupId && result.balance == BalanceFilter::all) {
        const QSignalBlocker block(m_search);
        m_search->clear();
        m_cubit->searchParties(QString());
    }
    m_cubit->applyFilters(result.groupId, result.balance, PartyFilterModal::sortColumn(result.sortField),
                          result.direction == SortDirection::ascending);
}

QCoro::Task<void> PartyScreen::openFilter()
{
    QPointer<PartyScreen> self(this);
    const auto result = co_await showPartyFilterModal(this, m_filter, m_type);
    if (self && result)
        applyFilter(*result);
}

QCoro::Task<void> PartyScreen::openAddParty()
{
    QPointer<PartyScreen> self(this);
    QCoro::Task<bool> allowed = money_rights::allows(m_type == 1 ? QStringLiteral("create_customer") : QStringLiteral("create_supplier"));
    if (!co_await std::move(allowed)) {
        if (self)
            money_rights::showRefused();
        co_return;
    }
    if (!self)
        co_return;
    auto cubit = m_cubit;
    const qint64 type = m_type;
    QCoro::Task<QVariant> form = showRightSideModal([cubit, type] { return new PartyFormDesktop(std::nullopt, type, cubit); }, this, 0.82, false);
    const QVariant result = co_await std::move(form);
    if (self && result.isValid() && result.toBool())
        co_await cubit->refresh();
}

QCoro::Task<void> PartyScreen::exportList(QString kind)
{
    auto exporting = exportParties(this, m_cubit, m_filter.groupName, kind);
    co_await std::move(exporting);
}

QCoro::Task<void> PartyScreen::exportParties(QObject* owner, std::shared_ptr<PartyCubit> cubit, QString groupName, QString kind)
{
    if (!std::holds_alternative<PartyLoaded>(cubit->state())) {
        CommonSnackbar::showError(loc("msNoDataForReport"));
        co_return;
    }
    report_pdf::PartyListPdfInput listPdf;
    try {
        PartyPageFilter filter = cubit->filter();
        const auto parties = getIt().get<PartyRepository>()->getByTypePaginated(10000, 0, filter);
        if (filter.groupId)
            listPdf.filterLabel = loc("msGroup") + QStringLiteral(": ") + (groupName.isEmpty() ? QStringLiteral("Custom") : groupName);
        else if (filter.balanceFilter)
            listPdf.filterLabel = *filter.balanceFilter == 1 ? loc("msReceivable") : loc("msPayable");
        else if (filter.search)
            listPdf.filterLabel = loc("msSearch") + QStringLiteral(": ") + *filter.search;
        listPdf.parties = parties;
        auto addresses = getIt().get<PartyAddressRepository>();
        for (const auto& p : parties) {
            QString address = QStringLiteral("-");
            const auto list = addresses->getByParty(p.id.value_or(QString()));
            const PartyAddressModel* chosen = nullptr;
            for (const auto& a : list) {
                if (a.addressType == 1 && !chosen)
                    chosen = &a;
            }
            if (!chosen && !list.empty())
                chosen = &list.front();
            if (chosen) {
                QStringList parts;
                for (const QString& s : {chosen->address, chosen->city.value_or(QString()), chosen->pincode.value_or(QString())}) {
                    if (!s.trimmed().isEmpty())
                        parts << s.trimmed();
                }
                address = parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
            }
            listPdf.addresses.insert(p.id.value_or(QString()), address);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Party] export ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(QStringLiteral("Failed to generate report: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    // One document for every format: the party list designs of the report PDFs and spreadsheets.
    reports::ReportDocument document;
    document.source = std::move(listPdf);
    const QString tag = QStringLiteral("[Party] PartyScreen exportList");
    if (kind == QStringLiteral("pdf")) {
        auto writing = reports::writeDocumentPdf(owner, std::move(document), false, false, tag);
        co_await std::move(writing);
        co_return;
    }
    const reports::ReportFileFormat format = kind == QStringLiteral("csv") ? reports::ReportFileFormat::csv : reports::ReportFileFormat::xlsx;
    auto writing = reports::writeDocumentSheet(owner, std::move(document), format, true, tag);
    co_await std::move(writing);
}

// --- the tabs ---------------------------------------------------------------------------------

PartyTabScreen::PartyTabScreen(std::optional<int> menuIndex, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partyTabScreen"));
    setStyleSheet(QStringLiteral("#partyTabScreen { background: white; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    PermissionMixin rights;
    const bool customers = rights.hasPermissionForAny(tabModules(1));
    const bool suppliers = rights.hasPermissionForAny(tabModules(2));
    if (!customers && !suppliers) {
        root->addWidget(new AccessDeniedPage(this));
        return;
    }
    if (customers)
        m_types.push_back(1);
    if (suppliers)
        m_types.push_back(2);
    m_selected = menuIndex == 14 && m_types.size() == 2 ? 1 : 0;
    QStringList labels;
    for (qint64 t : m_types)
        labels << (t == 1 ? loc("msCustomers") : loc("msSuppliers")) + QStringLiteral(" (0)");
    m_tabs = new TabSwitcher(labels, m_selected, [this](int index) { selectTab(index); }, this);
    m_tabs->setObjectName(QStringLiteral("partyTabs"));
    auto* strip = new QWidget(this);
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(16, 6, 16, 0);
    sl->addWidget(m_tabs);
    sl->addStretch(1);
    root->addWidget(strip);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    root->addWidget(rule);
    m_stack = new QStackedWidget(this);
    for (size_t i = 0; i < m_types.size(); ++i) {
        auto* screen = new PartyScreen(m_types[i], m_stack);
        m_screens.push_back(screen);
        m_stack->addWidget(screen);
        QPointer<TabSwitcher> tabs(m_tabs);
        const qint64 type = m_types[i];
        m_counts.push_back(getIt().get<PartyRepository>()->watchCountByType(type, [tabs, i, type](qint64 n) {
            if (tabs)
                tabs->tab(int(i))->setText((type == 1 ? loc("msCustomers") : loc("msSuppliers")) + QStringLiteral(" (%1)").arg(n));
        }));
    }
    m_stack->setCurrentIndex(m_selected);
    root->addWidget(m_stack, 1);
}

void PartyTabScreen::selectTab(int index)
{
    if (index < 0 || index >= int(m_screens.size()))
        return;
    m_selected = index;
    m_tabs->setSelectedIndex(index);
    m_stack->setCurrentIndex(index);
}

PartyScreen* PartyTabScreen::screen(int index) const
{
    return index >= 0 && index < int(m_screens.size()) ? m_screens[size_t(index)] : nullptr;
}
