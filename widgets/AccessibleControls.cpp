// SPDX-License-Identifier: MIT
#include "widgets/AccessibleControls.h"

#include "widgets/Announcer.h"
#include "widgets/LimitedLineEdit.h"
#include "widgets/LineEditAccessible.h"
#include "widgets/LinkControl.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDownControl.h"

#include <QAccessibleWidget>
#include <QTextDocumentFragment>

namespace {

// Gives the program's own widgets the roles, names and actions that assistive tools work with.
// installAccessibleControls registers makeAccessible with Qt, which calls it with a class name and
// an object when an interface is wanted. The factory answers with a class defined here, a plain
// QAccessibleWidget in a fitting role, or the interface made for the line edit. The casts rest on
// the class name matched there.
class UpDownAccessible : public QAccessibleWidget
{
public:
    explicit UpDownAccessible(UpDownControl* control)
        : QAccessibleWidget(control, QAccessible::SpinBox)
    {}

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }

    // Increase steps to the next item (+1, as the down arrow does), decrease
    // to the previous one.
    void doAction(const QString& name) override
    {
        auto* control = static_cast<UpDownControl*>(widget());
        // An action can arrive from an assistive tool without passing through mouse or key input,
        // so the disabled state is checked here.
        if (!control->isEnabled())
            return;
        if (name == increaseAction())
            control->step(+1);
        else if (name == decreaseAction())
            control->step(-1);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkControl* link) : QAccessibleWidget(link, QAccessible::Link) {}

    // The link's visible words, without the markup.
    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; only without one is the name taken from the link's text.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QTextDocumentFragment::fromHtml(link()->text()).toPlainText();
        return QAccessibleWidget::text(t);
    }

    // doAction carries out the press itself and leaves setting the focus to the base class.
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    // The press is queued: what the link opens may be a modal dialog, and
    // the tool that asked must have its answer before it runs.
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            QMetaObject::invokeMethod(link(), &LinkControl::activate, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    LinkControl* link() const { return static_cast<LinkControl*>(widget()); }
};

// Qt asks with the object's own class name first and then with those of its base classes, so a
// subclass of a control listed here gets that control's interface unless something else answers
// for it earlier.
QAccessibleInterface* makeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("UpDownControl"))
        return new UpDownAccessible(static_cast<UpDownControl*>(object));
    if (className == QLatin1String("LinkControl"))
        return new LinkAccessible(static_cast<LinkControl*>(object));
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(static_cast<Announcer*>(object), QAccessible::Notification);
    if (className == QLatin1String("LimitedLineEdit"))
        return makeLineEditAccessible(static_cast<LimitedLineEdit*>(object));
    if (className == QLatin1String("RadioGroup"))
        return new QAccessibleWidget(static_cast<RadioGroup*>(object), QAccessible::Grouping);
    // Null lets Qt go on to other factories and then to the base class's name.
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    // The initializer of a local static runs once, so later calls register nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(&makeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
