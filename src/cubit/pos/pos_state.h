#pragma once

#include "cubit/pos/pos_cart_item_model.h"
#include "models/account_model.h"
#include "models/category_model.h"
#include "models/party_model.h"
#include "models/pos/pos_catalogue_row.h"
#include "models/write_refusal.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

struct PosInitial {
    bool operator==(const PosInitial&) const { return false; } // states compare by identity
};
struct PosLoading {
    QString message; // "Initializing POS...", "Searching..." or "Filtering..."
    bool operator==(const PosLoading&) const { return false; }
};
struct PosLoaded {
    std::vector<PosCatalogueRow> products;
    std::vector<PosCartItemModel> cartItems;
    PartyModel selectedCustomer;
    std::vector<AccountModel> accounts;
    std::optional<AccountModel> selectedAccount;
    std::vector<CategoryModel> categories;
    std::optional<QString> selectedCategoryId;
    std::optional<QString> searchQuery;
    int currentPage = 0;
    int totalPages = 0;
    int totalProductCount = 0;
    bool hasMore = false;
    // Bumped by each catalogue load, so that a screen can tell a new page set from a cart change.
    int catalogueGeneration = 0;

    struct Patch {
        std::optional<std::vector<PosCatalogueRow>> products;
        std::optional<std::vector<PosCartItemModel>> cartItems;
        std::optional<PartyModel> selectedCustomer;
        std::optional<std::optional<AccountModel>> selectedAccount;
        std::optional<QString> selectedCategoryId;
        std::optional<QString> searchQuery;
        std::optional<int> currentPage;
        std::optional<int> totalPages;
        std::optional<int> totalProductCount;
        std::optional<bool> hasMore;
        bool clearSearchQuery = false;
        bool clearSelectedCategory = false;
    };
    // accounts and categories are always kept; a clear flag wins over a value of the same field.
    PosLoaded copyWith(const Patch& patch) const;

    // Each line's figures, one pass of the arithmetic a line, in cart order.
    std::vector<PosCartItemModel::Figures> lineFigures() const;
    // A sum over the cart: one figure of the lines, added in cart order and rounded to paise.
    static double cartSum(const std::vector<PosCartItemModel::Figures>& lines, double PosCartItemModel::Figures::*part);

    // Sums over the cart.
    double subtotal() const;
    double totalTax() const;
    double totalDiscount() const;
    double grandTotal() const;
    const PosCartItemModel* lineOf(const QString& itemId) const;

    bool operator==(const PosLoaded&) const { return false; }
};
// A refusal or failure of the holder. `message` is in English (the log, the headless driver);
// a bill the document store refused also carries the refusal itself, to be said in the user's
// language. Without it, a checkout's message after "Payment failed: " is a failed write.
struct PosError {
    QString message;
    std::optional<WriteRefusal> refusal;
    bool operator==(const PosError&) const { return false; }
};
struct PosPaymentProcessing {
    QString message; // "Processing payment..."
    bool operator==(const PosPaymentProcessing&) const { return false; }
};
struct PosPaymentSuccess {
    QString saleId;
    bool operator==(const PosPaymentSuccess&) const { return false; }
};

using PosState = std::variant<PosInitial, PosLoading, PosLoaded, PosError, PosPaymentProcessing, PosPaymentSuccess>;
