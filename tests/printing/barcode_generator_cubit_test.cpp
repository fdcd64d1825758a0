#include "cubit/printer_settings/barcode_generator_cubit.h"
#include "models/item_model.h"

#include <gtest/gtest.h>

namespace {

ItemWithRelational itemOf(const QString& id, const QString& name, double price, std::optional<QString> serial = std::nullopt,
                          std::optional<QString> category = std::nullopt)
{
    ItemWithRelational i;
    i.item.id = id;
    i.item.name = name;
    i.item.sellingPrice = price;
    i.item.serialNo = serial;
    if (category) {
        CategoryModel c;
        c.name = *category;
        i.category = c;
    }
    return i;
}

const BarcodeGeneratorConfig& config(const BarcodeGeneratorCubit& c)
{
    return std::get<BarcodeGeneratorConfigUpdated>(c.state()).config;
}

} // namespace

TEST(BarcodeGenerator, AddingAgainReplacesTheLineInPlaceWithDefaults)
{
    BarcodeGeneratorCubit c;
    c.addItemToBarcode("", itemOf("a", "Rice", 120, QString("RICE1"), QString("Grains")), "", "", 2);
    c.addItemToBarcode("Shop", itemOf("b", "Oil", 99.5), "Oil 1L", "", 1);
    const BarcodeGeneratorConfig before = config(c);
    c.addItemToBarcode("New", itemOf("a", "Rice", 120, QString("RICE1")), "L1", "L2", 5);
    const auto& items = config(c).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, "a");
    EXPECT_EQ(items[0].header, "New");
    EXPECT_EQ(items[0].numberOfLabels, 5);
    EXPECT_FALSE(items[0].categoryName);
    EXPECT_EQ(items[1].line2, "Sale Price: ₹99.5");
    EXPECT_EQ(items[1].code, "");
    EXPECT_EQ(before.items[0].header, "Rice") << "an earlier snapshot keeps its lines";
    EXPECT_EQ(before.items[0].line2, "Sale Price: ₹120.0");
    EXPECT_EQ(before.items[0].categoryName.value_or(""), "Grains");
}

TEST(BarcodeGenerator, CountsRemovalAndReset)
{
    BarcodeGeneratorCubit c;
    int published = 0;
    QObject::connect(&c, &CubitBase::changed, [&] { ++published; });
    c.updateItemBarcodeConfig("none", 3);
    EXPECT_EQ(published, 0) << "no line, nothing published";
    c.addItemToBarcode("", itemOf("a", "Rice", 250), "", "", 1);
    c.updateItemBarcodeConfig("a", 4);
    EXPECT_EQ(config(c).items[0].numberOfLabels, 4);
    c.removeBarcodeItem("zzz");
    EXPECT_EQ(config(c).items.size(), 1u);
    c.updatePaperSize("48 Lables (48*24 mm)");
    c.updatePrinterType("Label Printer");
    EXPECT_EQ(config(c).paperSize, "48 Lables (48*24 mm)");
    c.resetConfiguration();
    EXPECT_TRUE(std::holds_alternative<BarcodeGeneratorInitial>(c.state()));
    c.updatePrinterType("");
    EXPECT_TRUE(config(c).items.empty());
    EXPECT_EQ(config(c).paperSize, "");
}
