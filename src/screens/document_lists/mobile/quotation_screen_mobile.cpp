/*
 * Shows quotations on a phone as a column of cards, with a search bar above and totals below. The
 * controller holds the filters and rows; its changed signal leads to render(), which brings the
 * filter badge, list and totals in line with that state, and the list calls back into makeCard()
 * for its cards. A card button, a menu entry or a tap travels as a string key with a copy of the
 * row through runAction() to the flows.
 */
#include "screens/document_lists/mobile/quotation_screen_mobile.h"
#include "composition/service_locator.h"

#include "utils/shown_dates.h"

#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "screens/document_lists/document_list_flows.h"
#include "screens/document_lists/mobile/phone_filter_sheets.h"
#include "screens/document_lists/mobile/phone_list_parts.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "utils/utills.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// `permissions` is moved into the controller here, so later code asks m_controller->permissions()
// for the rights.
QuotationScreenMobile::QuotationScreenMobile(DocumentListController::PermissionCheck permissions, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::make_unique<DocumentListController>(DocumentKind::quotation, std::move(*getIt().create<DocumentListController::Parts>()), std::move(permissions)))
{
    setObjectName(QStringLiteral("quotationScreenMobile"));
    // The rights of the add button and the menus are read once, before the first load.
    PhoneListPage page = startPhoneListPage(this, m_controller.get(), loc("searchQuotationByNumberOrCustomer"), [this] { openFilter(); },
                                            [this] { return m_controller->permissions().canCreate; }, QStringLiteral("quotationSearch"));
    // `page` is a local, so the flows move into the screen, where runAction() needs them after the
    // constructor has returned.
    m_flows = std::move(page.flows);
    m_search = page.bar.search;
    m_filter = page.bar.filter;
    QVBoxLayout* col = page.column;

    m_list = new PhoneDocumentList(m_controller.get(), [this](const DocumentListRow& row) { return makeCard(row); }, this);
    m_list->setTexts({loc("phlErrorLoadingQuotations"), loc("noQuotationsFound"), loc("createYourFirstQuotation"), DocIcon::description});
    // Stretch 1 gives the list the spare height and leaves the summary bar its own height at the
    // bottom.
    col->addWidget(m_list, 1);
    m_summary = new PhoneSummaryBar(this);
    col->addWidget(m_summary);

    connect(m_controller.get(), &DocumentListController::changed, this, &QuotationScreenMobile::render);
    // A change signalled before the connection above would go undrawn, so the current state is
    // drawn once by hand.
    render();
}

QuotationScreenMobile::~QuotationScreenMobile() = default;

// Builds the entries in the order they are pushed, each with the key that runAction() later hands
// to the flows. A right alone is not enough for most of them: the status must allow the step too.
std::vector<DocumentAction> QuotationScreenMobile::menuItems(const DocumentListPermissions& p, qint64 status)
{
    std::vector<DocumentAction> out;
    const bool convertible = DocumentListMenus::quotationConvertible(codeOf<DocumentStatus>(status));
    if (p.canConvertToBill && convertible)
        out.push_back({QStringLiteral("to_invoice"), loc("phlConvertToSaleBill"), DocIcon::receipt});
    if (p.canConvertToOrder && convertible)
        out.push_back({QStringLiteral("to_sale_order"), loc("phlConvertToSaleOrder"), DocIcon::cart});
    if (p.canEdit && DocumentListMenus::quotationEditable(codeOf<DocumentStatus>(status)))
        out.push_back({QStringLiteral("view_edit"), loc("phlEdit"), DocIcon::edit});
    if (p.canCreate)
        out.push_back({QStringLiteral("duplicate"), loc("phlDuplicate"), DocIcon::copy});
    if (p.canEdit && status == DocumentStatus::draft)
        out.push_back({QStringLiteral("mark_sent"), loc("phlMarkAsSent"), DocIcon::send});
    // A draft offers only the step to sent, and a sent quotation only the two answers, so these
    // entries never appear together.
    if (p.canEdit && status == DocumentStatus::sent) {
        out.push_back({QStringLiteral("mark_accepted"), loc("phlMarkAsAccepted"), DocIcon::check});
        out.push_back({QStringLiteral("mark_rejected"), loc("phlMarkAsRejected"), DocIcon::cancel, true});
    }
    if (p.canDelete && DocumentListMenus::quotationDeletable(codeOf<DocumentStatus>(status)))
        out.push_back({QStringLiteral("delete"), loc("delete"), DocIcon::del, true});
    // Pushed without a condition, so the menu has at least these two entries even when no right is
    // granted.
    out.push_back({QStringLiteral("preview"), loc("phlPreview"), DocIcon::preview});
    out.push_back({QStringLiteral("download"), loc("phlDownloadPdf"), DocIcon::download});
    return out;
}

QString QuotationScreenMobile::statusLabel(qint64 status)
{
    static const char* labels[] = {"Open", "Closed", "Draft", "Sent", "Accepted", "Rejected", "Expired", "Converted"};
    // Codes start at 1 and the array at 0: status 3 reads labels[2], "Draft". The range check
    // comes first, so 0 or 9 gives "Unknown" and never reads outside the array. A new label needs
    // the upper bound raised with it.
    return status >= 1 && status <= 8 ? QString::fromLatin1(labels[status - 1]) : QStringLiteral("Unknown");
}

QColor QuotationScreenMobile::statusColor(qint64 status)
{
    // The cases use the same codes as statusLabel(), so 4 is "Sent" and 8 "Converted"; 1 to 3 and
    // unknown codes fall to grey.
    switch (status) {
    case 4: return AppColors::primaryBlue;
    case 5: return AppColors::successGreen;
    case 6: return AppColors::errorRed;
    case 7: return AppColors::accentOrange;
    case 8: return QColor::fromRgb(0x9C27B0);
    default: return AppColors::textGrey;
    }
}

QuotationFilterSheet* QuotationScreenMobile::openFilter()
{
    const DocumentListFilters& f = m_controller->filters();
    QuotationFilterResult initial{f.status, f.firm, f.warehouse, f.fromDay, f.toDay};
    // The sheet may answer after this screen is gone; the QPointer is then null and the result is
    // dropped.
    QPointer<QuotationScreenMobile> self(this);
    return QuotationFilterSheet::open(this, initial, m_controller->firms(), m_controller->warehouses(),
                                      [self](const QuotationFilterResult& r) {
                                          if (self)
                                              self->m_controller->applySheetFilters(r.status, r.firm, r.warehouse, r.fromDay, r.toDay);
                                      });
}

// Takes the key and row by value because a coroutine can outlive its caller's arguments;
// references could dangle after the first suspension. Callers may drop the returned task, since a
// QCoro task starts at once and runs on without it.
QCoro::Task<void> QuotationScreenMobile::runAction(QString key, DocumentListRow row)
{
    auto running = m_flows->run(std::move(key), std::move(row));
    co_await std::move(running);
}

// Uses the same key as the menu's edit entry, so a tap and that entry run the same flow.
void QuotationScreenMobile::onCardTapped(const DocumentListRow& row)
{
    // The flow checks the edit right and the converted status itself.
    runAction(QStringLiteral("view_edit"), row);
}

void QuotationScreenMobile::render()
{
    const DocumentListFilters& f = m_controller->filters();
    m_filter->setActive(f.status || f.firm || f.warehouse || f.fromDay || f.toDay);
    m_list->render();
    // The totals are read only once the first page is loaded; until then the bar stays hidden and
    // its texts are left alone.
    if (m_summary->showWhenLoaded(*m_controller)) {
        const LoadedRowsSummary s = m_controller->loadedSummary();
        m_summary->setItems(loc("phlTotalQuotations"), QString::number(s.count), AppColors::primaryBlue, loc("totalAmount"),
                            Utils::formatAmount(s.totalWithTax), AppColors::successGreen);
    }
}

QWidget* QuotationScreenMobile::makeCard(const DocumentListRow& row)
{
    auto* card = new PhoneCard;
    card->setObjectName(QStringLiteral("phoneDocumentCard"));
    card->setProperty("documentId", row.documentId());
    auto* col = phoneCardColumn(card);
    const auto business = row.businessName();
    const bool hasBusiness = hasBusinessName(business);
    // The business name takes the title and moves the customer to the subtitle. With no business
    // name and an empty party name, the title is "Unknown Customer" and there is no subtitle.
    const QString customer = row.partyName().isEmpty() ? QStringLiteral("Unknown Customer") : row.partyName();
    QPointer<QuotationScreenMobile> self(this);
    col->addLayout(phoneCardHead(
        card, hasBusiness ? *business : customer, hasBusiness ? std::optional<QString>(customer) : std::nullopt, nullptr,
        [self, row](QString key) {
            if (self)
                self->runAction(std::move(key), row);
        },
        [self, status = code(row.status())] {
            // Runs as the menu opens, so the permissions are read then, while the status is the
            // one the card was made with.
            return self ? menuItems(self->m_controller->permissions(), status) : std::vector<DocumentAction>{};
        }));

    auto* total = phoneLabelOverValue(loc("totalAmount"), Utils::formatAmount(row.totalAmountWithTax()), AppColors::textDark, false, 16,
                                      card, QStringLiteral("cardTotal"));
    const auto number = row.orderNo();
    // Prefix "QT-" with number "12" gives "# QT-12"; a missing or empty number gives "# QT-N/A".
    const QString numberText = QStringLiteral("# ") + row.prefixName() + (number && !number->isEmpty() ? *number : QStringLiteral("N/A"));
    col->addLayout(phoneCardPair(total, phoneLabelOverValue(loc("quotationNo"), numberText, AppColors::primaryBlue, true, 14, card,
                                                            QStringLiteral("cardNumber"))));
    auto* date = phoneLabelOverValue(loc("date"), ShownDates::onCard(row.orderDate(), true), AppColors::textDark, false, 13, card,
                                     QStringLiteral("cardDate"));
    const auto due = row.dueDate();
    col->addLayout(phoneCardPair(date, phoneLabelOverValue(loc("phlValidUntil"),
                                                           due ? ShownDates::onCard(*due, true) : QStringLiteral("N/A"),
                                                           AppColors::textDark, true, 13, card, QStringLiteral("cardValidUntil"))));
    // The left alignment keeps the pill at its own width instead of stretching it across the card.
    col->addWidget(phoneStatusPill(statusLabel(code(row.status())), statusColor(code(row.status())), card), 0, Qt::AlignLeft);
    // The row is captured as a copy, because the reference passed in need not outlive this call.
    connect(card, &PhoneCard::tapped, this, [self, row] { if (self) self->onCardTapped(row); });
    return card;
}
