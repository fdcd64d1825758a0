#pragma once

#include "models/auth/business_category_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ModalOverlay;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The narrow-window form of the industry-type list: a sheet from the bottom with a drag handle,
// "Select Industry Type" and a close button, the search field and the sections. A tap on a
// category closes the sheet with that category's id; the close button, Escape or Back close it
// with nothing.
class CategorySelectionSheet : public QWidget {
    Q_OBJECT
public:
    CategorySelectionSheet(std::vector<BusinessCategoryModel> categories, std::optional<BusinessCategoryModel> selectedCategory,
                           QWidget* parent = nullptr);

    // The sheet's height in a window `windowHeight` high with the keyboard covering
    // `keyboardHeight` of it: the room above the keyboard less 50, else three quarters.
    static int heightFor(int windowHeight, int keyboardHeight);
    QLineEdit* searchField() const { return m_search; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    std::vector<BusinessCategoryModel> m_categories;
    std::optional<BusinessCategoryModel> m_selected;
    QLineEdit* m_search;
    QVBoxLayout* m_sections;
};

// The industry-type field: a searchable panel of the categories the caller passes, popular ones
// first, opening under the field (or over it near the bottom of the window); in a window under
// 600 px (or the phone layout) a sheet from the bottom instead. The search matches
// names and example trades. Texts of the panel are English in every language.
class BusinessCategoryDropdown : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::vector<BusinessCategoryModel> categories;
        std::optional<BusinessCategoryModel> selectedCategory;
        std::function<void(const BusinessCategoryModel&)> onChanged;
        QString label;
        bool showPrefixIcon = false;
        bool enabled = true;
    };
    explicit BusinessCategoryDropdown(Options options, QWidget* parent = nullptr);
    ~BusinessCategoryDropdown() override;

    void setSelectedCategory(std::optional<BusinessCategoryModel> category);
    bool isOpen() const { return m_panel != nullptr; }
    QWidget* panel() const { return m_panel; }
    QLineEdit* searchField() const { return m_search; }
    bool opensUpward() const { return m_upward; }
    // The open narrow-window sheet, or null.
    ModalOverlay* sheet() const;
    // The categories the search text keeps, in the given order.
    static std::vector<BusinessCategoryModel> filter(const std::vector<BusinessCategoryModel>& all, const QString& query);

    void toggle();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showPanel();
    void showMobileBottomSheet();
    void removePanel();
    void renderSections();
    void renderField();

    Options m_o;
    QLabel* m_caption;
    QLabel* m_value;
    QLabel* m_arrow;
    QWidget* m_box;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_backdrop;
    QPointer<ModalOverlay> m_sheet;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_sections = nullptr;
    bool m_upward = false;
};
