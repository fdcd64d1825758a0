#include "screens/sale_editor/create_sale_order_screen_desktop.h"

#include "cubit/account/account_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "cubit/pdf_template/pdf_template_cubit.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "generated/app_localizations.h"
#include "routes/navigator.h"
#include "service_locator.h"
#include "theme/app_colors.h"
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

#include <memory>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(AppColors::textGrey.name()));
    return l;
}

QFrame* card(QWidget* parent, const QString& objectName)
{
    auto* f = new QFrame(parent);
    f->setObjectName(objectName);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 8px; }").arg(objectName, AppColors::border.name()));
    return f;
}

QString firmName(const CompanyModel& f)
{
    if (!f.businessName.isEmpty())
        return f.businessName;
    return f.name.value_or(QString());
}

DocumentDetailsCard::Labels detailsLabels(qint64 type)
{
    DocumentDetailsCard::Labels l;
    l.title = loc("saleEdPartyDetails");
    l.partyHint = loc("saleEdSearchCustomer");
    l.addNewParty = loc("saleEdAddCustomer");
    l.numberHint = loc("saleEdEnterNumber");
    l.dueDate = loc("dueDate");
    l.orderDate = loc("orderDate");
    switch (type) {
    case 2:
        l.number = loc("saleEdBillNo");
        l.showReference = true;
        l.referenceNo = loc("saleEdOrderNumber");
        l.referenceDate = loc("orderDate");
        break;
    case 3:
        l.number = loc("saleEdReturnNo");
        l.showReference = true;
        l.referenceNo = loc("saleEdBillNumber");
        l.referenceDate = loc("saleEdBillDate");
        break;
    case 4:
        l.number = loc("quotationNo");
        l.orderDate = loc("saleEdQuotationDate");
        l.dueDate = loc("validDate");
        break;
    default:
        l.number = loc("orderNo");
        break;
    }
    return l;
}

} // namespace

std::vector<QString> CreateSaleOrderScreenDesktop::gridColumnKeys()
{
    if (!getIt().isRegistered<PdfTemplateCubit>())
        return {};
    std::vector<QString> keys;
    for (const auto& column : getIt().get<PdfTemplateCubit>()->getItemTableConfig().enabledColumns())
        keys.push_back(column.key);
    return keys;
}

void CreateSaleOrderScreenDesktop::installWorkspaceContent()
{
    sale_editor_services::install();
    WorkspaceContentFactory::install(WorkspaceTabType::sale, [](const WorkspaceTab& tab) -> WorkspaceTabContent* {
        SaleEditorOpening o;
        o.type = 2;
        o.saleId = tab.documentId;
        o.isDuplicate = tab.isDuplicate;
        o.hosted = true;
        return new CreateSaleOrderScreenDesktop(o);
    });
}

CreateSaleOrderScreenDesktop::CreateSaleOrderScreenDesktop(SaleEditorOpening opening, QWidget* parent)
    : WorkspaceTabContent(parent)
    , m_cubit(std::make_unique<SaleEditorCubit>(opening))
{
    setObjectName(QStringLiteral("createSaleOrderScreenDesktop"));
    const qint64 type = opening.type;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_frame = new DocumentEditorFrame(type == 3 ? DocumentEditorFrame::LeftButtons::returnLinks : DocumentEditorFrame::LeftButtons::print, this);
    col->addWidget(m_frame);

    // header pickers
    auto picker = [this](QLabel*& label, QComboBox*& combo, const QString& text, const QString& name) {
        auto* box = new QWidget(m_frame);
        auto* c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(2);
        label = caption(text, box);
        combo = new QComboBox(box);
        combo->setObjectName(name);
        combo->setMinimumWidth(170);
        c->addWidget(label);
        c->addWidget(combo);
        m_frame->headerPickers()->addWidget(box);
    };
    picker(m_warehouseLabel, m_warehousePicker, loc("warehouse"), QStringLiteral("warehousePicker"));
    picker(m_firmLabel, m_firmPicker, QStringLiteral("Firm"), QStringLiteral("firmPicker"));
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
    PrefixTextField::Options po;
    po.label = detailsLabels(type).number;
    po.hint = loc("saleEdEnterNumber");
    po.prefixType = type == 2 ? 5 : type == 3 ? 6 : 4;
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
    buildItemsSection(m_frame->body());
    buildLowerRow(m_frame->body());
    m_frame->body()->addStretch(1);

    connect(m_frame, &DocumentEditorFrame::saveRequested, this, [this](bool newAfter) { save(newAfter, false); });
    connect(m_frame, &DocumentEditorFrame::printRequested, this, [this] { save(false, true); });
    connect(m_frame, &DocumentEditorFrame::exitRequested, this, [this] { leave(); });
    connect(m_frame, &DocumentEditorFrame::linkPaymentRequested, this, [this] { handleLinkPayment(); });
    connect(m_frame, &DocumentEditorFrame::paymentHistoryRequested, this, [this] { handlePaymentHistory(); });

    connect(m_cubit.get(), &CubitBase::changed, this, &CreateSaleOrderScreenDesktop::render);
    connect(m_cubit.get(), &SaleEditorCubit::errorShown, this, [](const QString& t) { CommonSnackbar::showError(t); });
    connect(m_cubit.get(), &SaleEditorCubit::successShown, this, [](const QString& t) { CommonSnackbar::showSuccess(t); });
    connect(m_cubit.get(), &SaleEditorCubit::snackBarShown, this, [](const QString& t) { CommonSnackbar::showError(t, true); });
    connect(m_cubit.get(), &SaleEditorCubit::scrollToTopRequested, m_frame, &DocumentEditorFrame::scrollToTop);
    connect(m_cubit.get(), &SaleEditorCubit::barcodeFocusRequested, this, [this] {
        QTimer::singleShot(0, m_barcode, [b = QPointer<QLineEdit>(m_barcode)] {
            if (b && !b->hasFocus())
                b->setFocus();
        });
    });

    // A new bill in a tab proposes a fresh number when a bill is saved in another tab.
    if (opening.hosted && !opening.saleId && !opening.isDuplicate && getIt().isRegistered<WorkspaceTabsCubit>()) {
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

    // The line grid: batch picking on bills and returns, on a dairy company's orders, never on
    // quotations; wholesale and batch sale prices apply (the sale side).
    OrderItemTableParams params;
    params.type = int(type);
    params.isSale = true;
    params.priceTaxType = 2;
    params.enableBatchSelection = type == 2 || type == 3;
    m_gridBatchPicking = params.enableBatchSelection;
    m_grid = std::make_unique<LineGridAdapter>(params, gridColumnKeys(), m_gridLayout,
                                               [this](QList<QVariantMap> rows) { m_cubit->rowsChanged(std::move(rows)); });
    m_cubit->setGrid(m_grid.get());
    // The grid shows the columns of the invoice item table, also when they are changed meanwhile.
    if (getIt().isRegistered<PdfTemplateCubit>()) {
        auto templates = getIt().get<PdfTemplateCubit>();
        connect(templates.get(), &CubitBase::changed, this, [this] {
            if (m_grid)
                m_grid->setColumnKeys(gridColumnKeys());
        });
    }

    render();
    QPointer<CreateSaleOrderScreenDesktop> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_frame->setFocus();
        self->m_cubit->initialize();
    });
}

CreateSaleOrderScreenDesktop::~CreateSaleOrderScreenDesktop()
{
    m_cubit->setGrid(nullptr);
    m_cubit->close();
    m_grid.reset();
}

void CreateSaleOrderScreenDesktop::buildItemsSection(QVBoxLayout* body)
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
    head->addSpacing(12);
    m_barcode = new QLineEdit(items);
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    m_barcode->setPlaceholderText(loc("saleEdScanBarcode"));
    m_barcode->setMinimumWidth(240);
    m_barcode->setClearButtonEnabled(true);
    head->addWidget(m_barcode);
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_barcode->text();
        QPointer<QLineEdit> field(m_barcode);
        [](SaleEditorCubit* cubit, QString text, QPointer<QLineEdit> field) -> QCoro::Task<void> {
            QPointer<SaleEditorCubit> alive(cubit);
            QCoro::Task<void> lookup = cubit->handleBarcodeSubmitted(text);
            co_await std::move(lookup);
            if (alive && field)
                field->clear();
        }(m_cubit.get(), text, field);
    });
    head->addStretch(1);
    head->addWidget(new QLabel(loc("price") + QLatin1Char(':'), items));
    m_priceTaxType = new QComboBox(items);
    m_priceTaxType->setObjectName(QStringLiteral("priceTaxTypePicker"));
    m_priceTaxType->addItem(loc("saleEdWithoutTax"), 2);
    m_priceTaxType->addItem(loc("saleEdWithTax"), 1);
    connect(m_priceTaxType, &QComboBox::activated, this, [this](int i) { m_cubit->setPriceTaxType(m_priceTaxType->itemData(i).toLongLong()); });
    head->addWidget(m_priceTaxType);
    col->addLayout(head);
    m_gridHost = new QWidget(items);
    m_gridHost->setObjectName(QStringLiteral("gridHost"));
    m_gridLayout = new QVBoxLayout(m_gridHost);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_gridHost);
    body->addWidget(items);
}

void CreateSaleOrderScreenDesktop::buildLowerRow(QVBoxLayout* body)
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
    if (type != 4) {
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
    }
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
    if (type == 4) {
        m_advanceNote = notes(loc("advancePaymentNote"), loc("saleEdAdvanceNoteHint"), QStringLiteral("advanceNoteField"),
                              &SaleEditorCubit::setAdvancePaymentNote);
        m_referenceNotes = notes(loc("saleEdReferenceNotes"), loc("saleEdReferenceNotesHint"), QStringLiteral("referenceNotesField"),
                                 &SaleEditorCubit::setReferenceNotes);
    }
    m_terms = notes(loc("saleEdTerms"), loc("saleEdTermsHint"), QStringLiteral("termsField"), &SaleEditorCubit::setTerms);
    sections->addStretch(1);
    row->addLayout(sections, 2);
    m_summary = new DocumentSummaryCard(m_frame);
    m_summary->setTitle(loc("saleEdOrderSummary"));
    connect(m_summary, &DocumentSummaryCard::roundOffToggled, this, [this](bool on) { m_cubit->setRoundOffEnabled(on); });
    row->addWidget(m_summary, 1, Qt::AlignTop);
    body->addLayout(row);
}

void CreateSaleOrderScreenDesktop::render()
{
    m_rendering = true;
    const SaleEditorState& s = m_cubit->state();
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
    syncText(m_advanceNote, s.advancePaymentNote);
    if (m_prefix)
        m_prefix->setSelectedPrefixId(s.selectedPrefixId.value_or(QStringLiteral("NONE")));
    if (m_charges && s.additionalCharges != m_shownCharges) {
        m_shownCharges = s.additionalCharges;
        m_charges->setCharges(s.additionalCharges);
    }
    if (m_payments) {
        std::vector<PaymentDetailsSection::PaymentRow> rows;
        for (const QVariantMap& m : s.paymentRows) {
            PaymentDetailsSection::PaymentRow r;
            for (auto it = m.begin(); it != m.end(); ++it)
                r[it.key()] = it.value().toString();
            rows.push_back(r);
        }
        m_payments->setPayments(rows);
        m_payments->setCashAmountHint(s.opening.type == 2 ? m_cubit->cashDiscountHint() : std::nullopt);
    }
    renderSummary();
    renderGrid();
    m_rendering = false;
    emitTabSignals();
}

void CreateSaleOrderScreenDesktop::renderPickers()
{
    const SaleEditorState& s = m_cubit->state();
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
    const bool showWarehouse = s.warehouses.size() > 1 || (!s.warehouses.empty() && !s.selectedWarehouse);
    m_warehousePicker->parentWidget()->setVisible(showWarehouse);
    m_firmPicker->parentWidget()->setVisible(s.firms.size() > 1 || (!s.firms.empty() && !s.selectedFirm));
}

void CreateSaleOrderScreenDesktop::renderGrid()
{
    if (!m_grid)
        return;
    const SaleEditorState& s = m_cubit->state();
    const auto warehouse = s.selectedWarehouse ? std::optional<QString>(s.selectedWarehouse->id) : std::nullopt;
    if (warehouse != m_gridWarehouse) {
        m_gridWarehouse = warehouse;
        m_grid->state()->setWarehouse(s.selectedWarehouse);
    }
    if (s.priceTaxType != m_gridPriceTaxType) {
        m_gridPriceTaxType = s.priceTaxType;
        m_grid->state()->setPriceTaxType(int(s.priceTaxType));
    }
    const qint64 type = s.opening.type;
    const bool picking = type == 2 || type == 3 || (type == 1 && s.isDairyIndustry);
    if (picking != m_gridBatchPicking) {
        m_gridBatchPicking = picking;
        m_grid->state()->setBatchOptions(picking, false, false);
    }
    m_grid->state()->setGroupByDate(s.groupByDate);
    if (s.initialRowsVersion != m_gridRowsVersion) {
        m_gridRowsVersion = s.initialRowsVersion;
        if (!s.initialRows.isEmpty()) {
            // Handed over after this redraw: the grid reports its rows back to the editor.
            QPointer<CreateSaleOrderScreenDesktop> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && self->m_grid)
                    self->m_grid->setInitialRows(self->m_cubit->state().initialRows, self->m_cubit->state().saleItemIds);
            });
        }
    }
}

void CreateSaleOrderScreenDesktop::renderSummary()
{
    using Row = DocumentSummaryCard::Row;
    const SaleEditorState& s = m_cubit->state();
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
    const qint64 type = s.opening.type;
    if (type == 1 || type == 2) {
        rows.push_back({Row::Kind::amount, loc("advanceAmount"), m_cubit->advanceAmount(), false, QStringLiteral("advanceRow")});
        rows.push_back({Row::Kind::amount, loc("balanceAmount"), total - m_cubit->advanceAmount(), true, QStringLiteral("balanceRow")});
    } else if (type == 3) {
        rows.push_back({Row::Kind::amount, loc("saleEdTotalReceived"), m_cubit->totalReceivedAmount(), false, QStringLiteral("receivedRow")});
        rows.push_back({Row::Kind::amount, loc("balanceAmount"), total - m_cubit->totalReceivedAmount(), true, QStringLiteral("balanceRow")});
    }
    m_summary->setRows(rows, s.roundOffEnabled);
}

void CreateSaleOrderScreenDesktop::emitTabSignals()
{
    if (!m_cubit->state().opening.hosted || m_signalsScheduled)
        return;
    m_signalsScheduled = true;
    QPointer<CreateSaleOrderScreenDesktop> self(this);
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

QCoro::Task<void> CreateSaleOrderScreenDesktop::save(bool newAfter, bool print)
{
    QPointer<CreateSaleOrderScreenDesktop> self(this);
    QCoro::Task<SaleEditorCubit::SaveResult> saving = m_cubit->save(newAfter);
    const auto result = co_await std::move(saving);
    if (!self || result != SaleEditorCubit::SaveResult::savedAndLeave)
        co_return;
    if (print) {
        const auto id = m_cubit->savedSaleId();
        if (id && DocumentEditorHooks::printSale())
        {
            QCoro::Task<void> printing = DocumentEditorHooks::printSale()(this, *id, m_cubit->state().opening.type);
            co_await std::move(printing);
        }
        else
            CommonSnackbar::showError(loc("saleEdPrintUnavailable"));
        if (!self)
            co_return;
    }
    if (m_cubit->state().opening.hosted) {
        emit saved();
        co_return;
    }
    // The list under the page reloads on true.
    if (Navigator* nav = Navigator::of(this); nav && nav->canPop())
        nav->pop(true);
}

QCoro::Task<bool> CreateSaleOrderScreenDesktop::onWillPop()
{
    if (!m_cubit->hasUnsavedData())
        co_return true;
    QPointer<CreateSaleOrderScreenDesktop> self(this);
    QCoro::Task<bool> asking = askToLeaveUnsavedInput(this);
    const bool leaving = co_await std::move(asking);
    co_return self && leaving;
}

QCoro::Task<void> CreateSaleOrderScreenDesktop::leave()
{
    QPointer<CreateSaleOrderScreenDesktop> self(this);
    QCoro::Task<bool> asking = onWillPop();
    const bool ok = co_await std::move(asking);
    if (self && ok)
        closeOrPop();
}

void CreateSaleOrderScreenDesktop::closeOrPop()
{
    if (m_cubit->state().opening.hosted) {
        emit closeRequested();
        return;
    }
    if (Navigator* nav = Navigator::of(this); nav && nav->canPop())
        nav->pop();
}

QCoro::Task<void> CreateSaleOrderScreenDesktop::addParty()
{
    if (!DocumentEditorHooks::addParty()) {
        CommonSnackbar::showError(loc("saleEdAddPartyUnavailable"));
        co_return;
    }
    QPointer<CreateSaleOrderScreenDesktop> self(this);
    QCoro::Task<std::optional<PartyModel>> adding = DocumentEditorHooks::addParty()(this, 1);
    const auto party = co_await std::move(adding);
    if (self && party)
        m_cubit->partyAdded(*party);
}

QCoro::Task<void> CreateSaleOrderScreenDesktop::handleLinkPayment()
{
    const SaleEditorState& s = m_cubit->state();
    if (!s.opening.saleId) {
        CommonSnackbar::showError(loc("saleEdSaveReturnFirstLink"));
        co_return;
    }
    if (!s.selectedParty) {
        CommonSnackbar::showError(loc("saleEdSelectPartyFirst"));
        co_return;
    }
    const double total = m_cubit->totalAmount();
    if (!(total > 0)) {
        CommonSnackbar::showError(loc("saleEdAddItemsToReturn"));
        co_return;
    }
    const auto txnId = m_cubit->documentTransactionId();
    if (!txnId) {
        CommonSnackbar::showError(loc("saleEdSaveReturnFirstLink"));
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
    request.direction = 1;
    request.existingLinks = s.linkedPaymentData;
    if (s.isReturnFromBill)
        request.exceptionTransactionId = txnId;
    else
        request.avoidTransactionId = txnId;
    QPointer<CreateSaleOrderScreenDesktop> self(this);
    QCoro::Task<std::optional<OrderedJson>> linking = DocumentEditorHooks::linkDialog()(request);
    const auto links = co_await std::move(linking);
    // Closed without "Done": the links chosen before stay.
    if (self && links)
        m_cubit->setLinkedPaymentData(*links);
}

QCoro::Task<void> CreateSaleOrderScreenDesktop::handlePaymentHistory()
{
    const SaleEditorState& s = m_cubit->state();
    if (!s.opening.saleId) {
        CommonSnackbar::showError(loc("saleEdSaveReturnFirstHistory"));
        co_return;
    }
    if (!DocumentEditorHooks::historyPanel()) {
        CommonSnackbar::showError(loc("saleEdHistoryUnavailable"));
        co_return;
    }
    const QString name = s.selectedParty ? s.selectedParty->name : loc("unknownParty");
    const auto saleId = s.opening.saleId;
    QCoro::Task<void> showing = DocumentEditorHooks::historyPanel()(this, name, OrderedJson::array(), std::nullopt, saleId);
    co_await std::move(showing);
}
