// SPDX-License-Identifier: MIT
#include "ini/IniBatch.h"

#include <algorithm>

namespace {

// Queues changes to an INI document as variants and replays them in the order they were added. The
// queuing methods check no names and touch no document; isWritable tests the names, and applyTo
// runs the changes on the document it is given. Both choose the handler by the type a change
// holds, through one visitor merged from several lambdas.
template <typename... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

void IniBatch::setValue(QString section, QString key, QString value)
{
    m_changes.append(SetValue{std::move(section), std::move(key), std::move(value)});
}

void IniBatch::removeKey(QString section, QString key)
{
    m_changes.append(RemoveKey{std::move(section), std::move(key)});
}

void IniBatch::replaceSection(QString section, QList<IniDocument::Entry> entries)
{
    m_changes.append(ReplaceSection{std::move(section), std::move(entries)});
}

void IniBatch::edit(std::function<bool(IniDocument&)> change)
{
    m_changes.append(std::move(change));
}

bool IniBatch::isWritable() const
{
    // One unwritable name fails the whole batch; an empty batch passes.
    return std::ranges::all_of(m_changes, [](const Change& change) {
        return std::visit(
            Overloaded{[](const SetValue& c) {
                           return IniDocument::isWritableSection(c.section) &&
                                  IniDocument::isWritableKey(c.key);
                       },
                       // Removing writes no name; an edit answers for its own.
                       [](const RemoveKey&) { return true; }, [](const Edit&) { return true; },
                       [](const ReplaceSection& c) {
                           return IniDocument::isWritableSection(c.section) &&
                                  std::ranges::all_of(c.entries, [](const auto& entry) {
                                      return IniDocument::isWritableKey(entry.first);
                                  });
                       }},
            change);
    });
}

// Does not consult isWritable: IniDocument refuses a set or a section replacement with an
// unwritable name and returns false, and the remaining changes still run.
bool IniBatch::applyTo(IniDocument& doc) const
{
    bool changed = false;
    for (const Change& change : m_changes) {
        // The |= evaluates its right side even when changed is already true; a short-circuiting ||
        // would skip every change after the first that took effect.
        changed |= std::visit(
            Overloaded{
                [&](const SetValue& c) { return doc.setValue(c.section, c.key, c.value); },
                [&](const RemoveKey& c) { return doc.removeKey(c.section, c.key); },
                [&](const ReplaceSection& c) { return doc.replaceSection(c.section, c.entries); },
                [&](const Edit& c) { return c(doc); }},
            change);
    }
    return changed;
}
