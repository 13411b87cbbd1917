#pragma once

#include <QDateEdit>

namespace rvh {

// A date field that takes typed digits wherever the cursor stands: the first digit
// replaces the section under the cursor (a plain date field refuses digits typed
// into a section it did not select, as after a click), and a full section moves
// on to the next one, so "28022026" gives 28/02/2026.
class ctlDateEdit : public QDateEdit {
public:
    explicit ctlDateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_typingSection = false;  // the last key was a digit of the section still current
};

}  // namespace rvh
