#pragma once

#include "cubit/party/party_state.h"
#include "cubit/watch_handle.h"
#include "models/party_model.h"
#include "screens/parties/party_filter_modal.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PartyCubit;
class QObject;
class QScrollBar;

// What the customer (1) or supplier (2) list does the same in the desktop and the phone layout:
// its party holder, search, filter and paging, the company's receivable and payable figures, the
// right to add, the export, and its texts. The faces only build and fill their widgets.
class PartyListCore {
public:
    // The figures of the list's kind: what its customers owe the company, or what it owes its
    // suppliers (with the balances that run the other way).
    struct Figures {
        double toReceive = 0.0;
        double toPay = 0.0;
        double net() const { return toReceive - toPay; }
    };
    // What the holder's state asks the face to show.
    enum class Shown { failure, updateFailure, loading, list, other };

    // Creates the list's own party holder; the face calls start() once it listens to it.
    explicit PartyListCore(qint64 partyType);
    // Closes the holder.
    ~PartyListCore();
    PartyListCore(const PartyListCore&) = delete;
    PartyListCore& operator=(const PartyListCore&) = delete;

    qint64 type() const { return m_type; }
    const std::shared_ptr<PartyCubit>& holder() const { return m_cubit; }
    // Loads the first page of the list's kind.
    void start();

    QString searchHint() const;
    QString addHint() const;
    QString emptyTitle() const;
    QString emptyHint() const;
    // Whether the signed-in user may add parties of this kind (the add button is shown).
    bool mayCreate() const;
    // Asks the right to add parties of `type` again where adding starts: true when granted and
    // `context` is still open; a refusal is shown while it is.
    static QCoro::Task<bool> mayAdd(QObject* context, qint64 type);

    // The holder's state as the face shows it; `error` takes a failure's text.
    Shown shown(QString* error) const;
    const PartyLoaded* loaded() const;
    // The party of the loaded list to show as selected: the one selected before when the list
    // still has it, else the first.
    std::optional<PartyModel> keptSelection(const std::optional<PartyModel>& current) const;

    void search(const QString& text);
    // The list scrolled (or grew): the next page is asked for near its end.
    void scrolled(const QScrollBar* bar);
    const PartyFilterResult& filter() const { return m_filter; }
    // Takes a chosen filter; true when it cleared the search, which the face's search box then
    // shows empty (without searching again).
    bool applyFilter(const PartyFilterResult& result);

    // Tells `onFigures` the figures of the parties of the list's kind now and after every change.
    void watchFigures(std::function<void(const Figures&)> onFigures);

    // The whole list of the holder's type, filters and search (up to 10000 parties) as a PDF,
    // workbook or CSV ("pdf", "excel", "csv"); outcomes are told in toasts.
    static QCoro::Task<void> exportParties(QObject* owner, std::shared_ptr<PartyCubit> cubit, QString groupName, QString kind);
    QCoro::Task<void> exportList(QObject* owner, QString kind) const;

    // The kinds of the party tabs the signed-in user may see, customers first.
    static std::vector<qint64> allowedTypes();
    // The tab a party page opens on: suppliers from their menu entry (14) when both are shown.
    static int startTab(std::optional<int> menuIndex, std::size_t tabCount);
    // The desktop menu entry of a tab's parties: "Customers" or "Suppliers".
    static int menuIndexOf(qint64 type);
    // "Customers (12)".
    static QString tabLabel(qint64 type, qint64 count);

private:
    qint64 m_type;
    std::shared_ptr<PartyCubit> m_cubit;
    PartyFilterResult m_filter;
    WatchHandle m_figuresWatch;
};
