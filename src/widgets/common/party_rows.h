#pragma once

#include "models/party_model.h"

#include <QWidget>

// The name lines of a party: the business name when it is not blank, else the name; the second
// line is the name when the business name was used.
struct PartyNameLines {
    QString primary;
    QString secondary;
    static PartyNameLines of(const QString& name, const std::optional<QString>& businessName);
};

// One party as an option of the party pick lists: its name lines and, for a balance above 0, the
// short amount with the direction ("Take" green, "Give" red).
class PartyDropdownMenuDesign : public QWidget {
    Q_OBJECT
public:
    explicit PartyDropdownMenuDesign(const PartyModel& party, QWidget* parent = nullptr);
    QString amountText() const;
    QColor directionColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_amount;
    QColor m_color;
};

// The party cell of desktop list tables: a coloured initial avatar, the name and a grey line.
class PartyTableCell : public QWidget {
    Q_OBJECT
public:
    PartyTableCell(const QString& name, const std::optional<QString>& businessName = std::nullopt, QWidget* parent = nullptr);
    QString avatarLetter() const { return m_letter; }
    QColor avatarColor() const { return m_color; }
    // The same text always gets the same of the 18 avatar colours.
    static QColor avatarColorFor(const QString& text);

private:
    QString m_letter;
    QColor m_color;
};
