/*
 * Carries input from the phone editor's widgets to the cubit and writes the cubit's state back
 * into them. Section and picker callbacks do nothing while m_rendering is set, which keeps a
 * render from coming back as an edit. The constructor makes only the cubit and its message
 * connections; the side then calls the make and build methods, and these set the pointers that the
 * render methods use. Scanning, leaving and adding a party are coroutines that check the page
 * still exists after each wait before touching it again.
 */
#include "screens/document_editor/mobile/document_editor_screen_mobile.h"
#include "composition/service_locator.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "utils/app_colors.h"
#include "widgets/common/barcode_scan_sheet.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/document_editor/document_summary_rows.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/line_items/mobile/money_sections_mobile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Smallest height of the bar's buttons in pixels, and also the smallest width of the share button.
constexpr int kTouch = 48;

// A bar style sheet with its colours filled in.
QString painted(const char* style)
{
    // Plain replacement fills every occurrence and lets a style leave out a colour it doesn't use,
    // where arg() would warn. The inserted names have the form #rrggbb and contain no percent
    // sign, so one step can't disturb the next.
    return QString::fromUtf8(style)
        .replace(QStringLiteral("%1"), AppColors::primaryBlue.name())
        .replace(QStringLiteral("%2"), AppColors::border.name())
        .replace(QStringLiteral("%3"), AppColors::textGrey.name());
}

} // namespace

template <typename Side>
DocumentEditorScreenMobile<Side>::DocumentEditorScreenMobile(Opening opening, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::make_unique<Cubit>(std::move(opening), std::move(*getIt().create<typename Cubit::Parts>())))
{
    // The cubit is ready before any widget exists, so a side's constructor can read its state
    // while it builds the page.
    Cubit* c = m_cubit.get();
    connect(c, &Cubit::errorShown, this, [](const QString& t) { CommonSnackbar::showError(t); });
    connect(c, &Cubit::successShown, this, [](const QString& t) { CommonSnackbar::showSuccess(t); });
    connect(c, &Cubit::snackBarShown, this, [](const QString& t) { CommonSnackbar::showError(t, true); });
    connect(c, &Cubit::scrollToTopRequested, this, [this] {
        // The cubit may ask for this before makeScrollArea has been called, when m_scroll is still
        // null.
        if (m_scroll)
            m_scroll->verticalScrollBar()->setValue(0);
    });
}

template <typename Side>
DocumentEditorScreenMobile<Side>::~DocumentEditorScreenMobile()
{
    // The side's own destructor has already run, so a grid it owned may be gone. The cubit lets go
    // of it before close(), so that closing can't reach it. The cubit itself is freed next, ahead
    // of the child widgets, which QWidget's destructor deletes last.
    m_cubit->setGrid(nullptr);
    m_cubit->close();
}

template <typename Side>
QString DocumentEditorScreenMobile<Side>::partyLabel(const PartyModel& p)
{
    return partyShownName(p.businessName, p.name);
}

template <typename Side>
QString DocumentEditorScreenMobile<Side>::firmLabel(const CompanyModel& f)
{
    // The business name wins; without one the plain name is used, and a firm with neither gives an
    // empty label.
    if (!f.businessName.isEmpty())
        return f.businessName;
    return f.name.value_or(QString());
}

template <typename Side>
void DocumentEditorScreenMobile<Side>::syncText(QLineEdit* field, const QString& text)
{
    // A null field is accepted, so renderSections also works for a page that never made one. Equal
    // text is skipped because setText would move the cursor to the end.
    if (field && field->text() != text && !field->hasFocus())
        field->setText(text);
}

template <typename Side>
QScrollArea* DocumentEditorScreenMobile<Side>::makeScrollArea(const QString& objectName)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(objectName);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the viewport, which is what makes it possible to do without
    // a horizontal scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only touch drags scroll the page. Mouse drags are left alone, so they can still select text
    // in a field.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    return m_scroll;
}

template <typename Side>
CustomSearchableDropdownMobile<QString>* DocumentEditorScreenMobile<Side>::makePicker(const PhoneEditorPickerLook& look, QWidget* parent,
                                                                                      bool warehouses)
{
    CustomSearchableDropdownMobile<QString>::Options o;
    // The dropdown holds bare ids, and their names are looked up in the state at each call, so a
    // list loaded later is picked up. If "w9" is not in the list, it shows as "w9" when the look
    // asks for the fallback and as nothing otherwise.
    o.itemLabel = [this, warehouses, fallback = look.idAsFallbackLabel](const QString& id) {
        if (warehouses) {
            for (const auto& w : m_cubit->state().warehouses)
                if (w.id == id)
                    return w.name;
        } else {
            for (const auto& f : m_cubit->state().firms)
                if (f.id.value_or(QString()) == id)
                    return firmLabel(f);
        }
        return fallback ? id : QString();
    };
    o.onChanged = [this, warehouses](std::optional<QString> id) {
        // Clearing the picker gives no id and is ignored, so the cubit keeps its last warehouse or
        // firm.
        if (m_rendering || !id)
            return;
        if (warehouses)
            m_cubit->selectWarehouse(*id);
        else
            m_cubit->selectFirm(*id);
    };
    o.config.labelText = loc(look.label);
    o.config.hintText = loc(look.hint);
    o.config.focusNextOnSelect = look.focusNextOnSelect;
    auto* picker = new CustomSearchableDropdownMobile<QString>(std::move(o), parent);
    picker->setObjectName(QString::fromLatin1(look.objectName));
    return picker;
}

template <typename Side>
CustomSearchableDropdownMobile<QString>* DocumentEditorScreenMobile<Side>::makeWarehousePicker(QWidget* parent)
{
    m_warehouse = makePicker(Side::warehousePicker, parent, true);
    return m_warehouse;
}

template <typename Side>
CustomSearchableDropdownMobile<QString>* DocumentEditorScreenMobile<Side>::makeFirmPicker(QWidget* parent)
{
    m_firm = makePicker(Side::firmPicker, parent, false);
    return m_firm;
}

template <typename Side>
AdditionalChargesSectionMobile* DocumentEditorScreenMobile<Side>::makeChargesSection(QWidget* parent)
{
    // Calling this is what makes renderSections fill the charges; on a page that doesn't call it,
    // m_charges stays null and that step is skipped. The payments section works the same way.
    m_charges = new AdditionalChargesSectionMobile([this](std::vector<AdditionalChargeModel> charges) {
        if (!m_rendering)
            m_cubit->chargesChanged(std::move(charges));
    }, parent);
    return m_charges;
}

template <typename Side>
PaymentDetailsSectionMobile* DocumentEditorScreenMobile<Side>::makePaymentsSection(const QString& logTag, QWidget* parent)
{
    m_payments = new PaymentDetailsSectionMobile([this](QList<PaymentRow> rows) {
        if (!m_rendering)
            m_cubit->paymentRowsChanged(std::move(rows));
    }, logTag, parent);
    return m_payments;
}

template <typename Side>
QWidget* DocumentEditorScreenMobile<Side>::buildBottomBar()
{
    const PhoneEditorBarLook& look = Side::bar;
    const QString name = QString::fromLatin1(look.objectName);
    auto* bar = new QFrame(this);
    bar->setObjectName(name);
    // The selector names this one frame, so the background and top border don't spread to the
    // buttons inside it.
    bar->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border-top:1px solid %2;}").arg(name, AppColors::border.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(look.margin, look.margin - 4, look.margin, look.margin - 4);
    row->setSpacing(look.spacing);
    m_save = new QPushButton(loc(look.saveText), bar);
    m_save->setObjectName(QString::fromLatin1(look.saveName));
    m_save->setMinimumHeight(kTouch);
    m_save->setStyleSheet(painted(look.saveStyle));
    // saveClicked is virtual and is resolved at the click, so the side's version runs although the
    // connection is made here. The flag says whether a new document should follow the save.
    connect(m_save, &QPushButton::clicked, this, [this] { saveClicked(false); });
    // "&" would mark a shortcut letter.
    m_saveNew = new QPushButton(QString(loc(look.saveNewText)).replace(QLatin1Char('&'), QStringLiteral("&&")), bar);
    m_saveNew->setObjectName(QString::fromLatin1(look.saveNewName));
    m_saveNew->setMinimumHeight(kTouch);
    m_saveNew->setStyleSheet(painted(look.saveNewStyle));
    connect(m_saveNew, &QPushButton::clicked, this, [this] { saveClicked(true); });
    m_share = new QToolButton(bar);
    m_share->setObjectName(QString::fromLatin1(look.shareName));
    m_share->setText(QString::fromUtf8(look.shareGlyph));
    m_share->setToolTip(loc(look.shareTip));
    // Fixed gives a square of 48 by 48; otherwise the button may grow when its glyph needs more
    // room.
    if (look.shareFixedSize)
        m_share->setFixedSize(kTouch, kTouch);
    else
        m_share->setMinimumSize(kTouch, kTouch);
    m_share->setStyleSheet(painted(look.shareStyle));
    connect(m_share, &QToolButton::clicked, this, [this] { shareClicked(); });
    // The two save buttons share the spare width equally, and share keeps its own size.
    row->addWidget(m_save, 1);
    row->addWidget(m_saveNew, 1);
    row->addWidget(m_share);
    return bar;
}

template <typename Side>
void DocumentEditorScreenMobile<Side>::showTitle(const QString& title)
{
    // Climbs to the nearest enclosing page and stops there, even if that page has no inner bar.
    // Before the editor is placed in a page nothing is found and the title is dropped, so call
    // this after placing it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* page = qobject_cast<MobilePage*>(w)) {
            if (page->innerBar())
                page->innerBar()->setTitle(title);
            return;
        }
}

template <typename Side>
QString DocumentEditorScreenMobile<Side>::basicDetailsSummary() const
{
    const State& s = m_cubit->state();
    QStringList parts;
    // A number of only spaces counts as missing, and the prefix is then left out with it. With
    // prefix "INV", number " 12 " and warehouse "Main" the result is "INV 12  •  Main".
    const QString number = s.orderNo.trimmed();
    if (!number.isEmpty()) {
        const QString prefix = s.selectedPrefix.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0 ? QString() : s.selectedPrefix;
        parts << prefix + QLatin1Char(' ') + number;
    }
    if (s.selectedWarehouse)
        parts << s.selectedWarehouse->name;
    return parts.join(QStringLiteral("  •  "));
}

// Doesn't set m_rendering itself: the caller has to hold it during the call if the sections'
// setters are not to report back as edits.
template <typename Side>
void DocumentEditorScreenMobile<Side>::renderSections(const OrderItemTableState* grid)
{
    const State& s = m_cubit->state();
    if (m_charges) {
        std::vector<TaxGroupModel> groups;
        // Without a grid, or before it has tax groups, the charges get an empty list.
        if (grid && grid->taxGroups())
            groups = *grid->taxGroups();
        m_charges->setCharges(s.additionalCharges, groups, s.interState);
    }
    if (m_payments)
        m_payments->setRows(s.paymentRows, s.accounts, Side::cashDiscountHint(*m_cubit));
    syncText(m_terms, s.terms);
    syncText(m_referenceNotes, s.referenceNotes);
    renderSummary();
    // Such a side must have built the bar before its first render, since the three buttons are
    // used unchecked. They become usable again at the first render after saving ends.
    if (Side::barDisabledWhileSaving) {
        m_save->setEnabled(!s.saving);
        m_saveNew->setEnabled(!s.saving);
        m_share->setEnabled(!s.saving);
    }
}

template <typename Side>
void DocumentEditorScreenMobile<Side>::renderSummary()
{
    const State& s = m_cubit->state();
    // The side has to create m_summary before any render; unlike the charges and payments, it is
    // not optional.
    m_summary->setRows(documentSummaryRows(*m_cubit, s, Side::summaryLayout), s.roundOffEnabled);
}

template <typename Side>
void DocumentEditorScreenMobile<Side>::readyForNext(QLineEdit* barcodeField)
{
    m_scroll->verticalScrollBar()->setValue(0);
    // isVisible is also false when a parent is hidden, so a field in a collapsed section isn't
    // given the focus.
    if (barcodeField && barcodeField->isVisible())
        barcodeField->setFocus(Qt::OtherFocusReason);
}

template <typename Side>
void DocumentEditorScreenMobile<Side>::closePage(bool saved)
{
    if (Navigator* nav = Navigator::of(this); nav && nav->canPop())
        nav->pop(saved ? QVariant(true) : QVariant());
}

template <typename Side>
QCoro::Task<void> DocumentEditorScreenMobile<Side>::scanWithSheet()
{
    QPointer<DocumentEditorScreenMobile> self(this);
    auto task = BarcodeScanSheet::scan(this);
    const std::optional<QString> code = co_await task;
    // The page is checked first, because the submit below is one of its own methods. A sheet
    // closed without a code, or a code of only spaces, ends quietly.
    if (!self || !code || code->trimmed().isEmpty())
        co_return;
    auto submitting = submitScannedCode(code->trimmed());
    co_await submitting;
}

template <typename Side>
QCoro::Task<bool> DocumentEditorScreenMobile<Side>::onWillPop()
{
    // True lets the page close. On a side with leavesWhileSaving, a running save goes through
    // without the question even though the input still counts as unsaved.
    if ((Side::leavesWhileSaving && m_cubit->state().saving) || !m_cubit->hasUnsavedData())
        co_return true;
    QPointer<DocumentEditorScreenMobile> self(this);
    QCoro::Task<bool> asking = askToLeaveUnsavedInput(this);
    const bool leaving = co_await std::move(asking);
    // If the page was destroyed while the question was open, the answer is false, since there is
    // nothing left to close.
    co_return self && leaving;
}

template <typename Side>
QCoro::Task<void> DocumentEditorScreenMobile<Side>::addParty()
{
    // The hook is checked before use because it may not be set; the user then gets a message
    // instead of a form.
    if (!DocumentEditorHooks::addParty()) {
        CommonSnackbar::showError(loc(Side::addPartyUnavailable));
        co_return;
    }
    QPointer<DocumentEditorScreenMobile> self(this);
    // Reads the text typed in the party picker so the form can start from it. The side must have
    // created m_party by then.
    QCoro::Task<std::optional<PartyModel>> adding = DocumentEditorHooks::addParty()(this, Side::partyType, m_party->typedTextAtAddNew());
    const auto party = co_await std::move(adding);
    // No party means the form was left without adding one, and the current choice stays as it is.
    if (self && party)
        m_cubit->partyAdded(*party);
}

// The whole class is instantiated for each side, so every method here must compile for both.
template class DocumentEditorScreenMobile<SaleEditorMobileSide>;
template class DocumentEditorScreenMobile<PurchaseEditorMobileSide>;
