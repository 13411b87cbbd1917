/*
 * Tests customer notes on each database case the suite is instantiated for. A fixture opens a
 * Context on the test database with a fixed clock, and a helper stores notes at chosen times. The
 * tests read the notes back one at a time through clsCustomerNote and as a list through
 * collCustomerNote. The Context owns the clock, but the fixture keeps a raw pointer to it so a
 * test can move time before a note is created, and that is how note dates are set. The tests check
 * ordering, filtering by customer, customer codes that ignore case, edit tracking with cancel, and
 * saving list additions and removals together.
 */
#include "Context.h"
#include "DataAccess.h"
#include "TestDatabase.h"
#include "customers/CustomerNote.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

class CustomerNotes : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped case or a failed base setup leaves no database to open, so the method stops
        // before openDatabase.
        if (IsSkipped() || HasFatalFailure())
            return;
        context.openDatabase(database().location());
    }

    void TearDown() override
    {
        // This also runs for cases that SetUp left early. It undoes SetUp in reverse order: the
        // Context lets go of the database before the base fixture tears it down.
        context.closeDatabase();
        DatabaseTest::TearDown();
    }

    // The clock is moved first because the note takes its date from it; the first test reads the
    // set time back as NoteDate. Every note is created for user 7, and the ID returned is the one
    // the note holds after Save.
    qint64 addNote(const QString& client, const QString& text, const QDateTime& at)
    {
        clock->set(at);
        clsCustomerNote note(context);
        note.CreateCustomerNote(client, 7);
        note.CustomerNote = text;
        note.Save();
        return note.ID;
    }

    // Members are initialised in declaration order, so clock must stay above context, whose
    // initialiser hands it to the Context. The Context then owns it, and this pointer lives only
    // as long as the fixture that holds both.
    FixedClock* clock = new FixedClock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    Context context{std::unique_ptr<Clock>(clock)};
};

// The three SMI001 notes are added out of date order, and one note belongs to another client. The
// list must come back newest first with only SMI001's notes, even though it is asked for with a
// lower-case code.
TEST_P(CustomerNotes, AreListedNewestFirstForTheirCustomerOnly)
{
    addNote(QStringLiteral("SMI001"), QStringLiteral("middle"), QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    addNote(QStringLiteral("SMI001"), QStringLiteral("newest"), QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
    addNote(QStringLiteral("SMI001"), QStringLiteral("oldest"), QDateTime(QDate(2024, 1, 5), QTime(8, 0)));
    addNote(QStringLiteral("JON001"), QStringLiteral("someone else"), QDateTime(QDate(2024, 3, 3), QTime(8, 0)));

    collCustomerNote notes(context);
    notes.GetCustomerNote(QStringLiteral("smi001"));
    ASSERT_EQ(notes.Count(), 3);
    EXPECT_EQ(notes.Item(0).CustomerNote, QStringLiteral("newest"));
    EXPECT_EQ(notes.Item(1).CustomerNote, QStringLiteral("middle"));
    EXPECT_EQ(notes.Item(2).CustomerNote, QStringLiteral("oldest"));
    EXPECT_EQ(notes.Item(0).NoteDate, QDateTime(QDate(2024, 3, 9), QTime(8, 0)));
    EXPECT_EQ(notes.Item(0).UserID, 7);
    // A list that has only just been loaded counts as unchanged.
    EXPECT_FALSE(notes.IsDirty());
}

TEST_P(CustomerNotes, EditsAreTrackedCancelledAndSaved)
{
    // The leading spaces check that the text is stored and read back exactly as given.
    const qint64 id = addNote(QStringLiteral("SMI001"), QStringLiteral("  call back on Monday"),
                              QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    ASSERT_GT(id, 0);

    clsCustomerNote note(context);
    ASSERT_TRUE(note.GetCustomerNote(QStringLiteral("SMI001"), id));
    EXPECT_FALSE(note.IsNew());
    EXPECT_FALSE(note.IsDirty());
    EXPECT_EQ(note.CustomerNote, QStringLiteral("  call back on Monday"));

    // A change made between BeginEdit and CancelEdit marks the note dirty, and CancelEdit undoes
    // both the text and the dirty flag.
    note.BeginEdit();
    note.CustomerNote = QStringLiteral("typed by mistake");
    EXPECT_TRUE(note.IsDirty());
    note.CancelEdit();
    EXPECT_EQ(note.CustomerNote, QStringLiteral("  call back on Monday"));
    EXPECT_FALSE(note.IsDirty());

    // Without BeginEdit, a direct change followed by Save is written and leaves the note clean.
    note.CustomerNote = QStringLiteral("called: pays Friday");
    note.Save();
    EXPECT_FALSE(note.IsDirty());
    EXPECT_EQ(note.GetSpecificCustomerNote(QStringLiteral("smi001"), id), QStringLiteral("called: pays Friday"));
    // An ID looked up under the wrong client gives an empty string and a failed load, so a note is
    // found only by its ID together with its client code.
    EXPECT_EQ(note.GetSpecificCustomerNote(QStringLiteral("JON001"), id), QString());
    EXPECT_FALSE(note.GetCustomerNote(QStringLiteral("JON001"), id));

    note.Delete();
    EXPECT_EQ(note.GetSpecificCustomerNote(QStringLiteral("SMI001"), id), QString());
}

TEST_P(CustomerNotes, TheListSavesAdditionsAndRemovalsTogether)
{
    addNote(QStringLiteral("SMI001"), QStringLiteral("to remove"), QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    addNote(QStringLiteral("SMI001"), QStringLiteral("to keep"), QDateTime(QDate(2024, 3, 3), QTime(8, 0)));

    collCustomerNote notes(context);
    notes.GetCustomerNote(QStringLiteral("SMI001"));
    clock->set(QDateTime(QDate(2024, 3, 10), QTime(12, 30)));
    // AddNew stamps the note with the clock's current time and the given user, and puts it at the
    // front. After two calls the list is: empty 0, "new one" 1, "to keep" 2, "to remove" 3.
    clsCustomerNote& added = notes.AddNew(9);
    EXPECT_TRUE(added.IsNew());
    EXPECT_EQ(added.NoteDate, QDateTime(QDate(2024, 3, 10), QTime(12, 30)));
    added.CustomerNote = QStringLiteral("new one");
    notes.AddNew(9);  // left empty: dropped
    ASSERT_EQ(notes.Count(), 4);
    EXPECT_EQ(notes.Item(0).CustomerNote, QString());
    notes.Remove(3);  // "to remove", the oldest
    EXPECT_TRUE(notes.IsDirty());
    // Save writes the addition, deletes the removed note and drops the empty one, both from the
    // store and from the list, which leaves two items.
    notes.Save();
    EXPECT_FALSE(notes.IsDirty());
    EXPECT_EQ(notes.Count(), 2);

    collCustomerNote reread(context);
    reread.GetCustomerNote(QStringLiteral("SMI001"));
    ASSERT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.Item(0).CustomerNote, QStringLiteral("new one"));
    EXPECT_EQ(reread.Item(0).UserID, 9);
    EXPECT_EQ(reread.Item(1).CustomerNote, QStringLiteral("to keep"));
    // The added note received its stored ID in place, so the list item and the reread row match.
    EXPECT_EQ(reread.Item(0).ID, notes.Item(0).ID);
}

RVH_INSTANTIATE_DATABASE_TEST(CustomerNotes);

}  // namespace
}  // namespace rvh
