// SPDX-License-Identifier: MIT
#include "ini/IniDocument.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Feeds arbitrary bytes to the parser as a file, applies one change chosen by
// the first two input bytes and checks the promises the INI files rely on:
//  - printing and parsing again is stable;
//  - the change is seen by a later read, also after a trip through bytes;
//  - no entry other than the changed one reads differently afterwards.
namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

const QStringList kSections = {u"main"_qs, u"History"_qs, u"Row 0"_qs, u"s"_qs, QString()};
const QStringList kKeys = {u"nrec"_qs, u"ind-0"_qs, u"Caption"_qs, u"k"_qs};

using Snapshot = QList<std::optional<QString>>;

Snapshot snapshot(const IniDocument& doc)
{
    Snapshot values;
    for (const QString& section : kSections) {
        for (const QString& key : kKeys)
            values.append(doc.value(section, key));
    }
    return values;
}

qsizetype indexOf(const QString& section, const QString& key)
{
    return kSections.indexOf(section) * kKeys.size() + kKeys.indexOf(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t choice = data[0];
    const uint8_t valueChoice = data[1];
    const QByteArrayView file(data + 2, static_cast<qsizetype>(size - 2));

    IniDocument doc = IniDocument::fromBytes(file);
    const QString text = doc.toText();
    require(IniDocument::fromText(text).toText() == text, "parse of printed text is stable");

    const QString& section = kSections[(choice >> 2) % kSections.size()];
    const QString& key = kKeys[(choice >> 5) % kKeys.size()];
    // The value is a piece of the file's own text: its last line (which may
    // look like an escaped value) or its start (line breaks, NULs, blanks).
    const QString value =
        (valueChoice & 0x80) ? text.sliced(text.lastIndexOf(u'\n') + 1) : text.left(valueChoice);
    // A value ends at a NUL.
    const QString stored = IniDocument::readableValue(value).toString();

    const Snapshot before = snapshot(doc);
    Snapshot expected = before;
    switch (choice & 3) {
    case 0:
        doc.setValue(section, key, value);
        expected[indexOf(section, key)] = stored;
        break;
    case 1:
        doc.removeKey(section, key);
        expected[indexOf(section, key)] = std::nullopt;
        break;
    default:
        doc.replaceSection(section, {{key, value}, {u"other"_qs, value}});
        for (const QString& k : kKeys)
            expected[indexOf(section, k)] = std::nullopt;
        expected[indexOf(section, key)] = stored;
        break;
    }
    require(snapshot(doc) == expected, "the change and nothing else is seen");
    require(IniDocument::decodeValue(IniDocument::encodeValue(value)) == stored,
            "a stored value decodes to itself");

    // No encoding written carries half a surrogate pair.
    if (doc.toText().isValidUtf16()) {
        const IniDocument reread = IniDocument::fromBytes(doc.toBytes());
        require(reread.toText() == doc.toText(), "text survives a trip through bytes");
        require(snapshot(reread) == expected, "values survive a trip through bytes");
    }
    return 0;
}
