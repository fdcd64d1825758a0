/*
 * Keeps a working copy of the item-table columns and changes it in answer to toggles, a reset and
 * preview drags. A toggle finds its columns by key, checks the limit before turning anything on,
 * flips the flags and, when something was switched on, renumbers the shown columns in default
 * order. previewItems() turns flags and order numbers into cells, and reorderPreview() works back
 * from those cells to new order numbers. The last discount choice is remembered beside the
 * columns, so the main discount switch can bring it back.
 */
#include "screens/printer_settings/item_table_column_editor.h"

#include "theme/app_theme.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <set>

namespace {

// A mandatory column shows even while isEnabled is off, so a hidden column is one with neither
// flag set. The limit count looks at isEnabled alone.
bool visible(const ItemTableColumn& c) { return c.isEnabled || c.isMandatory; }

// Position of each key in the default set; MRP stands where the unit price stands.
int defaultOrderIndex(const QString& key)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        int i = 0;
        for (const auto& c : ItemTableConfig::defaultConfig().columns)
            h.insert(c.key, i++);
        // This runs after the loop because insert() replaces an existing entry: whatever index
        // "mrp" got from its own place is overwritten with that of "unit_price".
        h.insert(QStringLiteral("mrp"), h.value(QStringLiteral("unit_price")));
        return h;
    }();
    // A key outside the default set sorts behind the known ones; several such keys tie, and the
    // stable sort leaves them in list order.
    return index.value(key, 999);
}

QString partnerOf(const QString& key)
{
    if (key == QLatin1String("mrp"))
        return QStringLiteral("unit_price");
    if (key == QLatin1String("unit_price"))
        return QStringLiteral("mrp");
    return QString();
}

} // namespace

const QStringList& ItemTableColumnEditor::discountKeys()
{
    static const QStringList keys = {QStringLiteral("discount_pct"), QStringLiteral("discount_amt")};
    return keys;
}

const QStringList& ItemTableColumnEditor::taxKeys()
{
    static const QStringList keys = {QStringLiteral("gst_rate"), QStringLiteral("taxable_value")};
    return keys;
}

ItemTableColumnEditor::ItemTableColumnEditor(const ItemTableConfig& config)
    : m_columns(config.columns)
    , m_lastDiscountKeys(discountKeys())
{
    // Columns with equal order numbers keep the sequence they had in the config. After this sort
    // the editing methods find columns by key and leave the vector's sequence alone.
    std::stable_sort(m_columns.begin(), m_columns.end(), [](const ItemTableColumn& a, const ItemTableColumn& b) { return a.order < b.order; });
    // Both discount keys are the starting memory; a config with only the percentage on narrows it
    // to that one, and a config with no discount on leaves both.
    syncLastDiscountKeys();
}

// Returns the first match or null. The pointer goes into m_columns, so it must not be kept across
// resetToDefault(), which replaces the whole vector.
ItemTableColumn* ItemTableColumnEditor::find(const QString& key)
{
    auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const ItemTableColumn& c) { return c.key == key; });
    return it == m_columns.end() ? nullptr : &*it;
}

const ItemTableColumn* ItemTableColumnEditor::find(const QString& key) const
{
    return const_cast<ItemTableColumnEditor*>(this)->find(key);
}

bool ItemTableColumnEditor::isEnabled(const QString& key) const
{
    const ItemTableColumn* c = find(key);
    return c && c->isEnabled;
}

bool ItemTableColumnEditor::isDiscountEnabled() const
{
    return isEnabled(discountKeys()[0]) || isEnabled(discountKeys()[1]);
}

// True only when all the keys are on, so a half-enabled tax pair reads as off. An empty key list
// gives true.
bool ItemTableColumnEditor::isGroupEnabled(const QStringList& keys) const
{
    return std::all_of(keys.begin(), keys.end(), [this](const QString& k) { return isEnabled(k); });
}

// Flags collect the discount and tax pairs, so a pair adds one whether one or both of its keys are
// on. With six other columns, both discount keys and the tax rate on, the result is 6 + 1 + 1 = 8.
int ItemTableColumnEditor::effectiveEnabledCount() const
{
    int count = 0;
    bool discount = false;
    bool tax = false;
    for (const auto& c : m_columns) {
        if (!c.isEnabled)
            continue;
        if (discountKeys().contains(c.key))
            discount = true;
        else if (taxKeys().contains(c.key))
            tax = true;
        else
            ++count;
    }
    return count + (discount ? 1 : 0) + (tax ? 1 : 0);
}

void ItemTableColumnEditor::syncLastDiscountKeys()
{
    QStringList on;
    for (const auto& c : m_columns)
        if (c.isEnabled && discountKeys().contains(c.key))
            on.push_back(c.key);
    // With no discount on, the earlier memory stays, so the main switch still has something to
    // turn back on.
    if (!on.isEmpty())
        m_lastDiscountKeys = on;
}

// The caller passes the number of shown columns already numbered from 0. With seven shown, the
// hidden ones get 7, 8 and so on in list order, which keeps the numbers free of duplicates.
void ItemTableColumnEditor::numberTheHidden(int next)
{
    for (auto& c : m_columns)
        if (!visible(c))
            c.order = next++;
}

// Numbers the shown columns by their default position, which replaces any arrangement made by
// dragging. It sorts pointers and writes only the order numbers, so m_columns itself is not
// rearranged.
void ItemTableColumnEditor::reslotByDefaultOrder()
{
    std::vector<ItemTableColumn*> shown;
    for (auto& c : m_columns)
        if (visible(c))
            shown.push_back(&c);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ItemTableColumn* a, const ItemTableColumn* b) { return defaultOrderIndex(a->key) < defaultOrderIndex(b->key); });
    int n = 0;
    for (ItemTableColumn* c : shown)
        c->order = n++;
    numberTheHidden(n);
}

ItemTableColumnEditor::Outcome ItemTableColumnEditor::toggleColumn(const QString& key)
{
    ItemTableColumn* column = find(key);
    if (!column)
        return Outcome::ignored;
    const bool wasOn = column->isEnabled;
    ItemTableColumn* partner = partnerOf(key).isEmpty() ? nullptr : find(partnerOf(key));
    const bool partnerOn = partner && partner->isEnabled;
    bool otherDiscountOn = false;
    if (discountKeys().contains(key))
        otherDiscountOn = isEnabled(discountKeys()[key == discountKeys()[0] ? 1 : 0]);
    // The limit stops only a change that would raise the count. Turning off lowers it or leaves
    // it, swapping with the partner keeps it, and a second discount key joins a slot already
    // counted. At ten with the unit price on, "mrp" is still accepted, because the unit price goes
    // off below.
    if (!(wasOn || partnerOn || otherDiscountOn || effectiveEnabledCount() < kLimit))
        return Outcome::refused;
    column->isEnabled = !wasOn;
    if (!wasOn) {
        if (partnerOn)
            partner->isEnabled = false;
        // Only turning on renumbers. After turning off, the remaining columns keep their numbers
        // and relative order; the gap does no harm, as previewItems() only compares numbers.
        reslotByDefaultOrder();
    }
    return Outcome::changed;
}

ItemTableColumnEditor::Outcome ItemTableColumnEditor::toggleGroup(const QStringList& keys)
{
    // One key that is off is enough to turn the whole group on; only a group that is fully on gets
    // turned off. Keys without a column are passed over.
    bool turnOn = false;
    for (const QString& k : keys)
        if (const ItemTableColumn* c = find(k); c && !c->isEnabled)
            turnOn = true;
    if (turnOn && effectiveEnabledCount() >= kLimit)
        return Outcome::refused;
    for (const QString& k : keys)
        if (ItemTableColumn* c = find(k))
            c->isEnabled = turnOn;
    if (turnOn)
        reslotByDefaultOrder();
    return Outcome::changed;
}

ItemTableColumnEditor::Outcome ItemTableColumnEditor::toggleDiscountMain()
{
    if (isDiscountEnabled()) {
        // The choice must be read before the loop clears the flags. If only the amount was on, the
        // next switch-on brings back the amount alone.
        syncLastDiscountKeys();
        for (const QString& k : discountKeys())
            if (ItemTableColumn* c = find(k))
                c->isEnabled = false;
        return Outcome::changed;
    }
    // The discount is off here, so switching it on always needs one free slot, however many of its
    // keys return.
    if (effectiveEnabledCount() >= kLimit)
        return Outcome::refused;
    for (const QString& k : m_lastDiscountKeys)
        if (ItemTableColumn* c = find(k))
            c->isEnabled = true;
    reslotByDefaultOrder();
    return Outcome::changed;
}

void ItemTableColumnEditor::resetToDefault()
{
    m_columns = ItemTableConfig::defaultConfig().columns;
    // If the default set has no discount enabled, the remembered choice from before the reset
    // survives.
    syncLastDiscountKeys();
}

// Cells come out by order number, not list position. When both discount keys are shown, they share
// one cell at the place of whichever comes first, with a sample such as "5% (₹ 25)"; a single one
// keeps its own label.
std::vector<ItemTableColumnEditor::PreviewItem> ItemTableColumnEditor::previewItems() const
{
    std::vector<const ItemTableColumn*> shown;
    for (const auto& c : m_columns)
        if (visible(c))
            shown.push_back(&c);
    std::stable_sort(shown.begin(), shown.end(), [](const ItemTableColumn* a, const ItemTableColumn* b) { return a->order < b->order; });
    const auto shows = [&](const QString& key) {
        return std::any_of(shown.begin(), shown.end(), [&](const ItemTableColumn* c) { return c->key == key; });
    };
    const bool merge = shows(discountKeys()[0]) && shows(discountKeys()[1]);
    std::vector<PreviewItem> items;
    std::set<QString> placed;
    for (const ItemTableColumn* c : shown) {
        // Skips the second discount key after the merged cell, and any repeated key.
        if (placed.count(c->key))
            continue;
        if (merge && discountKeys().contains(c->key)) {
            items.push_back({discountKeys(), QStringLiteral("Discount"),
                             sampleData(discountKeys()[0]) + QStringLiteral(" (") + sampleData(discountKeys()[1]) + QStringLiteral(")")});
            placed.insert(discountKeys()[0]);
            placed.insert(discountKeys()[1]);
            continue;
        }
        items.push_back({{c->key}, c->label, sampleData(c->key)});
        placed.insert(c->key);
    }
    return items;
}

void ItemTableColumnEditor::reorderPreview(int oldIndex, int newIndex)
{
    std::vector<PreviewItem> items = previewItems();
    if (oldIndex < 0 || oldIndex >= int(items.size()))
        return;
    // The target was counted with the moved cell still in the row, so taking it out shifts later
    // positions left by one. In A B C D, moving 0 to 2 becomes an insert at 1 and gives B A C D.
    if (oldIndex < newIndex)
        --newIndex;
    PreviewItem moved = items[std::size_t(oldIndex)];
    items.erase(items.begin() + oldIndex);
    // The upper bound is the size after the removal, so a drop behind the last cell appends it.
    newIndex = std::clamp(newIndex, 0, int(items.size()));
    items.insert(items.begin() + newIndex, moved);
    int n = 0;
    for (const PreviewItem& item : items)
        for (const QString& key : item.keys)
            if (ItemTableColumn* c = find(key))
                c->order = n++;
    numberTheHidden(n);
}

QString ItemTableColumnEditor::panelOf(const ItemTableColumn& column)
{
    // These keys get no check box of their own from the panels' category loop: discount and tax
    // have separate rows, and the last two are not offered at all.
    if (discountKeys().contains(column.key) || taxKeys().contains(column.key) || column.key == QLatin1String("margin_pct")
        || column.key == QLatin1String("price_type"))
        return QString();
    return column.category;
}

QString ItemTableColumnEditor::sampleData(const QString& key)
{
    // The figures fit together: 5% of 500 is 25, which leaves 475, and 9% of 475 is 42.75. Change
    // them as a set. A key not listed here shows "-".
    static const QHash<QString, QString> samples = {
        {QStringLiteral("sr_no"), QStringLiteral("1")},
        {QStringLiteral("item_name"), QStringLiteral("Item 1")},
        {QStringLiteral("item_description"), QStringLiteral("Sample desc")},
        {QStringLiteral("hsn_sac"), QStringLiteral("1001")},
        {QStringLiteral("quantity"), QStringLiteral("1")},
        {QStringLiteral("unit"), QStringLiteral("PCS")},
        {QStringLiteral("unit_price"), QStringLiteral("\u20B9 500")},
        {QStringLiteral("discount_pct"), QStringLiteral("5%")},
        {QStringLiteral("discount_amt"), QStringLiteral("\u20B9 25")},
        {QStringLiteral("gst_rate"), QStringLiteral("18%")},
        {QStringLiteral("taxable_value"), QStringLiteral("\u20B9 475")},
        {QStringLiteral("line_total"), QStringLiteral("\u20B9 560")},
        {QStringLiteral("item_code_barcode"), QStringLiteral("890123456789")},
        {QStringLiteral("batch_number"), QStringLiteral("-")},
        {QStringLiteral("warehouse"), QStringLiteral("Main")},
        {QStringLiteral("cess_pct"), QStringLiteral("0%")},
        {QStringLiteral("cess_amt"), QStringLiteral("\u20B9 0")},
        {QStringLiteral("mrp"), QStringLiteral("\u20B9 600")},
        {QStringLiteral("margin_pct"), QStringLiteral("15%")},
        {QStringLiteral("price_type"), QStringLiteral("Excl GST")},
        {QStringLiteral("cgst_pct"), QStringLiteral("9%")},
        {QStringLiteral("cgst_amt"), QStringLiteral("\u20B9 42.75")},
        {QStringLiteral("sgst_pct"), QStringLiteral("9%")},
        {QStringLiteral("sgst_amt"), QStringLiteral("\u20B9 42.75")},
        {QStringLiteral("igst_pct"), QStringLiteral("0%")},
        {QStringLiteral("igst_amt"), QStringLiteral("\u20B9 0")},
    };
    return samples.value(key, QStringLiteral("-"));
}

int ItemTableColumnEditor::widthForLabel(const QString& label)
{
    // This must be the font the preview cell uses for its header, or the text will not fit the
    // measured width. A label 60 wide gives 98, while one 10 wide gives 48 and is raised to 50.
    const QFontMetrics metrics(AppTheme::baseFont(12, QFont::DemiBold));
    return std::max(50, metrics.horizontalAdvance(label) + 18 + 20);
}
