#pragma once

#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "models/stored_codes.h"
#include "screens/document_editor/mobile/document_editor_screen_mobile.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class PurchaseOrderItemsSection;
class QLabel;

// The purchase side of the phone document editor: suppliers, the purchase texts and looks, and a
// bar that waits while a save runs.
struct PurchaseEditorMobileSide {
    using Cubit = PurchaseEditorCubit;

    static constexpr qint64 partyType = code(PartyType::supplier);
    static constexpr const char* addPartyUnavailable = "purchaseEditorAddSupplierUnavailable";
    static constexpr DocumentSummaryLayout summaryLayout{"phPurSubAmount", false, false, true};
    static constexpr bool leavesWhileSaving = true;
    static constexpr bool barDisabledWhileSaving = true;
    static constexpr PhoneEditorPickerLook warehousePicker{"phPurWarehouse", "phPurSelectWarehouse", "warehousePicker", false, false};
    static constexpr PhoneEditorPickerLook firmPicker{"phPurFirm", "phPurSelectFirm", "firmPicker", false, false};
    static constexpr PhoneEditorBarLook bar{
        "purchaseBottomBar", 16, 12, "phPurSave", "phPurSaveNew", "⇪", "phPurShare",
        "saveButton", "saveAndNewButton", "shareButton",
        "QPushButton{background:%1;color:white;border:none;border-radius:6px;font-weight:600;}QPushButton:disabled{background:%3;}",
        "QPushButton{background:white;color:%1;border:1px solid %1;border-radius:6px;font-weight:600;}",
        "QToolButton{border:1px solid %2;border-radius:6px;font-size:20px;color:%1;}", true};

    static std::optional<QString> cashDiscountHint(const PurchaseEditorCubit&) { return std::nullopt; }
};

// The phone editor of purchase orders, bills and returns (new, edited, duplicated, converted
// from an order, or a return from a bill): one scrolling column of cards (supplier and basic
// details, items, charges on bills, payments, reference notes, terms, summary) above a fixed bar
// with "Save", "Save & New" and share. It shows the state of its own PurchaseEditorCubit, the
// same state holder the desktop editor drives, and hands every edit and button to it; the item
// cards are its line grid. A successful "Save" closes the page with true; share saves the
// document first and then offers its PDF. Leaving with unsaved input asks first.
class CreatePurchaseOrderScreenMobile : public DocumentEditorScreenMobile<PurchaseEditorMobileSide> {
    Q_OBJECT
public:
    explicit CreatePurchaseOrderScreenMobile(PurchaseEditorOpening opening, QWidget* parent = nullptr);

    PurchaseOrderItemsSection* itemsSection() const { return m_items; }
    DocumentSummaryCard* summary() const { return m_summary; }
    QPushButton* basicDetailsToggle() const { return m_toggle; }
    QWidget* basicDetailsBody() const { return m_basicBody; }
    SearchableDropdownMobileCore* supplierPicker() const { return m_party; }
    QPushButton* linkButton() const { return m_link; }
    QPushButton* historyButton() const { return m_history; }

    // The app bar title for the opening (convert, duplicate, add or edit, by kind).
    QString screenTitle() const;

    QCoro::Task<void> save(bool newAfter);
    // Saves the document, makes its PDF and offers the ways to share it.
    QCoro::Task<void> share();
    QCoro::Task<void> handleLinkPayment();
    QCoro::Task<void> handlePaymentHistory();

signals:
    // The document was stored (Save, Save & New or share).
    void saved();

protected:
    void showEvent(QShowEvent* event) override;
    void saveClicked(bool newAfter) override { save(newAfter); }
    void shareClicked() override { share(); }
    QCoro::Task<void> submitScannedCode(QString code) override;

private:
    QWidget* buildPartyCard();
    QWidget* buildNotesCard(const QString& title, QLineEdit*& field, const QString& name);
    QWidget* buildSummaryCard();
    void render();
    void renderParty();
    void renderItems();
    QCoro::Task<void> start();
    // Once opened: the keyboard focus goes to the supplier picker of a new document, or to the
    // scan field of a document that has its supplier, unless the user is in a field already.
    void focusOpeningField();

    QPushButton* m_toggle = nullptr;
    QLabel* m_toggleSummary = nullptr;
    QLabel* m_toggleArrow = nullptr;
    QWidget* m_basicBody = nullptr;
    bool m_basicExpanded = false;
    QLineEdit* m_poNo = nullptr;
    CommonDatePickerField* m_poDate = nullptr;
    PurchaseOrderItemsSection* m_items = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_history = nullptr;
    std::optional<QString> m_shownWarehouse;
    bool m_started = false;
};
