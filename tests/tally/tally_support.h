/*
 * Turns in-memory vouchers and expenses into Tally XML and JSON and reads exported files back into
 * plain values that tests can compare. Books is the shared input; the voucher helpers write it to
 * a string sink as invoices, then payments on bills, then expenses, while masterXml first gathers
 * the same records into master sets. On the way back readVouchers collects the entries and bill
 * allocations of an XML text, and paise turns amount texts into integers so that sums are exact.
 * Workbooks are read by a Python script, whose JSON sheetRows searches by sheet name.
 */
#pragma once

#include "services/tally/tally_excel.h"
#include "services/tally/tally_json.h"
#include "services/tally/tally_masters.h"
#include "services/tally/tally_xml.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

// Building and reading back the Tally files of in-memory records.
namespace tally_support {

using namespace tally;

inline QDateTime at(int y, int m, int d, int h = 11) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

// A negative total means "not given" and becomes taxable plus tax: 100 and 18 give 118. Quantity
// and rate are stored as passed and not checked against the taxable amount.
inline TallyItem line(const QString& name, double qty, double rate, double taxable, double tax, double total = -1, QString unit = QStringLiteral("Nos"))
{
    TallyItem i{.name = name, .quantity = qty, .unit = std::move(unit), .rate = rate, .taxableAmount = taxable, .taxAmount = tax,
                .totalAmount = total < 0 ? taxable + tax : total};
    return i;
}

// The total amount is summed from the lines, but the grand total and the tax are taken as given,
// so the caller passes figures that agree: lines of 100 and 50 with a tax of 27 go with a grand
// total of 177.
inline TallyVoucher voucher(const QString& type, const QString& party, const QString& number, double grand, double tax,
                            std::vector<TallyItem> items, bool intra = true, double paid = 0)
{
    TallyVoucher v{.voucherType = type, .date = at(2026, 4, 5), .partyName = party, .voucherNumber = number, .grandTotal = grand,
                   .totalTax = tax};
    // Summed before items is moved into the voucher, since the parameter can't be relied on after
    // that.
    double amount = 0;
    for (const auto& i : items)
        amount += i.taxableAmount;
    v.totalAmount = amount;
    v.items = std::move(items);
    v.isIntrastate = intra;
    v.advanceAmount = paid;
    return v;
}

struct Books {
    std::vector<TallyVoucher> vouchers;
    std::vector<TallyExpense> expenses;
    QString company = QStringLiteral("Shree Traders");
};

inline MasterSets mastersOf(const Books& b)
{
    MasterSets m;
    for (const auto& v : b.vouchers)
        m.addVoucher(v);
    for (const auto& e : b.expenses)
        m.addExpense(e);
    return m;
}

// Calls the voucher_xml functions directly, so the order is kept here: head first, tail last, both
// with the same company name.
inline QString voucherXml(const Books& b)
{
    StringSink sink;
    XmlLines out(sink);
    voucher_xml::head(out, b.company);
    for (const auto& v : b.vouchers)
        voucher_xml::invoice(out, v);
    // A second pass keeps the payments behind all invoices. A voucher for which billPayment
    // returns nothing adds no entry.
    for (const auto& v : b.vouchers)
        if (const auto p = billPayment(v))
            voucher_xml::billPayment(out, *p);
    for (const auto& e : b.expenses)
        voucher_xml::expense(out, e);
    voucher_xml::tail(out, b.company);
    return QString::fromStdString(sink.text);
}

// The date is a parameter with a fixed default, so the text does not depend on the day the tests
// run.
inline QString masterXml(const Books& b, QDate today = QDate(2026, 6, 1))
{
    StringSink sink;
    writeMasterXml(sink, mastersOf(b), b.company, today);
    return QString::fromStdString(sink.text);
}

// The books through a voucher writer: the invoices, then the payments made on the bills, then the
// expenses, and the writer finished.
template <typename Writer>
void writeVouchers(Writer& w, const Books& b)
{
    for (const auto& v : b.vouchers)
        w.invoice(v);
    for (const auto& v : b.vouchers)
        if (const auto p = billPayment(v))
            w.billPayment(*p);
    for (const auto& e : b.expenses)
        w.expense(e);
    w.finish();
}

inline std::string voucherJson(const Books& b)
{
    StringSink sink;
    VoucherJsonWriter w(sink, b.company);
    writeVouchers(w, b);
    return sink.text;
}

// One ledger or inventory amount of a voucher as read back.
struct ReadEntry {
    QString ledger; // LEDGERNAME, or the STOCKITEMNAME of an inventory entry
    QString amount;
    // The ISDEEMEDPOSITIVE text as found, not turned into a bool.
    QString deemed;
    bool inventory = false;
};
struct ReadVoucher {
    QString type;
    QMap<QString, QString> fields; // direct children of VOUCHER with text
    std::vector<ReadEntry> entries;
    // NAME and BILLTYPE of the bill allocations in file order; the two lists match by index when
    // each allocation has both.
    QStringList billNames;
    QStringList billTypes;
};

// Parses an XML file strictly (QXmlStreamReader refuses anything XML 1.0 forbids) and returns the
// vouchers; `error` gets the parser's complaint.
inline std::vector<ReadVoucher> readVouchers(const QString& text, QString* error = nullptr)
{
    std::vector<ReadVoucher> out;
    QXmlStreamReader r(text);
    // The open elements from the root down to the current one, so that a text can be sorted by its
    // element and that element's parent.
    QStringList path;
    ReadEntry entry;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            path << name;
            if (name == QLatin1String("VOUCHER")) {
                // Pushed at the start tag, so out.back() is the voucher being read until the next
                // one begins.
                out.push_back({});
                out.back().type = r.attributes().value(QStringLiteral("VCHTYPE")).toString();
            }
            if (name == QLatin1String("LEDGERENTRIES.LIST") || name == QLatin1String("ALLINVENTORYENTRIES.LIST"))
                entry = ReadEntry{{}, {}, {}, name == QLatin1String("ALLINVENTORYENTRIES.LIST")};
        } else if (r.isEndElement()) {
            const QString name = path.takeLast();
            if (name == QLatin1String("LEDGERENTRIES.LIST") || name == QLatin1String("ALLINVENTORYENTRIES.LIST"))
                out.back().entries.push_back(entry);
        } else if (r.isCharacters() && !path.isEmpty() && !out.empty()) {
            const QString name = path.last();
            const QString parent = path.size() >= 2 ? path[path.size() - 2] : QString();
            const QString t = r.text().toString();
            // Text is appended because the reader may deliver one element's text in several
            // pieces.
            if (parent == QLatin1String("VOUCHER"))
                out.back().fields[name] += t;
            else if (parent == QLatin1String("LEDGERENTRIES.LIST") || parent == QLatin1String("ALLINVENTORYENTRIES.LIST")) {
                // Only direct children of the entry count. An AMOUNT inside BILLALLOCATIONS.LIST
                // has another parent and is not added to the entry's own amount.
                if (name == QLatin1String("LEDGERNAME") || name == QLatin1String("STOCKITEMNAME"))
                    entry.ledger += t;
                else if (name == QLatin1String("AMOUNT"))
                    entry.amount += t;
                else if (name == QLatin1String("ISDEEMEDPOSITIVE"))
                    entry.deemed += t;
            } else if (parent == QLatin1String("BILLALLOCATIONS.LIST")) {
                if (name == QLatin1String("NAME"))
                    out.back().billNames << t;
                else if (name == QLatin1String("BILLTYPE"))
                    out.back().billTypes << t;
            }
        }
    }
    // A parse error also ends the loop, and the vouchers read up to then are still returned, so a
    // caller who needs a well-formed file has to look at error.
    if (error)
        *error = r.hasError() ? r.errorString() : QString();
    return out;
}

// Paise of an amount text ("-1180.00"); throws on anything else.
inline qint64 paise(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // Two places after the dot are demanded because they are added as paise: "5.5" would otherwise
    // count as 5 * 100 + 5 = 505.
    if (parts.size() != 2 || parts[1].size() != 2)
        throw std::runtime_error("not an amount: " + text.toStdString());
    // The sign is taken from the text because the whole part of "-0.50" is 0 and carries none: 0 *
    // 100 + 50 = 50, negated to -50.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qint64 whole = parts[0].mid(negative ? 1 : 0).toLongLong();
    const qint64 cents = whole * 100 + parts[1].toLongLong();
    return negative ? -cents : cents;
}

inline QJsonObject readWorkbook(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVANE_SOURCE_DIR "/tests/tally/read_workbook.py"), file});
    // waitForFinished is false when the script can't start or runs longer than two minutes; the
    // exit code has a meaning only after it has ended.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw std::runtime_error("reader failed: " + p.readAllStandardError().toStdString());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// An unknown sheet throws instead of giving an empty array, so a misspelt name can't pass for a
// sheet without rows.
inline QJsonArray sheetRows(const QJsonObject& book, const QString& sheet)
{
    for (const QJsonValue& s : book.value(QStringLiteral("sheets")).toArray())
        if (s.toObject().value(QStringLiteral("name")).toString() == sheet)
            return s.toObject().value(QStringLiteral("rows")).toArray();
    throw std::runtime_error("no sheet " + sheet.toStdString());
}

} // namespace tally_support
