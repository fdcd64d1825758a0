#pragma once

#include "cubit/document_editor/document_editor_cubit.h"
#include "models/stored_codes.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/purchase_editor/purchase_editor_state.h"
#include "cubit/sale_editor/document_totals.h"

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>

class PurchaseCubit;

// The state of one purchase document editor (order, bill or return): the shared editor with the
// purchase's own side: the supplier's numbers on bills and returns (only orders are numbered
// here), the batch rights, the batches drafted on a bill and picked on a return, and the
// completed-order refusal. It is given its own purchase holder and closes it in close(); the
// holder stores the batches inside the save's own transaction.
class PurchaseEditorCubit : public DocumentEditorCubit<PurchaseEditorState, PurchaseEditorGrid> {
    Q_OBJECT
public:
    struct Parts {
        DocumentEditorParts editor;
        std::shared_ptr<PurchaseCubit> purchase;
    };

    PurchaseEditorCubit(PurchaseEditorOpening opening, Parts parts, QObject* parent = nullptr);
    ~PurchaseEditorCubit() override;

    QString screenTitle() const override;
    QString orderTitle() const override;

    // The id of the document the last successful save stored.
    std::optional<QString> savedPurchaseId() const { return m_savedId; }

    PurchaseCubit* purchaseCubit() const { return m_purchase.get(); }

protected:
    QCoro::Task<void> loadSideSettings() override;
    bool applyOpeningMode(PurchaseEditorState& s) override;
    void loadStored() override { loadPurchaseOrderForEdit(); }
    void closeSide() override;
    DocumentKind documentKind() const override;
    // Only a purchase order's number field lists prefixes: a prefix added in the editor belongs to
    // the order series.
    ModuleType seriesType() const override { return DocumentKind::purchaseOrder.seriesType(); }
    // Bills and returns carry the supplier's number as typed.
    bool proposesNumbers() const override { return state().opening.type == DocumentType::order; }
    QString tabText(TabText which) const override;
    QString barcodeText(BarcodeText which, const QString& arg) const override;
    std::optional<QString> transactionIdOf(const QString& documentId) const override;
    QString prefixFailedText(const QString& error) const override;
    // The create right of the kind for a new document, its edit right for an update.
    QCoro::Task<bool> mayWrite(bool isUpdate) override;
    bool refusedAsStored() override;
    bool batchesAcceptable(const QList<DocumentLine>& rows) override;
    std::vector<QString> rowBatchKeys(int rowCount) const override;
    bool checksBatchQuantities() const override { return state().opening.type == DocumentType::returnNote; }
    QCoro::Task<SaveResult> store(SaveInput input) override;
    QString savedText(bool isUpdate) const override;
    void resetSide(PurchaseEditorState& s) override;

private:
    QCoro::Task<void> loadPurchaseOrderForEdit();
    void loadPurchaseOrderItems(const QString& purchaseId);
    void loadAdditionalCharges(const QString& purchaseId);
    BatchSelections buildBatchSelections(const QList<DocumentLine>& rows) const;
    QString kindWord() const;

    const std::shared_ptr<PurchaseCubit> m_purchase;
    // A stored line that arrived in several batches: the grid holds the first as the row's batch,
    // the others wait here under the first one's id and go back into the save with it.
    std::map<QString, std::vector<BatchModel>> m_moreBatches;
};
