// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class QRadioButton;

// The radio buttons a dialog lists one after another, held in a container
// that draws nothing and covers just their places, so that they act as one
// native group: the checked button (or the first, while none is) is the
// group's only Tab stop, the arrow keys move the check between the buttons
// (Qt's radio buttons do that among the siblings of one parent), and
// assistive tools see a group that can carry a name.
class RadioGroup : public QWidget
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    // Takes button, a child of the group, into it at placement (in the
    // coordinates of the group's parent); the group grows to cover it.
    void addButton(QRadioButton* button, const QRect& placement);
    QList<QRadioButton*> buttons() const;

private:
    void updateTabStop();

    struct Member
    {
        QRadioButton* button;
        QRect placement;
    };
    QList<Member> m_members;
};
