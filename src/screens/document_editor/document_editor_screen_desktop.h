#pragma once

#include "models/additional_charge_model.h"
#include "models/stored_codes.h"
#include "routes/navigator.h"
#include "widgets/document_editor/document_details_card.h"
#include "widgets/workspace/workspace_tab_host.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class AdditionalChargesSection;
class DocumentEditorFrame;
class DocumentSummaryCard;
class LineGridAdapter;
class PaymentDetailsSection;
class PrefixTextField;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextDocument;
class QVBoxLayout;
class SaleEditorGrid;

// What the line grid offers for the document shown: batch picking on the quantity cell, drafting
// and changing batches on a row, and rows grouped by their date.
struct EditorGridOptions {
    bool batchPicking = false;
    bool batchCreation = false;
    bool batchEditing = false;
    bool groupByDate = false;

    bool operator==(const EditorGridOptions&) const = default;
};

// The text keys of one side's details card: its party texts and what its bills refer to.
struct DocumentDetailsKeys {
    std::string_view title;
    std::string_view partyHint;
    std::string_view addNewParty;
    std::string_view billNumberHint;
    std::string_view billReferenceNo;
    std::string_view billReferenceDate;
};

// The details card's texts of an order (1), a bill (2) or a return (3) of a side; another kind
// reads as an order. A bill refers to its order, a return to its bill.
DocumentDetailsCard::Labels documentDetailsLabels(DocumentType type, const DocumentDetailsKeys& keys);

// Installs the builder of a side's workspace tabs: a tab opens its document (a new one without) as
// a bill hosted in the tab, or its duplicate.
template <typename Screen, typename Opening>
void installEditorTabs(WorkspaceTabType type, std::optional<QString> Opening::*documentId)
{
    WorkspaceContentFactory::install(type, [documentId](const WorkspaceTab& tab) -> WorkspaceTabContent* {
        Opening o;
        o.type = DocumentType::bill;
        o.*documentId = tab.documentId;
        o.isDuplicate = tab.isDuplicate;
        o.hosted = true;
        return new Screen(o);
    });
}

// The desktop document editor of one side of the business, in a workspace tab or as a page: the
// frame with the firm and warehouse pickers, the party and details card with the number control,
// the items section (title, form error, barcode field, price tax choice, the line grid), the
// lower row of sections beside the summary card, and the save, print, leave and payment-link
// buttons. It shows the editor state of `Side::Cubit` and hands every edit and button to it.
//
// `Side` tells what the two sides do differently:
//   using Cubit;                                  the editor state holder
//   static constexpr bool sale;                   sale prices in the grid; the history by sale id
//   static constexpr qint64 partyType;            1 customers, 2 suppliers
//   static constexpr bool firmBeforeWarehouse;    order of the header pickers
//   static constexpr bool advancePaymentNote;     a quotation's advance payment note
//   static constexpr bool cashDiscountHint;       a bill's special cash discount hint
//   static constexpr qint64 linkDirection;        the payment link dialog's direction
//   static constexpr const char* addPartyUnavailable, saveReturnFirstLink, addItemsToReturn,
//                                saveReturnFirstHistory;  text keys of the side's messages
//   static DocumentDetailsCard::Labels detailsLabels(DocumentType type);
//   static std::optional<int> prefixType(DocumentType type);   none: the number is typed as it is
//   static bool referenceNotesShown(DocumentType type);
//   static EditorGridOptions gridOptions(const State&);
//   static std::optional<QString> documentId(const Opening&);
//   static std::unique_ptr<SaleEditorGrid> attachGrid(Cubit&, LineGridAdapter&);
//   static void handInitialRows(Cubit&, LineGridAdapter&);
//   static QCoro::Task<void> printSaved(QWidget* context, Cubit&);
template <typename Side>
class DocumentEditorScreenDesktop : public WorkspaceTabContent, public PageLeaveGuard {
public:
    using Cubit = typename Side::Cubit;
    using State = std::decay_t<decltype(std::declval<const Cubit&>().state())>;
    using Opening = decltype(State::opening);

    ~DocumentEditorScreenDesktop() override;

    Cubit* cubit() const { return m_cubit.get(); }
    DocumentEditorFrame* frame() const { return m_frame; }
    LineGridAdapter* gridAdapter() const { return m_grid.get(); }
    // The columns of the invoice item table the grid shows (the default ones when none are set).
    static std::vector<QString> gridColumnKeys();

    // Runs the save of a button or shortcut with what follows it (print, reset, close).
    QCoro::Task<void> save(bool newAfter, bool print);
    // True when the editor may be left (asks when there is unsaved input). A page pushed over a
    // list is asked by its navigator before a back step or a menu choice takes it away.
    QCoro::Task<bool> onWillPop() override;
    QCoro::Task<void> handleLinkPayment();
    QCoro::Task<void> handlePaymentHistory();

    // The widgets Tab visits, in order: the party and details card, the grid's cells row by row,
    // the sections under the grid (charges, payments, notes), Save; then the rest of the page.
    std::vector<QWidget*> tabOrder() const;

protected:
    DocumentEditorScreenDesktop(Opening opening, const QString& objectName, QWidget* parent);
    bool focusNextPrevChild(bool next) override;

private:
    void buildPickers();
    void buildDetails();
    void buildItemsSection(QVBoxLayout* body);
    void buildLowerRow(QVBoxLayout* body);
    void buildGrid();
    void followOtherTabs();
    void render();
    void renderPickers();
    void renderSections();
    void renderSummary();
    void renderGrid();
    void emitTabSignals();
    void closeOrPop(bool saved);
    QCoro::Task<void> leave();
    QCoro::Task<void> addParty(QString typedName);
    QCoro::Task<void> start();
    void focusPartyField();

    std::unique_ptr<Cubit> m_cubit;
    DocumentEditorFrame* m_frame = nullptr;
    QComboBox* m_warehousePicker = nullptr;
    QComboBox* m_firmPicker = nullptr;
    DocumentDetailsCard* m_details = nullptr;
    PrefixTextField* m_prefix = nullptr;
    QLabel* m_itemsError = nullptr;
    QLineEdit* m_barcode = nullptr;
    QComboBox* m_priceTaxType = nullptr;
    QVBoxLayout* m_gridLayout = nullptr;
    // The sections under the grid, top to bottom.
    std::vector<QWidget*> m_lowerSections;
    AdditionalChargesSection* m_charges = nullptr;
    PaymentDetailsSection* m_payments = nullptr;
    // The charges the section shows: it is redrawn only when the editor changed them.
    std::vector<AdditionalChargeModel> m_shownCharges;
    QTextDocument* m_terms = nullptr;
    QTextDocument* m_referenceNotes = nullptr;
    QTextDocument* m_advanceNote = nullptr;
    DocumentSummaryCard* m_summary = nullptr;
    std::unique_ptr<LineGridAdapter> m_grid;
    // What the editor state holder works the grid through, when it is not the adapter itself.
    std::unique_ptr<SaleEditorGrid> m_gridView;
    int m_gridRowsVersion = 0;
    std::optional<QString> m_gridWarehouse;
    qint64 m_gridPriceTaxType = code(PriceTaxType::exclusive);
    EditorGridOptions m_gridOptions;
    std::optional<bool> m_lastDirty;
    std::optional<QString> m_lastTabTitle;
    int m_lastBillsTick = -1;
    bool m_signalsScheduled = false;
    QMetaObject::Connection m_focusFollow;
    bool m_rendering = false;
};
