/*
 * Keeps the workstation settings file in memory as ordered sections of key/value pairs. The
 * constructor reads the file once, ReadValue looks values up in memory only, and WriteValue
 * changes memory and then rewrites the whole file, restoring memory if the write fails. Lines are
 * "key = value" under "[name]" headers. FilePath picks the file, creating its folder and copying
 * an older file over from the program folder.
 */
#include "IniFiler.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <iterator>

namespace rvh {

namespace {

// A key ends where " =" starts: "a=b = c" reads as key "a=b" with value "c".
const QString kSeparator = QStringLiteral(" =");

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // hasError is true when any byte sequence is not valid UTF-8, and then the whole file is read
    // as Latin-1.
    const QString text = utf8(bytes);
    // Files carried over from older workstations may be in a single-byte code page.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}  // namespace

clsINIFiler::clsINIFiler(QString fileName) : m_fileName(std::move(fileName))
{
    // A missing file leaves no sections, and the first WriteValue creates it.
    read();
}

QString clsINIFiler::FilePath(const WorkstationSettings& settings, const BaseFolders& folders)
{
    if (const std::optional<QString> configured = settings.INIFilePath())
        return *configured;
    const QString folder = QDir(folders.applicationData).filePath(kProductFolder);
    const QString name = kProductFolder + QStringLiteral(".ini");
    const QString file = QDir(folder).filePath(name);
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("The folder %1 could not be created.").arg(folder));
    const QString old = QDir(folders.programFolder).filePath(name);
    // The old copy is taken only when the data-folder file is absent, so an existing file is never
    // overwritten.
    if (!QFileInfo::exists(file) && QFileInfo::exists(old) && !QFile::copy(old, file))
        throw Error(QStringLiteral("The file %1 could not be copied to %2.").arg(old, folder));
    return file;
}

void clsINIFiler::read()
{
    QFile file(m_fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The settings file %1 could not be read.").arg(m_fileName));
    Section* current = nullptr;
    for (QString line : decode(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Lines shorter than four characters are skipped, so a header such as "[a]" is dropped and
        // its pairs join the section before it.
        if (line.size() < 4)
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated header adds a second section with the same name. ReadValue and WriteValue
            // use only the first one.
            m_sections.append({line.mid(1, line.size() - 2), {}});
            current = &m_sections.last();
            continue;
        }
        const qsizetype separator = line.indexOf(kSeparator);
        // Pairs before any header, and lines without " =", are dropped.
        if (current && separator >= 0)
            current->pairs.append({line.left(separator), line.mid(separator + kSeparator.size()).trimmed()});
    }
}

QString clsINIFiler::ReadValue(const QString& section, const QString& key) const
{
    for (const Section& s : m_sections) {
        if (s.name != section)
            continue;
        for (const auto& [k, v] : s.pairs) {
            if (k == key)
                return v;
        }
        return QString();
    }
    return QString();
}

void clsINIFiler::WriteValue(const QString& section, const QString& key, const QString& value)
{
    // Text that would read back as something else, or as another line, is refused.
    const QString line = key + kSeparator + QLatin1Char(' ') + value.trimmed();
    // The line is checked in the form write puts out. A one-character section, a line that looks
    // like a header or a key holding " =" would read back differently, so they are refused.
    if (section.size() < 2 || holdsLineBreak(section) || key.isEmpty() || key.contains(kSeparator) ||
        holdsLineBreak(key) || holdsLineBreak(value) ||
        (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))))
        throw Error(QStringLiteral("The setting %1 of %2 cannot be kept in the settings file.").arg(key, section));

    // The copy is put back if the write fails, so memory and the file keep the same content.
    const QList<Section> before = m_sections;
    auto s = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& x) { return x.name == section; });
    if (s == m_sections.end()) {
        m_sections.append({section, {}});
        s = std::prev(m_sections.end());
    }
    auto pair = std::find_if(s->pairs.begin(), s->pairs.end(), [&](const auto& p) { return p.first == key; });
    // The file keeps no blanks around a value.
    if (pair == s->pairs.end())
        s->pairs.append({key, value.trimmed()});
    else
        pair->second = value.trimmed();
    try {
        write();
    } catch (...) {
        m_sections = before;
        throw;
    }
}

void clsINIFiler::write() const
{
    QString text;
    for (const Section& s : m_sections) {
        // Every section is written, including one without pairs.
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const auto& [k, v] : s.pairs)
            text += k + QStringLiteral(" = ") + v + QLatin1Char('\n');
    }
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    // QSaveFile writes to a temporary file and replaces the settings file only on commit, so a
    // failed write leaves the old file whole.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("The settings file %1 could not be written.").arg(m_fileName));
}

}  // namespace rvh
