// The desktop document editor's sections: pickers, details, items, the lower row and the grid.
#include "screens/document_editor/document_editor_screen_desktop.h"

#include "cubit/account/account_cubit.h"
#include "cubit/pdf_template/pdf_template_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale_editor/document_totals.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "routes/navigator.h"
#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/styled_frame.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/document_editor/editor_tab_order.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/document_editor/editor_prefix_options.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/additional_charges_section.h"
#include "widgets/line_items/notes_section.h"
#include "widgets/line_items/order_item_table.h"
#include "widgets/line_items/payment_details_section.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A scanned or typed code: the lookup adds the item, then the field is emptied for the next scan.
template <typename Cubit>
QCoro::Task<void> submitBarcode(Cubit* cubit, QString text, QPointer<QLineEdit> field)
{
    // The lookup suspends, and the editor can be closed before it resumes. Neither raw pointer
    // could be trusted after that, so both objects are watched through QPointers, which turn null
    // when their object is destroyed. The text is taken by value, so it lives in the coroutine's
    // own frame.
    QPointer<Cubit> alive(cubit);
    QCoro::Task<void> lookup = cubit->handleBarcodeSubmitted(text);
    co_await std::move(lookup);
    // The lookup returns no result, so the field is emptied whether or not the code matched an
    // item. With either object gone there is nothing left to do.
    if (alive && field)
        field->clear();
}

} // namespace

// Puts both pickers into the frame's header, empty. Whoever fills them must store each id as the
// item's user data, because the handlers below read the id from there and not from the shown text.
template <typename Side>
void DocumentEditorScreenDesktop<Side>::buildPickers()
{
    // The combo is taken as a reference to the member pointer, so calling this is what sets
    // m_firmPicker and m_warehousePicker. Both calls must therefore come before the connects
    // below.
    auto picker = [this](QComboBox*& combo, const QString& text, const QString& name) {
        auto* box = new QWidget(m_frame);
        auto* c = bareLayout<QVBoxLayout>(box, 2);
        auto* label = new QLabel(text, box);
        label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(AppColors::textGrey.name()));
        combo = new QComboBox(box);
        combo->setObjectName(name);
        combo->setMinimumWidth(170);
        c->addWidget(label);
        c->addWidget(combo);
        m_frame->headerPickers()->addWidget(box);
    };
    // The order of the two calls is the order in which the boxes join the header layout, so this
    // choice alone decides which picker comes first.
    if constexpr (Side::firmBeforeWarehouse) {
        picker(m_firmPicker, loc("firm"), QStringLiteral("firmPicker"));
        picker(m_warehousePicker, loc("warehouse"), QStringLiteral("warehousePicker"));
    } else {
        picker(m_warehousePicker, loc("warehouse"), QStringLiteral("warehousePicker"));
        picker(m_firmPicker, loc("firm"), QStringLiteral("firmPicker"));
    }
    // QComboBox::activated fires only when the user picks an entry, not on setCurrentIndex.
    // Showing the state in the combos therefore can't loop back into the cubit, and no m_rendering
    // check is needed here.
    connect(m_warehousePicker, &QComboBox::activated, this, [this](int i) { m_cubit->selectWarehouse(m_warehousePicker->itemData(i).toString()); });
    connect(m_firmPicker, &QComboBox::activated, this, [this](int i) { m_cubit->selectFirm(m_firmPicker->itemData(i).toString()); });
}

// Sets the texts shared by all kinds first, then lets the branch for the kind add or replace its
// own. A bill, for example, starts with the common number hint and ends with the one from
// keys.billNumberHint, while a return note keeps the common one.
DocumentDetailsCard::Labels documentDetailsLabels(DocumentType type, const DocumentDetailsKeys& keys)
{
    DocumentDetailsCard::Labels l;
    l.title = loc(keys.title);
    l.partyHint = loc(keys.partyHint);
    l.addNewParty = loc(keys.addNewParty);
    l.numberHint = loc("saleEdEnterNumber");
    l.orderDate = loc("orderDate");
    l.dueDate = loc("dueDate");
    // These are the same two kinds whose branches below fill in the reference number and date
    // texts. A kind added here needs such a branch too, or its reference fields show without
    // captions.
    l.showReference = type == DocumentType::bill || type == DocumentType::returnNote;
    if (type == DocumentType::bill) {
        l.number = loc("saleEdBillNo");
        l.numberHint = loc(keys.billNumberHint);
        l.referenceNo = loc(keys.billReferenceNo);
        l.referenceDate = loc(keys.billReferenceDate);
    } else if (type == DocumentType::returnNote) {
        l.number = loc("saleEdReturnNo");
        l.referenceNo = loc("saleEdBillNumber");
        l.referenceDate = loc("saleEdBillDate");
    } else {
        // Quotations and orders land here. Their reference texts stay unset, which does no harm
        // because showReference is false for them.
        l.number = loc("orderNo");
    }
    return l;
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::buildDetails()
{
    // The kind is read once, from the opening, and fixes both the card's texts and whether a
    // prefix picker is built. A later change of kind would not rebuild the card.
    const DocumentType type = m_cubit->state().opening.type;
    DocumentDetailsCard::Callbacks cb;
    cb.partyChosen = [this](std::optional<PartyModel> p) { m_cubit->selectParty(std::move(p)); };
    cb.partySearch = [this](const QString& t) { m_cubit->searchParties(t); };
    cb.addParty = [this](const QString& typed) { addParty(typed); };
    cb.numberEdited = [this](const QString& t) { m_cubit->setOrderNo(t); };
    cb.orderDateChosen = [this](const QDateTime& d) { m_cubit->setOrderDate(d); };
    cb.dueDateChosen = [this](const QDateTime& d) { m_cubit->setDueDate(d); };
    cb.referenceNoEdited = [this](const QString& t) { m_cubit->setReferenceNo(t); };
    cb.referenceDateChosen = [this](const QDateTime& d) { m_cubit->setReferenceDate(d); };
    // Kept in a local because the prefix control below shows the same number caption and hint.
    const DocumentDetailsCard::Labels labels = Side::detailsLabels(type);
    m_details = new DocumentDetailsCard(labels, cb, m_frame);
    m_frame->body()->addWidget(m_details);
    // A kind numbered from a series gets the prefix picker beside its number.
    const std::optional<int> prefixType = Side::prefixType(type);
    // Without a series the card keeps its plain number field and m_prefix is not set here, so
    // other code must expect it to be null.
    if (!prefixType)
        return;
    // The address of m_rendering is handed over, not its value, so the prefix control can see the
    // flag as it stands at the time of each later event.
    PrefixTextField::Options po = editorPrefixOptions(m_cubit.get(), &m_rendering, *prefixType);
    po.label = labels.number;
    po.hint = labels.numberHint;
    // The prefix control takes over the number field the card has already made instead of adding a
    // second one. The card must therefore exist first, and setNumberControl then puts the combined
    // control in the field's place.
    m_prefix = new PrefixTextField(po, m_details->numberEdit(), m_details);
    m_details->setNumberControl(m_prefix);
}

// Builds the heading row and an empty host for the table. buildGrid later fills that host through
// m_gridLayout, so this method has to run before it.
template <typename Side>
void DocumentEditorScreenDesktop<Side>::buildItemsSection(QVBoxLayout* body)
{
    auto* items = borderedCard(m_frame, QStringLiteral("itemsSection"));
    auto* col = new QVBoxLayout(items);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(loc("menuItems"), items);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1; border: none;").arg(AppColors::textDark.name()));
    head->addWidget(title);
    m_itemsError = new QLabel(items);
    m_itemsError->setObjectName(QStringLiteral("itemsError"));
    m_itemsError->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(AppColors::errorRed.name()));
    head->addWidget(m_itemsError);
    head->addSpacing(12);
    m_barcode = new QLineEdit(items);
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    m_barcode->setPlaceholderText(loc("saleEdScanBarcode"));
    m_barcode->setMinimumWidth(240);
    m_barcode->setClearButtonEnabled(true);
    head->addWidget(m_barcode);
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] {
        // The returned task is dropped on purpose: a QCoro task starts at once and keeps running
        // after its handle is gone. The text is copied at this moment, before the lookup begins.
        submitBarcode(m_cubit.get(), m_barcode->text(), QPointer<QLineEdit>(m_barcode));
    });
    head->addStretch(1);
    head->addWidget(new QLabel(loc("price") + QLatin1Char(':'), items));
    m_priceTaxType = new QComboBox(items);
    m_priceTaxType->setObjectName(QStringLiteral("priceTaxTypePicker"));
    // The number behind each entry is what reaches the cubit, not its position: picking the first
    // entry, index 0, sends 2, and the second, index 1, sends 1. Reordering the entries is
    // harmless as long as each keeps its number.
    m_priceTaxType->addItem(loc("saleEdWithoutTax"), 2);
    m_priceTaxType->addItem(loc("saleEdWithTax"), 1);
    connect(m_priceTaxType, &QComboBox::activated, this, [this](int i) { m_cubit->setPriceTaxType(m_priceTaxType->itemData(i).toLongLong()); });
    head->addWidget(m_priceTaxType);
    col->addLayout(head);
    auto* host = new QWidget(items);
    host->setObjectName(QStringLiteral("gridHost"));
    m_gridLayout = new QVBoxLayout(host);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(host);
    body->addWidget(items);
}

// Stacks the sections on the left and sets the summary on the right. Each section also goes into
// m_lowerSections in the order shown: a bill gets charges, payments, reference notes if the side
// shows them, then terms; a quotation gets no charges or payments.
template <typename Side>
void DocumentEditorScreenDesktop<Side>::buildLowerRow(QVBoxLayout* body)
{
    const DocumentType type = m_cubit->state().opening.type;
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* sections = new QVBoxLayout;
    sections->setSpacing(16);
    if (type == DocumentType::bill) {
        m_charges = new AdditionalChargesSection({}, [this](const std::vector<AdditionalChargeModel>& charges) {
            // While the screen writes the state into its widgets, a section may report that as an
            // edit. Without this check the state would be sent back to the cubit as if the user
            // had typed it.
            if (m_rendering)
                return;
            // Stored before the cubit is told, so that anything running in response to the change
            // already finds the charges the section is showing.
            m_shownCharges = charges;
            m_cubit->chargesChanged(charges);
        }, m_frame);
        sections->addWidget(m_charges);
        m_lowerSections.push_back(m_charges);
    }
    // Quotations take no payments.
    if (type != DocumentType::quotation) {
        m_payments = new PaymentDetailsSection({}, [this](const QList<PaymentRow>& rows) {
            if (!m_rendering)
                m_cubit->paymentRowsChanged(rows);
        }, std::nullopt, m_frame);
        sections->addWidget(m_payments);
        m_lowerSections.push_back(m_payments);
    }
    // Builds one notes section and returns its document, which the caller keeps to write the text
    // later. The screen owns the document and the frame owns the section. The setter is a
    // parameter because the fields differ only in the cubit method that receives the text.
    auto notes = [this, sections](const QString& title, const QString& hint, const QString& name, auto setter) {
        auto* document = new QTextDocument(this);
        auto* section = new NotesSection(title, hint, document, m_frame);
        section->setObjectName(name);
        // contentsChanged also fires when the text is set from code, hence the m_rendering check.
        // The whole text is sent on every change, not just the edited part.
        connect(document, &QTextDocument::contentsChanged, this, [this, document, setter] {
            if (!m_rendering)
                setter(*m_cubit, document->toPlainText());
        });
        sections->addWidget(section);
        m_lowerSections.push_back(section);
        return document;
    };
    // Decided at compile time, so a side without this note needs no setAdvancePaymentNote in its
    // cubit. The reference notes below use an ordinary if, so setReferenceNotes must exist on both
    // sides.
    if constexpr (Side::advancePaymentNote) {
        if (type == DocumentType::quotation)
            m_advanceNote = notes(loc("advancePaymentNote"), loc("saleEdAdvanceNoteHint"), QStringLiteral("advanceNoteField"),
                                  [](Cubit& c, const QString& t) { c.setAdvancePaymentNote(t); });
    }
    if (Side::referenceNotesShown(type))
        m_referenceNotes = notes(loc("saleEdReferenceNotes"), loc("saleEdReferenceNotesHint"), QStringLiteral("referenceNotesField"),
                                 [](Cubit& c, const QString& t) { c.setReferenceNotes(t); });
    m_terms = notes(loc("saleEdTerms"), loc("saleEdTermsHint"), QStringLiteral("termsField"),
                    [](Cubit& c, const QString& t) { c.setTerms(t); });
    // Takes up spare height when the summary is the taller column, so the sections stay together
    // at the top.
    sections->addStretch(1);
    row->addLayout(sections, 2);
    m_summary = new DocumentSummaryCard(m_frame);
    m_summary->setTitle(loc("saleEdOrderSummary"));
    connect(m_summary, &DocumentSummaryCard::roundOffToggled, this, [this](bool on) { m_cubit->setRoundOffEnabled(on); });
    // The stretch factors 2 and 1 share the width: with 916 pixels, 16 go to the gap, and the
    // sections get about 600 and the summary about 300, as far as their minimum sizes allow.
    row->addWidget(m_summary, 1, Qt::AlignTop);
    body->addLayout(row);
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::buildGrid()
{
    const State& s = m_cubit->state();
    // The options are worked out from the state as it is now and copied into the table's
    // parameters, so buildGrid must run once the opening state is in place.
    m_gridOptions = Side::gridOptions(s);
    OrderItemTableParams params;
    params.type = s.opening.type;
    params.isSale = Side::sale;
    // The table starts in exclusive mode whatever the state says; the state's own price mode is
    // not read here.
    params.priceTaxType = int(PriceTaxType::exclusive);
    params.enableBatchSelection = m_gridOptions.batchPicking;
    params.canCreateBatch = m_gridOptions.batchCreation;
    params.canEditBatch = m_gridOptions.batchEditing;
    params.groupByDate = m_gridOptions.groupByDate;
    // The adapter puts its table into m_gridLayout and reports edited rows to the cubit through
    // this callback. Only then is it attached to the cubit, because attachGrid needs the finished
    // object.
    m_grid = std::make_unique<LineGridAdapter>(params, gridColumnKeys(), m_gridLayout,
                                               [this](QList<DocumentLine> rows) { m_cubit->rowsChanged(std::move(rows)); });
    m_gridView = Side::attachGrid(*m_cubit, *m_grid);
    // The grid shows the columns of the invoice item table, also when they are changed meanwhile.
    if (getIt().isRegistered<PdfTemplateCubit>()) {
        auto templates = getIt().get<PdfTemplateCubit>();
        // Using this as the context ends the connection with the screen. The grid is checked as
        // well, since the connection outlives it whenever m_grid is reset first.
        connect(templates.get(), &CubitBase::changed, this, [this] {
            if (m_grid)
                m_grid->setColumnKeys(gridColumnKeys());
        });
    }
}

// The template bodies are in this source file, so other files can link to them only through these
// instantiations. A new build method here needs one line for each side.
template void DocumentEditorScreenDesktop<SaleEditorSide>::buildPickers();
template void DocumentEditorScreenDesktop<SaleEditorSide>::buildDetails();
template void DocumentEditorScreenDesktop<SaleEditorSide>::buildItemsSection(QVBoxLayout*);
template void DocumentEditorScreenDesktop<SaleEditorSide>::buildLowerRow(QVBoxLayout*);
template void DocumentEditorScreenDesktop<SaleEditorSide>::buildGrid();
template void DocumentEditorScreenDesktop<PurchaseEditorSide>::buildPickers();
template void DocumentEditorScreenDesktop<PurchaseEditorSide>::buildDetails();
template void DocumentEditorScreenDesktop<PurchaseEditorSide>::buildItemsSection(QVBoxLayout*);
template void DocumentEditorScreenDesktop<PurchaseEditorSide>::buildLowerRow(QVBoxLayout*);
template void DocumentEditorScreenDesktop<PurchaseEditorSide>::buildGrid();
