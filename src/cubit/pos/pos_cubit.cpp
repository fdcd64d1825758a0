/*
 * Runs the point-of-sale screen as a sequence of published states. initialize() builds a PosLoaded
 * with the customer, accounts and first catalogue page; the later methods copy that value, change
 * the copy and emit it, and leave the state alone when it is not a PosLoaded. An emit replaces the
 * current state, so pointers obtained from state() must not be used after it, which is why copies
 * are kept for restoring. Catalogue loads share a generation counter and the m_loadingMore flag.
 * Cart totals are not stored but computed from the lines on request.
 */
#include "cubit/pos/pos_cubit.h"

#include "cubit/holder_support.h"
#include "utils/amounts/money.h"
#include "utils/amounts/sum_of.h"
#include "utils/search_text.h"

#include "cubit/pdf/pdf_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/state_patch.h"
#include "db/app_database.h"
#include "repositories/account_repository_pos_extension.h"
#include "repositories/category_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/item_repository_pos_extension.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_repository.h"
#include "repositories/party_repository_pos_extension.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "platform/connectivity.h"
#include "platform/ui_host.h"
#include "platform/device_info_service.h"
#include "services/money/holder_permissions.h"
#include "services/order_number_generator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/printing/print_jobs.h"
#include "session/session_manager.h"
#include "utils/amounts/amount_text.h"
#include "platform/logger/logger.h"

#include <QDate>

#include <cmath>

using holder_support::errorText;

namespace {

constexpr int kPage = ItemRepositoryPosExtension::kPageSize;

Logger& log()
{
    return loggerDavuveZaz();
}

int pagesFor(int count)
{
    // Integer division rounded up: 0 rows give 0 pages, kPage rows give 1 and kPage + 1 rows give
    // 2.
    return (count + kPage - 1) / kPage;
}

bool usableAmount(double v)
{
    // The comparison alone already refuses NaN and negatives; isfinite is needed for positive
    // infinity.
    return std::isfinite(v) && v >= 0;
}

// The catalogue's first page for a category and a search, with its count and pages: what a new
// search and a new category filter both show.
void firstCataloguePage(PosLoaded::Patch& p, ItemRepositoryPosExtension& items, const QString& companyId, const QString& warehouseId,
                        const std::optional<QString>& categoryId, const std::optional<QString>& search)
{
    // The rows and the count must get the same category and search, or the page total and hasMore
    // would describe another list than the one shown. The fetch starts at offset 0.
    p.products = items.fetchItemsForPOS(companyId, 0, warehouseId, categoryId, search);
    const int count = items.getTotalItemsCountForPOS(companyId, categoryId, search);
    p.currentPage = 0;
    p.totalProductCount = count;
    p.totalPages = pagesFor(count);
    p.hasMore = count > int(p.products->size());
}


} // namespace

struct PosCubit::Impl {
    // Bumped by every catalogue load that replaces the pages: a late page of an older search is
    // dropped instead of being appended to a newer one.
    int catalogueGeneration = 0;
};

PosCubit::PosCubit(Stores stores, QObject* parent)
    : Cubit<PosState>(PosInitial{}, parent)
    , m_stores(std::move(stores))
    , d(std::make_unique<Impl>())
{
}

// Coroutines keep their own copy of m_alive, so one that resumes after destruction can read the
// false value and leave without touching a member.
PosCubit::~PosCubit()
{
    *m_alive = false;
}

void PosCubit::setPdfCubitForTests(std::shared_ptr<PdfCubit> pdf)
{
    m_pdf = std::move(pdf);
}

int PosCubit::bumpCatalogue()
{
    // Paging is released together with the new number, so the replaced catalogue can load its
    // second page at once. The value returned is the number after the increment.
    m_loadingMore = false;
    return ++d->catalogueGeneration;
}

// ---- PosLoaded -----------------------------------------------------------------------------

PosLoaded PosLoaded::copyWith(const Patch& p) const
{
    // For the category and the search an empty patch value means "keep", so removing them takes
    // the separate clear flags. catalogueGeneration is not part of the patch: the copy keeps the
    // old number, and a caller that replaces the catalogue has to set it afterwards.
    PosLoaded n = *this;
    patchOrClear(n.selectedCategoryId, p.selectedCategoryId, p.clearSelectedCategory);
    patchOrClear(n.searchQuery, p.searchQuery, p.clearSearchQuery);
    applyPatch(n.products, p.products);
    applyPatch(n.cartItems, p.cartItems);
    applyPatch(n.selectedCustomer, p.selectedCustomer);
    applyPatch(n.selectedAccount, p.selectedAccount);
    applyPatch(n.currentPage, p.currentPage);
    applyPatch(n.totalPages, p.totalPages);
    applyPatch(n.totalProductCount, p.totalProductCount);
    applyPatch(n.hasMore, p.hasMore);
    return n;
}

double PosLoaded::subtotal() const
{
    // Gross values are summed unrounded and rounded once at the end. Three lines of 0.333 give
    // 0.999 and so 1.00, where rounding each line first would give 0.99.
    return amounts::roundTo(amounts::sumOf(cartItems, &PosCartItemModel::gross), 2);
}

// One pass of the arithmetic per line, in cart order. The totals below each call this anew, so
// reading all three computes the cart three times.
std::vector<PosCartItemModel::Figures> PosLoaded::lineFigures() const
{
    std::vector<PosCartItemModel::Figures> out;
    out.reserve(cartItems.size());
    for (const auto& l : cartItems)
        out.push_back(l.figures());
    return out;
}

// The member pointer picks which figure to add. Each value becomes Money before the addition, so
// the sum is built from the rounded line figures and matches what the lines show, without drift
// from binary fractions.
double PosLoaded::cartSum(const std::vector<PosCartItemModel::Figures>& lines, double PosCartItemModel::Figures::*part)
{
    return amounts::moneySumOf(lines, [part](const PosCartItemModel::Figures& f) { return amounts::Money::roundedFrom(f.*part); }).rupees();
}

double PosLoaded::totalTax() const
{
    return cartSum(lineFigures(), &PosCartItemModel::Figures::tax);
}

double PosLoaded::totalDiscount() const
{
    return cartSum(lineFigures(), &PosCartItemModel::Figures::discount);
}

double PosLoaded::grandTotal() const
{
    return cartSum(lineFigures(), &PosCartItemModel::Figures::total);
}

// The pointer leads into this state's cart and lasts only as long as that vector is unchanged;
// null means the item has no line.
const PosCartItemModel* PosLoaded::lineOf(const QString& itemId) const
{
    for (const auto& l : cartItems)
        if (l.item.id == itemId)
            return &l;
    return nullptr;
}

// ---- catalogue ------------------------------------------------------------------------------

QCoro::Task<void> PosCubit::initialize(QString warehouseId)
{
    // Copied before the co_await, because the cubit may be destroyed while the permission check is
    // pending. After that, reading m_alive through this object would itself be invalid, so the
    // local copy is tested before the first emit.
    auto alive = m_alive;
    emitState(PosLoading{QStringLiteral("Initializing POS...")});
    auto allowed = holder_permissions::allows(ModuleKey::pos);
    const bool may = co_await allowed;
    if (!*alive)
        co_return;
    if (!may) {
        emitState(PosError{holder_permissions::refusedText()});
        co_return;
    }
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId || companyId->isEmpty()) {
            emitState(PosError{QStringLiteral("No company selected")});
            co_return;
        }
        const PartyModel walkIn = m_stores.posParties->getOrCreateWalkingCustomer(*companyId);
        // Only a walk-in customer that is still unsynced and has an id is sent. The task is not
        // awaited, so its outcome does not change the state built below.
        if (!walkIn.isSynced && walkIn.id) {
            // Sent in the background: the bill does not wait for it, a failed send stays queued.
            auto addresses = m_stores.partyAddresses->getByParty(*walkIn.id, true);
            auto opening = m_stores.transactions->getOpeningBalanceByParty(*walkIn.id, true);
            auto send = m_stores.parties->trySyncParty(std::move(addresses), std::move(opening), walkIn);
            (void)send;
        }
        // Filled completely before it is emitted: an exception from any of these reads leads to
        // PosError and never to a half-filled screen.
        PosLoaded loaded;
        loaded.selectedCustomer = walkIn;
        loaded.categories = m_stores.categories->getCategoriesByCompany(*companyId);
        const auto& accounts = m_stores.posAccounts;
        loaded.accounts = accounts->getAccountsForPOS(*companyId);
        loaded.selectedAccount = accounts->getDefaultCashAccount(*companyId);
        const auto& items = m_stores.items;
        loaded.products = items->fetchItemsForPOS(*companyId, 0, warehouseId);
        loaded.totalProductCount = items->getTotalItemsCountForPOS(*companyId);
        loaded.currentPage = 0;
        loaded.totalPages = pagesFor(loaded.totalProductCount);
        loaded.hasMore = loaded.totalProductCount > int(loaded.products.size());
        // A page requested for an earlier catalogue now carries an outdated number and is dropped
        // on arrival.
        loaded.catalogueGeneration = ++d->catalogueGeneration;
        m_loadingMore = false;
        emitState(std::move(loaded));
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Initialize error: ") + errorText(e));
        emitState(PosError{QStringLiteral("Failed to initialize POS: ") + errorText(e)});
    }
}

QCoro::Task<void> PosCubit::searchProducts(QString warehouseId, QString text)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    if (!current)
        co_return;
    // A full copy, since emitting PosLoading destroys the value that current points to. It carries
    // the cart, customer and account through the search and is emitted again when there is no
    // company or the query fails.
    const PosLoaded loaded = *current;
    emitState(PosLoading{QStringLiteral("Searching...")});
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId) {
            emitState(loaded);
            co_return;
        }
        const QString bounded = SearchText::fromInput(text);
        // Input that is empty after SearchText::fromInput becomes "no search", so the catalogue is
        // listed unfiltered instead of being matched against an empty text.
        const std::optional<QString> search = bounded.isEmpty() ? std::nullopt : std::optional<QString>(bounded);
        PosLoaded::Patch p;
        firstCataloguePage(p, *m_stores.items, *companyId, warehouseId, loaded.selectedCategoryId, search);
        // Clearing needs its own flag: leaving searchQuery unset in the patch would keep the
        // previous search, and loadMoreProducts would then page through the wrong list.
        if (search)
            p.searchQuery = *search;
        else
            p.clearSearchQuery = true;
        PosLoaded next = loaded.copyWith(p);
        next.catalogueGeneration = ++d->catalogueGeneration;
        m_loadingMore = false;
        emitState(std::move(next));
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Search error: ") + errorText(e));
        emitState(loaded);
    }
    co_return;
}

QCoro::Task<void> PosCubit::filterByCategory(QString warehouseId, std::optional<QString> categoryId)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    if (!current)
        co_return;
    // Kept for the same reason as in searchProducts. The stored search query stays in force, so
    // category and search narrow the list together.
    const PosLoaded loaded = *current;
    emitState(PosLoading{QStringLiteral("Filtering...")});
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId) {
            emitState(loaded);
            co_return;
        }
        // An empty id means the same as none, the whole catalogue. Without this the query would
        // receive a category whose id is empty.
        if (categoryId && categoryId->isEmpty())
            categoryId.reset();
        PosLoaded::Patch p;
        firstCataloguePage(p, *m_stores.items, *companyId, warehouseId, categoryId, loaded.searchQuery);
        if (categoryId)
            p.selectedCategoryId = *categoryId;
        else
            p.clearSelectedCategory = true;
        PosLoaded next = loaded.copyWith(p);
        next.catalogueGeneration = ++d->catalogueGeneration;
        m_loadingMore = false;
        emitState(std::move(next));
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Filter error: ") + errorText(e));
        emitState(loaded);
    }
    co_return;
}

QCoro::Task<void> PosCubit::loadMoreProducts(QString warehouseId)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    // A list end that asks repeatedly while scrolling gets one load at a time; a second one would
    // fetch the same page and append its rows twice.
    if (!current || !current->hasMore || m_loadingMore)
        co_return;
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId)
            co_return;
        // Set only after the company check, so that early return cannot leave paging blocked; the
        // handler below resets it for a failed query.
        m_loadingMore = true;
        const int generation = d->catalogueGeneration;
        // Pages count from 0, while the query takes a row offset: from page 0 the next page is 1
        // and the offset is kPage.
        const int nextPage = current->currentPage + 1;
        const auto rows = m_stores.items->fetchItemsForPOS(*companyId, nextPage * kPage, warehouseId,
                                                                                current->selectedCategoryId, current->searchQuery);
        m_loadingMore = false;
        // Published on the state current now, so a cart change made meanwhile is kept.
        const auto* now = std::get_if<PosLoaded>(&state());
        // The rows belong to the catalogue they were requested for. After a search, filter or new
        // initialisation they would mix two lists.
        if (!now || generation != d->catalogueGeneration)
            co_return;
        PosLoaded next = *now;
        next.products.insert(next.products.end(), rows.begin(), rows.end());
        next.currentPage = nextPage;
        // An empty page ends the paging even when the stored count promises more, for instance
        // after items were removed; otherwise the same request would be repeated without end.
        next.hasMore = !rows.empty() && int(next.products.size()) < next.totalProductCount;
        emitState(std::move(next));
    } catch (const std::exception& e) {
        m_loadingMore = false;
        log().error(QStringLiteral("[POS] Load more products error: ") + errorText(e));
    }
    co_return;
}

QCoro::Task<bool> PosCubit::scanBarcode(QString code)
{
    // Cleared first, so the failure and the item names describe this scan only. A scan made
    // outside PosLoaded returns false with the failure still at none.
    m_lastScanFailure = PosScanFailure::none;
    m_lastScanItemNames.clear();
    if (!std::holds_alternative<PosLoaded>(state()))
        co_return false;
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId) {
            m_lastScanFailure = PosScanFailure::error;
            co_return false;
        }
        const auto item = m_stores.items->getItemByBarcode(code, *companyId);
        if (!item) {
            log().warning(QStringLiteral("[POS] Item not found for barcode: ") + code);
            m_lastScanFailure = PosScanFailure::notFound;
            co_return false;
        }
        // Only the item is filled in; addToCart reads the tax group and unit options itself from
        // the ids the item holds.
        ItemWithRelational record;
        record.item = *item;
        auto add = addToCart(record);
        co_await add;
        co_return true;
    } catch (const DuplicateBarcodeError& e) {
        // Handlers are tried in order, so this one stands before the general one. It passes on the
        // names of the items sharing the barcode, which lets the screen tell this case from a
        // plain error.
        log().error(QStringLiteral("[POS] Barcode scan error: ") + errorText(e));
        m_lastScanFailure = PosScanFailure::severalItems;
        m_lastScanItemNames = e.itemNames();
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Barcode scan error: ") + errorText(e));
        m_lastScanFailure = PosScanFailure::error;
    }
    co_return false;
}

// ---- cart -----------------------------------------------------------------------------------

QCoro::Task<void> PosCubit::addToCart(ItemWithRelational record)
{
    if (!std::holds_alternative<PosLoaded>(state()))
        co_return;
    try {
        const QString itemId = record.item.id;
        // The line is built (tax group and units read) and then applied to the state current at
        // that moment, so a change published meanwhile is never lost.
        std::optional<PosCartItemModel> fresh;
        // An item has at most one line. When it is already in the cart, the reads for tax group
        // and units are skipped and only its quantity grows below.
        if (!std::get<PosLoaded>(state()).lineOf(itemId)) {
            PosCartItemModel line;
            line.item = record.item;
            line.category = record.category;
            line.unit = record.unit;
            if (record.item.taxGroupId && !record.item.taxGroupId->isEmpty())
                line.taxGroup = m_stores.taxGroups->getById(*record.item.taxGroupId);
            line.unitOptions = m_stores.units->getUnitsForStockAdjustment(record.item.unitConversationId,
                                                                                   *m_stores.conversions, record.item.unitId);
            line.primaryUnitId = record.item.unitId;
            // basePrice stays the price for the primary unit, while unitPrice follows edits and
            // unit changes. updateCartItemUnit computes from basePrice, so switching units back
            // and forth does not compound divisions.
            line.basePrice = record.item.sellingPrice;
            line.unitPrice = record.item.sellingPrice;
            line.quantity = 1;
            // A missing or empty tax type is stored as "inclusive", which makes the selling price
            // contain the tax.
            line.taxType = record.item.sellingPriceTaxType && !record.item.sellingPriceTaxType->isEmpty()
                ? *record.item.sellingPriceTaxType
                : QStringLiteral("inclusive");
            fresh = std::move(line);
        }
        const auto* now = std::get_if<PosLoaded>(&state());
        if (!now)
            co_return;
        PosLoaded next = *now;
        bool found = false;
        // A repeated add raises the quantity by 1, from 2.5 to 3.5 for example, and leaves the
        // line's unit, price and discount as they were.
        for (auto& l : next.cartItems)
            if (l.item.id == itemId) {
                l.quantity += 1;
                found = true;
                break;
            }
        if (!found && fresh)
            next.cartItems.push_back(*fresh);
        emitState(std::move(next));
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Add to cart error: ") + errorText(e));
    }
    co_return;
}

QCoro::Task<void> PosCubit::updateCartItemUnit(QString itemId, UnitModel unit)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    if (!current)
        co_return;
    const auto* line = current->lineOf(itemId);
    if (!line)
        co_return;
    try {
        // Starts from basePrice, not from the current unitPrice, so a price typed by hand is
        // replaced when the unit changes.
        double price = line->basePrice;
        // The rate says how many of the chosen unit make one primary unit: a base price of 120 and
        // a rate of 12 give 10. For the primary unit itself, a missing id, no conversion or a rate
        // of 0, the base price stands; the zero check also avoids a division by zero.
        if (line->primaryUnitId && unit.id && *line->primaryUnitId != *unit.id) {
            const auto conversions = m_stores.conversions->getConversationsForUnits(*line->primaryUnitId, *unit.id);
            if (!conversions.empty() && conversions.front().conversationRate != 0)
                price = line->basePrice / conversions.front().conversationRate;
        }
        const auto* now = std::get_if<PosLoaded>(&state());
        if (!now)
            co_return;
        PosLoaded next = *now;
        for (auto& l : next.cartItems)
            if (l.item.id == itemId) {
                l.unit = unit;
                l.unitPrice = price;
            }
        emitState(std::move(next));
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Update unit error: ") + errorText(e));
    }
    co_return;
}

void PosCubit::updateCartItemQuantity(const QString& itemId, double quantity)
{
    // NaN would pass the comparison below as "not removed", so non-finite values are ignored
    // first, without a message. Zero and negative quantities remove the line.
    if (!std::isfinite(quantity))
        return;
    if (quantity <= 0) {
        removeFromCart(itemId);
        return;
    }
    setCartItemQuantity(itemId, quantity);
}

// Returns whether the quantity was stored. Unlike updateCartItemQuantity it never removes the
// line, whatever finite number it is given.
bool PosCubit::setCartItemQuantity(const QString& itemId, double quantity)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    if (!current || !current->lineOf(itemId))
        return false;
    if (!std::isfinite(quantity)) {
        // The error is emitted for listeners to show, then the previous state follows at once, so
        // the cart survives the refusal. The copy has to be made before the first emit. Price and
        // discount refusals work the same way.
        const PosLoaded keep = *current;
        emitState(PosError{QStringLiteral("Enter a valid quantity")});
        emitState(keep);
        return false;
    }
    PosLoaded next = *current;
    for (auto& l : next.cartItems)
        if (l.item.id == itemId)
            l.quantity = quantity;
    emitState(std::move(next));
    return true;
}

bool PosCubit::updateCartItemPrice(const QString& itemId, double unitPrice)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    if (!current || !current->lineOf(itemId))
        return false;
    // A price of 0 is accepted, so a free item can stay on the bill.
    if (!usableAmount(unitPrice)) {
        const PosLoaded keep = *current;
        emitState(PosError{QStringLiteral("Price must be a number of 0 or more")});
        emitState(keep);
        return false;
    }
    // Only unitPrice changes. basePrice keeps the item's own price for later unit conversions.
    PosLoaded next = *current;
    for (auto& l : next.cartItems)
        if (l.item.id == itemId)
            l.unitPrice = unitPrice;
    emitState(std::move(next));
    return true;
}

bool PosCubit::updateCartItemDiscount(const QString& itemId, double discountAmount, double discountPercent)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    if (!current)
        return false;
    const auto* line = current->lineOf(itemId);
    if (!line)
        return false;
    // The first failing check decides the message, and finiteness comes first because comparisons
    // with NaN are false and would let it through. The amount is held against the gross as
    // entered, with 0.005 of slack for binary fractions: on a line of 99.99 a discount of 99.99
    // passes and 100 is refused.
    QString refusal;
    if (!usableAmount(discountAmount) || !usableAmount(discountPercent))
        refusal = QStringLiteral("Discount must be a number of 0 or more");
    else if (discountPercent > 100)
        refusal = QStringLiteral("Discount cannot be more than 100%");
    else if (discountAmount > 0 && discountAmount > line->gross() + 0.005)
        refusal = QStringLiteral("Discount cannot be more than the line amount");
    if (!refusal.isEmpty()) {
        const PosLoaded keep = *current;
        emitState(PosError{refusal});
        emitState(keep);
        return false;
    }
    // Both values are stored as given, and a fixed amount above 0 wins when the figures are
    // computed. Passing 0 for both takes the discount off.
    PosLoaded next = *current;
    for (auto& l : next.cartItems)
        if (l.item.id == itemId) {
            l.discountAmount = discountAmount;
            l.discountPercent = discountPercent;
        }
    emitState(std::move(next));
    return true;
}

void PosCubit::removeFromCart(const QString& itemId)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    // An unknown item emits nothing, so listeners are not woken for an unchanged cart. Removing
    // the last line leaves a PosLoaded with an empty cart.
    if (!current || !current->lineOf(itemId))
        return;
    PosLoaded next = *current;
    std::erase_if(next.cartItems, [&](const PosCartItemModel& l) { return l.item.id == itemId; });
    emitState(std::move(next));
}

void PosCubit::selectCustomer(const std::optional<PartyModel>& customer)
{
    const auto* current = std::get_if<PosLoaded>(&state());
    // None is ignored instead of clearing the selection, so the customer set by initialize(), the
    // walk-in one, stays until another is chosen.
    if (!current || !customer)
        return;
    PosLoaded next = *current;
    next.selectedCustomer = *customer;
    emitState(std::move(next));
}
