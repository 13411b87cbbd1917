/*
 * Lets the user give one tax type a new percentage and, optionally, recalculate the stored
 * tax-inclusive prices. The constructor loads every tax type into a combo box, keeping the type's
 * id as the item data and its percentage under a second role; showCurrent reads that role back for
 * the "Current Percentage" label. adjust parses and confirms the new percentage, then hands it to
 * AdjustTaxRate, while notNeeded calls SkipTaxAdjustment. Either closes the dialog with accept,
 * but only on success; "Ask Me Later" closes it with reject.
 */
#include "frmTaxAdjustment.h"

#include "Context.h"
#include "Errors.h"
#include "PricingWindows.h"
#include "pricing/TaxSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvh {

using namespace pricingui;

namespace {
// The role under which each combo item keeps its current percentage as Money. The id sits under
// Qt::UserRole, where addItem puts it, so showCurrent needs no reload.
constexpr int kPercentageRole = Qt::UserRole + 1;
}

frmTaxAdjustment::frmTaxAdjustment(Context& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Tax Rate Adjustment"));
    resize(480, 280);
    auto* info = new QLabel(QStringLiteral("When a tax percentage changes, give the tax type its new percentage. "
                                           "The prices stored with tax can be recalculated so that the prices "
                                           "without tax stay the same."),
                            this);
    info->setWordWrap(true);
    m_taxType = new QComboBox(this);
    m_taxType->setObjectName(QStringLiteral("cboTaxType"));
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("lblCurrentPercentage"));
    m_newPercentage = lineEdit(this, "txtNewPercentage");
    m_keepExcl = checkBox(this, "chkKeepPricesExcl", QStringLiteral("Recalculate the prices that include tax"), true);

    // A load failure is reported but does not stop construction. With no items listed, Adjust is
    // left disabled below.
    collRavlonTaxTypes types(context);
    try {
        types.LoadAll();
    } catch (const Error& e) {
        showError(context.interaction(), e);
    }
    for (const clsRavlonTaxType& t : types) {
        m_taxType->addItem(QString::number(t.RavlonTaxRateID) + QStringLiteral(" - ") + t.TaxDescription,
                           t.RavlonTaxRateID);
        // count() - 1 is the index of the item addItem has just appended.
        m_taxType->setItemData(m_taxType->count() - 1, QVariant::fromValue(t.TaxPercentage), kPercentageRole);
    }
    // findData searches Qt::UserRole, where the ids are, and returns -1 when the default type is
    // not listed. The first item, which the combo selects on the first addItem, then stays
    // current.
    const int preferred = m_taxType->findData(context.parameters().DefaultTaxType);
    if (preferred >= 0)
        m_taxType->setCurrentIndex(preferred);
    // The signal is connected only after the list is filled, and the label's first text comes from
    // the explicit showCurrent call at the end of the constructor.
    connect(m_taxType, &QComboBox::currentIndexChanged, this, &frmTaxAdjustment::showCurrent);

    QPushButton* adjustButton = button(this, "cmdAdjust", QStringLiteral("&Adjust"));
    adjustButton->setDefault(true);
    // An empty list leaves nothing to adjust, so the button cannot start an adjustment without a
    // tax type.
    adjustButton->setEnabled(m_taxType->count() > 0);
    QPushButton* notNeededButton = button(this, "cmdNotNeeded", QStringLiteral("&No Adjustment Needed"));
    QPushButton* later = button(this, "cmdClose", QStringLiteral("Ask Me &Later"));
    connect(adjustButton, &QPushButton::clicked, this, &frmTaxAdjustment::adjust);
    connect(notNeededButton, &QPushButton::clicked, this, &frmTaxAdjustment::notNeeded);
    // Reject rather than accept, so the caller can tell "later" apart from the two outcomes that
    // end with accept.
    connect(later, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Tax Type"), m_taxType);
    form->addRow(QStringLiteral("Current Percentage"), m_current);
    form->addRow(QStringLiteral("New &Percentage"), m_newPercentage);
    form->addRow(QString(), m_keepExcl);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(notNeededButton);
    buttons->addStretch();
    buttons->addWidget(adjustButton);
    buttons->addWidget(later);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    showCurrent();
}

void frmTaxAdjustment::showCurrent()
{
    const QVariant percentage = m_taxType->currentData(kPercentageRole);
    // currentData gives an invalid QVariant when no item is current (index -1), and the label is
    // then cleared.
    m_current->setText(percentage.isValid() ? percentage.value<Money>().format(true) + QStringLiteral(" %")
                                            : QString());
}

void frmTaxAdjustment::adjust()
{
    // Guards the case of an empty list, should the button be triggered anyway.
    if (m_taxType->currentIndex() < 0)
        return;
    // parse yields an empty optional for text that is not a number, for example "abc". The user is
    // then told, and focus returns to the field with the text kept.
    const std::optional<Money> percentage = Money::parse(m_newPercentage->text());
    if (!percentage) {
        m_context.interaction().inform(QStringLiteral("Only numeric values can be entered into this field"),
                                       QStringLiteral("Invalid Input"), Interaction::Icon::Exclamation);
        m_newPercentage->setFocus();
        return;
    }
    // The "from" part repeats the label text, which already ends in " %".
    if (!m_context.interaction().askYesNo(QStringLiteral("The tax type ") + m_taxType->currentText() +
                                              QStringLiteral(" will change from ") + m_current->text() +
                                              QStringLiteral(" to ") + percentage->format(true) +
                                              QStringLiteral(" %.\nDo you wish to continue ?"),
                                          windowTitle()))
        return;
    try {
        // currentData() without a role returns the id that addItem stored. The checkbox tells
        // AdjustTaxRate whether to recalculate the prices.
        const TaxAdjustmentResult result =
            AdjustTaxRate(m_context, m_taxType->currentData().toInt(), *percentage, m_keepExcl->isChecked());
        const clsCaptions& captions = m_context.captions();
        QString message = QStringLiteral("Changes made successfully.");
        // The counts are reported only when prices were recalculated. The captions supply the
        // plural names the installation uses for rates, items and categories.
        if (m_keepExcl->isChecked())
            message += QStringLiteral("\n\n%1: %2\n%3: %4\n%5: %6\nPrices in the price matrices: %7")
                           .arg(captions.RateCaptionPlural())
                           .arg(result.rates)
                           .arg(captions.ItemCaptionPlural())
                           .arg(result.items)
                           .arg(captions.CategoryCaptionPlural())
                           .arg(result.categories)
                           .arg(result.matrixPrices);
        m_context.interaction().inform(message, windowTitle(), Interaction::Icon::Information);
        // The dialog closes only after AdjustTaxRate succeeds. On an Error it stays open with the
        // inputs unchanged.
        accept();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmTaxAdjustment::notNeeded()
{
    try {
        // As with adjust, the dialog is accepted only if SkipTaxAdjustment does not throw.
        SkipTaxAdjustment(m_context);
        accept();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
