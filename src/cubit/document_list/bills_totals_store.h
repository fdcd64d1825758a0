#pragma once

#include "models/document_list_filters.h"
#include "repositories/document_list_totals.h"
#include "db/database_engine.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The summary cards' totals of the bills lists, worked out once for each filter beside the window
// (on a loan of the database that gives way to the window's own statements, so a page turn or a
// save never waits for them) and kept until a write to a table they are read from. A list shows
// its rows at once and its cards when their totals are there.
class BillsTotalsStore : public QObject {
    Q_OBJECT
public:
    // What the totals are of: the company, the side, and the filters they depend on (not the
    // page, nor the status that only the order lists have).
    struct Key {
        QString companyId;
        bool purchase = false;
        DocumentListFilters filters;

        Key() = default;
        Key(QString company, bool purchaseBills, const DocumentListFilters& f);
        bool operator==(const Key&) const = default;
    };

    explicit BillsTotalsStore(std::shared_ptr<AppDatabase> database, QObject* parent = nullptr);
    ~BillsTotalsStore() override;

    // The kept totals of `key`; none until they have been worked out, and after a write.
    std::optional<BillsTotals> kept(const Key& key) const;
    // The totals of `key`: the kept ones at once, else worked out beside the window (asked again
    // while a write or another loan is in the way). None when the read failed (logged).
    QCoro::Task<std::optional<BillsTotals>> totals(Key key);
    // How often totals were worked out (tests, the benchmark).
    int reads() const { return m_reads; }

signals:
    // A write changed the tables the totals are read from: every kept total is gone.
    void invalidated();

private:
    void forgetAll();

    std::shared_ptr<AppDatabase> m_db;
    db::WatchSubscription m_watch;
    std::vector<std::pair<Key, BillsTotals>> m_kept;
    std::vector<Key> m_reading; // being worked out now
    quint64 m_generation = 0;
    int m_reads = 0;
};
