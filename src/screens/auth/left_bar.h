#pragma once

#include <QWidget>

class QLabel;

// The promotional panel on the left of the desktop sign-in, verification and registration
// screens: the logo, a headline, a tag line and the feature chips.
class LeftBar : public QWidget {
    Q_OBJECT
public:
    explicit LeftBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_headline;
    QLabel* m_tagline;
    QList<QLabel*> m_chipLabels;
};
