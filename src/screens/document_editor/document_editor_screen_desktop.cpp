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
#include "widgets/common/common_snackbar.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/document_editor/editor_tab_order.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/document_editor/document_summary_rows.h"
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

QString firmName(const CompanyModel& f)
{
    return f.businessName.isEmpty() ? f.name.value_or(QString()) : f.businessName;
}

// Fills a picker only when its entries changed, so that an open list is not rebuilt under the user.
void fillPicker(QComboBox* combo, const std::vector<std::pair<QString, QString>>& entries, const QString& selected)
{
    bool same = combo->count() == int(entries.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemData(i).toString() == entries[size_t(i)].first && combo->itemText(i) == entries[size_t(i)].second;
    if (!same) {
        combo->clear();
        for (const auto& [id, name] : entries)
            combo->addItem(name, id);
    }
    combo->setCurrentIndex(combo->findData(selected));
}

// With one choice there is nothing to pick, unless none is chosen.
template <typename List, typename Chosen>
bool pickerShown(const List& choices, const Chosen& chosen)
{
    return choices.size() > 1 || (!choices.empty() && !chosen);
}

void syncText(QTextDocument* doc, const QString& text)
{
    if (doc && doc->toPlainText() != text)
        doc->setPlainText(text);
}

} // namespace

template <typename Side>
std::vector<QString> DocumentEditorScreenDesktop<Side>::gridColumnKeys()
{
    if (!getIt().isRegistered<PdfTemplateCubit>())
        return {};
    std::vector<QString> keys;
    for (const auto& column : getIt().get<PdfTemplateCubit>()->getItemTableConfig().enabledColumns())
        keys.push_back(column.key);
    return keys;
}

template <typename Side>
DocumentEditorScreenDesktop<Side>::DocumentEditorScreenDesktop(Opening opening, const QString& objectName, QWidget* parent)
    : WorkspaceTabContent(parent)
    , m_cubit(std::make_unique<Cubit>(opening, std::move(*getIt().create<typename Cubit::Parts>())))
{
    setObjectName(objectName);
    const DocumentType type = opening.type;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_frame = new DocumentEditorFrame(type == DocumentType::returnNote ? DocumentEditorFrame::LeftButtons::returnLinks : DocumentEditorFrame::LeftButtons::print, this);
    col->addWidget(m_frame);

    buildPickers();
    buildDetails();
    buildItemsSection(m_frame->body());
    buildLowerRow(m_frame->body());
    m_frame->body()->addStretch(1);

    connect(m_frame, &DocumentEditorFrame::saveRequested, this, [this](bool newAfter) { save(newAfter, false); });
    connect(m_frame, &DocumentEditorFrame::printRequested, this, [this] { save(false, true); });
    connect(m_frame, &DocumentEditorFrame::exitRequested, this, [this] { leave(); });
    connect(m_frame, &DocumentEditorFrame::linkPaymentRequested, this, [this] { handleLinkPayment(); });
    connect(m_frame, &DocumentEditorFrame::paymentHistoryRequested, this, [this] { handlePaymentHistory(); });

    Cubit* c = m_cubit.get();
    connect(c, &CubitBase::changed, this, [this] { render(); });
    connect(c, &Cubit::errorShown, this, [](const QString& t) { CommonSnackbar::showError(t); });
    connect(c, &Cubit::successShown, this, [](const QString& t) { CommonSnackbar::showSuccess(t); });
    connect(c, &Cubit::snackBarShown, this, [](const QString& t) { CommonSnackbar::showError(t, true); });
    connect(c, &Cubit::scrollToTopRequested, m_frame, &DocumentEditorFrame::scrollToTop);
    connect(c, &Cubit::barcodeFocusRequested, this, [this] {
        QTimer::singleShot(0, m_barcode, [b = QPointer<QLineEdit>(m_barcode)] {
            if (b && !b->hasFocus())
                b->setFocus();
        });
    });
    followOtherTabs();
    buildGrid();
    // A field that takes the focus without Tab (a new payment's amount, the next row after Enter)
    // is scrolled into view as well.
    m_focusFollow = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        QWidget* content = m_frame->scrollArea()->widget();
        if (!now || !content || !content->isAncestorOf(now))
            return;
        // After the layouts settled: a row shown just now has its place only then.
        QTimer::singleShot(0, this, [field = QPointer<QWidget>(now)] {
            if (field && field->hasFocus())
                editor_tab_order::showInScrollAreas(field);
        });
    });

    render();
    QPointer<DocumentEditorScreenDesktop> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->start();
    });
}

// The page holds the focus (and so the shortcuts) while the editor loads; a new document then
// starts in the party field.
template <typename Side>
QCoro::Task<void> DocumentEditorScreenDesktop<Side>::start()
{
    QPointer<DocumentEditorScreenDesktop> self(this);
    m_frame->setFocus();
    QCoro::Task<void> loading = m_cubit->initialize();
    co_await std::move(loading);
    if (!self || m_cubit->state().opening.opensStored() || m_cubit->state().selectedParty)
        co_return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == m_frame || !isAncestorOf(focus))
        focusPartyField();
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::focusPartyField()
{
    if (isVisible() && m_details)
        m_details->firstFocus()->setFocus(Qt::OtherFocusReason);
}

// Tab walks the page as it is read, from the party field on: the party and the details, the
// items section's line (barcode, then the price choice), the grid's cells row by row and what
// stands under the grid, the sections of the lower row, the summary beside them, the bottom bar
// from Print to Save, and then the header (back arrow and pickers) before the party field again.
// A scrolling area is no stop of its own.
template <typename Side>
std::vector<QWidget*> DocumentEditorScreenDesktop<Side>::tabOrder() const
{
    std::vector<QWidget*> order;
    auto add = [&order](QWidget* w) {
        if (w && !qobject_cast<QScrollArea*>(w) && std::find(order.begin(), order.end(), w) == order.end())
            order.push_back(w);
    };
    auto addRead = [&add](QWidget* root) {
        for (QWidget* w : editor_tab_order::readingOrder(root))
            add(w);
    };
    for (QWidget* w : m_details->focusOrder())
        add(w);
    add(m_barcode);
    add(m_priceTaxType);
    if (OrderItemTable* table = m_grid ? m_grid->table() : nullptr) {
        for (QWidget* w : table->focusChain())
            add(w);
        add(table->addRowButton());
    }
    addRead(m_barcode->parentWidget()); // the rest of the items section
    for (QWidget* section : m_lowerSections)
        addRead(section);
    addRead(m_summary);
    addRead(m_frame->bottomBar());
    addRead(m_frame->header());
    // Whatever else the page offers follows, in the window's focus chain order.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w != m_frame && isAncestorOf(w) && editor_tab_order::takesTabFocus(w))
            add(w);
    return order;
}

template <typename Side>
bool DocumentEditorScreenDesktop<Side>::focusNextPrevChild(bool next)
{
    if (editor_tab_order::step(tabOrder(), next, m_frame))
        return true;
    return WorkspaceTabContent::focusNextPrevChild(next);
}

template <typename Side>
DocumentEditorScreenDesktop<Side>::~DocumentEditorScreenDesktop()
{
    // Focus moves while the children go must not reach this half-destroyed page.
    disconnect(m_focusFollow);
    // A field that settles its text when it loses the focus (an item cell holding an item's
    // name) settles it now, on a whole page, not while the page's parts are being taken down.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    m_cubit->setGrid(nullptr);
    m_cubit->close();
    m_gridView.reset();
    m_grid.reset();
}

// A new document in a tab proposes a fresh number when a bill is saved in another tab.
template <typename Side>
void DocumentEditorScreenDesktop<Side>::followOtherTabs()
{
    const Opening& o = m_cubit->state().opening;
    if (!o.hosted || Side::documentId(o) || o.isDuplicate || !getIt().isRegistered<WorkspaceTabsCubit>())
        return;
    auto tabs = getIt().get<WorkspaceTabsCubit>();
    m_lastBillsTick = tabs->state().billsChangedTick;
    connect(tabs.get(), &CubitBase::changed, this, [this, tabs] {
        const int tick = tabs->state().billsChangedTick;
        if (tick != m_lastBillsTick) {
            m_lastBillsTick = tick;
            m_cubit->billsChanged();
        }
    });
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::render()
{
    m_rendering = true;
    const State& s = m_cubit->state();
    m_frame->setTitle(m_cubit->screenTitle());
    m_frame->setNumberDisplay(m_cubit->orderNumberDisplay());
    m_frame->setBusy(s.saving);
    renderPickers();
    DocumentDetailsCard::Values v;
    v.parties = s.parties;
    v.selectedParty = s.selectedParty;
    v.partyError = s.partyError.value_or(QString());
    v.number = s.orderNo;
    v.numberBusy = s.generatingNumber;
    v.orderDate = s.orderDate;
    v.dueDate = s.dueDate;
    v.referenceNo = s.referenceNo;
    v.referenceDate = s.referenceDate;
    m_details->setValues(v);
    if (m_prefix)
        m_prefix->setSelectedPrefixId(s.selectedPrefixId.value_or(QStringLiteral("NONE")));
    m_itemsError->setText(s.itemsError.value_or(QString()));
    m_itemsError->setVisible(s.itemsError.has_value());
    m_priceTaxType->setCurrentIndex(s.priceTaxType == PriceTaxType::inclusive ? 1 : 0);
    renderSections();
    renderSummary();
    renderGrid();
    m_rendering = false;
    emitTabSignals();
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::renderPickers()
{
    const State& s = m_cubit->state();
    std::vector<std::pair<QString, QString>> warehouses, firms;
    for (const auto& w : s.warehouses)
        warehouses.emplace_back(w.id, w.name);
    for (const auto& f : s.firms)
        firms.emplace_back(f.id.value_or(QString()), firmName(f));
    fillPicker(m_warehousePicker, warehouses, s.selectedWarehouse ? s.selectedWarehouse->id : QString());
    fillPicker(m_firmPicker, firms, s.selectedFirm && s.selectedFirm->id ? *s.selectedFirm->id : QString());
    m_warehousePicker->parentWidget()->setVisible(pickerShown(s.warehouses, s.selectedWarehouse));
    m_firmPicker->parentWidget()->setVisible(pickerShown(s.firms, s.selectedFirm));
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::renderSections()
{
    const State& s = m_cubit->state();
    syncText(m_terms, s.terms);
    syncText(m_referenceNotes, s.referenceNotes);
    if constexpr (Side::advancePaymentNote)
        syncText(m_advanceNote, s.advancePaymentNote);
    if (m_charges) {
        m_charges->setInterState(s.interState);
        if (s.additionalCharges != m_shownCharges) {
            m_shownCharges = s.additionalCharges;
            m_charges->setCharges(s.additionalCharges);
        }
    }
    if (m_payments) {
        m_payments->setPayments(s.paymentRows);
        if constexpr (Side::cashDiscountHint)
            m_payments->setCashAmountHint(s.opening.type == DocumentType::bill ? m_cubit->cashDiscountHint() : std::nullopt);
    }
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::renderGrid()
{
    if (!m_grid)
        return;
    const State& s = m_cubit->state();
    const auto warehouse = s.selectedWarehouse ? std::optional<QString>(s.selectedWarehouse->id) : std::nullopt;
    if (warehouse != m_gridWarehouse) {
        m_gridWarehouse = warehouse;
        m_grid->state()->setWarehouse(s.selectedWarehouse);
    }
    if (s.priceTaxType != m_gridPriceTaxType) {
        m_gridPriceTaxType = s.priceTaxType;
        m_grid->state()->setPriceTaxType(int(s.priceTaxType));
    }
    const EditorGridOptions options = Side::gridOptions(s);
    if (options != m_gridOptions) {
        m_grid->state()->setBatchOptions(options.batchPicking, options.batchCreation, options.batchEditing);
        m_grid->state()->setGroupByDate(options.groupByDate);
        m_gridOptions = options;
    }
    if (s.initialRowsVersion != m_gridRowsVersion) {
        m_gridRowsVersion = s.initialRowsVersion;
        if (!s.initialRows.isEmpty()) {
            // Handed over after this redraw: the grid reports its rows back to the editor.
            QPointer<DocumentEditorScreenDesktop> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && self->m_grid)
                    Side::handInitialRows(*self->m_cubit, *self->m_grid);
            });
        }
    }
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::renderSummary()
{
    // Returns end with what was received, orders and bills with the advance, quotations with the total.
    const State& s = m_cubit->state();
    m_summary->setRows(documentSummaryRows(*m_cubit, s, DocumentSummaryLayout{"saleEdSubtotal", true, true, false}), s.roundOffEnabled);
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::emitTabSignals()
{
    if (!m_cubit->state().opening.hosted || m_signalsScheduled)
        return;
    m_signalsScheduled = true;
    QPointer<DocumentEditorScreenDesktop> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_signalsScheduled = false;
        const bool dirty = self->m_cubit->hasUnsavedData();
        if (!self->m_lastDirty || *self->m_lastDirty != dirty) {
            self->m_lastDirty = dirty;
            emit self->dirtyChanged(dirty);
        }
        const auto title = self->m_cubit->tabTitle();
        if (!title || title == self->m_lastTabTitle)
            return;
        self->m_lastTabTitle = title;
        emit self->titleChanged(*title);
    });
}

template <typename Side>
QCoro::Task<void> DocumentEditorScreenDesktop<Side>::save(bool newAfter, bool print)
{
    QPointer<DocumentEditorScreenDesktop> self(this);
    QCoro::Task<typename Cubit::SaveResult> saving = m_cubit->save(newAfter);
    const auto result = co_await std::move(saving);
    if (self && result == Cubit::SaveResult::savedAndReset)
        focusPartyField(); // "Save & New": the next document starts where this one did
    if (!self || result != Cubit::SaveResult::savedAndLeave)
        co_return;
    if (print) {
        QCoro::Task<void> printing = Side::printSaved(this, *m_cubit);
        co_await std::move(printing);
        if (!self)
            co_return;
    }
    closeOrPop(true);
}

template <typename Side>
QCoro::Task<bool> DocumentEditorScreenDesktop<Side>::onWillPop()
{
    if (!m_cubit->hasUnsavedData())
        co_return true;
    QPointer<DocumentEditorScreenDesktop> self(this);
    QCoro::Task<bool> asking = askToLeaveUnsavedInput(this);
    const bool leaving = co_await std::move(asking);
    co_return self && leaving;
}

template <typename Side>
QCoro::Task<void> DocumentEditorScreenDesktop<Side>::leave()
{
    QPointer<DocumentEditorScreenDesktop> self(this);
    QCoro::Task<bool> asking = onWillPop();
    const bool ok = co_await std::move(asking);
    if (self && ok)
        closeOrPop(false);
}

template <typename Side>
void DocumentEditorScreenDesktop<Side>::closeOrPop(bool saved)
{
    if (m_cubit->state().opening.hosted) {
        if (saved)
            emit this->saved();
        else
            emit closeRequested();
        return;
    }
    // A page closes with true after a save, so that the list it came from reloads.
    if (Navigator* nav = Navigator::of(this); nav && nav->canPop())
        nav->pop(saved ? QVariant(true) : QVariant());
}

template <typename Side>
QCoro::Task<void> DocumentEditorScreenDesktop<Side>::addParty(QString typedName)
{
    if (!DocumentEditorHooks::addParty()) {
        CommonSnackbar::showError(loc(Side::addPartyUnavailable));
        co_return;
    }
    QPointer<DocumentEditorScreenDesktop> self(this);
    QCoro::Task<std::optional<PartyModel>> adding = DocumentEditorHooks::addParty()(this, Side::partyType, std::move(typedName));
    const auto party = co_await std::move(adding);
    if (self && party)
        m_cubit->partyAdded(*party);
}

template <typename Side>
QCoro::Task<void> DocumentEditorScreenDesktop<Side>::handleLinkPayment()
{
    const State& s = m_cubit->state();
    if (!Side::documentId(s.opening)) {
        CommonSnackbar::showError(loc(Side::saveReturnFirstLink));
        co_return;
    }
    if (!s.selectedParty) {
        CommonSnackbar::showError(loc("saleEdSelectPartyFirst"));
        co_return;
    }
    const double total = m_cubit->totalAmount();
    if (!(total > 0)) {
        CommonSnackbar::showError(loc(Side::addItemsToReturn));
        co_return;
    }
    const auto txnId = m_cubit->documentTransactionId();
    if (!txnId) {
        CommonSnackbar::showError(loc(Side::saveReturnFirstLink));
        co_return;
    }
    if (!DocumentEditorHooks::linkDialog()) {
        CommonSnackbar::showError(loc("saleEdLinkUnavailable"));
        co_return;
    }
    // Links may take what the payment rows leave open, no more.
    const double open = m_cubit->openForLinks();
    const bool hasLinks = s.linkedPaymentData.is_array() && !s.linkedPaymentData.empty();
    if (open < 0.005 && !hasLinks) {
        CommonSnackbar::showError(loc("docMoneyNothingOpenToLink"));
        co_return;
    }
    PaymentLinkRequest request;
    request.context = this;
    request.party = *s.selectedParty;
    request.paidAmount = open;
    request.direction = Side::linkDirection;
    request.existingLinks = s.linkedPaymentData;
    if (s.isReturnFromBill)
        request.exceptionTransactionId = txnId;
    else
        request.avoidTransactionId = txnId;
    QPointer<DocumentEditorScreenDesktop> self(this);
    QCoro::Task<std::optional<OrderedJson>> linking = DocumentEditorHooks::linkDialog()(request);
    const auto links = co_await std::move(linking);
    // Closed without "Done": the links chosen before stay.
    if (self && links)
        m_cubit->setLinkedPaymentData(*links);
}

template <typename Side>
QCoro::Task<void> DocumentEditorScreenDesktop<Side>::handlePaymentHistory()
{
    const State& s = m_cubit->state();
    const std::optional<QString> id = Side::documentId(s.opening);
    if (!id) {
        CommonSnackbar::showError(loc(Side::saveReturnFirstHistory));
        co_return;
    }
    if (!DocumentEditorHooks::historyPanel()) {
        CommonSnackbar::showError(loc("saleEdHistoryUnavailable"));
        co_return;
    }
    const QString name = s.selectedParty ? s.selectedParty->name : loc("unknownParty");
    const std::optional<QString> purchaseId = Side::sale ? std::nullopt : id;
    const std::optional<QString> saleId = Side::sale ? id : std::nullopt;
    QCoro::Task<void> showing = DocumentEditorHooks::historyPanel()(this, name, OrderedJson::array(), purchaseId, saleId);
    co_await std::move(showing);
}

template class DocumentEditorScreenDesktop<SaleEditorSide>;
template class DocumentEditorScreenDesktop<PurchaseEditorSide>;
