#include "services/tally/tally_json.h"

#include <charconv>
#include <cmath>

namespace tally {

using nlohmann::ordered_json;

namespace {

std::string s(const QString& text)
{
    const QByteArray b = text.toUtf8();
    return std::string(b.constData(), std::size_t(b.size()));
}

ordered_json metadata(const char* vchtype, bool invoice)
{
    ordered_json m;
    m["type"] = "Voucher";
    m["vchtype"] = vchtype;
    m["action"] = "Create";
    m["objview"] = invoice ? "Invoice Voucher View" : "Accounting Voucher View";
    return m;
}

ordered_json entry(const QString& ledger, bool debit, std::int64_t written)
{
    ordered_json e;
    e["ledgername"] = s(ledger);
    e["isdeemedpositive"] = debit;
    e["islastdeemedpositive"] = debit;
    e["amount"] = s(paiseText(written));
    return e;
}

ordered_json partyEntry(const QString& ledger, bool debit, std::int64_t written, const QString& bill, const char* billType)
{
    ordered_json e;
    e["ledgername"] = s(ledger);
    e["isdeemedpositive"] = debit;
    e["islastdeemedpositive"] = debit;
    e["ispartyledger"] = true;
    e["amount"] = s(paiseText(written));
    ordered_json allocation;
    allocation["name"] = s(bill);
    allocation["billtype"] = billType;
    allocation["amount"] = s(paiseText(written));
    e["billallocations"] = ordered_json::array({allocation});
    return e;
}

} // namespace

std::string dumpJson(const ordered_json& value)
{
    return value.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

ordered_json VoucherJsonWriter::staticVariables(const char* format, const QString& company)
{
    ordered_json list = ordered_json::array();
    list.push_back(ordered_json{{"name", format}, {"value", "jsonex"}});
    list.push_back(ordered_json{{"name", "svCurrentCompany"}, {"value", s(company)}});
    return list;
}

VoucherJsonWriter::VoucherJsonWriter(ByteSink& sink, const QString& company)
    : m_sink(sink)
{
    std::string head = "{\n  \"static_variables\": ";
    std::string vars = dumpJson(staticVariables("svVchImportFormat", company));
    // Shift every line after the first by one level.
    for (std::size_t at = vars.find('\n'); at != std::string::npos; at = vars.find('\n', at + 3))
        vars.insert(at + 1, "  ");
    head += vars;
    head += ",\n  \"tallymessage\": ";
    m_sink.write(head);
}

void VoucherJsonWriter::put(const ordered_json& object)
{
    if (!m_serializer)
        m_serializer = std::make_unique<nlohmann::detail::serializer<ordered_json>>(nlohmann::detail::output_adapter<char, std::string>(m_text), ' ',
                                                                                     ordered_json::error_handler_t::replace);
    m_text.clear();
    m_text += m_count == 0 ? "[\n    " : ",\n    ";
    // Two blanks a level, non-ASCII as it is, starting two levels in (the list inside the frame).
    m_serializer->dump(object, true, false, 2, 4);
    m_sink.write(m_text);
    ++m_count;
}

void VoucherJsonWriter::finish()
{
    m_sink.write(m_count == 0 ? "[]\n}" : "\n  ]\n}");
}

namespace {

// `text` as UTF-8 into `out`, reusing its room; ASCII is copied as it is.
void assignUtf8(std::string& out, const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    out.resize(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] >= 0x80) {
            const QByteArray b = text.toUtf8();
            out.assign(b.constData(), std::size_t(b.size()));
            return;
        }
        out[std::size_t(i)] = char(u[i]);
    }
}

// paiseText(paise) as bytes into `out`.
void assignPaise(std::string& out, std::int64_t paise)
{
    const std::uint64_t a = paise < 0 ? std::uint64_t(0) - std::uint64_t(paise) : std::uint64_t(paise);
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, a / 100).ptr;
    out.clear();
    if (paise < 0)
        out.push_back('-');
    out.append(digits, end);
    out.push_back('.');
    out.push_back(char('0' + int(a % 100) / 10));
    out.push_back(char('0' + int(a % 100) % 10));
}

// qty(value) as bytes appended to `out`; whole numbers without the text round trip.
void appendQty(std::string& out, double value, std::string& scratch)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        char digits[32];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, qint64(value)).ptr);
        return;
    }
    assignUtf8(scratch, qty(value));
    out += scratch;
}

std::string& textOf(ordered_json::object_t& o, std::size_t position)
{
    return (o.begin() + std::ptrdiff_t(position))->second.get_ref<std::string&>();
}

// One inventory entry with every key in its place and blank values.
const ordered_json& inventoryShape()
{
    static const ordered_json shape = [] {
        ordered_json e;
        e["stockitemname"] = "";
        e["isdeemedpositive"] = false;
        e["islastdeemedpositive"] = false;
        e["rate"] = "";
        e["amount"] = "";
        e["actualqty"] = "";
        e["billedqty"] = "";
        ordered_json batch;
        batch["godownname"] = "Main Location";
        batch["batchname"] = "Primary Batch";
        batch["destinationgodownname"] = "Main Location";
        batch["amount"] = "";
        batch["actualqty"] = "";
        batch["billedqty"] = "";
        e["batchallocations"] = ordered_json::array({batch});
        ordered_json accounting;
        accounting["ledgername"] = "";
        accounting["isdeemedpositive"] = false;
        accounting["islastdeemedpositive"] = false;
        accounting["amount"] = "";
        e["accountingallocations"] = ordered_json::array({accounting});
        return e;
    }();
    return shape;
}

// Fills an entry of inventoryShape() in place; the positions are the shape's.
void fillInventory(ordered_json& entry, const TallyItem& item, bool deemed, const std::string& ledger, const std::string& amount,
                   const std::string& quantity, std::string& scratch)
{
    auto& e = entry.get_ref<ordered_json::object_t&>();
    assignUtf8(textOf(e, 0), item.name);
    (e.begin() + 1)->second = deemed;
    (e.begin() + 2)->second = deemed;
    std::string& rate = textOf(e, 3);
    assignUtf8(rate, amt(item.rate));
    rate.push_back('/');
    assignUtf8(scratch, item.unit);
    rate += scratch;
    textOf(e, 4) = amount;
    textOf(e, 5) = quantity;
    textOf(e, 6) = quantity;
    auto& batch = (e.begin() + 7)->second.front().get_ref<ordered_json::object_t&>();
    textOf(batch, 3) = amount;
    textOf(batch, 4) = quantity;
    textOf(batch, 5) = quantity;
    auto& accounting = (e.begin() + 8)->second.front().get_ref<ordered_json::object_t&>();
    textOf(accounting, 0) = ledger;
    (accounting.begin() + 1)->second = deemed;
    (accounting.begin() + 2)->second = deemed;
    textOf(accounting, 3) = amount;
}

} // namespace

ordered_json VoucherJsonWriter::invoiceObject(const TallyVoucher& v)
{
    std::vector<ordered_json> pool;
    return invoiceObject(v, pool);
}

ordered_json VoucherJsonWriter::invoiceObject(const TallyVoucher& v, std::vector<ordered_json>& pool)
{
    const InvoicePosting p = postInvoice(v);
    const std::string type = s(v.voucherType);
    ordered_json o;
    o["metadata"] = metadata(type.c_str(), true);
    o["date"] = s(fmtTally(v.date));
    o["vouchertypename"] = type;
    o["partyname"] = s(v.partyName);
    o["partyledgername"] = s(v.partyName);
    o["vouchernumber"] = s(v.voucherNumber);
    if (!v.reference.isEmpty())
        o["reference"] = s(v.reference);
    if (!v.narration.isEmpty())
        o["narration"] = s(v.narration);
    o["persistedview"] = "Invoice Voucher View";
    o["isinvoice"] = true;
    const int sign = p.partyDebit ? 1 : -1;
    const bool deemed = !p.partyDebit;
    const std::string ledger = s(accountLedger(v.voucherType));
    while (pool.size() < p.items.size())
        pool.push_back(inventoryShape());
    ordered_json inventory = ordered_json::array();
    auto& entries = inventory.get_ref<ordered_json::array_t&>();
    entries.reserve(p.items.size());
    std::string amount, quantity, scratch;
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        const PostedItem& line = p.items[i];
        const TallyItem& item = *line.item;
        assignPaise(amount, sign * line.paise);
        quantity.assign(1, ' ');
        appendQty(quantity, item.quantity, scratch);
        quantity.push_back(' ');
        assignUtf8(scratch, item.unit);
        quantity += scratch;
        // An entry left empty by a failed voucher gets its shape back.
        if (!pool[i].is_object())
            pool[i] = inventoryShape();
        fillInventory(pool[i], item, deemed, ledger, amount, quantity, scratch);
        entries.push_back(std::move(pool[i]));
    }
    o["allinventoryentries"] = std::move(inventory);
    ordered_json ledgers = ordered_json::array();
    ledgers.push_back(partyEntry(v.partyName, p.partyDebit, p.partyDebit ? -p.grand : p.grand, billReference(v), "New Ref"));
    for (const auto* list : {&p.taxes, &p.charges})
        for (const PostedLine& line : *list)
            ledgers.push_back(entry(line.ledger, !p.partyDebit, sign * line.paise));
    o["ledgerentries"] = std::move(ledgers);
    return o;
}

ordered_json VoucherJsonWriter::billPaymentObject(const TallyBillPayment& b)
{
    const char* kind = b.receipt ? "Receipt" : "Payment";
    ordered_json o;
    o["metadata"] = metadata(kind, false);
    o["date"] = s(fmtTally(b.date));
    o["vouchertypename"] = kind;
    o["vouchernumber"] = s(b.voucherNumber);
    o["persistedview"] = "Accounting Voucher View";
    o["isinvoice"] = false;
    ordered_json entries = ordered_json::array();
    entries.push_back(entry(QStringLiteral("Cash"), b.receipt, b.receipt ? -b.paise : b.paise));
    entries.push_back(partyEntry(b.partyName, !b.receipt, b.receipt ? b.paise : -b.paise, b.billReference, "Agst Ref"));
    o["ledgerentries"] = std::move(entries);
    return o;
}

ordered_json VoucherJsonWriter::expenseObject(const TallyExpense& e)
{
    const std::int64_t a = paiseOf(e.amount);
    ordered_json o;
    o["metadata"] = metadata("Payment", false);
    o["date"] = s(fmtTally(e.date));
    o["vouchertypename"] = "Payment";
    o["vouchernumber"] = s(e.voucherNumber);
    o["narration"] = s(e.title + QStringLiteral(" (") + e.ledgerName + QLatin1Char(')'));
    o["persistedview"] = "Accounting Voucher View";
    o["isinvoice"] = false;
    ordered_json entries = ordered_json::array();
    entries.push_back(entry(e.ledgerName, true, -a));
    entries.push_back(entry(QStringLiteral("Cash"), false, a));
    o["ledgerentries"] = std::move(entries);
    return o;
}

void VoucherJsonWriter::invoice(const TallyVoucher& v)
{
    ordered_json o = invoiceObject(v, m_inventory);
    put(o);
    // The entries go back to be refilled by the next invoice.
    auto& entries = o["allinventoryentries"].get_ref<ordered_json::array_t&>();
    for (std::size_t i = 0; i < entries.size(); ++i)
        m_inventory[i] = std::move(entries[i]);
}

void VoucherJsonWriter::billPayment(const TallyBillPayment& p)
{
    put(billPaymentObject(p));
}

void VoucherJsonWriter::expense(const TallyExpense& e)
{
    put(expenseObject(e));
}

ordered_json masterJson(const MasterSets& masters, const QString& company)
{
    const std::string primary = "\x04 Primary";
    const auto meta = [](const char* type, const std::string& name) {
        ordered_json m;
        m["type"] = type;
        m["action"] = "create";
        m["name"] = name;
        return m;
    };
    ordered_json list = ordered_json::array();
    for (const QString& unit : masters.units()) {
        ordered_json o;
        o["metadata"] = meta("Unit", s(unit));
        o["name"] = s(unit);
        o["issimpleunit"] = true;
        o["decimalplaces"] = 2;
        list.push_back(std::move(o));
    }
    {
        ordered_json o;
        o["metadata"] = meta("Godown", "Main Location");
        o["name"] = "Main Location";
        o["parent"] = primary;
        list.push_back(std::move(o));
    }
    for (const MasterSets::Ledger& l : masters.ledgers()) {
        ordered_json o;
        o["metadata"] = meta("Ledger", s(l.name));
        o["name"] = s(l.name);
        o["parent"] = s(l.group);
        switch (l.kind) {
        case MasterSets::Ledger::Kind::party:
            o["isbillwiseon"] = true;
            o["affectsstock"] = false;
            break;
        case MasterSets::Ledger::Kind::account:
            o["affectsstock"] = true;
            o["isbillwiseon"] = false;
            break;
        case MasterSets::Ledger::Kind::tax:
            o["taxtype"] = "GST";
            o["gstdutyhead"] = s(l.dutyHead);
            o["affectsstock"] = false;
            break;
        case MasterSets::Ledger::Kind::other: o["affectsstock"] = false; break;
        }
        list.push_back(std::move(o));
    }
    for (const MasterSets::StockItem& item : masters.stockItems()) {
        ordered_json o;
        ordered_json m;
        m["type"] = "Stock Item";
        m["name"] = s(item.name);
        m["reservedname"] = "";
        o["metadata"] = std::move(m);
        o["name"] = s(item.name);
        o["parent"] = primary;
        o["gstapplicable"] = "\x04 Applicable";
        o["gsttypeofsupply"] = "Goods";
        o["costing method"] = "Avg. Cost";
        o["valuation method"] = "Avg. Price";
        o["base units"] = s(item.unit);
        list.push_back(std::move(o));
    }
    ordered_json root;
    root["static_variables"] = VoucherJsonWriter::staticVariables("svMstImportFormat", company);
    root["tallymessage"] = std::move(list);
    return root;
}

} // namespace tally
