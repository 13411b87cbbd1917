/*
 * Builds the reservation fixture. The workstation opens at kNow with km as the odometer unit and
 * its credential key in a per-test temporary folder. SetUp then gives the context an administrator
 * user with id kUserId and an active session. Helpers save vehicles and reservations through the
 * real classes and read back odometer readings and audit rows. Other helpers install triggers that
 * log or fail statements, so tests can count the writes a save issues or see how it handles a
 * failed insert. The trigger helpers branch on the engine because SQLite and PostgreSQL declare
 * triggers differently.
 */
#pragma once

#include "AccessItems.h"
#include "Users.h"
#include "WorkstationTest.h"
#include "fleet/Item.h"
#include "reservations/Reservation.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace rvh {

// A workstation on a fresh database: captions, company settings, a fixed clock,
// a scripted user interaction and a logged-in user who may use the booking chart.
class ReservationTest : public WorkstationTest {
protected:
    // Set on the user object only; SetUp inserts no Users row for this id.
    static constexpr qint64 kUserId = 7;

    void SetUp() override
    {
        WorkstationTest::SetUp();
        // Returns when the base SetUp skipped or failed, so the user is only set on a workstation
        // whose setup completed.
        if (IsSkipped() || HasFailure())
            return;
        context->gUser->UserId = kUserId;
        context->gUser->Permission = kAdministratorMask;
        context->gUser->ActiveSession = true;
    }

    std::unique_ptr<Context> makeWorkstation() override
    {
        auto c = openWorkstation(kNow);
        c->gCaptions->setOdometerUnit(QStringLiteral("km"));
        // keyDir is a member, so each test gets a key path that no earlier test has written.
        c->credentialKey().setPath(keyDir.filePath(QStringLiteral("credentials.key")));
        return c;
    }

    QDate today() const { return kNow.date(); }

    // adjust runs after the defaults are set and before Save, so a test can override any field,
    // including CurrentKM.
    void addItem(const QString& code, int currentKM = 0, const std::function<void(clsItem&)>& adjust = {})
    {
        clsItem item(*context);
        item.Description = code + QStringLiteral(" vehicle");
        item.Details().CurrentKM = currentKM;
        if (adjust)
            adjust(item);
        item.Save(code);
    }
    int currentKM(const QString& code)
    {
        return int(count(QStringLiteral("SELECT CurrentKM FROM ItemDetailsVehicle WHERE Code = ?"), {code}));
    }

    // Returns the reservation unsaved, with only the item and dates set, so a test can fill in
    // more before saving.
    clsReservation reservation(const QString& item, const QDate& from, const QDate& to)
    {
        clsReservation r(*context);
        r.ItemCode = item;
        r.ArrivalDate = from;
        r.DepartureDate = to;
        return r;
    }
    // The status defaults to P, and the booking number is read as it stands after Save.
    qint64 saved(const QString& item, const QDate& from, const QDate& to, const QString& status = QStringLiteral("P"))
    {
        clsReservation r = reservation(item, from, to);
        r.setStatus(status);
        r.Save();
        return r.BookingNumber;
    }

    // The audit rows of a reservation as "code:notes", oldest first.
    QStringList audit(qint64 bookingNumber)
    {
        QStringList rows;
        // Ordering by ActionPerformed within a TimeStamp keeps rows written in the same instant in
        // a fixed order.
        Recordset rs =
            db().OpenRecordset(QStringLiteral("SELECT ActionPerformed, Notes FROM AuditLog "
                                              "WHERE BookingNumber = ? ORDER BY [TimeStamp], ActionPerformed"),
                               {bookingNumber});
        for (; !rs.eof(); rs.moveNext())
            rows << QStringLiteral("%1:%2").arg(rs.field(0).toInt()).arg(rs.field(1).toString());
        return rows;
    }

    // Counts the statements that change the table in StatementLog (rows of Kind INSERT, UPDATE, DELETE).
    void logStatementsOn(const QString& table)
    {
        // Creates StatementLog itself, so the helper is meant to be called once per test.
        db().executeNative(QStringLiteral("CREATE TABLE StatementLog (Kind TEXT)"));
        // SQLite triggers fire per row, so an UPDATE of three rows logs three entries, while the
        // PostgreSQL trigger below fires once per statement.
        if (engine() == Engine::SQLite) {
            for (const QString& kind : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")})
                db().executeNative(QStringLiteral("CREATE TRIGGER log_%1_%2 AFTER %2 ON %1 "
                                                  "BEGIN INSERT INTO StatementLog VALUES ('%2'); END")
                                       .arg(table, kind));
            return;
        }
        // TG_OP holds INSERT, UPDATE or DELETE, the same words the SQLite triggers write, so
        // statements() queries both engines alike; returning NULL is allowed because an AFTER
        // trigger's result is ignored.
        db().executeNative(
            QStringLiteral("CREATE FUNCTION log_statement() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN INSERT INTO StatementLog VALUES (TG_OP); RETURN NULL; END $$"));
        db().executeNative(QStringLiteral("CREATE TRIGGER log_%1 AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                          "FOR EACH STATEMENT EXECUTE FUNCTION log_statement()")
                               .arg(table));
    }
    qint64 statements(const QString& kind)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM StatementLog WHERE Kind = ?"), {kind});
    }

    // Every INSERT into the table fails from now on, as a lost connection or a full disk would.
    void failInsertsInto(const QString& table)
    {
        // RAISE(ABORT) abandons the whole INSERT statement, so the statement that fired it leaves
        // no row.
        if (engine() == Engine::SQLite) {
            db().executeNative(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 "
                                              "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                                   .arg(table));
            return;
        }
        db().executeNative(
            QStringLiteral("CREATE FUNCTION fail_insert() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'injected failure'; END $$"));
        // A BEFORE ROW trigger raises before the first row is written.
        db().executeNative(
            QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION fail_insert()")
                .arg(table));
    }
    // PostgreSQL scopes trigger names to their table, so its DROP TRIGGER needs ON table.
    void stopFailingInsertsInto(const QString& table)
    {
        db().executeNative(engine() == Engine::SQLite ? QStringLiteral("DROP TRIGGER fail_%1").arg(table)
                                                      : QStringLiteral("DROP TRIGGER fail_%1 ON %1").arg(table));
    }

    // The workstation's user, an administrator, with an open supervisor shift as at the cash desk.
    void cashierWithShift()
    {
        // Each user gets both the item-grid and the supervisor-cashup bits, and its id is read
        // back by name.
        const auto addUser = [&](const QString& name) {
            db().ExecuteSql(QStringLiteral("INSERT INTO Users (UserName, Profile, Permission) VALUES (?, ?, ?)"),
                            {name, int(kProfileCustom), ToBin(kItemGrid | kSupervisorCashup)});
            return count(QStringLiteral("SELECT UserId FROM Users WHERE UserName = ?"), {name});
        };
        const qint64 anna = addUser(QStringLiteral("anna"));
        const qint64 super = addUser(QStringLiteral("super"));
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionSupervisorChild (SupervisorId, UserId) VALUES (?, ?)"),
                        {super, anna});
        // One shift, numbered SUP1, covers the cashier through the child row written above.
        db().ExecuteSql(QStringLiteral("INSERT INTO TransactionSupervisorShift ([Number], UserId, Status) "
                                       "VALUES ('SUP1', ?, FALSE)"),
                        {super});
        // The loaded user's mask is then replaced by the administrator mask on the object only,
        // leaving the Users row as inserted.
        ASSERT_TRUE(context->gUser->LoadFromId(anna));
        context->gUser->Permission = kAdministratorMask;
        context->gUser->ActiveSession = true;
    }

    QTemporaryDir keyDir;
};

}  // namespace rvh
