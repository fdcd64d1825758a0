#include "screens/document_lists/mobile/sale_screen_mobile.h"
#include "composition/service_locator.h"

#include "utils/shown_dates.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "screens/document_lists/document_list_flows.h"
#include "screens/document_lists/mobile/phone_filter_sheets.h"
#include "screens/document_lists/mobile/phone_list_parts.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using K = DocumentKind;

// --- SaleCardMobile ----------------------------------------------------------------------------

std::vector<DocumentAction> SaleCardMobile::menuItems(qint64 type, qint64 status, double balance, const SaleCardFlags& f)
{
    std::vector<DocumentAction> out;
    const DocumentAction edit{QStringLiteral("view_edit"), loc("phlViewEdit"), DocIcon::edit};
    const DocumentAction del{QStringLiteral("delete"), loc("delete"), DocIcon::del, true};
    const DocumentAction dup{QStringLiteral("duplicate"), loc("phlDuplicate"), DocIcon::copy};
    const DocumentAction print{QStringLiteral("print"), loc("phlPrint"), DocIcon::print};
    const DocumentAction thermal{QStringLiteral("thermal_print_receipt"), loc("phlPrintThermal"), DocIcon::print};
    const DocumentAction share{QStringLiteral("share"), loc("phlSharePdf"), DocIcon::description};
    const DocumentAction history{QStringLiteral("payment_history"), loc("phlPaymentHistory"), DocIcon::history};
    switch (type) {
    case code(DocumentType::order):
        if (f.canConvertToBill && status == DocumentStatus::active)
            out.push_back({QStringLiteral("convert"), loc("phlConvertToBill"), DocIcon::receipt});
        if (f.canEdit)
            out.push_back(edit);
        if (f.canDelete)
            out.push_back(del);
        if (f.canCreate)
            out.push_back(dup);
        out.push_back(print);
        out.push_back(thermal);
        out.push_back(share);
        break;
    case code(DocumentType::bill):
    case code(DocumentType::returnNote):
        // A return's menu is a bill's without the return and the payment.
        if (f.canEdit)
            out.push_back(edit);
        out.push_back(print);
        out.push_back(thermal);
        if (type == DocumentType::bill && f.canReturn)
            out.push_back({QStringLiteral("convert_to_return"), loc("phlReturn"), DocIcon::returnArrow});
        if (type == DocumentType::bill && f.canMakePayment && balance > 0)
            out.push_back({QStringLiteral("make_payment"), loc("phlMakePayment"), DocIcon::payment});
        if (f.canMakePayment)
            out.push_back(history);
        if (f.canDelete)
            out.push_back(del);
        if (f.canCreate)
            out.push_back(dup);
        out.push_back(share);
        break;
    default:
        if (f.canEdit)
            out.push_back(edit);
        if (f.canCreate)
            out.push_back(dup);
        break;
    }
    return out;
}

double SaleCardMobile::balanceOf(const DocumentListRow& row)
{
    if (const auto& t = row.transaction())
        return t->balanceAmount;
    return row.documentBalance();
}

QString SaleCardMobile::statusText(qint64 status)
{
    switch (status) {
    case 1: return loc("phlStatusActive");
    case 2: return loc("phlStatusClosed");
    case 3: return loc("phlStatusCancelled");
    default: return QStringLiteral("Unknown");
    }
}

QColor SaleCardMobile::statusColor(qint64 status)
{
    switch (status) {
    case 1: return AppColors::accentOrange;
    case 2: return QColor::fromRgb(0x43A047);
    case 3: return QColor::fromRgb(0xD32F2F);
    default: return QColor::fromRgb(0x8F9BB3);
    }
}

QWidget* SaleCardMobile::build(const DocumentListRow& row, const SaleCardFlags& flags, std::function<void(QString)> onAction, QWidget* parent)
{
    auto* card = new PhoneCard(parent);
    card->setProperty("documentId", row.documentId());
    card->setConflict(row.hasConflict());
    auto* col = phoneCardColumn(card);
    const auto business = row.businessName();
    const bool hasBusiness = hasBusinessName(business);
    QLabel* conflict = nullptr;
    if (row.hasConflict()) {
        conflict = phoneStatusPill(loc("phoneCardConflict"), AppColors::errorRed, card);
        conflict->setObjectName(QStringLiteral("conflictBadge"));
    }
    const double balance = balanceOf(row);
    col->addLayout(phoneCardHead(card, hasBusiness ? *business : row.partyName(),
                                 hasBusiness ? std::optional<QString>(row.partyName()) : std::nullopt, conflict, onAction,
                                 [type = code(row.type()), status = code(row.status()), balance, flags] { return menuItems(type, status, balance, flags); }));

    auto* total = phoneLabelOverValue(loc("totalAmount"), Utils::formatAmount(row.totalAmount()), AppColors::textDark, false, 16, card,
                                      QStringLiteral("cardTotal"));
    col->addLayout(phoneCardPair(total, phoneLabelOverValue(loc("phlBalance"), Utils::formatAmount(balance),
                                                            balance > 0 ? QColor::fromRgb(0xD32F2F) : QColor::fromRgb(0x43A047), true, 16,
                                                            card, QStringLiteral("cardBalance"))));
    auto* date = phoneLabelOverValue(loc("orderDate"), ShownDates::onCard(row.orderDate(), true), AppColors::textDark, false, 13, card,
                                     QStringLiteral("cardDate"));
    col->addLayout(phoneCardPair(date, phoneLabelOverValue(loc("orderNo"), row.formattedNumber(), AppColors::primaryBlue, true, 13, card,
                                                           QStringLiteral("cardNumber"))));
    const auto due = row.dueDate();
    auto* dueLine = new QLabel(loc("dueDate") + QStringLiteral(": ") + (due ? ShownDates::onCard(*due, true) : QString()),
                               card);
    dueLine->setObjectName(QStringLiteral("cardDueDate"));
    dueLine->setFont(AppTheme::baseFont(12));
    dueLine->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    col->addWidget(dueLine);
    col->addWidget(phoneStatusPill(statusText(code(row.status())), statusColor(code(row.status())), card), 0, Qt::AlignLeft);
    QObject::connect(card, &PhoneCard::tapped, card, [onAction] { onAction(QStringLiteral("view_edit")); });
    return card;
}

// --- SaleScreenMobile --------------------------------------------------------------------------

DocumentKind SaleScreenMobile::kindOf(qint64 type)
{
    return type == DocumentType::bill ? K::saleBill : type == DocumentType::returnNote ? K::saleReturn : K::saleOrder;
}

QString SaleScreenMobile::pageTitle(qint64 type)
{
    return loc(type == DocumentType::bill ? "menuSaleBill" : type == DocumentType::returnNote ? "menuSaleReturn" : "menuSaleOrder");
}

SaleScreenMobile::SaleScreenMobile(qint64 type, DocumentListController::PermissionCheck permissions, QWidget* parent)
    : QWidget(parent)
    , m_type(type == DocumentType::bill || type == DocumentType::returnNote ? type : code(DocumentType::order))
    , m_controller(std::make_unique<DocumentListController>(kindOf(type), std::move(*getIt().create<DocumentListController::Parts>()), std::move(permissions)))
{
    setObjectName(QStringLiteral("saleScreenMobile"));
    // The first page is every document of the kind, newest first: no days, no firm.
    PhoneListPage page = startPhoneListPage(this, m_controller.get(), loc("phlSearchSales"), [this] { openFilter(); },
                                            [this] { return m_controller->currentPermissions().canCreate; }, QStringLiteral("saleSearch"));
    m_flows = std::move(page.flows);
    m_search = page.bar.search;
    m_filter = page.bar.filter;
    QVBoxLayout* col = page.column;
    if (m_type == DocumentType::order && m_controller->currentPermissions().canConvertToBill) {
        // An action of the page's bar; it stays hidden here until the page around the list takes it.
        m_combine = phoneCardButton(DocIcon::merge, Qt::white, QStringLiteral("combineOrdersButton"), this);
        m_combine->setIcon(docListIcon(DocIcon::merge, 24, Qt::white));
        m_combine->setIconSize(QSize(24, 24));
        m_combine->setToolTip(loc("phlCombineOrders"));
        m_combine->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
        m_combine->hide();
        connect(m_combine, &QToolButton::clicked, this, [this] { m_flows->combineOrders(); });
        money_phone::adoptBar(this, QString(), {m_combine});
    }

    QPointer<SaleScreenMobile> self(this);
    m_list = new PhoneDocumentList(m_controller.get(), [self](const DocumentListRow& row) -> QWidget* {
        return SaleCardMobile::build(row, self->flags(), [self, row](QString key) {
            if (self)
                self->runAction(std::move(key), row);
        });
    }, this);
    m_list->setTexts({QString(), loc("phlNoSalesFound"), loc("phlStartFirstSale"), DocIcon::cart});
    col->addWidget(m_list, 1);
    m_summary = new PhoneSummaryBar(this);
    col->addWidget(m_summary);
    connect(m_controller.get(), &DocumentListController::changed, this, &SaleScreenMobile::render);
    render();
}

SaleScreenMobile::~SaleScreenMobile() = default;

SaleCardFlags SaleScreenMobile::flags() const
{
    // The bills and returns lists read their rights with every load, the orders list once.
    const DocumentListPermissions& p = m_controller->permissions();
    return SaleCardFlags{p.canEdit, p.canDelete, p.canCreate, p.canReturn, p.canMakePayment, p.canConvertToBill};
}

SaleFilterSheet* SaleScreenMobile::openFilter()
{
    const DocumentListFilters& f = m_controller->filters();
    SaleFilterResult initial{m_period, f.fromDay, f.toDay, f.firm};
    QPointer<SaleScreenMobile> self(this);
    return SaleFilterSheet::open(this, initial, m_controller->firms(), [self](const SaleFilterResult& r) {
        if (self)
            self->applyFilter(r);
    });
}

void SaleScreenMobile::applyFilter(const SaleFilterResult& r)
{
    m_period = r.timeFilter;
    m_controller->applySheetFilters(std::nullopt, r.firmId, std::nullopt, r.fromDay, r.toDay);
}

QCoro::Task<void> SaleScreenMobile::runAction(QString key, DocumentListRow row)
{
    if (key == QLatin1String("view_edit") && !m_controller->currentPermissions().canEdit) {
        CommonSnackbar::showError(QStringLiteral("You do not have edit permission"));
        co_return;
    }
    auto running = m_flows->run(std::move(key), std::move(row));
    co_await std::move(running);
}

void SaleScreenMobile::render()
{
    const DocumentListFilters& f = m_controller->filters();
    // Active while anything bounds the list: days or a firm.
    m_filter->setActive(f.fromDay || f.toDay || f.firm);
    m_list->render();
    if (m_summary->showWhenLoaded(*m_controller)) {
        const LoadedRowsSummary s = m_controller->loadedSummary();
        m_summary->setItems(loc("phlTotalSales"), Utils::formatAmount(s.totalAmount), AppColors::primaryBlue, loc("phlBalanceDue"),
                            Utils::formatAmount(s.balance), AppColors::errorRed);
    }
}
