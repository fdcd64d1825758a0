#pragma once

#include "cubit/cubit.h"
#include "cubit/document/document_holder_stores.h"
#include "cubit/document/document_write_outcome.h"
#include "cubit/document/document_write_steps.h"
#include "db/database_engine.h"
#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/batch_model.h"
#include "models/item_model.h"
#include "models/party_model.h"
#include "models/stock_transaction_model.h"
#include "models/transaction_model.h"
#include "services/documents/document_ledger.h"
#include "services/documents/document_stock.h"
#include "services/documents/document_sync.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// Batch picks per line id: the batches a sale line draws from (or a purchase bill's line arrives
// in), each with its quantity in the line's unit.
using BatchSelections = std::map<QString, std::vector<BatchModel>>;

// What every document change wrote that the document's body carries beside its header, lines,
// ledger transaction, charges and batch rows (which each side holds in its own shape): the stock
// movements, the payment lines and their account entries, the links to earlier payments, the
// party as the change left it and the per-warehouse stock changes.
struct DocumentBodyParts {
    std::vector<StockTransactionModel> movements;
    std::vector<TransactionPaymentModel> payments;
    std::vector<AccountTransactionModel> entries;
    OrderedJson linked = OrderedJson::array();
    std::optional<PartyModel> party;
    OrderedJson warehouseUpdates = OrderedJson::array();
};

// The shared half of the sale and purchase document holders: the store of the side, the item
// cache of the saves, the outcome states of a write, the lines made ready for storing and the
// amounts paid and open, and the paged list of the side's documents with its refresh. `Side`
// names the side's types and the few steps that differ only in which table or field they touch:
//   States (the side's DocumentStates), Model, Line, Repository, LineRepository (the table of the
//   lines), ListItem, ListFilter; store and lineStore (the members of DocumentStores that hold the
//   side's headers and lines); watchRecent (the store's deferred watch of the newest rows), rowId(row),
//   paymentsOf (the payment lines' query by document), logPage(page, rows, count), Log (the log
//   texts of failed reads), clearsItemsOnClose; storedLines (the query of a document's lines),
//   movementsOf (the stock step that drafts the lines' movements), softDeletePayments,
//   softDeleteLedger and softDeleteLines (the soft deletions by document),
//   ledgerOf (the ledger transaction's query by document);
//   sale (true on the sale side), logTag ("[Sale]"), module ("sale"), typeNotFound (the failure text),
//   notFound(id) (the failure text of an edit of nothing), own(line or charge, documentId).
// DocumentSideBase (document_side.h) gives a side those that follow from whether it sells or buys.
template <typename Side>
class DocumentCubit : public Cubit<typename Side::States::State> {
public:
    using Model = typename Side::Model;
    using Line = typename Side::Line;
    using Repository = typename Side::Repository;
    using ListItem = typename Side::ListItem;
    using ListFilter = typename Side::ListFilter;
    using ListLoaded = typename Side::States::ListLoaded;

    ~DocumentCubit() override { *m_alive = false; }

    std::optional<ItemModel> getCachedItem(const QString& itemId) { return m_items.get(itemId); }
    int itemCacheSize() const { return m_items.size(); }
    void clearItemCache() { m_items.clear(); }
    // The id of the document the last successful create or update wrote.
    std::optional<QString> lastSavedId() const { return m_lastSavedId; }

    // Stops the list refresh (and, on a side that asks for it, empties the item cache); later
    // states are not published.
    void close();
    // With this on, a change of the watched rows re-reads the page on screen (with all its
    // filters) instead of merging the newest rows in front: for lists that show one page at a time.
    void setReplaceShownPageOnChange(bool on) { m_replaceShownPage = on; }

    // The stored document, its lines, its payment lines (internal links left out) and the links of
    // its ledger transaction as the editor shows them (none when the document or its transaction
    // does not exist); none with Failure published when the read fails.
    std::optional<Model> documentById(const QString& id);
    std::optional<std::vector<Line>> documentLines(const QString& id);
    std::optional<std::vector<TransactionPaymentModel>> documentPayments(const QString& id);
    std::optional<OrderedJson> documentLinks(const QString& id);

    // The lines as they are stored: the tax rates of their group, an id for a new line, the
    // document's id and the times.
    std::vector<Line> prepareLines(std::vector<Line> lines, const QDateTime& now, const QString& documentId) const;
    // "totalPaidAmount" and "balanceAmt" (total with tax less payments and links, in paise; not
    // clamped).
    std::map<QString, double> calculateAmounts(const OrderedJson& linkedPaymentData, const std::vector<TransactionPaymentModel>& payments,
                                               const Model& document) const;

protected:
    DocumentCubit(typename Side::States::State initial, DocumentHolderStores stores, QObject* parent);

    using Cubit<typename Side::States::State>::emitState;

    // The bodies a write staged in its transaction, sent after the commit.
    struct Written {
        std::vector<StagedRecord> sends;
    };
    // Sends the bodies after those handed over before them and ends once they were sent.
    QCoro::Task<void> finishWrite(std::shared_ptr<Written> written);
    // Publishes the failure with the exception's text and logs it.
    void fail(const QString& logText, const std::exception& e);
    // Refuses (DocumentWriteRefused) lines of which none names an item.
    static void refuseWithoutItemLine(const std::vector<Line>& lines);
    // Publishes Success at once and hands the bodies over to be sent after it
    // (document_sync::sendAfterCommit): the caller does not wait for the server.
    QCoro::Task<void> finishAndSucceed(std::shared_ptr<Written> written);
    // A write for a caller that awaits its outcome: `first` (when given) and `write` (synchronous;
    // it answers the id of the document it wrote) in one transaction, then the records `first`
    // staged and the bodies `write` staged are handed over to be sent after the caller has the id,
    // in that order. Publishes nothing; returns the id, or throws DocumentWriteRefused (what the
    // write refuses, with its message key) or the failure of either step, and nothing stays stored.
    QCoro::Task<QString> store(FirstWrites first, std::function<QString(Written&)> write);
    // A write for a caller that listens to the holder: Loading, `write`, then Success with the
    // sends handed over to follow it, or Failure with the text of the refusal (in the language in
    // effect) or of the failure (logged after `failLog`).
    QCoro::Task<void> runWrite(QString failLog, std::function<QString(Written&)> write);
    // Runs the deletion of the document stored under `id`: `body` writes it in one transaction
    // (with the save's stock and ledger steps; the bodies it stages go to `written`), then the
    // bodies are sent and the list shown is loaded again. Returns the stored version; none when
    // nothing is stored under the id (after `onMissing`) or the deletion failed (Failure
    // published, logged after `failLog`).
    using RemoveBody = std::function<void(const Model& stored, const QDateTime& now, DocumentStock& stock, DocumentLedger& ledger,
                                          Written& written)>;
    QCoro::Task<std::optional<Model>> runDelete(QString id, QString failLog, QString doneLog, std::function<QCoro::Task<void>()> onMissing,
                                                RemoveBody body);
    // Gives a converted source its open `status` back (a new version); its account entries follow
    // its ledger transaction again, with the ledger type of `ledgerKind` (none: it has no ledger).
    void reopenSource(Model& source, DocumentStatus status, std::optional<DocumentType> ledgerKind, DocumentLedger& ledger,
                      const std::optional<QString>& narration, const QDateTime& now);
    // Soft-deletes the document's payment lines, ledger transaction and lines.
    void softDeleteRows(const QString& id, const QDateTime& now) const;
    // A new document's id (the given one, else a new one), the time of the save and the session's
    // user; throws without a user.
    struct Opening {
        QString id;
        QDateTime now;
        QString userId;
    };
    static Opening openNew(const std::optional<QString>& givenId);

    // The ledger type of the document's kind; throws when the store has none (its books lack it).
    TransactionTypeModel transactionTypeOf(DocumentType documentType);
    // The user of the session, the edited document's id, the time of the save and the stored
    // version; throws without a user or an id, and `Side::notFound(id)` when nothing is stored
    // under the id.
    struct EditStart {
        QString userId;
        QString documentId;
        QDateTime now;
        Model stored;
    };
    EditStart startEdit(const Model& edited, const char* missingIdText);
    // The charges, each naming the document.
    static std::vector<AdditionalChargeModel> chargesFor(const std::vector<AdditionalChargeModel>& charges, const QString& documentId);
    // Writes a new document's header and lines.
    void insertNew(const Model& header, const std::vector<Line>& prepared);
    // The money of a save: the ledger type of its kind, the links to earlier payments and what is
    // left open. A document with a ledger (`ledgered`) needs its type (a failure without one) and
    // links that fit (refused otherwise).
    struct Money {
        std::optional<TransactionTypeModel> type;
        std::vector<LinkRequest> links;
        double balance = 0.0;
    };
    Money moneyOf(const Model& header, bool ledgered, const std::vector<TransactionPaymentModel>& payments,
                  const OrderedJson& linkedPaymentData);
    // What a save writes, made ready before its transaction: the lines as stored, their stock
    // movements and the money (refused as moneyOf refuses).
    struct Draft {
        std::vector<Line> lines;
        std::vector<StockTransactionModel> movements;
        Money money;
    };
    // `lines` are taken over: a new document's save hands its own over instead of a copy.
    Draft draftOf(const Model& header, std::vector<Line> lines, const QDateTime& now, bool ledgered,
                  const std::vector<TransactionPaymentModel>& payments, const OrderedJson& linkedPaymentData, DocumentStock& stock);
    // The ledger step of a new document's save (party `partyId`); an edit names what its stored
    // version had.
    static document_write::LedgerSave ledgerSave(const Model& header, const QString& partyId, const Money& money, const QString& userId,
                                                 const std::vector<TransactionPaymentModel>& payments, const std::vector<Line>& lines);

    // What removing a document takes first: its header and lines marked deleted (with the items
    // they name) and its stock movements given back.
    struct Removal {
        Model deleted;
        std::vector<Line> lines;
        std::vector<QString> itemIds;
        std::vector<StockTransactionModel> movements;
    };
    Removal startRemoval(const Model& stored, DocumentStock& stock, const QDateTime& now) const;
    // Removes the stored document's own rows, in its transaction: its header (under `header`),
    // lines and stock movements into `parts`, `undoPicks` run to give its batch picks back, its
    // ledger taken away from `partyId` (the bodies of its cheques staged), its payment lines,
    // ledger transaction and lines soft-deleted. The returned removal keeps the header and the
    // item ids; its lines and movements are moved into `parts`, not copied.
    template <typename Parts, typename UndoPicks>
    Removal removeInto(Parts& parts, Model Parts::*header, const Model& stored, const QString& partyId, const QDateTime& now,
                       DocumentStock& stock, DocumentLedger& ledger, Written& written, UndoPicks undoPicks) const;
    // Ends the removal: the header soft-deleted and, for a bill or a return, the stock per
    // warehouse of its items into `parts`.
    template <typename Parts>
    void finishRemoval(Parts& parts, const Removal& removal, const Model& stored, const QDateTime& now, DocumentStock& stock);
    // Takes the ledger of the removed document away (when it has one) and stages the bodies of
    // its cheques.
    std::optional<document_write::LedgerRemoval> removeLedgerOf(DocumentLedger& ledger, const Model& stored, const QString& partyId,
                                                                const QDateTime& now, std::vector<StagedRecord>& sends) const;

    // A new document's header: its id and times, totals in paise.
    static Model stampNew(Model header, const QString& id, const QDateTime& createdAt, const QDateTime& now);
    // An edited document's header over the stored one: its creation time, the next version.
    static Model stampEdited(Model header, const Model& stored, const QDateTime& now);
    // Stores the edited lines over the stored ones; the stored lines missing from them are
    // soft-deleted. Returns what the body carries: the written lines, then the removed ones.
    std::vector<Line> writeLinesOver(const std::vector<Line>& prepared, const QString& documentId, const QDateTime& now) const;

    // Loads `page` of the list (appended to the rows shown when asked); the first page watches the
    // newest rows of the filter from then on.
    QCoro::Task<void> loadList(int page, int pageSize, std::optional<QString> searchText, std::optional<qint64> status, DocumentType type,
                               bool appendToExisting, std::optional<QString> companyFilter, std::optional<QDateTime> fromDate,
                               std::optional<QDateTime> toDate, std::optional<QString> warehouseFilter);
    // Loads the first page of the list shown again with its search, status and type.
    QCoro::Task<void> reloadList();

    // The side's table of lines.
    typename Side::LineRepository& lineStore() const { return *(m_stores.documents.*Side::lineStore); }
    // Runs `body` as one write of the file (document_write::inOneTransaction).
    template <typename F>
    void inOneTransaction(F&& body) const
    {
        document_write::inOneTransaction(*m_stores.documents.database, std::forward<F>(body));
    }

    const DocumentHolderStores m_stores;
    // The side's table of headers (one of m_stores).
    const std::shared_ptr<Repository> m_store;
    ItemCache m_items;
    std::optional<QString> m_lastSavedId;
    // False once the holder is gone: a write whose hand-off to the server outlives its editor
    // touches nothing of it afterwards.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    void subscribeAutoRefresh(const ListFilter& filter, int pageSize);
    // Puts the newest rows (`asked` of them were asked for) in front of the shown ones (a shown row
    // is replaced in place).
    void mergeRecent(const std::vector<ListItem>& recent, int asked);
    void rereadShownPage();

    db::WatchSubscription m_subscription;
    // Reads the newest rows of the watched filter; run once the pause after a change ends, not at
    // every commit (a save or deletion does not wait for the list it changed).
    std::function<std::vector<ListItem>(int count)> m_readRecent;
    int m_recentLimit = 0; // a page: the fewest of the newest rows m_readRecent is asked for
    QTimer m_debounce;
    bool m_changed = false;
    bool m_replaceShownPage = false;
    std::optional<ListFilter> m_shownFilter;
    // The shown filter's count was read after the last change the watch told of: a page turn of
    // the same filter reads its page alone.
    bool m_countFresh = false;
    int m_shownPage = 0;
    int m_shownPageSize = 15;
};
