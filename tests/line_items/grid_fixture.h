#pragma once

#include "composition/holders_from_registry.h"
#include "holders/holder_fixture.h"

#include "composition/editor_registrations.h"

#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "repositories/item_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/unit_repository.h"
#include "support/editor_holder_parts.h"

#include <QTest>

// A signed-in company with units (box of 12 pieces), an 18 % tax group and items in warehouse
// wh-1: a plain item, an item sold by the box or piece, one with wholesale slabs and one kept in
// three batches.
class GridTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        registerEditorServices(getIt());
        items = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        for (const auto& [id, name] : {std::pair{"box", "Box"}, std::pair{"pcs", "Piece"}})
            test_support::seedUnit({.id = QString::fromLatin1(id), .companyId = kCompany, .name = QString::fromLatin1(name),
                                    .shortName = QString::fromLatin1(id).toUpper(), .createdAt = QDateTime::currentDateTime()});
        const QDateTime taxesMade = QDateTime::currentDateTimeUtc();
        for (const auto& [id, name, rate] : {std::tuple{"gst-18", "GST 18%", 18.0}, std::tuple{"gst-5", "GST 5%", 5.0}})
            test_support::seedTaxGroup({.id = QString::fromLatin1(id), .name = QString::fromLatin1(name), .rate = rate, .createdAt = taxesMade});

        plainId = save(form("Sugar", 118, 100, 50));
        ItemForm boxed = form("Biscuits", 120, 100, 20);
        boxed.primaryUnitId = QStringLiteral("box");
        boxed.secondaryUnitId = QStringLiteral("pcs");
        boxed.conversionRate = 12;
        boxedId = save(boxed);
        ItemForm bulk = form("Rice", 100, 70, 500);
        bulk.wholesaleRows = {{{QStringLiteral("qty"), QStringLiteral("10")}, {QStringLiteral("price"), QStringLiteral("90")}},
                              {{QStringLiteral("qty"), QStringLiteral("50")}, {QStringLiteral("price"), QStringLiteral("80")}}};
        bulkId = save(bulk);
        ItemForm batched = form("Milk", 60, 45, 0);
        batched.taxGroupId.reset();
        for (auto [id, qty] : {std::pair{"B1", 5.0}, std::pair{"B2", 3.0}, std::pair{"B3", 2.0}, std::pair{"B0", 0.0}})
            batched.batches.push_back(test_support::numberedBatch(QString::fromLatin1(id), qty, 55));
        batchedId = save(batched);
    }
    void TearDown() override
    {
        items->close();
        HolderTest::TearDown();
    }

    ItemForm form(const char* name, double selling, double purchase, double opening)
    {
        ItemForm f{.name = QString::fromLatin1(name), .purchasePrice = purchase, .sellingPrice = selling,
                   .taxGroupId = QStringLiteral("gst-18"), .warehouseId = QStringLiteral("wh-1"), .openingQuantity = opening,
                   .pricePerUnit = purchase};
        return f;
    }
    QString save(const ItemForm& f)
    {
        waitForTask(items->saveItem(f));
        EXPECT_TRUE(std::holds_alternative<ItemSaved>(items->state()));
        return std::get<ItemSaved>(items->state()).itemId.value_or(QString());
    }
    // A sale bill (or another sale document `type`) whose lines pick the batches they sell from.
    static OrderItemTableParams batchPickingSale(int type = 2)
    {
        OrderItemTableParams p;
        p.isSale = true;
        p.type = codeOf<DocumentType>(type);
        p.enableBatchSelection = true;
        return p;
    }
    // A stored line of the plain item (Sugar, 18% tax), as a bill read back hands it to the grid.
    DocumentLine sugarLine(double quantity, double price, qint64 taxPaise) const
    {
        DocumentLine l;
        l.itemId = plainId;
        l.itemName = QStringLiteral("Sugar");
        l.quantity = quantity;
        l.pricePerUnit = price;
        l.taxPercentage = 18;
        l.taxAmount = amounts::Money::fromPaise(taxPaise);
        return l;
    }
    static WarehouseModel warehouse()
    {
        WarehouseModel w;
        w.id = QStringLiteral("wh-1");
        w.name = QStringLiteral("Main Godown");
        return w;
    }
    std::unique_ptr<OrderItemTableState> makeState(OrderItemTableParams p)
    {
        if (!p.warehouse)
            p.warehouse = warehouse();
        OrderItemTableState::Parts parts = gridParts();
        parts.items = items;
        parts.taxGroups = std::make_unique<TaxGroupCubit>(repo<TaxGroupRepository>(), repo<TaxRateRepository>());
        auto s = std::make_unique<OrderItemTableState>(p, std::move(parts));
        s->setOnChanged([this](const std::vector<DocumentLine>& rows) {
            ++handed;
            lastRows = rows;
        });
        return s;
    }
    // Starts the loads and waits for the tax groups and the item choices.
    void startAndWait(OrderItemTableState& s)
    {
        s.start();
        QTRY_VERIFY_WITH_TIMEOUT(s.taxGroups().has_value() && !s.itemChoices().empty(), 5000);
    }
    ItemChoice choice(const OrderItemTableState& s, const QString& id)
    {
        for (const auto& c : s.itemChoices())
            if (c.item.item.id == id)
                return c;
        ADD_FAILURE() << "no choice " << id.toStdString();
        return {};
    }

    std::shared_ptr<ItemCubit> items;
    QString plainId, boxedId, bulkId, batchedId;
    int handed = 0;
    std::vector<DocumentLine> lastRows;
};
