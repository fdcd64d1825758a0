#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The page of a route whose screen this build does not have yet: says so in the interface
// language and offers the way back when there is a page to go back to.
class NotAvailableScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotAvailableScreen(const QString& routeName, QWidget* parent = nullptr);

    QString routeName() const { return m_routeName; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();

    QString m_routeName;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_back;
};
