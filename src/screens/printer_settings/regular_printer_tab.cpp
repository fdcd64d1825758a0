/*
 * Edits how regular-printer PDFs of each document kind look, beside a sample of the chosen theme.
 * PdfTemplateCubit holds the template settings: widgets call its update methods, it emits changed,
 * and render writes the state back through fillPanel, building a kind's panel on first sight with
 * panelFor. Typed texts go a slower way: a debounce timer per panel calls checkForChanges, and
 * saveTemplateSettings reads the fields on Save. Text sizes, item table and dairy card items
 * belong to no single kind and are stored at once for all loaded kinds by saveEveryKind. Theme and
 * paper choices go to SessionManager instead.
 */
#include "screens/printer_settings/regular_printer_tab.h"

#include "cubit/pdf_template/pdf_template_cubit.h"
#include "cubit/printer_settings/printer_settings_data.h"
#include "generated/app_localizations.h"
#include "screens/printer_settings/item_table_customization_dialog.h"
#include "screens/printer_settings/milk_collection_items_dialog.h"
#include "screens/printer_settings/settings_widgets.h"
#include "screens/printer_settings/template_kinds.h"
#include "screens/printer_settings/theme_sample.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/empty_state_message.h"

#include <QBuffer>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

using namespace printer_settings;

// Answers false when no company is chosen or the category cannot be read, so a failure hides the
// dairy theme and the dairy card items instead of stopping the tab. The constructor asks once and
// keeps the answer in m_isDairyIndustry.
bool readDairyIndustry()
{
    try {
        const std::optional<QString> company = SessionManager::getCompanyId();
        if (!company || company->isEmpty())
            return false;
        return getIt().get<PrinterSettingsData>()->isDairyIndustry(*company);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Business category cannot be read: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Looks up the display names for the chips. No ids, no company or a failed read all give an empty
// list, which shows as no chips; the ids themselves stay with the caller.
QStringList itemNames(const QStringList& ids)
{
    if (ids.isEmpty())
        return {};
    try {
        const std::optional<QString> company = SessionManager::getCompanyId();
        if (!company || company->isEmpty())
            return {};
        QStringList names;
        for (const QString& n : getIt().get<PrinterSettingsData>()->itemNames(*company, std::vector<QString>(ids.begin(), ids.end())))
            names.push_back(n);
        return names;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Settings] Dairy card item names cannot be read: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

// A box with a title, a grey hint and one button at the right (item table, dairy-card items).
QWidget* configureBox(const QString& title, const QString& hint, QPushButton* button, QVBoxLayout** below = nullptr)
{
    auto* col = new QVBoxLayout;
    QFrame* box = tintedBox(QStringLiteral("configureBox"), QStringLiteral("#FAFBFD"), QStringLiteral("#E3E8F0"), col, QMargins(14, 12, 14, 12));
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* t = new QLabel(title);
    t->setFont(AppTheme::baseFont(15, QFont::DemiBold));
    auto* h = new QLabel(hint);
    h->setWordWrap(true);
    h->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:12px;"));
    texts->addWidget(t);
    texts->addWidget(h);
    row->addLayout(texts, 1);
    button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    button->setStyleSheet(QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;border-radius:6px;font-weight:600;padding:0 14px;}")
                              .arg(AppColors::primaryBlue.name()));
    row->addWidget(button, 0, Qt::AlignVCenter);
    col->addLayout(row);
    // below asks for extra room under the row. The new layout already sits inside the box when the
    // caller gets it, so it is deleted with the box; callers that pass nothing get the plain box.
    if (below) {
        *below = new QVBoxLayout;
        col->addLayout(*below);
    }
    return box;
}

} // namespace

RegularPrinterTab::RegularPrinterTab(std::function<void(const QString&)> onDefaultChoice, QWidget* parent)
    : QWidget(parent)
    , m_onDefaultChoice(std::move(onDefaultChoice))
{
    setObjectName(QStringLiteral("regularPrinterTab"));
    // The theme and the dairy answer must both be known before the theme list is built, since they
    // decide its entries and its preselection.
    m_pdfTheme = readPreference(&SessionManager::getRegularPdfTheme).value_or(QStringLiteral("theme1"));
    m_isDairyIndustry = readDairyIndustry();
    auto* row = bareLayout<QHBoxLayout>(this, 16);

    m_cubit = getIt().get<PdfTemplateCubit>();
    auto* leftScroll = new QScrollArea;
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    auto* left = settingsCard();
    leftScroll->setWidget(left);
    auto* lc = new QVBoxLayout(left);
    lc->setContentsMargins(20, 20, 20, 20);
    lc->setSpacing(14);
    lc->addWidget(titleLabel(loc("printingPdfTheme")));
    AppDropdown::Options to;
    to.label = loc("printingSelectPdfTheme");
    to.items = {{QStringLiteral("theme1"), loc("printTheme1")}, {QStringLiteral("theme2"), loc("printTheme2")}};
    if (m_isDairyIndustry)
        to.items.push_back({QStringLiteral("theme3"), loc("printTheme3")});
    // A stored dairy theme of a company that is no dairy shows no choice (its sample still shows).
    if (m_isDairyIndustry || m_pdfTheme != QLatin1String("theme3"))
        to.value = m_pdfTheme;
    // An invalid value means that no entry is chosen and changes nothing. A real one is stored at
    // once, without Save, and showSample draws from m_pdfTheme, which must therefore be set first.
    to.onChanged = [this](const QVariant& v) {
        if (!v.isValid())
            return;
        m_pdfTheme = v.toString();
        storePreference(&SessionManager::setRegularPdfTheme, m_pdfTheme, loc("printingPdfThemeChanged"));
        showSample();
    };
    m_theme = new AppDropdown(to);
    m_theme->setObjectName(QStringLiteral("regularPdfTheme"));
    lc->addWidget(m_theme);

    auto* sizes = new QHBoxLayout;
    // Builds one size dropdown without a preselected value; render fills it in from the cubit. The
    // entry value is the bare number as text and just the label gets the unit, so 9 is handed on
    // and 9 pt is shown.
    auto sizePicker = [](const QString& name, const QStringList& values, std::function<void(const QString&)> onPick) {
        AppDropdown::Options o;
        o.label = loc("printSelect");
        for (const QString& v : values)
            o.items.push_back({v, v + QStringLiteral(" pt")});
        o.onChanged = [onPick](const QVariant& v) {
            if (v.isValid())
                onPick(v.toString());
        };
        auto* d = new AppDropdown(o);
        d->setObjectName(name);
        return d;
    };
    // saveFontSizes takes the company name size first and the invoice text size second; each
    // picker passes nullopt for the size it does not set.
    m_invoiceSize = sizePicker(QStringLiteral("regularInvoiceTextSize"), {"7", "8", "9", "10", "11", "12"},
                               [this](const QString& v) { saveFontSizes(std::nullopt, v); });
    m_nameSize = sizePicker(QStringLiteral("regularCompanyNameSize"), {"10", "12", "14", "16", "18", "20"},
                            [this](const QString& v) { saveFontSizes(v, std::nullopt); });
    auto* invoiceBox = titledPicker(loc("printInvoiceTextSize"), m_invoiceSize, 200);
    auto* nameBox = titledPicker(loc("printCompanyNameSize"), m_nameSize, 200);
    sizes->addWidget(invoiceBox);
    sizes->addWidget(nameBox);
    sizes->addStretch();
    lc->addLayout(sizes);

    auto* split = new QHBoxLayout;
    auto* cardColumn = new QVBoxLayout;
    m_card = defaultPrinterCard(loc("printingSetRegularDefault"), QStringLiteral("regular"), m_onDefaultChoice);
    cardColumn->addWidget(m_card);
    AppDropdown::Options kinds;
    kinds.label = loc("printingSelectTemplate");
    // Must be the same kind that render falls back to while the cubit has none selected.
    kinds.value = QStringLiteral("purchase_order");
    for (const TemplateKindOption& k : templateKindOptions())
        kinds.items.push_back({k.id, k.label});
    // No panel is switched here: the choice goes to the cubit, and its changed signal brings
    // render, which swaps the panel.
    kinds.onChanged = [this](const QVariant& v) {
        if (v.isValid())
            m_cubit->selectRegularTemplate(v.toString());
    };
    m_template = new AppDropdown(kinds);
    m_template->setObjectName(QStringLiteral("regularTemplate"));
    cardColumn->addWidget(titleLabel(loc("printingTemplate")));
    cardColumn->addWidget(m_template);
    split->addLayout(cardColumn, 1);

    // The two paper pickers are tied straight to the SessionManager getter and setter they are
    // given, so their choices take no part in the cubit's change tracking or in a panel's Save.
    m_pageSize = preferencePicker(QStringLiteral("regularPaperSize"), loc("printingSelectPageSize"), &SessionManager::getRegularPaperSize,
                                  &SessionManager::setRegularPaperSize, QStringLiteral("a4"),
                                  {{QStringLiteral("a4"), QStringLiteral("A4 (210mm x 297mm)")}, {QStringLiteral("a5"), QStringLiteral("A5 (148mm x 210mm)")}},
                                  loc("printingPaperSizeChanged"));
    m_orientation = preferencePicker(QStringLiteral("regularOrientation"), loc("printingSelectOrientation"),
                                     &SessionManager::getRegularPaperOrientation, &SessionManager::setRegularPaperOrientation,
                                     QStringLiteral("portrait"),
                                     {{QStringLiteral("portrait"), loc("printPortrait")}, {QStringLiteral("landscape"), loc("printLandscape")}},
                                     loc("printingOrientationChanged"));
    auto* paper = new QVBoxLayout;
    paper->addWidget(titledPicker(loc("printingPageSize"), m_pageSize, 300));
    paper->addWidget(titledPicker(loc("printingOrientation"), m_orientation, 300));
    split->addLayout(paper);
    lc->addLayout(split);

    m_templateArea = new QStackedWidget;
    m_panels = new QStackedWidget;
    // m_panels becomes one page of m_templateArea, next to the pages for the other states; render
    // shows it as page 3.
    m_error = addTemplateStatePages(m_templateArea, new CircularProgressIndicator(nullptr, 32), m_panels);
    lc->addWidget(m_templateArea);
    lc->addStretch();
    row->addWidget(leftScroll, 1);

    auto* right = settingsCard();
    auto* stack = new QStackedLayout(right);
    // The document reads its data from m_sampleBytes while it is in use, so the buffer has to live
    // as long as the document; both belong to the tab.
    m_sampleDoc = new QPdfDocument(this);
    m_sampleBytes = new QBuffer(this);
    // Created as a child of right because showSample finds the stacked layout through the viewer's
    // parent.
    m_sample = new QPdfView(right);
    m_sample->setDocument(m_sampleDoc);
    m_sample->setPageMode(QPdfView::PageMode::MultiPage);
    m_sample->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_noSample = new QLabel;
    m_noSample->setAlignment(Qt::AlignCenter);
    m_noSample->setStyleSheet(QStringLiteral("color:#8F9BB3;"));
    stack->addWidget(m_sample);
    stack->addWidget(m_noSample);
    row->addWidget(right, 1);
    showSample();
    // The connection is made before loading so that no state change is missed. The direct render
    // at the end shows the current state even if loading emitted nothing.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    m_cubit->loadTemplateSettingsNow(true);
    render();
}

void RegularPrinterTab::render()
{
    // Null while the settings are loading or after an error; the page for those states is left to
    // showTemplateState, and the fields keep what they had.
    const auto* l = showTemplateState<PdfTemplateLoading, PdfTemplateError, PdfTemplateSettingsLoaded>(m_cubit->state(), m_templateArea, m_error);
    if (!l)
        return;
    m_invoiceSize->setValue(m_cubit->getInvoiceTextSize());
    m_nameSize->setValue(m_cubit->getCompanyNameSize());
    const QString kind = l->selectedTemplateId.value_or(QStringLiteral("purchase_order"));
    m_template->setValue(kind);
    // Panels are filled for every loaded kind, not just the visible one, so switching kinds only
    // changes the page, and text typed into the others stays.
    for (const auto& [id, record] : l->templateSettings)
        fillPanel(panelFor(id), id, record, l->hasChanges.value(id));
    // find is used here, not panelFor, so a selected kind without a loaded record gets no empty
    // panel; page 0 shows instead.
    auto it = m_kindPanels.find(kind);
    if (it != m_kindPanels.end()) {
        m_panels->setCurrentWidget(it->second.widget);
        m_templateArea->setCurrentIndex(3);
    } else {
        m_templateArea->setCurrentIndex(0);
    }
}

void RegularPrinterTab::fillPanel(KindPanel& p, const QString& kindId, const PdfTemplateSettingsData& record, bool changed)
{
    // The keys must equal those given to the check boxes, because a key with no box is skipped
    // silently. The skip is needed: panelFor adds showAdvancePaymentNote, for one, to the
    // quotation panel only.
    const std::pair<const char*, bool> flags[] = {
        {"showCompanyLogo", record.showCompanyLogo},           {"showCompanyAddress", record.showCompanyAddress},
        {"showContactInfo", record.showContactInfo},           {"showBusinessName", record.showBusinessName},
        {"showEmailAddress", record.showEmailAddress},         {"showTermsConditions", record.showTermsConditions},
        {"showReferenceNotes", record.showReferenceNotes},     {"showAdvancePaymentNote", record.showAdvancePaymentNote},
        {"showSignatureSection", record.showSignatureSection}, {"showBankQRCode", record.showBankQRCode},
        {"showPreviousBalance", record.showPreviousBalance},   {"showSpecialCashDiscount", record.showSpecialCashDiscount}};
    // setChecked does not emit clicked, the signal the boxes are wired to, so writing the state
    // back cannot loop into the cubit.
    for (const auto& [key, on] : flags)
        if (auto it = p.boxes.find(QString::fromLatin1(key)); it != p.boxes.end())
            it->second->setChecked(on);
    if (!p.filled) {
        // Texts come from the first loaded state only; later states never replace typing.
        const std::pair<const char*, QString> texts[] = {{"terms", record.termsAndConditions},
                                                         {"refNotes", record.referenceNotes},
                                                         {"advPayNote", record.advancePaymentNote},
                                                         {"cashDiscount", record.specialCashDiscountValue}};
        for (const auto& [key, text] : texts)
            if (auto it = p.texts.find(QString::fromLatin1(key)); it != p.texts.end()) {
                // Without the blocker setText would emit textChanged and start the debounce timer
                // as if the user had typed.
                const QSignalBlocker b(it->second);
                it->second->setText(text);
            }
        p.filled = true;
    }
    // Indexed directly since every panel has these two fields; for a missing key operator[] would
    // insert a null pointer and the call would crash. advPayNote exists for quotations only and is
    // looked up with find.
    p.texts[QStringLiteral("terms")]->setVisible(record.showTermsConditions);
    p.texts[QStringLiteral("refNotes")]->setVisible(record.showReferenceNotes);
    if (auto it = p.texts.find(QStringLiteral("advPayNote")); it != p.texts.end())
        it->second->setVisible(record.showAdvancePaymentNote);
    // Set on the sale bill panel only, together with cashType and the cashDiscount field, so one
    // test covers all three.
    if (p.cashBlock) {
        p.cashBlock->setVisible(record.showSpecialCashDiscount);
        p.cashType->setValue(record.specialCashDiscountType);
        p.texts[QStringLiteral("cashDiscount")]->setLabel(record.specialCashDiscountType == QLatin1String("percentage")
                                                               ? loc("printDiscountPercent")
                                                               : loc("printDiscountAmount"));
    }
    // m_milkChips stays null for a company that is no dairy, since the box holding the chips is
    // then not built.
    if (kindId == QLatin1String("sale_bill") && m_milkChips)
        showMilkItems(record.milkCollectionItems);
    p.save->setEnabled(changed);
}

void RegularPrinterTab::showMilkItems(const QStringList& itemIds)
{
    // render runs on every state change, so without this test each ticked box would read the names
    // again and rebuild the chips. m_milkItemIds is an optional that starts unset, which differs
    // even from an empty list, so the first call always goes through.
    if (m_milkItemIds && *m_milkItemIds == itemIds)
        return;
    m_milkItemIds = itemIds;
    m_milkItemNames = itemNames(itemIds);
    // Deleting a layout item leaves its widget alive, so the chip is deleted first, while the item
    // can still name it.
    while (QLayoutItem* item = m_milkChips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int i = 0;
    for (const QString& name : m_milkItemNames) {
        auto* chip = new QLabel(name);
        chip->setObjectName(QStringLiteral("milkItemChip"));
        chip->setStyleSheet(QStringLiteral("#milkItemChip{background:#EEF3FD;color:%1;border-radius:12px;padding:4px 12px;}")
                                .arg(AppColors::primaryBlue.name()));
        // Four chips to a row: the fifth has i = 4 and goes to row 1, column 0.
        m_milkChips->addWidget(chip, i / 4, i % 4, Qt::AlignLeft);
        ++i;
    }
}

// Hands the cubit the texts as they stand in the fields, typed but perhaps not yet saved. It is
// reached from the panel's debounce timer and directly from a click on a box; a kind without a
// panel is ignored.
void RegularPrinterTab::checkForChanges(const QString& kindId)
{
    auto found = m_kindPanels.find(kindId);
    if (found == m_kindPanels.end())
        return;
    auto& texts = found->second.texts;
    // Tells a field the panel does not have (nullopt) from one that is empty. A purchase order has
    // no advance payment note, so the cubit gets nullopt for it, while an emptied note on a
    // quotation arrives as an empty string.
    const auto textOf = [&texts](const char* key) -> std::optional<QString> {
        auto it = texts.find(QString::fromLatin1(key));
        return it == texts.end() ? std::nullopt : std::optional<QString>(it->second->text());
    };
    m_cubit->checkForChanges(kindId, textOf("terms").value_or(QString()), textOf("advPayNote"), textOf("refNotes"));
}

// kindId picks the record whose columns the dialog starts from. The result is not tied to that
// kind: it is set without a kind and stored for all of them.
QWidget* RegularPrinterTab::itemTableBox(const QString& kindId)
{
    auto* customize = new QPushButton(loc("printCustomize"));
    customize->setObjectName(QStringLiteral("regularItemTable_") + kindId);
    connect(customize, &QPushButton::clicked, this, [this, kindId] { openItemTableCustomization(kindId); });
    return configureBox(loc("printItemTableCustomization"), loc("printItemTableHint"),
                        customize);
}

// Sets m_milkChips, the one layout that showMilkItems fills, so a second box would take the chips
// away from the first. panelFor builds it for the sale bill only.
QWidget* RegularPrinterTab::milkItemsBox()
{
    auto* configure = new QPushButton(loc("printConfigure"));
    configure->setObjectName(QStringLiteral("regularMilkItems"));
    connect(configure, &QPushButton::clicked, this, [this] { openMilkCollectionItemsDialog(); });
    QVBoxLayout* below = nullptr;
    QWidget* box = configureBox(loc("printDefaultItems"), loc("printDefaultItemsHint"),
                                configure, &below);
    m_milkChips = new QGridLayout;
    m_milkChips->setHorizontalSpacing(8);
    m_milkChips->setVerticalSpacing(8);
    m_milkChips->setAlignment(Qt::AlignLeft);
    below->addLayout(m_milkChips);
    return box;
}

// Returns the panel of a kind, building it on the first call. A new panel holds no values yet:
// render passes it on to fillPanel, which sets the boxes and, once, the texts.
RegularPrinterTab::KindPanel& RegularPrinterTab::panelFor(const QString& kindId)
{
    auto found = m_kindPanels.find(kindId);
    if (found != m_kindPanels.end())
        return found->second;
    KindPanel& p = m_kindPanels[kindId];
    QVBoxLayout* col = p.start(QStringLiteral("regularPanel_") + kindId);
    // Made before the text fields, which are handed this timer. The callback captures the id, not
    // the panel, and checkForChanges looks the panel up again.
    p.timer = debounceTimer(this, [this, kindId] { checkForChanges(kindId); });
    // box and text hold p by reference and serve while the panel is being built; the handlers that
    // stay connected capture kindId and key by value.
    auto box = [this, &p, kindId](QVBoxLayout* rows, const QString& label, const QString& key) {
        QCheckBox* b = settingCheckBox(label, QStringLiteral("regular_%1_%2").arg(kindId, key));
        // clicked answers the user alone, unlike toggled, which would also fire for setChecked in
        // fillPanel. The new flag must reach the cubit before checkForChanges runs.
        connect(b, &QCheckBox::clicked, this, [this, kindId, key](bool on) {
            m_cubit->updateTemplateSettingValue(kindId, key, on);
            checkForChanges(kindId);
        });
        rows->addWidget(b);
        p.boxes[key] = b;
    };
    auto text = [&p, kindId](QVBoxLayout* rows, const QString& label, const QString& key, int lines) {
        p.texts[key] = settingTextField(label, QStringLiteral("regular_%1_%2").arg(kindId, key), lines, p.timer);
        rows->addWidget(p.texts[key]);
    };
    col->addWidget(itemTableBox(kindId));
    col->addWidget(templateHeaderSection(box));
    auto* party = new SettingSection(QString(), loc("printingPartySettings"));
    box(party->rows(), loc("printingShowBusinessName"), QStringLiteral("showBusinessName"));
    box(party->rows(), loc("printingShowEmail"), QStringLiteral("showEmailAddress"));
    col->addWidget(party);
    if (kindId == QLatin1String("sale_bill") && m_isDairyIndustry)
        col->addWidget(milkItemsBox());
    auto* footer = new SettingSection(QString(), loc("printingFooterSettings"));
    box(footer->rows(), loc("printingShowTerms"), QStringLiteral("showTermsConditions"));
    text(footer->rows(), loc("printingTermsAndConditions"), QStringLiteral("terms"), 4);
    box(footer->rows(), loc("printShowReferenceNotes"), QStringLiteral("showReferenceNotes"));
    text(footer->rows(), loc("referenceNotes"), QStringLiteral("refNotes"), 2);
    if (kindId == QLatin1String("quotation")) {
        box(footer->rows(), loc("printShowAdvanceNote"), QStringLiteral("showAdvancePaymentNote"));
        text(footer->rows(), loc("advancePaymentNote"), QStringLiteral("advPayNote"), 2);
    }
    box(footer->rows(), loc("printingShowSignature"), QStringLiteral("showSignatureSection"));
    // The discount block exists for the sale bill only; for other kinds cashBlock and cashTimer
    // must stay null, which is what fillPanel and saveTemplateSettings test for.
    if (kindId == QLatin1String("sale_bill")) {
        addSaleBillBalanceBoxes(footer->rows(), box);
        box(footer->rows(), loc("printSpecialCashDiscount"), QStringLiteral("showSpecialCashDiscount"));
        p.cashBlock = new QWidget;
        auto* cash = new QHBoxLayout(p.cashBlock);
        // The left margin indents the block under the check box that shows and hides it.
        cash->setContentsMargins(28, 0, 0, 0);
        cash->setSpacing(12);
        AppDropdown::Options type;
        type.label = loc("printDiscountType");
        type.items = {{QStringLiteral("fixed"), loc("printFixedAmount")}, {QStringLiteral("percentage"), loc("printPercentage")}};
        type.onChanged = [this, kindId](const QVariant& v) {
            if (v.isValid())
                m_cubit->updateSpecialCashDiscountType(kindId, v.toString());
        };
        p.cashType = new AppDropdown(type);
        p.cashType->setObjectName(QStringLiteral("regularCashDiscountType_") + kindId);
        cash->addWidget(p.cashType, 1, Qt::AlignTop);
        // The amount has a timer of its own because it goes to the cubit by a separate call, not
        // with the texts that checkForChanges passes.
        p.cashTimer = debounceTimer(this, [this, kindId] {
            m_cubit->updateSpecialCashDiscountValue(kindId, m_kindPanels[kindId].texts[QStringLiteral("cashDiscount")]->text());
        });
        CommonTextField::Options value;
        value.keyboardType = CommonTextField::KeyboardType::decimal;
        value.inputFormatters = {CommonTextField::decimal(2)};
        auto* amount = new CommonTextField(loc("printDiscountAmount"), value);
        amount->setObjectName(QStringLiteral("regularCashDiscountValue_") + kindId);
        // The overload without arguments restarts the timer with its set interval, so a quick run
        // of keystrokes leads to one update after the last of them.
        connect(amount, &CommonTextField::textChanged, p.cashTimer, qOverload<>(&QTimer::start));
        // Kept among the texts so that fillPanel sets its first value together with the others and
        // can change its label between percent and amount.
        p.texts[QStringLiteral("cashDiscount")] = amount;
        cash->addWidget(amount, 1, Qt::AlignTop);
        footer->rows()->addWidget(p.cashBlock);
    }
    col->addWidget(footer);
    p.save = saveSettingsButton(QStringLiteral("regularSave_") + kindId, col);
    connect(p.save, &QPushButton::clicked, this, [this, kindId] { saveTemplateSettings(kindId); });
    // Kinds with fewer rows keep their rows together when the panel stack is taller.
    col->addStretch();
    // render selects this widget in m_panels right after filling the panels, so it has to be added
    // before the panel is returned.
    m_panels->addWidget(p.widget);
    return p;
}

// Stores one kind with the texts now in its fields. kindId is taken by value because the coroutine
// goes on after the click handler has returned, and a reference could dangle by then.
QCoro::Task<void> RegularPrinterTab::saveTemplateSettings(QString kindId)
{
    auto it = m_kindPanels.find(kindId);
    if (it == m_kindPanels.end())
        co_return;
    // The pending check is dropped, since the texts it would have looked at are read and saved
    // right here.
    it->second.timer->stop();
    auto& texts = it->second.texts;
    const QString terms = texts[QStringLiteral("terms")]->text();
    const QString notes = texts[QStringLiteral("refNotes")]->text();
    const std::optional<QString> adv = texts.count(QStringLiteral("advPayNote")) ? std::optional<QString>(texts[QStringLiteral("advPayNote")]->text())
                                                                                 : std::nullopt;
    // A discount typed just before the click may still be waiting for its timer. It is handed over
    // now, ahead of the save, or the earlier amount would be stored. With the timer idle there is
    // nothing left to hand over.
    if (it->second.cashTimer && it->second.cashTimer->isActive()) {
        it->second.cashTimer->stop();
        m_cubit->updateSpecialCashDiscountValue(kindId, texts[QStringLiteral("cashDiscount")]->text());
    }
    // The tab can be destroyed during the await. self tells whether it was, and the local copy of
    // m_cubit lets the state be tested afterwards without touching the tab.
    QPointer<RegularPrinterTab> self(this);
    auto cubit = m_cubit;
    QCoro::Task<void> saving = cubit->saveTemplateSettingsToStorage(kindId, terms, notes, adv);
    co_await std::move(saving);
    // A save counts as done when the cubit is in its loaded state afterwards; in any other state
    // no message appears here, and render shows that state while the tab lives.
    if (self && std::holds_alternative<PdfTemplateSettingsLoaded>(cubit->state()))
        CommonSnackbar::showSuccess(loc("printingTemplateSaved"));
}

// Saves the loaded kinds one after another and tells whether each save ended in the loaded state;
// it is false at once if nothing is loaded. It passes no texts, so the fields are not read here.
// After the first await it works on locals only, so it can run to its end when the tab is gone.
QCoro::Task<bool> RegularPrinterTab::saveEveryKind()
{
    auto cubit = m_cubit;
    const auto* l = std::get_if<PdfTemplateSettingsLoaded>(&cubit->state());
    if (!l)
        co_return false;
    // The ids are copied because a save may replace the cubit's state, and l would then point into
    // the old one.
    std::vector<QString> ids;
    for (const auto& e : l->templateSettings)
        ids.push_back(e.first);
    bool all = true;
    for (const QString& id : ids) {
        QCoro::Task<void> saving = cubit->saveTemplateSettingsToStorage(id);
        co_await std::move(saving);
        // One failure does not stop the loop: if the second of three kinds fails, all goes true,
        // false, false, yet the third is still tried.
        all = all && std::holds_alternative<PdfTemplateSettingsLoaded>(cubit->state());
    }
    co_return all;
}

QCoro::Task<void> RegularPrinterTab::saveFontSizes(std::optional<QString> companyNameSize, std::optional<QString> invoiceTextSize)
{
    QPointer<RegularPrinterTab> self(this);
    // The cubit takes the new size first, so that saveEveryKind stores it with each kind. From the
    // pickers just one of the two sizes is set, and the same one later chooses the message.
    m_cubit->updateTextSizes(companyNameSize, invoiceTextSize);
    QCoro::Task<bool> saving = saveEveryKind();
    co_await std::move(saving);
    // saveEveryKind may outlast the tab; nothing is announced for a tab that is gone.
    if (!self)
        co_return;
    if (invoiceTextSize)
        CommonSnackbar::showSuccess(locFormat("printTextSizeChanged", {*invoiceTextSize}));
    else if (companyNameSize)
        CommonSnackbar::showSuccess(locFormat("printNameSizeChanged", {*companyNameSize}));
}

QCoro::Task<void> RegularPrinterTab::openItemTableCustomization(QString kindId)
{
    QPointer<RegularPrinterTab> self(this);
    const std::optional<PdfTemplateSettingsData> record = m_cubit->settingsFor(kindId);
    // A kind with no record, or one whose record carries no table config, starts from the default
    // columns.
    const ItemTableConfig config = record && record->itemTableConfig ? *record->itemTableConfig : ItemTableConfig::defaultConfig();
    QCoro::Task<QVariant> shown = showRightSideModal([config] { return new ItemTableCustomizationDialog(config); }, this, 1.0);
    const QVariant result = co_await std::move(shown);
    // An invalid result means that the panel was closed without one. canConvert keeps a value of
    // another type out, which value() would turn into a default-constructed config and so
    // overwrite the stored columns.
    if (!self || !result.isValid() || !result.canConvert<ItemTableConfig>())
        co_return;
    m_cubit->updateItemTableConfig(result.value<ItemTableConfig>());
    QCoro::Task<bool> saving = saveEveryKind();
    const bool stored = co_await std::move(saving);
    if (self && stored)
        CommonSnackbar::showSuccess(loc("printItemTableSaved"));
}

QCoro::Task<void> RegularPrinterTab::openMilkCollectionItemsDialog()
{
    QPointer<RegularPrinterTab> self(this);
    auto cubit = m_cubit;
    // The dialog waits for this load because the ids it shows as ticked come from the loaded
    // records.
    QCoro::Task<void> loading = cubit->loadTemplateSettings(false);
    co_await std::move(loading);
    const auto* l = std::get_if<PdfTemplateSettingsLoaded>(&cubit->state());
    // The test for an empty collection guards first() below; self is tested as well because the
    // tab may have gone during the load.
    if (!self || !l || l->templateSettings.empty())
        co_return;
    // The item list is set without a kind and stored for all of them, so the first record stands
    // for the rest. It is copied now because l may not survive the next await.
    const QStringList ids = l->templateSettings.first()->milkCollectionItems;
    QCoro::Task<QVariant> shown = showRightSideModal([ids] { return new MilkCollectionItemsDialog(ids); }, this, 0.85);
    const QVariant result = co_await std::move(shown);
    // An empty list is still a valid result and clears the choice; only an invalid variant, from
    // closing without Save, leaves the items as they are.
    if (!self || !result.isValid())
        co_return;
    cubit->updateMilkCollectionItems(result.toStringList());
    QCoro::Task<bool> saving = saveEveryKind();
    const bool stored = co_await std::move(saving);
    if (self && stored)
        CommonSnackbar::showSuccess(loc("printMilkItemsSaved"));
}

void RegularPrinterTab::setDefaultChoice(const QString& choice)
{
    m_card->setChosenValue(choice);
}

void RegularPrinterTab::showSample()
{
    // The cast relies on the constructor, which gives the viewer's parent a QStackedLayout;
    // another layout there would make it undefined behaviour.
    auto* stack = static_cast<QStackedLayout*>(m_sample->parentWidget()->layout());
    const QByteArray bytes = m_pdfTheme.isEmpty() ? QByteArray() : themeSamplePdf(m_pdfTheme);
    if (!bytes.isEmpty()) {
        // The order matters: the document lets go of the buffer first, the buffer is closed
        // because QBuffer refuses setData while open, and it is opened again before the document
        // loads from it.
        m_sampleDoc->close();
        m_sampleBytes->close();
        m_sampleBytes->setData(bytes);
        m_sampleBytes->open(QIODevice::ReadOnly);
        m_sampleDoc->load(m_sampleBytes);
        if (m_sampleDoc->status() != QPdfDocument::Status::Error) {
            stack->setCurrentWidget(m_sample);
            return;
        }
    }
    // Reached when there is no theme, no sample for it, or a sample that fails to load; the pane
    // then shows the bare theme id, such as theme3, in place of the pages.
    m_noSample->setText(m_pdfTheme);
    stack->setCurrentWidget(m_noSample);
}
