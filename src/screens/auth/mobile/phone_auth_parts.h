#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the phone sign-in, verification and registration screens share: the light gradient with
// its soft circles, the scrolling column the content sits in, the white form card, the heading
// and the touch-sized links.
namespace phone_auth {

// Paints the gradient, the two soft circles and the ring over the whole of `w`.
void paintBackground(QWidget* w);
// The white rounded card a form sits in; its layout has the card's inner margins.
QFrame* formCard(const QString& objectName, QWidget* parent, QVBoxLayout** layout);
// The screen's heading (large, bold, centred, wrapping) and the grey line under it.
QLabel* heading(const QString& objectName, QWidget* parent);
QLabel* subline(QWidget* parent);
// The short bar in the primary colour under the logo.
QWidget* accentBar(QWidget* parent);
// A flat link in the primary colour, at least 48 x 48 (a finger's target).
QPushButton* linkButton(const char* objectName, QWidget* parent);

} // namespace phone_auth

// A phone sign-in screen's backdrop: the gradient behind a column that scrolls vertically only,
// at most 520 wide and centred, holding `content`.
class PhoneAuthBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit PhoneAuthBackdrop(QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
