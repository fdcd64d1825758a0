#pragma once

#include <QtGlobal>

#include <concepts>
#include <type_traits>

// The integer codes the tables, the server and the models keep, one enum per code. The stored
// integer is kept exactly (rows, JSON and the server speak numbers, and a code outside the named
// ones reads back unchanged). The document models hold their kind's codes as these enums
// (`sale.type == DocumentType::quotation`, `header.status = DocumentStatus::active`); a field that
// stays an integer compares with a code by name. An enum of one code never compares with an enum
// of another, nor with a bare number.

// `type` of a sale or purchase document. A purchase has no quotation.
enum class DocumentType : qint64 { order = 1, bill = 2, returnNote = 3, quotation = 4 };

// `status` of a sale or purchase document: orders, bills and returns are active or completed (an
// order made into a bill); a quotation runs from draft to converted.
enum class DocumentStatus : qint64 {
    active = 1, completed = 2, draft = 3, sent = 4, accepted = 5, rejected = 6, expired = 7, converted = 8
};

// `price_tax_type` of a document or a line: whether the typed prices include GST.
enum class PriceTaxType : qint64 { inclusive = 1, exclusive = 2 };

// `transaction_type` of a ledger transaction.
enum class TransactionDirection : qint64 { credit = 1, debit = 2 };

// `payment_status` of a ledger transaction, from its amount and balance.
enum class PaymentStatus : qint64 { unpaid = 1, partlyPaid = 2, paid = 3 };

// `payment_type` of a payment line; `link` ties a payment to the document it settles.
enum class PaymentLineType : qint64 { cash = 1, cheque = 2, bank = 3, link = 4 };

// `payment_status` of a payment line: 1 while a cheque waits, 2 once the money has moved.
enum class PaymentLineStatus : qint64 { pending = 1, cleared = 2 };

// Which way a payment form, receipt or list goes.
enum class PaymentDirection : qint64 { paymentIn = 1, paymentOut = 2 };

// `type` of an account.
enum class AccountType : qint64 { bank = 1, cash = 2 };

// `type` of an account entry.
enum class AccountEntryType : qint64 { moneyIn = 1, moneyOut = 2 };

// `is_opening_balance` of an account entry: an ordinary entry, or the account's opening balance.
enum class AccountEntryOrigin : qint64 { ordinary = 1, openingBalance = 2 };

// `is_synced` of an account entry: 1 until the server has accepted it, then 2.
enum class AccountEntrySync : qint64 { pending = 1, accepted = 2 };

// `cheque_status` of a cheque.
enum class ChequeStatus : qint64 { pending = 1, deposited = 2, bounced = 3 };

// `item_type` of an item.
enum class ItemType : qint64 { product = 1, service = 2 };

// `type` of a party.
enum class PartyType : qint64 { customer = 1, supplier = 2 };

// `type_of_balance` of a party: the party owes the business (to receive) or the business owes it.
enum class BalanceDirection : qint64 { toReceive = 1, toPay = 2 };

// `address_type` of a party address.
enum class AddressType : qint64 { billing = 1, shipping = 2 };

// `type` of a tax rate.
enum class TaxRateType : qint64 { igst = 1, sgst = 2, cgst = 3, other = 4 };

// `module_type` of a transaction type, also the `type` of a number series.
enum class ModuleType : qint64 {
    purchaseOrder = 1, purchaseBill = 2, purchaseReturn = 3, saleOrder = 4, saleBill = 5, saleReturn = 6,
    openingToReceive = 7, openingToPay = 8, paymentIn = 9, paymentOut = 10, quotation = 11
};

// `type` of a template-settings row: the document kind whose invoice and receipt settings it holds.
// Quotations have a code of their own here; the other six agree with the order, bill and return
// codes of `ModuleType`.
enum class TemplateType : qint64 {
    purchaseOrder = 1, purchaseBill = 2, purchaseReturn = 3, saleOrder = 4, saleBill = 5, saleReturn = 6, quotation = 7
};

// `status` of an expense.
enum class ExpenseStatus : qint64 { pending = 1, approved = 2, paid = 3 };

// `payment_mode` of an expense or a recurring expense.
enum class ExpensePaymentMode : qint64 { cash = 1, bank = 2, cheque = 3 };

// `frequency` of a recurring expense.
enum class RecurringFrequency : qint64 { daily = 0, weekly = 1, monthly = 2, quarterly = 3, yearly = 4 };

// `type` of a warehouse.
enum class WarehouseType : qint64 {
    mainGodown = 1, retailStore = 2, wholesaleStore = 3, distributor = 4, assemblyPlant = 5, others = 6
};

// `status` of a recurring expense.
enum class RecurringExpenseStatus : qint64 { active = 1, paused = 2, stopped = 3 };

template <typename E>
inline constexpr bool isStoredCode = false;
template <> inline constexpr bool isStoredCode<DocumentType> = true;
template <> inline constexpr bool isStoredCode<DocumentStatus> = true;
template <> inline constexpr bool isStoredCode<PriceTaxType> = true;
template <> inline constexpr bool isStoredCode<TransactionDirection> = true;
template <> inline constexpr bool isStoredCode<PaymentStatus> = true;
template <> inline constexpr bool isStoredCode<PaymentLineType> = true;
template <> inline constexpr bool isStoredCode<PaymentLineStatus> = true;
template <> inline constexpr bool isStoredCode<PaymentDirection> = true;
template <> inline constexpr bool isStoredCode<AccountType> = true;
template <> inline constexpr bool isStoredCode<AccountEntryType> = true;
template <> inline constexpr bool isStoredCode<AccountEntryOrigin> = true;
template <> inline constexpr bool isStoredCode<AccountEntrySync> = true;
template <> inline constexpr bool isStoredCode<ChequeStatus> = true;
template <> inline constexpr bool isStoredCode<ItemType> = true;
template <> inline constexpr bool isStoredCode<PartyType> = true;
template <> inline constexpr bool isStoredCode<BalanceDirection> = true;
template <> inline constexpr bool isStoredCode<AddressType> = true;
template <> inline constexpr bool isStoredCode<TaxRateType> = true;
template <> inline constexpr bool isStoredCode<ModuleType> = true;
template <> inline constexpr bool isStoredCode<TemplateType> = true;
template <> inline constexpr bool isStoredCode<ExpenseStatus> = true;
template <> inline constexpr bool isStoredCode<ExpensePaymentMode> = true;
template <> inline constexpr bool isStoredCode<RecurringExpenseStatus> = true;
template <> inline constexpr bool isStoredCode<RecurringFrequency> = true;
template <> inline constexpr bool isStoredCode<WarehouseType> = true;

template <typename E>
concept StoredCode = isStoredCode<E>;

// The stored integer of a code.
template <StoredCode E>
constexpr qint64 code(E value)
{
    return static_cast<qint64>(value);
}

// The code of a stored integer, kept as it is: a value outside the named codes reads back unchanged.
template <StoredCode E>
constexpr E codeOf(qint64 stored)
{
    return static_cast<E>(stored);
}

// A stored integer against a code (`!=` and the reversed forms follow). Only a qint64 compares: a
// bare number against a code does not compile.
template <StoredCode E, std::same_as<qint64> Stored>
constexpr bool operator==(Stored stored, E value)
{
    return stored == code(value);
}
