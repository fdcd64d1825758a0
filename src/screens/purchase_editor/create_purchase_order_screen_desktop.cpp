#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"

#include "cubit/account/account_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "db/repositories/purchase_repository.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "screens/document_lists/document_editor_pages.h"
#include "screens/purchase_editor/purchase_grid_bridge.h"
#include "service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "theme/app_colors.h"
#include "utils/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/document_editor/document_details_card.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/additional_charges_section.h"
#include "widgets/line_items/notes_section.h"
#include "widgets/line_items/order_item_table.h"
#include "widgets/line_items/payment_details_section.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

namespace {

QFrame* card(QWidget* parent, const QString& objectName)
{
    auto* f = new QFrame(parent);
    f->setObjectName(objectName);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 8px; }").arg(objectName, AppColors::border.name()));
    return f;
}

QString firmName(const CompanyModel& f)
{
    return f.businessName.isEmpty() ? f.name.value_or(QString()) : f.businessName;
}

DocumentDetailsCard::Labels detailsLabels(qint64 type)
{
    DocumentDetailsCard::Labels l;
    l.title = loc("purchaseEditorPartyDetails");
    l.partyHint = loc("purchaseEditorSearchSupplier");
    l.addNewParty = loc("purchaseEditorAddSupplier");
    l.orderDate = loc("orderDate");
    l.dueDate = loc("dueDate");
    switch (type) {
    case 2:
        l.number = loc("saleEdBillNo");
        l.numberHint = loc("purchaseEditorEnterBillNo");
        l.showReference = true;
        l.referenceNo = loc("purchaseEditorPoNumber");
        l.referenceDate = loc("purchaseEditorPoDate");
        break;
    case 3:
        l.number = loc("saleEdReturnNo");
        l.numberHint = loc("saleEdEnterNumber");
        l.showReference = true;
        l.referenceNo = loc("saleEdBillNumber");
        l.referenceDate = loc("saleEdBillDate");
        break;
    default:
        l.number = loc("orderNo");
        l.numberHint = loc("saleEdEnterNumber");
        break;
    }
    return l;
}

PurchaseEditorOpening openingOf(const DocumentEditorRequest& r)
{
    PurchaseEditorOpening o;
    o.type = r.type;
    o.purchaseId = r.documentId;
    o.isDuplicate = r.isDuplicate;
    auto flag = [&](const char* key) {
        const QVariant v = r.routeArguments.value(QLatin1String(key));
        return v.typeId() == QMetaType::Bool && v.toBool();
    };
    o.convertFromPurchaseOrder = flag("convertFromPurchaseOrder");
    o.convertFromPurchaseBill = flag("convertFromPurchaseBill");
    return o;
}

} // namespace

void CreatePurchaseOrderScreenDesktop::installWorkspaceContent()
{
    WorkspaceContentFactory::install(WorkspaceTabType::purchase, [](const WorkspaceTab& tab) -> WorkspaceTabContent* {
        PurchaseEditorOpening o;
        o.type = 2;
        o.purchaseId = tab.documentId;
        o.isDuplicate = tab.isDuplicate;
        o.hosted = true;
        return new CreatePurchaseOrderScreenDesktop(o);
    });
    DocumentEditorPages::install(true, [](const DocumentEditorRequest& request) -> QWidget* {
        return new CreatePurchaseOrderScreenDesktop(openingOf(request));
    });
}

CreatePurchaseOrderScreenDesktop::CreatePurchaseOrderScreenDesktop(PurchaseEditorOpening opening, QWidget* parent)
    : WorkspaceTabContent(parent)
    , m_cubit(std::make_unique<PurchaseEditorCubit>(opening))
{
    setObjectName(QStringLiteral("createPurchaseOrderScreenDesktop"));
    const qint64 type = m_cubit->state().opening.type;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // "Upload Bill" is left out: it would be a button that does nothing.
    m_frame = new DocumentEditorFrame(type == 3 ? DocumentEditorFrame::LeftButtons::returnLinks : DocumentEditorFrame::LeftButtons::print, this);
    col->addWidget(m_frame);

    // header pickers: firm, then warehouse
    auto picker = [this](QComboBox*& combo, const QString& text, const QString& name) {
        auto* box = new QWidget(m_frame);
        auto* c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(2);
        auto* label = new QLabel(text, box);
        label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(AppColors::textGrey.name()));
        combo = new QComboBox(box);
        combo->setObjectName(name);
        combo->setMinimumWidth(170);
        c->addWidget(label);
        c->addWidget(combo);
        m_frame->headerPickers()->addWidget(box);
    };
    picker(m_firmPicker, loc("firm"), QStringLiteral("firmPicker"));
    picker(m_warehousePicker, loc("warehouse"), QStringLiteral("warehousePicker"));
    connect(m_warehousePicker, &QComboBox::activated, this, [this](int i) { m_cubit->selectWarehouse(m_warehousePicker->itemData(i).toString()); });
    connect(m_firmPicker, &QComboBox::activated, this, [this](int i) { m_cubit->selectFirm(m_firmPicker->itemData(i).toString()); });

    DocumentDetailsCard::Callbacks cb;
    cb.partyChosen = [this](std::optional<PartyModel> p) { m_cubit->selectParty(std::move(p)); };
    cb.partySearch = [this](const QString& t) { m_cubit->searchParties(t); };
    cb.addParty = [this] { addParty(); };
    cb.numberEdited = [this](const QString& t) { m_cubit->setOrderNo(t); };
    cb.orderDateChosen = [this](const QDateTime& d) { m_cubit->setOrderDate(d); };
    cb.dueDateChosen = [this](const QDateTime& d) { m_cubit->setDueDate(d); };
    cb.referenceNoEdited = [this](const QString& t) { m_cubit->setReferenceNo(t); };
    cb.referenceDateChosen = [this](const QDateTime& d) { m_cubit->setReferenceDate(d); };
    m_details = new DocumentDetailsCard(detailsLabels(type), cb, m_frame);
    m_frame->body()->addWidget(m_details);
    // Orders are numbered from a series of their own; bills and returns carry the supplier's number.
    if (type == 1) {
        PrefixTextField::Options po;
        po.label = loc("orderNo");
        po.hint = loc("saleEdEnterNumber");
        po.prefixType = 1;
        po.selectedPrefixId = QStringLiteral("NONE");
        po.onPrefixChanged = [this](const QString& id) {
            if (!m_rendering && id != m_cubit->state().selectedPrefixId.value_or(QStringLiteral("NONE")))
                m_cubit->selectPrefix(id);
        };
        po.onPrefixTextChanged = [this](const QString& text) {
            if (!m_rendering)
                m_cubit->setPrefixText(text);
        };
        po.onAddPrefix = [this](const QString& text) { m_cubit->addPrefix(text); };
        m_prefix = new PrefixTextField(po, m_details->numberEdit(), m_details);
        m_details->setNumberControl(m_prefix);
    }
    buildItemsSection(m_frame->body());
    buildLowerRow(m_frame->body());
    m_frame->body()->addStretch(1);

    connect(m_frame, &DocumentEditorFrame::saveRequested, this, [this](bool newAfter) { save(newAfter, false); });
    connect(m_frame, &DocumentEditorFrame::printRequested, this, [this] { save(false, true); });
    connect(m_frame, &DocumentEditorFrame::exitRequested, this, [this] { leave(); });
    connect(m_frame, &DocumentEditorFrame::linkPaymentRequested, this, [this] { handleLinkPayment(); });
    connect(m_frame, &DocumentEditorFrame::paymentHistoryRequested, this, [this] { handlePaymentHistory(); });

    connect(m_cubit.get(), &CubitBase::changed, this, &CreatePurchaseOrderScreenDesktop::render);
    connect(m_cubit.get(), &PurchaseEditorCubit::errorShown, this, [](const QString& t) { CommonSnackbar::showError(t); });
    connect(m_cubit.get(), &PurchaseEditorCubit::successShown, this, [](const QString& t) { CommonSnackbar::showSuccess(t); });
    connect(m_cubit.get(), &PurchaseEditorCubit::snackBarShown, this, [](const QString& t) { CommonSnackbar::showError(t, true); });
    connect(m_cubit.get(), &PurchaseEditorCubit::scrollToTopRequested, m_frame, &DocumentEditorFrame::scrollToTop);

    // A new document in a tab proposes a fresh number when a bill is saved in another tab.
    if (opening.hosted && !opening.purchaseId && !opening.isDuplicate && getIt().isRegistered<WorkspaceTabsCubit>()) {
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

    // The line grid, supplier side: a return picks the batches it sends back; a bill may draft
    // the batches its goods arrive in once the batch rights are known.
    OrderItemTableParams params;
    params.type = int(type);
    params.isSale = false;
    params.priceTaxType = 2;
    params.enableBatchSelection = type == 3;
    m_grid = std::make_unique<LineGridAdapter>(params, std::vector<QString>{}, m_gridLayout,
                                               [this](QList<QVariantMap> rows) { m_cubit->rowsChanged(std::move(rows)); });
    m_bridge = std::make_unique<PurchaseGridBridge>(*m_grid);
    m_cubit->setGrid(m_bridge.get());

    render();
    QPointer<CreatePurchaseOrderScreenDesktop> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_frame->setFocus();
        self->m_cubit->initialize();
    });
}

CreatePurchaseOrderScreenDesktop::~CreatePurchaseOrderScreenDesktop()
{
    m_cubit->setGrid(nullptr);
    m_cubit->close();
    m_bridge.reset();
    m_grid.reset();
}

void CreatePurchaseOrderScreenDesktop::buildItemsSection(QVBoxLayout* body)
{
    auto* items = card(m_frame, QStringLiteral("itemsSection"));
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
    head->addStretch(1);
    head->addWidget(new QLabel(loc("price") + QLatin1Char(':'), items));
    m_priceTaxType = new QComboBox(items);
    m_priceTaxType->setObjectName(QStringLiteral("priceTaxTypePicker"));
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

void CreatePurchaseOrderScreenDesktop::buildLowerRow(QVBoxLayout* body)
{
    const qint64 type = m_cubit->state().opening.type;
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* sections = new QVBoxLayout;
    sections->setSpacing(16);
    if (type == 2) {
        m_charges = new AdditionalChargesSection({}, [this](const std::vector<AdditionalChargeModel>& charges) {
            if (m_rendering)
                return;
            m_shownCharges = charges;
            m_cubit->chargesChanged(charges);
        }, m_frame);
        sections->addWidget(m_charges);
    }
    m_payments = new PaymentDetailsSection({}, [this](const std::vector<PaymentDetailsSection::PaymentRow>& rows) {
        if (m_rendering)
            return;
        QList<QVariantMap> maps;
        for (const auto& r : rows) {
            QVariantMap m;
            for (auto it = r.begin(); it != r.end(); ++it)
                m[it.key()] = it.value();
            maps << m;
        }
        m_cubit->paymentRowsChanged(maps);
    }, std::nullopt, m_frame);
    sections->addWidget(m_payments);
    auto notes = [this, sections](const QString& title, const QString& hint, const QString& name, auto setter) {
        auto* document = new QTextDocument(this);
        auto* section = new NotesSection(title, hint, document, m_frame);
        section->setObjectName(name);
        connect(document, &QTextDocument::contentsChanged, this, [this, document, setter] {
            if (!m_rendering)
                (m_cubit.get()->*setter)(document->toPlainText());
        });
        sections->addWidget(section);
        return document;
    };
    m_referenceNotes = notes(loc("saleEdReferenceNotes"), loc("saleEdReferenceNotesHint"), QStringLiteral("referenceNotesField"),
                             &PurchaseEditorCubit::setReferenceNotes);
    m_terms = notes(loc("saleEdTerms"), loc("saleEdTermsHint"), QStringLiteral("termsField"), &PurchaseEditorCubit::setTerms);
    sections->addStretch(1);
    row->addLayout(sections, 2);
    m_summary = new DocumentSummaryCard(m_frame);
    m_summary->setTitle(loc("saleEdOrderSummary"));
    connect(m_summary, &DocumentSummaryCard::roundOffToggled, this, [this](bool on) { m_cubit->setRoundOffEnabled(on); });
    row->addWidget(m_summary, 1, Qt::AlignTop);
    body->addLayout(row);
}

void CreatePurchaseOrderScreenDesktop::render()
{
    m_rendering = true;
    const PurchaseEditorState& s = m_cubit->state();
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
    m_itemsError->setText(s.itemsError.value_or(QString()));
    m_itemsError->setVisible(s.itemsError.has_value());
    m_priceTaxType->setCurrentIndex(s.priceTaxType == 1 ? 1 : 0);
    auto syncText = [](QTextDocument* doc, const QString& text) {
        if (doc && doc->toPlainText() != text)
            doc->setPlainText(text);
    };
    syncText(m_terms, s.terms);
    syncText(m_referenceNotes, s.referenceNotes);
    if (m_prefix)
        m_prefix->setSelectedPrefixId(s.selectedPrefixId.value_or(QStringLiteral("NONE")));
    if (m_charges && s.additionalCharges != m_shownCharges) {
        m_shownCharges = s.additionalCharges;
        m_charges->setCharges(s.additionalCharges);
    }
    std::vector<PaymentDetailsSection::PaymentRow> rows;
    for (const QVariantMap& m : s.paymentRows) {
        PaymentDetailsSection::PaymentRow r;
        for (auto it = m.begin(); it != m.end(); ++it)
            r[it.key()] = it.value().toString();
        rows.push_back(r);
    }
    m_payments->setPayments(rows);
    renderSummary();
    renderGrid();
    m_rendering = false;
    emitTabSignals();
}

void CreatePurchaseOrderScreenDesktop::renderPickers()
{
    const PurchaseEditorState& s = m_cubit->state();
    auto fill = [](QComboBox* combo, const std::vector<std::pair<QString, QString>>& entries, const QString& selected) {
        bool same = combo->count() == int(entries.size());
        for (int i = 0; same && i < combo->count(); ++i)
            same = combo->itemData(i).toString() == entries[size_t(i)].first && combo->itemText(i) == entries[size_t(i)].second;
        if (!same) {
            combo->clear();
            for (const auto& [id, name] : entries)
                combo->addItem(name, id);
        }
        combo->setCurrentIndex(combo->findData(selected));
    };
    std::vector<std::pair<QString, QString>> warehouses, firms;
    for (const auto& w : s.warehouses)
        warehouses.emplace_back(w.id, w.name);
    for (const auto& f : s.firms)
        firms.emplace_back(f.id.value_or(QString()), firmName(f));
    fill(m_warehousePicker, warehouses, s.selectedWarehouse ? s.selectedWarehouse->id : QString());
    fill(m_firmPicker, firms, s.selectedFirm && s.selectedFirm->id ? *s.selectedFirm->id : QString());
    // With one choice there is nothing to pick, unless none is chosen.
    m_warehousePicker->parentWidget()->setVisible(s.warehouses.size() > 1 || (!s.warehouses.empty() && !s.selectedWarehouse));
    m_firmPicker->parentWidget()->setVisible(s.firms.size() > 1 || (!s.firms.empty() && !s.selectedFirm));
}

void CreatePurchaseOrderScreenDesktop::renderGrid()
{
    if (!m_grid)
        return;
    const PurchaseEditorState& s = m_cubit->state();
    const auto warehouse = s.selectedWarehouse ? std::optional<QString>(s.selectedWarehouse->id) : std::nullopt;
    if (warehouse != m_gridWarehouse) {
        m_gridWarehouse = warehouse;
        m_grid->state()->setWarehouse(s.selectedWarehouse);
    }
    if (s.priceTaxType != m_gridPriceTaxType) {
        m_gridPriceTaxType = s.priceTaxType;
        m_grid->state()->setPriceTaxType(int(s.priceTaxType));
    }
    // Batches are drafted on bills only, within the user's batch rights.
    const qint64 type = s.opening.type;
    const std::pair<bool, bool> rights{type == 2 && s.canCreateBatch, type == 2 && s.canEditBatch};
    if (rights != m_gridBatchRights) {
        m_gridBatchRights = rights;
        m_grid->state()->setBatchOptions(type == 3, rights.first, rights.second);
    }
    if (s.initialRowsVersion != m_gridRowsVersion) {
        m_gridRowsVersion = s.initialRowsVersion;
        if (!s.initialRows.isEmpty()) {
            // Handed over after this redraw: the grid reports its rows back to the editor.
            QPointer<CreatePurchaseOrderScreenDesktop> self(this);
            QTimer::singleShot(0, this, [self] {
                if (!self || !self->m_bridge)
                    return;
                const PurchaseEditorState& st = self->m_cubit->state();
                self->m_bridge->setInitialRows(st.initialRows, st.purchaseItemIds, st.persistedBatches);
            });
        }
    }
}

void CreatePurchaseOrderScreenDesktop::renderSummary()
{
    using Row = DocumentSummaryCard::Row;
    const PurchaseEditorState& s = m_cubit->state();
    std::vector<Row> rows;
    rows.push_back({Row::Kind::amount, loc("saleEdSubtotal"), m_cubit->subtotal(), false, QStringLiteral("subtotalRow")});
    rows.push_back({Row::Kind::amount, loc("totalDiscount"), m_cubit->totalDiscount(), false, QStringLiteral("discountRow")});
    if (!s.additionalCharges.empty()) {
        rows.push_back({Row::Kind::amount, loc("saleEdAdditionalCharges"), m_cubit->extraChargesAmount(), false, QStringLiteral("chargesRow")});
        if (m_cubit->extraChargesTax() > 0)
            rows.push_back({Row::Kind::amount,
                            loc("saleEdAdditionalTax") + QStringLiteral(" (") + document_totals::chargeRateSumText(s.additionalCharges) + QStringLiteral("%)"),
                            m_cubit->extraChargesTax(), false, QStringLiteral("chargesTaxRow")});
    }
    rows.push_back({Row::Kind::amount, loc("totalTax"), m_cubit->totalTax() + m_cubit->extraChargesTax(), false, QStringLiteral("taxRow")});
    rows.push_back({Row::Kind::roundOff, loc("saleEdRoundOff"), m_cubit->roundOffAmount(), false, QStringLiteral("roundOffRow")});
    rows.push_back({Row::Kind::divider, {}, 0, false, {}});
    const double total = m_cubit->totalAmount();
    rows.push_back({Row::Kind::amount, loc("totalAmount"), total, true, QStringLiteral("totalRow")});
    rows.push_back({Row::Kind::divider, {}, 0, false, {}});
    if (s.opening.type == 3) {
        rows.push_back({Row::Kind::amount, loc("saleEdTotalReceived"), m_cubit->totalReceivedAmount(), false, QStringLiteral("receivedRow")});
        rows.push_back({Row::Kind::amount, loc("balanceAmount"), total - m_cubit->totalReceivedAmount(), true, QStringLiteral("balanceRow")});
    } else {
        rows.push_back({Row::Kind::amount, loc("advanceAmount"), m_cubit->advanceAmount(), false, QStringLiteral("advanceRow")});
        rows.push_back({Row::Kind::amount, loc("balanceAmount"), total - m_cubit->advanceAmount(), true, QStringLiteral("balanceRow")});
    }
    m_summary->setRows(rows, s.roundOffEnabled);
}

void CreatePurchaseOrderScreenDesktop::emitTabSignals()
{
    if (!m_cubit->state().opening.hosted || m_signalsScheduled)
        return;
    m_signalsScheduled = true;
    QPointer<CreatePurchaseOrderScreenDesktop> self(this);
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

QCoro::Task<void> CreatePurchaseOrderScreenDesktop::save(bool newAfter, bool print)
{
    QPointer<CreatePurchaseOrderScreenDesktop> self(this);
    QCoro::Task<PurchaseEditorCubit::SaveResult> saving = m_cubit->save(newAfter);
    const auto result = co_await std::move(saving);
    if (!self || result != PurchaseEditorCubit::SaveResult::savedAndLeave)
        co_return;
    if (print) {
        QCoro::Task<void> printing = printSaved();
        co_await std::move(printing);
        if (!self)
            co_return;
    }
    closeOrPop(true);
}

// The saved document, found by the id the save stored it under, made into its invoice PDF and
// handed to the print dialog; a failure is shown and never undoes the save.
QCoro::Task<void> CreatePurchaseOrderScreenDesktop::printSaved()
{
    try {
        const auto id = m_cubit->savedPurchaseId();
        const auto purchase = id ? getIt().get<PurchaseRepository>()->getById(*id) : std::nullopt;
        if (!purchase)
            throw std::runtime_error("the saved document was not found");
        const PdfDocumentData data = PdfPurchaseDataConverter::convertPurchaseOrderToPdfWithFetch(*purchase, *id);
        const PurchaseTypeEnum kind = purchase_type::fromPurchaseType(purchase->type).value_or(PurchaseTypeEnum::purchaseBill);
        auto repository = getIt().get<PdfRepository>();
        QCoro::Task<PdfOutput> making = repository->generatePurchaseOrderPdf(data, std::nullopt, kind, true);
        const PdfOutput out = co_await std::move(making);
        if (!out.saved() || out.path.isEmpty())
            co_return;
        QCoro::Task<void> printing = repository->printPdf(out.path);
        co_await std::move(printing);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error generating PDF: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(loc("purchaseEditorPdfError"));
    }
}

QCoro::Task<bool> CreatePurchaseOrderScreenDesktop::onWillPop()
{
    if (!m_cubit->hasUnsavedData())
        co_return true;
    QPointer<CreatePurchaseOrderScreenDesktop> self(this);
    QCoro::Task<bool> asking = askToLeaveUnsavedInput(this);
    const bool leaving = co_await std::move(asking);
    co_return self && leaving;
}

QCoro::Task<void> CreatePurchaseOrderScreenDesktop::leave()
{
    QPointer<CreatePurchaseOrderScreenDesktop> self(this);
    QCoro::Task<bool> asking = onWillPop();
    const bool ok = co_await std::move(asking);
    if (self && ok)
        closeOrPop(false);
}

void CreatePurchaseOrderScreenDesktop::closeOrPop(bool saved)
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

QCoro::Task<void> CreatePurchaseOrderScreenDesktop::addParty()
{
    if (!DocumentEditorHooks::addParty()) {
        CommonSnackbar::showError(loc("purchaseEditorAddSupplierUnavailable"));
        co_return;
    }
    QPointer<CreatePurchaseOrderScreenDesktop> self(this);
    QCoro::Task<std::optional<PartyModel>> adding = DocumentEditorHooks::addParty()(this, 2);
    const auto party = co_await std::move(adding);
    if (self && party)
        m_cubit->partyAdded(*party);
}

QCoro::Task<void> CreatePurchaseOrderScreenDesktop::handleLinkPayment()
{
    const PurchaseEditorState& s = m_cubit->state();
    if (!s.opening.purchaseId) {
        CommonSnackbar::showError(loc("purchaseEditorSaveReturnFirstLink"));
        co_return;
    }
    if (!s.selectedParty) {
        CommonSnackbar::showError(loc("saleEdSelectPartyFirst"));
        co_return;
    }
    const double total = m_cubit->totalAmount();
    if (!(total > 0)) {
        CommonSnackbar::showError(loc("purchaseEditorAddItemsToReturn"));
        co_return;
    }
    const auto txnId = m_cubit->documentTransactionId();
    if (!txnId) {
        CommonSnackbar::showError(loc("purchaseEditorSaveReturnFirstLink"));
        co_return;
    }
    if (!DocumentEditorHooks::linkDialog()) {
        CommonSnackbar::showError(loc("saleEdLinkUnavailable"));
        co_return;
    }
    PaymentLinkRequest request;
    request.context = this;
    request.party = *s.selectedParty;
    request.paidAmount = total;
    // A purchase return settles against what the business owes the supplier: the outgoing side.
    request.direction = 2;
    request.existingLinks = s.linkedPaymentData;
    if (s.isReturnFromBill)
        request.exceptionTransactionId = txnId;
    else
        request.avoidTransactionId = txnId;
    QPointer<CreatePurchaseOrderScreenDesktop> self(this);
    QCoro::Task<std::optional<OrderedJson>> linking = DocumentEditorHooks::linkDialog()(request);
    const auto links = co_await std::move(linking);
    // Closed without "Done": the links chosen before stay.
    if (self && links)
        m_cubit->setLinkedPaymentData(*links);
}

QCoro::Task<void> CreatePurchaseOrderScreenDesktop::handlePaymentHistory()
{
    const PurchaseEditorState& s = m_cubit->state();
    if (!s.opening.purchaseId) {
        CommonSnackbar::showError(loc("purchaseEditorSaveReturnFirstHistory"));
        co_return;
    }
    if (!DocumentEditorHooks::historyPanel()) {
        CommonSnackbar::showError(loc("saleEdHistoryUnavailable"));
        co_return;
    }
    const QString name = s.selectedParty ? s.selectedParty->name : loc("unknownParty");
    QCoro::Task<void> showing = DocumentEditorHooks::historyPanel()(this, name, OrderedJson::array(), s.opening.purchaseId, std::nullopt);
    co_await std::move(showing);
}
