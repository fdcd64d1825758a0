#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"

#include "cubit/account/account_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/sale_editor/document_totals.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "generated/app_localizations.h"
#include "screens/purchase_editor/mobile/purchase_editor_share.h"
#include "screens/purchase_editor/mobile/purchase_order_items_section.h"
#include "theme/app_colors.h"
#include "widgets/common/frame_icons.h"
#include "utils/logger/logger.h"
#include "widgets/common/barcode_scan_sheet.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/line_items/mobile/money_sections_mobile.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTouch = 48;

QFrame* card(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border:1px solid %2;border-radius:8px;}").arg(name, AppColors::border.name()));
    return f;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;border:none;color:%1;").arg(AppColors::textDark.name()));
    return l;
}

QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    auto* label = new QLabel(caption, box);
    label->setStyleSheet(QStringLiteral("color:%1;font-size:12px;border:none;").arg(AppColors::textGrey.name()));
    col->addWidget(label);
    col->addWidget(control);
    return box;
}

QLineEdit* textField(QWidget* parent, const QString& name)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setMinimumHeight(kTouch);
    f->setMinimumWidth(0);
    f->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;border-radius:6px;padding:0 8px;background:white;}").arg(AppColors::border.name()));
    return f;
}

void syncText(QLineEdit* field, const QString& text)
{
    if (field && field->text() != text && !field->hasFocus())
        field->setText(text);
}

QString partyLabel(const PartyModel& p)
{
    const QString business = p.businessName.value_or(QString()).trimmed();
    return business.isEmpty() ? p.name : business;
}

QString firmLabel(const CompanyModel& f)
{
    if (!f.businessName.isEmpty())
        return f.businessName;
    return f.name.value_or(QString());
}


QString kindName(qint64 type)
{
    return type == 2 ? QStringLiteral("Purchase Bill") : type == 3 ? QStringLiteral("Purchase Return") : QStringLiteral("Purchase Order");
}

} // namespace

CreatePurchaseOrderScreenMobile::CreatePurchaseOrderScreenMobile(PurchaseEditorOpening opening, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::make_unique<PurchaseEditorCubit>(std::move(opening)))
{
    setObjectName(QStringLiteral("createPurchaseOrderScreenMobile"));
    setMinimumWidth(0);
    const qint64 type = m_cubit->state().opening.type;
    loggerDavuveZaz().info(QStringLiteral("[Purchase Mobile] Create purchase order/bill: ") + kindName(type));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("purchaseEditorScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("purchaseEditorBody"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(16);
    col->addWidget(buildPartyCard());

    OrderItemTableParams params;
    params.type = int(type);
    params.isSale = false;
    params.priceTaxType = 2;
    params.enableBatchSelection = type == 3;
    params.linesAsMoney = true;
    PurchaseOrderItemsSection::Callbacks cb;
    cb.rowsChanged = [this](QList<QVariantMap> rows) { m_cubit->rowsChanged(std::move(rows)); };
    cb.priceTaxTypeChanged = [this](qint64 t) { m_cubit->setPriceTaxType(t); };
    cb.barcode = [this](QString code) -> QCoro::Task<void> { return m_cubit->handleBarcodeSubmitted(std::move(code)); };
    m_items = new PurchaseOrderItemsSection(params, cb, body);
    connect(m_items, &PurchaseOrderItemsSection::scanRequested, this, [this] { scanWithSheet(); });
    m_cubit->setGrid(m_items);
    col->addWidget(m_items);
    if (type == 2)
        col->addWidget(buildChargesCard());
    col->addWidget(buildPaymentsCard());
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

    PurchaseEditorCubit* c = m_cubit.get();
    connect(c, &CubitBase::changed, this, [this] { render(); });
    connect(c, &PurchaseEditorCubit::errorShown, this, [](const QString& t) { CommonSnackbar::showError(t); });
    connect(c, &PurchaseEditorCubit::successShown, this, [](const QString& t) { CommonSnackbar::showSuccess(t); });
    connect(c, &PurchaseEditorCubit::snackBarShown, this, [](const QString& t) { CommonSnackbar::showError(t, true); });
    connect(c, &PurchaseEditorCubit::scrollToTopRequested, this, [this] { m_scroll->ensureVisible(0, 0); });
    render();
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->start();
    });
}

CreatePurchaseOrderScreenMobile::~CreatePurchaseOrderScreenMobile()
{
    m_cubit->setGrid(nullptr);
    m_cubit->close();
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
    MobilePage::focusOpeningField(this, m_cubit->state().opening.purchaseId ? m_items->barcodeField() : m_supplier->lineEdit());
}

void CreatePurchaseOrderScreenMobile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTitle();
}

QString CreatePurchaseOrderScreenMobile::screenTitle() const
{
    const PurchaseEditorOpening& o = m_cubit->state().opening;
    const qint64 t = o.type;
    auto pick = [t](const char* order, const char* bill, const char* ret) { return loc(t == 2 ? bill : t == 3 ? ret : order); };
    if (o.convertFromPurchaseOrder)
        return loc("phPurTitleConvert");
    if (o.isDuplicate)
        return pick("phPurTitleDupOrder", "phPurTitleDupBill", "phPurTitleDupReturn");
    if (!o.purchaseId || m_cubit->state().detachedFromStored)
        return pick("phPurTitleAddOrder", "phPurTitleAddBill", "phPurTitleAddReturn");
    return pick("phPurTitleEditOrder", "phPurTitleEditBill", "phPurTitleEditReturn");
}

void CreatePurchaseOrderScreenMobile::updateTitle()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* page = qobject_cast<MobilePage*>(w)) {
            if (page->innerBar())
                page->innerBar()->setTitle(screenTitle());
            return;
        }
}

QString CreatePurchaseOrderScreenMobile::basicDetailsSummary() const
{
    const PurchaseEditorState& s = m_cubit->state();
    QStringList parts;
    const QString number = s.orderNo.trimmed();
    if (!number.isEmpty()) {
        const QString prefix = s.selectedPrefix.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0 ? QString() : s.selectedPrefix;
        parts << prefix + QLatin1Char(' ') + number;
    }
    if (s.selectedWarehouse)
        parts << s.selectedWarehouse->name;
    return parts.join(QStringLiteral("  •  "));
}

// --- cards --------------------------------------------------------------------------------

QWidget* CreatePurchaseOrderScreenMobile::buildPartyCard()
{
    const qint64 type = m_cubit->state().opening.type;
    auto* f = card(this, QStringLiteral("partyBasicCard"));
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
    so.config.onAddNew = [this] { addSupplier(); };
    m_supplier = new CustomSearchableDropdownMobile<QString>(so, f);
    m_supplier->setObjectName(QStringLiteral("supplierPicker"));
    col->addWidget(m_supplier);

    m_toggle = new QPushButton(f);
    m_toggle->setObjectName(QStringLiteral("basicDetailsToggle"));
    m_toggle->setMinimumHeight(kTouch);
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
    CustomSearchableDropdownMobile<QString>::Options wo;
    wo.itemLabel = [this](const QString& id) {
        for (const auto& w : m_cubit->state().warehouses)
            if (w.id == id)
                return w.name;
        return QString();
    };
    wo.onChanged = [this](std::optional<QString> id) {
        if (!m_rendering && id)
            m_cubit->selectWarehouse(*id);
    };
    wo.config.labelText = loc("phPurWarehouse");
    wo.config.hintText = loc("phPurSelectWarehouse");
    m_warehouse = new CustomSearchableDropdownMobile<QString>(wo, m_basicBody);
    m_warehouse->setObjectName(QStringLiteral("warehousePicker"));
    bc->addWidget(m_warehouse);
    CustomSearchableDropdownMobile<QString>::Options fo;
    fo.itemLabel = [this](const QString& id) {
        for (const auto& w : m_cubit->state().firms)
            if (w.id.value_or(QString()) == id)
                return firmLabel(w);
        return QString();
    };
    fo.onChanged = [this](std::optional<QString> id) {
        if (!m_rendering && id)
            m_cubit->selectFirm(*id);
    };
    fo.config.labelText = loc("phPurFirm");
    fo.config.hintText = loc("phPurSelectFirm");
    m_firm = new CustomSearchableDropdownMobile<QString>(fo, m_basicBody);
    m_firm->setObjectName(QStringLiteral("firmPicker"));
    bc->addWidget(m_firm);

    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(12);
    m_number = textField(m_basicBody, QStringLiteral("documentNumberField"));
    connect(m_number, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setOrderNo(t); });
    if (type == 1) {
        PrefixTextField::Options po;
        po.label = loc("phPurOrderNo");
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
        m_prefix = new PrefixTextField(po, m_number, m_basicBody);
        m_prefix->setMinimumWidth(0);
        numberRow->addWidget(m_prefix, 1);
    } else {
        numberRow->addWidget(captioned(loc(type == 2 ? "phPurBillNo" : "phPurReturnNo"), m_number, m_basicBody), 1);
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
    if (type != 1) {
        auto* poRow = new QHBoxLayout;
        poRow->setSpacing(12);
        m_poNo = textField(m_basicBody, QStringLiteral("poNumberField"));
        connect(m_poNo, &QLineEdit::textEdited, this, [this](const QString& t) { m_cubit->setReferenceNo(t); });
        poRow->addWidget(captioned(loc("phPurPoNo"), m_poNo, m_basicBody), 1);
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

QWidget* CreatePurchaseOrderScreenMobile::buildChargesCard()
{
    m_charges = new AdditionalChargesSectionMobile([this](std::vector<AdditionalChargeModel> charges) {
        if (!m_rendering)
            m_cubit->chargesChanged(std::move(charges));
    }, this);
    return m_charges;
}

QWidget* CreatePurchaseOrderScreenMobile::buildPaymentsCard()
{
    m_payments = new PaymentDetailsSectionMobile([this](QList<QVariantMap> rows) {
        if (!m_rendering)
            m_cubit->paymentRowsChanged(std::move(rows));
    }, QStringLiteral("[Purchase Mobile]"), this);
    return m_payments;
}

QWidget* CreatePurchaseOrderScreenMobile::buildNotesCard(const QString& title, QLineEdit*& field, const QString& name)
{
    auto* f = card(this, name + QStringLiteral("Card"));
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
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    m_summary = new DocumentSummaryCard(box);
    m_summary->setTitle(loc("phPurSummary"));
    connect(m_summary, &DocumentSummaryCard::roundOffToggled, this, [this](bool on) { m_cubit->setRoundOffEnabled(on); });
    col->addWidget(m_summary);
    if (m_cubit->state().opening.type == 3) {
        auto* actions = new QHBoxLayout;
        m_link = new QPushButton(FrameIcons::icon(FrameIcons::Icon::link, 18, AppColors::primaryBlue), loc("phPurLink"), box);
        m_link->setObjectName(QStringLiteral("linkPaymentButton"));
        m_link->setMinimumHeight(kTouch);
        connect(m_link, &QPushButton::clicked, this, [this] { handleLinkPayment(); });
        m_history = new QPushButton(FrameIcons::icon(FrameIcons::Icon::history, 18, AppColors::primaryBlue), loc("phPurHistory"), box);
        m_history->setObjectName(QStringLiteral("paymentHistoryButton"));
        m_history->setMinimumHeight(kTouch);
        connect(m_history, &QPushButton::clicked, this, [this] { handlePaymentHistory(); });
        actions->addWidget(m_link);
        actions->addWidget(m_history);
        col->addLayout(actions);
    }
    return box;
}

QWidget* CreatePurchaseOrderScreenMobile::buildBottomBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("purchaseBottomBar"));
    bar->setStyleSheet(QStringLiteral("QFrame#purchaseBottomBar{background:white;border-top:1px solid %1;}").arg(AppColors::border.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    m_save = new QPushButton(loc("phPurSave"), bar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setMinimumHeight(kTouch);
    m_save->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;font-weight:600;}"
                                         "QPushButton:disabled{background:%2;}")
                              .arg(AppColors::primaryBlue.name(), AppColors::textGrey.name()));
    connect(m_save, &QPushButton::clicked, this, [this] { save(false); });
    // "&" would mark a shortcut letter.
    m_saveNew = new QPushButton(QString(loc("phPurSaveNew")).replace(QLatin1Char('&'), QStringLiteral("&&")), bar);
    m_saveNew->setObjectName(QStringLiteral("saveAndNewButton"));
    m_saveNew->setMinimumHeight(kTouch);
    m_saveNew->setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;border-radius:6px;font-weight:600;}").arg(AppColors::primaryBlue.name()));
    connect(m_saveNew, &QPushButton::clicked, this, [this] { save(true); });
    m_share = new QToolButton(bar);
    m_share->setObjectName(QStringLiteral("shareButton"));
    m_share->setText(QStringLiteral("⇪"));
    m_share->setToolTip(loc("phPurShare"));
    m_share->setFixedSize(kTouch, kTouch);
    m_share->setStyleSheet(QStringLiteral("QToolButton{border:1px solid %1;border-radius:6px;font-size:20px;color:%2;}").arg(AppColors::border.name(), AppColors::primaryBlue.name()));
    connect(m_share, &QToolButton::clicked, this, [this] { share(); });
    row->addWidget(m_save, 1);
    row->addWidget(m_saveNew, 1);
    row->addWidget(m_share);
    return bar;
}

// --- redraw -------------------------------------------------------------------------------

void CreatePurchaseOrderScreenMobile::render()
{
    m_rendering = true;
    const PurchaseEditorState& s = m_cubit->state();
    updateTitle();
    renderParty();
    renderItems();
    if (m_charges) {
        std::vector<TaxGroupModel> groups;
        if (m_items && m_items->state()->taxGroups())
            groups = *m_items->state()->taxGroups();
        m_charges->setCharges(s.additionalCharges, groups);
    }
    if (m_payments)
        m_payments->setRows(s.paymentRows, s.accounts, std::nullopt);
    syncText(m_referenceNotes, s.referenceNotes);
    syncText(m_terms, s.terms);
    renderSummary();
    m_save->setEnabled(!s.saving);
    m_saveNew->setEnabled(!s.saving);
    m_share->setEnabled(!s.saving);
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
    if (parties != m_supplier->items())
        m_supplier->setItems(parties);
    m_supplier->setSelectedItem(s.selectedParty ? std::optional<QString>(chosen) : std::nullopt);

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
    const qint64 type = s.opening.type;
    m_items->setBatchOptions(type == 3, type == 2 && s.canCreateBatch, type == 2 && s.canEditBatch);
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

void CreatePurchaseOrderScreenMobile::renderSummary()
{
    using Row = DocumentSummaryCard::Row;
    const PurchaseEditorState& s = m_cubit->state();
    const PurchaseEditorCubit& c = *m_cubit;
    std::vector<Row> rows;
    rows.push_back({Row::Kind::amount, loc("phPurSubAmount"), c.subtotal(), false, QStringLiteral("subtotalRow")});
    rows.push_back({Row::Kind::amount, loc("totalDiscount"), c.totalDiscount(), false, QStringLiteral("discountRow")});
    if (!s.additionalCharges.empty()) {
        rows.push_back({Row::Kind::amount, loc("saleEdAdditionalCharges"), c.extraChargesAmount(), false, QStringLiteral("chargesRow")});
        if (c.extraChargesTax() > 0)
            rows.push_back({Row::Kind::amount,
                            loc("saleEdAdditionalTax") + QStringLiteral(" (") + document_totals::chargeRateSumText(s.additionalCharges) + QStringLiteral("%)"),
                            c.extraChargesTax(), false, QStringLiteral("chargesTaxRow")});
    }
    rows.push_back({Row::Kind::amount, loc("totalTax"), c.totalTax() + c.extraChargesTax(), false, QStringLiteral("taxRow")});
    rows.push_back({Row::Kind::roundOff, loc("saleEdRoundOff"), c.roundOffAmount(), false, QStringLiteral("roundOffRow")});
    rows.push_back({Row::Kind::divider, {}, 0, false, {}});
    const double total = c.totalAmount();
    rows.push_back({Row::Kind::amount, loc("totalAmount"), total, true, QStringLiteral("totalRow")});
    if (s.opening.type == 3) {
        rows.push_back({Row::Kind::amount, loc("saleEdTotalReceived"), c.totalReceivedAmount(), false, QStringLiteral("receivedRow")});
        rows.push_back({Row::Kind::divider, {}, 0, false, {}});
        rows.push_back({Row::Kind::amount, loc("balanceAmount"), total - c.totalReceivedAmount(), true, QStringLiteral("balanceRow")});
    } else {
        rows.push_back({Row::Kind::amount, loc("advanceAmount"), c.advanceAmount(), false, QStringLiteral("advanceRow")});
        rows.push_back({Row::Kind::divider, {}, 0, false, {}});
        rows.push_back({Row::Kind::amount, loc("balanceAmount"), total - c.totalReceivedAmount(), true, QStringLiteral("balanceRow")});
    }
    m_summary->setRows(rows, s.roundOffEnabled);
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
        m_scroll->ensureVisible(0, 0);
        // The next bill starts at the scan field (a scanner's next code lands there).
        if (QLineEdit* field = m_items->barcodeField(); field && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    }
    if (result == PurchaseEditorCubit::SaveResult::savedAndLeave)
        closePage(true);
}

QCoro::Task<void> CreatePurchaseOrderScreenMobile::scanWithSheet()
{
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    auto task = BarcodeScanSheet::scan(this);
    const std::optional<QString> code = co_await task;
    if (!self || !code || code->trimmed().isEmpty())
        co_return;
    auto submitting = m_items->submitBarcode(code->trimmed());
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

void CreatePurchaseOrderScreenMobile::closePage(bool saved)
{
    if (Navigator* nav = Navigator::of(this); nav && nav->canPop())
        nav->pop(saved ? QVariant(true) : QVariant());
}

QCoro::Task<bool> CreatePurchaseOrderScreenMobile::onWillPop()
{
    if (m_cubit->state().saving || !m_cubit->hasUnsavedData())
        co_return true;
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QCoro::Task<bool> asking = askToLeaveUnsavedInput(this);
    const bool leaving = co_await std::move(asking);
    co_return self && leaving;
}

QCoro::Task<void> CreatePurchaseOrderScreenMobile::addSupplier()
{
    if (!DocumentEditorHooks::addParty()) {
        CommonSnackbar::showError(loc("purchaseEditorAddSupplierUnavailable"));
        co_return;
    }
    QPointer<CreatePurchaseOrderScreenMobile> self(this);
    QCoro::Task<std::optional<PartyModel>> adding = DocumentEditorHooks::addParty()(this, 2, m_supplier->typedTextAtAddNew());
    const auto party = co_await std::move(adding);
    if (self && party)
        m_cubit->partyAdded(*party);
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
