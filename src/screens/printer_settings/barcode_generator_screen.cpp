/*
 * Builds the label form, the live preview and the table of lines in one constructor, then keeps
 * them in step with two cubits. Field callbacks write the choices into member strings, and "Add"
 * hands the selected item with its texts and count to the generator cubit. The table is drawn from
 * the cubit's state: a change there runs render(), which also locks the printer, width and size
 * dropdowns while lines exist. Item search goes through the item cubit, whose changes refill the
 * picker. Generating pushes printer type and label size to the cubit, then opens the sheet preview
 * with a copy of its lines.
 */
#include "screens/printer_settings/barcode_generator_screen.h"

#include "cubit/item/item_cubit.h"
#include "cubit/printer_settings/barcode_generator_cubit.h"
#include "cubit/printer_settings/printer_settings_data.h"
#include "generated/app_localizations.h"
#include "models/company_model.h"
#include "models/item_model.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "screens/printer_settings/barcode_preview_dialog.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/narrow_layout_switch.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/styled_frame.h"
#include "widgets/empty_state_message.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

using ItemPicker = CustomSearchableDropdownDesktop<QString>;

// Serves both as the dropdown's item value and as the default printer type, so the two must stay
// equal for the default to show as selected. The user sees the translated text instead.
const QString labelPrinter = QStringLiteral("Label Printer");

// Gives a copy of the rows, so callers may keep them while the cubit moves on. Without a cubit, or
// in a state other than PaginatedItemsLoaded, the list is empty, and lookups by id then find
// nothing.
std::vector<ItemWithRelational> loadedItems(const std::shared_ptr<ItemCubit>& cubit)
{
    if (!cubit)
        return {};
    if (const auto* l = std::get_if<PaginatedItemsLoaded>(&cubit->state()))
        return l->rows;
    return {};
}

// The label has no parent here; the layout it is added to gives it one. The font is two steps
// larger than the size asked for, so centred(14, true) uses 16.
QLabel* centred(int size, bool bold = false)
{
    auto* l = new QLabel;
    l->setAlignment(Qt::AlignCenter);
    l->setFont(AppTheme::baseFont(size + 2, bold ? QFont::DemiBold : QFont::Normal));
    l->setWordWrap(true);
    return l;
}

} // namespace

BarcodeGeneratorScreen::BarcodeGeneratorScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barcodeGeneratorScreen"));
    // A registered cubit is shared with the rest of the process, so lines may already be in it
    // when the screen opens. Otherwise the screen makes its own, and m_cubit is never null after
    // this.
    m_cubit = getIt().isRegistered<BarcodeGeneratorCubit>() ? getIt().get<BarcodeGeneratorCubit>()
                                                            : std::make_shared<BarcodeGeneratorCubit>();
    // Without a registered item cubit the pointer stays null, which is why its uses test it first.
    // The picker then has no items.
    if (getIt().isRegistered<ItemCubit>())
        m_itemCubit = getIt().get<ItemCubit>();
    loggerDavuveZaz().debug(QStringLiteral("[BarcodeGenerator] BarcodeGeneratorScreenDesktop initState"));

    auto* col = bareLayout<QVBoxLayout>(this, 0);
    auto* topBar = new QWidget;
    topBar->setObjectName(QStringLiteral("barcodeTopBar"));
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(12, 8, 12, 8);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("barcodeBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 22, AppColors::textDark));
    back->setToolTip(loc("back"));
    back->setAutoRaise(true);
    bar->addWidget(back);
    bar->addStretch();
    col->addWidget(topBar);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    col->addWidget(rule);
    // A phone shows the screen in an inner page whose bar already goes back.
    if (LayoutMode::instance().isPhone()) {
        topBar->hide();
        rule->hide();
    }

    // The page scrolls when the window is shorter than it (a phone, where the fields stand
    // under the preview); a desktop window holds it whole, the table taking the rest.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("barcodeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* bodyHost = new QWidget;
    auto* body = new QVBoxLayout(bodyHost);
    body->setContentsMargins(20, 16, 20, 16);
    body->setSpacing(14);
    scroll->setWidget(bodyHost);
    col->addWidget(scroll, 1);

    // The direction is not final: placeFields turns this layout to top-to-bottom in a narrow
    // window.
    auto* form = new QBoxLayout(QBoxLayout::LeftToRight);
    form->setSpacing(20);
    auto* preview = styledFrame(nullptr, QStringLiteral("labelPreviewPanel"),
                                QStringLiteral("#labelPreviewPanel{background:#F5F8FF;border:1px solid #E3E8F0;border-radius:8px;}"));
    auto* pc = new QVBoxLayout(preview);
    pc->addStretch();
    m_previewHeader = centred(14, true);
    m_previewBars = new BarcodeSymbolWidget(QStringLiteral("123456789012"));
    m_previewBars->setFixedSize(200, 40);
    m_previewCode = centred(10);
    m_previewLine1 = centred(12);
    m_previewLine2 = centred(12);
    pc->addWidget(m_previewHeader);
    pc->addWidget(m_previewBars, 0, Qt::AlignHCenter);
    pc->addWidget(m_previewCode);
    pc->addWidget(m_previewLine1);
    pc->addWidget(m_previewLine2);
    pc->addStretch();
    form->addWidget(preview, 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    AppDropdown::Options po;
    po.label = loc("printingSelectPrinter");
    po.items = {{labelPrinter, loc("printLabelPrinter")}};
    po.onChanged = [this](const QVariant& v) {
        if (v.isValid())
            m_printerType = v.toString();
    };
    m_printer = new AppDropdown(po);
    m_printer->setObjectName(QStringLiteral("barcodePrinterType"));
    AppDropdown::Options so;
    so.label = loc("printingPaperSize");
    so.items = {{QStringLiteral("2inch"), loc("printPaper2Inch")}, {QStringLiteral("3inch"), loc("printPaper3Inch")}};
    so.value = m_paperSize;
    so.onChanged = [this](const QVariant& v) {
        // Picking the width already in force does nothing, so the chosen label size is not thrown
        // away.
        if (!v.isValid() || v.toString() == m_paperSize)
            return;
        m_paperSize = v.toString();
        // Sizes belong to one paper width. Clearing the old name lets initializeDefaults() take
        // the first size of the new width; a kept name would not be found in the new list.
        m_labelSize.clear();
        try {
            // Saved before initializeDefaults() runs, because that method reads the width back
            // from the session. If saving "3inch" throws while "2inch" is still stored, the error
            // is shown and the form returns to "2inch".
            SessionManager::setLablePaperSize(m_paperSize);
        } catch (const std::exception& e) {
            CommonSnackbar::showError(QString::fromUtf8(e.what()), true);
        }
        initializeDefaults();
    };
    m_paper = new AppDropdown(so);
    m_paper->setObjectName(QStringLiteral("barcodePaperSize"));
    AppDropdown::Options lo;
    lo.label = loc("printingSelectSize");
    lo.onChanged = [this](const QVariant& v) {
        if (!v.isValid())
            return;
        m_labelSize = v.toString();
        m_cubit->updatePaperSize(m_labelSize);
    };
    m_size = new AppDropdown(lo);
    m_size->setObjectName(QStringLiteral("barcodeLabelSize"));
    m_add = new CustomButton(loc("printingAddForBarcodes"), [this] { addItemToBarcode(); }, nullptr, 44);
    m_add->setObjectName(QStringLiteral("barcodeAdd"));
    m_add->setFixedWidth(170);

    ItemPicker::Options io;
    // The picker holds ids, and this turns them into names from the rows loaded at the moment. An
    // id outside those rows is shown as it is.
    io.itemLabel = [this](const QString& id) {
        for (const ItemWithRelational& i : loadedItems(m_itemCubit))
            if (i.item.id == id)
                return i.item.name;
        return id;
    };
    // Looks up the whole record for the id. A cleared picker, or an id no longer among the loaded
    // rows, leaves chosen empty, and selectItem() then drops the selection.
    io.onChanged = [this](std::optional<QString> id) {
        std::optional<ItemWithRelational> chosen;
        if (id) {
            for (const ItemWithRelational& i : loadedItems(m_itemCubit))
                if (i.item.id == *id)
                    chosen = i;
        }
        selectItem(chosen);
    };
    io.config.labelText = loc("printingItemName");
    io.config.hintText = loc("printingSearchItems");
    // Matching is left to the item cubit: typed text starts a new load, the cubit's change signal
    // runs refreshItemChoices(), and the picker gets the rows found.
    io.config.filterLocally = false;
    io.config.onSearchChanged = [this](const QString& text) {
        if (m_itemCubit)
            m_itemCubit->loadInitialItems(text);
    };
    auto* picker = new ItemPicker(io);
    picker->setObjectName(QStringLiteral("barcodeItemPicker"));
    // Kept under the base type the header declares. Other methods cast it back to ItemPicker with
    // static_cast, so the object stored here must be of exactly that type.
    m_itemPicker = picker;

    CommonTextField::Options co;
    co.initialValue = QStringLiteral("1");
    co.keyboardType = CommonTextField::KeyboardType::number;
    co.maxLines = 1;
    m_count = new CommonTextField(loc("printingNoOfLabels"), co);
    m_count->setObjectName(QStringLiteral("barcodeCount"));
    CommonTextField::Options one;
    one.maxLines = 1;
    m_header = new CommonTextField(loc("printingHeader"), one);
    m_header->setObjectName(QStringLiteral("barcodeHeader"));
    m_line1 = new CommonTextField(loc("printingLine1"), one);
    m_line1->setObjectName(QStringLiteral("barcodeLine1"));
    m_line2 = new CommonTextField(loc("printingLine2"), one);
    m_line2->setObjectName(QStringLiteral("barcodeLine2"));
    // The count field is left out because the preview shows a single label, whatever the number of
    // copies.
    for (CommonTextField* f : {m_header, m_line1, m_line2})
        connect(f, &CommonTextField::textChanged, this, [this] { refreshPreview(); });

    // Four columns beside the preview on a desktop; in a phone-wide window the preview goes on
    // top and the fields under it, two to a row, so that "Add" stays inside the window.
    const auto placeFields = [this, grid, picker, form](bool narrow) {
        // The fields leave their old cells before they are placed again. On the first call none of
        // them is in the grid yet, and removing them has no effect.
        for (QWidget* w : std::initializer_list<QWidget*>{m_printer, m_paper, m_size, m_add, picker, m_count, m_header, m_line1, m_line2})
            grid->removeWidget(w);
        if (narrow) {
            grid->addWidget(m_printer, 0, 0, 1, 2);
            grid->addWidget(m_paper, 1, 0);
            grid->addWidget(m_size, 1, 1);
            grid->addWidget(picker, 2, 0, 1, 2);
            grid->addWidget(m_count, 3, 0);
            grid->addWidget(m_header, 3, 1);
            grid->addWidget(m_line1, 4, 0);
            grid->addWidget(m_line2, 4, 1);
            grid->addWidget(m_add, 5, 0, 1, 2, Qt::AlignRight | Qt::AlignBottom);
            // Column stretch outlives the widgets in the column. After the wide layout, columns 2
            // and 3 must go back to 0, or they would stay as empty space beside the two narrow
            // columns.
            for (int c = 0; c < 4; ++c)
                grid->setColumnStretch(c, c < 2 ? 1 : 0);
        } else {
            grid->addWidget(m_printer, 0, 0, 1, 2);
            grid->addWidget(m_paper, 0, 2, 1, 2);
            grid->addWidget(m_size, 1, 0, 1, 2);
            grid->addWidget(m_add, 1, 2, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
            grid->addWidget(picker, 2, 0, 1, 2);
            grid->addWidget(m_count, 2, 2);
            grid->addWidget(m_header, 2, 3);
            grid->addWidget(m_line1, 3, 0, 1, 2);
            grid->addWidget(m_line2, 3, 2, 1, 2);
            for (int c = 0; c < 4; ++c)
                grid->setColumnStretch(c, 1);
        }
        form->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        form->setSpacing(narrow ? 12 : 20);
    };
    placeFields(false);
    auto* right = new QWidget;
    right->setLayout(grid);
    form->addWidget(right, 2);
    body->addLayout(form);
    new NarrowLayoutSwitch(this, [placeFields, body](bool narrow) {
        body->setContentsMargins(narrow ? 12 : 20, 16, narrow ? 12 : 20, 16);
        placeFields(narrow);
    });

    // render() picks pages by number: 0 is the message for an empty list, 1 is the table. The
    // order of the two addWidget calls must match that.
    m_listArea = new QStackedWidget;
    m_listArea->addWidget(new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::info, 40, AppColors::textGrey), loc("printingNoBarcodeItems")));
    m_table = new QTableWidget(0, 6);
    m_table->setObjectName(QStringLiteral("barcodeTable"));
    m_table->setHorizontalHeaderLabels({loc("printingItemName"), loc("printingNoOfLabels"), loc("printingHeader"), loc("printingLine1"),
                                        loc("printingLine2"), QString()});
    // Stretch is set for the whole header first, and column 5 then gets its own fixed mode. In the
    // opposite order the general call would overwrite it and the 50 pixel width would be lost.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Fixed);
    m_table->setColumnWidth(5, 50);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(50);
    // This stops editing of the text cells. The copies column stays editable because render() puts
    // a real line edit into it.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listArea->addWidget(m_table);
    body->addWidget(m_listArea, 1);
    auto* generateRow = new QHBoxLayout;
    generateRow->addStretch();
    auto* generate = new CustomButton(loc("printingGenerateBarcodes"), [this] { generateBarcodes(); }, nullptr, 44, AppColors::successGreen);
    generate->setObjectName(QStringLiteral("barcodeGenerate"));
    generate->setFixedWidth(200);
    generateRow->addWidget(generate);
    body->addLayout(generateRow);

    connect(back, &QToolButton::clicked, this, [this] {
        // The navigator goes back only when closeRightSideModal() reports that it closed nothing,
        // so one click does not leave two levels.
        if (!closeRightSideModal(this))
            if (Navigator* nav = Navigator::of(this))
                nav->pop();
    });
    // Passing the screen as context ends the connection with the screen, which matters because a
    // shared cubit can outlive it.
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(); });
    if (m_itemCubit)
        connect(m_itemCubit.get(), &CubitBase::changed, this, [this] { refreshItemChoices(); });

    try {
        // The company name is the fallback for an empty header here, in the preview and on added
        // lines. If it cannot be read, the failure is logged and the screen opens with an empty
        // name.
        if (const std::optional<QString> company = SessionManager::getCompanyId()) {
            const auto c = getIt().get<PrinterSettingsData>()->company(*company);
            m_companyName = c ? c->name.value_or(QString()) : QString();
            m_header->setText(m_companyName);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[BarcodeGenerator] Company cannot be read: ") + QString::fromUtf8(e.what()));
    }
    // Loading starts after the change signal is connected, so the first result reaches the picker.
    if (m_itemCubit)
        m_itemCubit->loadInitialItems();
    // The first fill is done by hand, since a shared cubit may already hold items or lines and
    // need not signal again. These calls use widgets created above, so they stay at the end.
    initializeDefaults();
    refreshItemChoices();
    refreshPreview();
    render();
}

BarcodeGeneratorScreen::~BarcodeGeneratorScreen()
{
    // The reset runs in the destructor body, while members and child widgets still exist, so a
    // render() set off by it still finds its table and dropdowns.
    if (!m_keepLines)
        m_cubit->resetConfiguration();
}

// Brings the three dropdowns in line with the stored paper width. It runs at start and again after
// a width change, and keeps a printer type or label size that is already set. With "3inch" stored
// and no size chosen, the first three-inch size is selected. A width that is neither "2inch" nor
// "3inch" gives an empty size list, and adding an item then asks for a size.
void BarcodeGeneratorScreen::initializeDefaults()
{
    QString stored = QStringLiteral("2inch");
    try {
        stored = SessionManager::getLablePaperSize().value_or(QStringLiteral("2inch"));
    } catch (const std::exception&) {
    }
    QStringList sizes;
    if (stored == QLatin1String("2inch"))
        sizes = ThermalLabelUtility::twoInchSizes();
    else if (stored == QLatin1String("3inch"))
        sizes = ThermalLabelUtility::threeInchSizes();
    else
        sizes = {};
    m_paperSize = stored;
    m_paper->setValue(stored);
    if (m_printerType.isEmpty())
        m_printerType = labelPrinter;
    m_printer->setValue(m_printerType);
    QComboBox* combo = m_size->comboBox();
    // Emptying and refilling the combo changes its index several times. Blocked until the method
    // returns, these steps cannot be taken for a choice by the user. The cubit hears nothing of
    // the default size here, so generateBarcodes() passes it on later.
    const QSignalBlocker block(combo);
    combo->clear();
    // A size is kept by its English name; its word for the labels is shown in the interface language.
    for (const QString& s : sizes)
        combo->addItem(QString(s).replace(QStringLiteral("Lables"), loc("barcodeLabelsWord")), s);
    if (m_labelSize.isEmpty() && !sizes.isEmpty())
        m_labelSize = sizes.first();
    // Searches the stored English name, not the translated text on show. If the name is missing,
    // findData gives -1 and the combo shows no selection.
    combo->setCurrentIndex(combo->findData(m_labelSize));
}

// Hands over ids only; the picker asks itemLabel for the names.
void BarcodeGeneratorScreen::refreshItemChoices()
{
    std::vector<QString> ids;
    for (const ItemWithRelational& i : loadedItems(m_itemCubit))
        ids.push_back(i.item.id);
    static_cast<ItemPicker*>(m_itemPicker)->setItems(ids);
}

// Takes its own copy of the item, so the selection survives a search that replaces the loaded
// rows. An item fills both free lines with its name and sale price, which the user may then
// change. An empty value disables "Add" but leaves the texts alone.
void BarcodeGeneratorScreen::selectItem(const std::optional<ItemWithRelational>& item)
{
    // Set before the texts, because changing them can run refreshPreview(), which reads the serial
    // number from m_selected.
    m_selected = item ? std::make_unique<ItemWithRelational>(*item) : nullptr;
    if (item) {
        m_line1->setText(item->item.name);
        m_line2->setText(loc("printingSalePrice") + QStringLiteral(": ") + Utils::formatAmount(item->item.sellingPrice));
    }
    m_add->setEnabled(m_selected != nullptr);
    refreshPreview();
}

void BarcodeGeneratorScreen::refreshPreview()
{
    const QString header = m_header->text();
    m_previewHeader->setText(header.isEmpty() ? m_companyName : header);
    const QString serial = m_selected ? m_selected->item.serialNo.value_or(QString()) : QString();
    // Without a serial number the sketch shows bars for a sample code, since an empty code would
    // paint a blank area. The text under it takes the real serial and stays empty, so the sample
    // digits are not shown.
    m_previewBars->setCode(serial.isEmpty() ? QStringLiteral("123456789012") : serial);
    m_previewCode->setText(serial);
    m_previewLine1->setText(m_line1->text().trimmed());
    m_previewLine2->setText(m_line2->text().trimmed());
}

void BarcodeGeneratorScreen::addItemToBarcode()
{
    if (m_printerType.isEmpty()) {
        CommonSnackbar::showError(loc("printingPleaseSelectPrinter"), true);
        return;
    }
    if (m_labelSize.isEmpty()) {
        CommonSnackbar::showError(loc("printingPleaseSelectSize"), true);
        return;
    }
    // The button is disabled in this case, but the method is public and can be called without a
    // selection.
    if (!m_selected)
        return;
    bool ok = false;
    int count = m_count->text().trimmed().toInt(&ok);
    // An empty or non-numeric field counts as one label: "12" gives 12, "abc" gives 1.
    if (!ok)
        count = 1;
    const QString header = m_header->text().trimmed().isEmpty() ? m_companyName : m_header->text().trimmed();
    // Must come before the form is cleared, because selectItem(std::nullopt) destroys the object
    // m_selected points to.
    m_cubit->addItemToBarcode(header, *m_selected, m_line1->text(), m_line2->text(), count);
    // selectItem() does not touch the picker, so its shown choice is cleared separately.
    static_cast<ItemPicker*>(m_itemPicker)->setSelectedItem(std::nullopt);
    selectItem(std::nullopt);
    // The header stays empty rather than being filled with the company name again; the preview and
    // the next added line fall back to that name themselves.
    m_header->setText(QString());
    m_line1->setText(QString());
    m_line2->setText(QString());
    m_count->setText(QStringLiteral("1"));
    refreshPreview();
}

void BarcodeGeneratorScreen::generateBarcodes()
{
    // Both values are sent just before use, because the defaults set by initializeDefaults() do
    // not reach the cubit by themselves. The state is read after the two updates, as they may
    // replace it.
    m_cubit->updatePrinterType(m_printerType);
    m_cubit->updatePaperSize(m_labelSize);
    const auto* updated = std::get_if<BarcodeGeneratorConfigUpdated>(&m_cubit->state());
    if (!updated || updated->config.items.empty())
        return;
    // The dialog gets its own copy of the lines. The returned task is not awaited: a QCoro task
    // starts at once and runs on without its handle.
    BarcodePreviewDialog::open(this, updated->config.items, m_labelSize);
}

// Redraws the table from the cubit's state. A failure shows its message and leaves the table and
// locks as they were.
void BarcodeGeneratorScreen::render()
{
    const BarcodeGeneratorState& state = m_cubit->state();
    if (const auto* f = std::get_if<BarcodeGeneratorFailure>(&state)) {
        CommonSnackbar::showError(f->message, true);
        return;
    }
    const auto* updated = std::get_if<BarcodeGeneratorConfigUpdated>(&state);
    // One label size applies to the whole sheet, so printer, width and size are locked from the
    // first line until the last one is removed.
    const bool locked = updated && !updated->config.items.empty();
    for (AppDropdown* d : {m_printer, m_paper, m_size})
        d->setEnabled(!locked);
    m_add->setEnabled(m_selected != nullptr);
    if (!locked) {
        m_listArea->setCurrentIndex(0);
        m_table->setRowCount(0);
        return;
    }
    const auto& items = updated->config.items;
    m_table->setRowCount(int(items.size()));
    for (int r = 0; r < int(items.size()); ++r) {
        const BarcodeGeneratorItem& line = items[std::size_t(r)];
        m_table->setItem(r, 0, new QTableWidgetItem(line.itemName));
        m_table->setItem(r, 2, new QTableWidgetItem(line.header));
        m_table->setItem(r, 3, new QTableWidgetItem(line.line1));
        m_table->setItem(r, 4, new QTableWidgetItem(line.line2));
        // A count editor is reused only if it belongs to the same item. Typing changes the cubit
        // and comes back here, and a new editor would take the cursor away. With lines A, B, C,
        // removing A moves B to row 0, where the editor still carries A's id, so B gets a new one.
        auto* count = qobject_cast<QLineEdit*>(m_table->cellWidget(r, 1));
        if (!count || count->property("itemId").toString() != line.itemId) {
            count = new QLineEdit;
            count->setProperty("itemId", line.itemId);
            count->setValidator(new QIntValidator(0, 100000, count));
            count->setFixedWidth(120);
            const QString id = line.itemId;
            // textEdited fires for typing but not for setText, so the refresh below does not write
            // back to the cubit. The id is captured by value because the line reference is gone
            // once the state changes.
            connect(count, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                bool ok = false;
                const int n = text.toInt(&ok);
                // An emptied field or 0 may stand while the user types, but it does not reach the
                // cubit, which keeps the last positive number.
                if (ok && n > 0)
                    m_cubit->updateItemBarcodeConfig(id, n);
            });
            m_table->setCellWidget(r, 1, count);
        }
        // A field being typed in keeps its text, so a half-entered number is not replaced by the
        // stored one.
        if (!count->hasFocus())
            count->setText(QString::number(line.numberOfLabels));
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("barcodeRemove_") + line.itemId);
        remove->setText(QStringLiteral("\U0001F5D1"));
        remove->setStyleSheet(QStringLiteral("color:#D32F2F;"));
        remove->setAutoRaise(true);
        const QString id = line.itemId;
        // Removing a line leads back to render(), which replaces or drops this very button. The
        // queued call waits until the button has finished handling its click.
        connect(remove, &QToolButton::clicked, this, [this, id] { m_cubit->removeBarcodeItem(id); }, Qt::QueuedConnection);
        m_table->setCellWidget(r, 5, remove);
    }
    m_listArea->setCurrentIndex(1);
}
