#include "screens/document_lists/mobile/quotation_screen_mobile.h"
#include "screens/document_lists/mobile/sale_screen_mobile.h"
#include "generated/app_localizations.h"

#include <gtest/gtest.h>

namespace {

QStringList keys(const std::vector<DocumentAction>& actions)
{
    QStringList out;
    for (const auto& a : actions)
        out << a.key;
    return out;
}

QStringList split(const char* s)
{
    return QString::fromLatin1(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// The quotation card's menu by status and rights.
TEST(PhoneQuotationMenu, EntriesFollowTheStatusAndTheRights)
{
    DocumentListPermissions all;
    all.canCreate = all.canEdit = all.canDelete = all.canConvertToBill = all.canConvertToOrder = true;
    DocumentListPermissions none;
    DocumentListPermissions editOnly;
    editOnly.canEdit = true;
    DocumentListPermissions billOnly;
    billOnly.canConvertToBill = true;
    struct Case {
        const char* name;
        DocumentListPermissions rights;
        qint64 status;
        const char* menu;
    };
    const Case cases[] = {
        {"draft, every right", all, 3, "to_invoice to_sale_order view_edit duplicate mark_sent delete preview download"},
        {"sent, every right", all, 4, "to_invoice to_sale_order view_edit duplicate mark_accepted mark_rejected delete preview download"},
        {"accepted: converted but not deleted", all, 5, "to_invoice to_sale_order view_edit duplicate preview download"},
        {"rejected: deleted but not converted", all, 6, "view_edit duplicate delete preview download"},
        {"expired", all, 7, "view_edit duplicate delete preview download"},
        {"converted: only copied and printed", all, 8, "duplicate preview download"},
        {"unknown status", all, 42, "view_edit duplicate preview download"},
        {"draft, no rights", none, 3, "preview download"},
        {"sent, edit right only", editOnly, 4, "view_edit mark_accepted mark_rejected preview download"},
        {"draft, bill right only", billOnly, 3, "to_invoice preview download"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys(QuotationScreenMobile::menuItems(c.rights, c.status)), split(c.menu));
    }
    EXPECT_EQ(QuotationScreenMobile::statusLabel(8), QStringLiteral("Converted"));
    EXPECT_EQ(QuotationScreenMobile::statusLabel(0), QStringLiteral("Unknown"));
    EXPECT_EQ(QuotationScreenMobile::statusLabel(9), QStringLiteral("Unknown"));
    // The quotation card's status chip is English in every language, and so is the sale card's
    // "Unknown" beside its statuses in the language.
    LocalizationX::instance().setLocale(QStringLiteral("mr"));
    EXPECT_EQ(QuotationScreenMobile::statusLabel(3), QStringLiteral("Draft"));
    EXPECT_EQ(QuotationScreenMobile::statusLabel(8), QStringLiteral("Converted"));
    EXPECT_EQ(QuotationScreenMobile::statusLabel(9), QStringLiteral("Unknown"));
    EXPECT_EQ(SaleCardMobile::statusText(5), QStringLiteral("Unknown"));
    EXPECT_EQ(SaleCardMobile::statusText(1), loc("phlStatusActive"));
    EXPECT_NE(SaleCardMobile::statusText(1), QStringLiteral("Active"));
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The sale card's menu by document kind, status, open balance and flags.
TEST(PhoneSaleCardMenu, EntriesFollowTheKindTheBalanceAndTheFlags)
{
    const SaleCardFlags all{true, true, true, true, true, true};
    const SaleCardFlags none{};
    SaleCardFlags payOnly;
    payOnly.canMakePayment = true;
    struct Case {
        const char* name;
        qint64 type, status;
        double balance;
        SaleCardFlags flags;
        const char* menu;
    };
    const Case cases[] = {
        {"open order", 1, 1, 0, all, "convert view_edit delete duplicate print thermal_print_receipt share"},
        {"closed order: no conversion", 1, 2, 0, all, "view_edit delete duplicate print thermal_print_receipt share"},
        {"order, no flags", 1, 1, 0, none, "print thermal_print_receipt share"},
        {"bill with a balance", 2, 1, 150, all,
         "view_edit print thermal_print_receipt convert_to_return make_payment payment_history delete duplicate share"},
        {"paid bill: history but no payment", 2, 1, 0, all,
         "view_edit print thermal_print_receipt convert_to_return payment_history delete duplicate share"},
        {"overpaid bill", 2, 1, -20, payOnly, "print thermal_print_receipt payment_history share"},
        {"bill, no flags", 2, 1, 150, none, "print thermal_print_receipt share"},
        {"return", 3, 1, 80, all, "view_edit print thermal_print_receipt payment_history delete duplicate share"},
        {"return, no flags", 3, 1, 80, none, "print thermal_print_receipt share"},
        {"another kind", 4, 3, 0, all, "view_edit duplicate"},
        {"another kind, no flags", 4, 3, 0, none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys(SaleCardMobile::menuItems(c.type, c.status, c.balance, c.flags)), split(c.menu));
    }
    EXPECT_EQ(SaleCardMobile::statusText(0), QStringLiteral("Unknown"));
    EXPECT_EQ(SaleCardMobile::statusText(5), QStringLiteral("Unknown"));
    EXPECT_EQ(SaleCardMobile::statusColor(2), QColor::fromRgb(0x43A047));
}
