#pragma once

#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "routes/navigator.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class AdditionalChargesSectionMobile;
class CommonDatePickerField;
class DocumentSummaryCard;
class PaymentDetailsSectionMobile;
class PrefixTextField;
class PurchaseOrderItemsSection;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The phone editor of purchase orders, bills and returns (new, edited, duplicated, converted
// from an order, or a return from a bill): one scrolling column of cards (supplier and basic
// details, items, charges on bills, payments, reference notes, terms, summary) above a fixed bar
// with "Save", "Save & New" and share. It shows the state of its own PurchaseEditorCubit, the
// same state holder the desktop editor drives, and hands every edit and button to it; the item
// cards are its line grid. A successful "Save" closes the page with true; share saves the
// document first and then offers its PDF. Leaving with unsaved input asks first.
class CreatePurchaseOrderScreenMobile : public QWidget, public PageLeaveGuard {
    Q_OBJECT
public:
    explicit CreatePurchaseOrderScreenMobile(PurchaseEditorOpening opening, QWidget* parent = nullptr);
    ~CreatePurchaseOrderScreenMobile() override;

    PurchaseEditorCubit* cubit() const { return m_cubit.get(); }
    PurchaseOrderItemsSection* itemsSection() const { return m_items; }
    DocumentSummaryCard* summary() const { return m_summary; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* saveAndNewButton() const { return m_saveNew; }
    QToolButton* shareButton() const { return m_share; }
    QPushButton* basicDetailsToggle() const { return m_toggle; }
    QWidget* basicDetailsBody() const { return m_basicBody; }
    SearchableDropdownMobileCore* supplierPicker() const { return m_supplier; }
    QPushButton* linkButton() const { return m_link; }
    QPushButton* historyButton() const { return m_history; }

    // The app bar title for the opening (convert, duplicate, add or edit, by kind).
    QString screenTitle() const;
    // The collapsed header's summary: "<prefix> <number>  •  <warehouse>" from what is there.
    QString basicDetailsSummary() const;

    QCoro::Task<void> save(bool newAfter);
    // Saves the document, makes its PDF and offers the ways to share it.
    QCoro::Task<void> share();
    // The scan sheet (camera, or a typed or USB-scanned code); a code read goes to the items.
    QCoro::Task<void> scanWithSheet();
    QCoro::Task<void> handleLinkPayment();
    QCoro::Task<void> handlePaymentHistory();
    QCoro::Task<bool> onWillPop() override;

signals:
    // The document was stored (Save, Save & New or share).
    void saved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPartyCard();
    QWidget* buildChargesCard();
    QWidget* buildPaymentsCard();
    QWidget* buildNotesCard(const QString& title, QLineEdit*& field, const QString& name);
    QWidget* buildSummaryCard();
    QWidget* buildBottomBar();
    void render();
    void renderParty();
    void renderSummary();
    void renderItems();
    void updateTitle();
    void closePage(bool saved);
    QCoro::Task<void> start();
    // Once opened: the keyboard focus goes to the supplier picker of a new document, or to the
    // scan field of a document that has its supplier, unless the user is in a field already.
    void focusOpeningField();
    QCoro::Task<void> addSupplier();

    std::unique_ptr<PurchaseEditorCubit> m_cubit;
    QScrollArea* m_scroll = nullptr;
    CustomSearchableDropdownMobile<QString>* m_supplier = nullptr;
    QPushButton* m_toggle = nullptr;
    QLabel* m_toggleSummary = nullptr;
    QLabel* m_toggleArrow = nullptr;
    QWidget* m_basicBody = nullptr;
    bool m_basicExpanded = false;
    CustomSearchableDropdownMobile<QString>* m_warehouse = nullptr;
    CustomSearchableDropdownMobile<QString>* m_firm = nullptr;
    QLineEdit* m_number = nullptr;
    PrefixTextField* m_prefix = nullptr;
    CommonDatePickerField* m_orderDate = nullptr;
    CommonDatePickerField* m_dueDate = nullptr;
    QLineEdit* m_poNo = nullptr;
    CommonDatePickerField* m_poDate = nullptr;
    PurchaseOrderItemsSection* m_items = nullptr;
    AdditionalChargesSectionMobile* m_charges = nullptr;
    PaymentDetailsSectionMobile* m_payments = nullptr;
    QLineEdit* m_referenceNotes = nullptr;
    QLineEdit* m_terms = nullptr;
    DocumentSummaryCard* m_summary = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_history = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveNew = nullptr;
    QToolButton* m_share = nullptr;
    int m_rowsVersion = 0;
    std::optional<QString> m_shownWarehouse;
    bool m_rendering = false;
    bool m_started = false;
};
