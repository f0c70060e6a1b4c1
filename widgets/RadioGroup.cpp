// SPDX-License-Identifier: MIT
#include "widgets/RadioGroup.h"

#include <QRadioButton>

// Lays out radio buttons inside a container fitted to their united area, and hands the group's
// single Tab stop to the checked one. Each added button refits the container, and each toggle runs
// updateTabStop again.
RadioGroup::RadioGroup(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RadioGroup::addButton(QRadioButton* button, const QRect& placement)
{
    m_members.append({button, placement});
    QRect area;
    for (const Member& member : std::as_const(m_members))
        area = area.united(member.placement);
    setGeometry(area);
    // A new button can move the area's top left corner, so all are placed again. Placements at y
    // 20 and 45 give a group at y 20 with buttons at 0 and 25.
    for (const Member& member : std::as_const(m_members))
        member.button->setGeometry(member.placement.translated(-area.topLeft()));
    connect(button, &QAbstractButton::toggled, this, &RadioGroup::updateTabStop);
    updateTabStop();
}

QList<QRadioButton*> RadioGroup::buttons() const
{
    QList<QRadioButton*> buttons;
    for (const Member& member : m_members)
        buttons.append(member.button);
    return buttons;
}

void RadioGroup::updateTabStop()
{
    QRadioButton* stop = m_members.isEmpty() ? nullptr : m_members.constFirst().button;
    for (const Member& member : std::as_const(m_members)) {
        if (member.button->isChecked())
            stop = member.button;
    }
    // ClickFocus keeps the others clickable while Tab skips them.
    for (const Member& member : std::as_const(m_members))
        member.button->setFocusPolicy(member.button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}
