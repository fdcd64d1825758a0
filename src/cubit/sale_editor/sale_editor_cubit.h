#pragma once

#include "cubit/document_editor/document_editor_cubit.h"
#include "cubit/sale_editor/document_totals.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/sale_editor/sale_editor_state.h"
#include "models/batch_model.h"

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>

class SaleCubit;

// The state of one sale document editor (order, bill, return or quotation): the shared editor
// with the sale's own side: the orders it combines into one bill, quotations and their status,
// the special cash discount, the advance payment note, the dairy flag, the save right and the
// batch picks. It is given its own sale holder and closes it in close().
class SaleEditorCubit : public DocumentEditorCubit<SaleEditorState, SaleEditorGrid> {
    Q_OBJECT
public:
    struct Parts {
        DocumentEditorParts editor;
        std::shared_ptr<SaleCubit> sale;
    };

    SaleEditorCubit(SaleEditorOpening opening, Parts parts, QObject* parent = nullptr);
    ~SaleEditorCubit() override;

    void setAdvancePaymentNote(const QString& text);

    std::optional<document_totals::CashDiscount> potentialCashDiscount() const;
    // "Pay ₹980.00 for special cash discount", or none.
    std::optional<QString> cashDiscountHint() const;
    // Adds, replaces or removes the "Special Cash Discount" charge of a bill.
    void syncSpecialCashDiscountCharge();

    QString screenTitle() const override;
    QString orderTitle() const override;

    // The id of the document the last successful save stored.
    std::optional<QString> savedSaleId() const { return m_savedId; }
    DocumentStatus determineQuotationStatus(bool isEditMode) const;

    // The holders behind the pickers (the frame listens to them through the editor state).
    SaleCubit* saleCubit() const { return m_sale.get(); }

protected:
    QCoro::Task<void> loadSideSettings() override;
    bool applyOpeningMode(SaleEditorState& s) override;
    void loadStored() override;
    void closeSide() override;
    DocumentKind documentKind() const override;
    void applyTemplateDefaults(SaleEditorState& s, const OrderedJson& settings) override;
    void inputsChanged() override { syncSpecialCashDiscountCharge(); }
    QString sideFingerprint() const override { return state().advancePaymentNote.trimmed(); }
    QString tabText(TabText which) const override;
    QString barcodeText(BarcodeText which, const QString& arg) const override;
    std::optional<QString> transactionIdOf(const QString& documentId) const override;
    QString prefixFailedText(const QString& error) const override;
    QCoro::Task<bool> mayWrite(bool isUpdate) override;
    bool paymentsAcceptable() override;
    std::vector<QString> rowBatchKeys(int rowCount) const override;
    QString rowGroup(const DocumentLine& row) const override;
    QCoro::Task<SaveResult> store(SaveInput input) override;
    QString savedText(bool isUpdate) const override;
    void resetSide(SaleEditorState& s) override;

private:
    void checkDairyIndustry();
    QCoro::Task<void> loadSpecialCashDiscountSettings();
    QCoro::Task<void> loadSaleOrderForEdit();
    QCoro::Task<void> loadConsolidatedOrders();
    void loadSaleItemIds(const QString& saleId);
    void loadSaleOrderItems(const QString& saleId);
    void loadSaleItemBatches(const QString& saleId);
    void loadAdditionalCharges(const QString& saleId);
    std::vector<std::vector<BatchModel>> selectedBatches() const;
    QString kindWord() const;

    const std::shared_ptr<SaleCubit> m_sale;
};
