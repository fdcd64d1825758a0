#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"

#include "cubit/account/account_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "widgets/workspace/workspace_launcher.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/purchase_editor/mobile/purchase_editor_share.h"
#include "screens/purchase_editor/mobile/purchase_order_items_section.h"
#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/captioned_field.h"
#include "widgets/common/frame_icons.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/styled_frame.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/document_editor/editor_prefix_options.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/line_items/mobile/money_sections_mobile.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kOrderScreenTouch = 48;

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;border:none;color:%1;").arg(AppColors::textDark.name()));
    return l;
}

QLineEdit* textField(QWidget* parent, const QString& name)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setMinimumHeight(kOrderScreenTouch);
    f->setMinimumWidth(0);
    f->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;border-radius:6px;padding:0 8px;background:white;}").arg(AppColors::border.name()));
    return f;
}

QString kindName(DocumentType type)
{
    return type == DocumentType::bill ? QStringLiteral("Purchase Bill") : type == DocumentType::returnNote ? QStringLiteral("Purchase Return") : QStringLiteral("Purchase Order");
}

} // namespace

CreatePurchaseOrderScreenMobile::CreatePurchaseOrderScreenMobile(PurchaseEditorOpening opening, QWidget* parent)
    : DocumentEditorScreenMobile(std::move(opening), parent)
{
    setObjectName(QStringLiteral("createPurchaseOrderScreenMobile"));
    setMinimumWidth(0);
    const DocumentType type = m_cubit->state().opening.type;
    loggerDavuveZaz().info(QStringLiteral("[Purchase Mobile] Create purchase order/bill: ") + kindName(type));

    auto* outer = bareLayout<QVBoxLayout>(this, 0);
    makeScrollArea(QStringLiteral("purchaseEditorScroll"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("purchaseEditorBody"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(16);
    col->addWidget(buildPartyCard());

    OrderItemTableParams params;
    params.type = type;
    params.isSale = false;
    params.priceTaxType = int(PriceTaxType::exclusive);
    params.enableBatchSelection = type == DocumentType::returnNote;
    PurchaseOrderItemsSection::Callbacks cb;
    cb.rowsChanged = [this](QList<DocumentLine> rows) { m_cubit->rowsChanged(std::move(rows)); };
    cb.priceTaxTypeChanged = [this](qint64 t) { m_cubit->setPriceTaxType(t); };
    cb.barcode = [this](QString code) -> QCoro::Task<void> { return m_cubit->handleBarcodeSubmitted(std::move(code)); };
    m_items = new PurchaseOrderItemsSection(params, cb, body);
    connect(m_items, &PurchaseOrderItemsSection::scanRequested, this, [this] { scanWithSheet(); });
    m_cubit->setGrid(m_items);
    col->addWidget(m_items);
    if (type == DocumentType::bill)
        col->addWidget(makeChargesSection(this));
    col->addWidget(makePaymentsSection(QStringLiteral("[Purchase Mobile]"), this));
    col->addWidget(buildNotesCard(loc("phPurReferenceNotes"), m_referenceNotes, QStringLiteral("referenceNotesField")));
    connect(m_referenceNotes, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setReferenceNotes(t); });
    col->addWidget(buildNotesCard(loc("phPurTerms"), m_terms, QStringLiteral("termsField")));
    connect(m_terms, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setTerms(t); });
    col->addWidget(buildSummaryCard());
    // The summary scrolls clear of the bottom bar.
    col->addSpacing(84);
    col->addStretch(1);
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(buildBottomBar());

    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    render();
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->start();
    });
}

QCoro::Task<void> CreatePurchaseOrderScreenMobile::start()
{
    if (m_started)
        co_return;
    m_started = true;
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QCoro::Task<void> loading = m_cubit->initialize();
    co_await std::move(loading);
    // A new document falls due 30 days after its date.
    if (self && !m_cubit->state().opening.purchaseId && !m_cubit->state().dueDate)
        m_cubit->setDueDate(m_cubit->state().orderDate.addDays(30));
    if (self)
        focusOpeningField();
}

void CreatePurchaseOrderScreenMobile::focusOpeningField()
{
    // A new document starts with its supplier; one that has its supplier (edited, duplicated,
    // converted) with the next item's code.
    MobilePage::focusOpeningField(this, m_cubit->state().opening.purchaseId ? m_items->barcodeField() : m_party->lineEdit());
}

void CreatePurchaseOrderScreenMobile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showTitle(screenTitle());
}

QString CreatePurchaseOrderScreenMobile::screenTitle() const
{
    const PurchaseEditorOpening& o = m_cubit->state().opening;
    const DocumentType t = o.type;
    auto pick = [t](const char* order, const char* bill, const char* ret) { return loc(t == DocumentType::bill ? bill : t == DocumentType::returnNote ? ret : order); };
    if (o.convertFromPurchaseOrder)
        return loc("phPurTitleConvert");
    if (o.isDuplicate)
        return pick("phPurTitleDupOrder", "phPurTitleDupBill", "phPurTitleDupReturn");
    if (!o.purchaseId || m_cubit->state().detachedFromStored)
        return pick("phPurTitleAddOrder", "phPurTitleAddBill", "phPurTitleAddReturn");
    return pick("phPurTitleEditOrder", "phPurTitleEditBill", "phPurTitleEditReturn");
}

// --- cards --------------------------------------------------------------------------------

QWidget* CreatePurchaseOrderScreenMobile::buildPartyCard()
{
    const DocumentType type = m_cubit->state().opening.type;
    auto* f = borderedCard(this, QStringLiteral("partyBasicCard"));
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(12);
    col->addWidget(heading(loc("phPurPartyBasic"), f));

    CustomSearchableDropdownMobile<QString>::Options so;
    so.itemLabel = [this](const QString& id) {
        for (const auto& p : m_cubit->state().parties)
            if (p.id == id)
                return partyLabel(p);
        if (const auto& sel = m_cubit->state().selectedParty; sel && sel->id == std::optional<QString>(id))
            return partyLabel(*sel);
        return QString();
    };
    so.onChanged = [this](std::optional<QString> id) {
        if (m_rendering)
            return;
        std::optional<PartyModel> party;
        if (id)
            for (const auto& p : m_cubit->state().parties)
                if (p.id == *id)
                    party = p;
        m_cubit->selectParty(party);
    };
    so.config.labelText = loc("phPurSelectSupplier");
    so.config.hintText = loc("phPurSelectSupplierHint");
    so.config.filterLocally = false;
    so.config.focusNextOnSelect = true;
    so.config.onSearchChanged = [this](const QString& t) { m_cubit->searchParties(t); };
    so.config.addNewText = loc("purchaseEditorAddSupplier");
    so.config.onAddNew = [this] { addParty(); };
    m_party = new CustomSearchableDropdownMobile<QString>(so, f);
    m_party->setObjectName(QStringLiteral("supplierPicker"));
    col->addWidget(m_party);

    m_toggle = new QPushButton(f);
    m_toggle->setObjectName(QStringLiteral("basicDetailsToggle"));
    m_toggle->setMinimumHeight(kOrderScreenTouch);
    m_toggle->setFlat(true);
    m_toggle->setStyleSheet(QStringLiteral("QPushButton{border:none;text-align:left;background:transparent;}"));
    auto* tl = new QHBoxLayout(m_toggle);
    tl->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* th = new QLabel(loc("phPurBasicDetails"), m_toggle);
    th->setStyleSheet(QStringLiteral("font-weight:600;border:none;color:%1;").arg(AppColors::textDark.name()));
    th->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(th);
    m_toggleSummary = new QLabel(m_toggle);
    m_toggleSummary->setObjectName(QStringLiteral("basicDetailsSummary"));
    m_toggleSummary->setStyleSheet(QStringLiteral("border:none;color:%1;font-size:12px;").arg(AppColors::textGrey.name()));
    m_toggleSummary->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toggleSummary->setMinimumWidth(0);
    texts->addWidget(m_toggleSummary);
    tl->addLayout(texts, 1);
    m_toggleArrow = new QLabel(m_toggle);
    m_toggleArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toggleArrow->setStyleSheet(QStringLiteral("border:none;font-size:16px;"));
    tl->addWidget(m_toggleArrow);
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        m_basicExpanded = !m_basicExpanded;
        render();
    });
    col->addWidget(m_toggle);

    m_basicBody = new QWidget(f);
    m_basicBody->setObjectName(QStringLiteral("basicDetailsBody"));
    auto* bc = new QVBoxLayout(m_basicBody);
    bc->setContentsMargins(0, 6, 0, 0);
    bc->setSpacing(16);
    bc->addWidget(makeWarehousePicker(m_basicBody));
    bc->addWidget(makeFirmPicker(m_basicBody));

    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(12);
    m_number = textField(m_basicBody, QStringLiteral("documentNumberField"));
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setOrderNo(t); });
    if (type == DocumentType::order) {
        PrefixTextField::Options po = editorPrefixOptions(m_cubit.get(), &m_rendering, 1);
        po.label = loc("phPurOrderNo");
        m_prefix = new PrefixTextField(po, m_number, m_basicBody);
        m_prefix->setMinimumWidth(0);
        numberRow->addWidget(m_prefix, 1);
    } else {
        numberRow->addWidget(captionedField(loc(type == DocumentType::bill ? "phPurBillNo" : "phPurReturnNo"), m_number, m_basicBody), 1);
    }
    CommonDatePickerField::Options od;
    od.label = loc("phPurOrderDate");
    od.onDateSelected = [this](const QDateTime& d) { m_cubit->setOrderDate(d); };
    m_orderDate = new CommonDatePickerField(od, m_basicBody);
    m_orderDate->setObjectName(QStringLiteral("orderDateField"));
    m_orderDate->setMinimumWidth(0);
    numberRow->addWidget(m_orderDate, 1);
    bc->addLayout(numberRow);
    CommonDatePickerField::Options dd;
    dd.label = loc("phPurDueDate");
    dd.onDateSelected = [this](const QDateTime& d) { m_cubit->setDueDate(d); };
    m_dueDate = new CommonDatePickerField(dd, m_basicBody);
    m_dueDate->setObjectName(QStringLiteral("dueDateField"));
    bc->addWidget(m_dueDate);
    if (type != DocumentType::order) {
        auto* poRow = new QHBoxLayout;
        poRow->setSpacing(12);
        m_poNo = textField(m_basicBody, QStringLiteral("poNumberField"));
        connect(m_poNo, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setReferenceNo(t); });
        poRow->addWidget(captionedField(loc("phPurPoNo"), m_poNo, m_basicBody), 1);
        CommonDatePickerField::Options pd;
        pd.label = loc("phPurPoDate");
        pd.onDateSelected = [this](const QDateTime& d) { m_cubit->setReferenceDate(d); };
        m_poDate = new CommonDatePickerField(pd, m_basicBody);
        m_poDate->setObjectName(QStringLiteral("poDateField"));
        m_poDate->setMinimumWidth(0);
        poRow->addWidget(m_poDate, 1);
        bc->addLayout(poRow);
    }
    col->addWidget(m_basicBody);
    return f;
}

QWidget* CreatePurchaseOrderScreenMobile::buildNotesCard(const QString& title, QLineEdit*& field, const QString& name)
{
    auto* f = borderedCard(this, name + QStringLiteral("Card"));
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(8);
    col->addWidget(heading(title, f));
    field = textField(f, name);
    field->setPlaceholderText(title);
    col->addWidget(field);
    return f;
}

QWidget* CreatePurchaseOrderScreenMobile::buildSummaryCard()
{
    auto* box = new QWidget(this);
    auto* col = bareLayout<QVBoxLayout>(box, 8);
    m_summary = new DocumentSummaryCard(box);
    m_summary->setTitle(loc("phPurSummary"));
    connect(m_summary, &DocumentSummaryCard::roundOffToggled, this, [this](bool on) { m_cubit->setRoundOffEnabled(on); });
    col->addWidget(m_summary);
    if (m_cubit->state().opening.type == DocumentType::returnNote) {
        auto* actions = new QHBoxLayout;
        m_link = new QPushButton(FrameIcons::icon(FrameIcons::Icon::link, 18, AppColors::primaryBlue), loc("phPurLink"), box);
        m_link->setObjectName(QStringLiteral("linkPaymentButton"));
        m_link->setMinimumHeight(kOrderScreenTouch);
        connect(m_link, &QPushButton::clicked, this, [this] { handleLinkPayment(); });
        m_history = new QPushButton(FrameIcons::icon(FrameIcons::Icon::history, 18, AppColors::primaryBlue), loc("phPurHistory"), box);
        m_history->setObjectName(QStringLiteral("paymentHistoryButton"));
        m_history->setMinimumHeight(kOrderScreenTouch);
        connect(m_history, &QPushButton::clicked, this, [this] { handlePaymentHistory(); });
        actions->addWidget(m_link);
        actions->addWidget(m_history);
        col->addLayout(actions);
    }
    return box;
}

// --- redraw -------------------------------------------------------------------------------

void CreatePurchaseOrderScreenMobile::render()
{
    m_rendering = true;
    showTitle(screenTitle());
    renderParty();
    renderItems();
    renderSections(m_items ? m_items->state() : nullptr);
    m_rendering = false;
}

void CreatePurchaseOrderScreenMobile::renderParty()
{
    const PurchaseEditorState& s = m_cubit->state();
    std::vector<QString> parties;
    for (const auto& p : s.parties)
        parties.push_back(p.id.value_or(QString()));
    const QString chosen = s.selectedParty ? s.selectedParty->id.value_or(QString()) : QString();
    // The document's supplier stays offered when it is not in the loaded page.
    if (s.selectedParty && std::find(parties.begin(), parties.end(), chosen) == parties.end())
        parties.insert(parties.begin(), chosen);
    if (parties != m_party->items())
        m_party->setItems(parties);
    m_party->setSelectedItem(s.selectedParty ? std::optional<QString>(chosen) : std::nullopt);

    const QString summary = basicDetailsSummary();
    m_toggleSummary->setText(summary);
    m_toggleSummary->setVisible(!m_basicExpanded && !summary.isEmpty());
    m_toggleArrow->setText(m_basicExpanded ? QStringLiteral("▲") : QStringLiteral("▼"));
    m_basicBody->setVisible(m_basicExpanded);

    std::vector<QString> warehouses;
    for (const auto& w : s.warehouses)
        warehouses.push_back(w.id);
    if (warehouses != m_warehouse->items())
        m_warehouse->setItems(warehouses);
    m_warehouse->setSelectedItem(s.selectedWarehouse ? std::optional<QString>(s.selectedWarehouse->id) : std::nullopt);
    m_warehouse->setEnabled(!warehouses.empty());
    std::vector<QString> firms;
    for (const auto& f : s.firms)
        firms.push_back(f.id.value_or(QString()));
    if (firms != m_firm->items())
        m_firm->setItems(firms);
    m_firm->setSelectedItem(s.selectedFirm ? s.selectedFirm->id : std::nullopt);
    m_firm->setVisible(firms.size() > 1);

    syncText(m_number, s.orderNo);
    if (m_prefix)
        m_prefix->setSelectedPrefixId(s.selectedPrefixId.value_or(QStringLiteral("NONE")));
    m_orderDate->setSelectedDate(s.orderDate);
    m_dueDate->setSelectedDate(s.dueDate);
    if (m_poNo) {
        syncText(m_poNo, s.referenceNo);
        m_poDate->setSelectedDate(s.referenceDate);
    }
}

void CreatePurchaseOrderScreenMobile::renderItems()
{
    const PurchaseEditorState& s = m_cubit->state();
    const auto warehouse = s.selectedWarehouse ? std::optional<QString>(s.selectedWarehouse->id) : std::nullopt;
    if (warehouse != m_shownWarehouse) {
        m_shownWarehouse = warehouse;
        m_items->setWarehouse(s.selectedWarehouse);
    }
    m_items->setPriceTaxType(s.priceTaxType);
    const DocumentType type = s.opening.type;
    m_items->setBatchOptions(type == DocumentType::returnNote, type == DocumentType::bill && s.canCreateBatch, type == DocumentType::bill && s.canEditBatch);
    if (s.initialRowsVersion != m_rowsVersion) {
        m_rowsVersion = s.initialRowsVersion;
        if (!s.initialRows.isEmpty()) {
            // Handed over after this redraw: the cards report their rows back to the editor.
            QPointer<CreatePurchaseOrderScreenMobile> self(this);
            QTimer::singleShot(0, this, [self] {
                if (!self)
                    return;
                const PurchaseEditorState& st = self->m_cubit->state();
                self->m_items->setInitialRows(st.initialRows, st.purchaseItemIds, st.persistedBatches);
            });
        }
    }
}

// --- actions ------------------------------------------------------------------------------

QCoro::Task<void> CreatePurchaseOrderScreenMobile::save(bool newAfter)
{
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QCoro::Task<PurchaseEditorCubit::SaveResult> saving = m_cubit->save(newAfter);
    const auto result = co_await std::move(saving);
    if (!self)
        co_return;
    if (result == PurchaseEditorCubit::SaveResult::savedAndReset || result == PurchaseEditorCubit::SaveResult::savedAndLeave) {
        notifyBillListsOfSave();
        emit saved();
    }
    if (result == PurchaseEditorCubit::SaveResult::savedAndReset) {
        readyForNext(m_items->barcodeField());
    }
    if (result == PurchaseEditorCubit::SaveResult::savedAndLeave)
        closePage(true);
}

QCoro::Task<void> CreatePurchaseOrderScreenMobile::submitScannedCode(QString code)
{
    auto submitting = m_items->submitBarcode(code);
    co_await submitting;
}

QCoro::Task<void> CreatePurchaseOrderScreenMobile::share()
{
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QCoro::Task<PurchaseEditorCubit::SaveResult> saving = m_cubit->save(false);
    const auto result = co_await std::move(saving);
    if (!self || result != PurchaseEditorCubit::SaveResult::savedAndLeave)
        co_return;
    emit saved();
    const std::optional<QString> id = m_cubit->savedPurchaseId();
    QCoro::Task<void> sharing = PurchaseEditorShare::shareSaved(this, id.value_or(QString()));
    co_await std::move(sharing);
    if (self)
        closePage(true);
}

QCoro::Task<void> CreatePurchaseOrderScreenMobile::handleLinkPayment()
{
    const PurchaseEditorState& s = m_cubit->state();
    const double total = m_cubit->totalAmount();
    loggerDavuveZaz().info(QStringLiteral("[Purchase Mobile] handleLinkPayment Total amount: %1").arg(total));
    if (!(total > 0)) {
        CommonSnackbar::showError(loc("purchaseEditorAddItemsToReturn"));
        co_return;
    }
    if (!s.opening.purchaseId) {
        CommonSnackbar::showError(loc("purchaseEditorSaveReturnFirstLink"));
        co_return;
    }
    const auto txnId = m_cubit->documentTransactionId();
    if (!txnId) {
        CommonSnackbar::showError(loc("purchaseEditorSaveReturnFirstLink"));
        co_return;
    }
    if (!s.selectedParty) {
        CommonSnackbar::showError(loc("saleEdSelectPartyFirst"));
        co_return;
    }
    if (!DocumentEditorHooks::linkDialog()) {
        CommonSnackbar::showError(loc("saleEdLinkUnavailable"));
        co_return;
    }
    PaymentLinkRequest request;
    request.context = this;
    request.party = *s.selectedParty;
    request.paidAmount = m_cubit->openForLinks();
    // A purchase return settles what the business owes the supplier.
    request.direction = 2;
    request.existingLinks = s.linkedPaymentData;
    if (s.isReturnFromBill)
        request.exceptionTransactionId = txnId;
    else
        request.avoidTransactionId = txnId;
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QCoro::Task<std::optional<OrderedJson>> linking = DocumentEditorHooks::linkDialog()(request);
    const auto links = co_await std::move(linking);
    // Closed without confirming: the links chosen before stay.
    if (self && links)
        m_cubit->setLinkedPaymentData(*links);
}

QCoro::Task<void> CreatePurchaseOrderScreenMobile::handlePaymentHistory()
{
    const PurchaseEditorState& s = m_cubit->state();
    loggerDavuveZaz().info(QStringLiteral("[Purchase Mobile] handlePaymentHistory-purchaseId->") + s.opening.purchaseId.value_or(QString()));
    if (!s.opening.purchaseId) {
        CommonSnackbar::showError(loc("purchaseEditorSaveReturnFirstHistory"));
        co_return;
    }
    if (!DocumentEditorHooks::historyPanel()) {
        CommonSnackbar::showError(loc("saleEdHistoryUnavailable"));
        co_return;
    }
    const QString name = s.selectedParty ? s.selectedParty->name : QStringLiteral("Unknown Party");
    QCoro::Task<void> showing = DocumentEditorHooks::historyPanel()(this, name, OrderedJson::array(), s.opening.purchaseId, std::nullopt);
    co_await std::move(showing);
}
