/*
 * Tests clsINIFiler in three areas. Reading follows fixed line rules. Writing rewrites the whole
 * file in the filer's own layout and refuses text that would read back differently. FilePath
 * chooses where the file lives. TempWorkstation supplies a temporary folder through path along
 * with settings and folders, and writeFile and readFile set up and inspect the raw bytes.
 */
#include "Errors.h"
#include "IniFiler.h"
#include "QtPrinters.h"
#include "SettingsTestSupport.h"
#include "TestCases.h"

#include <gtest/gtest.h>

namespace rvh {
namespace {

struct ReadCase {
    const char* name;
    const char* content;
    const char* section;
    const char* key;
    const char* expected;
};
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniRead : public TempWorkstation, public testing::WithParamInterface<ReadCase> {};

TEST_P(IniRead, FollowsTheLineRules)
{
    // Each case writes raw bytes, then reads one key back with a fresh filer.
    const ReadCase& c = GetParam();
    const QString file = path(QStringLiteral("test.ini"));
    writeFile(file, QByteArray(c.content));
    const clsINIFiler ini(file);
    EXPECT_EQ(ini.ReadValue(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.expected));
}

// A key line needs a space before its equals sign, and the key ends at the first " = ", so "a = b"
// stays whole as the value. A section line as short as [A], or one not ending in ], is skipped, so
// later keys stay in the section before it. Matching is case sensitive, the first of two equal
// keys wins, and a byte that is not valid UTF-8 is read through a single-byte code page.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniRead,
    testing::Values(
        ReadCase{"Pair", "[General]\nLocation = Cape Town\n", "General", "Location", "Cape Town"},
        ReadCase{"ValueTrimmed", "[General]\nLocation =    Cape Town  \n", "General", "Location", "Cape Town"},
        ReadCase{"KeyEndsAtFirstSpaceEquals", "[General]\nPath = a = b\n", "General", "Path", "a = b"},
        ReadCase{"EqualsWithoutSpaceSkipped", "[General]\nLocation=Cape Town\n", "General", "Location", ""},
        ReadCase{"LinesBeforeFirstSectionIgnored", "Location = x\n[General]\n", "General", "Location", ""},
        ReadCase{"ShortSectionLineSkipped", "[General]\n[A]\nTop = 2\n", "General", "Top", "2"},
        ReadCase{"SectionMustEndWithBracket", "[General]\n[Other] \nTop = 2\n", "General", "Top", "2"},
        ReadCase{"SectionNameCaseSensitive", "[General]\nTop = 1\n", "general", "Top", ""},
        ReadCase{"KeyNameCaseSensitive", "[General]\nTop = 1\n", "General", "top", ""},
        ReadCase{"FirstOfTwoKeysWins", "[General]\nTop = 1\nTop = 2\n", "General", "Top", "1"},
        ReadCase{"WindowsLineEnds", "[General]\r\nTop = 1\r\n", "General", "Top", "1"},
        ReadCase{"MissingSection", "[General]\nTop = 1\n", "ItemGrid", "Top", ""},
        ReadCase{"SingleByteCodePage", "[General]\nLocation = Z\xfcrich\n", "General", "Location", "Z\xc3\xbcrich"}),
    caseName<ReadCase>);

class IniWrite : public TempWorkstation {
protected:
    QString file() const { return path(QStringLiteral("test.ini")); }
};

TEST_F(IniWrite, RewritesTheWholeFileInItsOwnLayout)
{
    // Comments, and lines that would not read back such as Location=skipped, are dropped on
    // rewrite. Values are written trimmed with single spaces around the equals sign, new keys go
    // at the end of their section, and new sections go at the end of the file.
    writeFile(file(), "; comment\n[General]\nLocation=skipped\nPhotoPath =  /photos \n[ItemGrid]\nTop = 5\n");
    clsINIFiler ini(file());
    ini.WriteValue(QStringLiteral("General"), QStringLiteral("DefaultEmail"), QStringLiteral("desk@example.com"));
    ini.WriteValue(QStringLiteral("ItemGrid"), QStringLiteral("Top"), QStringLiteral("7"));
    ini.WriteValue(QStringLiteral("Customers"), QStringLiteral("SearchIndex"), QStringLiteral(" 2 "));

    EXPECT_EQ(readFile(file()), QByteArray("[General]\nPhotoPath = /photos\nDefaultEmail = desk@example.com\n"
                                           "[ItemGrid]\nTop = 7\n[Customers]\nSearchIndex = 2\n"));
    // The same object sees its own write, and a fresh filer finds it in the file.
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Customers"), QStringLiteral("SearchIndex")), QStringLiteral("2"));
    const clsINIFiler reread(file());
    EXPECT_EQ(reread.ReadValue(QStringLiteral("General"), QStringLiteral("DefaultEmail")),
              QStringLiteral("desk@example.com"));
}

TEST_F(IniWrite, CreatesAMissingFileAndKeepsEmptyValues)
{
    // Any missing folders on the path are created.
    const QString fresh = path(QStringLiteral("new/folder/Ravlon Vehicle Hire.ini"));
    clsINIFiler ini(fresh);
    ini.WriteValue(QStringLiteral("General"), QStringLiteral("DemoPrint"), QStringLiteral("True"));
    // An empty value is still written as a key line.
    ini.WriteValue(QStringLiteral("General"), QStringLiteral("Location"), QString());
    EXPECT_EQ(readFile(fresh), QByteArray("[General]\nDemoPrint = True\nLocation = \n"));
    EXPECT_EQ(clsINIFiler(fresh).ReadValue(QStringLiteral("General"), QStringLiteral("DemoPrint")),
              QStringLiteral("True"));
}

TEST_F(IniWrite, RefusesTextThatWouldReadBackOtherwise)
{
    writeFile(file(), "[General]\nTop = 1\n");
    clsINIFiler ini(file());
    const QString general = QStringLiteral("General");
    // A newline in a value, " = " inside a key, a key and value that together form a section line,
    // and a section as short as A would all read back differently. Each one throws and leaves the
    // file as it was.
    EXPECT_THROW(ini.WriteValue(general, QStringLiteral("Location"), QStringLiteral("a\n[Other]")), Error);
    EXPECT_THROW(ini.WriteValue(general, QStringLiteral("Odd = key"), QStringLiteral("x")), Error);
    EXPECT_THROW(ini.WriteValue(general, QStringLiteral("[Fake"), QStringLiteral("section]")), Error);
    EXPECT_THROW(ini.WriteValue(QStringLiteral("A"), QStringLiteral("Top"), QStringLiteral("x")), Error);
    EXPECT_EQ(readFile(file()), QByteArray("[General]\nTop = 1\n"));
}

TEST_F(IniWrite, AFailedWriteChangesNothing)
{
    // A file sitting where the folder should be makes the write fail, and the filer does not keep
    // the value in memory either.
    writeFile(path(QStringLiteral("blocker")), "a file where a folder should be");
    clsINIFiler ini(path(QStringLiteral("blocker/test.ini")));
    EXPECT_THROW(ini.WriteValue(QStringLiteral("General"), QStringLiteral("Top"), QStringLiteral("1")), Error);
    EXPECT_EQ(ini.ReadValue(QStringLiteral("General"), QStringLiteral("Top")), QString());
}

class IniFilePath : public TempWorkstation {};

TEST_F(IniFilePath, TakesTheSettingWhenSet)
{
    // The INIFilePath setting is used exactly as given.
    settings.Write(QStringLiteral("INIFilePath"), QStringLiteral("/srv/shared/desk.ini"));
    EXPECT_EQ(clsINIFiler::FilePath(settings, folders()), QStringLiteral("/srv/shared/desk.ini"));
}

TEST_F(IniFilePath, DefaultsToTheDataFolderAndCopiesAnOldFileOnce)
{
    const QString expected = path(QStringLiteral("data/Ravlon Vehicle Hire/Ravlon Vehicle Hire.ini"));
    const QString old = path(QStringLiteral("program/Ravlon Vehicle Hire.ini"));
    // With no setting, the file lives in the data folder. An old file in the program folder is
    // copied there the first time, but never over a file already present.
    writeFile(old, "[General]\nLocation = old\n");

    EXPECT_EQ(clsINIFiler::FilePath(settings, folders()), expected);
    EXPECT_EQ(readFile(expected), QByteArray("[General]\nLocation = old\n"));

    writeFile(expected, "[General]\nLocation = new\n");
    clsINIFiler::FilePath(settings, folders());
    EXPECT_EQ(readFile(expected), QByteArray("[General]\nLocation = new\n"));
}

TEST_F(IniFilePath, CreatesTheFolderWithoutAnOldFile)
{
    // Without an old file, the folder is made but no file is written.
    const QString expected = clsINIFiler::FilePath(settings, folders());
    EXPECT_TRUE(QFileInfo(QFileInfo(expected).absolutePath()).isDir());
    EXPECT_FALSE(QFileInfo::exists(expected));
}

}  // namespace
}  // namespace rvh
