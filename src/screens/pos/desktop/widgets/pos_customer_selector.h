#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class CustomerSearchCubit;
class DesktopSearchField;
class PosCubit;
class QLabel;
class QListWidget;
class QToolButton;

// The customer line above the cart: the bill's customer ("Walking Customer" until one is chosen)
// and the button (F3) that opens the picker.
class PosCustomerSelector : public QWidget {
    Q_OBJECT
public:
    explicit PosCustomerSelector(std::shared_ptr<PosCubit> cubit, QWidget* parent = nullptr);
    QString shownName() const;
    // Opens the picker and waits until it closes.
    QCoro::Task<void> showCustomerSelectionDialog();

signals:
    void pickerClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    // The name cut to the label's width of now (the width changes when the layout settles).
    void showName();

    std::shared_ptr<PosCubit> m_cubit;
    QString m_fullName = QStringLiteral("Walking Customer");
    QLabel* m_name;
    QToolButton* m_edit;
};

// The side panel of the picker: a search field (the focus; Up and Down move through the list,
// Enter takes the marked customer) and the customers the search finds; the walk-in customer
// alone while the field is empty. A pick sets the bill's customer and closes the panel.
class CustomerSelectionDialog : public QWidget {
    Q_OBJECT
public:
    CustomerSelectionDialog(std::shared_ptr<PosCubit> pos, std::shared_ptr<CustomerSearchCubit> search, QWidget* parent = nullptr);
    ~CustomerSelectionDialog() override;
    QListWidget* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void pick(int row);

    std::shared_ptr<PosCubit> m_pos;
    std::shared_ptr<CustomerSearchCubit> m_search;
    DesktopSearchField* m_field;
    QListWidget* m_list;
    QLabel* m_message;
};
