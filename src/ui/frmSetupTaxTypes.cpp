/*
 * Edits the company's tax types in a grid of code, description and percentage, and picks the
 * default type from a combo box. The combo box is rebuilt from the grid whenever a cell is edited
 * or a row is added or removed. The constructor loads the stored types, or seeds one row from the
 * parameters when none are stored. Save checks every row, requires a default, and passes the list,
 * the default code and the apply choice to SaveTaxTypes. The dialog closes only when that call
 * succeeds.
 */
#include "frmSetupTaxTypes.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"
#include "pricing/TaxSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

using namespace pricingui;

frmSetupTaxTypes::frmSetupTaxTypes(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    const clsParameters& parameters = context.parameters();
    setWindowTitle(QStringLiteral("Setup Tax Types"));
    resize(520, 400);
    auto* info =
        new QLabel(QStringLiteral("Enter the tax types the company charges and choose the default one."), this);
    info->setWordWrap(true);
    m_types = grid(this, "grdTaxTypes",
                   {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Percentage")});
    m_types->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_default = new QComboBox(this);
    m_default->setObjectName(QStringLiteral("cboDefaultTaxType"));
    // The apply box starts checked only while the default tax types have not yet been set.
    m_apply = checkBox(this, "chkApplyDefault", QStringLiteral("Give every taxable item and rate the default tax type"),
                       !parameters.DefaultTaxTypesSet);

    collRavlonTaxTypes types(context);
    // A load failure is shown, but the dialog still opens with whatever the collection holds.
    try {
        types.LoadAll();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    for (const clsRavlonTaxType& t : types)
        addRow(t.RavlonTaxRateID, t.TaxDescription, t.TaxPercentage.format(true));
    // With no stored types, one row is seeded so there is always a type to pick as default. It
    // gets code 1, the tax caption (or "Tax" when the caption is empty) and the parameters'
    // percentage.
    if (types.Count() == 0) {
        const QString word = parameters.TaxCaption().isEmpty() ? QStringLiteral("Tax") : parameters.TaxCaption();
        addRow(1, word, parameters.TaxPercentage.format(true));
    }
    // The combo must be filled before the stored default can be selected. If DefaultTaxType
    // matches no code, refreshDefaults has already left the first entry selected.
    refreshDefaults();
    const int current = m_default->findData(parameters.DefaultTaxType);
    if (current >= 0)
        m_default->setCurrentIndex(current);
    // Connected only after the initial rows are in. addRow blocks the grid's signals in any case,
    // so only the user's own edits reach this.
    connect(m_types, &QTableWidget::itemChanged, this, &frmSetupTaxTypes::refreshDefaults);

    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"));
    QPushButton* remove = button(this, "cmdRemove", QStringLiteral("&Remove"));
    QPushButton* saveButton = button(this, "cmdSave", QStringLiteral("&Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));
    connect(add, &QPushButton::clicked, this, &frmSetupTaxTypes::addType);
    connect(remove, &QPushButton::clicked, this, &frmSetupTaxTypes::removeType);
    connect(saveButton, &QPushButton::clicked, this, &frmSetupTaxTypes::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Default Tax Type"), m_default);
    form->addRow(QString(), m_apply);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(m_types);
    layout->addLayout(rowButtons);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void frmSetupTaxTypes::addRow(int code, const QString& description, const QString& percentage)
{
    // Signals stay blocked for the whole insertion, so partly filled rows never reach
    // refreshDefaults. Callers that need the combo updated call it themselves.
    const QSignalBlocker quiet(m_types);
    const int row = m_types->rowCount();
    m_types->insertRow(row);
    setCell(m_types, row, 0, QString::number(code), true);
    setCell(m_types, row, 1, description);
    setCell(m_types, row, 2, percentage, true);
}

void frmSetupTaxTypes::addType()
{
    // The new code is one more than the highest code in the grid, and at least 1. For example,
    // codes 1, 3 and 2 give 4. A non-numeric code reads as 0 through toInt.
    int next = 1;
    for (int row = 0; row < m_types->rowCount(); ++row)
        next = std::max(next, m_types->item(row, 0)->text().toInt() + 1);
    addRow(next, QString(), QStringLiteral("0.0000"));
    refreshDefaults();
    // Moves into the new row's description cell, ready for typing.
    m_types->setCurrentCell(m_types->rowCount() - 1, 1);
    m_types->editItem(m_types->item(m_types->rowCount() - 1, 1));
}

void frmSetupTaxTypes::removeType()
{
    const int row = m_types->currentRow();
    // Nothing happens when no row is current.
    if (row < 0)
        return;
    m_types->removeRow(row);
    refreshDefaults();
}

void frmSetupTaxTypes::refreshDefaults()
{
    // The current default's code is kept across the rebuild. If that code is gone afterwards, the
    // first entry is selected instead.
    const QVariant current = m_default->currentData();
    const QSignalBlocker quiet(m_default);
    m_default->clear();
    for (int row = 0; row < m_types->rowCount(); ++row) {
        const QTableWidgetItem* code = m_types->item(row, 0);
        const QTableWidgetItem* description = m_types->item(row, 1);
        // Rows with a missing cell or a non-integer code are left out of the list. A row with code
        // "2" and description "Sales" gives the entry "2 - Sales" with data 2.
        if (!code || !description)
            continue;
        bool ok = false;
        const int value = code->text().trimmed().toInt(&ok);
        if (ok)
            m_default->addItem(QString::number(value) + QStringLiteral(" - ") + description->text(), value);
    }
    const int index = m_default->findData(current);
    // On an empty list the index stays -1, which save then refuses.
    m_default->setCurrentIndex(index >= 0 ? index : 0);
}

void frmSetupTaxTypes::save()
{
    std::vector<clsRavlonTaxType> types;
    for (int row = 0; row < m_types->rowCount(); ++row) {
        clsRavlonTaxType t;
        bool ok = false;
        t.RavlonTaxRateID = m_types->item(row, 0)->text().trimmed().toInt(&ok);
        const std::optional<Money> percentage = Money::parse(m_types->item(row, 2)->text());
        // Stops at the first row whose code is not an integer or whose percentage does not parse.
        // The cursor moves to the bad cell (the percentage when the code was fine) and nothing is
        // saved.
        if (!ok || !percentage) {
            m_context.interaction().inform(QStringLiteral("Only numeric values can be entered into this field"),
                                           QStringLiteral("Invalid Input"), Interaction::Icon::Exclamation);
            m_types->setCurrentCell(row, ok ? 2 : 0);
            return;
        }
        t.TaxPercentage = *percentage;
        t.TaxDescription = m_types->item(row, 1)->text().trimmed();
        types.push_back(std::move(t));
    }
    if (m_default->currentIndex() < 0) {
        m_context.interaction().inform(QStringLiteral("Please choose the default tax type from the list."), kAppTitle,
                                       Interaction::Icon::Exclamation);
        return;
    }
    // On success a message is shown and the dialog is accepted. On an Error the message is shown
    // and the dialog stays open with the edits intact.
    try {
        SaveTaxTypes(m_context, types, m_default->currentData().toInt(), m_apply->isChecked());
        m_context.interaction().inform(QStringLiteral("Saved Successfully."), kAppTitle,
                                       Interaction::Icon::Information);
        accept();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
