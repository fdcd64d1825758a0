#pragma once

#include "cubit/sale_editor/sale_editor_cubit.h"
#include "models/stored_codes.h"
#include "screens/document_editor/mobile/document_editor_screen_mobile.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;
class SaleOrderItemsHost;

// The sale side of the phone document editor: customers, the sale texts and looks, a bill's
// special cash discount hint under its payments.
struct SaleEditorMobileSide {
    using Cubit = SaleEditorCubit;

    static constexpr qint64 partyType = code(PartyType::customer);
    static constexpr const char* addPartyUnavailable = "saleEdAddPartyUnavailable";
    static constexpr DocumentSummaryLayout summaryLayout{"saleEdSubtotal", true, false, false};
    static constexpr bool leavesWhileSaving = false;
    static constexpr bool barDisabledWhileSaving = false;
    static constexpr PhoneEditorPickerLook warehousePicker{"warehouse", "phSaleSelectWarehouse", "phoneWarehousePicker", true, true};
    static constexpr PhoneEditorPickerLook firmPicker{"firm", "phSaleSelectFirm", "phoneFirmPicker", true, true};
    static constexpr PhoneEditorBarLook bar{
        "saleEditorMobileButtons", 12, 8, "gridSave", "phSaleSaveAndNew", "⤴", "phSaleShare",
        "phoneSaveButton", "phoneSaveNewButton", "phoneShareButton",
        "QPushButton{background:%1;color:white;border-radius:8px;font-weight:600;}",
        "QPushButton{background:white;color:%1;border:1px solid %1;border-radius:8px;font-weight:600;}",
        "QToolButton{font-size:20px;color:%1;border:1px solid %2;border-radius:8px;}", false};

    static std::optional<QString> cashDiscountHint(const SaleEditorCubit& cubit);
};

// The phone sale editor (order, bill, return, quotation) as one scrolling page over the shared
// sale editor state holder: the party and basic details (collapsed to a one-line summary), the
// item cards with barcode entry, the payments and (bills) additional charges, the notes the
// document stores, the summary, and a fixed bar with "Save", "Save & New" and share. Every input
// goes to the holder, which checks and stores the document; the page draws what it publishes.
class CreateSaleOrderScreenMobile : public DocumentEditorScreenMobile<SaleEditorMobileSide> {
    Q_OBJECT
public:
    explicit CreateSaleOrderScreenMobile(SaleEditorOpening opening, QWidget* parent = nullptr);

    // The editor as an inner phone page titled with its mode.
    static QWidget* page(SaleEditorOpening opening);

    SaleOrderItemsHost* itemsHost() const { return m_items; }
    // The page's title for the kind and mode ("Add Sale Bill", "Convert to Bill", ...).
    QString screenTitle() const;
    bool basicDetailsShown() const { return m_showBasicDetails; }
    void setBasicDetailsShown(bool shown);
    // Completes once the holder finished opening (masters, number, stored document).
    bool isReady() const { return m_ready; }

    // Saves; a plain save closes the page, "Save & New" starts the next document, a share saves,
    // shares the invoice PDF and closes.
    QCoro::Task<void> save(bool newAfter, bool share);

    QScrollArea* body() const { return m_scroll; }

signals:
    void ready();

protected:
    void saveClicked(bool newAfter) override { save(newAfter, false); }
    void shareClicked() override { save(false, true); }
    QCoro::Task<void> submitScannedCode(QString code) override;

private:
    void buildPartySection(QVBoxLayout* col);
    void buildSections(QVBoxLayout* col);
    QWidget* notesField(const QString& caption, const QString& objectName, std::function<void(const QString&)> onEdited);
    void render();
    void renderGrid();
    QCoro::Task<void> start();
    // Once opened: the keyboard focus goes to the party picker of a new document, or to the scan
    // field of a document that has its party, unless the user is in a field already.
    void focusOpeningField();
    QCoro::Task<void> shareSaved();

    bool m_ready = false;
    bool m_showBasicDetails = false;
    QLabel* m_partyError = nullptr;
    QPushButton* m_toggle = nullptr;
    QLabel* m_summaryLine = nullptr;
    QLabel* m_arrow = nullptr;
    QWidget* m_details = nullptr;
    QWidget* m_referenceRow = nullptr;
    QLineEdit* m_referenceNo = nullptr;
    CommonDatePickerField* m_referenceDate = nullptr;
    QLabel* m_itemsError = nullptr;
    SaleOrderItemsHost* m_items = nullptr;
    QLineEdit* m_advanceNote = nullptr;
};
