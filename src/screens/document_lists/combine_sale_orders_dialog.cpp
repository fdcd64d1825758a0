#include "screens/document_lists/combine_sale_orders_dialog.h"

#include "cubit/party/party_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "platform/layout_mode.h"
#include "screens/document_lists/document_list_menus.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/dialog_card.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/party_rows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString customerLabel(const PartyModel& p)
{
    return partyShownName(p.businessName, p.name);
}

} // namespace

CombineSaleOrdersDialog::CombineSaleOrdersDialog(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("combineSaleOrdersDialog"));
    // On a phone the dialog takes the window's width (its close button stays on screen); its
    // title wraps, and the customer and date fields, like the total and the button, stand one
    // above the other, so that no text is cut at 360 px.
    const bool phone = LayoutMode::instance().isPhone();
    if (phone)
        setMinimumSize(0, 0);
    else
        setMinimumSize(620, 460);
    setMaximumSize(760, 640);
    if (getIt().isRegistered<PartyCubit>())
        m_partyCubit = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 16, 20, 16);
    col->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(docListPixmap(DocIcon::merge, 22, AppColors::primaryBlue));
    auto* title = new QLabel(loc("docListCombineTitle"));
    title->setObjectName(QStringLiteral("combineTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    if (phone) {
        title->setWordWrap(true);
        title->setMinimumWidth(0);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("combineClose"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &CombineSaleOrdersDialog::closeRequested);
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(close);
    col->addLayout(titleRow);

    QBoxLayout* selectors = phone ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    CustomSearchableDropdownDesktop<PartyModel>::Options o;
    o.itemLabel = customerLabel;
    o.onChanged = [this](std::optional<PartyModel> p) {
        if (p)
            selectCustomer(*p);
    };
    o.itemBuilder = [](const PartyModel& p) -> QWidget* { return new PartyDropdownMenuDesign(p); };
    o.config.hintText = loc("docListSearchCustomer");
    o.config.filterLocally = false;
    o.config.onSearchChanged = [this](const QString& text) {
        if (m_partyCubit)
            m_partyCubit->searchParties(text);
    };
    auto* customers = new CustomSearchableDropdownDesktop<PartyModel>(std::move(o));
    customers->setObjectName(QStringLiteral("combineCustomer"));
    m_customerField = customers;
    m_range = new SfDateRangePickerWidget(std::nullopt, std::nullopt,
                                          [this](std::optional<QDateTime> a, std::optional<QDateTime> b) { setRange(a, b); },
                                          loc("docListFromDate") + QStringLiteral(" - ") + loc("docListToDate"));
    if (phone) {
        customers->setMinimumHeight(48);
        m_range->setMinimumWidth(0);
        m_range->setMinimumHeight(48);
        selectors->addWidget(customers);
        selectors->addWidget(m_range);
    } else {
        m_range->setFixedWidth(280);
        selectors->addWidget(customers, 1);
        selectors->addWidget(m_range);
    }
    col->addLayout(selectors);

    m_area = new QStackedWidget;
    m_hint = new QLabel;
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("color: #8F9BB3;"));
    m_area->addWidget(m_hint);
    m_area->addWidget(new CircularProgressIndicator);
    auto* listPage = new QWidget;
    auto* listCol = new QVBoxLayout(listPage);
    listCol->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QCheckBox(loc("docListSelectAll"));
    m_selectAll->setObjectName(QStringLiteral("combineSelectAll"));
    m_selectAll->setStyleSheet(QStringLiteral("font-weight: 600;"));
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { toggleAll(); });
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("combineOrders"));
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        setTicked(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
    listCol->addWidget(m_selectAll);
    listCol->addWidget(m_list, 1);
    m_area->addWidget(listPage);
    col->addWidget(m_area, 1);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(line);
    QBoxLayout* footer = phone ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("combineTotal"));
    m_total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_combine = new QPushButton(loc("docListCombineIntoOneBill") + QStringLiteral("  →"));
    m_combine->setObjectName(QStringLiteral("combineProceed"));
    m_combine->setStyleSheet(QStringLiteral("QPushButton { background: ") + AppColors::primaryBlue.name() + QStringLiteral("; color: white; border-radius: 6px; padding: 8px 16px; }"
                                            "QPushButton:disabled { background: #C5CEE0; }"));
    connect(m_combine, &QPushButton::clicked, this, [this] {
        const auto ids = result();
        if (!ids.empty())
            emit proceed(ids);
    });
    if (phone) {
        m_combine->setMinimumHeight(48);
        footer->addWidget(m_total);
        footer->addWidget(m_combine);
    } else {
        footer->addWidget(m_total, 1);
        footer->addWidget(m_combine);
    }
    col->addLayout(footer);

    if (m_partyCubit) {
        connect(m_partyCubit.get(), &CubitBase::changed, this, [this, customers] {
            if (const auto* loaded = std::get_if<PartyLoaded>(&m_partyCubit->state())) {
                m_customers = loaded->partyList;
                customers->setItems(m_customers);
            }
        });
        m_partyCubit->init(1);
    }
    render();
}

CombineSaleOrdersDialog::~CombineSaleOrdersDialog()
{
    if (m_partyCubit)
        m_partyCubit->close();
}

QCoro::Task<std::optional<std::vector<QString>>> CombineSaleOrdersDialog::show(QWidget* context)
{
    ModalOverlay::Options o;
    // A phone's Back key (and Esc) leaves it like its close button; nothing is stored before
    // "Proceed".
    o.barrierDismissible = LayoutMode::instance().isPhone();
    o.maxWidth = 760;
    auto* card = new DialogCard(16);
    auto* dialog = new CombineSaleOrdersDialog;
    card->setBody(dialog);
    auto* overlay = new ModalOverlay(context, card, o);
    connect(dialog, &CombineSaleOrdersDialog::closeRequested, overlay, [overlay] { overlay->closeWith(); });
    connect(dialog, &CombineSaleOrdersDialog::proceed, overlay, [overlay](const std::vector<QString>& ids) {
        overlay->closeWith(QVariant(QStringList(ids.begin(), ids.end())));
    });
    overlay->open();
    const QVariant r = co_await overlay->result();
    if (r.typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    const QStringList ids = r.toStringList();
    co_return std::vector<QString>(ids.begin(), ids.end());
}

void CombineSaleOrdersDialog::selectCustomer(const PartyModel& customer)
{
    m_selectedCustomer = customer;
    if (auto* field = dynamic_cast<CustomSearchableDropdownDesktop<PartyModel>*>(m_customerField))
        field->setSelectedItem(customer);
    render();
    fetchOrders();
}

void CombineSaleOrdersDialog::setRange(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    m_from = from;
    m_to = to;
    m_range->setRange(from, to);
    render();
    fetchOrders();
}

void CombineSaleOrdersDialog::fetchOrders()
{
    if (!m_selectedCustomer || !m_selectedCustomer->id || !m_from || !m_to)
        return;
    m_loading = true;
    m_orders.clear();
    m_selectedIds.clear();
    render();
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId) {
        m_loading = false;
        render();
        return;
    }
    // The whole of both days: from the first day's start to the last day's last second.
    const QDateTime start = m_from->toLocalTime().date().startOfDay();
    const QDateTime end = m_to->toLocalTime().date().addDays(1).startOfDay().addSecs(-1);
    try {
        m_orders = getIt().create<SaleCubit>()->salesOfPartyBetween(*companyId, *m_selectedCustomer->id, start, end);
        for (const auto& o : m_orders)
            if (o.id)
                m_selectedIds.insert(*o.id);
    } catch (const std::exception& e) {
        CommonSnackbar::showError(QString::fromUtf8(e.what()));
    }
    m_loading = false;
    render();
}

void CombineSaleOrdersDialog::setTicked(const QString& orderId, bool ticked)
{
    const bool had = m_selectedIds.contains(orderId);
    if (ticked == had)
        return;
    if (ticked)
        m_selectedIds.insert(orderId);
    else
        m_selectedIds.remove(orderId);
    render();
}

void CombineSaleOrdersDialog::toggleAll()
{
    const bool all = !m_orders.empty() && int(m_selectedIds.size()) == int(m_orders.size());
    m_selectedIds.clear();
    if (!all)
        for (const auto& o : m_orders)
            if (o.id)
                m_selectedIds.insert(*o.id);
    render();
}

double CombineSaleOrdersDialog::selectedTotal() const
{
    double total = 0;
    for (const auto& o : m_orders)
        if (o.id && m_selectedIds.contains(*o.id))
            total += o.totalAmountWithTax;
    return total;
}

std::vector<QString> CombineSaleOrdersDialog::result() const
{
    std::vector<QString> out;
    for (const auto& o : m_orders)
        if (o.id && m_selectedIds.contains(*o.id))
            out.push_back(*o.id);
    return out;
}

QString CombineSaleOrdersDialog::hintText() const
{
    return m_area->currentIndex() == 0 ? m_hint->text() : QString();
}

QString CombineSaleOrdersDialog::totalText() const
{
    return m_total->text();
}

void CombineSaleOrdersDialog::render()
{
    const bool complete = m_selectedCustomer && m_selectedCustomer->id && m_from && m_to;
    if (m_loading) {
        m_area->setCurrentIndex(1);
    } else if (!complete) {
        m_hint->setText(loc("docListCombineChoose"));
        m_area->setCurrentIndex(0);
    } else if (m_orders.empty()) {
        m_hint->setText(loc("docListCombineNone"));
        m_area->setCurrentIndex(0);
    } else {
        m_area->setCurrentIndex(2);
        const QSignalBlocker block(m_list);
        m_list->clear();
        for (const auto& o : m_orders) {
            auto* item = new QListWidgetItem(m_list);
            item->setData(Qt::UserRole, o.id.value_or(QString()));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(o.id && m_selectedIds.contains(*o.id) ? Qt::Checked : Qt::Unchecked);
            item->setText(QStringLiteral("%1    %2    %3")
                              .arg(o.orderNo && !o.orderNo->isEmpty() ? *o.orderNo : QStringLiteral("-"), ShownDates::format(o.orderDate),
                                   Utils::formatAmount(o.totalAmountWithTax)));
        }
        m_selectAll->setChecked(int(m_selectedIds.size()) == int(m_orders.size()));
    }
    m_total->setText(loc("docListTotal") + QStringLiteral(": ") + Utils::formatAmount(selectedTotal()));
    m_combine->setEnabled(!m_selectedIds.isEmpty());
}
