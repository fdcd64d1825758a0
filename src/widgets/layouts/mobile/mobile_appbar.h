#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class ElidedLabel;
class ModalOverlay;
class QAbstractButton;

// The top bar of the phone's main pages: the current company's name ("Company" when the session
// has none) between a store icon and a down arrow. A tap opens the company list in a bottom
// sheet; when a company was picked there (the sheet closes with true) every page is dropped and
// the dashboard opens for the new company. Closing the sheet otherwise changes nothing.
class MobileAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit MobileAppBar(QWidget* parent = nullptr);

    QString companyNameText() const;
    QAbstractButton* titleButton() const { return m_title; }
    // The open company sheet, or null.
    ModalOverlay* companySheet() const;
    // Opens the company sheet (a second call while it is open does nothing).
    void openCompanySheet();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadCompanyName();

    QAbstractButton* m_title;
    ElidedLabel* m_name;
    QPointer<ModalOverlay> m_sheet;
};
