#pragma once

#include <QDialog>

class QComboBox;
class QTableWidget;
class QTableWidgetItem;

namespace rvh {

class Context;

// A customer's discounts in percent on the rental of vehicle categories.
class frmSetupCategoryPiceMatrix : public QDialog {
    Q_OBJECT
public:
    frmSetupCategoryPiceMatrix(Context& context, const QString& customerCode, QWidget* parent = nullptr);

    void Refresh();

private:
    void addRow(const QString& category, double discount);
    void addCategory();
    void removeCategory();
    void discountEdited(QTableWidgetItem* item);
    void save();

    Context& m_context;
    QString m_customer;
    QTableWidget* m_discounts;
    QComboBox* m_category;
};

}  // namespace rvh
