/*
 * Keeps pairs of control and text so that the tooltips can be switched together; a text added
 * while inactive waits for Activate.
 */
#include "platform/CToolTipCtrl.h"

bool CToolTipCtrl::Create(QWidget* parent)
{
    m_parent = parent;
    return parent != nullptr;
}

void CToolTipCtrl::AddTool(QWidget* tool, const QString& text)
{
    if (!tool)
        return;
    m_tools.push_back({tool, text});
    tool->setAccessibleName(text);
    if (m_active)
        tool->setToolTip(text);
}

void CToolTipCtrl::Activate(bool active)
{
    m_active = active;
    for (const Tool& tool : m_tools) {
        // The pointer is null once the control has been destroyed.
        if (tool.widget)
            tool.widget->setToolTip(active ? tool.text : QString());
    }
}
