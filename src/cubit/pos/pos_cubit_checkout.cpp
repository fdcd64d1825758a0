// The checkout of a POS bill and the closing and sending of terminal sessions.
#include "cubit/pos/pos_cubit.h"

#include "cubit/holder_support.h"
#include "cubit/pdf/pdf_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "db/app_database.h"
#include "platform/crash_point.h"
#include "repositories/account_repository_pos_extension.h"
#include "repositories/financial_year_repository.h"
#include "repositories/item_repository_pos_extension.h"
#include "repositories/party_repository_pos_extension.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/sale_repository.h"
#include "models/stored_codes.h"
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
#include <stdexcept>

using holder_support::errorText;

namespace {

const QString kNoInternet = QStringLiteral("No internet connection");
// Bounds how often one checkout takes a fresh number when the previous one was taken. If the fifth
// try also finds its number taken, the loop ends and that last refusal is what the user sees.
constexpr int kNumberAttempts = 5;

Logger& log()
{
    return loggerDavuveZaz();
}

// The label follows a year that starts on 1 April: 31 March 2025 gives start 2024 and "2024-25", 1
// April 2025 gives "2025-26". The second part is padded to two digits, so a start of 2099 gives
// "2099-00".
QString financialYearLabel(const QDate& today)
{
    const int start = today.month() >= 4 ? today.year() : today.year() - 1;
    return QStringLiteral("%1-%2").arg(start).arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

// Used for trouble after the bill is saved, which must not replace the published state. Without a
// current screen the text is dropped, so callers log the cause themselves where it matters.
void toastError(const QString& text)
{
    if (UiHost::instance().hasCurrentScreen())
        UiHost::instance().showError(text);
}

// The POS series of the company and financial year, made on its first use.
QCoro::Task<PrefixSettingsModel> posPrefix(std::shared_ptr<PrefixSettingsRepository> prefixes,
                                           std::function<std::unique_ptr<PrefixSettingsCubit>()> makeMaker, QString companyId,
                                           QString financialYearId, QString label)
{
    // The label is part of the series text, as in "POS/2025-26/", so the lookup below and the
    // creation after it must use this same string or a second series would be made.
    const QString prefix = QStringLiteral("POS/") + label + QLatin1Char('/');
    if (auto found = prefixes->getPrefixSettingsByTypeAndYear(companyId, financialYearId, prefix, DocumentKind::saleBill.seriesType()))
        co_return *found;
    // Held as a shared pointer in this coroutine's frame, so the maker outlives the wait for its
    // task even if the checkout's holder goes away meanwhile.
    std::shared_ptr<PrefixSettingsCubit> maker(makeMaker());
    auto add = maker->addPrefixSettings(prefix, DocumentKind::saleBill.seriesType());
    const auto id = co_await add;
    maker->close();
    // Both throws here end in the catch of processPayment, which shows them as "Payment failed: "
    // with the cart intact; no bill has been tried yet at this point.
    if (!id)
        throw std::runtime_error(("Failed to create POS prefix \"" + prefix + "\"").toStdString());
    auto made = prefixes->getPrefixSettingsById(*id);
    if (!made)
        throw std::runtime_error("POS prefix created but could not be read back");
    co_return *made;
}

// Why a cart cannot be checked out, or the empty text.
QString cartRefusal(const PosLoaded& loaded)
{
    // Stops at the first bad line, so the user is told about one item at a time, in cart order.
    for (const auto& l : loaded.cartItems) {
        // The isfinite test is needed besides the comparison: NaN <= 0 is false, so a NaN quantity
        // would otherwise pass and spoil each sum it enters.
        if (!std::isfinite(l.quantity) || l.quantity <= 0)
            return QStringLiteral("Quantity of %1 must be more than 0").arg(l.item.name);
        // A price of 0 passes, so free items can be sold; only negative and non-finite prices are
        // refused.
        if (!std::isfinite(l.unitPrice) || l.unitPrice < 0)
            return QStringLiteral("Price of %1 must be a number of 0 or more").arg(l.item.name);
        // Amount and percent are both checked, although only one of them may count for the line.
        // The percent range includes both ends, so 100 is accepted.
        if (!std::isfinite(l.discountAmount) || l.discountAmount < 0 || !std::isfinite(l.discountPercent) || l.discountPercent < 0
            || l.discountPercent > 100)
            return QStringLiteral("Discount of %1 is not valid").arg(l.item.name);
    }
    return {};
}

} // namespace

QCoro::Task<void> PosCubit::processPayment(QString warehouseId, TransactionPaymentModel payment, bool isDownload, bool isPrint,
                                           std::optional<QString> terminalId)
{
    // A copy of the shared flag lives in this coroutine's frame and stays readable after the
    // holder is gone. After a wait it must be tested before any member is touched or any state
    // published.
    auto alive = m_alive;
    // This pointer looks into the held state and is good only until that state is replaced. The
    // test also keeps a second tap out: while a bill is being processed the state is
    // PosPaymentProcessing, so another call returns here without saving anything.
    const auto* current = std::get_if<PosLoaded>(&state());
    if (!current)
        co_return;
    // Refused before it starts: the cart is shown again as it stands.
    auto refuseAsItStands = [this](const QString& message) {
        // The copy must be taken before PosError is published, because that replaces the loaded
        // state it is read from.
        PosLoaded kept = std::get<PosLoaded>(state());
        emitState(PosError{message});
        emitState(std::move(kept));
    };
    if (current->cartItems.empty()) {
        refuseAsItStands(QStringLiteral("Cart is empty"));
        co_return;
    }
    if (const QString why = cartRefusal(*current); !why.isEmpty()) {
        refuseAsItStands(why);
        co_return;
    }
    // An amount of 0 is accepted: the bill is then saved without a payment line and its whole
    // total stays as balance.
    if (!std::isfinite(payment.amount) || payment.amount < 0) {
        refuseAsItStands(QStringLiteral("Amount must be a number of 0 or more"));
        co_return;
    }
    // Only these two types are let through because the paid amount is later booked either as cash
    // or as upi; the bank type is the one counted as upi.
    if (payment.paymentType != PaymentLineType::cash && payment.paymentType != PaymentLineType::bank) {
        refuseAsItStands(QStringLiteral("Choose cash or UPI"));
        co_return;
    }
    // An empty id counts as no terminal: the session check is skipped, no session totals are added
    // and the bill is stored without a terminal.
    if (terminalId && terminalId->isEmpty())
        terminalId.reset();
    // The processing state takes the loaded one's place, which the checkout takes over (moved,
    // not copied): a refusal from here on shows it again.
    PosLoaded loaded;
    // Nothing is awaited between the check at the top and this step, so the held state is still
    // PosLoaded and std::get cannot throw.
    const bool published = emitChanged([&](PosState& held) {
        loaded = std::move(std::get<PosLoaded>(held));
        held = PosPaymentProcessing{QStringLiteral("Processing payment...")};
    });
    if (!published)
        loaded = *current; // closed: nothing is published, the held state stays
    // The state it pointed into has been replaced or emptied by the move, so from here on only the
    // local copy may be read.
    current = nullptr;
    // Publishes a copy of the loaded state and keeps the local one. It is usable only until that
    // local is moved into the reset at the end.
    auto refuse = [&](const QString& message) {
        emitState(PosError{message});
        emitState(loaded);
    };
    // The bill the document store refused: the refusal itself goes with the English text.
    auto refuseAsStored = [&](const WriteRefusal& refusal) {
        emitState(PosError{refusal.english(), refusal});
        emitState(loaded);
    };

    auto allowed = holder_permissions::allows(ModuleKey::pos);
    const bool may = co_await allowed;
    // The first wait is over, so the holder may be gone. In that case the coroutine ends silently,
    // since publishing would touch a destroyed object.
    if (!*alive)
        co_return;
    if (!may) {
        refuse(holder_permissions::refusedText());
        co_return;
    }
    if (!NetworkHelper::isOnline()) {
        refuse(kNoInternet);
        co_return;
    }
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId || companyId->isEmpty()) {
        refuse(QStringLiteral("Missing company"));
        co_return;
    }
    const auto userId = SessionManager::getUserId();
    if (!userId || userId->isEmpty()) {
        refuse(QStringLiteral("Missing user"));
        co_return;
    }
    // Declared outside the try block because the id and the two amounts are still needed after it,
    // for the log, the printing and the success state.
    QString saleId;
    double cash = 0;
    double upi = 0;
    // Each line's figures once: the bill's lines and sums are made of them.
    const std::vector<PosCartItemModel::Figures> figures = loaded.lineFigures();
    const auto cartSum = [&](double PosCartItemModel::Figures::*part) { return PosLoaded::cartSum(figures, part); };
    const double grandTotal = cartSum(&PosCartItemModel::Figures::total);
    // An exception from here to the end of the save loop becomes "Payment failed: " and the cause.
    // The early refusals inside publish their own text and return.
    try {
        const auto year = m_stores.financialYears->getCurrentFinancialYear();
        if (!year || !year->id) {
            refuse(QStringLiteral("No active financial year"));
            co_return;
        }
        // The bill counts in this device's open session of the terminal: without one nothing is written.
        QString deviceId;
        if (terminalId) {
            deviceId = m_stores.device->getDeviceId();
            const auto session = m_stores.sessionRows->getActiveSession(*terminalId);
            // The session is looked up by terminal, so it may belong to another device; the device
            // id has to match too. The same id is later passed to the totals update.
            if (!session || session->deviceId != deviceId) {
                refuse(QStringLiteral("There is no open session of this device on this terminal"));
                co_return;
            }
            // A session still waiting for the server may yet be refused there: no bill counts in it.
            if (!session->isSynced) {
                refuse(QStringLiteral("The server has not accepted this session yet"));
                co_return;
            }
        }
        auto prefixTask = posPrefix(m_stores.prefixes, m_stores.prefixMaker, *companyId, *year->id, financialYearLabel(QDate::currentDate()));
        const PrefixSettingsModel prefix = co_await prefixTask;
        if (!*alive)
            co_return;

        // What the customer pays is at most the bill; the rest is change given back.
        const double paid = std::min(amounts::roundTo(payment.amount, 2), grandTotal);
        // At most one of the two is above 0, as the payment type was limited to cash or bank
        // earlier.
        cash = payment.paymentType == PaymentLineType::cash ? paid : 0.0;
        upi = payment.paymentType == PaymentLineType::bank ? paid : 0.0;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        payment.amount = paid;
        payment.transactionId = QString();
        payment.paymentStatus = code(PaymentLineStatus::pending);
        // A date supplied by the caller is kept; otherwise the payment gets the very moment the
        // bill carries.
        if (!payment.paymentDate.isValid())
            payment.paymentDate = now;
        if (!payment.createdAt.isValid())
            payment.createdAt = now;

        // A single line with tax-exclusive prices makes the whole bill exclusive. Each line still
        // stores its own tax type, so a mixed cart keeps that detail.
        bool allInclusive = true;
        for (const PosCartItemModel& l : loaded.cartItems)
            allInclusive = allInclusive && l.pricesIncludeTax();
        // The bill's lines, made for each try of the save, which takes them over.
        auto billLines = [&] {
            std::vector<SaleItemModel> lines;
            lines.reserve(loaded.cartItems.size());
            for (std::size_t i = 0; i < loaded.cartItems.size(); ++i) {
                const PosCartItemModel& l = loaded.cartItems[i];
                const PosCartItemModel::Figures& f = figures[i];
                SaleItemModel s;
                s.productId = l.item.id;
                s.quantity = l.quantity;
                // The unit chosen in the cart wins, then the item's own unit, then an empty text
                // when neither has an id.
                s.unitId = l.unit && l.unit->id ? *l.unit->id : l.item.unitId.value_or(QString());
                s.pricePerUnit = l.unitPrice;
                s.priceTaxType = l.priceTaxType();
                // A fixed amount takes precedence over a percent: a line with amount 50 and
                // percent 10 is stored with percentage 0, and the discount actually given is in
                // totalDiscount.
                s.discountPercentage = l.discountAmount > 0 ? 0.0 : l.discountPercent;
                s.subTotal = f.subTotalWithoutTax;
                s.totalDiscount = f.discount;
                s.taxableAmount = f.taxable;
                s.taxGroupId = l.item.taxGroupId.value_or(QString());
                s.totalTax = f.tax;
                s.totalAmount = f.total;
                s.taxPercentage = l.taxRate();
                s.createdAt = now;
                s.updatedAt = now;
                lines.push_back(std::move(s));
            }
            return lines;
        };

        const auto& generator = m_stores.numbers;
        std::optional<WriteRefusal> refusal;
        bool saved = false;
        // Each pass uses a new number, bill id, saver and set of lines, as the previous ones were
        // handed over to a save that stored nothing.
        for (int attempt = 0; attempt < kNumberAttempts && !saved; ++attempt) {
            // In the series of the year read above, which the bill is stored in.
            const QString orderNo = generator->nextSaleNumber(*year->id, prefix.id, code(DocumentType::bill));

            SaleModel sale;
            sale.id = db::newUuidV4();
            sale.companyId = *companyId;
            sale.type = DocumentType::bill;
            sale.orderNo = orderNo;
            sale.orderDate = now;
            sale.customerId = loaded.selectedCustomer.id.value_or(QString());
            sale.warehouseId = warehouseId;
            sale.dueDate = now;
            sale.totalAmount = grandTotal;
            sale.totalTax = cartSum(&PosCartItemModel::Figures::tax);
            sale.totalDiscount = cartSum(&PosCartItemModel::Figures::discount);
            sale.totalAmountWithTax = grandTotal;
            sale.advanceAmount = paid;
            // Rounded because the difference of two doubles can be slightly off: 0.3 - 0.1 gives
            // 0.19999999999999998, which becomes 0.2.
            sale.balanceAmount = amounts::roundTo(grandTotal - paid, 2);
            sale.description = QStringLiteral("POS Sale");
            sale.financialYearId = *year->id;
            sale.prefixId = prefix.id;
            sale.status = DocumentStatus::active;
            sale.priceTaxType = code(allInclusive ? PriceTaxType::inclusive : PriceTaxType::exclusive);
            sale.createdBy = *userId;
            sale.createdAt = now;
            sale.updatedAt = now;
            sale.version = 1;
            sale.hasConflict = false;
            sale.isSynced = false;
            sale.isPosEntry = true;
            sale.terminalId = terminalId;

            std::shared_ptr<SaleCubit> saver(m_stores.saleSaver());
            if (terminalId) {
                const QString terminal = *terminalId;
                // Inside the bill's transaction: the session totals and the bill commit together.
                saver->setWithinSaveStep([sessions = m_stores.sessionRows, terminal, deviceId, cash, grandTotal, upi](const SaleModel&) {
                    sessions->updateSessionSalesForDevice(terminal, deviceId, cash, grandTotal, upi);
                });
            }
            std::vector<TransactionPaymentModel> payments;
            // A bill with nothing paid gets no payment line rather than one of 0.
            if (paid > 0)
                payments.push_back(payment);
            // Must run before the save is started, since the bill is moved into SaleWrite there.
            if (m_beforeSave)
                m_beforeSave(sale);
            // The save's own outcome, as the editor takes it: the id stored, a refusal of what the
            // bill asks (typed, with its message key), or the failure of the write (thrown on to
            // the catch below, nothing stored).
            QCoro::Task<QString> storing = saver->saveNewSale(SaleWrite{std::move(sale), billLines(), std::move(payments)});
            // Only a typed refusal is caught here and kept instead of published, because a taken
            // number is retried without the user noticing. Other exceptions pass on to the outer
            // catch and end the checkout.
            try {
                saleId = co_await std::move(storing);
                saved = true;
            } catch (const DocumentWriteRefused& e) {
                refusal = e.refusal();
            }
            saver->close();
            // If the holder went away during the save, the coroutine stops here; a bill already
            // stored stays stored, but nothing is published or printed for it.
            if (!*alive)
                co_return;
            // Another bill took the number meanwhile (another tab or device): take the next one.
            if (saved || refusal->key != "documentNumberTaken")
                break;
            log().warning(QStringLiteral("[POS] Number %1 was taken; taking the next").arg(orderNo));
        }
        // Here refusal is set for certain: the loop runs at least once, and a pass that neither
        // saves nor throws has stored one.
        if (!saved) {
            log().info(QStringLiteral("[POS] Bill refused: ") + refusal->english());
            refuseAsStored(*refusal);
            co_return;
        }
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Payment processing error: ") + errorText(e));
        // The flag is read through the local copy, as the exception may arrive after the holder is
        // gone; refuse publishes through the holder.
        if (*alive)
            refuse(QStringLiteral("Payment failed: ") + errorText(e));
        co_return;
    }
    m_lastSaleId = saleId;
    log().info(QStringLiteral("[POS] Sale bill created successfully with isPosEntry=true"));
    if (terminalId)
        log().info(QStringLiteral("[POS] Session sales updated: total=%1, cash=%2, upi=%3").arg(grandTotal).arg(cash).arg(upi));

    // The bill is saved: what follows never fails the checkout.
    if (isDownload || isPrint) {
        try {
            // The bill is read back because the local one was moved into the save, and the
            // printout should show what was stored.
            const auto stored = m_stores.sales->getById(saleId);
            if (!stored)
                throw std::runtime_error("the saved bill could not be read");
            if (!m_stores.pdfData || (isPrint && !isDownload && !m_stores.printJobs))
                throw std::runtime_error("printing is not set up");
            PdfDocumentData data = m_stores.pdfData->convertSaleOrderToPdfWithFetch(*stored, saleId);
            if (isDownload) {
                // The local shared pointer keeps the PDF holder alive over both waits; a holder
                // newly made by d_pdf has no other owner here.
                std::shared_ptr<PdfCubit> pdf = d_pdf();
                auto render = pdf->generateSaleOrderPdf(data, DocumentKind::saleBill, true);
                co_await render;
                // The PDF holder reports its outcome as a state, so success and failure are read
                // from there in addition to the catch below.
                if (const auto* made = std::get_if<PdfGenerated>(&pdf->state())) {
                    auto offer = pdf->downloadPdf(made->filePath);
                    co_await offer;
                    if (const auto* err = std::get_if<PdfError>(&pdf->state()))
                        toastError(QStringLiteral("Error printing PDF: ") + err->message);
                } else if (const auto* err = std::get_if<PdfError>(&pdf->state())) {
                    toastError(QStringLiteral("Error generating PDF: ") + err->message);
                }
            } else {
                auto print = m_stores.printJobs->printThermalReceipt(this, data, DocumentKind::saleBill);
                co_await print;
            }
        } catch (const std::exception& e) {
            log().error(QStringLiteral("Error printing sale order: ") + errorText(e));
            toastError(QStringLiteral("Error printing sale order: ") + errorText(e));
        }
        if (!*alive)
            co_return;
    }
    // Published before the reset, so listeners see the success first and the fresh bill after it.
    // The reset also relies on this state when it decides whether it may publish.
    emitState(PosPaymentSuccess{saleId});
    // The cart as it was is no longer needed here: the reset takes it over.
    auto reset = resetAfterPayment(std::move(loaded), *companyId, warehouseId);
    co_await reset;
}

// A replaced holder is shared between calls; otherwise each call makes a new one, which lives only
// as long as the caller keeps it.
std::shared_ptr<PdfCubit> PosCubit::d_pdf()
{
    if (m_pdf)
        return m_pdf;
    return std::shared_ptr<PdfCubit>(m_stores.pdfMaker());
}

QCoro::Task<void> PosCubit::resetAfterPayment(PosLoaded loaded, QString companyId, QString warehouseId)
{
    // A flag is needed because C++ does not allow co_await inside a catch handler; the fallback
    // therefore runs after it.
    bool failed = false;
    try {
        // Starts from the old state, so whatever is not reset below carries over to the next bill.
        PosLoaded fresh = std::move(loaded);
        fresh.cartItems.clear();
        fresh.selectedCustomer = m_stores.posParties->getOrCreateWalkingCustomer(companyId);
        fresh.selectedAccount = m_stores.posAccounts->getDefaultCashAccount(companyId);
        const auto& items = m_stores.items;
        constexpr int kPage = ItemRepositoryPosExtension::kPageSize;
        // Both filters must be absent: with a search or category set, the shown rows are only part
        // of the catalogue and cannot serve as its first page.
        if (!fresh.searchQuery && !fresh.selectedCategoryId) {
            // The whole catalogue was shown: a bill changes no item, only the stock of what it
            // sold, so its first page stays and only its quantities are read again.
            if (int(fresh.products.size()) > kPage)
                fresh.products.resize(kPage);
            std::vector<QString> ids;
            for (const auto& row : fresh.products)
                ids.push_back(row.item.item.id);
            const auto quantities = items->availableQuantities(warehouseId, ids);
            for (auto& row : fresh.products) {
                const auto q = quantities.find(row.item.item.id);
                // An item missing from the answer is shown with 0 rather than with its figure from
                // before the sale.
                row.availableQuantity = q == quantities.end() ? 0.0 : q->second;
            }
            fresh.currentPage = 0;
            fresh.hasMore = fresh.totalProductCount > int(fresh.products.size());
        } else {
            // Back to the whole catalogue: the cleared search and category are shown at once,
            // then its first page.
            fresh.searchQuery.reset();
            fresh.selectedCategoryId.reset();
            emitState(fresh);
            fresh.products = items->fetchItemsForPOS(companyId, 0, warehouseId);
            fresh.totalProductCount = items->getTotalItemsCountForPOS(companyId);
            fresh.currentPage = 0;
            // Division rounded up: with pages of 20, 45 items give (45 + 19) / 20 = 3 pages, and
            // 40 items give 2.
            fresh.totalPages = (fresh.totalProductCount + kPage - 1) / kPage;
            fresh.hasMore = fresh.totalProductCount > int(fresh.products.size());
        }
        // Taken only after the reads above have succeeded, so a failed reset leaves this step to
        // the fallback's path.
        fresh.catalogueGeneration = bumpCatalogue();
        // The filtered branch has already published PosLoaded, the other still stands at
        // PosPaymentSuccess. A different state was put there by someone else and is left alone.
        if (std::holds_alternative<PosLoaded>(state()) || std::holds_alternative<PosPaymentSuccess>(state()))
            emitState(std::move(fresh));
    } catch (const std::exception& e) {
        log().error(QStringLiteral("[POS] Reset after payment error: ") + errorText(e));
        failed = true;
    }
    if (failed) {
        // The bill is already saved, so a failed refresh is not shown as a payment error; the
        // screen is loaded from scratch instead.
        auto again = initialize(warehouseId);
        co_await again;
    }
}

QCoro::Task<SessionSyncResult> PosCubit::trySessionSync(PosTerminalSessionModel session, std::function<void()> onAccepted)
{
    auto alive = m_alive;
    auto send = m_stores.sessionSync->send(std::move(session));
    const SessionSyncResult result = co_await send;
    // The result is returned to the caller whatever the outcome; only the callback depends on
    // acceptance, on being given and on the holder still existing.
    if (result.outcome == SessionSyncOutcome::accepted && onAccepted && *alive)
        onAccepted();
    co_return result;
}

QCoro::Task<PosCubit::CloseResult> PosCubit::closeSession(QString terminalId, double closingCash, std::optional<QString> notes,
                                                          std::function<void()> onAccepted)
{
    auto alive = m_alive;
    // Kept for the length of the close: the holder may go while the checks are awaited.
    const auto sessions = m_stores.sessionRows;
    const auto device = m_stores.device;
    const auto database = m_stores.database;
    const auto sessionSync = m_stores.sessionSync;
    CloseResult result;
    QString rowId;
    // Awaited before anything is read or written, so a refusal leaves the session open and closed
    // at false.
    auto checked = pos_session_sync::tillRefusal(closingCash, QStringLiteral("Closing cash"));
    if (auto refusal = co_await checked) {
        result.message = *refusal;
        co_return result;
    }
    try {
        // Checked after the wait rather than before it, so the answer is current; nothing is
        // awaited between this check and the transaction below.
        const auto active = sessions->getActiveSession(terminalId);
        const QString deviceId = device->getDeviceId();
        if (!active || active->deviceId != deviceId) {
            result.message = QStringLiteral("There is no open session of this device on this terminal");
            co_return result;
        }
        // Notes of blanks only, such as "   ", are stored as no notes; other notes keep their text
        // untrimmed.
        if (notes && notes->trimmed().isEmpty())
            notes.reset();
        // The close and its queue row commit together: no kill can leave the session closed
        // here and open on the server.
        result.session = database->transaction([&] {
            PosTerminalSessionModel closed = sessions->closeSession(terminalId, closingCash, SessionManager::getUserId(), notes);
            rowId = sessionSync->stage(closed);
            return closed;
        });
        // Set once the transaction has returned, and not undone by a failed send: closed tells of
        // the local close, sync of the server's answer.
        result.closed = true;
        // Marks the moment when the close is committed but not yet sent; should the program end
        // here, the staged row is what still records that it has to be sent.
        crash_point::reach("pos-session-close-committed");
    } catch (const std::exception& e) {
        result.message = QStringLiteral("Failed to close session: ") + errorText(e);
        co_return result;
    }
    // Sends the session as closed in the transaction, using the local copy of the sync service, so
    // the send goes on even if the holder disappears.
    auto send = sessionSync->sendStaged(*result.session, rowId);
    result.sync = co_await send;
    if (result.sync.outcome == SessionSyncOutcome::accepted && onAccepted && *alive)
        onAccepted();
    co_return result;
}
