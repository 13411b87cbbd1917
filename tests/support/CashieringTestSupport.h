/*
 * Sets up a cashiering fixture on top of WorkstationTest. The workstation opens at a fixed start
 * time with the scripted interaction attached. Helpers write users, supervisor links, supervisor
 * shifts and bookings straight into the tables with SQL. cashierWithShift calls them in the order
 * they need: the user row must exist before it is placed under a supervisor and before LoadFromId
 * can read it.
 */
#pragma once

#include "AccessItems.h"
#include "Users.h"
#include "WorkstationTest.h"

#include <QDateTime>
#include <memory>

namespace rvh {

// A workstation on the test database with users, a supervisor shift and
// reservations made by plain inserts, as the other subsystems would leave them.
class CashieringTest : public WorkstationTest {
protected:
    // Fixed, so every test of the fixture sees the same opening moment, which makeWorkstation
    // passes to openWorkstation.
    static QDateTime startTime() { return QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5)); }

    // Routes the workstation's prompts to the scripted interaction, so a test must script its
    // answers before the code under test asks.
    std::unique_ptr<Context> makeWorkstation() override
    {
        auto c = openWorkstation(startTime());
        c->setInteraction(&interaction);
        return c;
    }

    // Inserts the user with the custom profile and the mask stored through ToBin, then reads the
    // id back by name, so each name must be unique within a test.
    qint64 addUser(const QString& name, qint64 mask = kItemGrid)
    {
        connection().ExecuteSql(QStringLiteral("INSERT INTO Users (UserName, Profile, Permission) VALUES (?, ?, ?)"),
                                {name, int(kProfileCustom), ToBin(mask)});
        Recordset rs =
            connection().OpenRecordset(QStringLiteral("SELECT UserId FROM Users WHERE UserName = ?"), {name});
        return rs.field(0).toLong();
    }

    // The workstation's user, as after a login.
    void logIn(Context& workstation, qint64 userId)
    {
        ASSERT_TRUE(workstation.gUser->LoadFromId(userId));
        workstation.gUser->ActiveSession = true;
    }

    // A supervisor with an open supervisor shift over the users.
    QString superviseUsers(const std::vector<qint64>& users, const QString& number = QStringLiteral("SUP00001"))
    {
        // The supervisor is named after the shift number; for example, SUP00001 gives
        // super-SUP00001, so shifts with distinct numbers get distinct supervisors.
        const qint64 supervisor = addUser(QStringLiteral("super-") + number, kSupervisorCashup);
        for (qint64 user : users)
            connection().ExecuteSql(
                QStringLiteral("INSERT INTO TransactionSupervisorChild (SupervisorId, UserId) VALUES (?, ?)"),
                {supervisor, user});
        connection().ExecuteSql(
            QStringLiteral("INSERT INTO TransactionSupervisorShift ([Number], UserId, Status) VALUES (?, ?, FALSE)"),
            {number, supervisor});
        return number;
    }

    // A cashier logged in on the workstation with an open shift.
    qint64 cashierWithShift(const QString& name = QStringLiteral("anna"))
    {
        const qint64 id = addUser(name);
        // The shift number comes from the cashier's name, so cashiers with different names each
        // get their own supervisor and shift.
        superviseUsers({id}, QStringLiteral("SUP-") + name);
        logIn(*context, id);
        return id;
    }

    // Every booking gets item CAR1, status D and an empty CVVNum, and its description is the
    // client code plus " Ltd".
    void addReservation(qint64 number, const QString& client, Money itemPrice)
    {
        connection().ExecuteSql(QStringLiteral("INSERT INTO Bookings (BookingNumber, ItemCode, ClientCode, "
                                               "ClientDescription, ItemPrice, Status, CVVNum) "
                                               "VALUES (?, 'CAR1', ?, ?, ?, 'D', '')"),
                                {number, client, client + QStringLiteral(" Ltd"), QVariant::fromValue(itemPrice)});
    }

    // Adds WHERE only when a condition is given; params bind to the ? placeholders in where.
    qint64 count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        Recordset rs = connection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                                      (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                                                  params);
        return rs.field(0).toLong();
    }
};

}  // namespace rvh
