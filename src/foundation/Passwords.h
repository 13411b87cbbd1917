#pragma once

#include <QByteArray>
#include <QString>

namespace rvh {

// A one-way Argon2id hash of the password, in libsodium's string form.
QString HashPassword(const QString& password);
// True when the password matches the stored hash; false for an empty hash.
bool VerifyPassword(const QString& storedHash, const QString& password);

// The old reversible storage of Users.Password: each character becomes the one
// whose code is 255 minus its own, on the Windows-1252 code page. The same
// operation decodes. Only the database updater still reads it.
QString Encode(const QString& text);

// The secret key that lets a password alone find its user: a keyed hash of the
// password (and of a key tag) is stored in a unique column, while the key stays
// outside the database in a file of the user's config folder (0600). Every
// workstation of one database needs the same file. The key also seals the
// secrets the program must read back, such as an accounting-package password.
class CredentialKey {
public:
    static QString defaultPath();

    explicit CredentialKey(QString path = defaultPath());
    ~CredentialKey();
    CredentialKey(const CredentialKey&) = delete;
    CredentialKey& operator=(const CredentialKey&) = delete;

    const QString& path() const { return m_path; }
    // Forgets a loaded key.
    void setPath(QString path);

    bool fileExists() const;
    bool isLoaded() const { return !m_key.isEmpty(); }
    // Reads the key file; with create, writes a new key first when there is none.
    // Throws Error when the file is missing (and not to be created) or damaged.
    void load(bool create);

    // A short mark of the key that prefixes every lookup made with it, so that
    // a workstation holding another key is told so instead of refusing every password.
    QString keyId() const;
    QString passwordLookup(const QString& password) const;
    // Key tags compare without regard to case or surrounding blanks.
    QString tagLookup(const QString& tagCode) const;

    // Encrypts a secret for storage; empty stays empty.
    QString seal(const QString& secret) const;
    // Decrypts what seal gave; text that was never sealed is returned as it stands.
    QString unseal(const QString& stored) const;
    static bool isSealed(const QString& stored);

    static QString missingKeyMessage(const QString& path);
    static QString otherKeyMessage(const QString& path);

private:
    QByteArray subkey(quint64 id) const;
    QString lookup(quint64 id, const QString& text) const;

    QString m_path;
    QByteArray m_key;
};

}  // namespace rvh
