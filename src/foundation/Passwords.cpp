/*
 * Hashes and checks passwords with libsodium's Argon2id, keeps the legacy character-mirroring
 * encoding, and manages one secret key file per workstation. CredentialKey::load reads the key,
 * first writing a fresh random one when asked. subkey, keyId, lookup, seal and unseal throw until
 * a key is loaded. Fixed ids derive separate subkeys from the master key for password lookups, tag
 * lookups and sealing. Lookups are deterministic HMACs prefixed with a short key mark, while seal
 * draws a new random nonce each call.
 */
#include "Passwords.h"

#include "Errors.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

namespace rvh {

namespace {

// OWASP's Argon2id setting (19 MiB, two passes): safe, and a login stays
// around 25 ms on an ordinary workstation.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024u * 1024u;

// These are subkey ids for crypto_kdf. Changing one changes every stored lookup or sealed value
// made with it.
constexpr quint64 kPasswordLookupKey = 1;
constexpr quint64 kTagLookupKey = 2;
constexpr quint64 kSealKey = 3;
// The context must be exactly crypto_kdf_CONTEXTBYTES characters; the extra byte holds the
// terminating NUL.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "RVHusers";
const QString kSealedPrefix = QStringLiteral("sealed:");

void ensureSodium()
{
    // sodium_init runs once per process. A failure is remembered and reported again on every later
    // call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Error(QStringLiteral("The cryptography library could not be started."));
}

// Windows-1252 at 0x80-0x9F; the five unassigned codes map to themselves, as Windows does.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps a character to its Windows-1252 byte. ASCII and U+00A0-U+00FF stand for themselves, table
// entries map to 0x80 plus their position, and the remaining U+0080-U+009F codes stand for
// themselves.
int ansiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    if (u < 0xA0)
        return u;
    // A character outside the code page therefore encodes as if it were '?' and cannot be decoded
    // back.
    return '?';
}

// This is the inverse of ansiCode over 0-255, which is what lets Encode undo itself.
QChar fromAnsi(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return QChar(kCp1252High[code - 0x80]);
    return QChar(char16_t(code));
}

QString toHex(const unsigned char* bytes, size_t size)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)).toHex());
}

QByteArray readKeyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The credential key file %1 could not be read: %2").arg(path, file.errorString()));
    // One byte more than a key is read, so a longer file shows as damaged instead of being cut
    // short.
    QByteArray key = file.read(crypto_kdf_KEYBYTES + 1);
    if (key.size() != crypto_kdf_KEYBYTES)
        throw Error(QStringLiteral("The credential key file %1 is damaged.").arg(path));
    return key;
}

// Writes a new key next to the target and links it into place, so that a key
// is never half written and one written meanwhile by another program wins.
void writeNewKeyFile(const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(QStringLiteral("The folder %1 could not be created.").arg(info.absolutePath()));
    QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    // mkstemp replaces the X's with a unique suffix and creates the file readable by the owner
    // alone.
    const int fd = ::mkstemp(temp.data());  // 0600
    if (fd < 0)
        throw Error(QStringLiteral("The credential key file %1 could not be created.").arg(path));
    unsigned char key[crypto_kdf_KEYBYTES];
    crypto_kdf_keygen(key);
    // The key counts as written only when every byte went out and fsync reached the disk.
    const bool written = ::write(fd, key, sizeof key) == ssize_t(sizeof key) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ::close(fd);
    // EEXIST means another program put a key in place first; load then reads that key. The
    // temporary name is removed either way.
    const bool linked =
        written && (::link(temp.constData(), QFile::encodeName(path).constData()) == 0 || errno == EEXIST);
    ::unlink(temp.constData());
    if (!linked)
        throw Error(QStringLiteral("The credential key file %1 could not be written.").arg(path));
}

}  // namespace

QString HashPassword(const QString& password)
{
    ensureSodium();
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The output string carries the algorithm, limits and salt, so VerifyPassword needs no
    // settings and still accepts hashes made with other limits.
    const int rc = crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()), kOpsLimit, kMemLimit);
    // The UTF-8 copy of the password is wiped before either the return or the throw.
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0)
        throw Error(QStringLiteral("There is not enough memory to protect the password."));
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& storedHash, const QString& password)
{
    if (storedHash.isEmpty())
        return false;
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    QByteArray utf8 = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(hash.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return ok;
}

QString Encode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += fromAnsi(255 - ansiCode(c));
    return out;
}

QString CredentialKey::defaultPath()
{
    // The same place for the desktop program and the updater, whatever their names.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Ravlon Vehicle Hire/credentials.key"));
}

CredentialKey::CredentialKey(QString path) : m_path(std::move(path)) {}

CredentialKey::~CredentialKey()
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), size_t(m_key.size()));
}

void CredentialKey::setPath(QString path)
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), size_t(m_key.size()));
    // After this isLoaded is false, so load must run again before any key operation.
    m_key.clear();
    m_path = std::move(path);
}

bool CredentialKey::fileExists() const
{
    return QFileInfo::exists(m_path);
}

void CredentialKey::load(bool create)
{
    ensureSodium();
    if (!fileExists()) {
        if (!create)
            throw Error(missingKeyMessage(m_path));
        writeNewKeyFile(m_path);
    }
    // Even a freshly created key is read back from the file, so the key in memory is the one whose
    // file won.
    m_key = readKeyFile(m_path);
}

QByteArray CredentialKey::subkey(quint64 id) const
{
    if (m_key.isEmpty())
        throw Error(missingKeyMessage(m_path));
    // Each id gives its own subkey, sized for HMAC-SHA-256. The same master key and id always give
    // the same subkey.
    QByteArray sub(crypto_auth_hmacsha256_KEYBYTES, Qt::Uninitialized);
    crypto_kdf_derive_from_key(reinterpret_cast<unsigned char*>(sub.data()), size_t(sub.size()), id, kKdfContext,
                               reinterpret_cast<const unsigned char*>(m_key.constData()));
    return sub;
}

QString CredentialKey::keyId() const
{
    if (m_key.isEmpty())
        throw Error(missingKeyMessage(m_path));
    unsigned char digest[crypto_generichash_BYTES_MIN];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(m_key.constData()),
                       size_t(m_key.size()), nullptr, 0);
    // Only the first 4 digest bytes are kept, giving 8 hex digits.
    return toHex(digest, 4);
}

QString CredentialKey::lookup(quint64 id, const QString& text) const
{
    QByteArray key = subkey(id);
    QByteArray utf8 = text.toUtf8();
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(utf8.constData()), size_t(utf8.size()),
                           reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    // The result is the key mark, '$' and 64 hex digits. Being deterministic, it can be stored in
    // a unique column and matched by equality.
    return keyId() + QLatin1Char('$') + toHex(mac, sizeof mac);
}

QString CredentialKey::passwordLookup(const QString& password) const
{
    return lookup(kPasswordLookupKey, password);
}

QString CredentialKey::tagLookup(const QString& tagCode) const
{
    // Normalised first, so " ab12 " and "AB12" give the same lookup.
    return lookup(kTagLookupKey, tagCode.trimmed().toUpper());
}

QString CredentialKey::seal(const QString& secret) const
{
    if (secret.isEmpty())
        return QString();
    QByteArray key = subkey(kSealKey);
    const QByteArray plain = secret.toUtf8();
    // The box holds the nonce followed by the authenticator and ciphertext. A 10-byte secret makes
    // 24 + 16 + 10 = 50 bytes before Base64.
    QByteArray box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A fresh nonce per call means that sealing the same secret twice gives different text.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    return kSealedPrefix + QString::fromLatin1(box.toBase64());
}

QString CredentialKey::unseal(const QString& stored) const
{
    if (!isSealed(stored))
        return stored;
    const QByteArray box = QByteArray::fromBase64(stored.mid(kSealedPrefix.size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    QByteArray key = subkey(kSealKey);
    // The size is clamped at zero so a short box cannot give a negative size; the length check
    // below then rejects it.
    QByteArray plain(qMax<qsizetype>(box.size() - overhead, 0), Qt::Uninitialized);
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const bool ok =
        box.size() >= overhead &&
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(box.size() - qsizetype(crypto_secretbox_NONCEBYTES)), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) == 0;
    sodium_memzero(key.data(), size_t(key.size()));
    // Text that starts with the prefix but does not open, whether under a different key or because
    // it was altered, is reported as another workstation's key.
    if (!ok)
        throw Error(otherKeyMessage(m_path));
    return QString::fromUtf8(plain);
}

bool CredentialKey::isSealed(const QString& stored)
{
    return stored.startsWith(kSealedPrefix);
}

QString CredentialKey::missingKeyMessage(const QString& path)
{
    return QStringLiteral(
               "This workstation has no copy of the credential key that protects the users' passwords. "
               "Copy the file %1 from a workstation where users can log in, then try again.")
        .arg(QDir::toNativeSeparators(path));
}

QString CredentialKey::otherKeyMessage(const QString& path)
{
    return QStringLiteral(
               "The credential key of this workstation (%1) is not the one this database's users were "
               "saved with. Copy the file from a workstation where users can log in, then try again.")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace rvh
