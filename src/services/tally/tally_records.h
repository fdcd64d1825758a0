#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records an accounting export gathers from the books, and the text forms every Tally file
// writer shares. Amounts are worked in whole paise (int64) so that what a voucher writes sums to
// exactly zero.
namespace tally {

struct TallyItem {
    QString name; // empty when the line's item is missing or deleted
    std::optional<QString> hsnCode;
    double quantity = 0;
    QString unit = QStringLiteral("Nos");
    double rate = 0;
    double discountPercent = 0;
    double taxPercent = 0;
    double taxableAmount = 0;
    double taxAmount = 0;
    double totalAmount = 0;
    std::optional<QString> taxGroupId;
};

struct TallyCharge {
    QString name; // trimmed, never blank
    double amount = 0;
};

struct TallyVoucher {
    QString voucherType; // "Sales", "Purchase", "Credit Note", "Debit Note"
    QDateTime date;
    QString partyName;
    QString voucherNumber;
    QString reference;
    QString narration;
    double grandTotal = 0;
    double totalAmount = 0;
    double totalTax = 0;
    double advanceAmount = 0;
    std::optional<QDateTime> paymentDate;
    std::vector<TallyCharge> charges;
    std::vector<TallyItem> items;
    bool isIntrastate = true;
    // The CGST, SGST and IGST the bill's stored lines and charges hold, in paise (what GSTR-1
    // reports); absent when the export did not read them.
    std::optional<std::int64_t> storedCgstP;
    std::optional<std::int64_t> storedSgstP;
    std::optional<std::int64_t> storedIgstP;
};

struct TallyExpense {
    QString voucherNumber;
    QDateTime date;
    QString ledgerName;
    QString title;
    double amount = 0;
};

// An amount paid on a sale or purchase bill, as its Receipt or Payment voucher needs it.
struct TallyBillPayment {
    bool receipt = true; // sale bill: Receipt; purchase bill: Payment
    QDateTime date;      // the payment date, else the bill date
    QString partyName;
    QString billReference; // the bill's reference name (its New Ref)
    QString voucherNumber; // the bill's number
    std::int64_t paise = 0;
};

// --- text forms -----------------------------------------------------------------------------
// Paise of round2(value): the value written with two decimals (exact rounding, a tie away from zero).
std::int64_t paiseOf(double value);
// "1234.50", "-7.00".
QString paiseText(std::int64_t paise);
// _amt: two decimals of the exact value.
QString amt(double value);
// round2: the value of amt read back.
double round2(double value);
// _qty: a whole number without decimals, else as amt.
QString qty(double value);
// _fmtTally: yyyyMMdd of the local date.
QString fmtTally(const QDateTime& when);
// _fmtTallyDatetime: "5-Apr-2024 at 00:00".
QString fmtTallyDatetime(const QDateTime& when);
// _fmtExcelDate: "5-Apr-2024".
QString fmtExcelDate(const QDateTime& when);
// _fyStart: the first day of the financial year holding `today`, as yyyyMMdd.
QString fyStart(const QDate& today);

// Text with every character XML 1.0 forbids removed (C0 controls but tab, LF and CR; U+FFFE,
// U+FFFF; lone surrogates).
QString xmlAllowed(const QString& text);
// Element text: xmlAllowed, then "&", "<", ">" and the double quote as entities, CR as "&#13;"
// (a parser would turn a raw CR into LF).
QString xmlText(const QString& text);
// Attribute value: as xmlText, with tab, LF and CR as character references (a parser turns raw
// ones into blanks).
QString xmlAttr(const QString& text);

// --- the same forms as UTF-8 bytes appended to a buffer, for the file writers -----------------
// QString::toUtf8 of `text` (a lone surrogate becomes '?').
void appendUtf8(std::string& out, const QString& text);
// toUtf8 of xmlText(text) and of xmlAttr(text), in one pass.
void appendXmlText(std::string& out, const QString& text);
void appendXmlAttr(std::string& out, const QString& text);
void appendPaise(std::string& out, std::int64_t paise);
void appendAmt(std::string& out, double value);
void appendQty(std::string& out, double value);
void appendTallyDate(std::string& out, const QDateTime& when);

// --- postings ---------------------------------------------------------------------------------
// The party side of a voucher type: debit for "Sales" and "Debit Note".
bool partyIsDebit(const QString& voucherType);
bool isSaleSide(const QString& voucherType); // "Sales" and "Credit Note"
QString accountLedger(const QString& voucherType); // "Sales Account" or "Purchase Account"

// The bill reference name of a voucher: its number when not blank, else its date as yyyyMMdd.
QString billReference(const TallyVoucher& v);

struct PostedLine {
    QString ledger;
    std::int64_t paise = 0; // the value as a sale writes it; the other sides negate it
};
struct PostedItem {
    const TallyItem* item = nullptr;
    std::int64_t paise = 0;
};

// The texts of one inventory entry, in buffers a file writer reuses from line to line: the unit
// (escaped as the writer's format needs), the signed amount, " <quantity> <unit>" and
// "<rate>/<unit>".
struct InventoryTexts {
    std::string unit, amount, quantity, rate;
    void fill(const TallyItem& item, std::int64_t paise, void (*appendText)(std::string&, const QString&));
};

// One invoice voucher's entries. The party takes `grand`; every other entry stands on the other
// side with its value. The taxes are the parts the bill's lines and charges store, as GSTR-1 adds
// them (a bill saved by an older build may store a total tax a paisa off its lines' parts; the
// parts win); the stored tax halved (or whole as IGST) only when the parts were not read. Lines without an item name get no entry and their value goes to
// "Additional Charges", so party = taxes + charges + additional + items, to the paisa.
struct InvoicePosting {
    bool partyDebit = true;
    std::int64_t grand = 0;
    std::vector<PostedLine> taxes;   // "CGST" and "SGST", or "IGST"; zero parts left out
    std::vector<PostedLine> charges; // named charges of at least 0.01, then "Additional Charges"
    std::vector<PostedItem> items;   // named lines
    std::int64_t rest = 0;           // what "Additional Charges" takes (0: no such entry)
    bool hasTax(const char* ledger) const;
};
InvoicePosting postInvoice(const TallyVoucher& v);

// The Receipt or Payment voucher of the amount paid on a bill; none for returns and unpaid bills.
std::optional<TallyBillPayment> billPayment(const TallyVoucher& v);

} // namespace tally
