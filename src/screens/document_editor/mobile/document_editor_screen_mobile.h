#pragma once

#include "routes/navigator.h"
#include "widgets/document_editor/document_summary_rows.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class AdditionalChargesSectionMobile;
class CommonDatePickerField;
class OrderItemTableState;
class DocumentSummaryCard;
class PaymentDetailsSectionMobile;
class PrefixTextField;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
struct CompanyModel;
struct PartyModel;

// How a phone editor's pickers, button bar and summary look and read on one side.
struct PhoneEditorPickerLook {
    const char* label;      // text key of the caption
    const char* hint;       // text key of the empty picker
    const char* objectName;
    bool focusNextOnSelect;
    bool idAsFallbackLabel; // an unknown id shows as itself (else as nothing)
};

// The bar's style sheets name the primary colour %1, the border colour %2 and the grey %3.
struct PhoneEditorBarLook {
    const char* objectName;
    int margin; // left and right; top and bottom are 4 less
    int spacing;
    const char* saveText;
    const char* saveNewText;
    const char* shareGlyph;
    const char* shareTip;
    const char* saveName;
    const char* saveNewName;
    const char* shareName;
    const char* saveStyle;
    const char* saveNewStyle;
    const char* shareStyle;
    bool shareFixedSize;
};

// The phone document editor of one side of the business: one scrolling column of cards over the
// side's editor state holder, with a fixed bar of "Save", "Save & New" and share. This core
// owns the holder and does what both sides do the same way: the warehouse and firm pickers, the
// charges and payments sections with the notes, the summary card, the button bar, the page's
// title, the unsaved-input question, the scan sheet and adding a party from the picker. Each
// side builds its party and details card, its items and notes, and adds what only it has.
//
// `Side` tells what the two sides do differently:
//   using Cubit;                              the editor state holder
//   static constexpr qint64 partyType;        1 customers, 2 suppliers
//   static constexpr const char* addPartyUnavailable;   text key when no party form is there
//   static constexpr DocumentSummaryLayout summaryLayout;   the summary's rules and balance
//   static constexpr bool leavesWhileSaving;  a running save is no unsaved input to ask about
//   static constexpr bool barDisabledWhileSaving;
//   static const PhoneEditorPickerLook warehousePicker, firmPicker;
//   static const PhoneEditorBarLook bar;
//   static std::optional<QString> cashDiscountHint(const Cubit&);   shown under the payments
template <typename Side>
class DocumentEditorScreenMobile : public QWidget, public PageLeaveGuard {
public:
    using Cubit = typename Side::Cubit;
    using State = std::decay_t<decltype(std::declval<const Cubit&>().state())>;
    using Opening = decltype(State::opening);

    ~DocumentEditorScreenMobile() override;

    Cubit* cubit() const { return m_cubit.get(); }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* saveAndNewButton() const { return m_saveNew; }
    QToolButton* shareButton() const { return m_share; }

    // The collapsed header's summary: "<prefix> <number>  •  <warehouse>" from what is there.
    QString basicDetailsSummary() const;
    // The scan sheet (camera, or a typed or USB-scanned code); a code read goes to the items.
    QCoro::Task<void> scanWithSheet();
    QCoro::Task<bool> onWillPop() override;

protected:
    DocumentEditorScreenMobile(Opening opening, QWidget* parent);

    // The side's answers to the bar's buttons.
    virtual void saveClicked(bool newAfter) = 0;
    virtual void shareClicked() = 0;
    // Hands a scanned code to the side's items.
    virtual QCoro::Task<void> submitScannedCode(QString code) = 0;

    // The page's scroll area; its column is the side's.
    QScrollArea* makeScrollArea(const QString& objectName);
    CustomSearchableDropdownMobile<QString>* makeWarehousePicker(QWidget* parent);
    CustomSearchableDropdownMobile<QString>* makeFirmPicker(QWidget* parent);
    // The additional charges of a bill and the payments, both reporting back to the holder.
    AdditionalChargesSectionMobile* makeChargesSection(QWidget* parent);
    PaymentDetailsSectionMobile* makePaymentsSection(const QString& logTag, QWidget* parent);
    QWidget* buildBottomBar();

    // Sets the title of the phone page the editor stands in.
    void showTitle(const QString& title);
    // The charges, the payments, the terms and reference notes and the summary, as the holder has them.
    void renderSections(const OrderItemTableState* grid);
    void renderSummary();
    // After "Save & New": the page back at its top and the scan field focused, so that a
    // scanner's next code lands there rather than on the button just pressed.
    void readyForNext(QLineEdit* barcodeField);
    // Closes the page with true after a save, so that the list it came from reloads.
    void closePage(bool saved);
    QCoro::Task<void> addParty();

    static QString partyLabel(const PartyModel& p);
    static QString firmLabel(const CompanyModel& f);
    // Sets a field's text unless it is the one being typed in.
    static void syncText(QLineEdit* field, const QString& text);

    std::unique_ptr<Cubit> m_cubit;
    bool m_rendering = false;
    int m_rowsVersion = 0;
    QScrollArea* m_scroll = nullptr;
    CustomSearchableDropdownMobile<QString>* m_party = nullptr;
    CustomSearchableDropdownMobile<QString>* m_warehouse = nullptr;
    CustomSearchableDropdownMobile<QString>* m_firm = nullptr;
    QLineEdit* m_number = nullptr;
    PrefixTextField* m_prefix = nullptr;
    CommonDatePickerField* m_orderDate = nullptr;
    CommonDatePickerField* m_dueDate = nullptr;
    AdditionalChargesSectionMobile* m_charges = nullptr;
    PaymentDetailsSectionMobile* m_payments = nullptr;
    QLineEdit* m_referenceNotes = nullptr;
    QLineEdit* m_terms = nullptr;
    DocumentSummaryCard* m_summary = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveNew = nullptr;
    QToolButton* m_share = nullptr;

private:
    CustomSearchableDropdownMobile<QString>* makePicker(const PhoneEditorPickerLook& look, QWidget* parent, bool warehouses);
};
