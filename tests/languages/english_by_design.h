#pragma once

#include "generated/app_localizations.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

// The texts of the localisation tables that are English by design, with why: in the languages
// named, the key's text is its English text. The tables test fails on any other text left in
// English and on any of these translated; the phone walks accept these on screen.
namespace english_by_design {

struct Group {
    const char* why;
    QStringList languages;   // the languages that show the English text
    QStringList keys;        // keys of the group
    QStringList keyPrefixes; // every key that starts so belongs to the group as well
};

inline const QStringList kThree = {QStringLiteral("hi"), QStringLiteral("gu"), QStringLiteral("mr")};

inline const std::vector<Group>& groups()
{
    static const std::vector<Group> all = {
        {"The panels the settings open in English, the keyboard shortcuts, the conflict centre, the activity "
         "logs and the Tally export, with the settings cards and badges that open them.",
         kThree,
         {QStringLiteral("settingsActivityLogs"), QStringLiteral("settingsActivityLogsHint"), QStringLiteral("settingsBadgePending"),
          QStringLiteral("settingsBadgeUnsynced"), QStringLiteral("settingsConflictCenter"), QStringLiteral("settingsConflictCenterHint"),
          QStringLiteral("settingsKeyboardShortcuts"), QStringLiteral("settingsKeyboardShortcutsHint"), QStringLiteral("settingsTallyExport"),
          QStringLiteral("settingsTallyExportHint")},
         {QStringLiteral("tally"), QStringLiteral("shortcut")}},
        {"The item form's batch card: its title, every text of a row, its quick expiry choices and the edit "
         "form's sentence for a warehouse without batches.",
         kThree,
         {QStringLiteral("itemFormBatchesTitle"), QStringLiteral("batchRowNumber"), QStringLiteral("batchRowAuto"),
          QStringLiteral("batchRowMfgDate"), QStringLiteral("batchRowExpiryDate"), QStringLiteral("batchRowQuickSelect"),
          QStringLiteral("batchRowPlusDays"), QStringLiteral("batchRowPlusOneYear"), QStringLiteral("batchRowPlusTwoYears"),
          QStringLiteral("batchRowQuantity"), QStringLiteral("batchRowRemove"), QStringLiteral("batchRowCost"),
          QStringLiteral("batchRowSelling"), QStringLiteral("batchRowNotes"), QStringLiteral("itemFormNoBatchesInWarehouse")},
         {}},
        {"The phone purchase editor's supplier and firm pickers, its reference notes and terms cards, and "
         "its item cards' batch rows and deleted-item warning.",
         kThree,
         {QStringLiteral("phPurSelectSupplier"), QStringLiteral("phPurSelectSupplierHint"), QStringLiteral("phPurFirm"),
          QStringLiteral("phPurSelectFirm"), QStringLiteral("phPurReferenceNotes"), QStringLiteral("phPurTerms"),
          QStringLiteral("phPurItemDeleted"), QStringLiteral("phPurNoBatchYet"), QStringLiteral("phPurSelectItemForBatch"),
          QStringLiteral("phPurNoBatchSelected"), QStringLiteral("phPurSelectItemForPick")},
         {}},
        {"The phone purchase editor's \"PO No\", \"Tax Group\" and \"Tax Amount\", which have no Gujarati wording.",
         {QStringLiteral("gu")},
         {QStringLiteral("phPurPoNo"), QStringLiteral("phPurTaxGroup"), QStringLiteral("phPurTaxAmount")},
         {}},
        {"The expense reports' titles for a period without rows.",
         kThree,
         {QStringLiteral("rssNoExpenseCategories"), QStringLiteral("rssNoExpenseTransactions")},
         {}},
        {"The day book's \"Bill Amount\" heading, its search label and its text for a search that finds nothing.",
         kThree,
         {QStringLiteral("dayBookBillAmount"), QStringLiteral("rsDbSearchHint"), QStringLiteral("rssNoResultsFor")},
         {}},
        {"The status chips of the expense cards and the recurring expenses, and the conflict badge of the "
         "phone's sale cards.",
         kThree,
         {QStringLiteral("expenseStatusPending"), QStringLiteral("expenseStatusApproved"), QStringLiteral("expenseStatusPaid"),
          QStringLiteral("expenseStatusUnknown"), QStringLiteral("recurringStatusRecurring"), QStringLiteral("recurringStatusActive"),
          QStringLiteral("recurringStatusPaused"), QStringLiteral("recurringStatusStopped"), QStringLiteral("phoneCardConflict")},
         {}},
        {"The point of sale's own texts: the walk-in customer, the picker's default mark, the category chip "
         "for all, the cart, the cash tile, the session badge and dialogs, the unsaved bills question and "
         "the messages of the counter and the terminal list.",
         kThree,
         {QStringLiteral("posWalkInCustomer"), QStringLiteral("posDefaultBadge"), QStringLiteral("posAllCategories"),
          QStringLiteral("posCart"), QStringLiteral("posCashTile"), QStringLiteral("posSessionActive"), QStringLiteral("posNoWarehouses"),
          QStringLiteral("posUnsavedBillsTitle"), QStringLiteral("posUnsavedBillOne"), QStringLiteral("posUnsavedBillsMany"),
          QStringLiteral("posDiscardAndClose"), QStringLiteral("posUnsavedBillsCancel"), QStringLiteral("posSessionClosed"),
          QStringLiteral("posCloseSessionFailed"), QStringLiteral("posOpenSession"), QStringLiteral("posOpeningCashLine"),
          QStringLiteral("posOpeningCash"), QStringLiteral("posOpeningCashNote"), QStringLiteral("posOpeningCashNegative"),
          QStringLiteral("posClosingCashNegative"), QStringLiteral("posNoDefaultBank"), QStringLiteral("posNoCashAccount"),
          QStringLiteral("posStartSession"), QStringLiteral("posDeleteTerminal"), QStringLiteral("posCreateSessionFailed"),
          QStringLiteral("posTerminalDeleted"), QStringLiteral("posNoCompanySession")},
         {}},
    };
    return all;
}

// The group `key` belongs to in `language`, or none.
inline const Group* groupOf(const QString& key, const QString& language)
{
    for (const Group& g : groups()) {
        if (!g.languages.contains(language))
            continue;
        if (g.keys.contains(key))
            return &g;
        for (const QString& p : g.keyPrefixes)
            if (key.startsWith(p))
                return &g;
    }
    return nullptr;
}

// Whether `text`, seen on a screen in the language in effect, is one of the listed keys' texts
// (a placeholder standing for whatever fills it: "+30 days" for "+%1 days").
inline bool isShownText(const QString& text)
{
    const QString language = LocalizationX::instance().languageCode();
    for (const Group& g : groups()) {
        if (!g.languages.contains(language))
            continue;
        for (const QString& key : g.keys) {
            const QByteArray name = key.toLatin1();
            const QString own = loc(std::string_view(name.constData(), std::size_t(name.size())));
            if (own == text)
                return true;
            static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
            if (!own.contains(placeholder))
                continue;
            QStringList pieces;
            for (const QString& piece : own.split(placeholder))
                pieces << QRegularExpression::escape(piece);
            const QRegularExpression filled(QStringLiteral("^") + pieces.join(QStringLiteral(".+")) + QStringLiteral("$"));
            if (filled.match(text).hasMatch())
                return true;
        }
    }
    return false;
}

} // namespace english_by_design
