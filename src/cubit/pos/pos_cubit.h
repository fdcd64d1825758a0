#pragma once

#include "cubit/cubit.h"
#include "cubit/pos/pos_session_sync.h"
#include "cubit/pos/pos_state.h"
#include "models/pos/pos_terminal_session_model.h"
#include "models/transaction_model.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AccountRepository;
class AccountRepositoryPosExtension;
class AppDatabase;
class CategoryRepository;
class DeviceInfoService;
class FinancialYearRepository;
class ItemRepositoryPosExtension;
class OrderNumberGenerator;
class PartyAddressRepository;
class PartyRepository;
class PdfDataConverter;
class PrintJobs;
class PartyRepositoryPosExtension;
class PdfCubit;
class PosTerminalSessionRepository;
class PrefixSettingsCubit;
class PrefixSettingsRepository;
class SaleCubit;
class SaleRepository;
class TaxGroupRepository;
class TerminalSessionService;
class TransactionRepository;
class UnitConversationRepository;
class UnitRepository;
struct SaleModel;

// Why the last scanBarcode answered false.
enum class PosScanFailure { none, notFound, severalItems, error };

// The state holder of one POS bill: the catalogue in pages of 20, the cart with its per-line unit,
// price, quantity and discount, the bill totals, the checkout as an ordinary sale bill (through
// SaleCubit::createSaleOrder, numbered in the POS series of the financial year, the session totals
// added in the same transaction) and the sending of terminal sessions. Every action needs the
// "pos" right; checkout and session changes need a connection. Publishes English texts only;
// never throws.
class PosCubit : public Cubit<PosState> {
public:
    // What the bill reads and writes through, and the holders it makes for one step.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<ItemRepositoryPosExtension> items;
        std::shared_ptr<CategoryRepository> categories;
        std::shared_ptr<TaxGroupRepository> taxGroups;
        std::shared_ptr<UnitRepository> units;
        std::shared_ptr<UnitConversationRepository> conversions;
        std::shared_ptr<PartyRepositoryPosExtension> posParties;
        std::shared_ptr<PartyRepository> parties;
        std::shared_ptr<PartyAddressRepository> partyAddresses;
        std::shared_ptr<TransactionRepository> transactions;
        std::shared_ptr<AccountRepositoryPosExtension> posAccounts;
        std::shared_ptr<AccountRepository> accounts;
        std::shared_ptr<FinancialYearRepository> financialYears;
        std::shared_ptr<PrefixSettingsRepository> prefixes;
        std::shared_ptr<OrderNumberGenerator> numbers;
        std::shared_ptr<SaleRepository> sales;
        std::shared_ptr<PosTerminalSessionRepository> sessionRows;
        std::shared_ptr<TerminalSessionService> sessions;
        std::shared_ptr<DeviceInfoService> device;
        std::shared_ptr<PosSessionSync> sessionSync;
        // The bill's printable data and the thermal receipt (null where the program registers none).
        std::shared_ptr<PdfDataConverter> pdfData;
        std::shared_ptr<PrintJobs> printJobs;
        // A new holder for one save of a bill, for the POS series, and for the A4 bill's PDF.
        std::function<std::unique_ptr<SaleCubit>()> saleSaver;
        std::function<std::unique_ptr<PrefixSettingsCubit>()> prefixMaker;
        std::function<std::unique_ptr<PdfCubit>()> pdfMaker;
    };
    explicit PosCubit(Stores stores, QObject* parent = nullptr);
    ~PosCubit() override;

    QCoro::Task<void> initialize(QString warehouseId);
    // The search waits for nothing: screens debounce typing themselves. An empty text clears it.
    QCoro::Task<void> searchProducts(QString warehouseId, QString text);
    // The next page; a call while one is loading does nothing (single-flight).
    QCoro::Task<void> loadMoreProducts(QString warehouseId);
    QCoro::Task<void> filterByCategory(QString warehouseId, std::optional<QString> categoryId);
    // True when the code named one item and it was added; else lastScanFailure() says why.
    QCoro::Task<bool> scanBarcode(QString code);
    PosScanFailure lastScanFailure() const { return m_lastScanFailure; }
    // The items that share the last scanned code (with PosScanFailure::severalItems).
    QStringList lastScanItemNames() const { return m_lastScanItemNames; }

    QCoro::Task<void> addToCart(ItemWithRelational item);
    QCoro::Task<void> updateCartItemUnit(QString itemId, UnitModel unit);
    // Immediate cart operations. Those taking an amount refuse a negative or unusable one with a
    // PosError (then the loaded state again) and answer false.
    void updateCartItemQuantity(const QString& itemId, double quantity);
    bool setCartItemQuantity(const QString& itemId, double quantity);
    bool updateCartItemPrice(const QString& itemId, double unitPrice);
    bool updateCartItemDiscount(const QString& itemId, double discountAmount, double discountPercent);
    void removeFromCart(const QString& itemId);
    void selectCustomer(const std::optional<PartyModel>& customer);

    // The checkout. With a terminal id, this device must hold the terminal's active session, else
    // nothing is written. Publishes PosPaymentProcessing, then PosPaymentSuccess (and a fresh bill)
    // or PosError followed by the loaded state from before (cart intact, nothing stored): a bill
    // the document store refused carries its refusal (a short batch, a missing account...), a
    // write that failed says "Payment failed: " and the cause. The bill's outcome is the save's
    // own (SaleCubit::saveNewSale), not another holder's state.
    QCoro::Task<void> processPayment(QString warehouseId, TransactionPaymentModel payment, bool isDownload, bool isPrint,
                                     std::optional<QString> terminalId);
    // Sends a session; the callback runs only when the server accepted it.
    QCoro::Task<SessionSyncResult> trySessionSync(PosTerminalSessionModel session, std::function<void()> onAccepted);
    // Closes the terminal's active session of this device with the counted cash and sends it.
    // Refused without the "pos" right, offline, for a negative or unusable amount, or without an
    // active session; the result's message then says why and nothing is written. The callback runs
    // once the server accepted the closing.
    struct CloseResult {
        bool closed = false;
        QString message;
        std::optional<PosTerminalSessionModel> session;
        SessionSyncResult sync;
    };
    QCoro::Task<CloseResult> closeSession(QString terminalId, double closingCash, std::optional<QString> notes,
                                          std::function<void()> onAccepted);

    // Reads the counter screen makes on the window's thread; each throws what the database throws.
    // The terminal's active session, if it has one.
    std::optional<PosTerminalSessionModel> activeSession(const QString& terminalId) const;
    // This device's newest active session, accepted by the server or not.
    std::optional<PosTerminalSessionModel> deviceSession() const;
    // The company's default bank account and its cash account.
    std::optional<AccountModel> defaultBank(const QString& companyId) const;
    std::optional<AccountModel> cashAccount(const QString& companyId) const;

    // The id of the last sale this holder saved.
    std::optional<QString> lastSaleId() const { return m_lastSaleId; }

    // Tests and tools: replaces the PDF holder used for the A4 bill.
    void setPdfCubitForTests(std::shared_ptr<PdfCubit> pdf);
    // Tests: runs just before each save of the bill is tried, with the bill as numbered for it
    // (another writer of the file can be made to take that number then).
    void setBeforeSaveForTests(std::function<void(const SaleModel&)> hook) { m_beforeSave = std::move(hook); }

private:
    QCoro::Task<void> resetAfterPayment(PosLoaded loaded, QString companyId, QString warehouseId);
    std::shared_ptr<PdfCubit> d_pdf();
    int bumpCatalogue();

    struct Impl;
    const Stores m_stores;
    std::unique_ptr<Impl> d;
    std::shared_ptr<PdfCubit> m_pdf;
    std::function<void(const SaleModel&)> m_beforeSave;
    PosScanFailure m_lastScanFailure = PosScanFailure::none;
    QStringList m_lastScanItemNames;
    std::optional<QString> m_lastSaleId;
    bool m_loadingMore = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
