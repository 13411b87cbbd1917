/*
 * Builds a tabbed editor for the company-wide parameters, plus a workstation tab for values kept
 * in the local INI file. build goes through clsParameters::columns(). For each column it picks a
 * tab and a label from kPlaces or from rules on the column name, chooses a widget by the member's
 * type and registers that widget's show and read steps in m_fields. The constructor then fills the
 * widgets from the parameters. resolveMnemonics runs once every widget exists, so keyboard
 * shortcuts do not clash within a page. save checks the numeric edits, reads the widgets into a
 * copy of the parameters and saves it, and only then writes the workstation keys and accepts.
 */
#include "frmSetupCompany.h"

#include "Captions.h"
#include "CompanySettings.h"
#include "Context.h"
#include "Errors.h"
#include "IniFiler.h"
#include "Schema.h"
#include "Users.h"
#include "ctlNumericEdit.h"
#include "frmSetupTaxTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace rvh {

namespace {

// Each value is both a page index and an index into kTabTitles and the form array in build;
// TabCount sizes those arrays and must stay last.
enum Tab { Company, Tax, Reservations, Documents, Captions, Accounting, Statements, Other, TabCount };

// The letter after '&' is the tab's shortcut, and resolveMnemonics reserves it on every page.
const char* const kTabTitles[TabCount] = {"Co&mpany",  "&Tax",        "&Reservations",        "&Documents",
                                          "C&aptions", "Acco&unting", "&Landlord Statements", "&Other"};

// Where a column is edited and what its label says; columns not listed go to Other
// under their own name split into words.
struct Place {
    const char* column;
    Tab tab;
    const char* label;
};

// Within each tab, rows appear in the order of this array. A listed column that
// clsParameters::columns() lacks gets no row. An int column whose label has no trailing ':'
// becomes a checkbox, and the empty labels give the extra address lines a caption with no text.
const Place kPlaces[] = {
    {"CompanyName", Company, "Company &Name:"},
    {"Address1", Company, "Addr&ess:"},
    {"Address2", Company, ""},
    {"Address3", Company, ""},
    {"Address4", Company, ""},
    {"Address5", Company, ""},
    {"Tel", Company, "Tel:"},
    {"Fax", Company, "&Fax:"},
    {"Cell", Company, "&Cell:"},
    {"Email", Company, "E-ma&il:"},
    {"Website", Company, "&Website:"},
    {"RegistrationNumber", Company, "Re&gistration Number:"},
    {"CompanyCode", Company, "Com&pany Code:"},
    {"BankDetailsHeader", Company, "Bank Details &Heading:"},
    {"BankDetailsBank", Company, "&Bank:"},
    {"BankDetailsBranch", Company, "Bank B&ranch:"},
    {"BankDetailsBranchCode", Company, "Branch Co&de:"},
    {"BankDetailsAccountNo", Company, "Account N&umber:"},
    {"BankDetailsAccountName", Company, "Account Nam&e:"},

    {"TaxAllow", Tax, "The company &charges tax"},
    {"TaxPercentage", Tax, "Tax &Percentage:"},
    {"TaxNumber", Tax, "Tax &Number:"},
    {"DefaultTaxType", Tax, "&Default Tax Type:"},
    {"PasTaxCode", Tax, "&Accounting Tax Code:"},
    {"Use4Decimals", Tax, "&Four decimals for rates and amounts"},
    {"DefaultTaxTypesSet", Tax, "Default tax types &set up"},
    {"ZATaxAdjusted", Tax, "Tax rate ad&justment done"},

    {"OdometerUnit", Reservations, "Odometer U&nit:"},
    {"GracePeriod", Reservations, "&Grace Period (hours):"},
    {"DefaultTimeStart", Reservations, "Default Start T&ime:"},
    {"DefaultTimeEnd", Reservations, "Default &End Time:"},
    {"BranchLogin", Reservations, "Select &branch at login"},
    {"UseSeasons", Reservations, "Use s&easonal rates"},
    {"MultiBranchCheckout", Reservations, "&Multi-branch check-out"},
    {"ForceAgentCommission", Reservations, "Force agent &commission"},
    {"AddDayToBookings", Reservations, "&Add a day to reservations"},
    {"UseBookingDescription", Reservations, "Use reservation &description"},
    {"UniqueRateDesc", Reservations, "&Unique rate descriptions"},
    {"DisablePrepaymentWarningMessage", Reservations, "No prepayment &warning"},
    {"YearsPast", Reservations, "Booking Chart &Years Back:"},
    {"YearsFuture", Reservations, "Booking Chart Years A&head:"},
    {"UseDepInterestRates", Reservations, "Interest on de&posits"},
    {"DelivAsPhysical", Reservations, "Deli&very address as physical address"},
    {"HideOnUserLVL", Reservations, "&Hide items by user"},
    {"UseAccessControl", Reservations, "Use access control"},
    {"DisposalCheckFromDate", Reservations, "Disposal checks reservations &from its date"},
    {"UseMaintenance", Reservations, "Use main&tenance"},
    {"FirstMaintenance", Reservations, "First Maintenance:"},
    {"RecurringMaintenance", Reservations, "Recurring Maintenance:"},
    {"PaxSystem", Reservations, "Passenger system"},
    {"SuppressMove", Reservations, "Suppress move on daily trips"},
    {"SuppressAddItem", Reservations, "Suppress adding items"},
    {"TableCount", Reservations, "Restaurant Tables:"},

    {"UseOwnLetterHead", Documents, "Print on own &letterhead"},
    {"ContractUseOwnLetterhead", Documents, "Print &contracts on own letterhead"},
    {"ProvisionalHeader", Documents, "&Provisional Heading:"},
    {"ProvisionalMess", Documents, "Provisional Message:"},
    {"ConfirmedHeader", Documents, "C&onfirmed Heading:"},
    {"ConfirmedMess", Documents, "Confirmed Message:"},
    {"ContractHeader", Documents, "Co&ntract Heading:"},
    {"ContractMess", Documents, "Contract Message:"},
    {"CustomInvoiceNote", Documents, "Invoice Note:"},
    {"CustomerInvoiceNote", Documents, "Customer Invoice Note:"},
    {"ProvisionalInvoiceNote", Documents, "Provisional Invoice Note:"},
    {"LandlordStatementNote", Documents, "Landlord Statement Note:"},
    {"TermsAndConditions", Documents, "&Terms and Conditions:"},
    {"RemoveRemarks", Documents, "&Remove remarks"},
    {"DetailedOpenItem", Documents, "&Detailed open items"},
    {"DisplayCustNotes", Documents, "&Show customer notes"},

    {"NextCustInvNum", Accounting, "Next &Customer Invoice:"},
    {"NextSuppInvNum", Accounting, "Next &Supplier Invoice:"},
    {"NextShiftNum", Accounting, "Next S&hift Number:"},
    {"CustInvDate", Accounting, "Customer Invoice &Date (0-2):"},
    {"SuppInvDate", Accounting, "Supplier Invoice D&ate (0-2):"},
    {"CommissionInvDate", Accounting, "Commission Invoice Date (0-2):"},
    {"ChargesUpdateMethod", Accounting, "Charges Update Method:"},
    {"ExchangeToPound", Accounting, "&Exchange Rate:"},
    {"DefaultWSClient", Accounting, "Default &WS Client:"},
};

// "BankDetailsAccountNo" as "Bank Details Account No:".
QString labelOf(const QString& column)
{
    // A space goes in only where a lower-case letter is followed by a capital, so runs of capitals
    // stay together: "HideOnUserLVL" becomes "Hide On User LVL:".
    QString words;
    for (int i = 0; i < column.size(); ++i) {
        const QChar c = column.at(i);
        if (i > 0 && c.isUpper() && column.at(i - 1).isLower())
            words += QLatin1Char(' ');
        words += c;
    }
    return words + QLatin1Char(':');
}

// "ItemUDFDesc2" as "Vehicle field 2:", "ItemUDFReminderDesc1" as "Vehicle reminder 1:";
// empty for a column that is not a caption.
QString captionLabel(const QString& column, const QString& itemWord)
{
    // The owner and "Reminder" are optional, and the number is a single digit. "UDFDesc1" gives
    // "General field 1:", while "ItemUDFDesc12" does not match and falls back to labelOf.
    static const QRegularExpression pattern(QStringLiteral("^(Item|Rates|Supplier)?UDF(Reminder)?Desc(\\d)$"));
    const QRegularExpressionMatch m = pattern.match(column);
    if (!m.hasMatch())
        return {};
    const QString owner = m.captured(1);
    const QString word = owner == QLatin1String("Item")       ? itemWord
                         : owner == QLatin1String("Rates")    ? QStringLiteral("Rate")
                         : owner == QLatin1String("Supplier") ? QStringLiteral("Supplier")
                                                              : QStringLiteral("General");
    return word + (m.captured(2).isEmpty() ? QStringLiteral(" field ") : QStringLiteral(" reminder ")) + m.captured(3) +
           QLatin1Char(':');
}

const ColumnDef* columnDef(const QString& column)
{
    // The table is looked up once. If it is missing, every call returns null, and text columns
    // then get single-line edits limited to 255 characters.
    static const TableDef* table = findTable(QStringLiteral("Parameter"));
    if (table)
        for (const ColumnDef& c : table->columns)
            if (column == QLatin1String(c.name))
                return &c;
    return nullptr;
}

// The letter after a single '&', lower case; null when the text has none.
QChar mnemonicOf(const QString& text)
{
    // A "&&" pair is an escaped ampersand and is skipped by jumping two characters. For "Tom &&
    // &Jerry" the '&' at 4 is followed by '&', the next search from 6 finds 7, and 'j' is
    // returned. A trailing '&' gives null.
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('&'), i + 2))
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
    return {};
}

// The text with its mnemonic moved to a letter not in use, a word's first letter when one is
// free; without one when every letter is taken.
QString moveMnemonic(const QString& text, QSet<QChar>& used)
{
    QString plain = text;
    // Only the first '&' is removed before a new position is chosen.
    plain.remove(plain.indexOf(QLatin1Char('&')), 1);
    qsizetype chosen = -1;
    // The first pass tries only letters that start a word; the second accepts any free letter. For
    // "Addr&ess:" with 'a' taken, pass 0 rejects 'A', and pass 1 takes 'd' if it is free, giving
    // "A&ddress:".
    for (int pass = 0; pass < 2 && chosen < 0; ++pass)
        for (qsizetype i = 0; i < plain.size() && chosen < 0; ++i) {
            const bool wordStart = i == 0 || !plain[i - 1].isLetter();
            if (plain[i].isLetter() && (pass == 1 || wordStart) && !used.contains(plain[i].toLower()))
                chosen = i;
        }
    if (chosen < 0)
        return plain;
    // The chosen letter is reserved so that later clashes on the same page avoid it.
    used.insert(plain[chosen].toLower());
    return plain.insert(chosen, QLatin1Char('&'));
}

// The captions' defaults in words, for the label of the caption tab.
QString captionsHint()
{
    return QStringLiteral("A caption left empty shows its default (\"User Defined Field\" and its number).");
}

}  // namespace

frmSetupCompany::frmSetupCompany(Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_parameters(*context.gParameters)
{
    setWindowTitle(QStringLiteral("Company Settings"));
    build();
    m_fields.show(m_parameters);
    // Without the kUsersSetup right the fields stay editable, but Save and the tax-types button
    // are disabled.
    const bool mayChange = HoldsRight(context, kUsersSetup);
    cmdSave->setEnabled(mayChange);
    cmdTaxTypes->setEnabled(mayChange);
    if (!mayChange)
        cmdSave->setToolTip(QStringLiteral("You do not have the rights to ") + kCompanySettingsToDo + QLatin1Char('.'));
}

void frmSetupCompany::build()
{
    Interaction& interaction = m_context.interaction();
    tabCompany = new QTabWidget(this);
    tabCompany->setObjectName(QStringLiteral("tabCompany"));
    // One form per Tab value, filled through the enum as an index.
    QFormLayout* forms[TabCount];
    for (int t = 0; t < TabCount; ++t) {
        auto* page = new QWidget;
        forms[t] = new QFormLayout(page);
        forms[t]->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        // Each page sits in a scroll area, so a long tab scrolls rather than stretching the
        // dialog.
        tabCompany->addTab(scroll, QString::fromLatin1(kTabTitles[t]));
    }
    // The hint is added before any field, so it is the first row of the Captions tab.
    forms[Captions]->addRow(new QLabel(captionsHint()));

    // Listed columns first, in the order above, then any other saved column.
    std::vector<std::pair<const ColumnMap<clsParameters>*, const Place*>> order;
    // The outer loop runs over kPlaces, so listed columns keep that array's order, not the order
    // of clsParameters::columns().
    for (const Place& place : kPlaces)
        for (const ColumnMap<clsParameters>& c : clsParameters::columns())
            if (QLatin1String(c.column) == QLatin1String(place.column))
                order.emplace_back(&c, &place);
    for (const ColumnMap<clsParameters>& c : clsParameters::columns()) {
        const bool placed = std::any_of(std::begin(kPlaces), std::end(kPlaces), [&c](const Place& p) {
            return QLatin1String(c.column) == QLatin1String(p.column);
        });
        // An unlisted column gets a row only when its use includes Updated.
        if (!placed && (c.use & Updated))
            order.emplace_back(&c, nullptr);
    }

    for (const auto& [column, place] : order) {
        const QString name = QString::fromLatin1(column->column);
        // The name rules are tried in order, and the first match wins. "SupplierUDFDesc1" contains
        // "UDF" and goes to Captions, and "SupplierCode" would match "Supplier" for Statements
        // before "Supp" for Accounting.
        const Tab tab = place                                 ? place->tab
                        : name.contains(QLatin1String("UDF")) ? Captions
                        : name.startsWith(QLatin1String("Owned")) || name.contains(QLatin1String("Landlord")) ||
                                name.contains(QLatin1String("Supplier")) || name.contains(QLatin1String("Tenant")) ||
                                name.contains(QLatin1String("ThirdParty"))
                            ? Statements
                        : name.startsWith(QLatin1String("Xero")) || name.contains(QLatin1String("Interface")) ||
                                name.contains(QLatin1String("Electronic")) || name.contains(QLatin1String("Supp")) ||
                                name.contains(QLatin1String("Business")) || name.contains(QLatin1String("CustDoc"))
                            ? Accounting
                            : Other;
        // When no captions are loaded, "Item" stands in for the item word.
        const QString captionText =
            captionLabel(name, m_context.gCaptions ? m_context.gCaptions->ItemCaption() : QStringLiteral("Item"));
        const QString label = place                    ? QString::fromLatin1(place->label)
                              : !captionText.isEmpty() ? captionText
                                                       : labelOf(name);
        QWidget* widget = nullptr;
        const auto member = column->member;
        // The member is a variant of pointers to members. Each branch below handles one
        // alternative, and a type none of them handles leaves widget null, so the column is
        // skipped.
        if (const auto* text = std::get_if<QString clsParameters::*>(&member)) {
            const ColumnDef* def = columnDef(name);
            // A Memo column gets a multi-line edit; with Tab changing focus, the Tab key moves to
            // the next field instead of typing a tab.
            if (def && def->type == ColumnType::Memo) {
                auto* edit = new QPlainTextEdit;
                edit->setTabChangesFocus(true);
                edit->setFixedHeight(70);
                widget = edit;
                m_fields.bind(edit, *text);
            } else {
                auto* edit = new QLineEdit;
                // The schema's size limits the length, with 255 used when there is no definition
                // or the size is 0.
                edit->setMaxLength(def && def->size > 0 ? def->size : 255);
                // An empty unit reads as the default one; the field says which.
                if (name == QLatin1String("OdometerUnit") && m_context.gCaptions) {
                    // A copy of the captions with the unit cleared yields the default unit for the
                    // placeholder, and the real captions are left untouched.
                    clsCaptions defaults = *m_context.gCaptions;
                    defaults.setOdometerUnit(QString());
                    edit->setPlaceholderText(defaults.OdometerUnit());
                }
                widget = edit;
                m_fields.bind(edit, *text);
            }
        } else if (const auto* flag = std::get_if<bool clsParameters::*>(&member)) {
            // A checkbox carries its own text, so a trailing ':' is dropped from it.
            auto* box = new QCheckBox(label.chopped(label.endsWith(QLatin1Char(':')) ? 1 : 0));
            widget = box;
            m_fields.bind(box, *flag);
        } else if (const auto* number = std::get_if<int clsParameters::*>(&member);
                   number && place && !label.endsWith(QLatin1Char(':'))) {
            // A whole-number column that works as a switch: ticked is any value but 0.
            auto* box = new QCheckBox(label);
            widget = box;
            const auto m = *number;
            m_fields.add([box, m](const clsParameters& p) { box->setChecked(p.*m != 0); },
                         [box, m](clsParameters& p) {
                             // Unticking stores 0. Ticking changes only a stored 0, which becomes
                             // 1, so a stored 3 stays 3 while the box is ticked.
                             if (!box->isChecked())
                                 p.*m = 0;
                             else if (p.*m == 0)
                                 p.*m = 1;
                         });
        } else if (number) {
            // Int columns that are unlisted, or whose label ends in ':', get a spin box.
            auto* spin = new QSpinBox;
            // Columns ending in "InvDate" are limited to 0–2, matching the "(0-2)" in their
            // labels; other numbers allow 0–999999.
            const bool zeroToTwo = name.endsWith(QLatin1String("InvDate"));
            spin->setRange(0, zeroToTwo ? 2 : 999999);
            widget = spin;
            m_fields.bind(spin, *number);
        } else if (const auto* amount = std::get_if<Money clsParameters::*>(&member)) {
            auto* edit =
                new ctlNumericEdit(ctlNumericEdit::Kind::Amount, interaction, name == QLatin1String("ExchangeToPound"));
            edit->setAlignment(Qt::AlignRight);
            widget = edit;
            m_fields.bind(edit, *amount);
        } else if (const auto* time = std::get_if<QTime clsParameters::*>(&member)) {
            auto* edit = new QTimeEdit;
            edit->setDisplayFormat(QStringLiteral("HH:mm"));
            widget = edit;
            const auto m = *time;
            // Times are connected through an explicit pair of show and read functions rather than
            // bind.
            m_fields.add([edit, m](const clsParameters& p) { edit->setTime(p.*m); },
                         [edit, m](clsParameters& p) { p.*m = edit->time(); });
        }
        if (!widget)
            continue;
        // The column name becomes the widget's object name, and m_fieldOf maps it back to the
        // widget so save can focus the field a refusal names.
        widget->setObjectName(name);
        // Numbers and times keep their own width, next to their label.
        if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<ctlNumericEdit*>(widget))
            widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_fieldOf.insert(name, widget);
        if (qobject_cast<QCheckBox*>(widget)) {
            // A checkbox goes in with an empty label because its own text serves as the caption.
            forms[tab]->addRow(QString(), widget);
        } else {
            auto* caption = new QLabel(label);
            // The buddy lets the label's shortcut focus the field; resolveMnemonics only considers
            // labels that have one.
            caption->setBuddy(widget);
            forms[tab]->addRow(caption, widget);
        }
    }

    cmdTaxTypes = new QPushButton(QStringLiteral("Ta&x Types..."));
    cmdTaxTypes->setObjectName(QStringLiteral("cmdTaxTypes"));
    cmdTaxTypes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Placed after the Tax fields, the button opens the tax types window as a modal dialog.
    forms[Tax]->addRow(QString(), cmdTaxTypes);
    connect(cmdTaxTypes, &QPushButton::clicked, this, [this] {
        frmSetupTaxTypes window(m_context, this);
        window.exec();
    });

    // Added after the loop, the workstation page is the last tab, and resolveMnemonics covers it
    // as well.
    addWorkstationTab();

    auto* buttons = new QDialogButtonBox(this);
    cmdSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSave->setDefault(true);
    connect(cmdSave, &QPushButton::clicked, this, &frmSetupCompany::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabCompany);
    layout->addWidget(buttons);
    // This must come after every tab and button exists, because it reads their texts.
    resolveMnemonics();
    // Wide enough to show every tab.
    resize(920, 600);
}

void frmSetupCompany::resolveMnemonics()
{
    // The tab bar and the buttons below answer on every page.
    QSet<QChar> shared;
    // Tab and Save/Cancel shortcuts work from any page, so they are reserved before any page is
    // scanned.
    for (int t = 0; t < tabCompany->count(); ++t)
        shared.insert(mnemonicOf(tabCompany->tabText(t)));
    shared.insert(mnemonicOf(cmdSave->text()));
    shared.insert(mnemonicOf(cmdCancel->text()));
    // Texts without a shortcut give a null QChar, which is taken back out of the reserved set.
    shared.remove(QChar());
    for (int t = 0; t < tabCompany->count(); ++t) {
        QSet<QChar> used = shared;
        std::vector<std::pair<QWidget*, QString>> clashing;
        // The first widget found with a letter keeps it, and later ones with the same letter are
        // collected. Labels without a buddy, such as the captions hint, are ignored.
        for (QWidget* widget : tabCompany->widget(t)->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(widget);
            auto* button = qobject_cast<QAbstractButton*>(widget);
            const QString text = label && label->buddy() ? label->text() : button ? button->text() : QString();
            const QChar letter = mnemonicOf(text);
            if (letter.isNull())
                continue;
            if (used.contains(letter))
                clashing.emplace_back(widget, text);
            else
                used.insert(letter);
        }
        // Clashes are moved only after the whole page is scanned, so they never take a letter that
        // a later, non-clashing widget on the page already has.
        for (const auto& [widget, text] : clashing) {
            const QString moved = moveMnemonic(text, used);
            if (auto* label = qobject_cast<QLabel*>(widget))
                label->setText(moved);
            else
                static_cast<QAbstractButton*>(widget)->setText(moved);
        }
    }
}

void frmSetupCompany::addWorkstationTab()
{
    // Without an INI service there is no workstation tab, and saveWorkstation has nothing to
    // write.
    const std::shared_ptr<clsINIFiler> ini = m_context.service<clsINIFiler>();
    if (!ini)
        return;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The label names the file, so the user sees where these values are kept.
    form->addRow(new QLabel(QStringLiteral("Kept on this computer only (%1).").arg(ini->fileName())));
    static const struct {
        const char* key;
        const char* label;
    } texts[] = {
        {"SplashImagePath", "Splash ima&ge:"},
        {"DefaultEmail", "Default &e-mail:"},
        {"Location", "Lo&cation:"},
        {"PhotoPath", "&Photo folder:"},
    };
    const QString section = QStringLiteral("General");
    for (const auto& t : texts) {
        const QString key = QString::fromLatin1(t.key);
        // Every field is read from and written to the "General" section.
        auto* edit = new QLineEdit(ini->ReadValue(section, key));
        edit->setObjectName(QStringLiteral("ini") + key);
        auto* caption = new QLabel(QString::fromLatin1(t.label));
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        m_workstationFields.insert(key, edit);
    }
    auto* demoPrint = new QCheckBox(QStringLiteral("Demonstration pr&inting"));
    demoPrint->setObjectName(QStringLiteral("iniDemoPrint"));
    // The box is ticked only when the stored value is exactly "True".
    demoPrint->setChecked(ini->ReadValue(section, QStringLiteral("DemoPrint")) == QLatin1String("True"));
    form->addRow(QString(), demoPrint);
    m_workstationFields.insert(QStringLiteral("DemoPrint"), demoPrint);

    // The printers of the stations; a name typed for a printer not installed here is kept.
    static const struct {
        const char* key;
        const char* label;
    } printers[] = {
        {"FrontDeskPrinter", "&Front desk printer:"},
        {"SupervisorPrinter", "Super&visor printer:"},
        {"ShopPrinter", "S&hop printer:"},
        {"BarPrinter", "&Bar printer:"},
        {"WaitronPrinter", "&Waitron printer:"},
        {"KitchenPrinter", "Kitche&n printer:"},
    };
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    for (const auto& p : printers) {
        const QString key = QString::fromLatin1(p.key);
        auto* box = new QComboBox;
        box->setEditable(true);
        // The empty first entry stands for the default printer, as the placeholder says. Setting
        // the text of the editable box keeps a stored name even when that printer is not
        // installed.
        box->addItem(QString());
        box->addItems(installed);
        box->setCurrentText(ini->ReadValue(section, key));
        box->lineEdit()->setPlaceholderText(QStringLiteral("The computer's default printer"));
        box->setObjectName(QStringLiteral("ini") + key);
        auto* caption = new QLabel(QString::fromLatin1(p.label));
        caption->setBuddy(box);
        form->addRow(caption, box);
        m_workstationFields.insert(key, box);
    }
    tabCompany->addTab(page, QStringLiteral("Wor&kstation"));
}

bool frmSetupCompany::saveWorkstation()
{
    const std::shared_ptr<clsINIFiler> ini = m_context.service<clsINIFiler>();
    // No INI service counts as success, so save still accepts.
    if (!ini)
        return true;
    const QString section = QStringLiteral("General");
    try {
        for (auto it = m_workstationFields.cbegin(); it != m_workstationFields.cend(); ++it) {
            // The value comes from the widget's type, and every entry that is neither a checkbox
            // nor a combo box is a line edit. An unticked box over a missing key is also left
            // alone, so an absent DemoPrint does not become "False".
            QString value;
            if (const auto* box = qobject_cast<const QCheckBox*>(it.value()))
                value = box->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
            else if (const auto* printer = qobject_cast<const QComboBox*>(it.value()))
                value = printer->currentText().trimmed();
            else
                value = static_cast<const QLineEdit*>(it.value())->text().trimmed();
            // Only what changed is written, so that an untouched file keeps its keys as they were.
            if (value != ini->ReadValue(section, it.key()) &&
                !(value == QLatin1String("False") && ini->ReadValue(section, it.key()).isEmpty()))
                ini->WriteValue(section, it.key(), value);
        }
    } catch (const Error& e) {
        showError(m_context.interaction(), e);
        return false;
    }
    return true;
}

void frmSetupCompany::save()
{
    // A number still being typed is taken before the settings are read.
    for (ctlNumericEdit* number : findChildren<ctlNumericEdit*>())
        if (!number->check())
            return;
    // The edits go into a copy, so a refused save leaves m_parameters as it was.
    clsParameters edited = m_parameters;
    m_fields.read(edited);
    try {
        SaveCompanySettings(m_context, edited);
    } catch (const std::exception& e) {
        showError(m_context.interaction(), e);
        // When the error is a Refusal naming a field that has a widget, the tab holding that
        // widget becomes current and the widget takes focus.
        if (const auto* refusal = dynamic_cast<const Refusal*>(&e)) {
            if (QWidget* field = m_fieldOf.value(refusal->field())) {
                for (int t = 0; t < tabCompany->count(); ++t)
                    if (tabCompany->widget(t)->isAncestorOf(field))
                        tabCompany->setCurrentIndex(t);
                field->setFocus();
            }
        }
        return;
    }
    // Workstation values are written only after the company settings are saved. If writing them
    // fails, the dialog stays open even though the company settings are already stored.
    if (saveWorkstation())
        accept();
}

}  // namespace rvh
