#!/usr/bin/env python3
"""Checks the table declarations under src/db/tables against the facts every declaration must hold:
valid JSON, the 50 creation orders, the required-on-insert columns of each table and the schema-wide
counts of defaults and references. Run: python3 tests/schema/check_table_declarations.py"""
import glob
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TABLE_DIR = os.path.join(ROOT, "src", "db", "tables")
CORE_TABLES = {"conflicts": 2, "local_activity_logs": 4, "sync_queue": 5}
TYPES = {"text", "int", "real", "bool", "datetime"}
CLIENT_DEFAULTS = {"newUuid", "localNow", "utcNow"}

REQUIRED = {
    "companies": "businessName name updatedAt",
    "users": "name email phone companyId",
    "financial_years": "year",
    "states": "name",
    "business_categories": "id name",
    "prefix_settings": "companyId type financialYearId prefix",
    "template_settings": "companyId type details",
    "module_groups": "name createdAt updatedAt",
    "modules": "moduleGroupId name moduleKey createdAt updatedAt",
    "staffs": "name phone companyId createdAt updatedAt",
    "staff_companies": "staffId companyId createdAt updatedAt",
    "roles": "name createdAt updatedAt",
    "role_permissions": "roleId moduleId createdAt updatedAt",
    "parties": "companyId partyGroupId name type",
    "party_addresses": "companyId partyId addressType type address",
    "party_groups": "companyId name type",
    "items": "id companyId name sellingPrice updatedAt",
    "item_wholesale_prices": "itemId minQuantity price",
    "categories": "id companyId name createdAt updatedAt",
    "units": "companyId name shortName",
    "unit_conversations": "id primaryUnitId secondaryUnitId createdAt updatedAt",
    "tax_rates": "name type rate",
    "tax_groups": "name rate taxRates",
    "warehouses": "id companyId name type createdAt updatedAt",
    "warehouses_items": "id warehouseId itemId createdAt updatedAt",
    "batches": "companyId itemId batchNumber",
    "stock_transaction": "id warehouseId itemId quantity type stockValue pricePerUnit transactionType createdAt updatedAt",
    "stock_internal_transfer": "id fromWarehouseId toWarehouseId createdBy createdAt updatedAt",
    "stock_internal_transfer_item": "id stockInternalTransferId itemId quantity createdAt updatedAt",
    "sales": "companyId type orderDate customerId warehouseId totalAmount totalTax totalDiscount "
             "totalAmountWithTax advanceAmount balanceAmount financialYearId createdBy",
    "sale_items": "saleId productId quantity unitId pricePerUnit discountPercentage subTotal totalDiscount "
                  "taxableAmount totalTax totalAmount taxPercentage",
    "sale_item_batches": "saleItemId saleId batchId itemId quantity unitPrice totalAmount batchNumber itemName "
                         "createdAt updatedAt",
    "additional_charges": "name amount",
    "purchases": "companyId type orderDate vendorId warehouseId totalAmount totalTax totalDiscount "
                 "totalAmountWithTax advanceAmount balanceAmount financialYearId createdBy",
    "purchase_items": "purchaseId productId quantity unitId pricePerUnit discountPercentage subTotal totalDiscount "
                      "taxableAmount totalTax totalAmount taxPercentage",
    "purchase_item_batches": "purchaseItemId purchaseId batchId itemId quantity unitPrice totalAmount batchNumber "
                             "itemName createdAt updatedAt",
    "transactions": "companyId transactionTypeId transactionType amount balanceAmount paymentStatus",
    "transaction_payments": "transactionId paymentType amount paymentDate paymentStatus",
    "transaction_types": "name type moduleType",
    "accounts": "companyId type name openingBalance initialBalanceDate currentBalance",
    "account_transactions": "accountId date type amount createdBy",
    "cheques": "companyId transactionPaymentId amount chequeNo issueDate accountId chequeStatus",
    "expenses": "companyId financialYearId expenseNo expenseDate expenseCategoryId title amount totalAmount "
                "paymentMode createdBy",
    "expense_categories": "companyId name createdBy",
    "recurring_expenses": "companyId financialYearId expenseCategoryId title amount totalAmount paymentMode "
                          "frequency startDate nextExecutionDate createdBy",
    "pos_terminals": "id companyId name warehouseId createdAt updatedAt",
    "pos_terminal_sessions": "id terminalId companyId deviceId startedAt lastHeartbeat expiresAt createdAt updatedAt",
}
COLUMN_COUNTS = {"companies": 18, "users": 10, "financial_years": 9, "states": 8, "business_categories": 6,
                 "prefix_settings": 12, "template_settings": 10, "module_groups": 9, "modules": 11, "staffs": 13,
                 "staff_companies": 9, "roles": 12, "role_permissions": 10, "sales": 37, "sale_items": 24,
                 "sale_item_batches": 19, "additional_charges": 14, "purchases": 34, "purchase_items": 24,
                 "purchase_item_batches": 21, "transactions": 22, "transaction_payments": 16,
                 "transaction_types": 10, "accounts": 15, "account_transactions": 15, "cheques": 14,
                 "expenses": 27, "expense_categories": 14, "recurring_expenses": 31, "pos_terminals": 16,
                 "pos_terminal_sessions": 25}
NO_INSERT_CONSTRUCTOR = {"companies", "users", "item_wholesale_prices", "unit_conversations", "sales",
                         "sale_item_batches", "purchase_item_batches", "pos_terminals"}
NO_VERSION = {"batches", "sale_item_batches", "purchase_item_batches"}


def camel(name):
    parts = name.split("_")
    return parts[0] + "".join(p[:1].upper() + p[1:] for p in parts[1:])


def main():
    errors = []
    tables = {}
    for path in sorted(glob.glob(os.path.join(TABLE_DIR, "*.json"))):
        with open(path) as f:
            try:
                t = json.load(f)
            except json.JSONDecodeError as e:
                errors.append("%s: %s" % (path, e))
                continue
        if os.path.basename(path) != t["table"] + ".json":
            errors.append("%s: file name differs from table %s" % (path, t["table"]))
        tables[t["table"]] = t

    mine = {n: t for n, t in tables.items() if n not in CORE_TABLES}
    if set(mine) != set(REQUIRED):
        errors.append("tables: missing %s, unexpected %s" % (sorted(set(REQUIRED) - set(mine)),
                                                            sorted(set(mine) - set(REQUIRED))))
    orders = {n: t["order"] for n, t in mine.items()}
    orders.update(CORE_TABLES)
    if sorted(orders.values()) != list(range(1, 51)):
        errors.append("orders are not 1..50 each once: %s" % sorted(orders.values()))
    for n, o in CORE_TABLES.items():
        if n in tables and tables[n]["order"] != o:
            errors.append("%s: order %s, expected %s" % (n, tables[n]["order"], o))

    counts = {"bool_false": 0, "bool_true": 0, "newUuid": 0, "localNow_created": 0, "utcNow": 0, "references": 0}
    for name, t in sorted(mine.items()):
        cols = t["columns"]
        names = [c["name"] for c in cols]
        if len(set(names)) != len(names):
            errors.append("%s: duplicate column" % name)
        if t["primary_key"] not in names:
            errors.append("%s: primary key %s is no column" % (name, t["primary_key"]))
        if name in COLUMN_COUNTS and len(cols) != COLUMN_COUNTS[name]:
            errors.append("%s: %d columns, expected %d" % (name, len(cols), COLUMN_COUNTS[name]))
        if t["insert_constructor"] == (name in NO_INSERT_CONSTRUCTOR):
            errors.append("%s: insert_constructor %s" % (name, t["insert_constructor"]))
        has_version = "version" in names and "has_conflict" in names
        if has_version == (name in NO_VERSION):
            errors.append("%s: version/has_conflict presence wrong" % name)
        required = []
        for c in cols:
            if c["type"] not in TYPES:
                errors.append("%s.%s: type %s" % (name, c["name"], c["type"]))
            defaults = [k for k in ("default", "default_expr", "client_default") if k in c]
            if len(defaults) > 1:
                errors.append("%s.%s: more than one default" % (name, c["name"]))
            if c.get("client_default") not in (None, *CLIENT_DEFAULTS):
                errors.append("%s.%s: client default %s" % (name, c["name"], c["client_default"]))
            if c["type"] == "bool":
                if c.get("nullable") or c.get("default") not in ("0", "1"):
                    errors.append("%s.%s: boolean needs NOT NULL and default 0 or 1" % (name, c["name"]))
                counts["bool_false" if c.get("default") == "0" else "bool_true"] += 1
            cd = c.get("client_default")
            if cd == "newUuid":
                counts["newUuid"] += 1
                if c["name"] != t["primary_key"]:
                    errors.append("%s.%s: newUuid off the key" % (name, c["name"]))
            if cd == "localNow" and c["name"] == "created_at":
                counts["localNow_created"] += 1
            if cd == "utcNow":
                counts["utcNow"] += 1
            if "references" in c:
                counts["references"] += 1
            if not c.get("nullable") and not defaults:
                required.append(c.get("field") or camel(c["name"]))
        if sorted(required) != sorted(REQUIRED.get(name, "").split()):
            errors.append("%s: required %s, expected %s" % (name, required, REQUIRED.get(name)))

    expected = {"bool_false": 95, "bool_true": 9, "newUuid": 36, "localNow_created": 21, "utcNow": 4,
                "references": 7}
    for k, v in expected.items():
        if counts[k] != v:
            errors.append("count %s: %d, expected %d" % (k, counts[k], v))

    for e in errors:
        print("error:", e)
    print("%d declarations checked, %d errors" % (len(tables), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
