#pragma once

#include <QFrame>
#include <QString>

#include <vector>

class QCheckBox;
class QLabel;
class QVBoxLayout;

// The "Order Summary" card of a desktop document editor: labelled amounts, one of them the
// round-off with its switch, dividers, highlighted totals. The editor hands the rows on every
// redraw; the card keeps nothing of its own but the widgets.
class DocumentSummaryCard : public QFrame {
    Q_OBJECT
public:
    struct Row {
        enum class Kind { amount, roundOff, divider };
        Kind kind = Kind::amount;
        QString label;
        double value = 0.0;
        bool highlight = false;
        QString objectName;
    };

    explicit DocumentSummaryCard(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setRows(const std::vector<Row>& rows, bool roundOffEnabled);
    // The shown value of the row with that object name ("" when none).
    QString valueText(const QString& objectName) const;

signals:
    void roundOffToggled(bool enabled);

private:
    QLabel* m_title;
    QVBoxLayout* m_rows;
    QCheckBox* m_roundOff = nullptr;
};
