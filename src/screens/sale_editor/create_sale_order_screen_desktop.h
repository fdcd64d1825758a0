#pragma once

#include "cubit/sale_editor/sale_editor_cubit.h"
#include "widgets/workspace/workspace_tab_host.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class DocumentDetailsCard;
class DocumentEditorFrame;
class DocumentSummaryCard;
class LineGridAdapter;
class AdditionalChargesSection;
class PaymentDetailsSection;
class PrefixTextField;
class QTextDocument;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

// The desktop sale document editor (order, bill, return, quotation) in a workspace tab or as a
// page: the frame with the details card, the items section, the sections of the kind and the
// summary; it shows the editor state and hands every edit and button to it.
class CreateSaleOrderScreenDesktop : public WorkspaceTabContent {
    Q_OBJECT
public:
    explicit CreateSaleOrderScreenDesktop(SaleEditorOpening opening, QWidget* parent = nullptr);
    ~CreateSaleOrderScreenDesktop() override;

    SaleEditorCubit* cubit() const { return m_cubit.get(); }
    DocumentEditorFrame* frame() const { return m_frame; }
    // Installs the builder of sale tabs into the workspace, the editor pages of the lists and the
    // editor hooks.
    static void installWorkspaceContent();
    // The columns of the invoice item table the grid shows (the default ones when none are set).
    static std::vector<QString> gridColumnKeys();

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
    void closeOrPop();
    QCoro::Task<void> leave();
    QCoro::Task<void> addParty();

    std::unique_ptr<SaleEditorCubit> m_cubit;
    DocumentEditorFrame* m_frame;
    QComboBox* m_warehousePicker;
    QComboBox* m_firmPicker;
    QLabel* m_warehouseLabel;
    QLabel* m_firmLabel;
    DocumentDetailsCard* m_details;
    QLabel* m_itemsError;
    QLineEdit* m_barcode;
    QComboBox* m_priceTaxType;
    QWidget* m_gridHost;
    QVBoxLayout* m_gridLayout;
    AdditionalChargesSection* m_charges = nullptr;
    PaymentDetailsSection* m_payments = nullptr;
    PrefixTextField* m_prefix = nullptr;
    // The charges the section shows: it is redrawn only when the editor changed them.
    std::vector<AdditionalChargeModel> m_shownCharges;
    QTextDocument* m_terms = nullptr;
    QTextDocument* m_referenceNotes = nullptr;
    QTextDocument* m_advanceNote = nullptr;
    DocumentSummaryCard* m_summary;
    std::unique_ptr<LineGridAdapter> m_grid;
    int m_gridRowsVersion = 0;
    std::optional<QString> m_gridWarehouse;
    qint64 m_gridPriceTaxType = 2;
    bool m_gridBatchPicking = false;
    std::optional<bool> m_lastDirty;
    std::optional<QString> m_lastTabTitle;
    int m_lastBillsTick = -1;
    bool m_signalsScheduled = false;
    bool m_rendering = false;
};
