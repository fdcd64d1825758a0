#pragma once

#include "models/auth/business_category_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// The industry-type field: a searchable panel of the categories the caller passes, popular ones
// first, opening under the field (or over it near the bottom of the window). The search matches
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
    // The categories the search text keeps, in the given order.
    static std::vector<BusinessCategoryModel> filter(const std::vector<BusinessCategoryModel>& all, const QString& query);

    void toggle();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showPanel();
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
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_sections = nullptr;
    bool m_upward = false;
};
