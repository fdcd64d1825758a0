#pragma once

#include "cubit/cubit.h"
#include "db/database_engine.h"
#include "models/category_model.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

class AppDatabase;
class CategoryRepository;
struct Category;

struct CategoryInitial {
    bool operator==(const CategoryInitial&) const = default;
};
struct CategoryLoading {
    bool operator==(const CategoryLoading&) const = default;
};
struct CategoryLoaded {
    std::vector<CategoryModel> categories;
    bool operator==(const CategoryLoaded&) const = default;
};
struct CategoryError {
    QString message;
    bool operator==(const CategoryError&) const = default;
};
using CategoryState = std::variant<CategoryInitial, CategoryLoading, CategoryLoaded, CategoryError>;

// The item categories of the current company (one holder for the whole program). Every change
// writes the category, its activity-log row and its sync-queue row in one transaction and sends
// after the commit. Never throws.
class CategoryCubit : public Cubit<CategoryState>, public std::enable_shared_from_this<CategoryCubit> {
public:
    CategoryCubit(std::shared_ptr<CategoryRepository> repository, std::shared_ptr<AppDatabase> database);
    // The live {"totalQuantity", "totalValue" (at purchase price), "itemCount"} of the category's
    // items, for as long as the subscription is kept; throws what the database throws.
    db::WatchSubscription watchStockSummary(const QString& categoryId,
                                            std::function<void(const std::map<QString, double>&)> onValue) const;

    // The company's categories as stored, read here on the window's thread; throws what the
    // database throws.
    std::vector<Category> storedCategories(const QString& companyId) const;

    QCoro::Task<void> fetchCategories();
    // Case-insensitive substring match over the loaded categories; an empty text shows them all.
    void searchCategories(const QString& text);
    QCoro::Task<void> addCategory(QString name);
    QCoro::Task<void> updateCategory(CategoryModel category);
    QCoro::Task<void> softDeleteCategory(QString categoryId);
    void resetCategoryState();

private:
    QCoro::Task<void> write(CategoryModel category, std::optional<CategoryModel> old, QString action);
    // Logs the failure of `method` and publishes its text.
    void fail(const QString& method, const std::exception& e);

    const std::shared_ptr<CategoryRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    std::vector<CategoryModel> m_loaded;
    bool m_busy = false;
};
