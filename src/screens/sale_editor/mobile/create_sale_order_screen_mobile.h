#pragma once

#include "cubit/sale_editor/sale_editor_cubit.h"
#include "routes/navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CommonDatePickerField;
class DocumentSummaryCard;
class PrefixTextField;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class AdditionalChargesSectionMobile;
class SaleOrderItemsHost;
class PaymentDetailsSectionMobile;
template <typename T>
class CustomSearchableDropdownMobile;

// The phone sale editor (order, bill, return, quotation) as one scrolling page over the shared
// sale editor state holder: the party and basic details (collapsed to a one-line summary), the
// item cards with barcode entry, the payments and (bills) additional charges, the notes the
// document stores, the summary, and a fixed bar with "Save", "Save & New" and share. Every input
// goes to the holder, which checks and stores the document; the page draws what it publishes.
class CreateSaleOrderScreenMobile : public QWidget, public PageLeaveGuard {
    Q_OBJECT
public:
    explicit CreateSaleOrderScreenMobile(SaleEditorOpening opening, QWidget* parent = nullptr);
    ~CreateSaleOrderScreenMobile() override;

    // The editor as an inner phone page titled with its mode.
    static QWidget* page(SaleEditorOpening opening);

    SaleEditorCubit* cubit() const { return m_cubit.get(); }
    SaleOrderItemsHost* itemsHost() const { return m_items; }
    // The page's title for the kind and mode ("Add Sale Bill", "Convert to Bill", ...).
    QString screenTitle() const;
    // The one-line summary of the collapsed basic details.
    QString basicDetailsSummary() const;
    bool basicDetailsShown() const { return m_showBasicDetails; }
    void setBasicDetailsShown(bool shown);
    // Completes once the holder finished opening (masters, number, stored document).
    bool isReady() const { return m_ready; }

    // Saves; a plain save closes the page, "Save & New" starts the next document, a share saves,
    // shares the invoice PDF and closes.
    QCoro::Task<void> save(bool newAfter, bool share);
    QCoro::Task<bool> onWillPop() override;

    QPushButton* saveButton() const { return m_save; }
    QPushButton* saveAndNewButton() const { return m_saveNew; }
    QToolButton* shareButton() const { return m_share; }
    QScrollArea* body() const { return m_scroll; }

signals:
    void ready();

private:
    void buildPartySection(QVBoxLayout* col);
    void buildSections(QVBoxLayout* col);
    QWidget* notesField(const QString& caption, const QString& objectName, std::function<void(const QString&)> onEdited);
    void render();
    void renderGrid();
    void renderSummary();
    QCoro::Task<void> start();
    // Once opened: the keyboard focus goes to the party picker of a new document, or to the scan
    // field of a document that has its party, unless the user is in a field already.
    void focusOpeningField();
    QCoro::Task<void> addParty();
    QCoro::Task<void> shareSaved();
    // The scan sheet (camera, or a typed or USB-scanned code); a code read goes to the items.
    QCoro::Task<void> scanWithSheet();
    void leaveWithResult(bool saved);

    std::unique_ptr<SaleEditorCubit> m_cubit;
    bool m_rendering = false;
    bool m_ready = false;
    bool m_showBasicDetails = false;
    int m_rowsVersion = 0;
    QScrollArea* m_scroll = nullptr;
    CustomSearchableDropdownMobile<QString>* m_party = nullptr;
    QLabel* m_partyError = nullptr;
    QPushButton* m_toggle = nullptr;
    QLabel* m_summaryLine = nullptr;
    QLabel* m_arrow = nullptr;
    QWidget* m_details = nullptr;
    CustomSearchableDropdownMobile<QString>* m_warehouse = nullptr;
    QWidget* m_firmBox = nullptr;
    CustomSearchableDropdownMobile<QString>* m_firm = nullptr;
    QLineEdit* m_number = nullptr;
    PrefixTextField* m_prefix = nullptr;
    CommonDatePickerField* m_orderDate = nullptr;
    CommonDatePickerField* m_dueDate = nullptr;
    QWidget* m_referenceRow = nullptr;
    QLineEdit* m_referenceNo = nullptr;
    CommonDatePickerField* m_referenceDate = nullptr;
    QLabel* m_itemsError = nullptr;
    SaleOrderItemsHost* m_items = nullptr;
    AdditionalChargesSectionMobile* m_charges = nullptr;
    PaymentDetailsSectionMobile* m_payments = nullptr;
    QLineEdit* m_referenceNotes = nullptr;
    QLineEdit* m_terms = nullptr;
    QLineEdit* m_advanceNote = nullptr;
    DocumentSummaryCard* m_summary = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveNew = nullptr;
    QToolButton* m_share = nullptr;
};
