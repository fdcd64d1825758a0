#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"

#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "widgets/workspace/workspace_launcher.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/items/mobile/new_item_opener.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/captioned_field.h"
#include "widgets/line_items/mobile/money_sections_mobile.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/document_editor/editor_prefix_options.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTouch = 48;

QFrame* sectionCard(QWidget* parent, const QString& objectName)
{
    auto* f = new QFrame(parent);
    f->setObjectName(objectName);
    f->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border:1px solid %2;border-radius:10px;}"
                                    "QLineEdit{min-height:46px;padding:0 8px;border:1px solid %2;border-radius:6px;background:white;}")
                         .arg(objectName, AppColors::border.name()));
    return f;
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:%1;").arg(AppColors::textDark.name()));
    return l;
}

// The page's column. A wrapped text inside makes a box layout answer heights for widths, and the
// scroll area then sizes the column by that answer, which leaves no room for the fields of the
// cards below it; the column is sized by its own minimum instead. That minimum counts a section
// whose wrapped text takes more lines at the column's width (the charges' hint on a narrow
// phone) with the height it takes there: laid out, the column gives such a section that height,
// and a minimum without it would squeeze the item cards under their fields' height.
class PageColumn : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }

    QSize minimumSize() const override
    {
        QSize least = QVBoxLayout::minimumSize();
        if (m_width > 0)
            least.setHeight(least.height() + wrappedExtra(m_width));
        return least;
    }

    void setGeometry(const QRect& r) override
    {
        const int before = m_width;
        m_width = r.width();
        QVBoxLayout::setGeometry(r);
        // At a new width the least height may have grown: the scroll area reads it again.
        if (m_width != before && r.height() < minimumSize().height())
            if (QWidget* column = parentWidget()) {
                QPointer<QWidget> guard(column);
                QTimer::singleShot(0, column, [guard] {
                    if (guard && guard->layout()) {
                        guard->layout()->invalidate();
                        guard->updateGeometry();
                    }
                });
            }
    }

private:
    // How much more than their least height the wrapped sections take at `width`.
    int wrappedExtra(int width) const
    {
        const QMargins m = contentsMargins();
        const int inner = width - m.left() - m.right();
        int extra = 0;
        for (int i = 0; i < count(); ++i) {
            QLayoutItem* item = itemAt(i);
            if (!item->isEmpty() && item->hasHeightForWidth())
                extra += std::max(0, item->heightForWidth(inner) - item->minimumSize().height());
        }
        return extra;
    }

    int m_width = 0;
};

void setItemsIfChanged(CustomSearchableDropdownMobile<QString>* picker, std::vector<QString> ids, const std::optional<QString>& selected)
{
    if (ids != picker->items())
        picker->setItems(std::move(ids));
    if (!(selected == picker->selectedItem()))
        picker->setSelectedItem(selected);
}

// The document's PDF, for sharing after the save.
QCoro::Task<void> shareSale(QPointer<QWidget> context, QString saleId, DocumentType type)
{
    QString file;
    QString message;
    try {
        const auto sale = getIt().create<SaleCubit>()->storedSale(saleId);
        if (!sale)
            throw std::runtime_error("the saved document was not found");
        QCoro::Task<PdfOutput> making = sale_editor_services::savedSaleInvoicePdf(*sale, saleId, type);
        const PdfOutput out = co_await std::move(making);
        if (!out.saved() || out.path.isEmpty())
            throw std::runtime_error("the invoice PDF could not be made");
        file = out.path;
        message = sale->orderNo.value_or(QString());
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("(Mobile)Error sharing sale: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(locFormat("phSaleShareFailed", {QString::fromUtf8(e.what())}));
        co_return;
    }
    if (!context)
        co_return;
    // The platform's ways to pass the PDF on; the sheet tells each outcome itself.
    auto sharing = ShareBottomSheet::share(context, file, message);
    co_await sharing;
}

} // namespace

CreateSaleOrderScreenMobile::CreateSaleOrderScreenMobile(SaleEditorOpening opening, QWidget* parent)
    : DocumentEditorScreenMobile(std::move(opening), parent)
{
    setObjectName(QStringLiteral("createSaleOrderScreenMobile"));
    setStyleSheet(QStringLiteral("#createSaleOrderScreenMobile{background:%1;}").arg(AppColors::scafflodBackground.name()));
    auto* outer = bareLayout<QVBoxLayout>(this, 0);

    makeScrollArea(QStringLiteral("saleEditorMobileBody"));
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("saleEditorMobileContent"));
    auto* col = new PageColumn(content);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(12);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);

    buildPartySection(col);

    const SaleEditorState& s = m_cubit->state();
    const DocumentType type = s.opening.type;
    OrderItemTableParams params;
    params.type = type;
    params.isSale = true;
    params.priceTaxType = int(s.priceTaxType);
    params.enableBatchSelection = type == DocumentType::bill || type == DocumentType::returnNote;
    params.groupByDate = s.groupByDate;
    m_itemsError = new QLabel(content);
    m_itemsError->setObjectName(QStringLiteral("phoneItemsError"));
    m_itemsError->setStyleSheet(QStringLiteral("color:%1;").arg(AppColors::errorRed.name()));
    m_itemsError->hide();
    col->addWidget(m_itemsError);
    m_items = new SaleOrderItemsHost(params, [this](QList<DocumentLine> rows) { m_cubit->rowsChanged(std::move(rows)); }, content);
    m_items->setNewItemOpener([](QWidget* context) { return openNewItemPage(context); });
    connect(m_items, &SaleOrderItemsHost::scanRequested, this, [this] { scanWithSheet(); });
    m_items->setBarcodeHandler([this](QString code) -> QCoro::Task<void> {
        QPointer<CreateSaleOrderScreenMobile> self(this);
        QCoro::Task<void> lookup = m_cubit->handleBarcodeSubmitted(code);
        co_await std::move(lookup);
        (void)self;
    });
    connect(m_items, &SaleOrderItemsHost::priceTaxTypeChosen, this, [this](int t) { m_cubit->setPriceTaxType(t); });
    m_cubit->setGrid(m_items);
    col->addWidget(m_items);

    buildSections(col);

    m_summary = new DocumentSummaryCard(content);
    m_summary->setObjectName(QStringLiteral("phoneSummaryCard"));
    m_summary->setTitle(loc("saleEdOrderSummary"));
    connect(m_summary, &DocumentSummaryCard::roundOffToggled, this, [this](bool on) { m_cubit->setRoundOffEnabled(on); });
    col->addWidget(m_summary);
    // The end of the page scrolls clear of the button bar.
    col->addSpacing(100);
    col->addStretch(1);

    outer->addWidget(buildBottomBar());

    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });

    render();
    QPointer<CreateSaleOrderScreenMobile> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->start();
    });
}

QWidget* CreateSaleOrderScreenMobile::page(SaleEditorOpening opening)
{
    auto* screen = new CreateSaleOrderScreenMobile(std::move(opening));
    return MobilePage::innerPage(screen->screenTitle(), screen);
}

QCoro::Task<void> CreateSaleOrderScreenMobile::start()
{
    QPointer<CreateSaleOrderScreenMobile> self(this);
    QCoro::Task<void> loading = m_cubit->initialize();
    co_await std::move(loading);
    if (!self)
        co_return;
    m_ready = true;
    render();
    focusOpeningField();
    emit ready();
}

void CreateSaleOrderScreenMobile::focusOpeningField()
{
    // A new document starts with its customer; one that has its customer (edited, duplicated,
    // converted, combined) with the next item's code.
    MobilePage::focusOpeningField(this, m_cubit->state().opening.opensStored() ? m_items->section()->barcodeField() : m_party->lineEdit());
}

QString CreateSaleOrderScreenMobile::screenTitle() const
{
    const SaleEditorState& s = m_cubit->state();
    const DocumentType type = s.opening.type;
    const int column = type == DocumentType::bill || type == DocumentType::returnNote || type == DocumentType::quotation ? int(type) : 1;
    if (s.isConvertMode || (!m_ready && (s.opening.convertFromSaleOrder || s.opening.convertFromQuotation || s.opening.isConsolidationMode())))
        return loc("phSaleTitleConvert");
    static const char* duplicate[] = {"phSaleTitleDupOrder", "phSaleTitleDupBill", "phSaleTitleDupReturn", "phSaleTitleDupQuotation"};
    static const char* add[] = {"phSaleTitleAddOrder", "phSaleTitleAddBill", "phSaleTitleAddReturn", "phSaleTitleAddQuotation"};
    static const char* edit[] = {"phSaleTitleEditOrder", "phSaleTitleEditBill", "phSaleTitleEditReturn", "phSaleTitleEditQuotation"};
    if (s.opening.isDuplicate)
        return loc(duplicate[column - 1]);
    if (!s.opening.saleId)
        return loc(add[column - 1]);
    return loc(edit[column - 1]);
}

void CreateSaleOrderScreenMobile::buildPartySection(QVBoxLayout* col)
{
    auto* card = sectionCard(col->parentWidget(), QStringLiteral("phonePartySection"));
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(12, 10, 12, 12);
    c->setSpacing(8);
    c->addWidget(sectionTitle(loc("phSalePartyBasicDetails"), card));

    CustomSearchableDropdownMobile<QString>::Options po;
    po.itemLabel = [this](const QString& id) {
        const SaleEditorState& s = m_cubit->state();
        if (s.selectedParty && s.selectedParty->id == id)
            return partyLabel(*s.selectedParty);
        for (const auto& p : s.parties)
            if (p.id == id)
                return partyLabel(p);
        return id;
    };
    po.onChanged = [this](std::optional<QString> id) {
        if (m_rendering || !id)
            return;
        for (const auto& p : m_cubit->state().parties)
            if (p.id == id) {
                m_cubit->selectParty(p);
                return;
            }
    };
    po.config.filterLocally = false;
    po.config.focusNextOnSelect = true;
    po.config.addNewText = loc("saleEdAddCustomer");
    po.config.onAddNew = [this] { addParty(); };
    po.config.onSearchChanged = [this](const QString& text) {
        if (!m_rendering)
            m_cubit->searchParties(text.trimmed());
    };
    m_party = new CustomSearchableDropdownMobile<QString>(std::move(po), card);
    m_party->setObjectName(QStringLiteral("phonePartyPicker"));
    c->addWidget(m_party);
    m_partyError = new QLabel(card);
    m_partyError->setObjectName(QStringLiteral("phonePartyError"));
    m_partyError->setStyleSheet(QStringLiteral("color:%1;").arg(AppColors::errorRed.name()));
    m_partyError->hide();
    c->addWidget(m_partyError);

    m_toggle = new QPushButton(card);
    m_toggle->setObjectName(QStringLiteral("phoneBasicDetailsToggle"));
    m_toggle->setFlat(true);
    m_toggle->setMinimumHeight(kTouch);
    m_toggle->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:none;}"));
    auto* t = new QHBoxLayout(m_toggle);
    t->setContentsMargins(0, 2, 0, 2);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* caption = new QLabel(loc("phSaleBasicDetails"), m_toggle);
    caption->setStyleSheet(QStringLiteral("font-weight:600;color:%1;").arg(AppColors::textDark.name()));
    texts->addWidget(caption);
    m_summaryLine = new QLabel(m_toggle);
    m_summaryLine->setObjectName(QStringLiteral("phoneBasicDetailsSummary"));
    m_summaryLine->setStyleSheet(QStringLiteral("font-size:12px;color:%1;").arg(AppColors::textGrey.name()));
    m_summaryLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_summaryLine);
    t->addLayout(texts, 1);
    m_arrow = new QLabel(QStringLiteral("▾"), m_toggle);
    t->addWidget(m_arrow);
    for (QLabel* l : {caption, m_summaryLine, m_arrow})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_toggle, &QPushButton::clicked, this, [this] { setBasicDetailsShown(!m_showBasicDetails); });
    c->addWidget(m_toggle);

    m_details = new QWidget(card);
    auto* d = bareLayout<QVBoxLayout>(m_details, 8);
    d->addWidget(makeWarehousePicker(m_details));
    d->addWidget(makeFirmPicker(m_details));

    const SaleEditorState& s = m_cubit->state();
    const DocumentType type = s.opening.type;
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(8);
    m_number = new QLineEdit(m_details);
    m_number->setObjectName(QStringLiteral("phoneOrderNo"));
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setOrderNo(t); });
    // The field's caption is the page's own, as for the date beside it.
    PrefixTextField::Options pf = editorPrefixOptions(m_cubit.get(), &m_rendering, code(type == DocumentType::bill ? ModuleType::saleBill : type == DocumentType::returnNote ? ModuleType::saleReturn : ModuleType::saleOrder));
    m_prefix = new PrefixTextField(pf, m_number, m_details);
    numberRow->addWidget(captionedField(loc("orderNo"), m_prefix, m_details), 1);
    CommonDatePickerField::Options od;
    od.selectedDate = s.orderDate;
    od.onDateSelected = [this](const QDateTime& d) { m_cubit->setOrderDate(d); };
    m_orderDate = new CommonDatePickerField(od, m_details);
    m_orderDate->setObjectName(QStringLiteral("phoneOrderDate"));
    numberRow->addWidget(captionedField(loc("orderDate"), m_orderDate, m_details), 1);
    d->addLayout(numberRow);

    CommonDatePickerField::Options dd;
    dd.selectedDate = s.dueDate;
    dd.onDateSelected = [this](const QDateTime& d) { m_cubit->setDueDate(d); };
    m_dueDate = new CommonDatePickerField(dd, m_details);
    m_dueDate->setObjectName(QStringLiteral("phoneDueDate"));
    d->addWidget(captionedField(loc(type == DocumentType::quotation ? "validDate" : "dueDate"), m_dueDate, m_details));

    // The reference number and date are stored on bills and returns (a bill converted from an
    // order carries the order's); the other kinds do not keep them, so they are not offered.
    m_referenceRow = new QWidget(m_details);
    auto* r = bareLayout<QHBoxLayout>(m_referenceRow, 8);
    m_referenceNo = new QLineEdit(m_referenceRow);
    m_referenceNo->setObjectName(QStringLiteral("phoneReferenceNo"));
    connect(m_referenceNo, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setReferenceNo(t); });
    r->addWidget(captionedField(loc("phSalePoNumber"), m_referenceNo, m_referenceRow), 1);
    CommonDatePickerField::Options rd;
    rd.onDateSelected = [this](const QDateTime& d) {
        if (!m_cubit->state().isConvertMode)
            m_cubit->setReferenceDate(d);
    };
    m_referenceDate = new CommonDatePickerField(rd, m_referenceRow);
    m_referenceDate->setObjectName(QStringLiteral("phoneReferenceDate"));
    r->addWidget(captionedField(loc("phSalePoDate"), m_referenceDate, m_referenceRow), 1);
    m_referenceRow->setVisible(type == DocumentType::bill || type == DocumentType::returnNote);
    d->addWidget(m_referenceRow);
    m_details->setVisible(false);
    c->addWidget(m_details);
    col->addWidget(card);
}

QWidget* CreateSaleOrderScreenMobile::notesField(const QString& caption, const QString& objectName, std::function<void(const QString&)> onEdited)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMinimumHeight(kTouch);
    connect(edit, &QLineEdit::textEdited, this, [onEdited](const QString& t) { onEdited(t); });
    return captionedField(caption, edit, nullptr);
}

void CreateSaleOrderScreenMobile::buildSections(QVBoxLayout* col)
{
    const DocumentType type = m_cubit->state().opening.type;
    QWidget* content = col->parentWidget();
    if (type == DocumentType::bill)
        col->addWidget(makeChargesSection(content));
    if (type != DocumentType::quotation)
        col->addWidget(makePaymentsSection(QString(), content));
    auto notes = [&](const QString& title, const QString& objectName) {
        auto* card = sectionCard(content, objectName);
        auto* c = new QVBoxLayout(card);
        c->setContentsMargins(12, 10, 12, 12);
        c->setSpacing(8);
        c->addWidget(sectionTitle(title, card));
        col->addWidget(card);
        return c;
    };
    auto field = [this](QVBoxLayout* into, const QString& caption, const QString& name, std::function<void(const QString&)> onEdited) {
        QWidget* box = notesField(caption, name, std::move(onEdited));
        box->setParent(into->parentWidget());
        into->addWidget(box);
        return box->findChild<QLineEdit*>(name);
    };
    if (type == DocumentType::quotation) {
        QVBoxLayout* q = notes(loc("phSaleQuotationNotes"), QStringLiteral("phoneQuotationNotes"));
        m_advanceNote = field(q, loc("advancePaymentNote"), QStringLiteral("phoneAdvanceNote"),
                              [this](const QString& t) { m_cubit->setAdvancePaymentNote(t); });
        // Reference notes are kept with quotations only: the other kinds do not offer them.
        m_referenceNotes = field(q, loc("saleEdReferenceNotes"), QStringLiteral("phoneReferenceNotes"),
                                 [this](const QString& t) { m_cubit->setReferenceNotes(t); });
        m_terms = field(q, loc("saleEdTerms"), QStringLiteral("phoneTerms"), [this](const QString& t) { m_cubit->setTerms(t); });
        return;
    }
    QVBoxLayout* t = notes(loc("saleEdTerms"), QStringLiteral("phoneTermsSection"));
    m_terms = field(t, loc("saleEdTerms"), QStringLiteral("phoneTerms"), [this](const QString& text) { m_cubit->setTerms(text); });
}

void CreateSaleOrderScreenMobile::setBasicDetailsShown(bool shown)
{
    m_showBasicDetails = shown;
    m_details->setVisible(shown);
    m_arrow->setText(shown ? QStringLiteral("▴") : QStringLiteral("▾"));
    render();
}

void CreateSaleOrderScreenMobile::render()
{
    if (m_rendering)
        return;
    m_rendering = true;
    const SaleEditorState& s = m_cubit->state();
    showTitle(screenTitle());

    std::vector<QString> parties;
    for (const auto& p : s.parties)
        if (p.id)
            parties.push_back(*p.id);
    setItemsIfChanged(m_party, std::move(parties), s.selectedParty ? s.selectedParty->id : std::nullopt);
    m_partyError->setText(s.partyError.value_or(QString()));
    m_partyError->setVisible(s.partyError.has_value());

    const QString summary = basicDetailsSummary();
    m_summaryLine->setText(summary);
    m_summaryLine->setVisible(!m_showBasicDetails && !summary.isEmpty());

    std::vector<QString> warehouses;
    for (const auto& w : s.warehouses)
        warehouses.push_back(w.id);
    m_warehouse->setEnabled(!warehouses.empty());
    setItemsIfChanged(m_warehouse, std::move(warehouses), s.selectedWarehouse ? std::optional<QString>(s.selectedWarehouse->id) : std::nullopt);
    std::vector<QString> firms;
    for (const auto& f : s.firms)
        if (f.id)
            firms.push_back(*f.id);
    m_firm->setVisible(firms.size() > 1);
    setItemsIfChanged(m_firm, std::move(firms), s.selectedFirm ? s.selectedFirm->id : std::nullopt);

    syncText(m_number, s.orderNo);
    m_prefix->setSelectedPrefixId(s.selectedPrefixId.value_or(QStringLiteral("NONE")));
    m_orderDate->setSelectedDate(s.orderDate);
    m_dueDate->setSelectedDate(s.dueDate);
    syncText(m_referenceNo, s.referenceNo);
    m_referenceNo->setEnabled(!s.isConvertMode);
    m_referenceDate->setSelectedDate(s.referenceDate);
    m_referenceDate->setEnabled(!s.isConvertMode);

    m_itemsError->setText(s.itemsError.value_or(QString()));
    m_itemsError->setVisible(s.itemsError.has_value());
    renderGrid();

    syncText(m_advanceNote, s.advancePaymentNote);
    renderSections(m_items->state());
    m_rendering = false;
}

void CreateSaleOrderScreenMobile::renderGrid()
{
    const SaleEditorState& s = m_cubit->state();
    OrderItemTableState* grid = m_items->state();
    const auto shown = grid->params().warehouse ? std::optional<QString>(grid->params().warehouse->id) : std::nullopt;
    const auto wanted = s.selectedWarehouse ? std::optional<QString>(s.selectedWarehouse->id) : std::nullopt;
    if (shown != wanted)
        m_items->setWarehouse(s.selectedWarehouse);
    m_items->setPriceTaxType(int(s.priceTaxType));
    const DocumentType type = s.opening.type;
    const bool batches = type == DocumentType::bill || type == DocumentType::returnNote || (type == DocumentType::order && s.isDairyIndustry);
    if (grid->params().enableBatchSelection != batches)
        m_items->setBatchOptions(batches);
    m_items->setGroupByDate(s.groupByDate);
    if (s.initialRowsVersion != m_rowsVersion) {
        m_rowsVersion = s.initialRowsVersion;
        if (!s.initialRows.isEmpty()) {
            QPointer<CreateSaleOrderScreenMobile> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->m_items->setInitialRows(self->m_cubit->state().initialRows, self->m_cubit->state().saleItemIds);
            });
        }
    }
}

QCoro::Task<void> CreateSaleOrderScreenMobile::save(bool newAfter, bool share)
{
    QPointer<CreateSaleOrderScreenMobile> self(this);
    QCoro::Task<SaleEditorCubit::SaveResult> saving = m_cubit->save(newAfter && !share);
    const auto result = co_await std::move(saving);
    if (!self)
        co_return;
    if (result == SaleEditorCubit::SaveResult::savedAndReset || result == SaleEditorCubit::SaveResult::savedAndLeave)
        notifyBillListsOfSave();
    if (result == SaleEditorCubit::SaveResult::savedAndReset) {
        readyForNext(m_items->section()->barcodeField());
        co_return;
    }
    if (result != SaleEditorCubit::SaveResult::savedAndLeave)
        co_return;
    if (share) {
        QCoro::Task<void> sharing = shareSaved();
        co_await std::move(sharing);
        if (!self)
            co_return;
    }
    closePage(true);
}

QCoro::Task<void> CreateSaleOrderScreenMobile::shareSaved()
{
    const auto id = m_cubit->savedSaleId();
    if (!id || !getIt().isRegistered<PdfRepository>()) {
        CommonSnackbar::showError(locFormat("phSaleShareFailed", {QStringLiteral("no invoice")}));
        co_return;
    }
    QCoro::Task<void> sharing = shareSale(QPointer<QWidget>(this), *id, m_cubit->state().opening.type);
    co_await std::move(sharing);
}

QCoro::Task<void> CreateSaleOrderScreenMobile::submitScannedCode(QString code)
{
    auto submitting = m_items->submitBarcode(code);
    co_await submitting;
}

std::optional<QString> SaleEditorMobileSide::cashDiscountHint(const SaleEditorCubit& cubit)
{
    return cubit.state().opening.type == DocumentType::bill ? cubit.cashDiscountHint() : std::nullopt;
}
