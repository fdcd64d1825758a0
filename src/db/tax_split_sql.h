#pragma once

#include <QString>

#include <optional>

// How the reports read the GST split stored on a document line: the text column `tax_rate` of
// `sale_items` and `purchase_items`, {"igst":{"rate":18.0,"amount":18.0},...} with the parts
// "igst", "sgst", "cgst" and "other" (a cess), or "{}" for a line without rates.
//
// The SQL builders return expression text to put into a report's own statement; they hold no
// values, so every value of a statement stays bound. `part` is one of the four keys; any other key
// throws std::invalid_argument (a programming error, never user input). The C++ twins read one
// text the same way, for rows read one by one; SQL and C++ give the same figures to the paisa.
//
// A split is readable when it is a JSON object whose parts' "rate" and "amount" are numbers (or
// missing; a part that is not an object counts as missing), and it carries the line's tax: some
// part's amount is not 0, or the line has no tax (a line without tax is readable whatever its
// text: there is nothing to split). An unreadable split is replaced by the fallback: the line's
// tax to IGST when the receiver's billing state differs from the company's, else halved into CGST
// and SGST exactly as gst_split::halves halves the tax rounded to the paisa.
//
// Two ways to read a line in SQL. Straight from the line table: pass its alias (`l` reads
// `l.tax_rate`, `l.total_tax`, `l.tax_percentage`); every builder reads the text again. Through a
// subquery that SQLite may not flatten (end it with LIMIT -1 OFFSET 0) selecting lineColumns("l"):
// pass Selected{"x"} (the subquery's alias) and each line's text is read once.
//
// Cost: each text SQLite's JSON functions read costs an allocation, which the cipher's memory
// security makes dear (some microseconds a line). Reports over many lines read the texts as they
// are and resolve them with the C++ twins, parsing each distinct text once (a month of a busy
// shop has a few hundred distinct texts over a hundred thousand lines).
namespace tax_split_sql {

// The alias of a subquery that selected lineColumns().
struct Selected {
    QString alias;
};

// The columns a subquery selects for each line of `lineAlias` (split_tax, split_percentage,
// split_ok and the stored parts), to be read through Selected.
QString lineColumns(const QString& lineAlias);

// 1 when the line's stored split is readable (above), else 0.
QString readable(const QString& lineAlias);
QString readable(const Selected& line);
// The stored amount of `part`; 0 when the part is missing or the split is unreadable.
QString partAmount(const QString& lineAlias, const QString& part);
QString partAmount(const Selected& line, const QString& part);
// The stored rate of `part`; 0 when the part is missing or the split is unreadable.
QString partRate(const QString& lineAlias, const QString& part);
QString partRate(const Selected& line, const QString& part);
// The line's GST rate: the igst + cgst + sgst rates of a readable split (the cess left out), else
// the line's `tax_percentage` (0 when null).
QString lineRate(const QString& lineAlias);
QString lineRate(const Selected& line);
// What a report shows for `part` of the line: the stored amount when the split is readable, else
// the fallback share of the line's total_tax.
QString amount(const QString& lineAlias, const QString& part, const QString& interStateSql);
QString amount(const Selected& line, const QString& part, const QString& interStateSql);

// 1 when the receiver's billing state and the company's (SQL expressions giving state ids) are
// both known and differ, else 0.
QString interState(const QString& receiverStateSql, const QString& companyStateSql);
// The fallback share of `part` in `taxSql` (any SQL amount: a line's total_tax, a charge's
// tax_amount) for a supply that is inter-state when `interStateSql` is true: IGST takes the whole
// tax, else CGST and SGST take its halves; "other" is 0. Rupees, to the paisa.
QString fallbackAmount(const QString& taxSql, const QString& part, const QString& interStateSql);
// Whole paise of an SQL amount, rounded half away from zero (an integer, for exact sums).
QString paise(const QString& amountSql);

// --- C++ twins -------------------------------------------------------------------------------
struct Component {
    double rate = 0.0;
    double amount = 0.0;
    bool operator==(const Component&) const = default;
};

// The parts of one stored text as read; none when it is not a JSON object of parts with numeric
// (or missing) rates and amounts. Missing parts are 0.
struct Split {
    Component igst;
    Component sgst;
    Component cgst;
    Component other;
    bool operator==(const Split&) const = default;
};
std::optional<Split> parse(const QString& text);

// What a line shows, after the fallback.
struct LineTax {
    bool readable = true; // false: the fallback was used
    double rate = 0.0;    // as lineRate
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double cess = 0.0; // the "other" part
    bool operator==(const LineTax&) const = default;
};
// The split of a line whose stored text is `text` (none: NULL), whose tax is `lineTax` and whose
// `tax_percentage` is `taxPercentage`, with the fallback as above.
LineTax resolve(const std::optional<QString>& text, double lineTax, double taxPercentage, bool interState);
// The same from a text already parsed (none: NULL or unreadable), for lines that share texts.
LineTax resolveParsed(const std::optional<Split>& split, double lineTax, double taxPercentage, bool interState);
// The fallback split of `tax` (a line's or a charge's), as fallbackAmount; `readable` is false.
LineTax fallback(double tax, bool interState);
// Whole paise, rounded half away from zero.
qint64 paiseOf(double amount);
// As interState: both state ids known (after trimming) and different.
bool isInterState(const std::optional<QString>& receiverState, const std::optional<QString>& companyState);

} // namespace tax_split_sql
