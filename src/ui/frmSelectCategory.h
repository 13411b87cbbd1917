#pragma once

#include <QDialog>

class QPushButton;

namespace rvh {

class Context;
class ctlFilteredList;

// Picks a category from the list with its prices; Select (or Enter, or a double click)
// closes the window with SelectedCategory.
class frmSelectCategory : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectCategory(Context& context, const QString& current = {}, QWidget* parent = nullptr);

    QString SelectedCategory;

    ctlFilteredList* lstCategories;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

private:
    void choose(const QVariant& name);
};

}  // namespace rvh
