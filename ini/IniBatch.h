// SPDX-License-Identifier: MIT
#pragma once

#include "ini/IniDocument.h"

#include <QList>
#include <QString>

#include <functional>
#include <variant>

// Changes to one INI file that are made together, in order, in a single
// locked read-modify-replace of the file: after a crash the file holds all of
// them or none. Building a batch touches no file; IniFile::commit queues it.
class IniBatch
{
public:
    // See IniDocument::setValue, removeKey and replaceSection.
    void setValue(QString section, QString key, QString value);
    void removeKey(QString section, QString key);
    void replaceSection(QString section, QList<IniDocument::Entry> entries);
    // A change worked out from what the file holds at the time of writing
    // (the read-modify-write of a list that other programs change too).
    // change returns true when it changed the document; it must write only
    // writable names and, like the others, change nothing more when applied
    // a second time.
    void edit(std::function<bool(IniDocument&)> change);

    // Whether every section and key that the batch writes can be written
    // (IniDocument::isWritableSection and isWritableKey).
    bool isWritable() const;

    // Makes the changes in order; true when the document changed. Applying a
    // batch a second time changes nothing more: each change sets or removes
    // keys to an outcome that does not depend on what the document held.
    bool applyTo(IniDocument& doc) const;

private:
    struct SetValue
    {
        QString section, key, value;
    };
    struct RemoveKey
    {
        QString section, key;
    };
    struct ReplaceSection
    {
        QString section;
        QList<IniDocument::Entry> entries;
    };
    using Edit = std::function<bool(IniDocument&)>;
    using Change = std::variant<SetValue, RemoveKey, ReplaceSection, Edit>;

    QList<Change> m_changes;
};
