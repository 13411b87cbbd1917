/*
 * Lets the user pick a category from a filtered list showing its description, daily rental,
 * insurance and free distance. All categories are loaded in order of name. Each row is keyed by
 * the category name and carries both display text and plain values. The current category, if given
 * and found, is preselected. Activating a row or pressing Select goes through choose, which stores
 * the name and accepts.
 */
#include "frmSelectCategory.h"

#include "Context.h"
#include "Errors.h"
#include "FleetForms.h"
#include "ctlFilteredList.h"
#include "fleet/Category.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace rvh {

frmSelectCategory::frmSelectCategory(Context& context, const QString& current, QWidget* parent) : QDialog(parent)
{
    const clsCaptions& captions = *context.gCaptions;
    setWindowTitle(QStringLiteral("Select ") + captions.CategoryCaption());
    lstCategories = new ctlFilteredList(
        {captions.CategoryCaption(), QStringLiteral("Description"), QStringLiteral("Rental Per Day"),
         QStringLiteral("Insurance"), QStringLiteral("Free ") + captions.OdometerUnit()},
        this);
    lstCategories->setObjectName(QStringLiteral("lstCategories"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCategories, 1);
    layout->addLayout(buttons);
    resize(620, 380);

    // Use4Decimals decides how many decimals the two price columns show.
    const bool four = context.gParameters->Use4Decimals;
    try {
        collCategories categories(context);
        categories.Load(QString(), QStringLiteral("CategoryName"));
        // Each row gets its key, the formatted strings, and the plain numbers in the same column
        // order.
        for (const clsCategory& c : categories)
            lstCategories->addRow(
                c.CategoryName,
                {c.CategoryName, c.Description, c.RentalPrice.format(four), c.InsurancePrice.format(four),
                 QString::number(c.FreeKM)},
                {c.CategoryName, c.Description, c.RentalPrice.toDouble(), c.InsurancePrice.toDouble(), c.FreeKM});
    } catch (const std::exception& e) {
        // Any standard exception while loading is shown, and the list keeps whatever rows were
        // added before it.
        showError(context.interaction(), e);
    }
    // Columns are sized after filling, so they fit the longest text.
    lstCategories->lvwList->resizeColumnsToContents();
    // When no current category is given, or its key is not in the list, the first row is selected
    // instead.
    if (current.isEmpty() || !lstCategories->selectKey(current))
        lstCategories->lvwList->selectRow(0);

    connect(lstCategories, &ctlFilteredList::activated, this, &frmSelectCategory::choose);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { choose(lstCategories->currentKey()); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    lstCategories->txtSearch->setFocus();
}

void frmSelectCategory::choose(const QVariant& name)
{
    // An invalid key is ignored and the window stays open.
    if (!name.isValid())
        return;
    SelectedCategory = name.toString();
    accept();
}

}  // namespace rvh
