/*
 * Takes categories through adding, searching, renaming and deleting in one holder, checking the
 * list in its state along with the stored rows, the log and the sync queue. The steps depend on
 * each other, and the session's company is cleared last because adding needs it.
 */
#include "holder_fixture.h"

#include "cubit/category/category_cubit.h"
#include "repositories/category_repository.h"

namespace {

class CategoryCubitTest : public HolderTest {};

TEST_F(CategoryCubitTest, AddRenameSearchDelete)
{
    auto cubit = std::make_shared<CategoryCubit>(repo<CategoryRepository>(), repo<AppDatabase>());
    // The trailing space in the second name is dropped on saving; the lookup of Dairy further down
    // depends on that.
    for (const char* name : {"grocery", "Dairy ", "dry fruit"})
        waitForTask(cubit->addCategory(QString::fromLatin1(name)));
    ASSERT_EQ(std::get<CategoryLoaded>(cubit->state()).categories.size(), 3u);
    EXPECT_EQ(queued(QStringLiteral("category")), 3);
    EXPECT_EQ(logged(QStringLiteral("category"), QStringLiteral("create")), 3);

    struct Case {
        QString text;
        size_t found;
    };
    // Matching ignores case and finds text anywhere in the name: DR finds dry fruit, and so does
    // "y f" across its space. Each search starts from the full list, or r could not find 3 after
    // DR had found 1.
    for (const auto& c : std::vector<Case>{{QString(), 3}, {QStringLiteral("DR"), 1}, {QStringLiteral("r"), 3}, {QStringLiteral("dry "), 1}, {QStringLiteral("y f"), 1}}) {
        SCOPED_TRACE(c.text.toStdString());
        cubit->searchCategories(c.text);
        EXPECT_EQ(std::get<CategoryLoaded>(cubit->state()).categories.size(), c.found);
    }
    // The last search left one category in the state, so the full list has to be loaded before
    // Dairy can be found in it.
    waitForTask(cubit->fetchCategories());
    auto dairy = *std::find_if(std::get<CategoryLoaded>(cubit->state()).categories.begin(),
                               std::get<CategoryLoaded>(cubit->state()).categories.end(),
                               [](const CategoryModel& c) { return c.name == QStringLiteral("Dairy"); });
    dairy.name = QStringLiteral("Milk products");
    waitForTask(cubit->updateCategory(dairy));
    EXPECT_EQ(repo<CategoryRepository>()->getCategoryById(*dairy.id)->name, QStringLiteral("Milk products"));
    EXPECT_EQ(logged(QStringLiteral("category"), QStringLiteral("update")), 1);

    waitForTask(cubit->softDeleteCategory(*dairy.id));
    EXPECT_EQ(std::get<CategoryLoaded>(cubit->state()).categories.size(), 2u);
    EXPECT_EQ(logged(QStringLiteral("category"), QStringLiteral("delete")), 1);
    // An unknown id ends in the error state instead of passing as a deletion.
    waitForTask(cubit->softDeleteCategory(QStringLiteral("missing")));
    EXPECT_TRUE(std::holds_alternative<CategoryError>(cubit->state()));

    SessionManager::setCompanyId(QString());
    waitForTask(cubit->addCategory(QStringLiteral("x")));
    EXPECT_EQ(std::get<CategoryError>(cubit->state()).message, QStringLiteral("No company ID in session"));
    // Two live categories and the deleted one, whose row stays in the table; the refused add wrote
    // nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM categories")), 3);
    cubit->close();
}

} // namespace
