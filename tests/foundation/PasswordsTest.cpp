#include "Errors.h"
#include "Passwords.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace rvh {
namespace {

TEST(PasswordHash, IsArgon2idAndVerifiesOnlyTheSamePassword)
{
    const QString hash = HashPassword(QStringLiteral("Säkra pass 1"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(QStringLiteral("pass")));
    EXPECT_NE(HashPassword(QStringLiteral("Säkra pass 1")), hash) << "salted";
    EXPECT_TRUE(VerifyPassword(hash, QStringLiteral("Säkra pass 1")));
    EXPECT_FALSE(VerifyPassword(hash, QStringLiteral("säkra pass 1")));
    EXPECT_FALSE(VerifyPassword(QString(), QString()));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("not a hash"), QStringLiteral("x")));
}

TEST(LegacyEncoding, FlipsEachCodeOnTheWindowsCodePage)
{
    // 'a' (97) becomes code 158, which Windows-1252 shows as U+017E.
    EXPECT_EQ(Encode(QStringLiteral("a")), QString(QChar(0x017E)));
    EXPECT_EQ(Encode(QStringLiteral("A1 ")), QString::fromUtf8("\u00BE\u00CE\u00DF"));
    for (const QString& text : {QStringLiteral("Secret-1"), QStringLiteral("€uro ß"), QString()})
        EXPECT_EQ(Encode(Encode(text)), text);
}

class CredentialKeyFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("config/credentials.key")); }
    QTemporaryDir dir;
};

TEST_F(CredentialKeyFile, IsCreatedOnlyWhenAllowedPrivateAndStable)
{
    CredentialKey key(path());
    EXPECT_THROW(key.load(false), Error);
    EXPECT_FALSE(key.fileExists());

    key.load(true);
    QFile file(path());
    EXPECT_EQ(file.size(), 32);
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    CredentialKey again(path());
    again.load(true);
    EXPECT_EQ(again.keyId(), key.keyId());
    EXPECT_EQ(again.passwordLookup(QStringLiteral("pw")), key.passwordLookup(QStringLiteral("pw")));
    EXPECT_EQ(again.unseal(key.seal(QStringLiteral("myob secret"))), QStringLiteral("myob secret"));
}

TEST_F(CredentialKeyFile, LookupsAreKeyedAndMarkedWithTheKey)
{
    CredentialKey key(path());
    key.load(true);
    const QString lookup = key.passwordLookup(QStringLiteral("pw"));
    EXPECT_TRUE(lookup.startsWith(key.keyId() + QLatin1Char('$')));
    EXPECT_EQ(lookup.size(), 8 + 1 + 64);
    EXPECT_NE(key.passwordLookup(QStringLiteral("PW")), lookup) << "passwords keep their case";
    EXPECT_NE(key.tagLookup(QStringLiteral("pw")), lookup) << "tags and passwords are hashed apart";
    EXPECT_EQ(key.tagLookup(QStringLiteral(" ab12 ")), key.tagLookup(QStringLiteral("AB12")));

    CredentialKey other(dir.filePath(QStringLiteral("other.key")));
    other.load(true);
    EXPECT_NE(other.keyId(), key.keyId());
    EXPECT_NE(other.passwordLookup(QStringLiteral("pw")), lookup);
    EXPECT_THROW(other.unseal(key.seal(QStringLiteral("x"))), Error);
}

TEST_F(CredentialKeyFile, SealsSecretsAndPassesOldPlainTextThrough)
{
    CredentialKey key(path());
    key.load(true);
    const QString sealed = key.seal(QStringLiteral("pa'ss"));
    EXPECT_TRUE(CredentialKey::isSealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("pa'ss")));
    EXPECT_NE(key.seal(QStringLiteral("pa'ss")), sealed) << "fresh nonce";
    EXPECT_EQ(key.unseal(sealed), QStringLiteral("pa'ss"));
    EXPECT_EQ(key.unseal(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(key.seal(QString()), QString());
}

TEST_F(CredentialKeyFile, ADamagedFileIsRefused)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();
    CredentialKey key(path());
    try {
        key.load(true);
        FAIL() << "a damaged key was accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("damaged")));
    }
}

}  // namespace
}  // namespace rvh
