/*
 * Adds or edits one user in a four-tab dialog covering the user's details, rights, cash drawer
 * settings and accounting ids. The constructor loads the user, throwing Error if a given id no
 * longer loads, and fills every widget from m_user. Rights are bits of a 64-bit mask: each row of
 * the two grids stores its bit under kBitRole, showRights ticks rows from a mask, and mask()
 * rebuilds the mask from the ticks. The profile box drives the grids, and Administrator replaces
 * them with a fixed mask. save fills a copy of m_user from the widgets and hands it to SaveUser,
 * replacing m_user and closing only when that succeeds.
 */
#include "frmAddUser.h"

#include "Context.h"
#include "Errors.h"
#include "UserMaintenance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rvh {

namespace {

// Each widget gets an object name so it can be found by that name later.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// A password-style box. When a value already exists, the "(unchanged)" placeholder signals that
// leaving it blank keeps that value, because save only sets a secret from non-empty text.
QLineEdit* secretEdit(QWidget* parent, const char* name, bool hasValue)
{
    QLineEdit* edit = lineEdit(parent, name);
    edit->setEchoMode(QLineEdit::Password);
    if (hasValue)
        edit->setPlaceholderText(QStringLiteral("(unchanged)"));
    return edit;
}

// The range is set before the value, so an out-of-range value is clamped. For example, 150 with a
// maximum of 100 shows 100.
QSpinBox* spinBox(QWidget* parent, const char* name, int value, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, maximum);
    spin->setValue(value);
    return spin;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// The item data role under which each rights row keeps its permission bit.
constexpr int kBitRole = Qt::UserRole;

}  // namespace

frmAddUser::frmAddUser(Context& context, qint64 userId, QWidget* parent)
    : QDialog(parent), m_context(context), m_user(context)
{
    // Id 0 means a new user. A non-zero id that fails to load throws, so the caller gets an Error
    // instead of a dialog.
    if (userId != 0 && !m_user.LoadFromId(userId))
        throw Error(QStringLiteral("The user no longer exists."));
    // New users start on the custom profile, so their rights grids are editable.
    if (userId == 0)
        m_user.Profile = kProfileCustom;
    setWindowTitle(userId == 0 ? QStringLiteral("Add user") : QStringLiteral("Edit user"));
    resize(560, 480);
    const clsUser& u = m_user;

    auto* userPage = new QWidget;
    m_userName = lineEdit(userPage, "txtUserName", u.UserName);
    m_firstName = lineEdit(userPage, "txtFirstName", u.FirstName);
    m_lastName = lineEdit(userPage, "txtLastName", u.LastName);
    // Both password boxes show the placeholder when a password exists, so they stay blank and
    // equal until the user types.
    m_password = secretEdit(userPage, "txtPassword", u.HasPassword());
    m_confirm = secretEdit(userPage, "txtConfirmPassword", u.HasPassword());
    m_tagCode = secretEdit(userPage, "txtTagCode", u.HasTagCode());
    m_removeTag = checkBox(userPage, "chkRemoveTag", QStringLiteral("Remove the key tag"), false);
    // Removing the tag is only offered when the user has one.
    m_removeTag->setEnabled(u.HasTagCode());
    m_profile = new QComboBox(userPage);
    m_profile->setObjectName(QStringLiteral("cboProfile"));
    m_profile->addItems(kProfileDescriptions);
    m_yearsBack = spinBox(userPage, "txtNumberOfYearsBack", u.NumberOfYearsBack, 100);
    auto* userForm = new QFormLayout(userPage);
    userForm->addRow(QStringLiteral("&User Name :"), m_userName);
    userForm->addRow(QStringLiteral("&First Name :"), m_firstName);
    userForm->addRow(QStringLiteral("&Last Name :"), m_lastName);
    userForm->addRow(QStringLiteral("&Password :"), m_password);
    userForm->addRow(QStringLiteral("&Confirm Password :"), m_confirm);
    userForm->addRow(QStringLiteral("&Tag Code :"), m_tagCode);
    userForm->addRow(QString(), m_removeTag);
    userForm->addRow(QStringLiteral("P&rofile :"), m_profile);
    userForm->addRow(QStringLiteral("&Years of History :"), m_yearsBack);

    auto* rightsPage = new QWidget;
    m_moduleRights = rightsGrid(AccessKind::Module, QStringLiteral("Modules"));
    m_setupRights = rightsGrid(AccessKind::Setup, QStringLiteral("Setup"));
    auto* rightsLayout = new QHBoxLayout(rightsPage);
    rightsLayout->addWidget(m_moduleRights);
    rightsLayout->addWidget(m_setupRights);

    auto* drawerPage = new QWidget;
    m_cashDrawer = checkBox(drawerPage, "chkCDrawer", QStringLiteral("Cash &Drawer"), u.CDrawer);
    m_serial = checkBox(drawerPage, "chkSerial", QStringLiteral("&Serial Port (else LPT)"), u.Serial);
    m_portNumber = spinBox(drawerPage, "txtPortNumber", u.PortNumber, 99);
    m_baudRate = spinBox(drawerPage, "txtBaudRate", u.BaudRate, 921600);
    m_dataBits = spinBox(drawerPage, "txtDataBits", u.DataBits, 8);
    m_stopBits = spinBox(drawerPage, "txtStopBits", u.StopBits, 2);
    m_parity = new QComboBox(drawerPage);
    m_parity->setObjectName(QStringLiteral("cboParity"));
    m_parity->addItems(
        {QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("O"), QStringLiteral("M"), QStringLiteral("S")});
    // An empty stored parity leaves the first item, "N", selected. A stored text that matches no
    // item also leaves the selection unchanged.
    if (!u.Parity.isEmpty())
        m_parity->setCurrentText(u.Parity);
    m_sendChars = lineEdit(drawerPage, "txtSendChars", u.SendChars);
    m_kickCash = checkBox(drawerPage, "chkKickCash", QStringLiteral("Cash"), u.KickCash);
    m_kickCC = checkBox(drawerPage, "chkKickCC", QStringLiteral("Credit Card"), u.KickCC);
    m_kickAccount = checkBox(drawerPage, "chkKickAccount", QStringLiteral("Account"), u.KickAccount);
    m_kickCheque = checkBox(drawerPage, "chkKickCheque", QStringLiteral("Cheque"), u.KickCheque);
    m_kickOther = checkBox(drawerPage, "chkKickOther", QStringLiteral("Other"), u.KickOther);
    auto* kicks = new QHBoxLayout;
    for (QCheckBox* box : {m_kickCash, m_kickCC, m_kickAccount, m_kickCheque, m_kickOther})
        kicks->addWidget(box);
    auto* drawerForm = new QFormLayout(drawerPage);
    drawerForm->addRow(QString(), m_cashDrawer);
    drawerForm->addRow(QString(), m_serial);
    drawerForm->addRow(QStringLiteral("Port Number :"), m_portNumber);
    drawerForm->addRow(QStringLiteral("Baud Rate :"), m_baudRate);
    drawerForm->addRow(QStringLiteral("Data Bits :"), m_dataBits);
    drawerForm->addRow(QStringLiteral("Stop Bits :"), m_stopBits);
    drawerForm->addRow(QStringLiteral("Parity :"), m_parity);
    drawerForm->addRow(QStringLiteral("Send Characters :"), m_sendChars);
    drawerForm->addRow(QStringLiteral("Open For :"), kicks);

    auto* accountingPage = new QWidget;
    m_multiStoreCode = lineEdit(accountingPage, "txtMultiStoreCode", u.MultiStoreCode);
    m_multiStoreCodeEvo = lineEdit(accountingPage, "txtMultiStoreCodeEvo", u.MultiStoreCodeEvo);
    // The stored ids are cast to int for the spin boxes, which accept 0 to 999999999.
    m_evoCustUserId = spinBox(accountingPage, "txtEvoCustUserId", int(u.EvoCustUserId), 999999999);
    m_evoSuppUserId = spinBox(accountingPage, "txtEvoSuppUserId", int(u.EvoSuppUserId), 999999999);
    m_pasCustUserId = lineEdit(accountingPage, "txtPasCustUserId", u.PasCustUserId);
    m_pasSuppUserId = lineEdit(accountingPage, "txtPasSuppUserId", u.PasSuppUserId);
    m_myobUserName = lineEdit(accountingPage, "txtMYOBUserName", u.MYOBUserName);
    // Always shows "(unchanged)", because the stored MYOB password is never read back into the
    // box.
    m_myobPassword = secretEdit(accountingPage, "txtMYOBPassword", true);
    m_gratuityRateCode = lineEdit(accountingPage, "txtGratuityRateCode", u.GratuityRateCode);
    auto* accountingForm = new QFormLayout(accountingPage);
    accountingForm->addRow(QStringLiteral("Multi-Store Code :"), m_multiStoreCode);
    accountingForm->addRow(QStringLiteral("Evolution Multi-Store Code :"), m_multiStoreCodeEvo);
    accountingForm->addRow(QStringLiteral("Evolution Customer User Id :"), m_evoCustUserId);
    accountingForm->addRow(QStringLiteral("Evolution Supplier User Id :"), m_evoSuppUserId);
    accountingForm->addRow(QStringLiteral("Pastel Customer User Id :"), m_pasCustUserId);
    accountingForm->addRow(QStringLiteral("Pastel Supplier User Id :"), m_pasSuppUserId);
    accountingForm->addRow(QStringLiteral("MYOB User Name :"), m_myobUserName);
    accountingForm->addRow(QStringLiteral("MYOB Password :"), m_myobPassword);
    accountingForm->addRow(QStringLiteral("Gratuity Rate Code :"), m_gratuityRateCode);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(userPage, QStringLiteral("User"));
    tabs->addTab(rightsPage, QStringLiteral("Rights"));
    tabs->addTab(drawerPage, QStringLiteral("Cash Drawer"));
    tabs->addTab(accountingPage, QStringLiteral("Accounting"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setObjectName(QStringLiteral("cmdSave"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // Save runs save() instead of accepting directly, so the dialog stays open when validation or
    // saving fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &frmAddUser::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    // An out-of-range stored profile is clamped onto the list, e.g. -1 shows the first entry.
    m_profile->setCurrentIndex(qBound(0, u.Profile, int(kProfileDescriptions.size()) - 1));
    // The stored rights are shown first so profileChanged can override them for Administrator. The
    // signal is connected afterwards, so setting the index above does not fire it.
    showRights(u.Permission);
    profileChanged();
    connect(m_profile, &QComboBox::currentIndexChanged, this, &frmAddUser::profileChanged);
}

// Builds one checkable, non-editable row for each right of this kind, each carrying its bit. All
// rows start unchecked, and showRights sets the real state.
QTableWidget* frmAddUser::rightsGrid(AccessKind kind, const QString& title)
{
    const std::vector<AccessItem> items = m_context.gAccessItems.Offered(kind);
    auto* grid = new QTableWidget(int(items.size()), 1, this);
    grid->setObjectName(kind == AccessKind::Module ? QStringLiteral("grdModules") : QStringLiteral("grdSetup"));
    grid->setHorizontalHeaderLabels({title});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < int(items.size()); ++row) {
        auto* cell = new QTableWidgetItem(items[size_t(row)].name);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        cell->setData(kBitRole, items[size_t(row)].bit);
        cell->setCheckState(Qt::Unchecked);
        grid->setItem(row, 0, cell);
    }
    return grid;
}

// Each row is ticked exactly when its bit is in the mask. For example, mask 5 (binary 101) ticks
// the rows with bits 1 and 4 but not 2.
void frmAddUser::showRights(qint64 mask)
{
    for (QTableWidget* grid : {m_moduleRights, m_setupRights})
        for (int row = 0; row < grid->rowCount(); ++row) {
            QTableWidgetItem* cell = grid->item(row, 0);
            cell->setCheckState((mask & cell->data(kBitRole).toLongLong()) ? Qt::Checked : Qt::Unchecked);
        }
}

// Administrator shows the full administrator mask and locks both grids. Choosing another profile
// unlocks the grids with the ticks as they currently stand.
void frmAddUser::profileChanged()
{
    const bool administrator = m_profile->currentIndex() == kProfileAdministrator;
    if (administrator)
        showRights(kAdministratorMask);
    m_moduleRights->setEnabled(!administrator);
    m_setupRights->setEnabled(!administrator);
}

// Forcing selects Administrator and disables the profile box. Unforcing only re-enables the box
// and leaves the current profile as it is.
void frmAddUser::setForceAdministrator(bool force)
{
    m_forceAdministrator = force;
    if (force)
        m_profile->setCurrentIndex(kProfileAdministrator);
    m_profile->setEnabled(!force);
}

QString frmAddUser::ProfileDescription() const
{
    return m_profile->currentText();
}

// Administrator always yields the fixed mask, whatever is ticked.
qint64 frmAddUser::mask() const
{
    if (m_profile->currentIndex() == kProfileAdministrator)
        return kAdministratorMask;
    // Rights the window does not offer stay as they were.
    qint64 mask = m_user.Permission & ~m_context.gAccessItems.OfferedMask();
    // Ticked bits are ORed onto the kept bits. For example, Permission 1011 with offered mask 0011
    // keeps 1000, and ticking only bit 0010 gives 1010.
    for (QTableWidget* grid : {m_moduleRights, m_setupRights})
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QTableWidgetItem* cell = grid->item(row, 0);
            if (cell->checkState() == Qt::Checked)
                mask |= cell->data(kBitRole).toLongLong();
        }
    return mask;
}

void frmAddUser::save()
{
    Interaction& interaction = m_context.interaction();
    // Two blank boxes match and pass. On a mismatch nothing is changed: the confirmation is
    // cleared and the user retypes it.
    if (m_password->text() != m_confirm->text()) {
        interaction.inform(QStringLiteral("The passwords do not match."), kAppTitle, Interaction::Icon::Exclamation);
        m_confirm->clear();
        m_confirm->setFocus();
        return;
    }
    // Working on a copy leaves m_user untouched if saving fails, so the user can correct the
    // entries and save again.
    clsUser user = m_user;
    user.UserName = m_userName->text().trimmed();
    user.FirstName = m_firstName->text().trimmed();
    user.LastName = m_lastName->text().trimmed();
    user.Profile = m_profile->currentIndex();
    user.Permission = mask();
    user.NumberOfYearsBack = m_yearsBack->value();
    // A blank password box keeps the existing password.
    if (!m_password->text().isEmpty())
        user.setPassword(m_password->text());
    // Removing the tag wins over a typed one. A tag of only spaces is treated as blank and keeps
    // the old tag, but a non-blank tag is stored untrimmed.
    if (m_removeTag->isChecked())
        user.setTagCode(QString());
    else if (!m_tagCode->text().trimmed().isEmpty())
        user.setTagCode(m_tagCode->text());
    user.CDrawer = m_cashDrawer->isChecked();
    user.Serial = m_serial->isChecked();
    user.PortNumber = m_portNumber->value();
    user.BaudRate = m_baudRate->value();
    user.DataBits = m_dataBits->value();
    user.StopBits = m_stopBits->value();
    user.Parity = m_parity->currentText();
    user.SendChars = m_sendChars->text();
    user.KickCash = m_kickCash->isChecked();
    user.KickCC = m_kickCC->isChecked();
    user.KickAccount = m_kickAccount->isChecked();
    user.KickCheque = m_kickCheque->isChecked();
    user.KickOther = m_kickOther->isChecked();
    user.MultiStoreCode = m_multiStoreCode->text().trimmed();
    user.MultiStoreCodeEvo = m_multiStoreCodeEvo->text().trimmed();
    user.EvoCustUserId = m_evoCustUserId->value();
    user.EvoSuppUserId = m_evoSuppUserId->value();
    user.PasCustUserId = m_pasCustUserId->text().trimmed();
    user.PasSuppUserId = m_pasSuppUserId->text().trimmed();
    user.MYOBUserName = m_myobUserName->text().trimmed();
    if (!m_myobPassword->text().isEmpty())
        user.setMYOBPassword(m_myobPassword->text());
    user.GratuityRateCode = m_gratuityRateCode->text().trimmed();
    // A refused save is shown to the user and the dialog stays open.
    try {
        SaveUser(m_context, user);
    } catch (const Error& e) {
        showError(interaction, e);
        return;
    }
    // m_user changes only after a successful save, so UserID() and UserName() report the saved
    // user.
    m_user = user;
    accept();
}

}  // namespace rvh
