/*
 * Shows one shift's takings by payment method, takes the cash counted and the float, and closes
 * the shift with the resulting cash-up. Refresh loads a TakingsSummary into m_summary and fills
 * the grid. recalculate runs after Refresh and on every edit of the two amounts, and derives the
 * three total labels through Declared. cashUp checks both amounts, asks for confirmation, closes
 * the shift with CloseShiftWithCashUp and may print the result before accepting. The two report
 * buttons build their HTML from the database on each click and show it in a report window that
 * uses the supervisor printer.
 */
#include "frmCashUp.h"

#include "CashieringPrinting.h"
#include "CashieringWidgets.h"
#include "Context.h"
#include "Errors.h"
#include "Parameters.h"
#include "Users.h"
#include "cashiering/Reports.h"
#include "ctlNumericEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Makes an empty, right-aligned label for a computed total. The object name lets the label be
// found by name.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The company name heads each printed report. With no parameters loaded it is left empty instead
// of reading through a null pointer.
QString companyOf(const Context& context)
{
    return context.gParameters ? context.gParameters->CompanyName : QString();
}

}  // namespace

frmCashUp::frmCashUp(Context& context, const QString& shiftNumber, QWidget* parent)
    : QDialog(parent), m_context(context), m_shiftNumber(shiftNumber),
      m_methods(cashieringGrid(this, "grdMethods", {QStringLiteral("Method"), QStringLiteral("Takings")})),
      m_cash(amountEdit(this, "txtCash", context.interaction())),
      m_float(amountEdit(this, "txtFloat", context.interaction())), m_closing(valueLabel(this, "lblClosingTotal")),
      m_balancing(valueLabel(this, "lblBalancingTotal")), m_shortOver(valueLabel(this, "lblShortOver"))
{
    setWindowTitle(QStringLiteral("Cash Up - Shift %1").arg(shiftNumber));
    resize(460, 520);
    // Both amount fields recompute the totals on each change of text, so the labels follow what is
    // typed.
    connect(m_cash, &QLineEdit::textChanged, this, &frmCashUp::recalculate);
    connect(m_float, &QLineEdit::textChanged, this, &frmCashUp::recalculate);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("C&ash :"), m_cash);
    form->addRow(QStringLiteral("&Float :"), m_float);
    form->addRow(QStringLiteral("Closing Total :"), m_closing);
    form->addRow(QStringLiteral("Balancing Total :"), m_balancing);
    form->addRow(QStringLiteral("Short / Over :"), m_shortOver);
    form->addRow(QStringLiteral("Supervisor Signature :"),
                 new QLabel(QStringLiteral("________________________"), this));

    QPushButton* takings = cashieringButton(this, "cmdTakings", QStringLiteral("&Takings Summary..."));
    QPushButton* summary = cashieringButton(this, "cmdShiftSummary", QStringLiteral("&Shift Summary..."));
    QPushButton* close = cashieringButton(this, "cmdCashUp", QStringLiteral("Cash &Up"));
    QPushButton* cancel = cashieringButton(this, "cmdClose", QStringLiteral("&Close"));
    connect(takings, &QPushButton::clicked, this, &frmCashUp::showTakings);
    connect(summary, &QPushButton::clicked, this, &frmCashUp::showShiftSummary);
    connect(close, &QPushButton::clicked, this, &frmCashUp::cashUp);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* reports = new QHBoxLayout;
    reports->addWidget(takings);
    reports->addWidget(summary);
    reports->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_methods);
    layout->addLayout(reports);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Refresh runs last because it writes into the grid and the labels made above.
    Refresh();
}

void frmCashUp::Refresh()
{
    // On failure m_summary keeps its previous value, which has no sections on the first load. The
    // grid still gets a TOTAL row, and Declared returns nothing.
    try {
        m_summary = BuildTakingsSummary(m_context, m_shiftNumber);
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
    // The grid has one row per section plus the TOTAL row. For example, sections Cash and Card
    // give three rows, and the last one shows m_summary.Total.
    m_methods->setRowCount(int(m_summary.Sections.size()) + 1);
    int row = 0;
    const auto addRow = [&](const QString& method, Money total) {
        m_methods->setItem(row, 0, new QTableWidgetItem(method));
        auto* amount = new QTableWidgetItem(FormatAmountGrouped(total));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_methods->setItem(row++, 1, amount);
    };
    for (const TakingsSection& s : m_summary.Sections)
        addRow(s.Title, s.Total);
    addRow(QStringLiteral("TOTAL"), m_summary.Total);
    recalculate();
}

std::optional<CashUp> frmCashUp::Declared() const
{
    const std::optional<Money> cash = amountOf(m_cash);
    const std::optional<Money> cashFloat = amountOf(m_float);
    // A summary with no sections means there is nothing to cash up, even when both amounts are
    // valid. cashUp relies on this to tell the user.
    if (!cash || !cashFloat || m_summary.Sections.empty())
        return std::nullopt;
    return CashUpOf(m_summary, *cash, *cashFloat);
}

void frmCashUp::recalculate()
{
    const std::optional<CashUp> up = Declared();
    // The balancing total depends only on the takings, so it shows even while an amount is
    // invalid. The closing and short/over labels are blanked then.
    m_balancing->setText(FormatAmountGrouped(m_summary.Total));
    m_closing->setText(up ? FormatAmountGrouped(up->ClosingTotal()) : QString());
    m_shortOver->setText(up ? FormatAmountGrouped(up->ShortOver()) : QString());
}

void frmCashUp::cashUp()
{
    Interaction& interaction = m_context.interaction();
    // The field that holds no amount is named and taken to.
    for (const auto& [field, name] : {std::pair{m_cash, "Cash"}, std::pair{m_float, "Float"}}) {
        if (!amountOf(field)) {
            interaction.inform(QStringLiteral("Please enter a valid amount for %1.").arg(QLatin1String(name)),
                               kAppTitle, Interaction::Icon::Exclamation);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    // Both amounts are valid by this point, so an empty result can only mean the shift has no
    // takings sections.
    const std::optional<CashUp> up = Declared();
    if (!up) {
        interaction.inform(QStringLiteral("The shift has no takings to cash up."), kAppTitle,
                           Interaction::Icon::Exclamation);
        return;
    }
    if (!interaction.askYesNo(
            QStringLiteral("Shift %1 will be closed with a closing total of %2.\n\nDo you wish to continue ?")
                .arg(m_shiftNumber, FormatAmountGrouped(up->ClosingTotal()))))
        return;
    // If closing the shift fails, the dialog stays open and nothing is printed.
    try {
        CloseShiftWithCashUp(m_context, m_shiftNumber, *up);
    } catch (const Error& e) {
        showError(interaction, e);
        return;
    }
    if (interaction.askYesNo(QStringLiteral("Do you wish to print the cash-up ?"))) {
        // The summary is read again after the close instead of reusing m_summary, so the printout
        // shows the shift as stored once closed.
        const TakingsSummary closed = BuildTakingsSummary(m_context, m_shiftNumber);
        frmCashieringReport report(interaction, QStringLiteral("Cash Up"),
                                   CashUpHtml(closed, *up, companyOf(m_context)), this);
        report.usePrinterOf(m_context, kSupervisorPrinter);
        report.exec();
    }
    // The dialog is accepted whether or not the cash-up was printed, since the shift is already
    // closed.
    accept();
}

void frmCashUp::showTakings()
{
    try {
        frmCashieringReport report(
            m_context.interaction(), kTakingsSummaryTitle,
            TakingsSummaryHtml(BuildTakingsSummary(m_context, m_shiftNumber), companyOf(m_context)), this);
        report.usePrinterOf(m_context, kSupervisorPrinter);
        report.exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

void frmCashUp::showShiftSummary()
{
    // As with the takings summary, this report is rebuilt on each click. A failure in building or
    // showing it is reported and leaves the dialog as it was.
    try {
        frmCashieringReport report(m_context.interaction(), kShiftSummaryTitle,
                                   ShiftSummaryHtml(BuildShiftSummary(m_context, m_shiftNumber), companyOf(m_context)),
                                   this);
        report.usePrinterOf(m_context, kSupervisorPrinter);
        report.exec();
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
    }
}

}  // namespace rvh
