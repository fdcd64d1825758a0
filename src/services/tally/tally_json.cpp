/*
 * Builds Tally vouchers and masters as JSON text by hand, and can parse that text back into
 * ordered_json values. JsonText handles punctuation and indentation, and the functions ending in
 * Text use it to lay out one voucher or the list of static variables. VoucherJsonWriter sets these
 * pieces into one document and passes them to a ByteSink voucher by voucher, each being complete
 * in m_text before it is sent. Its constructor already writes the opening of the document, so
 * finish() has to follow the last voucher to close it.
 */
#include "services/tally/tally_json.h"

#include "utils/bounded_json.h"

#include <stdexcept>

namespace tally {

using nlohmann::ordered_json;

namespace {

// Appends a JSON string literal of UTF-8 `text` as the JSON library writes it without forcing
// ASCII: the quote, the backslash and the C0 controls escaped (\b \t \n \f \r, else \u00xx),
// every other byte as it is.
void appendQuotedUtf8(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        // Cast first, because char may be signed: UTF-8 bytes from 0x80 up would then be negative,
        // fail the comparison with 0x20 and be escaped like control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != '"' && c != '\\') {
            out.push_back(ch);
            continue;
        }
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\t': out.append("\\t"); break;
        case '\n': out.append("\\n"); break;
        case '\f': out.append("\\f"); break;
        case '\r': out.append("\\r"); break;
        default:
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    out.push_back('"');
}

// JSON text in the form of the library's dump with two blanks a level, written from the
// outermost value at `depth` levels in: "{}" and "[]" when empty, else one member a line.
class JsonText {
public:
    // `depth` affects line breaks only. The outermost bracket is written wherever `out` ends, so
    // the caller has to put any indentation in front of it.
    JsonText(std::string& out, int depth)
        : m_out(out)
        , m_depth(depth)
    {
    }
    void beginObject()
    {
        m_out.push_back('{');
        push();
    }
    void endObject() { pop('}'); }
    void beginArray()
    {
        m_out.push_back('[');
        push();
    }
    void endArray() { pop(']'); }
    // The next member's key; its value follows.
    JsonText& key(std::string_view name)
    {
        separate();
        appendQuotedUtf8(m_out, name);
        m_out.append(": ");
        return *this;
    }
    // The next element of an array; its value follows.
    JsonText& element()
    {
        separate();
        return *this;
    }
    void value(std::string_view utf8) { appendQuotedUtf8(m_out, utf8); }
    // Needed beside the string_view overload: without it a literal would be written as true, since
    // the built-in conversion from pointer to bool wins over one that goes through a class.
    void value(const char* utf8) { appendQuotedUtf8(m_out, utf8); }
    void value(const QString& text)
    {
        m_scratch.clear();
        appendUtf8(m_scratch, text);
        appendQuotedUtf8(m_out, m_scratch);
    }
    void value(bool b) { m_out.append(b ? "true" : "false"); }
    void value(int n) { m_out.append(std::to_string(n)); }
    template <typename T>
    void field(std::string_view name, const T& v)
    {
        key(name);
        value(v);
    }

private:
    void push()
    {
        ++m_open;
        m_empty[m_open] = true;
    }
    void pop(char bracket)
    {
        // An empty container closes right after its opening bracket. Otherwise the bracket stands
        // one level above the members: with m_depth 2 and one open object, members are indented by
        // 6 blanks and the closing brace by 4.
        if (!m_empty[m_open]) {
            m_out.push_back('\n');
            indent(m_depth + m_open - 1);
        }
        --m_open;
        m_out.push_back(bracket);
    }
    // Runs before a key or an array element, not before the value after a key. The first member
    // gets a line break alone, later ones a comma as well. A container has to be open.
    void separate()
    {
        m_out.append(m_empty[m_open] ? "\n" : ",\n");
        m_empty[m_open] = false;
        indent(m_depth + m_open);
    }
    void indent(int level) { m_out.append(std::size_t(level) * 2, ' '); }

    std::string& m_out;
    int m_depth;
    int m_open = 0;
    // Indexed by m_open. Slot 0 stands for the state outside all containers, which leaves room for
    // 15 nested ones. The vouchers reach five, for example with the object inside batchallocations
    // of an inventory entry.
    bool m_empty[16] = {};
    std::string m_scratch;
};

void metadata(JsonText& j, const char* vchtype, bool invoice)
{
    j.key("metadata").beginObject();
    j.field("type", "Voucher");
    j.field("vchtype", vchtype);
    j.field("action", "Create");
    j.field("objview", invoice ? "Invoice Voucher View" : "Accounting Voucher View");
    j.endObject();
}

void amountField(JsonText& j, std::int64_t paise)
{
    std::string amount;
    appendPaise(amount, paise);
    j.field("amount", std::string_view(amount));
}

// `written` is the signed amount as it goes into the file, where debits are negative: a debit of
// 500 paise is passed as true with -500. Neither value is derived from the other here, so the
// caller has to set both.
template <typename Name>
void entry(JsonText& j, const Name& ledger, bool debit, std::int64_t written)
{
    j.element().beginObject();
    j.field("ledgername", ledger);
    j.field("isdeemedpositive", debit);
    j.field("islastdeemedpositive", debit);
    amountField(j, written);
    j.endObject();
}

void partyEntry(JsonText& j, const QString& ledger, bool debit, std::int64_t written, const QString& bill, const char* billType)
{
    j.element().beginObject();
    j.field("ledgername", ledger);
    j.field("isdeemedpositive", debit);
    j.field("islastdeemedpositive", debit);
    j.field("ispartyledger", true);
    amountField(j, written);
    // One bill allocation repeats the whole amount, sign included, so the entry is allotted in
    // full to a single bill.
    j.key("billallocations").beginArray();
    j.element().beginObject();
    j.field("name", bill);
    j.field("billtype", billType);
    amountField(j, written);
    j.endObject();
    j.endArray();
    j.endObject();
}

std::string tallyDateText(const QDateTime& when)
{
    std::string out;
    appendTallyDate(out, when);
    return out;
}

void invoiceText(std::string& out, int depth, const TallyVoucher& v)
{
    const InvoicePosting p = postInvoice(v);
    std::string type;
    appendUtf8(type, v.voucherType);
    JsonText j(out, depth);
    j.beginObject();
    metadata(j, type.c_str(), true);
    j.field("date", std::string_view(tallyDateText(v.date)));
    j.field("vouchertypename", std::string_view(type));
    j.field("partyname", v.partyName);
    j.field("partyledgername", v.partyName);
    j.field("vouchernumber", v.voucherNumber);
    if (!v.reference.isEmpty())
        j.field("reference", v.reference);
    if (!v.narration.isEmpty())
        j.field("narration", v.narration);
    j.field("persistedview", "Invoice Voucher View");
    j.field("isinvoice", true);
    // Debits are written as negative amounts. With partyDebit true, a total of 11800 paise goes to
    // the party as -11800, while an item of 10000 and a tax of 1800 stay positive, so the entries
    // add up to zero. With it false, the signs and the deemed-positive flags all turn round.
    const int sign = p.partyDebit ? 1 : -1;
    const bool deemed = !p.partyDebit;
    std::string ledger;
    InventoryTexts texts;
    appendUtf8(ledger, accountLedger(v.voucherType));
    j.key("allinventoryentries").beginArray();
    for (const PostedItem& line : p.items) {
        const TallyItem& item = *line.item;
        // Filled anew for each item. The same strings then serve the item, its batch and its
        // accounting allocation, so the three amounts cannot differ.
        texts.fill(item, sign * line.paise, appendUtf8);
        j.element().beginObject();
        j.field("stockitemname", item.name);
        j.field("isdeemedpositive", deemed);
        j.field("islastdeemedpositive", deemed);
        j.field("rate", std::string_view(texts.rate));
        j.field("amount", std::string_view(texts.amount));
        j.field("actualqty", std::string_view(texts.quantity));
        j.field("billedqty", std::string_view(texts.quantity));
        j.key("batchallocations").beginArray();
        j.element().beginObject();
        j.field("godownname", "Main Location");
        j.field("batchname", "Primary Batch");
        j.field("destinationgodownname", "Main Location");
        j.field("amount", std::string_view(texts.amount));
        j.field("actualqty", std::string_view(texts.quantity));
        j.field("billedqty", std::string_view(texts.quantity));
        j.endObject();
        j.endArray();
        j.key("accountingallocations").beginArray();
        j.element().beginObject();
        j.field("ledgername", std::string_view(ledger));
        j.field("isdeemedpositive", deemed);
        j.field("islastdeemedpositive", deemed);
        j.field("amount", std::string_view(texts.amount));
        j.endObject();
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.key("ledgerentries").beginArray();
    partyEntry(j, v.partyName, p.partyDebit, p.partyDebit ? -p.grand : p.grand, billReference(v), "New Ref");
    for (const auto* list : {&p.taxes, &p.charges})
        for (const PostedLine& line : *list)
            entry(j, line.ledger, !p.partyDebit, sign * line.paise);
    j.endArray();
    j.endObject();
}

void billPaymentText(std::string& out, int depth, const TallyBillPayment& b)
{
    const char* kind = b.receipt ? "Receipt" : "Payment";
    JsonText j(out, depth);
    j.beginObject();
    metadata(j, kind, false);
    j.field("date", std::string_view(tallyDateText(b.date)));
    j.field("vouchertypename", kind);
    j.field("vouchernumber", b.voucherNumber);
    j.field("persistedview", "Accounting Voucher View");
    j.field("isinvoice", false);
    j.key("ledgerentries").beginArray();
    // For a receipt of 500 paise, Cash is a debit with -500 and the party a credit with 500; a
    // payment swaps flags and signs. The party entry settles an existing bill, hence "Agst Ref",
    // where an invoice opens one with "New Ref".
    entry(j, "Cash", b.receipt, b.receipt ? -b.paise : b.paise);
    partyEntry(j, b.partyName, !b.receipt, b.receipt ? b.paise : -b.paise, b.billReference, "Agst Ref");
    j.endArray();
    j.endObject();
}

void expenseText(std::string& out, int depth, const TallyExpense& e)
{
    const std::int64_t a = paiseOf(e.amount);
    JsonText j(out, depth);
    j.beginObject();
    metadata(j, "Payment", false);
    j.field("date", std::string_view(tallyDateText(e.date)));
    j.field("vouchertypename", "Payment");
    j.field("vouchernumber", e.voucherNumber);
    // QString(...) makes the sum a real QString even where Qt's string builder is switched on, so
    // that value() gets a type it has an overload for. A title "Tea" under the ledger "Office"
    // gives "Tea (Office)".
    j.field("narration", QString(e.title + QStringLiteral(" (") + e.ledgerName + QLatin1Char(')')));
    j.field("persistedview", "Accounting Voucher View");
    j.field("isinvoice", false);
    j.key("ledgerentries").beginArray();
    entry(j, e.ledgerName, true, -a);
    entry(j, "Cash", false, a);
    j.endArray();
    j.endObject();
}

void staticVariablesText(std::string& out, int depth, const char* format, const QString& company)
{
    JsonText j(out, depth);
    j.beginArray();
    j.element().beginObject();
    j.field("name", format);
    j.field("value", "jsonex");
    j.endObject();
    j.element().beginObject();
    j.field("name", "svCurrentCompany");
    j.field("value", company);
    j.endObject();
    j.endArray();
}

// Parses finished text instead of building the value a second way, so the object functions show
// what the file writer produces. Text that the parser refuses raises an exception and gives no
// partial value.
ordered_json readBack(const std::string& text)
{
    auto value = bounded_json::parse(text);
    if (!value)
        throw std::runtime_error("the Tally JSON text does not read back");
    return std::move(*value);
}

template <typename F>
ordered_json objectOf(F&& write)
{
    std::string text;
    write(text);
    return readBack(text);
}

} // namespace

std::string dumpJson(const ordered_json& value)
{
    // The `replace` handler turns bytes that are not valid UTF-8 into U+FFFD, where the default
    // handler would throw.
    return value.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

ordered_json VoucherJsonWriter::staticVariables(const char* format, const QString& company)
{
    return objectOf([&](std::string& t) { staticVariablesText(t, 0, format, company); });
}

ordered_json VoucherJsonWriter::invoiceObject(const TallyVoucher& v)
{
    return objectOf([&](std::string& t) { invoiceText(t, 0, v); });
}

ordered_json VoucherJsonWriter::billPaymentObject(const TallyBillPayment& b)
{
    return objectOf([&](std::string& t) { billPaymentText(t, 0, b); });
}

ordered_json VoucherJsonWriter::expenseObject(const TallyExpense& e)
{
    return objectOf([&](std::string& t) { expenseText(t, 0, e); });
}

VoucherJsonWriter::VoucherJsonWriter(ByteSink& sink, const QString& company)
    : m_sink(sink)
{
    std::string head = "{\n  \"static_variables\": ";
    staticVariablesText(head, 1, "svVchImportFormat", company);
    // The list is not opened yet, because its form depends on what follows: next() writes "[" with
    // the first voucher, and finish() writes "[]" if there was none.
    head += ",\n  \"tallymessage\": ";
    m_sink.write(head);
}

// Starts the next element of the list, at two levels in.
void VoucherJsonWriter::next()
{
    m_text.clear();
    // The four blanks are the indentation of level 2, which JsonText leaves to its caller; they go
    // with the depth of 2 that the voucher methods pass on.
    m_text += m_count == 0 ? "[\n    " : ",\n    ";
}

void VoucherJsonWriter::done()
{
    // The count goes up here and not in next(), which reads it to choose between "[" and a comma.
    // If making the text throws, nothing of that voucher has reached the sink, and the following
    // one still gets the right separator.
    m_sink.write(m_text);
    ++m_count;
}

void VoucherJsonWriter::invoice(const TallyVoucher& v)
{
    next();
    invoiceText(m_text, 2, v);
    done();
}

void VoucherJsonWriter::billPayment(const TallyBillPayment& p)
{
    next();
    billPaymentText(m_text, 2, p);
    done();
}

void VoucherJsonWriter::expense(const TallyExpense& e)
{
    next();
    expenseText(m_text, 2, e);
    done();
}

void VoucherJsonWriter::finish()
{
    m_sink.write(m_count == 0 ? "[]\n}" : "\n  ]\n}");
}

void writeMasterJson(ByteSink& sink, const MasterSets& masters, const QString& company)
{
    std::string text = "{\n  \"static_variables\": ";
    staticVariablesText(text, 1, "svMstImportFormat", company);
    // The bracket can be written at once, unlike in the voucher list: the godown is put without
    // any condition, so this list cannot be empty.
    text += ",\n  \"tallymessage\": [";
    sink.write(text);
    bool first = true;
    // Each object at two levels in, written when made.
    const auto put = [&](auto&& write) {
        text.assign(first ? "\n    " : ",\n    ");
        first = false;
        JsonText j(text, 2);
        write(j);
        sink.write(text);
    };
    const auto meta = [](JsonText& j, const char* type, const auto& name) {
        j.key("metadata").beginObject();
        j.field("type", type);
        j.field("action", "create");
        j.field("name", name);
        j.endObject();
    };
    const std::string_view primary = "\x04 Primary";
    for (const QString& unit : masters.units())
        put([&](JsonText& j) {
            j.beginObject();
            meta(j, "Unit", unit);
            j.field("name", unit);
            j.field("issimpleunit", true);
            j.field("decimalplaces", 2);
            j.endObject();
        });
    put([&](JsonText& j) {
        j.beginObject();
        meta(j, "Godown", "Main Location");
        j.field("name", "Main Location");
        j.field("parent", primary);
        j.endObject();
    });
    for (const MasterSets::Ledger& l : masters.ledgers())
        put([&](JsonText& j) {
            j.beginObject();
            meta(j, "Ledger", l.name);
            j.field("name", l.name);
            j.field("parent", l.group);
            // Bill-wise tracking is switched on for parties alone, which matches the
            // billallocations in their voucher entries, and only account ledgers affect stock. Tax
            // ledgers carry their duty head and, like the `other` kind, no isbillwiseon member.
            switch (l.kind) {
            case MasterSets::Ledger::Kind::party:
                j.field("isbillwiseon", true);
                j.field("affectsstock", false);
                break;
            case MasterSets::Ledger::Kind::account:
                j.field("affectsstock", true);
                j.field("isbillwiseon", false);
                break;
            case MasterSets::Ledger::Kind::tax:
                j.field("taxtype", "GST");
                j.field("gstdutyhead", l.dutyHead);
                j.field("affectsstock", false);
                break;
            case MasterSets::Ledger::Kind::other: j.field("affectsstock", false); break;
            }
            j.endObject();
        });
    for (const MasterSets::StockItem& item : masters.stockItems())
        put([&](JsonText& j) {
            j.beginObject();
            // Written out instead of calling meta(), because the metadata of a stock item has a
            // reservedname and no action.
            j.key("metadata").beginObject();
            j.field("type", "Stock Item");
            j.field("name", item.name);
            j.field("reservedname", "");
            j.endObject();
            j.field("name", item.name);
            j.field("parent", primary);
            j.field("gstapplicable", "\x04 Applicable");
            j.field("gsttypeofsupply", "Goods");
            j.field("costing method", "Avg. Cost");
            j.field("valuation method", "Avg. Price");
            j.field("base units", item.unit);
            j.endObject();
        });
    sink.write("\n  ]\n}");
}

ordered_json masterJson(const MasterSets& masters, const QString& company)
{
    StringSink sink;
    writeMasterJson(sink, masters, company);
    return readBack(sink.text);
}

} // namespace tally
