#pragma once

#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "widgets/workspace/workspace_tab_host.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AdditionalChargesSection;
class DocumentDetailsCard;
class DocumentEditorFrame;
class DocumentSummaryCard;
class LineGridAdapter;
class PaymentDetailsSection;
class PrefixTextField;
class PurchaseGridBridge;
class QComboBox;
class QLabel;
class QTextDocument;
class QVBoxLayout;
class QWidget;

// The desktop purchase document editor (order, bill, return) in a workspace tab or as a page:
// the shared editor frame with the supplier card, the items section, the payment, charge and
// note sections of the kind and the summary; it shows the editor state and hands every edit and
// button to it.
class CreatePurchaseOrderScreenDesktop : public WorkspaceTabContent {
    Q_OBJECT
public:
    explicit CreatePurchaseOrderScreenDesktop(PurchaseEditorOpening opening, QWidget* parent = nullptr);
    ~CreatePurchaseOrderScreenDesktop() override;

    PurchaseEditorCubit* cubit() const { return m_cubit.get(); }
    DocumentEditorFrame* frame() const { return m_frame; }
    LineGridAdapter* gridAdapter() const { return m_grid.get(); }
    // Installs the builder of purchase tabs into the workspace and of purchase pages over the
    // document lists.
    static void installWorkspaceContent();

    // Runs the save of a button or shortcut with what follows it (print, reset, close).
    QCoro::Task<void> save(bool newAfter, bool print);
    // True when the editor may be left (asks when there is unsaved input).
    QCoro::Task<bool> onWillPop();
    QCoro::Task<void> handleLinkPayment();
    QCoro::Task<void> handlePaymentHistory();

private:
    void buildItemsSection(QVBoxLayout* body);
    void buildLowerRow(QVBoxLayout* body);
    void render();
    void renderPickers();
    void renderSummary();
    void renderGrid();
    void emitTabSignals();
    void closeOrPop(bool saved);
    QCoro::Task<void> leave();
    QCoro::Task<void> addParty();
    QCoro::Task<void> printSaved();

    std::unique_ptr<PurchaseEditorCubit> m_cubit;
    DocumentEditorFrame* m_frame;
    QComboBox* m_warehousePicker;
    QComboBox* m_firmPicker;
    DocumentDetailsCard* m_details;
    QLabel* m_itemsError;
    QComboBox* m_priceTaxType;
    QVBoxLayout* m_gridLayout;
    AdditionalChargesSection* m_charges = nullptr;
    PaymentDetailsSection* m_payments = nullptr;
    PrefixTextField* m_prefix = nullptr;
    std::vector<AdditionalChargeModel> m_shownCharges;
    QTextDocument* m_terms = nullptr;
    QTextDocument* m_referenceNotes = nullptr;
    DocumentSummaryCard* m_summary;
    std::unique_ptr<LineGridAdapter> m_grid;
    std::unique_ptr<PurchaseGridBridge> m_bridge;
    int m_gridRowsVersion = 0;
    std::optional<QString> m_gridWarehouse;
    qint64 m_gridPriceTaxType = 2;
    std::optional<std::pair<bool, bool>> m_gridBatchRights;
    std::optional<bool> m_lastDirty;
    std::optional<QString> m_lastTabTitle;
    int m_lastBillsTick = -1;
    bool m_signalsScheduled = false;
    bool m_rendering = false;
};
