#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

// Tooltips for a dialog's controls. Each tool is a control with its text;
// the text is also the control's accessible name, so a screen reader can
// name buttons that show only an icon.
class CToolTipCtrl
{
public:
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_parent != nullptr; }
    void AddTool(QWidget* tool, const QString& text);
    // Shows (true) or hides (false) every tool's tooltip.
    void Activate(bool active);

private:
    struct Tool
    {
        QPointer<QWidget> widget;
        QString text;
    };

    QPointer<QWidget> m_parent;
    std::vector<Tool> m_tools;
    bool m_active = false;
};
