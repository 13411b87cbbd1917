#pragma once

#include "Money.h"

#include <QLineEdit>
#include <optional>

namespace rvh {

class Interaction;

// A field for an amount, a whole number or a decimal number. Text that is no
// number is refused when the field is left ("Value entered must be numeric")
// and the last accepted value comes back. Amounts show with two or four decimals.
class ctlNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Amount, Whole, Decimal };

    ctlNumericEdit(Kind kind, Interaction& interaction, bool fourDecimals, QWidget* parent = nullptr);

    Money money() const { return m_money; }
    void setMoney(Money value);
    int whole() const { return int(m_number); }
    void setWhole(int value);
    double decimal() const { return m_number; }
    void setDecimal(double value);

    // Takes the text as the value; false (after telling the user) when it is no number.
    bool check();
    // The amount the text holds while it is being typed, before check: empty text is 0;
    // none when the text is no number.
    std::optional<Money> typedMoney() const;

signals:
    // A new value was accepted from the keyboard.
    void valueEdited();

protected:
    // Enter on text that is no number stops there, not at the dialog's default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void display();

    Kind m_kind;
    Interaction& m_interaction;
    bool m_fourDecimals;
    Money m_money;
    double m_number = 0;
    bool m_checking = false;
};

}  // namespace rvh
